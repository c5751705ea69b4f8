#pragma once
// The modal number pad an amount is typed on: a veil over the screen, the
// title, the value box, twelve keys, Cancel and the confirm button. It draws
// the rectangles of `digit_keypad_layout`, which `edit_digit_field` reads.
#include <cstdint>
#include <string_view>

#include "ui/draw_list.hpp"

namespace vanto::ui {

class FontCell;

void draw_amount_keypad(UiDrawList& list, FontCell& fonts, std::uint32_t width, std::uint32_t height,
                        std::string_view title, std::string_view value, std::string_view confirm_label);

}  // namespace vanto::ui
