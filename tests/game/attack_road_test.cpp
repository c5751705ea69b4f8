// The own attack requests over the loopback peer's field connection, and
// the server's attack results coming back through the session's decoders
// and the field-event dispatcher.
#include <gtest/gtest.h>

#include <bit>

#include "game/attack.hpp"
#include "game/movement.hpp"
#include "game_fixture.hpp"
#include "game_road.hpp"
#include "net/combat_wire.hpp"
#include "net/wire.hpp"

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

}  // namespace attack_road_test
}  // namespace vanto::game
