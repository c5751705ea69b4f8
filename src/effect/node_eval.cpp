#include "effect/node_eval.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "effect/draw_beam.hpp"
#include "effect/draw_mesh_node.hpp"
#include "effect/draw_quads.hpp"
#include "effect/draw_trail.hpp"
#include "effect/node_sampling.hpp"
#include "effect/particles.hpp"
#include "effect/placement.hpp"
#include "effect/stateless_particles.hpp"

namespace vanto::effect {
namespace node_eval_detail {

std::int64_t saturating_i32(float v) {
    if (std::isnan(v)) return 0;
    constexpr float lo = static_cast<float>(std::numeric_limits<std::int32_t>::min());
    constexpr float hi = static_cast<float>(std::numeric_limits<std::int32_t>::max());
    if (v <= lo) return std::numeric_limits<std::int32_t>::min();
    if (v >= hi) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(v);
}

std::uint8_t channel(float v) {
    if (!(v > 0)) return 0;  // NaN too
    return static_cast<std::uint8_t>(std::min(v, 1.0f) * 255.0f);
}

}  // namespace node_eval_detail

using namespace node_eval_detail;

EffectView effect_view_from(const math::Mat4& view, math::Vec3 eye, const GroundQuery* ground) {
    EffectView v;
    v.view = view;
    v.eye = eye;
    v.right = {view.m[0][0], view.m[1][0], view.m[2][0]};
    v.up = {view.m[0][1], view.m[1][1], view.m[2][1]};
    v.ground = ground;
    return v;
}

BlendChoice blend_of_value(std::int32_t value) {
    switch (value) {
        case 1: return {0, 1.0f};
        case 2: return {0, 2.0f};
        case 3: return {0, 4.0f};
        case 4: return {1, 1.0f};
        case 5: return {2, 1.0f};
        default: return {1, 1.0f};
    }
}

float sample_life_curve(const LifeCurve& c, float life) {
    const float x = std::clamp(life, 0.0f, 1.0f) * 100.0f;
    if (x < c.t1) return c.v[0] + (c.t1 > 0 ? x * (c.v[1] - c.v[0]) / c.t1 : 0.0f);
    const float t2 = std::isnan(c.t1) ? c.t2 : std::max(c.t1, c.t2);
    if (x < t2) return c.v[1] + (t2 - c.t1 > 0 ? (x - c.t1) * (c.v[2] - c.v[1]) / (t2 - c.t1) : 0.0f);
    return c.v[2] + (100 - t2 > 0 ? (x - t2) * (c.v[3] - c.v[2]) / (100 - t2) : 0.0f);
}

VertexColour effect_colour(float r, float g, float b, float a) { return {channel(r), channel(g), channel(b), channel(a)}; }

void push_effect_quad(EffectBatchList& list, std::string_view texture, BlendChoice blend, const QuadCorners& corners,
                      const QuadUvs& uvs, VertexColour colour, std::uint8_t alpha_reference,
                      std::uint8_t pipeline_flag, std::uint8_t late_flag) {
    push_effect_batch(list, texture, std::nullopt, blend.mode, blend.modulation, alpha_reference, 0, pipeline_flag,
                      late_flag);
    const math::Vec3 c[4] = {corners[0], corners[1], corners[2], corners[3]};
    const math::Vec2 uv[4] = {uvs[0], uvs[1], uvs[2], uvs[3]};
    const std::uint8_t rgba[4] = {colour[0], colour[1], colour[2], colour[3]};
    append_effect_quad(list, c, uv, rgba);
}

QuadCorners place_quad_corners(const std::array<math::Vec2, 4>& corners, math::Vec3 offset, const math::Mat4& m) {
    QuadCorners out;
    for (std::size_t i = 0; i < 4; ++i)
        out[i] = place_point({corners[i].x + offset.x, corners[i].y + offset.y, offset.z}, m);
    return out;
}

QuadCorners transform_four_points(const std::array<math::Vec3, 4>& points, const math::Mat4& m) {
    QuadCorners out;
    for (std::size_t i = 0; i < 4; ++i) out[i] = place_point(points[i], m);
    return out;
}

std::int64_t stateless_frame(const TextureGrid& g, float age) {
    if (!(g.period > 0)) return 0;
    const std::int64_t c = std::max(1, g.columns), r = std::max(1, g.rows);
    const std::int64_t f = std::max<std::int64_t>(1, c * r);
    const std::int64_t k = saturating_i32(age / g.period);
    if (g.ping_pong && f >= 2) {
        const std::int64_t m = k % (2 * f - 2);
        return m < f ? m : 2 * f - 2 - m;
    }
    return k % f;
}

QuadUvs texture_grid_uvs(const TextureGrid& g, float age, const NodeState* state) {
    if (!g.on) return {math::Vec2{0, 0}, math::Vec2{1, 0}, math::Vec2{0, 1}, math::Vec2{1, 1}};
    const std::int64_t c = std::max(1, g.columns), r = std::max(1, g.rows);
    const std::int64_t index = state ? state->frame : stateless_frame(g, age);
    const float left = static_cast<float>(index) / static_cast<float>(c);
    const float top = static_cast<float>(index / c) / static_cast<float>(r);
    const float right = left + 1.0f / static_cast<float>(c);
    const float bottom = top + 1.0f / static_cast<float>(r);
    return {math::Vec2{left, top}, math::Vec2{right, top}, math::Vec2{left, bottom}, math::Vec2{right, bottom}};
}

void evaluate_effect_node(EvalContext& ctx, const EffectNode& node, std::size_t& index, const math::Mat4& parent,
                          std::uint64_t seed) {
    NodeFrame f{node};
    f.index = index++;
    f.seed = seed;
    f.parent = parent;
    {
        NodeStateBlock::Shared read(ctx.instance.nodes);
        f.st = sample_node_keys(ctx.instance, node, f.index, ctx.time);
    }
    f.t = f.st ? f.st->time : ctx.time;
    f.age = f.t - node.start;
    f.duration = node.duration;
    f.active = f.st ? (f.st->started && !f.st->done) : (0 <= f.age && f.age < f.duration);
    f.life = f.duration > 0 ? std::clamp(f.age / f.duration, 0.0f, 1.0f) : 0.0f;
    f.world = mul_placed(node.local, parent);

    math::Mat4 children = f.world;
    std::visit(
        [&](const auto& p) {
            using T = std::decay_t<decltype(p)>;
            if constexpr (std::is_same_v<T, BillboardNode>) {
                children = draw_billboard(ctx, f, p);
            } else if constexpr (std::is_same_v<T, GroundQuadNode>) {
                children = draw_ground_quad(ctx, f, p);
            } else if constexpr (std::is_same_v<T, MeshNode>) {
                children = draw_mesh_node(ctx, f, p);
            } else if constexpr (std::is_same_v<T, BeamNode>) {
                children = draw_beam(ctx, f, p);
            } else if constexpr (std::is_same_v<T, TrailNode>) {
                draw_trail(ctx, f, p);
            } else if constexpr (std::is_same_v<T, MovingTransformNode>) {
                children = f.st ? moving_node_matrix(p, node, parent, f.st->active_time, f.st->time)
                                : moving_node_matrix(p, node, parent, std::max(f.age, 0.0f), f.t);
            } else if constexpr (std::is_same_v<T, ParticleSystemNode>) {
                if (p.keeps_state) children = draw_particle_system(ctx, f, p);
                else draw_stateless_particles(ctx, f, p);
            } else if constexpr (std::is_same_v<T, AttachedModelNode>) {
                if (!p.model.empty()) {
                    ctx.list.attached_models.push_back(AttachedModelRecord{
                        p.model, ctx.instance.id, seed, f.world,
                        std::min(std::max(f.duration, 0.0f), std::max(f.age, 0.0f))});
                }
            } else {
                // Particle systems draw through their emitters once those are
                // kept; until then they hand on local x parent. Empty nodes
                // hand on their own matrix.
            }
        },
        node.fields);

    ctx.scratch.path.push_back(PathEntry{&node, f.index});
    for (const auto& child : node.children) evaluate_effect_node(ctx, child, index, children, child_seed(seed));
    if (!ctx.scratch.path.empty()) ctx.scratch.path.pop_back();
}

}  // namespace vanto::effect
