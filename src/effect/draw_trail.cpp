#include "effect/draw_trail.hpp"

#include <algorithm>
#include <cmath>

#include "effect/node_sampling.hpp"

namespace vanto::effect {
namespace draw_trail_detail {

constexpr std::uint32_t kOwnSampleFlag = 0x1;
// Samples closer together than this are one point.
constexpr float kMinSampleGap = 0.031666666f;
// A point closer than this to the last one in every axis adds nothing.
constexpr float kMinPointGap = 0.1f;
constexpr float kAgeStep = 1.0f / 30.0f;
constexpr float kFractionStep = 1.0f / 60.0f;

float age_steps(float age) { return std::max(math::round_half_away(age / kAgeStep) - 1.0f, 0.0f); }

RibbonPoint ribbon_at(const TrailNode& p, math::Vec3 at, float f) {
    RibbonPoint r;
    r.position = at;
    r.width = std::max(p.width[0] + f * (p.width[1] - p.width[0]), 0.0f);
    r.r = p.colour_head[0] + f * (p.colour_tail[0] - p.colour_head[0]);
    r.g = p.colour_head[1] + f * (p.colour_tail[1] - p.colour_head[1]);
    r.b = p.colour_head[2] + f * (p.colour_tail[2] - p.colour_head[2]);
    r.a = (p.alpha[0] + f * (p.alpha[1] - p.alpha[0])) *
          (p.colour_head[3] + f * (p.colour_tail[3] - p.colour_head[3]));
    return r;
}

RibbonPoint lerp(const RibbonPoint& a, const RibbonPoint& b, float u) {
    RibbonPoint r;
    r.width = a.width + u * (b.width - a.width);
    r.r = a.r + u * (b.r - a.r);
    r.g = a.g + u * (b.g - a.g);
    r.b = a.b + u * (b.b - a.b);
    r.a = a.a + u * (b.a - a.a);
    return r;
}

}  // namespace draw_trail_detail

using namespace draw_trail_detail;

int trail_inserted_points(math::Vec3 p0, math::Vec3 p1, math::Vec3 p2, math::Vec3 p3) {
    const math::Vec3 a = p0 - p2, b = p1 - p3;
    const float la = math::length(a), lb = math::length(b);
    if (la < 1e-6f || lb < 1e-6f) return 0;
    const float c = math::dot(a, b) / (la * lb);
    if (c > 0.97f) return 0;
    if (c <= 0) return 15;
    if (c <= 0.3f) return 7;
    if (c <= 0.55f) return 6;
    if (c <= 0.75f) return 5;
    if (c <= 0.83f) return 4;
    if (c <= 0.89f) return 3;
    if (c <= 0.93f) return 2;
    return 1;
}

void draw_trail(EvalContext& ctx, const NodeFrame& f, const TrailNode& p) {
    const float length = p.length;
    if (p.texture.empty() || !(length > 0)) return;
    const EffectInstance& inst = ctx.instance;
    const auto& samples = inst.trail;
    if (samples.empty()) return;
    const EffectNode& node = f.node;
    const EffectGroup* g = inst.group.get();
    const float loop_length = g ? g->window_start + g->window_length : 0;
    const bool looping = g && (g->flags & kGroupLooping) && loop_length > 0;

    auto& points = ctx.scratch.points;
    auto& ages = ctx.scratch.values;
    points.clear();
    ages.clear();
    const math::Mat4& newest = samples.back().world;
    float last_taken = 0;
    for (std::size_t i = samples.size(); i-- > 0;) {
        const float s = samples[i].elapsed;
        const float local = looping ? std::fmod(s, loop_length) : s;
        if (local < node.start || local > node.start + node.duration) {
            if (!points.empty()) break;
            continue;
        }
        if (!points.empty() && last_taken - s < kMinSampleGap) continue;
        const float a = inst.elapsed - s;
        if (!points.empty() && age_steps(a) * kFractionStep >= length) break;
        math::Mat4 m = (p.flags & kOwnSampleFlag) ? samples[i].world : newest;
        for (const auto& e : ctx.scratch.path)
            m = node_matrix_at(*e.node, e.index, m, std::max(local - e.node->start, 0.0f), inst);
        m = node_matrix_at(node, f.index, m, std::max(local - node.start, 0.0f), inst);
        const math::Vec3 at{m.m[3][0], m.m[3][1], m.m[3][2]};
        if (!points.empty()) {
            const math::Vec3 d = at - points.back();
            if (std::fabs(d.x) < kMinPointGap && std::fabs(d.y) < kMinPointGap && std::fabs(d.z) < kMinPointGap)
                continue;
        }
        points.push_back(at);
        ages.push_back(a);
        last_taken = s;
        if (points.size() == kTrailPoints) break;
    }
    const std::size_t r = points.size();
    if (r < 2) return;

    auto raw_point = [&](std::size_t i) {
        const float frac = i == 0 ? 0.0f : std::min(age_steps(ages[i]) * kFractionStep / length, 1.0f);
        RibbonPoint rp = ribbon_at(p, points[i], frac);
        if (i == 0) rp.a = 0;  // the ribbon fades in from its head
        return rp;
    };
    auto& ribbon = ctx.scratch.ribbon;
    ribbon.clear();
    ribbon.push_back(raw_point(0));
    ribbon.push_back(raw_point(1));
    for (std::size_t i = 2; i < r; ++i) {
        const math::Vec3 p0 = points[i - 2], p1 = points[i - 1], p2 = points[i];
        const math::Vec3 p3 = i + 1 < r ? points[i + 1] : p2;
        const RibbonPoint from = ribbon.back();
        const RibbonPoint to = raw_point(i);
        const int count = trail_inserted_points(p0, p1, p2, p3);
        for (int j = 1; j <= count; ++j) {
            const float u = static_cast<float>(j) / static_cast<float>(count + 1);
            RibbonPoint mid = lerp(from, to, u);
            mid.position = 0.5f * (2.0f * p1 + (p2 - p0) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * (u * u) +
                                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * (u * u * u));
            ribbon.push_back(mid);
        }
        ribbon.push_back(to);
    }

    const BlendChoice blend = blend_of_value(p.blend);
    const std::size_t n = ribbon.size();
    const float fn = static_cast<float>(n);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const RibbonPoint& a = ribbon[i];
        const RibbonPoint& b = ribbon[i + 1];
        const math::Vec3 d = b.position - a.position;
        if (math::dot(d, d) < 1e-10f) continue;
        const math::Vec3 side = math::normalize_or_zero(math::cross(d, ctx.view.eye - a.position));
        const VertexColour ca = effect_colour(a.r, a.g, a.b, a.a);
        const VertexColour cb = effect_colour(b.r, b.g, b.b, b.a);
        const EffectVertex v[4] = {
            {{a.position.x + side.x * a.width, a.position.y + side.y * a.width, a.position.z + side.z * a.width},
             {ca[0], ca[1], ca[2], ca[3]}, {0, static_cast<float>(i + 1) / fn}},
            {{a.position.x - side.x * a.width, a.position.y - side.y * a.width, a.position.z - side.z * a.width},
             {ca[0], ca[1], ca[2], ca[3]}, {1, static_cast<float>(i + 1) / fn}},
            {{b.position.x + side.x * b.width, b.position.y + side.y * b.width, b.position.z + side.z * b.width},
             {cb[0], cb[1], cb[2], cb[3]}, {0, static_cast<float>(i + 2) / fn}},
            {{b.position.x - side.x * b.width, b.position.y - side.y * b.width, b.position.z - side.z * b.width},
             {cb[0], cb[1], cb[2], cb[3]}, {1, static_cast<float>(i + 2) / fn}},
        };
        push_effect_batch(ctx.list, p.texture, std::nullopt, blend.mode, blend.modulation, 0, 0, 1, 0);
        for (int k : {0, 1, 2, 2, 1, 3}) push_effect_vertex(ctx.list, v[k]);
    }
}

}  // namespace vanto::effect
