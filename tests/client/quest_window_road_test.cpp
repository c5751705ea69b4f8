// The quest window in a running program: the quests come from the loopback
// peer's quest messages, T and the game menu's Quest entry open the window,
// and its clicks, drags and wheel go through the frame's quest step; the
// requests it sends are read at the peer.
#include <gtest/gtest.h>

#include <SDL2/SDL_scancode.h>

#include <bit>
#include <optional>
#include <string>
#include <vector>

#include "client/frame_road.hpp"
#include "game/game_state.hpp"
#include "hud/hud_panels.hpp"
#include "hud/key_input.hpp"
#include "quest/quest_feature.hpp"
#include "quest/quest_window.hpp"

namespace vanto::client {
namespace {

using test::LoopbackPeer;
using test::PeerRole;

class QuestWindowRoad : public FrameRoad {
protected:
    game::GameState* st = nullptr;
    quest::QuestFeature* feature = nullptr;
    bool touch_ = false;

    void enter(bool touch, std::uint32_t width, std::uint32_t height) {
        touch_ = touch;
        ASSERT_NO_FATAL_FAILURE(enter_game_drawn(touch, width, height));
        st = &state();
        feature = st->services.find<quest::QuestFeature>();
        ASSERT_NE(feature, nullptr);
    }
    // Quests in progress (3547), then finished ones (3546), as the server sends them.
    void give(const std::vector<std::uint32_t>& running, const std::vector<std::uint32_t>& finished = {},
              std::uint32_t new_mark = 0) {
        for (std::uint32_t id : running) {
            LoopbackPeer::QuestRecord r;
            r.quest_id = id;
            r.value_a = new_mark;
            peer.send(PeerRole::field, LoopbackPeer::quest_progress_message(3547, LoopbackPeer::quest_record(r)));
        }
        for (std::uint32_t id : finished) {
            LoopbackPeer::QuestRecord r;
            r.quest_id = id;
            r.completed = true;
            peer.send(PeerRole::field, LoopbackPeer::quest_progress_message(3546, LoopbackPeer::quest_record(r)));
        }
        ASSERT_TRUE(redraw_until([&] {
            return st->quests.in_progress.size() >= running.size() && st->quests.finished.size() >= finished.size();
        }));
    }
    const quest::QuestWindowState& w() const { return feature->journal(); }
    hud::QuestWindowLayout layout() {
        const auto size = interface_size();
        return hud::quest_window_layout(size[0], size[1], touch_);
    }
    void press(const ui::UiRect& r) {
        const float x = r.left + r.width / 2, y = r.top + r.height / 2;
        if (touch_) tap(r);
        else click_at(x, y);
    }
    std::vector<test::PeerBytes> sent(std::uint32_t type) {
        peer.step();
        return peer.received_of(PeerRole::field, type);
    }
    // The centre of list row i.
    ui::UiPoint row(std::size_t i) {
        const hud::QuestWindowLayout l = layout();
        return {l.list.left + l.list.width / 2, l.list.top + static_cast<float>(i) * l.row_height + l.row_height / 2 - 2};
    }
    void pointer_to(float x, float y) { send(platform::event::CursorMoved{x * scale(), y * scale()}); }
    void button(bool down) {
        send(platform::event::MouseInput{platform::MouseButton::left,
                                         down ? platform::ElementState::pressed : platform::ElementState::released});
        redraw();
    }
};

TEST_F(QuestWindowRoad, TOpensTheWindowWithBothCountsAndTheFinishedTabNewestFirst) {
    ASSERT_NO_FATAL_FAILURE(enter(false, 1024, 768));
    ASSERT_NO_FATAL_FAILURE(give({7, 8}, {3, 5}));
    key(SDL_SCANCODE_T);
    redraw();
    ASSERT_TRUE(w().open);
    EXPECT_EQ(w().selected, st->quests.tracked);
    EXPECT_TRUE(shows("QUESTS"));
    EXPECT_TRUE(shows("In progress (2)"));
    EXPECT_TRUE(shows("Completed (2)"));
    EXPECT_TRUE(shows("Wolves"));
    EXPECT_TRUE(shows("Give up"));

    press(layout().second_tab);
    EXPECT_EQ(w().tab, 1u);
    EXPECT_EQ(quest::list_quest_ids(w(), st->quests), (std::vector<std::uint32_t>{5, 3}));
    EXPECT_EQ(w().selected, 5u);
    redraw();
    EXPECT_TRUE(shows("In progress (2)"));  // whatever the tab
    EXPECT_TRUE(shows("Completed (2)"));
    EXPECT_FALSE(shows("Give up"));         // no buttons on the finished tab

    // T again closes it; Escape closes it too.
    key(SDL_SCANCODE_T);
    EXPECT_FALSE(w().open);
    key(SDL_SCANCODE_T);
    ASSERT_TRUE(w().open);
    EXPECT_EQ(w().tab, 0u);
    key(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(w().open);
}

TEST_F(QuestWindowRoad, WithNothingInProgressTheListShowsTheHintAndNoButtons) {
    ASSERT_NO_FATAL_FAILURE(enter(false, 1024, 768));
    key(SDL_SCANCODE_T);
    redraw();
    ASSERT_TRUE(w().open);
    EXPECT_FALSE(w().selected.has_value());
    EXPECT_TRUE(shows("No quests in progress."));
    EXPECT_TRUE(shows("Talk to NPCs to find quests."));
    EXPECT_FALSE(shows("Track"));
    EXPECT_FALSE(shows("Complete"));
}

TEST_F(QuestWindowRoad, TheGameMenuQuestEntryOpensItAndFoldsTheMenu) {
    ASSERT_NO_FATAL_FAILURE(enter(false, 1024, 768));
    hud::GameMenu* menu = st->services.find<hud::GameMenu>();
    ASSERT_NE(menu, nullptr);
    const auto size = interface_size();
    click(hud::menu_button_rect(stage_frame()->hud_view(), size[0], size[1]));
    ASSERT_TRUE(menu->state().open);
    std::size_t entry = hud::kMenuEntryCount;
    for (std::size_t i = 0; i < hud::kMenuEntryCount; ++i)
        if (hud::kMenuEntries[i].action == hud::MenuAction::quest) entry = i;
    ASSERT_LT(entry, hud::kMenuEntryCount);
    click(hud::menu_cell_rect(size[0], size[1], entry, menu->state().scroll));
    EXPECT_TRUE(w().open);
    EXPECT_FALSE(menu->state().open);
}

TEST_F(QuestWindowRoad, DragsScrollWithoutSelectingAndTheWheelScrollsTheList) {
    ASSERT_NO_FATAL_FAILURE(enter(false, 1024, 768));
    std::vector<std::uint32_t> many;
    for (std::uint32_t id = 100; id < 130; ++id) many.push_back(id);
    ASSERT_NO_FATAL_FAILURE(give(many));
    key(SDL_SCANCODE_T);
    redraw();
    ASSERT_TRUE(w().open);
    const std::optional<std::uint32_t> before = w().selected;

    // Press on row 3, 20 pixels up, release: scrolled by 20, nothing chosen.
    const ui::UiPoint p = row(3);
    pointer_to(p.x, p.y);
    redraw();
    button(true);
    pointer_to(p.x, p.y - 20);
    redraw();
    button(false);
    EXPECT_FLOAT_EQ(w().list_scroll, 20.0f);
    EXPECT_EQ(w().selected, before);

    // A release in row 4 of a press that began in row 2 chooses nothing.
    const ui::UiPoint a = row(2), b = row(4);
    pointer_to(a.x, a.y + 20);
    redraw();
    button(true);
    pointer_to(b.x, b.y + 20);
    redraw();
    EXPECT_TRUE(w().dragging);  // more than 8 pixels: a drag, not a click
    button(false);
    EXPECT_EQ(w().selected, before);

    // The wheel: one notch up scrolls by -0.4 x 120.
    const float scrolled = w().list_scroll;
    pointer_to(p.x, p.y);
    send(platform::event::MouseWheel{0.0f, -1.0f});
    redraw();
    EXPECT_FLOAT_EQ(w().list_scroll, scrolled + 48.0f);

    // A plain click on a row chooses it.
    w();  // the layout has not moved
    const float y = layout().list.top + 6 * layout().row_height - w().list_scroll + 5;
    click_at(p.x, y);
    const std::vector<std::uint32_t> ids = quest::list_quest_ids(w(), st->quests);
    EXPECT_EQ(w().selected, ids[6]);
}

TEST_F(QuestWindowRoad, SelectingANewQuestSendsTheViewedMarkOnceAndGivingUpTakesTwoClicks) {
    ASSERT_NO_FATAL_FAILURE(enter(false, 1024, 768));
    // The sample's Lost Letter (8) may be given up, its Timed Errand (9) may not.
    ASSERT_NO_FATAL_FAILURE(give({8, 9}, {}, quest::kQuestNewMark));
    key(SDL_SCANCODE_T);
    redraw();
    ASSERT_EQ(w().selected, 8u);
    auto viewed = sent(3560);
    ASSERT_EQ(viewed.size(), 1u);
    ASSERT_EQ(viewed[0].size(), 12u);
    EXPECT_EQ(net::get_u32(viewed[0], 8), 8u);
    EXPECT_EQ(st->quests.in_progress.at(8).value_a & quest::kQuestNewMark, 0u);
    redraw();
    EXPECT_EQ(sent(3560).size(), 1u);  // once

    const hud::QuestWindowLayout l = layout();
    press(l.actions[2]);
    EXPECT_TRUE(w().confirm_give_up);
    EXPECT_TRUE(shows("Tap to confirm"));
    EXPECT_EQ(sent(3543).size(), 0u);
    // Choosing another row disarms it; its own viewed mark goes out.
    const ui::UiPoint second = row(1);
    click_at(second.x, second.y);
    ASSERT_EQ(w().selected, 9u);
    EXPECT_FALSE(w().confirm_give_up);
    EXPECT_EQ(sent(3560).size(), 2u);
    press(l.actions[2]);  // quest 9 may not be given up
    EXPECT_FALSE(w().confirm_give_up);
    const ui::UiPoint first = row(0);
    click_at(first.x, first.y);
    press(l.actions[2]);
    press(l.actions[2]);
    const auto give_up = sent(3543);
    ASSERT_EQ(give_up.size(), 1u);
    ASSERT_EQ(give_up[0].size(), 12u);
    EXPECT_EQ(net::get_u32(give_up[0], 8), 8u);
    EXPECT_FALSE(w().confirm_give_up);

    // Track toggles the tracked quest.
    press(l.actions[1]);
    EXPECT_FALSE(st->quests.tracked.has_value());
    press(l.actions[1]);
    EXPECT_EQ(st->quests.tracked, 8u);
    // Not claimable: Complete sends nothing.
    press(l.actions[3]);
    EXPECT_EQ(sent(3566).size(), 0u);
}

TEST_F(QuestWindowRoad, CompleteSendsOneClaimOnlyWhileClaimableAndTimeLeftTurnsRed) {
    ASSERT_NO_FATAL_FAILURE(enter(false, 1024, 768));
    // The sample's Timed Errand: ten minutes, no dying, one step, every flag met.
    LoopbackPeer::QuestRecord r;
    r.quest_id = 9;
    r.seconds_run = 560.0f;
    r.talk = r.items = r.monsters = r.place = r.level = r.defend = true;
    peer.send(PeerRole::field, LoopbackPeer::quest_progress_message(3547, LoopbackPeer::quest_record(r)));
    ASSERT_TRUE(redraw_until([&] { return st->quests.in_progress.contains(9); }));
    key(SDL_SCANCODE_T);
    redraw();
    const auto time_line = [&]() -> const ui::TextCmd* {
        for (const ui::UiDrawCmd& c : list())
            if (const auto* t = std::get_if<ui::TextCmd>(&c); t && std::string_view(t->text).starts_with("Time left"))
                return t;
        return nullptr;
    };
    ASSERT_NE(time_line(), nullptr);
    EXPECT_EQ(std::string_view(time_line()->text), "Time left: 00:40");
    EXPECT_EQ(time_line()->colour, 0xffe86a5au);
    EXPECT_TRUE(shows("You must not die during this quest."));
    press(layout().actions[3]);
    const auto claims = sent(3566);
    ASSERT_EQ(claims.size(), 1u);
    EXPECT_EQ(claims[0].size(), 12u);
    EXPECT_EQ(net::get_u32(claims[0], 8), 9u);

    // The server's running time (3561: quest id, seconds) passes the limit.
    peer.send(PeerRole::field, test::PeerMessage(3561, 16).u32(8, 9).u32(12, std::bit_cast<std::uint32_t>(700.0f)));
    ASSERT_TRUE(redraw_until([&] { return st->quests.in_progress.at(9).seconds_run > 600.0f; }));
    redraw();
    ASSERT_NE(time_line(), nullptr);
    EXPECT_EQ(std::string_view(time_line()->text), "Time left: 00:00");
}

TEST_F(QuestWindowRoad, OnTheTouchLayoutTheWindowTakesTheScreenAndTapsWork) {
    ASSERT_NO_FATAL_FAILURE(enter(true, 1280, 720));
    ASSERT_NO_FATAL_FAILURE(give({7, 8}, {5}));
    key(SDL_SCANCODE_T);
    redraw();
    ASSERT_TRUE(w().open);
    EXPECT_TRUE(shows("In progress (2)"));
    tap(layout().second_tab);
    EXPECT_EQ(w().tab, 1u);
    EXPECT_EQ(w().selected, 5u);
    tap(layout().close);
    EXPECT_FALSE(w().open);
}

TEST_F(QuestWindowRoad, TheTrackerShowsTheTrackedQuestAndATapOnItOpensTheWindow) {
    ASSERT_NO_FATAL_FAILURE(enter(false, 1024, 768));
    ASSERT_NO_FATAL_FAILURE(give({7, 8}));
    ASSERT_EQ(st->quests.tracked, 7u);
    redraw();
    EXPECT_TRUE(shows("Wolves (+1)"));
    EXPECT_TRUE(shows("Defeat three Grey Wolves [0/3]"));
    const ui::UiRect panel = ui::xywh(1024 - 262, 0.36f * 768, 252, 54);
    // Pressed on the panel, released outside it: nothing opens.
    pointer_to(panel.left + 40, panel.top + 20);
    redraw();
    button(true);
    pointer_to(400, 600);
    redraw();
    button(false);
    EXPECT_FALSE(w().open);
    // A click on it opens the window on the tracked quest.
    st->quests.tracked = 8;
    click_at(panel.left + 40, panel.top + 20);
    ASSERT_TRUE(w().open);
    EXPECT_EQ(w().selected, 8u);
    redraw();
    EXPECT_FALSE(shows("Quest 8 (+1)"));  // the open window hides the panel
}

TEST_F(QuestWindowRoad, TheTrackersAutoButtonRunsTheTrackedQuestAndShowsWhatItDoes) {
    ASSERT_NO_FATAL_FAILURE(enter(false, 1024, 768));
    ASSERT_NO_FATAL_FAILURE(give({7, 8}));
    ASSERT_EQ(st->quests.tracked, 7u);
    redraw();
    EXPECT_TRUE(shows("AUTO"));
    const ui::UiRect panel = ui::xywh(1024 - 262, 0.36f * 768, 252, 54);
    const ui::UiRect autob = quest::quest_tracker_button(panel);
    // Pressed on AUTO, released on the body: nothing.
    pointer_to(autob.left + 10, autob.top + 10);
    redraw();
    button(true);
    pointer_to(panel.left + 40, panel.top + 20);
    redraw();
    button(false);
    EXPECT_FALSE(st->quests.auto_quest);
    EXPECT_FALSE(w().open);
    // A click on AUTO runs the tracked quest; the panel says what it does.
    click_at(autob.left + 10, autob.top + 10);
    ASSERT_EQ(st->quests.auto_quest, 7u);
    ASSERT_TRUE(redraw_until([&] { return st->quests.status_text != "Starting…"; }));
    redraw();
    EXPECT_TRUE(shows("ON"));
    EXPECT_TRUE(shows(st->quests.status_text)) << st->quests.status_text;
    // A second click switches it off.
    click_at(autob.left + 10, autob.top + 10);
    EXPECT_FALSE(st->quests.auto_quest);
    EXPECT_TRUE(st->quests.status_text.empty());
    EXPECT_FALSE(st->auto_hunt.class_filter);
}

TEST_F(QuestWindowRoad, TheWindowsAutoQuestButtonStartsTheSelectedQuestAndClosesTheWindow) {
    ASSERT_NO_FATAL_FAILURE(enter(false, 1024, 768));
    ASSERT_NO_FATAL_FAILURE(give({7, 8}));
    key(SDL_SCANCODE_T);
    redraw();
    click_at(row(1).x, row(1).y);
    ASSERT_EQ(w().selected, 8u);
    press(layout().actions[0]);
    EXPECT_EQ(st->quests.auto_quest, 8u);
    EXPECT_EQ(st->quests.tracked, 8u);
    EXPECT_FALSE(w().open);
    // Opened again, the same button reads "Stop auto" and stops it.
    key(SDL_SCANCODE_T);
    redraw();
    ASSERT_TRUE(w().open);
    EXPECT_TRUE(shows("Stop auto"));
    press(layout().actions[0]);
    EXPECT_FALSE(st->quests.auto_quest);
    EXPECT_TRUE(w().open);
}

// A button counts only when the press began on it too, and a button laid out
// with no width (the touch window on a 284-unit screen) never clicks, even
// when the tap lands exactly on it.
TEST_F(QuestWindowRoad, AButtonClicksOnlyWhenPressedOnItAndNeverWithNoWidth) {
    ASSERT_NO_FATAL_FAILURE(enter(false, 1024, 768));
    ASSERT_NO_FATAL_FAILURE(give({7}));
    key(SDL_SCANCODE_T);
    redraw();
    ASSERT_TRUE(w().open);
    ASSERT_EQ(w().selected, 7u);
    const std::optional<std::uint32_t> tracked = st->quests.tracked;
    const ui::UiRect track = layout().actions[1];
    const float y = track.top + track.height / 2;
    pointer_to(track.left - 2, y);  // the gap between two buttons
    button(true);
    pointer_to(track.left + track.width / 2, y);
    redraw();
    button(false);
    EXPECT_EQ(st->quests.tracked, tracked) << "pressed beside the button";
    press(track);
    EXPECT_NE(st->quests.tracked, tracked) << "pressed and released on it";
}

TEST_F(QuestWindowRoad, AButtonOfNoWidthNeverClicks) {
    ASSERT_NO_FATAL_FAILURE(enter(true, 1280, 720));
    ASSERT_NO_FATAL_FAILURE(give({7}));
    // A narrow window: the touch quest window leaves its buttons no width.
    send(platform::event::Resized{284, 640});
    redraw();
    ASSERT_EQ(interface_size()[0], 284u) << "scale " << scale();
    key(SDL_SCANCODE_T);
    redraw();
    ASSERT_TRUE(w().open);
    ASSERT_EQ(w().selected, 7u);
    const ui::UiRect track = layout().actions[1];
    ASSERT_EQ(track.width, 0.0f);
    const std::optional<std::uint32_t> tracked = st->quests.tracked;
    tap(track);  // exactly on its one column
    EXPECT_EQ(st->quests.tracked, tracked);
    EXPECT_TRUE(w().open);
}

// Pictures of the panel while automatic questing runs on the tracked quest
// and of the window on quest 9 (steps, time left, the no-death line, story,
// rewards); on the touch layout the window's exclusive path draws only the
// name plates, the basic information, the panel and the window.
TEST_F(QuestWindowRoad, PicturesOnThePointerLayout) {
    ASSERT_NO_FATAL_FAILURE(enter(false, 1024, 768));
    ASSERT_NO_FATAL_FAILURE(give({7, 9}));
    redraw();
    const ui::UiRect panel = ui::xywh(1024 - 262, 0.36f * 768, 252, 54);
    const ui::UiRect autob = quest::quest_tracker_button(panel);
    click_at(autob.left + 10, autob.top + 10);
    ASSERT_EQ(st->quests.auto_quest, 7u);
    ASSERT_TRUE(redraw_until([&] { return st->quests.status_text != "Starting…"; }));
    ASSERT_NO_FATAL_FAILURE(expect_frame_picture("quest_tracker_auto_1024x768.png"));
    key(SDL_SCANCODE_T);
    redraw();
    click_at(row(1).x, row(1).y);
    ASSERT_EQ(w().selected, 9u);
    ASSERT_NO_FATAL_FAILURE(expect_frame_picture("quest_window_errand_1024x768.png"));
}

TEST_F(QuestWindowRoad, PicturesOnTheTouchLayout) {
    ASSERT_NO_FATAL_FAILURE(enter(true, 1280, 720));
    ASSERT_NO_FATAL_FAILURE(give({7, 9}));
    redraw();
    const auto size = interface_size();
    const auto panel = quest::quest_tracker_rect(st->quests, true, false, size[0], size[1]);
    ASSERT_TRUE(panel);
    tap(quest::quest_tracker_button(*panel));
    ASSERT_EQ(st->quests.auto_quest, 7u);
    ASSERT_TRUE(redraw_until([&] { return st->quests.status_text != "Starting…"; }));
    ASSERT_NO_FATAL_FAILURE(expect_frame_picture("quest_tracker_auto_touch_1280x720.png"));
    tap(*panel);
    ASSERT_TRUE(w().open);
    const ui::UiPoint r = row(1);
    tap(ui::xywh(r.x - 4, r.y - 4, 8, 8));
    ASSERT_EQ(w().selected, 9u);
    ASSERT_NO_FATAL_FAILURE(expect_frame_picture("quest_window_errand_touch_1280x720.png"));
}

}  // namespace
}  // namespace vanto::client
