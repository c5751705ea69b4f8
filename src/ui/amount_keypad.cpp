#include "ui/amount_keypad.hpp"

#include "ui/text_templates.hpp"
#include "ui/window_text.hpp"

namespace vanto::ui {

void draw_amount_keypad(UiDrawList& list, FontCell& fonts, std::uint32_t width, std::uint32_t height,
                        std::string_view title, std::string_view value, std::string_view confirm_label) {
    const float W = static_cast<float>(width);
    const float H = static_cast<float>(height);
    const DigitKeypadLayout k = digit_keypad_layout(width, height);
    push_quad_command(list, xywh(0, 0, W, H), 0xC5000000);
    push_bordered_rect(list, xywh(k.panel_left, k.panel_top, k.panel_width, k.panel_height), 0xFF181C20, 0xFFB5A580);
    draw_keypad_key_label(list, fonts, k.panel_left + 10, k.panel_top + 4, title);
    push_bordered_rect(list, xywh(k.keys_left, k.panel_top + 43, k.inner_width, 38), 0xFF090C10, 0xFF646D76);
    draw_keypad_key_label(list, fonts, k.keys_left, k.panel_top + 43, value.empty() ? std::string_view("0") : value);
    for (std::size_t i = 0; i < std::size(kDigitKeypadLabels); ++i) {
        const float left = k.keys_left + static_cast<float>(i % 3) * k.inner_width / 3;
        const float top = k.keys_top + static_cast<float>(i / 3) * k.row_pitch;
        push_bordered_rect(list, xywh(left, top, k.key_width, k.key_height), 0xFF303A44, 0xFF657586);
        draw_keypad_key_label(list, fonts, left, top, kDigitKeypadLabels[i]);
    }
    const float button_height = k.buttons_bottom - k.buttons_top;
    push_bordered_rect(list, xywh(k.cancel_left, k.buttons_top, k.button_width, button_height), 0xFF30363B, 0xFFA99975);
    draw_keypad_key_label(list, fonts, k.cancel_left, k.buttons_top, "Cancel");
    push_bordered_rect(list, xywh(k.confirm_left, k.buttons_top, k.button_width, button_height), 0xFF614C2A, 0xFFA99975);
    draw_keypad_key_label(list, fonts, k.confirm_left, k.buttons_top, confirm_label);
}

}  // namespace vanto::ui
