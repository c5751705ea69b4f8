// A click on the world in a running program: the window's cursor and button
// events become the frame's input, the game screen hands it to the in-game
// step, and a click on the monster the field server brought into view sends
// the attack request the loopback peer reads.
#include <gtest/gtest.h>

#include <cmath>

#include "client/frame_road.hpp"
#include "client/game_screen.hpp"
#include "game/game_state.hpp"
#include "game/world_input.hpp"
#include "net/combat_wire.hpp"
#include "render/camera.hpp"
#include "support/world_messages.hpp"

namespace vanto::client {
namespace {

std::size_t field_count(const test::LoopbackPeer& peer, std::uint32_t type) {
    std::size_t n = 0;
    for (const test::PeerBytes& m : peer.received(test::PeerRole::field))
        if (m.size() >= 8 && static_cast<std::uint32_t>(m[4] | m[5] << 8) == type) ++n;
    return n;
}

TEST_F(FrameRoad, AClickOnTheMonsterInTheWindowSwingsAtIt) {
    start(false, 1024, 768);
    frame->controller().set_enter_game_stage(
        [this](std::unique_ptr<net::JoinRecord>& entry) { return build_stage_screen(*client, entry); });
    ASSERT_NO_FATAL_FAILURE(join());
    ASSERT_TRUE(redraw_until([&] { return client->in_game() && !controller().loading(); }));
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
    const auto& rec = *wolf.model->character;
    const float s = wolf.model->scale;
    const math::Vec3 centre{wolf.position.x + (rec.box_min[0] + rec.box_max[0]) * 0.5f * s,
                            wolf.position.y + (rec.box_min[1] + rec.box_max[1]) * 0.5f * s,
                            wolf.position.z + (rec.box_min[2] + rec.box_max[2]) * 0.5f * s};
    const auto w = client->screen_size[0], h = client->screen_size[1];
    const math::Vec4 c = math::transform({centre.x, centre.y, centre.z, 1.0f},
                                         render::camera_view_projection(game::game_camera_inputs(*st), w, h));
    const float px = static_cast<float>(w) * (0.5f + 0.5f * c.x / c.w);
    const float py = static_cast<float>(h) * (0.5f - 0.5f * c.y / c.w);
    ASSERT_TRUE(px >= 0 && px < static_cast<float>(w) && py >= 0 && py < static_cast<float>(h));

    const std::size_t before = field_count(peer, net::combat_msg::kAttackRequest);
    click_at(std::round(px) / scale(), std::round(py) / scale());
    EXPECT_EQ(st->input.selected_target.id, kWolfId);
    ASSERT_TRUE(redraw_until([&] { return field_count(peer, net::combat_msg::kAttackRequest) > before; }));
    for (const test::PeerBytes& m : peer.received(test::PeerRole::field)) {
        if (static_cast<std::uint32_t>(m[4] | m[5] << 8) != net::combat_msg::kAttackRequest) continue;
        ASSERT_EQ(m.size(), 24u);
        EXPECT_EQ(m[8], game::kKindMonster);
        EXPECT_EQ(static_cast<std::uint32_t>(m[12] | m[13] << 8), kWolfId);
    }
}

}  // namespace
}  // namespace vanto::client
