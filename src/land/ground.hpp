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

struct AreaTargetCone {
    std::uint32_t active = 0;  // 1: use the cone
    math::Vec3 origin;
    math::Vec3 direction;
    float angle = 0;  // full opening, degrees
};

struct AreaTargetEntry {
    float distance = 0;
    std::uint32_t id = 0;
    std::uint16_t kind = 0;
};

struct AreaActor {
    std::uint32_t id = 0;
    std::uint16_t kind = 0;
    math::Vec3 position;
    std::uint16_t body_radius = 0;
};

// Whether the game lets the actor be acted on in the interaction mode.
using InteractionTest = std::function<bool(std::uint32_t id, std::uint16_t kind, std::uint32_t mode)>;

// Appends the actor when it lies within reach (plus its body radius) of the
// centre, may be acted on, has a straight walk to the centre and stands in the cone.
void collect_area_target(math::Vec3 centre, float reach, const GroundView& view, const InteractionTest& can_act,
                         std::uint32_t mode, const AreaTargetCone& cone, std::vector<AreaTargetEntry>& out,
                         const AreaActor& actor);

}  // namespace vanto::land
