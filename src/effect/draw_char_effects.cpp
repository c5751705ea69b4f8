#include "effect/draw_char_effects.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vanto::effect {
namespace draw_char_effects_detail {

// The blend value of a bone trail or arrow that tests alpha at 128.
constexpr std::int32_t kAlphaTestedBlend = 5;
constexpr std::uint8_t kArrowAlphaReference = 128;
// A lengthwise lean is never quite flat on screen.
constexpr float kLeanFloor = 0.1f;

constexpr std::array<std::size_t, 6> kQuadOrder{0, 1, 2, 2, 1, 3};

void push_vertex(EffectBatchList& list, math::Vec3 p, const VertexColour& c, math::Vec2 uv) {
    push_effect_vertex(list, EffectVertex{{p.x, p.y, p.z}, {c[0], c[1], c[2], c[3]}, {uv.x, uv.y}});
}

// Truncated towards zero; negative and NaN give 0, values past the range the largest.
std::uint64_t frame_index(float v) {
    if (!(v > 0)) return 0;
    if (v >= 1.8e19f) return std::numeric_limits<std::uint64_t>::max();
    return static_cast<std::uint64_t>(v);
}

}  // namespace draw_char_effects_detail

using namespace draw_char_effects_detail;

void draw_bone_trails(const EffectStore& store, EffectBatchList& list) {
    for (const auto& [key, e] : store.bone_trails) {
        if (e.samples.size() < 2) continue;
        const BlendChoice blend = blend_of_value(static_cast<std::int32_t>(e.extra));
        push_effect_batch(list, e.texture, std::nullopt, blend.mode, blend.modulation, 0, 0, 1, 0);
        for (std::size_t i = 0; i + 1 < e.samples.size(); ++i) {
            const BoneTrailSample& q = e.samples[i];
            const BoneTrailSample& n = e.samples[i + 1];
            const float aq = (store.clock - q.clock) / e.duration;
            const float an = (store.clock - n.clock) / e.duration;
            const math::Vec3 corners[4] = {q.bone_a, q.bone_b, n.bone_a, n.bone_b};
            const math::Vec2 uvs[4] = {{aq, 0}, {aq, 1}, {an, 0}, {an, 1}};
            const float fade[4] = {aq, aq, an, an};
            for (std::size_t k : kQuadOrder) {
                const auto& c = (k % 2 == 0) ? e.colour_a : e.colour_b;
                const float keep = std::clamp(1.0f - fade[k], 0.0f, 1.0f);
                push_vertex(list, corners[k], effect_colour(c[0], c[1], c[2], c[3] * keep), uvs[k]);
            }
        }
    }
}

void draw_arrows(const EffectStore& store, EffectBatchList& list) {
    for (const auto& [key, a] : store.arrows) {
        if (!a.mesh) continue;
        const BlendChoice blend = blend_of_value(a.params.blend);
        const std::uint8_t reference = a.params.blend == kAlphaTestedBlend ? kArrowAlphaReference : 0;
        for (const ArrowSegment& s : a.params.segments) {
            const VertexColour colour = effect_colour(1, 1, 1, std::clamp(s.alpha, 0.0f, 1.0f));
            for (const EffectMeshPart& part : a.mesh->parts) {
                push_effect_batch(list, part.texture ? std::string_view(*part.texture) : std::string_view{},
                                  std::nullopt, blend.mode, blend.modulation, reference, 0, 1, 0);
                for (const EffectMeshVertex& v : part.vertices)
                    push_vertex(list, math::transform_point(v.position, s.world), colour, v.uv);
            }
        }
    }
}

LineCamera line_camera(const EffectView& view) {
    const auto& m = view.view.m;
    const math::Vec3 f{m[0][2], m[1][2], m[2][2]};
    LineCamera c;
    c.forward = math::normalize_or_zero(f);
    c.side = math::normalize_or_zero({-f.z, 0, f.x});
    c.up = math::normalize_or_zero(math::cross(c.side, f));
    c.right = view.right;
    c.view_up = view.up;
    return c;
}

