// The own character's move over the loopback peer: the field connection the
// lobby road opened carries the 36-byte move request out, and the peer's
// correction comes back through the session's decoders and the dispatcher.
#include <gtest/gtest.h>

#include <bit>

#include "game/dispatch.hpp"
#include "game/movement.hpp"
#include "game/stage_build.hpp"
#include "game_fixture.hpp"
#include "game_road.hpp"
#include "land/navi.hpp"
#include "net/wire.hpp"
#include "sample/sample_maps.hpp"
#include "support/motion_messages.hpp"
#include "support/result.hpp"
#include "support/serial_writer.hpp"

namespace vanto::game {
namespace movement_road_test {

using test_road::LoopbackPeer;
using test_road::PeerRole;

land::LoadedMap field_map() {
    const std::vector<std::array<float, 3>> v{{-1000, 0, -1000}, {1000, 0, -1000}, {1000, 0, 1000}, {-1000, 0, 1000}};
    const std::vector<std::array<std::uint32_t, 3>> t{{0, 3, 2}, {0, 2, 1}};
    test::SerialWriter wr("LAND.MAN", 0x115);
    wr.bytes(sample::navmesh_section_bytes(sample::navmesh_section_from_triangles(v, t)));
    auto file = test::open_written(wr);
    auto mesh = land::read_navigation_mesh_section(file);
    EXPECT_TRUE(mesh && *mesh) << test::error_of(mesh);
    land::LoadedMap map = land::fresh_loaded_map("field");
    if (mesh && *mesh) map.navigation_mesh = std::move(**mesh);
    return map;
}

float f32_at(const test::PeerBytes& m, std::size_t at) {
    return std::bit_cast<float>(net::get_u32(m, at));
}

class MovementRoad : public test_road::GameRoad {};

TEST_F(MovementRoad, AMoveSendsOneRequestAndAFarCorrectionSnaps) {
    auto record = join(77, test_fixture::kListedMap, "Ann", {});
    ASSERT_NE(record, nullptr);
    auto state = test_fixture::build_stage(std::move(record), field_map());
    ASSERT_TRUE(state->map.navigation_mesh);
    const math::Vec3 start = state->own_actor.position;
    if (auto hit = land::navmesh_ground_height(*state->map.navigation_mesh, start.x, start.y, start.z))
        state->own_actor.position = {hit->x, hit->y, hit->z};
    state->own_actor.running = 1;
    state->own_actor.run_mode = 1;
    state->visibility_word = 0x100;
    const math::Vec3 from = state->own_actor.position;
    const std::size_t before = peer.received(PeerRole::field).size();

    order_move_to(*state, s, {from.x + 40, 7, from.z - 20});
    ASSERT_TRUE(wait([&] { return peer.received(PeerRole::field).size() > before; }));
    test::pump(s, peer, 20);
    std::vector<test::PeerBytes> moves;
    for (const auto& m : peer.received(PeerRole::field))
        if (m.size() >= 8 && net::get_u32(m, 4) == kMoveRequestType) moves.push_back(m);
    ASSERT_EQ(moves.size(), 1u);
    const test::PeerBytes& m = moves[0];
    ASSERT_EQ(m.size(), kMoveRequestSize);
    EXPECT_EQ(net::get_u32(m, 0), 36u);
    EXPECT_EQ(net::get_u32(m, 8), 1u | 0x100u | (1u << 2));
    EXPECT_EQ(f32_at(m, 12), from.x);
    EXPECT_EQ(f32_at(m, 16), from.y);
    EXPECT_EQ(f32_at(m, 20), from.z);
    EXPECT_EQ(f32_at(m, 24), from.x + 40);
    EXPECT_EQ(f32_at(m, 28), 0.0f);  // the destination on the mesh
    EXPECT_EQ(f32_at(m, 32), from.z - 20);
    EXPECT_EQ(state->move_target.active, 1u);

    // The peer corrects the own character 50 units away: it snaps.
    peer.send(PeerRole::field, test::motion::correction(0, 77, {from.x - 50, from.y, from.z}));
    bool applied = false;
    ASSERT_TRUE(wait([&] {
        for (auto& e : net::take_events(s)) {
            applied = applied || e.kind()->variant == 31;
            dispatch_game_event(*state, std::move(e));
        }
        return applied;
    }));
    EXPECT_EQ(state->own_actor.position.x, from.x - 50);
    EXPECT_TRUE(state->own_actor.path.empty());
    EXPECT_EQ(state->move_target.active, 0u);
}

}  // namespace movement_road_test
}  // namespace vanto::game
