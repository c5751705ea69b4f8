#include "ui/draw_list.hpp"

#include <algorithm>
#include <cmath>

#include "ui/font.hpp"

namespace vanto::ui {

namespace draw_list_detail {

constexpr std::array<UiPoint, 4> kFullUv{UiPoint{0, 0}, UiPoint{1, 0}, UiPoint{1, 1}, UiPoint{0, 1}};

ImageCmd make_image(std::string_view name, float l, float t, float r, float b, std::array<UiPoint, 4> uv,
                    std::uint32_t colour) {
    return ImageCmd{DrawString(name), {UiPoint{l, t}, UiPoint{r, t}, UiPoint{r, b}, UiPoint{l, b}}, uv, colour};
}

// A NaN bound leaves the coordinate as it was.
float clip_max(float v, float bound) { return std::isnan(bound) ? v : std::max(v, bound); }
float clip_min(float v, float bound) { return std::isnan(bound) ? v : std::min(v, bound); }

bool clip_image(const UiRect& clip, ImageCmd& img) {
    const UiPoint old_tl = img.corners[0];
    const UiPoint old_br = img.corners[2];
    const float l = clip_max(old_tl.x, clip.left);
    const float t = clip_max(old_tl.y, clip.top);
    const float r = clip_min(old_br.x, clip.right);
    const float b = clip_min(old_br.y, clip.bottom);
    if (!(r > l) || !(b > t)) return false;
    const UiPoint uv_tl = img.uv[0], uv_tr = img.uv[1], uv_bl = img.uv[3];
    auto u = [&](float x) { return uv_tl.x + (x - old_tl.x) * (uv_tr.x - uv_tl.x) / (old_br.x - old_tl.x); };
    auto v = [&](float y) { return uv_tl.y + (y - old_tl.y) * (uv_bl.y - uv_tl.y) / (old_br.y - old_tl.y); };
    img.uv = {UiPoint{u(l), v(t)}, UiPoint{u(r), v(t)}, UiPoint{u(r), v(b)}, UiPoint{u(l), v(b)}};
    img.corners = {UiPoint{l, t}, UiPoint{r, t}, UiPoint{r, b}, UiPoint{l, b}};
    return true;
}

bool point_inside(const UiRect& clip, UiPoint p) {
    return clip.left <= p.x && p.x <= clip.right && clip.top <= p.y && p.y <= clip.bottom;
}

}  // namespace draw_list_detail

void push_sprite_quad(UiDrawList& list, std::string_view name, const UiRect& dest, const UiRect& uv,
                      std::uint32_t colour) {
    list.emplace_back(draw_list_detail::make_image(
        name, dest.left, dest.top, dest.right, dest.bottom,
        {UiPoint{uv.left, uv.top}, UiPoint{uv.right, uv.top}, UiPoint{uv.right, uv.bottom},
         UiPoint{uv.left, uv.bottom}},
        colour));
}

void push_quad_command(UiDrawList& list, const UiRect& rect, std::uint32_t colour) {
    list.emplace_back(draw_list_detail::make_image({}, rect.left, rect.top, rect.right, rect.bottom,
                                                   draw_list_detail::kFullUv, colour));
}

void push_bordered_rect(UiDrawList& list, const UiRect& r, std::uint32_t fill, std::uint32_t border) {
    using draw_list_detail::kFullUv;
    using draw_list_detail::make_image;
    list.emplace_back(make_image({}, r.left, r.top, r.right, r.bottom, kFullUv, fill));
    list.emplace_back(make_image({}, r.left, r.top, r.left + r.width, r.top + 1, kFullUv, border));
    list.emplace_back(make_image({}, r.left, r.bottom - 1, r.left + r.width, r.bottom, kFullUv, border));
    list.emplace_back(make_image({}, r.left, r.top, r.left + 1, r.top + r.height, kFullUv, border));
    list.emplace_back(make_image({}, r.right - 1, r.top, r.right, r.top + r.height, kFullUv, border));
}

bool clip_draw_cmd(FontCell& fonts, const UiRect& clip, UiDrawCmd& cmd) {
    if (auto* img = std::get_if<ImageCmd>(&cmd)) return draw_list_detail::clip_image(clip, *img);
    if (auto* tri = std::get_if<TriangleCmd>(&cmd)) {
        return std::ranges::all_of(tri->points, [&](UiPoint p) { return draw_list_detail::point_inside(clip, p); });
    }
    auto& text = std::get<TextCmd>(cmd);
    TextSize size;
    {
        auto held = fonts.hold();
        size = measure_ui_text(*held, text.style, text.text);
    }
    const float w = static_cast<float>(size.width);
    const float h = static_cast<float>(size.height);
    return text.y >= clip.top && text.y + h <= clip.bottom && text.x >= clip.left && text.x + w <= clip.right;
}

void clip_draw_list(UiDrawList& list, FontCell& fonts, const UiRect& clip, std::size_t from) {
    // One pass in place: survivors move down over the dropped ones.
    std::size_t kept = std::min(from, list.size());
    for (std::size_t i = kept; i < list.size(); ++i) {
        if (!clip_draw_cmd(fonts, clip, list[i])) continue;
        if (kept != i) list[kept] = std::move(list[i]);
        ++kept;
    }
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(kept), list.end());
}

}  // namespace vanto::ui
