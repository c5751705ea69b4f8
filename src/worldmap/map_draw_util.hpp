#pragma once
// Small rectangle and text helpers the map windows share.
#include <cstdint>
#include <string_view>

#include "ui/draw_list.hpp"
#include "ui/font.hpp"
#include "ui/ui_text_fit.hpp"

namespace vanto::worldmap::detail {

using ui::ltrb;
using ui::xywh;

// The translated text's width in the standard style at the size.
inline float text_width(ui::FontCell& fonts, std::uint32_t size, std::string_view text) {
    const std::size_t style = ui::game_text_style(fonts, size);
    auto held = fonts.hold();
    return static_cast<float>(ui::measure_ui_text(*held, style, text).width);
}

}  // namespace vanto::worldmap::detail
