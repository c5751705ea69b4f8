#pragma once
// The GM window's text pieces: texts placed as they are or centred in a box
// (short texts with numbers are formatted in place, ui::format_draw_string).
#include <cmath>
#include <cstdint>
#include <string_view>
#include <utility>

#include "ui/draw_format.hpp"
#include "ui/draw_list.hpp"
#include "ui/window_text.hpp"

namespace vanto::gm::gm_text {

inline void push_text(ui::UiDrawList& list, ui::DrawString text, std::size_t style, float x, float y,
                      std::uint32_t colour) {
    list.emplace_back(ui::TextCmd{std::move(text), style, x, y, colour});
}
// Centred both ways in the box, at whole pixels.
inline void push_centred(ui::UiDrawList& list, ui::FontCell& fonts, std::size_t style, const ui::UiRect& box,
                         std::string_view text, std::uint32_t colour) {
    const ui::TextExtent e = ui::measure_window_text(fonts, style, text);
    push_text(list, ui::DrawString(text), style, std::floor(box.left + (box.width - e.width) / 2),
              std::floor(box.top + (box.height - e.height) / 2), colour);
}

}  // namespace vanto::gm::gm_text
