#pragma once
// Ground queries over a map's two surfaces, the navigation mesh and the static
// land mesh: the ground point under the pointer, a point snapped to the ground,
// the point at a skill's reach, the path to a spot near a target and the
// per-actor filter of area targeting. The caller fills a small view of the
// game state; nothing here keeps state.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "land/land_records.hpp"
#include "land/navi.hpp"
#include "math/math.hpp"

namespace vanto::land {

// Möller–Trumbore: a triangle whose |det| is below this is parallel to the ray.
inline constexpr float kPickMinDet = 1e-8f;
// A missed pick lands on the own height plane only for rays pointing down at
// least this much, and only closer than kPickPlaneMaxT along the ray.
inline constexpr float kPickDownwardY = -0.001f;
inline constexpr float kPickPlaneMaxT = 4000.0f;
// Reach candidates step back by this much; a snapped one may overshoot the reach by kReachSlack.
inline constexpr float kReachStep = 6.0f;
inline constexpr float kReachSlack = 0.5f;
// An approach spot within this squared distance of the own position is no move at all.
inline constexpr float kApproachMinDistanceSq = 0.25f;
inline constexpr float kDegreesToRadians = 0.017453292f;

// What the queries read of the game state.
struct GroundView {
    const NavigationMesh* navigation_mesh = nullptr;
    const LandMesh* land_mesh = nullptr;
    math::Vec3 own_position;
    std::optional<std::uint64_t> own_cell;
};

// The camera's ray through the pointer: origin at the eye, unit direction.
struct PickRay {
    math::Vec3 origin;
    math::Vec3 direction;
};

std::optional<math::Vec3> pick_navmesh_point(const GroundView& view, const PickRay& ray);
math::Vec3 ground_height_at(const GroundView& view, math::Vec3 point);
// Puts the own character onto the ground: position (and cell) on the mesh, or
// only its height on the land mesh.
void preview_ground_height(GroundView& view);
std::optional<float> ground_y_at(const LandMesh* land_mesh, const NavigationMesh* navigation_mesh, math::Vec3 point);
std::optional<math::Vec3> reach_point_towards(const GroundView& view, math::Vec3 target, float reach);
std::optional<std::vector<math::Vec3>> approach_candidate_path(const NavigationMesh& mesh, math::Vec3 target,
                                                              math::Vec3 own, float radius, math::Vec3 candidate);

// ---- The per-actor rules of area targeting ----

// A horizontal cone: apex and direction in the XZ plane, full opening in degrees.
struct AreaCone {
    float apex_x = 0, apex_z = 0;
    float dir_x = 0, dir_z = 1;
    float angle_degrees = 0;  // 0 or less: no cone
};
// Cone directions shorter than this count as this long, so a candidate on the
// apex has a defined angle.
inline constexpr float kConeMinLength = 0.001f;

// Whether `p` lies inside the cone's opening, its edges included.
bool inside_area_cone(const AreaCone& cone, math::Vec3 p);

// The distance from `centre` of an actor at `position`, when it is at most the
// actor's body radius plus `reach`; none beyond that (and for a distance that is not a number).
std::optional<float> area_reach_distance(math::Vec3 centre, float reach, math::Vec3 position,
                                         std::uint16_t body_radius);

}  // namespace vanto::land
