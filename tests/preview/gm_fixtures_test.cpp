// The GM, server-event and admin-message fixtures on the offline game page
// of the sample client, run in this process.
#include "preview/gm_fixtures.hpp"

#include <gtest/gtest.h>

#include "chat/chat.hpp"
#include "client/frame_controller.hpp"
#include "game/game_state.hpp"
#include "game/name_plates.hpp"
#include "gm/gm.hpp"
#include "preview_run.hpp"
#include "quest/quest_feature.hpp"

namespace vanto::preview {
namespace {

using test::game_of;
using test::run_sample_preview;

// VANTO_GM: user level 30 on every value; "help" opens the All commands
// view, "window" the Buttons view, others (case counts) close it; "hidden"
// and "half" add their visibility bit, "hidden" first.
struct GmAccountLevelsCase {
    const char* value;
    bool open, all;
    std::uint32_t bits;
};

const GmAccountLevelsCase kGmAccountLevelsCases[] = {
        {"HELP", false, false, 0},       {"Window", false, false, 0}, {"help", true, true, 0},
        {"window", true, false, 0},      {"hidden", false, false, 0x1000}, {"half-hidden", false, false, 0x1000},
        {"half", false, false, 0x2000},
    };

// One test a case, so the suite's shards spread them.
class GmAccountLevels : public testing::TestWithParam<GmAccountLevelsCase> {};

TEST_P(GmAccountLevels, Case) {
    const GmAccountLevelsCase& c = GetParam();
    SCOPED_TRACE(c.value);
    EXPECT_EQ(gm_visibility_bit(c.value), c.bits);
    auto run = run_sample_preview("game", {{"VANTO_GM", c.value}, {"VANTO_FRAMES", "2"}},
                                  [&](client::ClientState&, client::ClientFrame& frame) {
                                      game::GameState* s = game_of(frame);
                                      ASSERT_NE(s, nullptr);
                                      auto* level = s->services.find<game::AccountLevel>();
                                      ASSERT_NE(level, nullptr);
                                      EXPECT_EQ(level->user_level(*s), 30u);
                                      auto* gm = s->services.find<gm::GmTools>();
                                      ASSERT_NE(gm, nullptr);
                                      EXPECT_EQ(gm->window_state().window_open, c.open);
                                      EXPECT_EQ(gm->window_state().all_commands, c.all);
                                      EXPECT_EQ(s->visibility_word & 0x3000u, c.bits);
                                  },
                                  test::kStateOnlySize);
    ASSERT_TRUE(run.outcome.has_value()) << run.outcome.error().message;
}

INSTANTIATE_TEST_SUITE_P(GmFixtures, GmAccountLevels, testing::ValuesIn(kGmAccountLevelsCases));

// VANTO_EVENTS fills the buff bar's event record; VANTO_ADMIN_MSG puts the
// two notices, each "[sender]text", into the admin box.
TEST(GmFixtures, EventsAndAdminNotices) {
    auto run = run_sample_preview("game", {{"VANTO_EVENTS", ""}, {"VANTO_ADMIN_MSG", "1"}, {"VANTO_FRAMES", "2"}},
                                  [&](client::ClientState&, client::ClientFrame& frame) {
                                      game::GameState* s = game_of(frame);
                                      ASSERT_NE(s, nullptr);
                                      const hud::ServerEvents& e = s->server_events;
                                      EXPECT_FLOAT_EQ(e.exp_rate, 2.0f);
                                      EXPECT_FLOAT_EQ(e.item_rate, 1.5f);
                                      EXPECT_FLOAT_EQ(e.gold_rate, 3.0f);
                                      EXPECT_EQ(e.power_hour.active, 1);
                                      EXPECT_EQ(e.speed_mask, 7u);
                                      EXPECT_EQ(e.move_bonus, 20);
                                      auto* chat = s->services.find<chat::ChatFeature>();
                                      ASSERT_NE(chat, nullptr);
                                      const auto& lines = chat->admin_lines().lines;
                                      ASSERT_GE(lines.size(), 2u);
                                      EXPECT_EQ(lines[lines.size() - 2],
                                                "[Wendelbright]Double EXP weekend starts now! Have fun everyone.");
                                      EXPECT_EQ(lines.back(), "[Wendelbright]Server maintenance at 12:00 midnight.");
                                  },
                                  test::kStateOnlySize);
    ASSERT_TRUE(run.outcome.has_value()) << run.outcome.error().message;
}

// A step's open objectives stay open; its monster counter is half the count.
TEST(GmFixtures, QuestProgressOfAStep) {
    rules::QuestDefinition quest;
    quest.id = 42;
    quest.steps.resize(3);
    quest.steps[1].kill_crow = 0x00010000;
    quest.steps[1].kill_count = 7;
    quest.steps[1].talk_npc = 5;
    const net::QuestProgress p = preview_quest_progress(quest, 1);
    EXPECT_EQ(p.quest_id, 42u);
    EXPECT_EQ(p.current_step, 1u);
    EXPECT_EQ(p.step.kill_count, 3u);
    EXPECT_FALSE(p.step.monsters_done);
    EXPECT_FALSE(p.step.talk_done);
    EXPECT_TRUE(p.step.items_done);
    EXPECT_TRUE(p.step.place_reached);
    EXPECT_TRUE(p.step.defend_done);
    EXPECT_TRUE(p.step.level_reached);
    EXPECT_FALSE(p.completed);
}

// VANTO_QUEST on the sample's quests: of the four with three or more steps
// (Wolves 7, Howling Nights 11, Bat Roost 12, Night Watch 13) the first three
// are in progress at steps 0, 1, 2, the fourth finished, the smallest
// tracked; Howling Nights' second step hunts seven wolves, so its counter is
// 3. Then the value's own effect; "autorun" on a dead character only says so.
TEST(GmFixtures, Quests) {
    const std::vector<std::uint32_t> longer{7, 11, 12, 13};
    struct Case {
        const char* value;
        bool dead;
        bool open;
        int tab;  // when open
        std::optional<std::uint32_t> selected, auto_quest;
    } const cases[] = {
        {"x", false, false, 0, std::nullopt, std::nullopt},
        {"auto", false, false, 0, std::nullopt, 7},
        // The window opens on the tracked quest; "done" on the Completed tab with none.
        {"window", false, true, 0, 7, std::nullopt},
        {"done", false, true, 1, std::nullopt, std::nullopt},
        {"banner", false, false, 0, std::nullopt, std::nullopt},
        {"autorun", false, false, 0, std::nullopt, 7},
        {"autorun", true, false, 0, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.value) + (c.dead ? " dead" : ""));
        std::map<std::string, std::string> env{{"VANTO_QUEST", c.value}, {"VANTO_FRAMES", "0"}};
        if (c.dead) env["VANTO_DEATH_PREVIEW"] = "ready";
        auto run = run_sample_preview("game", env, [&](client::ClientState&, client::ClientFrame& frame) {
            game::GameState* s = game_of(frame);
            ASSERT_NE(s, nullptr);
            const game::QuestBook& book = s->quests;
            std::vector<std::uint32_t> ids;
            for (const auto& [id, q] : book.definitions.definitions)
                if (q.steps.size() >= 3) ids.push_back(id);
            ASSERT_EQ(ids, longer);
            ASSERT_EQ(book.in_progress.size(), 3u);
            for (std::size_t p = 0; p < 3; ++p) EXPECT_EQ(book.in_progress.at(ids[p]).current_step, p);
            EXPECT_EQ(book.in_progress.at(11).step.kill_count, 3u);
            EXPECT_FALSE(book.in_progress.at(11).step.monsters_done);
            ASSERT_EQ(book.finished.size(), 1u);
            EXPECT_TRUE(book.finished.at(13).completed);
            EXPECT_EQ(book.tracked, std::optional<std::uint32_t>(7));
            EXPECT_EQ(book.auto_quest, c.auto_quest);
            auto* quests = s->services.find<quest::QuestFeature>();
            ASSERT_NE(quests, nullptr);
            EXPECT_EQ(quests->journal().open, c.open);
            if (c.open) {
                EXPECT_EQ(quests->journal().tab, c.tab);
                EXPECT_EQ(quests->journal().selected, c.selected);
            }
            const std::string v = c.value;
            if (v == "auto") EXPECT_EQ(book.status_text, kAutoQuestStatus);
            bool revive = false;
            for (const game::NoticeEntry& n : s->player_state.notices.history) revive |= n.text == "Revive first to run the quest.";
            EXPECT_EQ(revive, c.dead);
            bool line = false;
            for (const auto& l : s->chat.lines) line |= l.text == "[Notice]  " + std::string(kBossBanner);
            EXPECT_EQ(line, v == "banner");
            EXPECT_EQ(s->chat.pinned_notice.has_value() && s->chat.pinned_notice->text == kBossBanner, v == "banner");
        }, test::kStateOnlySize);
        ASSERT_TRUE(run.outcome.has_value()) << run.outcome.error().message;
    }
}

}  // namespace
}  // namespace vanto::preview
