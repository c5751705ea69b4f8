#pragma once
// The section header of a window's stat list (its rows are
// draw_inspect_stat_row's, window_text.hpp).
#include <string_view>

#include "ui/draw_list.hpp"

namespace vanto::ui {

class FontCell;

// A section's title (9 pt, gold) over a divider from `left` to `right`;
// `y` advances by 30.
void draw_stat_section_header(UiDrawList& list, FontCell& fonts, float left, float right, float& y,
                              std::string_view title);

}  // namespace vanto::ui
