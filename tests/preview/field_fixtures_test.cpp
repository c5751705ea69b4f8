// The field-HUD fixtures on the offline game page of the sample client, run
// in this process: the target, the drops (as the server's drop messages),
// the kill feed, the death screen and the aimed skill.
#include "preview/field_fixtures.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "client/frame_controller.hpp"
#include "game/game_state.hpp"
#include "preview_run.hpp"
#include "skill/skill.hpp"

namespace vanto::preview {
namespace {

using test::game_of;
using test::run_sample_preview;

// VANTO_DROPS: the first N bag items around the own character, 22 units
// away at -1.5, -0.6, 0.3, ... radians, under drop ids 9000 on; more than
// the bag holds drops the whole bag.
struct FieldDropsCase {
    const char* value;
    std::size_t drops;
};

const FieldDropsCase kFieldDropsCases[] = {{"3", 3}, {"+2", 2}, {"-1", 0}, {"three", 0}, {"", 0}, {"0", 0}, {"9", 5}};

// One test a case, so the suite's shards spread them.
class FieldDrops : public testing::TestWithParam<FieldDropsCase> {};

TEST_P(FieldDrops, Case) {
    const FieldDropsCase& c = GetParam();
    SCOPED_TRACE(c.value);
    auto run = run_sample_preview("game", {{"VANTO_DROPS", c.value}, {"VANTO_FRAMES", "1"}},
                                  [&](client::ClientState&, client::ClientFrame& frame) {
                                      game::GameState* s = game_of(frame);
                                      ASSERT_NE(s, nullptr);
                                      // The sample's offline bag: five items, two of them stacks.
                                      ASSERT_EQ(s->inventory.bag.size(), 5u);
                                      const std::size_t drops = c.drops;
                                      ASSERT_EQ(s->inventory.ground_items.size(), drops);
                                      const math::Vec3 own = s->own_actor.position;
                                      for (std::size_t i = 0; i < drops; ++i) {
                                          const auto it = s->inventory.ground_items.find(9000 + i);
                                          ASSERT_NE(it, s->inventory.ground_items.end()) << i;
                                          EXPECT_EQ(it->second.item_id, s->inventory.bag[i].item_id);
                                          const float dx = it->second.position.x - own.x;
                                          const float dz = it->second.position.z - own.z;
                                          EXPECT_NEAR(std::atan2(dx, dz), -1.5f + 0.9f * i, 0.02f) << i;
                                          EXPECT_NEAR(std::hypot(dx, dz), 22.0f, 0.05f) << i;
                                      }
                                  }, test::kStateOnlySize);
    ASSERT_TRUE(run.outcome.has_value()) << run.outcome.error().message;
}

INSTANTIATE_TEST_SUITE_P(FieldFixtures, FieldDrops, testing::ValuesIn(kFieldDropsCases));

// VANTO_TARGET: "peer" without other players leaves no valid target; any
// other value selects the first creature.
TEST(FieldFixtures, Target) {
    struct Case {
        const char* value;
        bool valid;
    } const cases[] = {{"peer", false}, {"mob", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        auto run = run_sample_preview("game", {{"VANTO_MOBS", "1/0;1/0"}, {"VANTO_TARGET", c.value}, {"VANTO_FRAMES", "1"}},
                                      [&](client::ClientState&, client::ClientFrame& frame) {
                                          game::GameState* s = game_of(frame);
                                          ASSERT_NE(s, nullptr);
                                          const auto& sel = s->input.selected_target;
                                          EXPECT_EQ(sel.flags, c.valid ? 1u : 0u);
                                          if (c.valid) {
                                              EXPECT_EQ(sel.id, s->creature_map.begin()->first);
                                              EXPECT_EQ(sel.kind, game::kKindMonster);
                                          }
                                      }, test::kStateOnlySize);
        ASSERT_TRUE(run.outcome.has_value()) << run.outcome.error().message;
    }
}

// The kill feed's three entries oldest first; an eleventh push drops the oldest.
TEST(FieldFixtures, KillFeed) {
    const auto entries = preview_kill_feed("Test0", 100);
    EXPECT_EQ(entries[0].victim_name, "Test0");
    EXPECT_EQ(entries[1].killer_id, 100u);
    EXPECT_EQ(entries[0].killer_name.size(), 10u);
    EXPECT_EQ(entries[1].victim_name.size(), 10u);
    EXPECT_EQ(entries[2].killer_name.size(), 10u);
    EXPECT_EQ(entries[2].victim_name.size(), 6u);
    auto run = run_sample_preview("game", {{"VANTO_KILLFEED", ""}, {"VANTO_FRAMES", "2"}},
                                  [&](client::ClientState&, client::ClientFrame& frame) {
                                      game::GameState* s = game_of(frame);
                                      ASSERT_NE(s, nullptr);
                                      hud::KillFeed& feed = s->tick.kill_feed;
                                      ASSERT_EQ(feed.size(), 3u);
                                      EXPECT_EQ(feed[0].killer_name, kKillerA);
                                      EXPECT_EQ(feed[0].victim_name, "Test0");
                                      EXPECT_EQ(feed[0].victim_id, s->own_id);
                                      EXPECT_EQ(feed[1].victim_name, kVictimB);
                                      EXPECT_EQ(feed[2].victim_name, kVictimD);
                                      for (int i = 0; i < 7; ++i) hud::push_kill_feed(feed, {"x", "y"});
                                      ASSERT_EQ(feed.size(), 10u);
                                      EXPECT_EQ(feed[0].victim_name, "Test0");
                                      hud::push_kill_feed(feed, {"eleventh", "y"});
                                      ASSERT_EQ(feed.size(), 10u);
                                      EXPECT_EQ(feed[0].killer_name, "Test0");
                                      EXPECT_EQ(feed.back().killer_name, "eleventh");
                                  }, test::kStateOnlySize);
    ASSERT_TRUE(run.outcome.has_value()) << run.outcome.error().message;
}

// VANTO_DEATH_PREVIEW: the own character dead; "ready" past the revive wait.
TEST(FieldFixtures, Death) {
    struct Case {
        const char* value;
        float least, most;
    } const cases[] = {{"ready", 4.1f, 4.5f}, {"countdown", 0.0f, 0.4f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        auto run = run_sample_preview("game", {{"VANTO_DEATH_PREVIEW", c.value}, {"VANTO_FRAMES", "5"}},
                                      [&](client::ClientState&, client::ClientFrame& frame) {
                                          game::GameState* s = game_of(frame);
                                          ASSERT_NE(s, nullptr);
                                          EXPECT_EQ(s->own_actor.dead, 1);
                                          EXPECT_EQ(s->own_actor.points, 0u);
                                          EXPECT_EQ(s->attack_target.state, game::kAttackIdle);
                                          EXPECT_GE(s->status.since_death, c.least);
                                          EXPECT_LE(s->status.since_death, c.most);
                                      }, test::kStateOnlySize);
        ASSERT_TRUE(run.outcome.has_value()) << run.outcome.error().message;
    }
}

// VANTO_AIM names a skill by its id: the aimed press of the bar's slot that
// holds it (class 0's skill 65536 stands in slot 0); a skill on no slot is
// aimed past the bar; a value that is no count aims nothing.
TEST(FieldFixtures, Aim) {
    struct Case {
        const char* value;
        bool aiming;
        std::uint64_t slot;
    } const cases[] = {{"+65536", true, 0}, {"7", true, game::kSkillBarSlots}, {"-7", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        auto run = run_sample_preview("game", {{"VANTO_LOBBY", "0"}, {"VANTO_AIM", c.value}, {"VANTO_FRAMES", "1"}},
                                      [&](client::ClientState&, client::ClientFrame& frame) {
                                          game::GameState* s = game_of(frame);
                                          ASSERT_NE(s, nullptr);
                                          ASSERT_EQ(s->player_state.skill_bar[0], 65536u);
                                          const auto& p = s->services.find<skill::SkillFeature>()->state().ui.touch_press;
                                          EXPECT_EQ(p.aiming, c.aiming);
                                          if (!c.aiming) return;
                                          EXPECT_EQ(p.button, 0u);
                                          EXPECT_EQ(p.slot, c.slot);
                                          EXPECT_FLOAT_EQ(p.aim[0], 0.45f);
                                          EXPECT_FLOAT_EQ(p.aim[1], -0.55f);
                                          EXPECT_FLOAT_EQ(p.held, 1.3f);
                                      }, test::kStateOnlySize);
        ASSERT_TRUE(run.outcome.has_value()) << run.outcome.error().message;
    }
}

}  // namespace
}  // namespace vanto::preview
