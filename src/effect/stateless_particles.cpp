#include "effect/stateless_particles.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "effect/node_sampling.hpp"
#include "effect/particles.hpp"
#include "effect/placement.hpp"

namespace vanto::effect {
namespace stateless_detail {

// Value slots of a particle's hashes.
enum Slot : std::uint64_t {
    kLifeSlot = 1,
    kBoxXSlot = 2,
    kBoxYSlot = 3,
    kBoxZSlot = 4,
    kAzimuthSlot = 5,
    kConeSlot = 6,
    kSpeedSlot = 7,
    kGravitySlot = 8,
    kSizeSlot = 9,
    kSpawnPointSlot = 21,
};

constexpr float kStatelessTurn = 6.2831855f;
constexpr float kStatelessDegrees = 0.017453292f;
// Mesh particles are this share of the particle size.
constexpr float kStatelessMeshScale = 0.1f;
// The cone axis counts as vertical above this.
constexpr float kNearlyVertical = 0.9f;
// The emission path divides by at least this duration.
constexpr float kLeastPathDuration = 0.001f;

std::int64_t to_i64(double v) {
    if (std::isnan(v)) return 0;
    if (v <= -9.2e18) return std::numeric_limits<std::int64_t>::min();
    if (v >= 9.2e18) return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(v);
}

math::Vec3 row(const math::Mat4& m, int r) { return {m.m[r][0], m.m[r][1], m.m[r][2]}; }

math::Vec3 in_axes(math::Vec3 p, const math::Mat4& e) { return row(e, 0) * p.x + row(e, 1) * p.y + row(e, 2) * p.z; }

// The frames the emitter had, asked for at particle times that never go back:
// the newest sample not newer than tau (else the oldest). The samples' times
// never decrease (the update's step is never negative) and neither do the
// asked times, so one walk forward through the history serves every particle
// of a call and finds what a walk back from the newest sample would.
class BirthFrames {
public:
    explicit BirthFrames(const EffectInstance& inst) : trail_(inst.trail) {}

