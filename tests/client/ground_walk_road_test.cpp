// Walkers follow the sample map's uneven ground between their waypoints: a
// player the field server moves across the slope stands on the navigation
// mesh at every frame, and its cell is the one under it.
#include <gtest/gtest.h>

#include <cmath>

#include "client/frame_road.hpp"
#include "land/navi.hpp"
#include "sample/sample_land.hpp"
#include "support/motion_messages.hpp"
#include "support/world_messages.hpp"

namespace vanto::client {
namespace ground_walk_road_test {

constexpr std::uint32_t kWalkerId = 502;

class GroundWalkRoad : public FrameRoad {};

TEST_F(GroundWalkRoad, AWalkerOnTheSlopeStaysOnTheGroundAtEveryFrame) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn());
    ASSERT_TRUE(state().map.navigation_mesh.has_value());
    const land::NavigationMesh& mesh = *state().map.navigation_mesh;
    // East of the wall, from low ground up the slope: the sample ground rises
    // by more than two units between the two points.
    const float x0 = 10, z0 = -50, x1 = 90, z1 = 40;
    const float y0 = sample::sample_field_height(x0, z0), y1 = sample::sample_field_height(x1, z1);
    ASSERT_GT(std::fabs(y1 - y0), 2.0f);
    peer.send(test::PeerRole::field,
              test::world::player_appear({.id = kWalkerId, .map_id = peer.script.map_id, .name = "Walker",
                                          .position = {x0, y0, z0}}));
    ASSERT_TRUE(redraw_until([&] { return state().player_map.contains(kWalkerId); }));
    peer.send(test::PeerRole::field, test::motion::player_move(kWalkerId, 1, {x0, y0, z0}, {x1, y1, z1}));
    ASSERT_TRUE(redraw_until([&] { return !state().player_map.at(kWalkerId).path.empty(); }));
    int frames = 0;
    float highest = -1e9f, lowest = 1e9f;
    while (!state().player_map.at(kWalkerId).path.empty() && frames < 2000) {
        redraw();
        ++frames;
        const game::FieldPlayer& w = state().player_map.at(kWalkerId);
        const auto ground = land::navmesh_ground_height(mesh, w.position.x, w.position.y, w.position.z);
        ASSERT_TRUE(ground.has_value());
        ASSERT_NEAR(w.position.y, ground->y, 0.01f) << "frame " << frames;
        EXPECT_EQ(w.nav_cell, ground->cell) << "frame " << frames;
        highest = std::max(highest, w.position.y);
        lowest = std::min(lowest, w.position.y);
    }
    EXPECT_TRUE(state().player_map.at(kWalkerId).path.empty());
    EXPECT_GT(frames, 10);
    // It climbed the slope, not a level line.
    EXPECT_GT(highest - lowest, 2.0f);
}

}  // namespace ground_walk_road_test
}  // namespace vanto::client
