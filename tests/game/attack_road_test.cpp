// The own attack requests over the loopback peer's field connection, and
// the server's attack results coming back through the session's decoders
// and the field-event dispatcher.
#include <gtest/gtest.h>

#include <bit>

#include "game/attack.hpp"
#include "game/movement.hpp"
#include "combat_stage.hpp"
#include "game_fixture.hpp"
#include "game_road.hpp"
#include "net/combat_wire.hpp"
#include "net/wire.hpp"
#include "support/combat_messages.hpp"
#include "support/world_messages.hpp"

namespace vanto::game {
namespace attack_road_test {

using test_road::PeerRole;

class CombatRoad : public test_road::GameRoad {
protected:
    std::vector<test::PeerBytes> field_of(std::uint32_t type) {
        test::pump(s, peer, 20);
        std::vector<test::PeerBytes> out;
        for (const auto& m : peer.received(PeerRole::field))
            if (m.size() >= 8 && net::get_u32(m, 4) == type) out.push_back(m);
        return out;
    }
};

TEST_F(CombatRoad, RequestsCarryTheirLayoutAndNothingGoesOutOffline) {
    auto record = join(77, test_fixture::kListedMap, "Ann", {});
    ASSERT_NE(record, nullptr);
    auto state = test_fixture::build_stage(std::move(record));
    state->own_actor.position = {12.5f, 3.0f, -7.25f};
    state->own_actor.running = 1;
    state->own_actor.run_mode = 0;
    state->visibility_word = 0;

    send_attack_request(*state, s, 2, 0x1234, 1);
    send_attack_end(*state, s);
    send_stop_request(*state, s);
    state->offline = true;
    send_attack_request(*state, s, 2, 0x1234, 2);
    send_attack_end(*state, s);
    send_stop_request(*state, s);

    const auto swings = field_of(net::combat_msg::kAttackRequest);
    ASSERT_EQ(swings.size(), 1u);
    const test::PeerBytes want{24, 0, 0, 0, 0xDC, 0x0B, 0, 0, 2, 0, 0, 0, 0x34, 0x12, 0, 0,
                               1,  0, 0, 0, 0,    0,    0, 0};
    EXPECT_EQ(swings[0], want);
    const auto ends = field_of(net::combat_msg::kAttackEnd);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].size(), 8u);
    const auto stops = field_of(kMoveRequestType);
    ASSERT_EQ(stops.size(), 1u);
    ASSERT_EQ(stops[0].size(), kMoveRequestSize);
    EXPECT_EQ(net::get_u32(stops[0], 8), 1u);
    const float point[] = {12.5f, 3.0f, -7.25f, 12.5f, 3.0f, -7.25f};
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(std::bit_cast<float>(net::get_u32(stops[0], 12 + 4 * i)), point[i]);
}


// The monster of the field script, as the sample client draws it: the own
// swing is answered with a hit, and the monster's own swing lands on the own
// character at its clip's strike event.
class MonsterFight : public combat_stage::CombatStage {
protected:
    static constexpr std::uint32_t kWolf = 601;
    FieldPlayer* wolf = nullptr;
    void meet_the_wolf() {
        ASSERT_NO_FATAL_FAILURE(enter());
        st->own_actor.position = {0, 0, 0};
        deliver({test::world::creature_appear({kWolf, test_fixture::kListedMap, 1, {0, 0, 12}, 50})});
        auto it = st->creature_map.find(kWolf);
        ASSERT_NE(it, st->creature_map.end());
        wolf = &it->second;
        ASSERT_TRUE(wolf->model.has_value()) << "the sample wolf has no model";
    }
};

TEST_F(MonsterFight, TheServersAnswerToTheOwnSwingLowersTheMonstersPoints) {
    peer.attack_answer = test::LoopbackPeer::AttackAnswer{7, 0};
    ASSERT_NO_FATAL_FAILURE(meet_the_wolf());
    const std::size_t numbers = st->damage_numbers.entries.size();
    send_attack_request(*st, s, kKindMonster, kWolf, 0);
    ASSERT_TRUE(wait([&] {
        for (const auto& m : peer.received(PeerRole::field))
            if (net::get_u32(m, 4) == net::combat_msg::kAttackRequest) return true;
        return false;
    }));
    for (int i = 0; i < 200 && wolf->points == 50; ++i) frame();
    EXPECT_EQ(wolf->points, 43u);
    ASSERT_EQ(st->damage_numbers.entries.size(), numbers + 1);
    EXPECT_EQ(st->damage_numbers.entries.back().amount, 7);
    EXPECT_EQ(st->damage_numbers.entries.back().red, 1);
}

TEST_F(MonsterFight, TheMonstersSwingLandsOnTheOwnCharacterAtItsStrikeEvent) {
    ASSERT_NO_FATAL_FAILURE(meet_the_wolf());
    ASSERT_TRUE(st->own_actor.model.has_value());
    deliver({test::combat::attack(3504, kWolf, kKindPlayer, kOwn, 0)});
    const skin::AnimationClip* swing = wolf->model->current_clip();
    ASSERT_NE(swing, nullptr);
    EXPECT_EQ(swing->kind, 4u);
    ASSERT_FALSE(swing->hit_marks.empty());
    ASSERT_TRUE(wolf->pending_strike.present);
    EXPECT_EQ(wolf->pending_strike.target_id, kOwn);
    EXPECT_NEAR(wolf->facing.z, -1.0f, 1e-6f);
    EXPECT_FALSE(st->own_actor.model->overlay_slot.present);
    // The clip runs on to its strike: the own character flinches.
    for (int i = 0; i < 60 && wolf->pending_strike.present; ++i) frame(0.02f);
    EXPECT_FALSE(wolf->pending_strike.present);
    ASSERT_TRUE(st->own_actor.model->overlay_slot.present);
    EXPECT_EQ(st->own_actor.model->clips[st->own_actor.model->overlay_slot.clip].kind, kClipHitReaction);
    // Its hit follows.
    st->player_state.points[0] = 100;
    st->player_state.points[1] = 100;
    deliver({test::combat::damage(3043, kKindPlayer, kOwn, 9, 0)});
    EXPECT_EQ(st->player_state.points[0], 91u);
    EXPECT_EQ(st->damage_numbers.entries.back().red, 0);
}

}  // namespace attack_road_test
}  // namespace vanto::game
