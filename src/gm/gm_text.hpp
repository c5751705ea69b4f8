#pragma once
// The GM window's text pieces: short texts formatted in place (a steady
// frame makes no heap call for its numbers) and texts placed as they are or
// centred in a box.
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <utility>

#include "ui/draw_list.hpp"
#include "ui/window_text.hpp"

namespace vanto::gm::gm_text {

struct Line {
    std::array<char, 96> text{};
    std::size_t size = 0;
    std::string_view view() const { return {text.data(), size}; }
};
template <class... A>
Line line(fmt::format_string<A...> f, A&&... a) {
    Line l;
    l.size = std::min(fmt::format_to_n(l.text.data(), l.text.size(), f, std::forward<A>(a)...).size, l.text.size());
    return l;
}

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
