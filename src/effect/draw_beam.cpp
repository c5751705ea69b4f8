#include "effect/draw_beam.hpp"

#include <algorithm>

#include "effect/effect_group.hpp"
#include "platform/log.hpp"

namespace vanto::effect {
namespace draw_beam_detail {

constexpr std::uint32_t kCoreFlag = 0x1;
constexpr std::uint32_t kStrandFlag = 0x2;
constexpr std::uint32_t kJaggedFlag = 0x4;
constexpr std::uint32_t kFirstSteadyFlag = 0x10;
constexpr std::uint32_t kLastSteadyFlag = 0x20;

// Three steps of the beam's generator, each giving 15 bits, centred on zero.
math::Vec3 draw_offset(std::uint32_t& x, float amplitude) {
    float r[3];
    for (float& v : r) {
        x = x * 214013u + 2531011u;
        v = static_cast<float>((x >> 16) & 0x7fff);
    }
    return math::Vec3{r[0] / 32767.0f - 0.5f, r[1] / 32767.0f - 0.5f, r[2] / 32767.0f - 0.5f} * amplitude;
}

BeamState& beam_of(NodeStateBlock& block, std::size_t node) {
    for (auto& b : block.beams)
        if (b.node == node) return b;
    block.beams.push_back(BeamState{node});
    return block.beams.back();
}

void rebuild(BeamState& b, const BeamNode& p, math::Vec3 s, math::Vec3 e, float lift, float scale,
             const EffectView& view, float clock) {
    b.built = true;
    b.built_at = clock;
    const auto segments = static_cast<std::uint32_t>(p.segments);
    const std::uint32_t n = std::min(segments > UINT32_MAX - 2 ? UINT32_MAX : segments + 2, kBeamMaxPoints);
    b.points.resize(n, s);
    b.sides.resize(n, math::Vec3{});
    b.points[0] = s;
    b.points[n - 1] = e;
    const math::Vec3 flat_end{e.x, e.y - lift, e.z};
    if (!(p.flags & kJaggedFlag)) {
        for (std::uint32_t i = 1; i + 1 < n; ++i)
            b.points[i] = s + (flat_end - s) * (static_cast<float>(i) / static_cast<float>(n - 1));
    } else {
        const math::Vec3 d = draw_offset(b.random, p.bend * scale);
        for (std::uint32_t i = 1; i + 1 < n; ++i) {
            const math::Vec3 q = b.points[i - 1] + d * (1.0f / static_cast<float>(i));
            b.points[i] = q + (e - q) * (1.0f / static_cast<float>(n - i));
        }
    }
    const math::Vec3 forward{view.view.m[0][2], view.view.m[1][2], view.view.m[2][2]};
    b.sides[0] = math::normalize_or_zero(math::cross(b.points[1] - b.points[0], forward));
    for (std::uint32_t i = 1; i < n; ++i) {
        math::Vec3 t = b.points[i] - b.points[i - 1];
        if (i + 1 < n) t = t + (b.points[i + 1] - b.points[i]);
        b.sides[i] = math::normalize_or_zero(math::cross(t, forward));
    }
}

void strip(EvalContext& ctx, BeamState& b, const BeamNode& p, std::string_view texture, float width, bool jitter,
           VertexColour colour) {
    const std::size_t n = b.points.size();
    if (n < 2) return;
    const float scale = ctx.instance.scale;
    const BlendChoice blend = blend_of_value(p.blend);
    const std::uint8_t reference = p.blend == 5 ? 128 : 1;
    // Every quad of the strip shares one state and follows the one before it,
    // so one batch call covers the strip.
    push_effect_batch(ctx.list, texture, std::nullopt, blend.mode, blend.modulation, reference, 0, 1, 0);
    const std::uint8_t rgba[4] = {colour[0], colour[1], colour[2], colour[3]};
    const float last = static_cast<float>(n - 1);
    math::Vec3 prev_left{}, prev_right{};
    for (std::size_t i = 0; i < n; ++i) {
        math::Vec3 j{};
        const bool steady = (i == 0 && (p.flags & kFirstSteadyFlag)) || (i + 1 == n && (p.flags & kLastSteadyFlag));
        if (jitter && !steady) j = draw_offset(b.random, p.jitter * scale);
        const math::Vec3 left = b.points[i] + j + b.sides[i] * width;
        const math::Vec3 right = b.points[i] + j - b.sides[i] * width;
        if (i > 0) {
            const float v0 = static_cast<float>(i - 1) / last;
            const float v1 = static_cast<float>(i) / last;
            append_effect_quad(ctx.list, prev_left, prev_right, left, right, {0, v0}, {1, v0}, {0, v1}, {1, v1}, rgba);
        }
        prev_left = left;
        prev_right = right;
    }
}

}  // namespace draw_beam_detail

using namespace draw_beam_detail;

math::Mat4 draw_beam(EvalContext& ctx, const NodeFrame& f, const BeamNode& p) {
    if (!f.active) return f.world;
    EffectInstance& inst = ctx.instance;
    const math::Vec3 s{f.world.m[3][0], f.world.m[3][1], f.world.m[3][2]};
    const EffectGroup* g = inst.group.get();
    math::Vec3 e{inst.world.m[3][0], inst.world.m[3][1], inst.world.m[3][2]};
    if (g && (g->flags & (kGroupBeamToTarget | kGroupOnTarget)) && inst.target) e = *inst.target;
    const float lift = g ? g->offset.y : 0.0f;
    e.y += lift;

    NodeStateBlock::Exclusive take(inst.nodes);
    BeamState& b = beam_of(inst.nodes, f.index);
    if (!b.built || inst.nodes.node_clock - b.built_at > kBeamRebuildInterval)
        rebuild(b, p, s, e, lift, inst.scale, ctx.view, inst.nodes.node_clock);

    const float frac = f.st && f.duration != 0 ? f.st->time / f.duration : 0.0f;
    const float alpha = f.st ? f.st->fade : p.alpha_curve.v[0];
    const VertexColour colour = effect_colour(p.colour_start[0] + frac * (p.colour_end[0] - p.colour_start[0]),
                                              p.colour_start[1] + frac * (p.colour_end[1] - p.colour_start[1]),
                                              p.colour_start[2] + frac * (p.colour_end[2] - p.colour_start[2]), alpha);
    const std::uint64_t quads = b.points.size() - 1;
    std::uint64_t budget = kBeamQuadCap;
    if ((p.flags & kCoreFlag) && !p.texture.empty()) {
        strip(ctx, b, p, p.texture, p.core_width * inst.scale, false, colour);
        budget -= quads;
    }
    if ((p.flags & kStrandFlag) && !p.second_texture.empty()) {
        const std::uint64_t wanted = std::min(static_cast<std::uint32_t>(p.strands), kBeamMaxStrands);
        const std::uint64_t allowed = std::min(wanted, budget / quads);
        if (allowed < wanted) {
            auto& warned = ctx.scratch.warned_groups;
            if (g && std::find(warned.begin(), warned.end(), g) == warned.end()) {
                warned.push_back(g);
                log::warn(kDrawLogTarget, "effect {}: beam of {} strands x {} points drawn with {} strands",
                          g->name, wanted, b.points.size(), allowed);
            }
        }
        for (std::uint64_t k = 0; k < allowed; ++k)
            strip(ctx, b, p, p.second_texture, p.strand_width * inst.scale, true, colour);
    }
    return math::Mat4::identity();
}

}  // namespace vanto::effect
