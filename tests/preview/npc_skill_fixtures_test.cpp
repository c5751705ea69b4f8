// The NPC, buff and skill-window fixtures on the sample client, run in this
// process: the NPC announced as a server announces it with its shop or talk
// on the player's road, the buffs as the server's status messages, the skill
// window's flags, the locked skills and the free points.
#include "preview/npc_skill_fixtures.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "client/frame_controller.hpp"
#include "commerce/npc_shop.hpp"
#include "game/game_state.hpp"
#include "preview_run.hpp"
#include "skill/skill.hpp"
#include "skill/skill_results.hpp"

namespace vanto::preview {
namespace {

using test::game_of;
using test::run_sample_preview;

// The merchant Mirel (2/2) of the sample world at the own place: with
// VANTO_SHOP its shop opens, with VANTO_NPC_MENU too the talk starts instead;
// a value that is no "main/sub" and the page "live" do nothing.
struct NpcShopAndMenuCase {
    const char* name;
    std::map<std::string, std::string> env;
    bool npc, shop, talk;
};

const NpcShopAndMenuCase kNpcShopAndMenuCases[] = {
        {"shop", {{"VANTO_SHOP", "2/2"}}, true, true, false},
        {"menu", {{"VANTO_SHOP", "2/2"}, {"VANTO_NPC_MENU", ""}}, true, false, true},
        {"no slash", {{"VANTO_SHOP", "2"}}, false, false, false},
        {"menu alone", {{"VANTO_NPC_MENU", "1"}}, false, false, false},
    };

// One test a case, so the suite's shards spread them.
class NpcShopAndMenu : public testing::TestWithParam<NpcShopAndMenuCase> {};

TEST_P(NpcShopAndMenu, Case) {
    const NpcShopAndMenuCase& c = GetParam();
    SCOPED_TRACE(c.name);
    auto env = c.env;
    env["VANTO_FRAMES"] = "10";
    auto run = run_sample_preview("game", env, [&](client::ClientState&, client::ClientFrame& frame) {
        game::GameState* s = game_of(frame);
        ASSERT_NE(s, nullptr);
        const auto npc = s->creature_map.find(kPreviewNpcId);
        ASSERT_EQ(npc != s->creature_map.end(), c.npc);
        if (c.npc) {
            EXPECT_EQ(npc->second.class_id, 0x00020002u);
            EXPECT_EQ(npc->second.points, kPreviewNpcPoints);
            EXPECT_FLOAT_EQ(npc->second.position.x, s->own_actor.position.x);
        }
        auto* shop = s->services.find<commerce::NpcShop>();
        ASSERT_NE(shop, nullptr);
        EXPECT_EQ(shop->shop().open, c.shop);
        const bool talking = s->input.interaction_target.on != 0 && s->input.interaction_target.id == kPreviewNpcId;
        EXPECT_EQ(talking, c.talk);
    }, test::kStateOnlySize);
    ASSERT_TRUE(run.outcome.has_value()) << run.outcome.error().message;
}

INSTANTIATE_TEST_SUITE_P(NpcSkillFixtures, NpcShopAndMenu, testing::ValuesIn(kNpcShopAndMenuCases));

// Every skill of the table on the own character: buff i lasts 120 + 12 i
// seconds for the first 18, the rest have no end. The sample's table holds
// more skills than a character has status slots: the slots past the last
// are refused as the server's are.
TEST(NpcSkillFixtures, EveryBuff) {
    EXPECT_FLOAT_EQ(preview_buff_seconds(0), 120.0f);
    EXPECT_FLOAT_EQ(preview_buff_seconds(17), 324.0f);
    EXPECT_EQ(preview_buff_seconds(18), std::numeric_limits<float>::max());
    auto run = run_sample_preview("game", {{"VANTO_BUFF_PREVIEW", ""}, {"VANTO_FRAMES", "1"}},
                                  [&](client::ClientState&, client::ClientFrame& frame) {
                                      game::GameState* s = game_of(frame);
                                      ASSERT_NE(s, nullptr);
                                      const auto& ids = s->player_state.skills.ids();
                                      ASSERT_GE(ids.size(), 20u);
                                      std::size_t timed = 0, endless = 0;
                                      for (std::size_t i = 0; i < ids.size(); ++i) {
                                          const auto it = s->player_state.own_buffs.find(static_cast<std::uint16_t>(i));
                                          if (i > skill::kLastStatusSlot) {
                                              EXPECT_EQ(it, s->player_state.own_buffs.end()) << i;
                                              continue;
                                          }
                                          ASSERT_NE(it, s->player_state.own_buffs.end()) << i;
                                          EXPECT_EQ(it->second.skill_id, ids[i]);
                                          EXPECT_EQ(it->second.time_full, preview_buff_seconds(i)) << i;
                                          (i < kTimedBuffs ? timed : endless)++;
                                      }
                                      EXPECT_EQ(timed, 18u);
                                      EXPECT_EQ(endless, skill::kLastStatusSlot + 1u - 18);
                                  }, test::kStateOnlySize);
    ASSERT_TRUE(run.outcome.has_value()) << run.outcome.error().message;
}

// VANTO_SKILLWIN's flags, VANTO_TEST_LOCKED's four lowest learned skills and
// VANTO_SKILLPOINTS' free points.
TEST(NpcSkillFixtures, SkillWindow) {
    struct Case {
        const char* value;
        SkillWindowFlags flags;
    } const cases[] = {
        {"pick", {false, false}},
        {"picker_clear", {true, true}},
        {"picker2", {true, false}},
        {"picke", {false, false}},
        {"Picker", {false, false}},
    };
    for (const Case& c : cases) EXPECT_EQ(skill_window_flags(c.value), c.flags) << c.value;
    for (const Case& c : {cases[0], cases[1], cases[2]}) {
        SCOPED_TRACE(c.value);
        std::vector<std::uint32_t> before;
        // Class 0 (the made-up character learns its groups' skills offline).
        auto plain = run_sample_preview("game", {{"VANTO_LOBBY", "0"}, {"VANTO_FRAMES", "0"}}, [&](client::ClientState&, client::ClientFrame& frame) {
            for (const auto& [id, level] : game_of(frame)->player_state.learned) before.push_back(id);
        }, test::kStateOnlySize);
        ASSERT_TRUE(plain.outcome.has_value());
        ASSERT_GT(before.size(), 4u) << "the sample character learns more than four skills";
        auto run = run_sample_preview(
            "game",
            {{"VANTO_LOBBY", "0"}, {"VANTO_SKILLWIN", c.value}, {"VANTO_TEST_LOCKED", ""}, {"VANTO_SKILLPOINTS", "+7"}, {"VANTO_FRAMES", "2"}},
            [&](client::ClientState&, client::ClientFrame& frame) {
                game::GameState* s = game_of(frame);
                ASSERT_NE(s, nullptr);
                auto* skills = s->services.find<skill::SkillFeature>();
                ASSERT_NE(skills, nullptr);
                EXPECT_EQ(skills->state().ui.skill_window_open, 1);
                EXPECT_EQ(skills->state().ui.assign_mode != 0, c.flags.picker);
                EXPECT_EQ(skills->state().ui.remove_mode != 0, c.flags.clear);
                std::vector<std::uint32_t> kept;
                for (const auto& [id, level] : s->player_state.learned) kept.push_back(id);
                EXPECT_EQ(kept, std::vector<std::uint32_t>(before.begin(), before.begin() + 4));
                EXPECT_EQ(s->skill_points, 7);
            }, test::kStateOnlySize);
        ASSERT_TRUE(run.outcome.has_value()) << run.outcome.error().message;
    }
}

// VANTO_TEST_LOCKED by the made-up character's class: class 3 learns the
// sample's three skills of group 12 and keeps them all; class 2 learns none.
TEST(NpcSkillFixtures, LockedWithFewLearned) {
    struct Case {
        const char* lobby;
        std::vector<std::uint32_t> kept;
    } const cases[] = {
        {"3,0,0,0", {0x0000000Cu, 0x0001000Cu, 0x0002000Cu}},
        {"2,0,0,0", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lobby);
        auto run = run_sample_preview("game", {{"VANTO_LOBBY", c.lobby}, {"VANTO_TEST_LOCKED", ""}, {"VANTO_FRAMES", "1"}},
                                      [&](client::ClientState&, client::ClientFrame& frame) {
                                          game::GameState* s = game_of(frame);
                                          ASSERT_NE(s, nullptr);
                                          std::vector<std::uint32_t> kept;
                                          for (const auto& [id, level] : s->player_state.learned) kept.push_back(id);
                                          EXPECT_EQ(kept, c.kept);
                                      }, test::kStateOnlySize);
        ASSERT_TRUE(run.outcome.has_value()) << run.outcome.error().message;
    }
}

}  // namespace
}  // namespace vanto::preview
