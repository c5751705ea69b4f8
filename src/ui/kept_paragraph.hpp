#pragma once
// A paragraph whose wrapped lines their owner keeps at least as long as the
// draw list is read (a window that keeps its texts between frames): a run
// that fits is referred to from the list (DrawString::kept), not copied, so a
// long one makes no heap call; a shortened run is a new text and copied.
#include <cstdint>

#include "ui/draw_list.hpp"
#include "ui/ui_text_fit.hpp"

namespace vanto::ui {

class FontCell;

// Lines already wrapped to the rectangle's width (wrap_text_runs), as many as
// fit, placed as push_wrapped_paragraph places them.
void push_kept_wrapped_paragraph(UiDrawList& list, FontCell& fonts, std::uint32_t point_size, const UiRect& rect,
                                 float line_height, const RichText& kept_lines);

}  // namespace vanto::ui