    math::Mat4 at(float tau) {
        while (passed_ < trail_.size() && trail_[passed_].elapsed <= tau) ++passed_;
        const std::size_t j = passed_ == 0 ? 0 : passed_ - 1;
        const TrailSample& s = trail_[j];
        math::Vec3 t = row(s.world, 3);
        if (j + 1 < trail_.size()) {
            const TrailSample& next = trail_[j + 1];
            if (tau > s.elapsed && next.elapsed > s.elapsed) {
                const float k = std::clamp((tau - s.elapsed) / (next.elapsed - s.elapsed), 0.0f, 1.0f);
                t = t + (row(next.world, 3) - t) * k;
            }
        }
        math::Mat4 e = s.world;
        e.m[3][0] = t.x;
        e.m[3][1] = t.y;
        e.m[3][2] = t.z;
        return e;
    }

private:
    const decltype(EffectInstance::trail)& trail_;
    std::size_t passed_ = 0;  // samples not newer than the last time asked
};

}  // namespace stateless_detail

using namespace stateless_detail;

float particle_hash(std::uint64_t seed, std::uint64_t index, std::uint64_t sub, std::uint64_t slot) {
    constexpr std::uint64_t kGolden = 0x9E3779B97F4A7C15ull;
    const std::uint64_t x = seed ^ (sub * kGolden) ^ (index * 0x10000001ull + slot);
    std::uint64_t z = (x * kGolden) ^ 0xD1B54A32D192ED03ull;
    z = (z ^ (z >> 31)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<float>(z >> 40) / 16777216.0f;
}

void draw_stateless_particles(EvalContext& ctx, const NodeFrame& f, const ParticleSystemNode& p) {
    const EffectInstance& inst = ctx.instance;
    const EffectNode& node = f.node;
    const float scale = inst.scale;
    math::Mat4 grow = math::Mat4::identity();
    grow.m[0][0] = grow.m[1][1] = grow.m[2][2] = scale;
    const math::Mat4 m0 = mul_placed(grow, f.world);

    const std::uint32_t rate = std::min(p.emission_rate, kMostStatelessRate);
    const float L = p.particle_life, V = p.particle_life_variation;
    if (rate == 0 || !(L > 0)) return;
    const double n = rate;
    const float age = f.age;
    const float tmax = std::isnan(f.duration) ? age : std::min(age, f.duration);
    const std::int64_t i0 = to_i64(std::floor(static_cast<double>(std::max(age - (std::abs(V) + L), 0.0f)) * n));
    const std::int64_t i1 = to_i64(std::floor(static_cast<double>(tmax) * n));
    if (i1 < 0) return;

    const bool meshes = (p.flags & kParticleMeshFlag) != 0;
    const EffectMesh* mesh = meshes ? cached_particle_mesh(ctx.store, ctx.scratch.name, p.mesh) : nullptr;
    if (meshes ? !mesh : p.texture.empty()) return;

    const bool local = (p.flags & kLocalSpaceFlag) != 0;
    std::int64_t k = 1;
    if (!local && !inst.trail.empty()) {
        const math::Vec3 d = row(inst.trail.back().world, 3) - row(inst.trail.front().world, 3);
        if (math::dot(d, d) > kSubParticleMove) k = kSubParticles;
    }
    const std::int64_t lo = std::max<std::int64_t>(i0, 0);
    const std::int64_t top = std::min(lo + kMostStatelessIndices, i1);

    const std::uint8_t mode = particle_blend_mode(p.blend);
    const float modulation = particle_modulation(p.modulation);
    const bool box = (p.flags & (kParticleBoxAreaFlag | kParticleCircularAreaFlag)) != 0;
    const float beta = p.hollow > 0 ? p.hollow : 1.0f;
    const float cos_cone = std::cos(p.cone_angle * kStatelessDegrees);
    const TextureGrid grid{(p.flags & kParticleSheetFlag) != 0, (p.flags & kParticleSheetPingPongFlag) != 0,
                           p.frame_interval, p.columns, p.rows};
    const float duration_floor = std::max(f.duration, kLeastPathDuration);
    BirthFrames births(inst);
    // Every quad of the call shares one state and follows the one before it:
    // the first opens the batch, the others only add their vertices.
    bool quads_open = false;

    // Each index q draws its k sub-particles j, at times (q + j / k) / rate.
    double part_share[kSubParticles] = {};
    for (std::int64_t j = 0; j < k; ++j)
        part_share[j] = static_cast<double>(j) / static_cast<double>(k);
    for (std::int64_t q = lo; q <= top; ++q) {
        for (std::int64_t j = 0; j < k; ++j) {
            const auto hq = static_cast<std::uint64_t>(q), hj = static_cast<std::uint64_t>(j);
            const auto h = [&](std::uint64_t slot) { return particle_hash(f.seed, hq, hj, slot); };
            const auto s = [&](std::uint64_t slot) { return 2 * h(slot) - 1; };
            const float b = static_cast<float>((static_cast<double>(q) + part_share[j]) / n);
            if (b > tmax) continue;
            const float a = age - b;
            const float life = std::max(L + V * s(kLifeSlot), kLeastStatelessLife);
            if (a < 0 || a > life) continue;

            math::Mat4 E = m0;
            if (!local && !inst.trail.empty()) {
                const float tau = node.start + b;
                E = births.at(tau);
                for (const auto& entry : ctx.scratch.path)
                    E = node_matrix_at(*entry.node, entry.index, E, std::max(tau - entry.node->start, 0.0f), inst);
                E = node_matrix_at(node, f.index, E, std::max(tau - node.start, 0.0f), inst);
            }
            math::Vec3 U = row(E, 1);
            if (const float len = length_of(U); len != 0) U = U * (1 / len);

            math::Vec3 point;
            if (!p.spawn_points.empty()) {
                const std::size_t c = p.spawn_points.size();
                const float w = h(kSpawnPointSlot) * static_cast<float>(c - 1);
                const float fl = std::floor(w);
                const std::size_t i = fl < 0 ? 0 : std::min(static_cast<std::size_t>(fl), c - 1);
                const std::size_t i2 = std::min(i + 1, c - 1);
                const float e = w - std::trunc(w);
                point = p.spawn_points[i] + (p.spawn_points[i2] - p.spawn_points[i]) * e;
            } else {
                point = p.start_velocity * b + p.start_acceleration * (b * b / 2) +
                        (p.end_acceleration - p.start_acceleration) * (b * b * b / (6 * duration_floor));
            }
            math::Vec3 p0 = row(E, 3) + in_axes(point, E);
            if (box) {
                p0 = p0 + row(E, 0) * (s(kBoxXSlot) * p.box_size.x * 0.5f * beta) +
                     row(E, 1) * (s(kBoxYSlot) * p.box_size.y * 0.5f * beta) +
                     row(E, 2) * (s(kBoxZSlot) * p.box_size.z * 0.5f * beta);
            }
            const float fr = a / life;
            math::Vec3 r = std::abs(U.y) < kNearlyVertical ? math::cross(U, {0, 1, 0}) : math::cross(U, {1, 0, 0});
            if (const float len = length_of(r); len != 0) r = r * (1 / len);
            const math::Vec3 v = math::cross(U, r);
            const float theta = h(kAzimuthSlot) * kStatelessTurn;
            const float cos_phi = 1 - h(kConeSlot) * (1 - cos_cone);
            const float sin_phi = std::sqrt(std::max(0.0f, 1 - cos_phi * cos_phi));
            const math::Vec3 dir = U * cos_phi + (r * std::cos(theta) + v * std::sin(theta)) * sin_phi;
            const float g = p.gravity[0] + p.gravity[1] * s(kGravitySlot);
            const float drop = -0.5f * (g + fr * (p.gravity[2] - g)) * a * a;
            const float alpha = sample_life_curve(p.alpha_curve, fr);
            const float size = p.size[0] + p.size[1] * s(kSizeSlot) + fr * (p.size[2] - p.size[0]);
            if (!(size > 0)) continue;
            const float alpha_share = std::clamp(alpha, 0.0f, 1.0f) / static_cast<float>(k);
            if (!(alpha_share > 0)) continue;
            const float speed = p.speed[0] + p.speed[1] * s(kSpeedSlot);
            math::Vec3 P = p0 + dir * (speed * a);
            P.y += drop;
            const VertexColour colour =
                effect_colour(p.colour_birth[0] + fr * (p.colour_death[0] - p.colour_birth[0]),
                              p.colour_birth[1] + fr * (p.colour_death[1] - p.colour_birth[1]),
                              p.colour_birth[2] + fr * (p.colour_death[2] - p.colour_birth[2]), alpha_share);

            if (meshes) {
                for (const auto& part : mesh->parts) {
                    const std::string_view own = part.texture ? std::string_view(*part.texture) : std::string_view{};
                    push_effect_batch(ctx.list, (p.flags & kParticleMeshTextureFlag) ? std::string_view(p.texture) : own,
                                      std::nullopt, mode, modulation, 1, 0, 1, 0);
                    for (const auto& vert : part.vertices) {
                        const math::Vec3 at = P + vert.position * (kStatelessMeshScale * size);
                        push_effect_vertex(ctx.list, EffectVertex{{at.x, at.y, at.z},
                                                                  {colour[0], colour[1], colour[2], colour[3]},
                                                                  {vert.uv.x, vert.uv.y}});
                    }
                }
                continue;
            }
            const float half = 0.5f * size;
            const float psi = p.spin_base * a;
            math::Vec3 X = ctx.view.right, Y = ctx.view.up;
            if (p.flags & kParticleUprightFlag) {
                Y = {0, 1, 0};
                const math::Vec3 flat{ctx.view.right.x, 0, ctx.view.right.z};
                const float len = length_of(flat);
                X = len != 0 ? flat * (1 / len) : flat;
            }
            // No spin: cos 0 and sin(+-0) without the calls.
            const float cs = psi == 0 ? 1.0f : std::cos(psi);
            const float sn = psi == 0 ? psi : std::sin(psi);
            const float xs[4] = {-1, 1, -1, 1}, ys[4] = {1, 1, -1, -1};
            math::Vec3 corners[4];
            for (int c = 0; c < 4; ++c)
                corners[c] = P + (X * (xs[c] * cs - ys[c] * sn) + Y * (xs[c] * sn + ys[c] * cs)) * half;
            math::Vec2 uv[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
            if (grid.on) {
                const auto cells = texture_grid_uvs(grid, a, nullptr);
                for (int c = 0; c < 4; ++c) uv[c] = cells[static_cast<std::size_t>(c)];
            }
            if (!quads_open) {
                const PackedColour packed = (static_cast<PackedColour>(colour[3]) << 24) |
                                            (static_cast<PackedColour>(colour[0]) << 16) |
                                            (static_cast<PackedColour>(colour[1]) << 8) | colour[2];
                push_effect_quad_tested(ctx.list, p.texture, mode, modulation, corners, uv, packed, grid.on ? 0 : 1);
                quads_open = true;
                continue;
            }
            const std::uint8_t rgba[4] = {colour[0], colour[1], colour[2], colour[3]};
            append_effect_quad(ctx.list, corners, uv, rgba);
        }
    }
}

}  // namespace vanto::effect
