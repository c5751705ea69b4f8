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
TEST(GmFixtures, GmAccount) {
    struct Case {
        const char* value;
        bool open, all;
        std::uint32_t bits;
    } const cases[] = {
        {"HELP", false, false, 0},       {"Window", false, false, 0}, {"help", true, true, 0},
        {"window", true, false, 0},      {"hidden", false, false, 0x1000}, {"half-hidden", false, false, 0x1000},
        {"half", false, false, 0x2000},
    };
    for (const Case& c : cases) {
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
                                      });
        ASSERT_TRUE(run.outcome.has_value()) << run.outcome.error().message;
    }
}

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
                                  });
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

// VANTO_QUEST on the sample's quests: the first three of three or more
// steps in progress at steps 0, 1, 2, the fourth finished, the smallest
// tracked; then the value's own effect.
TEST(GmFixtures, Quests) {
    struct Case {
        const char* value;
    } const cases[] = {{"x"}, {"auto"}, {"window"}, {"done"}, {"banner"}, {"autorun"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        auto run = run_sample_preview("game", {{"VANTO_QUEST", c.value}, {"VANTO_FRAMES", "0"}},
                                      [&](client::ClientState&, client::ClientFrame& frame) {
            game::GameState* s = game_of(frame);
            ASSERT_NE(s, nullptr);
            const game::QuestBook& book = s->quests;
            std::vector<std::uint32_t> ids;
            for (const auto& [id, q] : book.definitions.definitions)
                if (q.steps.size() >= 3) ids.push_back(id);
            ASSERT_GE(ids.size(), 1u) << "the sample has quests of three steps";
            ASSERT_EQ(book.in_progress.size(), std::min<std::size_t>(ids.size(), 3));
            for (std::size_t p = 0; p < book.in_progress.size(); ++p)
                EXPECT_EQ(book.in_progress.at(ids[p]).current_step, p);
            EXPECT_EQ(book.finished.contains(ids.size() >= 4 ? ids[3] : 0u), ids.size() >= 4);
            EXPECT_EQ(book.tracked, std::optional<std::uint32_t>(ids[0]));
            auto* quests = s->services.find<quest::QuestFeature>();
            ASSERT_NE(quests, nullptr);
            const std::string v = c.value;
            EXPECT_EQ(quests->journal().open, v == "window" || v == "done");
            if (v == "done") {
                EXPECT_EQ(quests->journal().tab, 1);
                EXPECT_EQ(quests->journal().selected, std::nullopt);
            }
            if (v == "auto") {
                EXPECT_EQ(book.auto_quest, book.tracked);
                EXPECT_EQ(book.status_text, kAutoQuestStatus);
            }
            if (v == "autorun") EXPECT_EQ(book.auto_quest, book.tracked);
            if (v == "banner") {
                bool line = false;
                for (const auto& l : s->chat.lines) line |= l.text.find(kBossBanner) != std::string::npos;
                EXPECT_TRUE(line);
            }
        });
        ASSERT_TRUE(run.outcome.has_value()) << run.outcome.error().message;
    }
}

}  // namespace
}  // namespace vanto::preview
