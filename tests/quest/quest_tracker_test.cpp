#include "quest/quest_tracker.hpp"

#include <gtest/gtest.h>

#include "game/game_state.hpp"
#include "net/session.hpp"
#include "quest/npc_service_window.hpp"

namespace vanto::quest {
namespace {

class QuestAccept : public ::testing::Test {
protected:
    game::GameState st;
    NpcServiceWindow w;
    net::NetSession session;
    void SetUp() override {
        st.quests.definitions.definitions[8].title = "Lost Letter";
        w.npc_bound = 1;
        w.npc_id = 0x701;
        w.window_open = 1;
        w.quest_offers = {{"New quest: Lost Letter", 4, kQuestOfferKind, 8}, {"Quest: Hand it over", 9, 4, 8}};
    }
};

TEST_F(QuestAccept, AnOfferSaysAcceptingAndTracksTheQuest) {
    accept_quest(w, st, session, 0);
    EXPECT_EQ(st.npc_service_line, "Accepting Lost Letter…");
    EXPECT_EQ(st.quests.tracked, 8u);
    EXPECT_EQ(w.window_open, 1u);
}

TEST_F(QuestAccept, AStepTalkClosesTheWindowAndTracksTheQuest) {
    accept_quest(w, st, session, 1);
    EXPECT_EQ(w.window_open, 0u);
    EXPECT_EQ(st.quests.tracked, 8u);
    EXPECT_TRUE(st.npc_service_line.empty());
}

TEST_F(QuestAccept, NothingPastTheOffersOrWithoutABoundNpc) {
    st.quests.tracked = 3;
    accept_quest(w, st, session, 2);
    w.npc_bound = 0;
    accept_quest(w, st, session, 0);
    EXPECT_EQ(st.quests.tracked, 3u);
    EXPECT_TRUE(st.npc_service_line.empty());
    EXPECT_EQ(w.window_open, 1u);
}

TEST(QuestTracker, NoPanelUnlessTheTrackedQuestIsInProgressAndNothingHidesIt) {
    game::QuestBook book;
    EXPECT_FALSE(quest_tracker_rect(book, false, false, 1024, 768));
    book.tracked = 7;
    EXPECT_FALSE(quest_tracker_rect(book, false, false, 1024, 768));  // finished or given up: hidden, still tracked
    book.in_progress[7].quest_id = 7;
    EXPECT_FALSE(quest_tracker_rect(book, false, true, 1024, 768));
    struct Case {
        bool touch;
        std::uint32_t w, h;
        float left, top, width, height;
    };
    const Case cases[] = {
        {false, 1024, 768, 762, 276.48f, 252, 54},
        {false, 1024, 500, 762, 200, 252, 54},
        {false, 1920, 1080, 1658, 300, 252, 54},
        {true, 800, 390, 240, 91, 240, 44},
        {true, 1280, 720, 10, 270, 300, 46},
        {true, 900, 400, 10, 184, 270, 46},
    };
    for (const Case& c : cases) {
        const auto r = quest_tracker_rect(book, c.touch, false, c.w, c.h);
        ASSERT_TRUE(r) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(r->left, c.left) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(r->top, c.top) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(r->width, c.width) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(r->height, c.height) << c.w << "x" << c.h;
    }
}

TEST(QuestTracker, APressOnThePanelHoldsThePointerAndOnlyAReleaseOnItOpensTheWindow) {
    const std::optional<ui::UiRect> panel = ui::xywh(100, 100, 252, 54);
    QuestTrackerState t;
    ui::FrameInput in;
    bool open = false;
    const auto frame = [&](std::uint8_t left, int x, int y) {
        in.left = left;
        in.cursor = {x, y};
        return handle_quest_tracker_input(t, panel, in, open);
    };
    // Pressed on the body, released outside: taken all along, nothing opens.
    EXPECT_TRUE(frame(ui::kButtonPressed, 120, 120));
    EXPECT_TRUE(frame(ui::kButtonHeld | ui::kButtonMoved, 600, 600));
    EXPECT_TRUE(frame(ui::kButtonReleased, 600, 600));
    EXPECT_FALSE(open);
    EXPECT_FALSE(frame(ui::kButtonUp, 600, 600));
    // A press elsewhere is not the panel's, even released on it.
    EXPECT_FALSE(frame(ui::kButtonPressed, 50, 50));
    EXPECT_FALSE(frame(ui::kButtonReleased, 120, 120));
    EXPECT_FALSE(open);
    // Pressed and released on the panel: open.
    EXPECT_TRUE(frame(ui::kButtonPressed, 120, 120));
    EXPECT_TRUE(frame(ui::kButtonReleased, 130, 140));
    EXPECT_TRUE(open);
    // Without a panel the press is forgotten.
    EXPECT_TRUE(frame(ui::kButtonPressed, 120, 120));
    EXPECT_FALSE(handle_quest_tracker_input(t, std::nullopt, in, open));
    EXPECT_FALSE(t.pressed);
}

}  // namespace
}  // namespace vanto::quest
