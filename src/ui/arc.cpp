#include "ui/arc.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vanto::ui {

namespace {

constexpr std::array<UiPoint, 3> kNoUv{};
constexpr std::uint32_t kChipShadow = 0x50000000;
constexpr std::uint32_t kChipBodyOn = 0xE83B3020;
constexpr std::uint32_t kChipBodyOff = 0xD9141920;
constexpr std::uint32_t kChipLineOn = 0xC0D5B479;
constexpr std::uint32_t kChipLineOff = 0x30FFFFFF;
constexpr std::uint32_t kShadeRgb = 0x06080B;

// Rounds halves away from zero, as the shade's band edges need.
float round_away(float v) { return std::round(v); }

}  // namespace

void append_arc_points(UiDrawList& list, float cx, float cy, float outer_radius, float thickness,
                       std::uint32_t colour) {
    const float inner_radius = outer_radius - thickness;
    auto at = [&](int j, float r) {
        const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(j) / kArcSegments;
        return ui::UiPoint{cx + r * std::cos(a), cy + r * std::sin(a)};
    };
    for (int j = 0; j < kArcSegments; ++j) {
        const ui::UiPoint inner0 = at(j, inner_radius), outer0 = at(j, outer_radius);
        const ui::UiPoint inner1 = at(j + 1, inner_radius), outer1 = at(j + 1, outer_radius);
        list.emplace_back(ui::TriangleCmd{{}, {inner0, outer0, outer1}, kNoUv, colour});
        list.emplace_back(ui::TriangleCmd{{}, {inner0, outer1, inner1}, kNoUv, colour});
    }
}

std::array<UiPoint, kRoundedRectPoints> rounded_rect_points(const UiRect& rect, float radius) {
    // fmin skips a NaN operand, so a NaN half size leaves the other operands to decide.
    const float r = std::fmax(0.0f, std::fmin(std::fmin(radius, rect.width / 2.0f), rect.height / 2.0f));
    constexpr float pi = std::numbers::pi_v<float>;
    const struct {
        float cx, cy, start;
    } corners[4] = {
        {rect.left + r, rect.top + r, pi},
        {rect.right - r, rect.top + r, 3.0f * pi / 2.0f},
        {rect.right - r, rect.bottom - r, 0.0f},
        {rect.left + r, rect.bottom - r, pi / 2.0f},
    };
    std::array<UiPoint, kRoundedRectPoints> points{};
    std::size_t n = 0;
    for (const auto& c : corners)
        for (int k = 0; k < kRoundedCornerPoints; ++k) {
            const float t = c.start + static_cast<float>(k) * pi / 12.0f;
            points[n++] = {c.cx + r * std::cos(t), c.cy + r * std::sin(t)};
        }
    return points;
}

void fill_rounded_rect(UiDrawList& list, std::string_view texture, const UiRect& rect, const UiRect& texture_rect,
                       float radius, std::uint32_t colour) {
    const auto p = rounded_rect_points(rect, radius);
    const UiPoint centre{rect.left + rect.width / 2.0f, rect.top + rect.height / 2.0f};
    // A zero-sized rectangle divides by a small floor instead of 0, so no NaN reaches the list.
    const float w = std::max(rect.width, 0.001f), h = std::max(rect.height, 0.001f);
    auto uv = [&](UiPoint q) {
        return UiPoint{(q.x - rect.left) / w * texture_rect.width + texture_rect.left,
                       (q.y - rect.top) / h * texture_rect.height + texture_rect.top};
    };
    const DrawString name(texture);
    const UiPoint centre_uv = uv(centre);
    for (int i = 1; i <= kRoundedRectPoints; ++i) {
        const UiPoint a = p[i - 1], b = p[i % kRoundedRectPoints];
        list.emplace_back(TriangleCmd{name, {centre, a, b}, {centre_uv, uv(a), uv(b)}, colour});
    }
}

void stroke_rounded_rect(UiDrawList& list, const UiRect& rect, float radius, float w, std::uint32_t colour) {
    const auto outer = rounded_rect_points(rect, radius);
    const UiRect in_rect{rect.left + w, rect.left + w + (rect.width - 2 * w), rect.top + w,
                         rect.top + w + (rect.height - 2 * w), rect.width - 2 * w, rect.height - 2 * w};
    const auto inner = rounded_rect_points(in_rect, std::max(radius - w, 0.0f));
    for (int i = 1; i <= kRoundedRectPoints; ++i) {
        const int j = i % kRoundedRectPoints;
        list.emplace_back(TriangleCmd{{}, {outer[i - 1], outer[j], inner[j]}, kNoUv, colour});
        list.emplace_back(TriangleCmd{{}, {outer[i - 1], inner[j], inner[i - 1]}, kNoUv, colour});
    }
}

void draw_toggle_chip(UiDrawList& list, const UiRect& rect, bool on) {
    const float r = rect.height / 2.0f;
    UiRect shadow = rect;
    shadow.top += 1.5f;
    shadow.bottom += 1.5f;
    fill_rounded_rect(list, {}, shadow, kFullTextureRect, r, kChipShadow);
    fill_rounded_rect(list, {}, rect, kFullTextureRect, r, on ? kChipBodyOn : kChipBodyOff);
    stroke_rounded_rect(list, rect, r, 1.0f, on ? kChipLineOn : kChipLineOff);
}

void fill_vertical_shade(UiDrawList& list, const UiRect& rect, float a0, float a1) {
    const float t = round_away(rect.top), b = round_away(rect.bottom);
    const float d = b - t;
    const float nf = std::trunc(std::max(d / 2.0f, 1.0f));
    // A NaN or absurd height still gives a bounded band count.
    const int n = nf >= 1.0f && nf < 65536.0f ? static_cast<int>(nf) : 1;
    for (int i = 0; i < n; ++i) {
        const float y0 = round_away(d * static_cast<float>(i) / static_cast<float>(n)) + t;
        const float y1 = round_away(d * static_cast<float>(i + 1) / static_cast<float>(n)) + t;
        // fmin / fmax also turn a NaN alpha into an end of the range.
        const float a = std::fmax(0.0f, std::fmin((static_cast<float>(i) + 0.5f) / static_cast<float>(n) * (a1 - a0) + a0, 1.0f));
        const auto alpha = static_cast<std::uint32_t>(a * 255.0f);
        const float x0 = rect.left, x1 = rect.left + rect.width;
        list.emplace_back(ImageCmd{{},
                                   {UiPoint{x0, y0}, UiPoint{x1, y0}, UiPoint{x1, y1}, UiPoint{x0, y1}},
                                   {UiPoint{0, 0}, UiPoint{1, 0}, UiPoint{1, 1}, UiPoint{0, 1}},
                                   alpha << 24 | kShadeRgb});
    }
}

}  // namespace vanto::ui
