// A click on the world in a running program: the window's cursor and button
// events become the frame's input, the game screen hands it to the in-game
// step, and a click on the monster the field server brought into view sends
// the attack request the loopback peer reads.
#include <gtest/gtest.h>

#include <cmath>

#include "client/frame_road.hpp"
#include "game/world_input.hpp"
#include "net/combat_wire.hpp"
#include "support/world_messages.hpp"

namespace vanto::client {
namespace {

TEST_F(FrameRoad, AClickOnTheMonsterInTheWindowSwingsAtIt) {
    ASSERT_NO_FATAL_FAILURE(enter_game());
    game::GameState* st = controller().game()->state();
    ASSERT_NE(st, nullptr);
    const math::Vec3 own = st->own_actor.position;
    constexpr std::uint32_t kWolfId = 0x601;
    peer.send(test::PeerRole::field, test::world::creature_appear({.id = kWolfId, .map_id = peer.script.map_id,
                                                                   .class_id = 1, .position = {own.x + 9, own.y, own.z}}));
    ASSERT_TRUE(redraw_until([&] { return st->creature_map.contains(kWolfId); }));
    const game::FieldPlayer& wolf = st->creature_map.at(kWolfId);
    ASSERT_TRUE(wolf.model.has_value());

    // The middle of the wolf's box, where the window shows it.
    const auto shown = window_point_of(wolf);
    ASSERT_TRUE(shown.has_value());
    const float px = (*shown)[0], py = (*shown)[1];
    const auto w = client->screen_size[0], h = client->screen_size[1];
    ASSERT_TRUE(px >= 0 && px < static_cast<float>(w) && py >= 0 && py < static_cast<float>(h));

    const auto attacks = [&] { return peer.received_of(test::PeerRole::field, net::combat_msg::kAttackRequest); };
    const std::size_t before = attacks().size();
    click_at(std::round(px) / scale(), std::round(py) / scale());
    EXPECT_EQ(st->input.selected_target.id, kWolfId);
    ASSERT_TRUE(redraw_until([&] { return attacks().size() > before; }));
    for (const test::PeerBytes& m : attacks()) {
        ASSERT_EQ(m.size(), 24u);
        EXPECT_EQ(m[8], game::kKindMonster);
        EXPECT_EQ(static_cast<std::uint32_t>(m[12] | m[13] << 8), kWolfId);
    }
}

}  // namespace
}  // namespace vanto::client
