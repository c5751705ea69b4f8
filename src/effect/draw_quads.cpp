#include "effect/draw_quads.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "effect/node_sampling.hpp"
#include "effect/placement.hpp"

namespace vanto::effect {
namespace draw_quads_detail {

// Billboard flags.
constexpr std::uint32_t kSheetFlag = 0x1;
constexpr std::uint32_t kFaceTargetFlag = 0x100;
constexpr std::uint32_t kSpinFlag = 0x400;
constexpr std::uint32_t kPingPongFlag = 0x20000;
constexpr std::uint32_t kScreenAlignedFlag = 0x40000;
constexpr std::uint32_t kUprightFlag = 0x80000;
constexpr std::uint32_t kConstantSizeFlag = 0x200000;
// Ground quad flags.
constexpr std::uint32_t kGroundSpinFlag = 0x4;
constexpr std::uint32_t kLiftFlag = 0x8;
constexpr std::uint32_t kFollowGroundFlag = 0x200000;

// Quads float this far above what they lie on.
constexpr float kGroundClearance = 0.3f;
// Constant-size billboards grow by this share of their eye distance.
constexpr float kScreenSizeFactor = 0.02f;
// An upright billboard's view turn is left alone below this determinant.
constexpr float kTinyDeterminant = 1e-8f;


math::Mat4 pure_translation(math::Vec3 p) {
    math::Mat4 r = math::Mat4::identity();
    r.m[3][0] = p.x;
    r.m[3][1] = p.y;
    r.m[3][2] = p.z;
    return r;
}

VertexColour life_colour(const Colour& birth, const Colour& death, float life, float alpha) {
    return effect_colour(birth[0] + life * (death[0] - birth[0]), birth[1] + life * (death[1] - birth[1]),
                         birth[2] + life * (death[2] - birth[2]), alpha);
}

}  // namespace draw_quads_detail

using namespace draw_quads_detail;

math::Mat4 draw_billboard(EvalContext& ctx, const NodeFrame& f, const BillboardNode& p) {
    const EffectNode& node = f.node;
    // The live state: its fade and spin advance here, once per drawing.
    std::optional<NodeState> live;
    if (f.index < ctx.instance.nodes.tracks.size()) {
        NodeStateBlock::Exclusive take(ctx.instance.nodes);
        NodeState& st = ctx.instance.nodes.tracks[f.index].state;
        const float rate = curve_rate(p.alpha_curve, st.time, node.start, node.duration, true);
        st.fade = std::clamp(st.fade + rate * st.step, 0.0f, 1.0f);
        if (st.started && !st.done && st.scale > 0 && st.fade > 0 && (p.flags & kSpinFlag))
            st.spin += st.step * p.spin_rate;
        live = st;
    }
    const float age = f.age;
    const math::Vec3 o = live ? live->draw_point : p.start_velocity * std::max(age, 0.0f);
    const math::Mat4 m = billboard_node_matrix(p, node, f.parent, age, ctx.instance.scale);
    const math::Vec3 pos = place_point(o, m);
    const math::Mat4 children = pure_translation(pos);

    bool visible = false;
    float alpha = 0, half = 0;
    if (live) {
        visible = live->started && !live->done;
        alpha = std::clamp(live->fade, 0.0f, 1.0f);
        half = live->scale;
    } else {
        visible = 0 <= age && age < f.duration;
        alpha = std::clamp(sample_life_curve(p.alpha_curve, f.life), 0.0f, 1.0f);
        half = sample_life_curve(p.size_curve, f.life) * 0.5f;
    }
    float s = ctx.instance.scale * half;
    if (!visible || !(alpha > 0) || !(s > 0) || p.texture.empty()) return children;

    const math::Vec3 d = ctx.view.eye - pos;
    const float dist = length_of(d);
    if (p.flags & kConstantSizeFlag) {
        const float h = live ? half : sample_life_curve(p.size_curve, f.life) * 0.5f;
        s = dist * h * kScreenSizeFactor;
    }
    const math::Vec3 e = dist != 0 ? d * (1.0f / dist) : d;
    const math::Vec3 q = e * p.camera_pull;

    std::array<math::Vec2, 4> local;
    if (p.flags & kSpinFlag) {
        const float a = live ? live->spin : p.spin_rate * age;
        constexpr float pi = std::numbers::pi_v<float>;
        const float turns[4] = {0, pi / 2, 3 * pi / 2, pi};
        for (std::size_t i = 0; i < 4; ++i)
            local[i] = {p.width_factor * s * std::sin(a + turns[i]), p.height_factor * s * std::cos(a + turns[i])};
    } else {
        const float hx = p.width_factor * s / 2, hy = p.height_factor * s / 2;
        local = {math::Vec2{-hx, hy}, math::Vec2{hx, hy}, math::Vec2{-hx, -hy}, math::Vec2{hx, -hy}};
    }

    QuadCorners corners;
    if (p.flags & kScreenAlignedFlag) {
        for (std::size_t i = 0; i < 4; ++i)
            corners[i] = pos + q + ctx.view.right * local[i].x + ctx.view.up * local[i].y;
    } else if (p.flags & kFaceTargetFlag) {
        math::Mat4 mm = m;
        if (ctx.instance.target) mm = mul_placed(basis_from_direction(*ctx.instance.target - math::translation_of(node.local)), m);
        corners = place_quad_corners(local, q, mm);
    } else if (!(p.flags & kUprightFlag)) {
        // A flat quad in the node's plane, as large as the size at birth.
        const float k = p.size_curve.v[0] * 0.25f;
        corners = transform_four_points({math::Vec3{-k, 0, k}, math::Vec3{k, 0, k}, math::Vec3{-k, 0, -k},
                                         math::Vec3{k, 0, -k}},
                                        m);
    } else {
        // Turned about the vertical only: the inverse of the view's turn in the ground plane.
        math::Mat4 b = math::Mat4::identity();
        const auto& v = ctx.view.view.m;
        const float det = v[0][0] * v[2][2] - v[0][2] * v[2][0];
        if (std::fabs(det) > kTinyDeterminant) {
            b.m[0][0] = v[2][2] / det;
            b.m[0][2] = -v[0][2] / det;
            b.m[2][0] = -v[2][0] / det;
            b.m[2][2] = v[0][0] / det;
        }
        b.m[3][0] = o.x;
        b.m[3][1] = o.y;
        b.m[3][2] = o.z;
        corners = place_quad_corners(local, q, mul_placed(b, m));
    }

    const TextureGrid grid{(p.flags & kSheetFlag) != 0, (p.flags & kPingPongFlag) != 0, p.frame_period, p.columns,
                           p.rows};
    const QuadUvs uvs = texture_grid_uvs(grid, age, live ? &*live : nullptr);
    const std::uint8_t pipeline = (p.flags & (kUprightFlag | kFaceTargetFlag)) ? 1 : 0;
    push_effect_quad(ctx.list, p.texture, blend_of_value(p.blend), corners, uvs,
                     life_colour(p.colour_birth, p.colour_death, f.life, alpha), 1, pipeline, 1);
    return children;
}

math::Mat4 draw_ground_quad(EvalContext& ctx, const NodeFrame& f, const GroundQuadNode& p) {
    const NodeState* st = f.state();
    const float half = st ? st->scale : sample_life_curve(p.size_curve, f.life) * 0.5f;
    const float alpha = st ? st->fade : sample_life_curve(p.alpha_curve, f.life);
    float lift = 0;
    if (p.flags & kLiftFlag) lift = st ? st->height : sample_life_curve(p.lift_curve, f.life);

    math::Mat4 m = f.world;
    if ((p.flags & (kFollowGroundFlag | kGroundSpinFlag)) == kGroundSpinFlag) {
        const float degrees = st ? st->angle : p.spin_rate * f.age;
        m = mul_placed(rotation_y(degrees * std::numbers::pi_v<float> / 180.0f), f.world);
        m.m[3][1] += lift + kGroundClearance;
    } else if (p.flags & kFollowGroundFlag) {
        const std::optional<float> ground = ctx.view.ground ? ctx.view.ground->ground_height(math::translation_of(m))
                                                            : std::nullopt;
        m.m[3][1] = (ground ? *ground : m.m[3][1]) + kGroundClearance;
    } else {
        m.m[3][1] += lift + kGroundClearance;
    }

    const bool visible = st ? (st->started && !st->done) : f.age >= 0;
    const float a = std::clamp(alpha, 0.0f, 1.0f);
    if (!visible || !(half > 0) || !(a > 0) || p.texture.empty()) return m;

    const math::Vec3 r0{m.m[0][0], m.m[0][1], m.m[0][2]};
    const math::Vec3 r2{m.m[2][0], m.m[2][1], m.m[2][2]};
    const math::Vec3 c = math::translation_of(m);
    const QuadCorners corners{c - r0 * half + r2 * half, c + r0 * half + r2 * half, c - r0 * half - r2 * half,
                              c + r0 * half - r2 * half};
    const TextureGrid grid{(p.flags & kSheetFlag) != 0, (p.flags & kPingPongFlag) != 0, p.frame_period, p.columns,
                           p.rows};
    const QuadUvs uvs = texture_grid_uvs(grid, f.age, st);
    push_effect_quad(ctx.list, p.texture, blend_of_value(p.blend), corners, uvs,
                     life_colour(p.colour_birth, p.colour_death, f.life, a), p.blend == 5 ? 128 : 1, 0, 1);
    return m;
}

}  // namespace vanto::effect
