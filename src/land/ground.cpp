#include "land/ground.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "land/wld.hpp"

namespace vanto::land {

namespace ground_detail {

float xz_length(float x, float z) { return std::sqrt(x * x + z * z); }

}  // namespace ground_detail

std::optional<math::Vec3> pick_navmesh_point(const GroundView& view, const PickRay& ray) {
    if (!view.navigation_mesh) return std::nullopt;
    const NavigationMesh& mesh = *view.navigation_mesh;
    const math::Vec3 o = ray.origin, d = ray.direction;
    std::optional<float> best;
    const std::size_t vertex_count = mesh.vertices.size();
    for (const NavCell& cell : mesh.cells) {
        if (cell.vertices[0] >= vertex_count || cell.vertices[1] >= vertex_count || cell.vertices[2] >= vertex_count)
            continue;
        const math::Vec3 a = mesh.vertices[cell.vertices[0]];
        const math::Vec3 e1 = mesh.vertices[cell.vertices[1]] - a;
        const math::Vec3 e2 = mesh.vertices[cell.vertices[2]] - a;
        const math::Vec3 p = math::cross(d, e2);
        const float det = math::dot(e1, p);
        if (std::fabs(det) < kPickMinDet) continue;
        const float inv = 1.0f / det;
        const math::Vec3 s = o - a;
        const float u = math::dot(s, p) * inv;
        if (!(u >= 0.0f && u <= 1.0f)) continue;
        const math::Vec3 q = math::cross(s, e1);
        const float v = math::dot(d, q) * inv;
        if (!(v >= 0.0f) || u + v > 1.0f) continue;
        const float t = math::dot(e2, q) * inv;
        if (t > 0.0f && (!best || t < *best)) best = t;
    }
    if (best) return o + d * *best;
    if (d.y < kPickDownwardY) {
        const float t = (view.own_position.y - o.y) / d.y;
        if (t > 0.0f && t < kPickPlaneMaxT) return o + d * t;
    }
    return std::nullopt;
}

math::Vec3 ground_height_at(const GroundView& view, math::Vec3 point) {
    if (view.navigation_mesh) {
        if (auto hit = navmesh_ground_height(*view.navigation_mesh, point.x, point.y, point.z))
            return {hit->x, hit->y, hit->z};
        return point;
    }
    if (view.land_mesh) {
        if (auto h = land_mesh_height(*view.land_mesh, point.x, point.z)) return {point.x, *h, point.z};
    }
    return point;
}

void preview_ground_height(GroundView& view) {
    const math::Vec3 p = view.own_position;
    if (view.navigation_mesh) {
        if (auto hit = navmesh_ground_height(*view.navigation_mesh, p.x, p.y, p.z)) {
            view.own_position = {hit->x, hit->y, hit->z};
            view.own_cell = hit->cell;
        }
        return;
    }
    if (view.land_mesh) {
        if (auto h = land_mesh_height(*view.land_mesh, p.x, p.z)) view.own_position.y = *h;
    }
}

std::optional<float> ground_y_at(const LandMesh* land_mesh, const NavigationMesh* navigation_mesh, math::Vec3 point) {
    if (navigation_mesh) {
        if (auto hit = navmesh_ground_height(*navigation_mesh, point.x, point.y, point.z)) return hit->y;
    }
    if (land_mesh) return land_mesh_height(*land_mesh, point.x, point.z);
    return std::nullopt;
}

std::optional<math::Vec3> reach_point_towards(const GroundView& view, math::Vec3 target, float reach) {
    using ground_detail::xz_length;
    const math::Vec3 o = view.own_position;
    float d = std::max(reach, 1.0f);
    const float dx = target.x - o.x, dz = target.z - o.z;
    const float dist = xz_length(dx, dz);
    if (!(dist > d) || d <= 1.0f) return std::nullopt;
    const float ux = dx / dist, uz = dz / dist;
    if (!view.navigation_mesh) return math::Vec3{o.x + ux * d, target.y, o.z + uz * d};
    for (;;) {
        const math::Vec3 c{o.x + ux * d, target.y, o.z + uz * d};
        if (auto hit = navmesh_ground_height(*view.navigation_mesh, c.x, c.y, c.z)) {
            if (xz_length(hit->x - o.x, hit->z - o.z) <= reach + kReachSlack) return math::Vec3{hit->x, hit->y, hit->z};
        }
        d -= kReachStep;
        if (d <= 1.0f) return std::nullopt;
    }
}

std::optional<std::vector<math::Vec3>> approach_candidate_path(const NavigationMesh& mesh, math::Vec3 target,
                                                              math::Vec3 own, float radius, math::Vec3 candidate) {
    auto hit = navmesh_ground_height(mesh, candidate.x, candidate.y, candidate.z);
    if (!hit) return std::nullopt;
    const math::Vec3 h{hit->x, hit->y, hit->z};
    const math::Vec3 to_target = h - target;
    if (math::dot(to_target, to_target) > radius * radius) return std::nullopt;
    const math::Vec3 to_own = h - own;
    if (!(math::dot(to_own, to_own) >= kApproachMinDistanceSq)) return std::nullopt;
    if (!can_walk_straight(mesh, h, target)) return std::nullopt;
    return find_path(mesh, own, h);
}

bool inside_area_cone(const AreaCone& cone, math::Vec3 p) {
    using ground_detail::xz_length;
    const float vx = p.x - cone.apex_x, vz = p.z - cone.apex_z;
    const float lv = std::max(xz_length(vx, vz), kConeMinLength);
    const float ld = std::max(xz_length(cone.dir_x, cone.dir_z), kConeMinLength);
    const float cosine = (vx * cone.dir_x + vz * cone.dir_z) / (lv * ld);
    const float half = cone.angle_degrees * 0.5f * std::numbers::pi_v<float> / 180.0f;
    return cosine >= std::cos(half);
}

std::optional<float> area_reach_distance(math::Vec3 centre, float reach, math::Vec3 position,
                                         std::uint16_t body_radius) {
    const float d = math::length(position - centre);
    if (!(d <= static_cast<float>(body_radius) + reach)) return std::nullopt;
    return d;
}

}  // namespace vanto::land
