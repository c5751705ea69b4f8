#include "ui/pointer_tests.hpp"

namespace vanto::ui {

namespace {

// Released on the rectangle with the press recorded on it too.
bool pressed_and_released_on(const ClickRecord& click, const UiRect& rect) {
    return click.clicked && click.press_start && rect_contains_inclusive(rect, click.pointer) &&
           rect_contains_inclusive(rect, *click.press_start);
}

}  // namespace

bool quest_button_clicked(const ClickRecord& click, bool enabled, bool blocked, const UiRect& rect) {
    return enabled && !blocked && is_click_in_rect(click, rect);
}

bool battlefield_button_clicked(const ClickRecord& click, bool enabled, const UiRect& rect) {
    return enabled && is_click_in_rect(click, rect);
}

bool style_card_button_clicked(const ClickRecord& click, bool enabled, const UiRect& rect) {
    return enabled && pressed_and_released_on(click, rect);
}

bool gm_tool_button_clicked(const ClickRecord& click, bool blocked, const UiRect& rect) {
    return !blocked && pressed_and_released_on(click, rect);
}

std::optional<std::size_t> gm_command_row_clicked(const ClickRecord& click, const UiRect& area, float scroll,
                                                  bool blocked, std::size_t rows) {
    if (blocked) return std::nullopt;
    for (std::size_t i = 0; i < rows; ++i) {
        const float top = area.top + static_cast<float>(i) * kGmCommandRowPitch - scroll;
        if (top < area.top - 1 || top + kGmCommandRowHeight > area.bottom + 1) continue;
        if (pressed_and_released_on(click, ltrb(area.left, top, area.left + area.width, top + kGmCommandRowHeight)))
            return i;
    }
    return std::nullopt;
}

}  // namespace vanto::ui
