#include "ui/ui_shapes.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

namespace vanto::ui {

namespace shapes_detail {

constexpr std::array<UiPoint, 4> kFullUv{UiPoint{0, 0}, UiPoint{1, 0}, UiPoint{1, 1}, UiPoint{0, 1}};
constexpr std::array<UiPoint, 3> kNoUv{};

void quad(UiDrawList& list, std::string_view name, float l, float t, float r, float b,
          const std::array<UiPoint, 4>& uv, std::uint32_t colour) {
    list.emplace_back(ImageCmd{DrawString(name), {UiPoint{l, t}, UiPoint{r, t}, UiPoint{r, b}, UiPoint{l, b}}, uv, colour});
}

std::uint32_t lerp_colour(std::uint32_t a, std::uint32_t b, float f) {
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const float ca = static_cast<float>((a >> shift) & 0xFF);
        const float cb = static_cast<float>((b >> shift) & 0xFF);
        const float v = std::clamp(std::round(ca + f * (cb - ca)), 0.0f, 255.0f);
        out |= static_cast<std::uint32_t>(v) << shift;
    }
    return out;
}

// Cosine and sine of every multiple of 15 degrees in a full turn.
struct Steps {
    std::array<float, 25> cos{}, sin{};
    Steps() {
        for (int i = 0; i <= 24; ++i) {
            const double a = std::numbers::pi * static_cast<double>(i) / 12.0;
            cos[static_cast<std::size_t>(i)] = static_cast<float>(std::cos(a));
            sin[static_cast<std::size_t>(i)] = static_cast<float>(std::sin(a));
        }
    }
};
const Steps kSteps;

// Six triangles of a quarter disc starting at `start_step` x 15 degrees.
void corner_fan(UiDrawList& list, float cx, float cy, float c, int start_step, std::uint32_t colour) {
    for (int k = 0; k < 6; ++k) {
        const auto i0 = static_cast<std::size_t>(start_step + k), i1 = i0 + 1;
        list.emplace_back(TriangleCmd{{},
                                      {UiPoint{cx, cy}, UiPoint{cx + c * kSteps.cos[i0], cy + c * kSteps.sin[i0]},
                                       UiPoint{cx + c * kSteps.cos[i1], cy + c * kSteps.sin[i1]}},
                                      kNoUv,
                                      colour});
    }
}

}  // namespace shapes_detail

void push_gradient_rect(UiDrawList& list, const UiRect& rect, std::uint32_t top_colour, std::uint32_t bottom_colour) {
    const float bands = std::ceil(rect.height / 6.0f);
    std::uint32_t n = 0;
    if (bands >= static_cast<float>(std::numeric_limits<std::uint32_t>::max())) n = std::numeric_limits<std::uint32_t>::max();
    else if (bands > 0) n = static_cast<std::uint32_t>(bands);  // NaN and negatives stay 0
    n = n == 0 ? 1 : std::min(n, kMaxGradientBands);
    const float bh = rect.height / static_cast<float>(n);
    const float d = static_cast<float>(std::max(n, 2u) - 1);
    for (std::uint32_t i = 0; i < n; ++i) {
        const float f = static_cast<float>(i) / d;
        const float top = rect.top + static_cast<float>(i) * bh;
        shapes_detail::quad(list, {}, rect.left, top, rect.left + rect.width, top + bh + 0.5f, shapes_detail::kFullUv,
                            shapes_detail::lerp_colour(top_colour, bottom_colour, f));
    }
}

void push_circle_segments(UiDrawList& list, std::string_view name, float cx, float cy, float radius,
                          const std::optional<UiRect>& uv, std::uint32_t colour) {
    const UiPoint origin = uv ? UiPoint{uv->left, uv->top} : UiPoint{0, 0};
    const UiPoint size = uv ? UiPoint{uv->width, uv->height} : UiPoint{1, 1};
    const UiPoint mid{origin.x + size.x / 2, origin.y + size.y / 2};
    for (int i = 0; i < kCircleSegments; ++i) {
        const float a0 = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / kCircleSegments;
        const float a1 = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i + 1) / kCircleSegments;
        const float c0 = std::cos(a0), s0 = std::sin(a0), c1 = std::cos(a1), s1 = std::sin(a1);
        list.emplace_back(TriangleCmd{
            DrawString(name),
            {UiPoint{cx, cy}, UiPoint{cx + radius * c0, cy + radius * s0}, UiPoint{cx + radius * c1, cy + radius * s1}},
            {mid, UiPoint{mid.x + c0 * size.x / 2, mid.y + s0 * size.y / 2},
             UiPoint{mid.x + c1 * size.x / 2, mid.y + s1 * size.y / 2}},
            colour});
    }
}