bool draw_line_particle(const LineParticle& p, const BoneLineParams& params, const LineCamera& cam,
                        std::string_view texture, EffectBatchList& list) {
    const float f = p.life_fraction;
    math::Vec2 uv0{0, 0}, uv1{1, 1};
    if (params.flags & kLineSheetFlag) {
        const std::uint64_t columns = std::max<std::uint32_t>(params.sheet_columns, 1);
        const std::uint64_t rows = std::max<std::uint32_t>(params.sheet_rows, 1);
        const std::uint64_t frame = frame_index(f * static_cast<float>(columns * rows));
        if (frame >= columns * rows) return false;
        uv0 = {static_cast<float>(frame % columns) / static_cast<float>(columns),
               static_cast<float>(frame / columns) / static_cast<float>(rows)};
        uv1 = {uv0.x + 1.0f / static_cast<float>(columns), uv0.y + 1.0f / static_cast<float>(rows)};
    }

    const float size = p.size_value * params.model_scale;
    const float w = params.width_birth + (params.width_death - params.width_birth) * f;
    const float a = params.offset_a * f, b = params.offset_b * f, c = params.offset_c;
    const math::Vec3 centre = p.position + cam.forward * p.random_value;
    const math::Vec3 v = p.direction;

    std::array<math::Vec3, 4> corners;
    if (params.fixed_spin) {
        // Stands in the camera plane and leans the way it moves on screen,
        // always towards the upper half.
        const float du = math::dot(v, cam.up), ds = math::dot(v, cam.side);
        const float pu = std::fabs(du) + kLeanFloor;
        const float n = std::sqrt(pu * pu + ds * ds);
        const math::Vec3 d = math::normalize_or_zero(cam.up * (pu / n) + cam.side * (ds / n));
        const math::Vec3 x = math::normalize_or_zero(math::cross(cam.forward, d));
        const math::Vec3 l = d * size, across = x * (size * w);
        const math::Vec3 top = centre + l * (1 + a + c), bottom = centre + l * (-1 + b + c);
        corners = {top + across, top - across, bottom + across, bottom - across};
    } else {
        // Spins in the camera plane.
        const math::Vec3 l = v * size;
        const math::Vec3 across{-w * size, 0, 0};
        const float cs = std::cos(p.spin_angle), sn = std::sin(p.spin_angle);
        auto map = [&](math::Vec3 k) {
            return cam.right * (k.x * cs - k.y * sn) + cam.view_up * (k.x * sn + k.y * cs) + cam.forward * k.z;
        };
        const math::Vec3 head = centre + l * (a + c), tail = centre + l * (a + b);
        corners = {head + map(l + across), head + map(l - across), tail + map(across - l),
                   tail + map(math::Vec3{} - l - across)};
    }
    const math::Vec2 uvs[4] = {uv0, {uv1.x, uv0.y}, {uv0.x, uv1.y}, uv1};
    const VertexColour colour{static_cast<std::uint8_t>(p.colour >> 16), static_cast<std::uint8_t>(p.colour >> 8),
                              static_cast<std::uint8_t>(p.colour), static_cast<std::uint8_t>(p.colour >> 24)};
    push_effect_batch(list, texture, std::nullopt, 0, 1.0f, 0, 0, 1, 0);
    const std::uint8_t rgba[4] = {colour[0], colour[1], colour[2], colour[3]};
    append_effect_quad(list, corners[0], corners[1], corners[2], corners[3], uvs[0], uvs[1], uvs[2], uvs[3], rgba);
    return true;
}

void draw_line_particles(const EffectStore& store, const EffectView& view, EffectBatchList& list) {
    if (store.line_to_bone.empty()) return;
    const LineCamera cam = line_camera(view);
    for (const auto& [key, entry] : store.line_to_bone) {
        const LineToBoneState& s = entry.state;
        const std::string* textures[2] = {&s.params.texture_a, &s.params.texture_b};
        for (std::size_t l = 0; l < 2; ++l) {
            if (textures[l]->empty()) continue;
            const auto& particles = s.particles[l];
            // Newest first; a particle past its sheet still counts.
            const std::size_t taken = std::min(particles.size(), kLineParticlesDrawn);
            for (std::size_t i = 0; i < taken; ++i)
                draw_line_particle(particles[particles.size() - 1 - i], s.params, cam, *textures[l], list);
        }
    }
}

}  // namespace vanto::effect
