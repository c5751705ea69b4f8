#pragma once
// Small rectangle and text helpers the map windows share.
#include <cstdint>
#include <string_view>

#include "ui/draw_list.hpp"
#include "ui/font.hpp"
#include "ui/ui_text_fit.hpp"

namespace vanto::worldmap::detail {

inline ui::UiRect xywh(float x, float y, float w, float h) { return ui::UiRect::from_xywh(x, y, w, h); }
inline ui::UiRect ltrb(float l, float t, float r, float b) { return ui::UiRect{l, r, t, b, r - l, b - t}; }
// Edges included.
inline bool inside(const ui::UiRect& r, ui::UiPoint p) {
    return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom;
}
// The translated text's width in the standard style at the size.
inline float text_width(ui::FontCell& fonts, std::uint32_t size, std::string_view text) {
    const std::size_t style = ui::game_text_style(fonts, size);
    auto held = fonts.hold();
    return static_cast<float>(ui::measure_ui_text(*held, style, text).width);
}

}  // namespace vanto::worldmap::detail
