// The frame loop's fixtures on the sample client, run in this process: the
// effect preview, the level-up on frame 0, the monster killed and the item
// picked up on their frames; none acts on the outer screens.
#include "preview/loop_fixtures.hpp"

#include <gtest/gtest.h>

#include "client/frame_controller.hpp"
#include "game/game_state.hpp"
#include "game/trade_records.hpp"
#include "preview_run.hpp"
#include "social/trade_room.hpp"

namespace vanto::preview {
namespace {

using test::game_of;
using test::run_sample_preview;

TEST(LoopFixtures, Parsing) {
    EXPECT_EQ(mob_death_from("5:1234"), (MobDeath{5, 1234}));
    EXPECT_EQ(mob_death_from("+5:+1234"), (MobDeath{5, 1234}));
    for (const char* bad : {"5:", ":1234", "5", "-5:1", "5:4294967296", "x:1"})
        EXPECT_EQ(mob_death_from(bad), std::nullopt) << bad;
    const math::Vec3 along_z = effect_target({1, 2, 3}, 1.5707964f);
    EXPECT_NEAR(along_z.x, 1.0f, 1e-3f);
    EXPECT_NEAR(along_z.z, 83.0f, 1e-3f);
    EXPECT_NEAR(along_z.y, 10.0f, 1e-3f);
    const math::Vec3 along_x = effect_target({1, 2, 3}, 0.0f);
    EXPECT_NEAR(along_x.x, 81.0f, 1e-3f);
    EXPECT_NEAR(along_x.z, 3.0f, 1e-3f);
}

// VANTO_MOB_DEATH "F:N" kills creature N on frame F only: with the frames
// up to F it dies (its points 0), with fewer it lives; malformed values never act.
// Each loop frame draws the characters and then steps their controller once
// more: the living creature's draw count rises by two a frame.
TEST(LoopFixtures, MobDeath) {
    struct Case {
        const char* value;
        const char* frames;
        bool dies;
    } const cases[] = {{"5:1", "8", true}, {"5:1", "5", false}, {"5:", "8", false}, {":1", "8", false}};
    std::map<std::string, std::uint8_t> counted;  // creature 0's, by the run's frames
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.value) + " frames " + c.frames);
        auto run = run_sample_preview("game", {{"VANTO_MOBS", "1/0;1/0"}, {"VANTO_MOB_DEATH", c.value}, {"VANTO_FRAMES", c.frames}},
                                      [&](client::ClientState&, client::ClientFrame& frame) {
                                          game::GameState* s = game_of(frame);
                                          ASSERT_NE(s, nullptr);
                                          const auto it = s->creature_map.find(1);
                                          if (c.dies) {
                                              EXPECT_TRUE(it == s->creature_map.end() || it->second.dead != 0 ||
                                                          it->second.points == 0);
                                          } else {
                                              ASSERT_NE(it, s->creature_map.end());
                                              EXPECT_GT(it->second.points, 0u);
                                          }
                                          ASSERT_NE(s->creature_map.find(0), s->creature_map.end());
                                          EXPECT_GT(s->creature_map.at(0).points, 0u);
                                          counted[c.frames] = s->creature_map.at(0).frame_counter;
                                      },
                                      test::kStateOnlySize);
        ASSERT_TRUE(run.outcome.has_value()) << run.outcome.error().message;
    }
    ASSERT_EQ(counted.size(), 2u);
    EXPECT_EQ(static_cast<std::uint8_t>(counted["8"] - counted["5"]), 6u);
}