void push_ring(UiDrawList& list, float cx, float cy, float outer_radius, float thickness, std::uint32_t colour) {
    const float inner = std::max(0.0f, outer_radius - thickness);
    const UiPoint none{0, 0};
    for (int i = 0; i < kRingSegments; ++i) {
        const float a0 = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / kRingSegments;
        const float a1 = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i + 1) / kRingSegments;
        const float c0 = std::cos(a0), s0 = std::sin(a0), c1 = std::cos(a1), s1 = std::sin(a1);
        const UiPoint o0{cx + outer_radius * c0, cy + outer_radius * s0}, o1{cx + outer_radius * c1, cy + outer_radius * s1};
        const UiPoint i0{cx + inner * c0, cy + inner * s0}, i1{cx + inner * c1, cy + inner * s1};
        list.emplace_back(TriangleCmd{DrawString{}, {o0, o1, i1}, {none, none, none}, colour});
        list.emplace_back(TriangleCmd{DrawString{}, {o0, i1, i0}, {none, none, none}, colour});
    }
}

void push_rounded_rect(UiDrawList& list, const UiRect& r, float radius, std::uint32_t colour) {
    using shapes_detail::kFullUv;
    using shapes_detail::quad;
    // fmin ignores a NaN half-size.
    const float c = std::max(0.0f, std::fmin(std::fmin(radius, r.width / 2), r.height / 2));
    if (!(c >= 1.0f)) {
        quad(list, {}, r.left, r.top, r.right, r.bottom, kFullUv, colour);
        return;
    }
    quad(list, {}, r.left + c, r.top, r.left + r.width - c, r.top + r.height, kFullUv, colour);
    quad(list, {}, r.left, r.top + c, r.left + c, r.top + r.height - c, kFullUv, colour);
    quad(list, {}, r.right - c, r.top + c, r.right, r.top + r.height - c, kFullUv, colour);
    shapes_detail::corner_fan(list, r.left + c, r.top + c, c, 12, colour);    // 180 to 270 degrees
    shapes_detail::corner_fan(list, r.right - c, r.top + c, c, 18, colour);   // 270 to 360
    shapes_detail::corner_fan(list, r.right - c, r.bottom - c, c, 0, colour); // 0 to 90
    shapes_detail::corner_fan(list, r.left + c, r.bottom - c, c, 6, colour);  // 90 to 180
}

void push_rotated_sprite(UiDrawList& list, std::string_view name, float cx, float cy, float width, float height,
                         float angle, const UiRect& uv, std::uint32_t colour) {
    const float hw = width / 2, hh = height / 2;
    const float c = std::cos(angle), s = std::sin(angle);
    auto corner = [&](float dx, float dy) { return UiPoint{cx + c * dx - s * dy, cy + s * dx + c * dy}; };
    list.emplace_back(ImageCmd{DrawString(name),
                               {corner(-hw, -hh), corner(hw, -hh), corner(hw, hh), corner(-hw, hh)},
                               {UiPoint{uv.left, uv.top}, UiPoint{uv.right, uv.top}, UiPoint{uv.right, uv.bottom},
                                UiPoint{uv.left, uv.bottom}},
                               colour});
}

void draw_frame_panel(UiDrawList& list, const UiRect& r, float top_cap, float bottom_cap) {
    const float ys[4] = {r.top, r.top + std::min(top_cap, 0.45f * r.height), r.bottom - std::min(bottom_cap, 0.45f * r.height),
                         r.bottom};
    static constexpr float kV[4] = {0.0f, 0.09375f, 0.875f, 1.0f};
    const float cw = std::min(0.25f * r.width, 8.0f);
    const float xs[4] = {r.left, r.left + cw, r.right - cw, r.right};
    static constexpr float kU[4] = {0.0f, 0.03125f, 0.96875f, 1.0f};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            shapes_detail::quad(list, "@inventory-frame.png", xs[col], ys[row], xs[col + 1], ys[row + 1],
                                {UiPoint{kU[col], kV[row]}, UiPoint{kU[col + 1], kV[row]},
                                 UiPoint{kU[col + 1], kV[row + 1]}, UiPoint{kU[col], kV[row + 1]}},
                                0xFFFFFFFF);
        }
    }
}

void draw_corner_brackets(UiDrawList& list, const UiRect& r, std::uint32_t colour) {
    constexpr float kLong = 12.0f, kThick = 2.0f;
    push_quad_command(list, xywh(r.left, r.top, kLong, kThick), colour);
    push_quad_command(list, xywh(r.left, r.top, kThick, kLong), colour);
    push_quad_command(list, xywh(r.right - kLong, r.top, kLong, kThick), colour);
    push_quad_command(list, xywh(r.right - kThick, r.top, kThick, kLong), colour);
    push_quad_command(list, xywh(r.left, r.bottom - kThick, kLong, kThick), colour);
    push_quad_command(list, xywh(r.left, r.bottom - kLong, kThick, kLong), colour);
    push_quad_command(list, xywh(r.right - kLong, r.bottom - kThick, kLong, kThick), colour);
    push_quad_command(list, xywh(r.right - kThick, r.bottom - kLong, kThick, kLong), colour);
}

}  // namespace vanto::ui
