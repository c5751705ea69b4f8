// The "Mouse & Keyboard" window: capturing a new key for a row (swapping with
// the action that held it), scrolling, restoring the defaults, and drawing.
#include <algorithm>
#include <cmath>
#include <string>

#include "gamesettings/settings_layout.hpp"
#include "gamesettings/settings_windows.hpp"
#include "gamesettings/window_text.hpp"
#include "ui/font.hpp"
#include "ui/key_names.hpp"
#include "ui/ui_icons.hpp"
#include "ui/ui_shapes.hpp"
#include "ui/ui_text_draw.hpp"

namespace vanto::gamesettings {
namespace key_binding_detail {

// A wheel notch moves the list this many rows.
constexpr std::size_t kWheelRows = 3;
constexpr float kListTop = 74;
constexpr float kRowHitInset = 2;  // a row takes the pointer within its height less this
constexpr std::uint32_t kButtonCell = 11, kButtonHoverCell = 12, kKeyCell = 0;

std::size_t max_scroll(std::size_t entries, std::size_t visible) { return entries > visible ? entries - visible : 0; }

void close_window(KeyBindingWindowState& s) {
    s.key_bindings_open = false;
    s.capture_row.reset();
    s.drag = ListDrag{};
}

// The binding pressed this frame: the lowest key code, else the first mouse
// button in the order left, right, middle.
std::optional<settings::BindingValue> pressed_binding(const ui::FrameInput& in) {
    for (std::size_t k = 1; k < ui::kKeyCount; ++k) {
        if ((in.keys[k] & ui::kKeyPressed) != 0) return settings::BindingValue{settings::kDeviceKey, static_cast<std::uint8_t>(k)};
    }
    const std::uint8_t buttons[] = {in.left, in.right, in.middle};
    for (std::uint8_t b = 0; b < 3; ++b) {
        if ((buttons[b] & ui::kButtonPressed) != 0) return settings::BindingValue{settings::kDeviceMouse, b};
    }
    return std::nullopt;
}

void save(SettingsTarget& target) {
    settings::save_key_bindings(target.client_root, target.bindings, target.handoffs.notice);
}

using ui::ltrb;

}  // namespace key_binding_detail

KeyBindingLayout key_binding_layout(std::uint32_t w, std::uint32_t h, bool touch) {
    using namespace key_binding_detail;
    KeyBindingLayout l;
    const float W = static_cast<float>(w), H = static_cast<float>(h);
    const float ww = std::min(W - 24, touch ? 820.0f : 620.0f);
    const float wh = touch ? H - 24 : std::min(H - 24, 720.0f);
    const float left = std::floor((W - ww) / 2), top = std::floor((H - wh) / 2);
    l.window = ui::UiRect::from_xywh(left, top, ww, wh);
    l.row_height = touch ? 44.0f : 30.0f;
    l.text_size = touch ? 12 : 10;
    const float button_h = touch ? 40.0f : 30.0f;
    l.visible_rows = static_cast<std::size_t>(std::max(1.0f, std::floor(std::max(l.row_height, wh - 138) / l.row_height)));
    l.list = ui::UiRect::from_xywh(left + 12, top + kListTop, ww - 34, static_cast<float>(l.visible_rows) * l.row_height);
    l.close_icon = ui::UiRect::from_xywh(left + ww - 36, top + 6, 28, 28);
    const float button_top = top + wh - 28 - button_h / 2;
    const float restore_w = touch ? 190.0f : 150.0f, close_w = touch ? 130.0f : 100.0f;
    l.restore_button = ui::UiRect::from_xywh(left + 12, button_top, restore_w, button_h);
    l.close_button = ui::UiRect::from_xywh(left + ww - 12 - close_w, button_top, close_w, button_h);
    return l;
}

void handle_key_binding_input(SettingsWindows& windows, SettingsTarget& target, const ui::FrameInput& input,
                              std::uint32_t w, std::uint32_t h) {
    using namespace key_binding_detail;
    KeyBindingWindowState& s = windows.bindings;
    if (!s.key_bindings_open) return;
    auto& list = target.bindings;
    if (s.capture_row) {
        if (ui::key_pressed(input, kKeyEscape)) {
            s.capture_row.reset();
            return;
        }
        const auto got = pressed_binding(input);
        if (!got) return;
        const std::size_t row = *s.capture_row;
        s.capture_row.reset();
        if (row >= list.size()) return;
        settings::KeyBinding& mine = list[row];
        for (std::size_t j = 0; j < list.size(); ++j) {
            if (j != row && list[j].device == got->device && list[j].code == got->code) {
                list[j].device = mine.device;
                list[j].code = mine.code;
            }
        }
        mine.device = got->device;
        mine.code = got->code;
        // The click that was taken must not also act on the window.
        s.drag = ListDrag{};
        save(target);
        return;
    }
    if (ui::key_pressed(input, kKeyEscape)) {
        close_window(s);
        return;
    }
    const KeyBindingLayout l = key_binding_layout(w, h, target.hud.touch_layout);
    const float x = static_cast<float>(input.cursor[0]), y = static_cast<float>(input.cursor[1]);
    const std::size_t top_limit = max_scroll(list.size(), l.visible_rows);
    s.binding_scroll = std::min(s.binding_scroll, top_limit);
    if (input.wheel != 0) {
        // Whole rows; a part of a notch that makes less than a row moves nothing.
        const auto rows = static_cast<std::int64_t>(ui::wheel_notches(input.wheel) * static_cast<float>(kWheelRows));
        const std::int64_t moved = static_cast<std::int64_t>(s.binding_scroll) - rows;
        s.binding_scroll = static_cast<std::size_t>(std::clamp<std::int64_t>(moved, 0, static_cast<std::int64_t>(top_limit)));
    }
    if ((input.left & ui::kButtonPressed) != 0) {
        s.drag = ListDrag{y, static_cast<float>(s.binding_scroll), DragPhase::pressed, ui::rect_contains_inclusive(l.list, x, y)};
    } else if ((input.left & ui::kButtonHeld) != 0 && s.drag.in_list && s.drag.phase != DragPhase::ended) {
        const float rows = std::trunc((s.drag.y_at_press - y) / l.row_height);
        if (rows != 0) s.drag.phase = DragPhase::dragging;
        const float to = std::clamp(s.drag.scroll_at_press + rows, 0.0f, static_cast<float>(top_limit));
        s.binding_scroll = static_cast<std::size_t>(to);
    }
    if ((input.left & ui::kButtonReleased) == 0) return;
    const bool was_drag = s.drag.phase == DragPhase::dragging;
    const bool had_press = s.drag.phase != DragPhase::ended;
    s.drag.phase = DragPhase::ended;
    if (!had_press) return;
    if (ui::rect_contains_inclusive(l.close_icon, x, y) || ui::rect_contains_inclusive(l.close_button, x, y)) {
        close_window(s);
        return;
    }
    if (ui::rect_contains_inclusive(l.restore_button, x, y)) {
        list = settings::key_action_names();
        save(target);
        return;
    }
    if (was_drag || x < l.list.left || x > l.list.right || y < l.list.top) return;
    const auto i = static_cast<std::size_t>((y - l.list.top) / l.row_height);
    if (i >= l.visible_rows) return;
    if (y - l.list.top - static_cast<float>(i) * l.row_height > l.row_height - kRowHitInset) return;
    const std::size_t row = s.binding_scroll + i;
    if (row < list.size()) s.capture_row = row;
}

void key_binding_window(ui::UiDrawList& list, const KeyBindingWindowState& state,
                        const std::vector<settings::KeyBinding>& bindings, bool touch, ui::FontCell& fonts,
                        std::uint32_t w, std::uint32_t h, ui::UiPoint pointer) {
    using namespace key_binding_detail;
    if (!state.key_bindings_open) return;
    const KeyBindingLayout l = key_binding_layout(w, h, touch);
    const ui::UiRect& win = l.window;
    const auto over = [&](const ui::UiRect& r) { return ui::rect_contains_inclusive(r, pointer.x, pointer.y); };
    // 1: shade and window.
    ui::push_quad_command(list, ui::UiRect::from_xywh(0, 0, static_cast<float>(w), static_cast<float>(h)), 0xB0000000);
    ui::push_quad_command(list, win, 0xFF070708);
    ui::draw_frame_panel(list, win, 40, 16);
    // 2: title and close icon.
    push_text_vcentered_left(list, fonts, touch ? 14 : 12, win.left + 14, ltrb(win.left, win.top, win.right, win.top + 40),
                             0xFFFFFFFF, "Mouse & Keyboard");
    ui::push_sprite_quad(list, "@inventory-icons.png", l.close_icon, ltrb(0, 1.0f / 3, 0.125f, 2.0f / 3),
                         over(l.close_icon) ? 0xFFFFFFFF : 0xFFC8C8C8);
    // 3: the hint.
    const char* hint = state.capture_row ? "Press a key or mouse button.  Esc cancels.  A key already in use swaps."
                       : touch           ? "Tap a row to change its key.  Drag to scroll."
                                         : "Click a row to change its key.  Scroll for more.";
    push_text_vcentered_left(list, fonts, touch ? 11 : 9, win.left + 14, ltrb(win.left, win.top + 40, win.right, l.list.top),
                             0xFFA8AAAC, hint);
    // 4: the rows.
    ui::push_quad_command(list, l.list, 0xFF030404);
    const float cell_w = std::clamp(0.34f * l.list.width, 110.0f, 200.0f);
    for (std::size_t i = 0; i < l.visible_rows; ++i) {
        const std::size_t row = state.binding_scroll + i;
        if (row >= bindings.size()) break;
        const ui::UiRect r = ui::UiRect::from_xywh(l.list.left, l.list.top + static_cast<float>(i) * l.row_height,
                                                   l.list.width, l.row_height);
        const bool waiting = state.capture_row == row;
        std::uint32_t fill = (row % 2 == 0) ? 0xFF262627 : 0xFF202021;
        if (waiting) fill = 0xFF2C2416;
        else if (!touch && over(r)) fill = 0xFF343536;
        ui::push_quad_command(list, ltrb(r.left, r.top, r.right, r.bottom - 2), fill);
        push_text_vcentered_left(list, fonts, l.text_size, r.left + 10, r, 0xFFE6E6E6, bindings[row].label,
                                 r.width - cell_w - 24);
        const ui::UiRect cell = ltrb(r.right - cell_w - 4, r.top + 2, r.right - 4, r.bottom - 4);
        ui::draw_slot_atlas_cell(list, kKeyCell, cell, 0xFFFFFFFF);
        const std::string name = waiting ? std::string("Press input...")
                                         : ui::key_display_name(bindings[row].device == settings::kDeviceMouse, bindings[row].code);
        push_text_centred(list, fonts, l.text_size, ui::kStandardStyleWord, cell, waiting ? 0xFFE6A23C : 0xFFFFFFFF, name);
    }
    // 5: the scroll bar.
    const ui::UiRect track = ui::UiRect::from_xywh(l.list.right + 6, l.list.top, 5, l.list.height);
    ui::push_quad_command(list, track, 0xFF141415);
    const std::size_t n = bindings.size(), top_limit = max_scroll(n, l.visible_rows);
    if (n > 0) {
        const float thumb = std::min(track.height, std::max(24.0f, static_cast<float>(l.visible_rows) * track.height /
                                                                        static_cast<float>(n)));
        const float at = top_limit > 0 ? static_cast<float>(std::min(state.binding_scroll, top_limit)) /
                                             static_cast<float>(top_limit)
                                       : 0.0f;
        ui::push_quad_command(list, ui::UiRect::from_xywh(track.left, track.top + (track.height - thumb) * at, 5, thumb),
                              0xFF6C6E70);
    }
    // 6: the buttons and the note between them.
    for (const auto& [rect, label] : {std::pair{l.restore_button, "Restore defaults"}, std::pair{l.close_button, "Close"}}) {
        ui::draw_slot_atlas_cell(list, !touch && over(rect) ? kButtonHoverCell : kButtonCell, rect, 0xFFFFFFFF);
        push_text_centred(list, fonts, l.text_size, ui::kStandardStyleWord, rect, 0xFFF0F0F0, label);
    }
    push_text_centred(list, fonts, touch ? 11 : 9, ui::kStandardStyleWord,
                      ltrb(l.restore_button.right, l.restore_button.top, l.close_button.left, l.close_button.bottom),
                      0xFF8C8E90, "Changes save automatically");
}

bool update_settings_windows(SettingsWindows& windows, SettingsTarget& target, const ui::FrameInput& input,
                             std::uint32_t w, std::uint32_t h) {
    if (windows.bindings.key_bindings_open) {
        handle_key_binding_input(windows, target, input, w, h);
        return true;
    }
    if (windows.editor.working) {
        handle_hud_editor_input(windows, target, input, w, h);
        return true;
    }
    if (windows.settings.settings_open) {
        handle_settings_window_input(windows, target, input, w, h);
        return true;
    }
    return false;
}

}  // namespace vanto::gamesettings
