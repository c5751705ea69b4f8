#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "land/ground.hpp"
#include "land/navi.hpp"
#include "sample/sample_maps.hpp"
#include "support/result.hpp"
#include "support/serial_writer.hpp"

namespace vanto::land {
namespace ground_test {

using Tri = std::array<std::uint32_t, 3>;

NavigationMesh mesh_of(std::vector<std::array<float, 3>> vertices, const std::vector<Tri>& triangles) {
    const sample::NavSection section = sample::navmesh_section_from_triangles(std::move(vertices), triangles);
    test::SerialWriter w("LAND.MAN", 0x115);
    w.bytes(sample::navmesh_section_bytes(section));
    auto file = test::open_written(w);
    auto mesh = read_navigation_mesh_section(file);
    EXPECT_TRUE(mesh && *mesh) << test::error_of(mesh);
    return mesh && *mesh ? std::move(**mesh) : NavigationMesh{};
}

// A flat square from (x0, z0) to (x1, z1) at height y, two clockwise cells.
void add_square(std::vector<std::array<float, 3>>& v, std::vector<Tri>& t, float x0, float z0, float x1, float z1,
                float y) {
    const auto b = static_cast<std::uint32_t>(v.size());
    v.push_back({x0, y, z0});
    v.push_back({x0, y, z1});
    v.push_back({x1, y, z1});
    v.push_back({x1, y, z0});
    t.push_back({b, b + 1, b + 2});
    t.push_back({b, b + 2, b + 3});
}

LandMesh land_square(float y) {
    LandMesh m;
    m.positions = {{-50, y, -50}, {-50, y, 50}, {50, y, 50}, {50, y, -50}};
    m.normals.assign(4, {0, 1, 0});
    m.colours.assign(4, {1, 1, 1, 1});
    m.uvs.assign(4, {});
    m.indices = {0, 1, 2, 0, 2, 3};
    return m;
}

TEST(Ground, WithoutNavigationMeshPickingFindsNothing) {
    const LandMesh land = land_square(7);
    GroundView view;
    view.land_mesh = &land;
    view.own_position = {0, 7, 0};
    EXPECT_FALSE(pick_navmesh_point(view, {{0, 100, 0}, {0, -1, 0}}));
    EXPECT_EQ(ground_height_at(view, {3, 50, 4}), (math::Vec3{3, 7, 4}));
    EXPECT_EQ(ground_y_at(&land, nullptr, {3, 50, 4}), std::optional<float>(7.0f));
    preview_ground_height(view);
    EXPECT_EQ(view.own_position.y, 7.0f);
}

TEST(Ground, AnEmptyNavigationMeshHidesTheLandOnlyFromSnapping) {
    const LandMesh land = land_square(7);
    const NavigationMesh empty;
    GroundView view;
    view.navigation_mesh = &empty;
    view.land_mesh = &land;
    view.own_position = {1, 50, 1};
    EXPECT_EQ(ground_height_at(view, {3, 50, 4}), (math::Vec3{3, 50, 4}));
    EXPECT_EQ(ground_y_at(&land, &empty, {3, 50, 4}), std::optional<float>(7.0f));
    preview_ground_height(view);
    EXPECT_EQ(view.own_position, (math::Vec3{1, 50, 1}));
    EXPECT_FALSE(view.own_cell);
    // No cells: a downward pick goes straight to the own height plane.
    auto p = pick_navmesh_point(view, {{0, 100, 0}, {0, -1, 0}});
    ASSERT_TRUE(p);
    EXPECT_EQ(p->y, 50.0f);
}

TEST(Ground, SnappingMovesOntoTheMeshAndSetsTheOwnCell) {
    std::vector<std::array<float, 3>> v;
    std::vector<Tri> t;
    add_square(v, t, -10, -10, 10, 10, 4);
    const NavigationMesh mesh = mesh_of(v, t);
    GroundView view;
    view.navigation_mesh = &mesh;
    view.own_position = {2, 30, 3};
    preview_ground_height(view);
    EXPECT_NEAR(view.own_position.y, 4.0f, 1e-4f);
    EXPECT_EQ(view.own_position.x, 2.0f);
    ASSERT_TRUE(view.own_cell);
    const math::Vec3 off = ground_height_at(view, {30, 0, 0});
    EXPECT_LE(off.x, 10.0f);  // moved onto the mesh's edge
    EXPECT_NEAR(off.y, 4.0f, 1e-4f);
}

TEST(Ground, PickTakesTheNearestCellOrTheOwnHeightPlane) {
    std::vector<std::array<float, 3>> v;
    std::vector<Tri> t;
    add_square(v, t, -10, -10, 10, 10, 0);
    add_square(v, t, -10, -10, 10, 10, 10);
    const NavigationMesh mesh = mesh_of(v, t);
    GroundView view;
    view.navigation_mesh = &mesh;
    view.own_position = {0, 3, 0};
    auto hit = pick_navmesh_point(view, {{0, 100, 0}, {0, -1, 0}});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->y, 10.0f, 1e-4f);
    // From between the two layers, the upper one lies behind the camera.
    auto below = pick_navmesh_point(view, {{0, 5, 0}, {0, -1, 0}});
    ASSERT_TRUE(below);
    EXPECT_NEAR(below->y, 0.0f, 1e-4f);
    // Missing every cell: downward rays land on the own height plane within 4000 along the ray.
    const float s = std::sqrt(0.5f);
    auto plane = pick_navmesh_point(view, {{100, 103, 0}, {s, -s, 0}});
    ASSERT_TRUE(plane);
    EXPECT_NEAR(plane->y, 3.0f, 1e-3f);
    EXPECT_NEAR(plane->x, 200.0f, 1e-3f);
    EXPECT_FALSE(pick_navmesh_point(view, {{100, 5000, 0}, {0, -1, 0}}));
    EXPECT_FALSE(pick_navmesh_point(view, {{100, 0, 0}, {0, 1, 0}}));
    EXPECT_FALSE(pick_navmesh_point(view, {{100, 5, 0}, {1, 0, 0}}));
}

TEST(Ground, ReachPointStepsBackFromAWall) {
    std::vector<std::array<float, 3>> v;
    std::vector<Tri> t;
    // Ground up to x = 15, then a gap (the wall), then ground again from x = 22.
    add_square(v, t, -5, -5, 15, 5, 0);
    add_square(v, t, 22, -5, 30, 5, 0);
    const NavigationMesh mesh = mesh_of(v, t);
    GroundView view;
    view.navigation_mesh = &mesh;
    view.own_position = {0, 0, 0};
    EXPECT_FALSE(reach_point_towards(view, {10, 0, 0}, 12));  // already in reach
    // 20 out snaps beyond the gap (over 20.5 away); 14 out is on the near ground.
    auto p = reach_point_towards(view, {40, 0, 0}, 20);
    ASSERT_TRUE(p);
    EXPECT_NEAR(p->x, 14.0f, 1e-3f);
    GroundView open;
    open.own_position = {0, 0, 0};
    auto free = reach_point_towards(open, {40, 5, 0}, 20);
    ASSERT_TRUE(free);
    EXPECT_EQ(*free, (math::Vec3{20, 5, 0}));
}

TEST(Ground, ApproachSpotNextToTheOwnPositionIsNoMove) {
    std::vector<std::array<float, 3>> v;
    std::vector<Tri> t;
    add_square(v, t, -50, -50, 50, 50, 0);
    const NavigationMesh mesh = mesh_of(v, t);
    const math::Vec3 own{0, 0, 0}, target{10, 0, 0};
    EXPECT_FALSE(approach_candidate_path(mesh, target, own, 20, {0.3f, 0, 0}));
    EXPECT_FALSE(approach_candidate_path(mesh, target, own, 5, {-20, 0, 0}));  // too far from the target
    auto path = approach_candidate_path(mesh, target, own, 20, {5, 0, 0});
    ASSERT_TRUE(path);
    ASSERT_FALSE(path->empty());
    EXPECT_NEAR(path->back().x, 5.0f, 1e-3f);
}

TEST(Ground, AreaReachEndsAtTheBodyRadiusPlusTheReach) {
    const float edge = 10.0f + 2.0f;
    const auto on_edge = area_reach_distance({0, 0, 0}, 10, {edge, 0, 0}, 2);
    ASSERT_TRUE(on_edge);
    EXPECT_EQ(*on_edge, edge);
    EXPECT_FALSE(area_reach_distance({0, 0, 0}, 10, {std::nextafter(edge, 100.0f), 0, 0}, 2));
    EXPECT_FALSE(area_reach_distance({0, 0, 0}, 10, {std::numeric_limits<float>::quiet_NaN(), 0, 0}, 2));
}

TEST(Ground, AreaConeTakesItsOpeningAndItsEdges) {
    const AreaCone cone{.apex_x = 0, .apex_z = 0, .dir_x = 1, .dir_z = 0, .angle_degrees = 90};
    const auto at_degrees = [](float deg) {
        const float r = deg * 0.017453292f;
        return math::Vec3{5 * std::cos(r), 0, 5 * std::sin(r)};
    };
    struct Case {
        float degrees;
        bool inside;
    };
    for (const Case c : {Case{0, true}, {44, true}, {-44, true}, {46, false}, {-46, false}, {180, false}})
        EXPECT_EQ(inside_area_cone(cone, at_degrees(c.degrees)), c.inside) << c.degrees;
    // A candidate on the apex stands square to the direction (never a NaN): outside
    // a cone narrower than a half-plane, inside a half-plane.
    EXPECT_FALSE(inside_area_cone(cone, {0, 0, 0}));
    AreaCone half_plane = cone;
    half_plane.angle_degrees = 180;
    EXPECT_TRUE(inside_area_cone(half_plane, {0, 0, 0}));
}

TEST(Ground, AreaTargetsBehindAWallHaveNoStraightWalk) {
    std::vector<std::array<float, 3>> v;
    std::vector<Tri> t;
    add_square(v, t, -5, -5, 15, 5, 0);
    add_square(v, t, 22, -5, 30, 5, 0);
    const NavigationMesh mesh = mesh_of(v, t);
    EXPECT_TRUE(can_walk_straight(mesh, {10, 0, 0}, {0, 0, 0}));
    EXPECT_FALSE(can_walk_straight(mesh, {25, 0, 0}, {0, 0, 0}));
}

}  // namespace ground_test
}  // namespace vanto::land