// VANTO_LEVELUP_PREVIEW: one level up on frame 0, none past the largest
// level. VANTO_PICKUP "+3": the walk to the first dropped item and its
// pick-up; "-3" never.
TEST(LoopFixtures, LevelUpAndPickUp) {
    struct Level {
        const char* level;
        std::uint16_t after;
    } const levels[] = {{"40", 41}, {"65535", 65535}};
    for (const Level& l : levels) {
        SCOPED_TRACE(l.level);
        auto up = run_sample_preview("game", {{"VANTO_LEVELUP_PREVIEW", ""}, {"VANTO_LEVEL", l.level}, {"VANTO_FRAMES", "2"}},
                                     [&](client::ClientState&, client::ClientFrame& frame) {
                                         EXPECT_EQ(game_of(frame)->player_state.level, l.after);
                                     },
                                     test::kStateOnlySize);
        ASSERT_TRUE(up.outcome.has_value()) << up.outcome.error().message;
    }
    struct Case {
        const char* value;
        bool asked;
    } const cases[] = {{"+3", true}, {"-3", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        auto run = run_sample_preview("game", {{"VANTO_DROPS", "1"}, {"VANTO_PICKUP", c.value}, {"VANTO_FRAMES", "6"}},
                                      [&](client::ClientState&, client::ClientFrame& frame) {
                                          game::GameState* s = game_of(frame);
                                          ASSERT_NE(s, nullptr);
                                          const bool going = s->inventory.pickup_target.has_value() ||
                                                             s->inventory.ground_items.empty() ||
                                                             !s->inventory.pending_item_pickups.empty();
                                          EXPECT_EQ(going, c.asked);
                                      },
                                      test::kStateOnlySize);
        ASSERT_TRUE(run.outcome.has_value()) << run.outcome.error().message;
    }
}

// On the outer screens none of them acts, though set.
TEST(LoopFixtures, NothingOnTheOuterScreens) {
    auto run = run_sample_preview("", {{"VANTO_LEVELUP_PREVIEW", ""}, {"VANTO_MOB_DEATH", "0:1"}, {"VANTO_PICKUP", "0"},
                                       {"VANTO_FX_PREVIEW", "sample.egp"}, {"VANTO_AIM", "1"}, {"VANTO_FRAMES", "2"}},
                                  [&](client::ClientState& client, client::ClientFrame&) { EXPECT_FALSE(client.in_game()); },
                                  test::kStateOnlySize);
    ASSERT_TRUE(run.outcome.has_value()) << run.outcome.error().message;
}

// VANTO_SOCIAL_PREVIEW on frame 0: player 500 beside the character and
// targeted; "keypad" opens the trade (as the server's 481) with both gold
// amounts and the keypad; "invite" the request box (as the server's 482); a
// value that is no text opens nothing.
TEST(LoopFixtures, SocialPreview) {
    struct Case {
        const char* value;
        bool trade, keypad, request;
    } const cases[] = {{"\xff\xfe", false, false, false}, {"keypad", true, true, false}, {"trade", true, false, false},
                       {"invite", false, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        auto run = run_sample_preview("game", {{"VANTO_SOCIAL_PREVIEW", c.value}, {"VANTO_FRAMES", "2"}},
                                      [&](client::ClientState&, client::ClientFrame& frame) {
            game::GameState* s = game_of(frame);
            ASSERT_NE(s, nullptr);
            ASSERT_TRUE(s->player_map.contains(500));
            EXPECT_EQ(s->player_map.at(500).label, kSocialPlayerName);
            EXPECT_EQ(kSocialPlayerName.size(), 13u);
            EXPECT_EQ(s->input.selected_target.id, 500u);
            EXPECT_EQ(s->input.selected_target.kind, game::kKindPlayer);
            const game::TradeState& t = s->tick.trade;
            EXPECT_EQ(t.active != 0, c.trade);
            if (c.trade) {
                EXPECT_EQ(t.session.partner_id, 500u);
                EXPECT_EQ(t.session.gold, (std::array<std::uint64_t, 2>{12345, 7500}));
                EXPECT_EQ(t.session.own_gold_text, "12345");
                ASSERT_FALSE(s->inventory.bag.empty());
                ASSERT_EQ(t.session.items[0].size(), 1u);
                EXPECT_EQ(t.session.items[0][0].item.item_id, s->inventory.bag[0].item_id);
            }
            auto* room = dynamic_cast<social::TradeRoom*>(s->services.find<game::TradeWindow>());
            ASSERT_NE(room, nullptr);
            EXPECT_EQ(room->social().window.gold_keypad_open, c.keypad);
            EXPECT_EQ(t.session.request_box.has_value(), c.request);
        }, test::kStateOnlySize);
        ASSERT_TRUE(run.outcome.has_value()) << run.outcome.error().message;
    }
}

}  // namespace
}  // namespace vanto::preview
