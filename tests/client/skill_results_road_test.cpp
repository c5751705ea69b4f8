// The field server's skill results in a running program, logged in and joined
// through the window against the loopback peer: a wolf's Power Strike turns
// it to the character, plays its clip and flare, and its two strikes land as
// the shell's clock brings the clip to its strike marks; its hit lowers the
// own HP with one number; a Guard fills an own effect slot and its removal
// empties it.
#include <gtest/gtest.h>

#include <chrono>

#include "client/frame_road.hpp"
#include "sample/sample_tables.hpp"
#include "sample/sample_visuals.hpp"
#include "skill/skill.hpp"
#include "support/skill_messages.hpp"
#include "support/world_messages.hpp"

namespace vanto::client {
namespace {

namespace sm = test::skill_msgs;

TEST_F(FrameRoad, AWolfsPowerStrikeFromTheFieldServerPlaysAndLandsOnTheClock) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn());
    game::GameState& st = state();
    skill::SkillFeature* skills = skill::skill_feature(st);
    ASSERT_NE(skills, nullptr);
    const math::Vec3 own = st.own_actor.position;
    constexpr std::uint32_t kWolf = 0x6A1;
    peer.send(test::PeerRole::field, test::world::creature_appear({.id = kWolf, .map_id = peer.script.map_id,
                                                                   .class_id = 1, .position = {own.x + 9, own.y, own.z}}));
    ASSERT_TRUE(redraw_until([&] { return st.creature_map.contains(kWolf); }));
    game::FieldPlayer& wolf = st.creature_map.at(kWolf);
    ASSERT_TRUE(wolf.model.has_value());
    wolf.facing = {0, 0, 1};

    // 3305: the wolf uses Power Strike on the character.
    const auto flares = [&] {
        std::size_t n = 0;
        for (const auto& i : st.effects.instances) n += i.group && i.group->name == "slash.egp";
        return n;
    };
    const std::size_t flares_before = flares();
    const skill::StrikeQueue& queue = skills->state().strikes;
    const std::uint64_t landed = queue.landed;
    peer.send(test::PeerRole::field,
              sm::skill_used(game::kKindMonster, kWolf, sample::kSampleStrike, 0, {own.x, own.y, own.z},
                             {{game::kKindPlayer, static_cast<std::uint16_t>(st.own_id)}}));
    ASSERT_TRUE(redraw_until([&] { return !queue.pending.empty() || queue.landed > landed; }));
    const auto queued_at = client->shell->clock.now();
    EXPECT_EQ(queue.pending.size(), 2u);
    EXPECT_NEAR(wolf.facing.x, -1.0f, 1e-4f);  // turned to the character, west of it
    ASSERT_NE(wolf.model->current_clip(), nullptr);
    EXPECT_EQ(wolf.model->current_clip()->kind, sample::kSampleStrikeClipKind);
    EXPECT_EQ(wolf.model->current_clip()->sub_kind, sample::kSampleStrikeClipSubKind);

    // Each strike lands when the clip reaches its mark (0.3 s and 0.6 s),
    // within one 20-ms frame of the shell's clock.
    const auto seconds_since = [&] {
        return std::chrono::duration<double>(client->shell->clock.now() - queued_at).count();
    };
    for (const auto& [count, at] : {std::pair{1u, 0.3}, std::pair{2u, 0.6}}) {
        ASSERT_TRUE(redraw_until([&] { return queue.landed - landed >= count; }, 100));
        EXPECT_NEAR(seconds_since(), at, 0.025) << count;
    }
    EXPECT_TRUE(queue.pending.empty());
    // Power Strike's flare is a strike effect: it starts as the blows land.
    EXPECT_GT(flares(), flares_before);

    // 3306: the blow lands on the character for 35, interrupting.
    const std::uint32_t hp = st.player_state.points[0];
    ASSERT_GT(hp, 35u);
    const auto count_35 = [&] {
        std::size_t n = 0;
        for (const auto& d : st.damage_numbers.entries) n += d.amount == 35;
        return n;
    };
    peer.send(test::PeerRole::field, sm::hit_result(game::kKindPlayer, st.own_id, game::kKindMonster,
                                                    static_cast<std::uint16_t>(kWolf), 1, -35));
    ASSERT_TRUE(redraw_until([&] { return st.player_state.points[0] != hp; }));
    EXPECT_EQ(st.player_state.points[0], hp - 35);
    EXPECT_EQ(count_35(), 1u);

    // 3312 then 5944: a 20-s Guard in the own slot 3, then its removal.
    peer.send(test::PeerRole::field,
              sm::status_set(game::kKindPlayer, st.own_id, 3, sample::kSampleGuard, 0, 20.0f, {}));
    ASSERT_TRUE(redraw_until([&] { return st.player_state.own_buffs.contains(3); }));
    EXPECT_EQ(st.player_state.own_buffs.at(3).skill_id, sample::kSampleGuard);
    EXPECT_NEAR(st.player_state.own_buffs.at(3).time_full, 20.0f, 1e-4f);
    peer.send(test::PeerRole::field, sm::own_status_remove(5944, 3));
    ASSERT_TRUE(redraw_until([&] { return !st.player_state.own_buffs.contains(3); }));
}

}  // namespace
}  // namespace vanto::client
