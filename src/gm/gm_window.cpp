#include "gm/gm_window.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>

#include "game/draw_list.hpp"
#include "game/game_state.hpp"
#include "game/state_lookups.hpp"
#include "gm/gm_views.hpp"
#include "gm/gm_text.hpp"
#include "hud/hud.hpp"
#include "ui/edit_state.hpp"
#include "ui/font.hpp"
#include "ui/input_gate.hpp"
#include "ui/pointer_tests.hpp"
#include "ui/window_buttons.hpp"
#include "ui/window_text.hpp"

namespace vanto::gm {

namespace {

using namespace gm_text;

constexpr std::uint32_t kGold = 0xFFD5B479u;
constexpr std::uint32_t kTabFill = 0xF0463A22u;
constexpr std::uint32_t kActiveFill = 0xFF634C2Cu;
constexpr std::uint32_t kShadow = 0xC0000000u;
constexpr float kDragSlop = 8.0f;
constexpr float kWheelFactor = 0.4f;
constexpr std::string_view kPanelImage = "@field-npc.png";
constexpr std::string_view kActionsImage = "@field-actions.png";



const rules::ItemTable* item_table_of(const game::GameState& s) { return s.logic ? &s.logic->items : nullptr; }

bool inside(const ui::UiRect& r, float x, float y) { return ui::rect_contains_inclusive(r, x, y); }

// The window's own clicks: the release and the press that began it on the
// same target, and no drag.
struct Click {
    bool released = false;
    bool moved = false;
    std::optional<ui::UiPoint> press;
    ui::UiPoint pointer;
    bool on(const ui::UiRect& r) const {
        return released && ui::gm_tool_button_clicked(ui::ClickRecord{true, pointer, press}, moved, r);
    }
};

void leave_fields(const GmWindowFrame& f) { end_gm_field(f.summon, f.entry); }

void view_click(const GmWindowFrame& f, const GmWindowLayout& l, const Click& c, GmWindowActions& actions) {
    GmWindowState& w = f.window;
    if (w.all_commands) {
        const auto row =
            ui::gm_command_row_clicked(ui::ClickRecord{true, c.pointer, c.press}, l.content, w.view_scroll, c.moved);
        if (!row) return;
        close_gm_window(f);
        actions.chat_line(gm_row_chat_text(*row));
        return;
    }
    const GmGrid grid{l.content, l.row_height, l.columns};
    const auto hit =
        hit_gm_button_grid(0, kGmButtons.size() - 1, grid, w.view_scroll, c.pointer, c.press, c.moved);
    if (!hit) return;
    const GmButton& b = kGmButtons[*hit];
    if (gm_button_is_chat_line(b)) {
        w.confirming.reset();
        close_gm_window(f);
        actions.chat_line(b.command);
        return;
    }
    if (gm_button_needs_confirm(*hit)) {
        const bool second = w.confirming == *hit && f.now - w.confirm_at < kGmConfirmWindow;
        if (!second) {
            w.confirming = static_cast<std::uint8_t>(*hit);
            w.confirm_at = f.now;
            return;
        }
    }
    w.confirming.reset();
    actions.run_command(b.command);
}

struct SummonSend {
    static void send(void* owner, const GmBytes& request) { static_cast<GmWindowActions*>(owner)->send_summon(request); }
};

}  // namespace

GmWindowLayout gm_window_layout(float width, float height, bool touch) {
    GmWindowLayout l;
    const float pw = std::min(width - 16.0f, touch ? 820.0f : 620.0f);
    const float ph = touch ? height - 12.0f : std::min(height - 16.0f, 460.0f);
    const float left = std::floor((width - pw) / 2), top = std::floor((height - ph) / 2);
    const float right = left + pw, bottom = top + ph;
    l.panel = ui::ltrb(left, top, right, bottom);
    l.content = ui::ltrb(left + 10, top + 46, right - 10, bottom - 10);
    l.close_area = ui::ltrb(right - 50, top + 2, right - 2, top + 40);
    l.close_icon = ui::ltrb(right - 37, top + 10, right - 15, top + 32);
    l.second_tab = ui::ltrb(right - 200, top + 6, right - 60, top + 36);
    l.item_tab = ui::ltrb(right - 350, top + 6, right - 210, top + 36);
    l.row_height = touch ? 46.0f : 34.0f;
    l.columns = pw >= 700.0f ? 3 : 2;
    return l;
}

std::optional<ui::UiRect> gm_button_rect(const game::GameState& state, const hud::HudView& view,
                                         const ui::InputGate& gate, std::uint32_t user_level, std::uint32_t width,
                                         std::uint32_t height) {
    if (user_level < kGmUserLevel || state.chat.editing) return std::nullopt;
    if (ui::is_ui_capturing_input(gate, width, height)) return std::nullopt;
    const ui::UiRect m = hud::menu_button_rect(view, width, height);
    float base = m.bottom;
    if (const auto s = hud::hud_button_stack_rect(view, width, height); s && m.right > s->left && s->right > m.left)
        base = std::max(s->bottom, m.bottom);
    const float w = view.touch_layout ? 52.0f : 44.0f, h = view.touch_layout ? 40.0f : 34.0f;
    return ui::UiRect::from_xywh(std::floor(m.left + (m.width - w) / 2), std::floor(base + 8.0f), w, h);
}

void close_gm_window(const GmWindowFrame& f) {
    leave_fields(f);
    wipe_gm_password(f.summon, f.entry);
    f.window.window_open = false;
    f.window.confirming.reset();
}

bool gm_window_input(const GmWindowFrame& f, const ui::FrameInput& in, std::optional<ui::UiRect> button,
                     GmWindowActions& actions) {
    GmWindowState& w = f.window;
    const float px = static_cast<float>(in.cursor[0]), py = static_cast<float>(in.cursor[1]);
    const bool pressed = ui::button_pressed(in.left), released = ui::button_released(in.left);
    const bool down = ui::button_down(in.left);
    if (!w.window_open) {
        if (!button) {
            w.press_active = 0;
            return false;
        }
        if (pressed && inside(*button, px, py)) {
            w.press_active = 1;
            w.press_x = px;
            w.press_y = py;
            return true;
        }
        if (released && w.press_active != 0) {
            w.press_active = 0;
            if (inside(*button, px, py) && inside(*button, w.press_x, w.press_y)) {
                w.window_open = true;
                w.view_scroll = 0;
            }
            return true;
        }
        return false;
    }
    if (f.user_level < kGmUserLevel) {
        close_gm_window(f);
        return false;
    }
    if (ui::key_pressed(in, platform::kKeyEscape)) {
        if (f.summon.focused()) leave_fields(f);
        else close_gm_window(f);
        return true;
    }
    if (w.item_tab && f.user_level < kMasterUserLevel) {
        leave_fields(f);
        w.item_tab = false;
    }
    const GmWindowLayout l = gm_window_layout(f.width, f.height, f.touch);
    const GmSender sender{&SummonSend::send, &actions};
    const auto follow_press = [&](float scroll) {
        if (pressed) {
            w.press_active = 1;
            w.press_x = px;
            w.press_y = py;
            w.moved = false;
            w.drag_active = 1;
            w.drag_start_y = py;
            w.scroll_at_drag = scroll;
        }
        if (down && w.drag_active != 0 && std::abs(w.drag_start_y - py) > kDragSlop) w.moved = true;
    };
    const auto summon_input = [&](bool release) {
        const GmSummonInput si{in, l.content, release, w.moved, w.drag_active != 0, w.drag_start_y, w.scroll_at_drag};
        search_gm_items(f.summon, f.entry, item_table_of(f.state), f.state.gm_tool, si, sender);
    };
    if (w.item_tab && !released) {
        follow_press(f.summon.list_scroll);
        summon_input(false);
        return true;
    }
    if (!w.item_tab) {
        const float content = w.all_commands ? kGmCommandListHeight
                                             : gm_buttons_height(GmGrid{l.content, l.row_height, l.columns});
        const float most = std::max(content - l.content.height, 0.0f);
        follow_press(w.view_scroll);
        if (down && w.drag_active != 0 && w.moved)
            w.view_scroll = std::clamp(w.drag_start_y + w.scroll_at_drag - py, 0.0f, most);
        if (in.wheel != 0)
            w.view_scroll = std::clamp(w.view_scroll - kWheelFactor * static_cast<float>(in.wheel), 0.0f, most);
    }
    if (released) {
        Click c{true, w.moved, std::nullopt, ui::UiPoint{px, py}};
        if (w.press_active != 0) c.press = ui::UiPoint{w.press_x, w.press_y};
        w.press_active = 0;
        w.drag_active = 0;
        if (c.on(l.close_area)) {
            close_gm_window(f);
        } else if (f.user_level >= kMasterUserLevel && c.on(l.item_tab)) {
            if (w.item_tab) leave_fields(f);
            w.item_tab = !w.item_tab;
        } else if (c.on(l.second_tab)) {
            if (w.item_tab) {
                w.item_tab = false;
                leave_fields(f);
            } else {
                w.all_commands = !w.all_commands;
            }
            w.view_scroll = 0;
        } else if (w.item_tab) {
            summon_input(true);
            w.moved = false;
        } else {
            view_click(f, l, c, actions);
        }
    }
    return true;
}

void draw_gm_window(ui::UiDrawList& list, ui::FontCell& fonts, const GmWindowFrame& f,
                    std::optional<ui::UiRect> button) {
    const GmWindowState& w = f.window;
    const float W = f.width, H = f.height;
    if (!w.window_open) {
        if (button) {
            const ui::UiRect& b = *button;
            ui::push_bordered_rect(list, b, w.press_active != 0 ? kTabFill : 0xD01A1E21u, kGold);
            const std::size_t s13 = ui::game_text_style(fonts, 13);
            const ui::TextExtent e = ui::measure_window_text(fonts, s13, "GM");
            const float x = std::floor(b.left + (b.width - e.width) / 2), y = std::floor(b.top + (b.height - e.height) / 2);
            push_text(list, "GM", s13, x + 1, y + 1, kShadow);
            push_text(list, "GM", s13, x, y, kGold);
            const std::uint32_t v = f.state.visibility_word;
            const std::string_view label = (v & game::kOwnHiddenBit) != 0        ? "HIDDEN"
                                           : (v & game::kOwnTranslucentBit) != 0 ? "INVISIBLE"
                                                                                 : "";
            if (!label.empty()) {
                const std::size_t s9 = ui::game_text_style(fonts, 9);
                const float lx = std::floor(b.left + (b.width - ui::measure_window_text(fonts, s9, label).width) / 2);
                push_text(list, label, s9, lx + 1, b.bottom + 3, kShadow);
                push_text(list, label, s9, lx, b.bottom + 2, 0xFF9CE4FFu);
            }
        }
    } else {
        const GmWindowLayout l = gm_window_layout(W, H, f.touch);
        ui::push_quad_command(list, ui::ltrb(0, 0, W, H), 0x80000000u);
        ui::push_sprite_quad(list, kPanelImage, l.panel, ui::ltrb(0, 0, 1, 1), 0xFFFFFFFFu);
        ui::push_bordered_rect(list, l.panel, 0x12000000u, 0xFF514532u);
        const ui::DrawString title = ui::format_draw_string("GM TOOLS  (level {})", f.user_level);
        push_text(list, title.view(), ui::game_text_style(fonts, 14), l.panel.left + 14, l.panel.top + 12, kGold);
        ui::push_sprite_quad(list, kActionsImage, l.close_icon, ui::ltrb(0.798246f, 0.035088f, 0.964115f, 0.200957f),
                             kGold);
        ui::push_quad_command(list, ui::ltrb(l.panel.left, l.panel.top + 42, l.panel.right, l.panel.top + 43),
                              0x60D5B479u);
        ui::push_bordered_rect(list, l.second_tab, kTabFill, kGold);
        const std::size_t s11 = ui::game_text_style(fonts, 11);
        if (f.user_level >= kMasterUserLevel) {
            ui::push_bordered_rect(list, l.item_tab, w.item_tab ? kActiveFill : kTabFill, kGold);
            push_centred(list, fonts, s11, l.item_tab, "Item summon", w.item_tab ? 0xFFE9E4D8u : kGold);
        }
        push_centred(list, fonts, s11, l.second_tab, w.item_tab || w.all_commands ? "Buttons" : "All commands", kGold);
        if (w.item_tab)
            draw_gm_summon_tab(list, fonts, f.summon, item_table_of(f.state), f.state.gm_tool, l.content);
        else if (w.all_commands)
            draw_gm_command_list(list, fonts, l.content, w.view_scroll, f.touch);
        else
            draw_gm_buttons_view(list, fonts, GmGrid{l.content, l.row_height, l.columns}, w.view_scroll, f.touch,
                                 w.confirming && f.now - w.confirm_at < kGmConfirmWindow
                                     ? std::optional<std::size_t>(*w.confirming)
                                     : std::nullopt);
    }
    const game::GmToolState& tool = f.state.gm_tool;
    if (tool.warning) {
        const float top = 0.28f * H;
        ui::push_quad_command(list, ui::ltrb(0, top, W, top + 34), 0x90A01010u);
        const std::size_t s16 = ui::game_text_style(fonts, 16);
        const float tw = ui::measure_window_text(fonts, s16, "WARNING").width;
        push_text(list, "WARNING", s16, std::floor((W - tw) / 2), top + 8, 0xFFFFF0E0u);
    }
    if (tool.password_lock) {
        const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(f.now - tool.password_lock->arrived);
        const std::int64_t remaining = std::int64_t{tool.password_lock->seconds} - elapsed.count();
        if (remaining > 0) {
            const ui::DrawString digits = ui::format_draw_string("{}", remaining);
            const std::size_t s24 = ui::game_text_style(fonts, 24);
            const float tw = ui::measure_window_text(fonts, s24, digits.view()).width;
            push_text(list, digits.view(), s24, std::floor((W - tw) / 2), 0.36f * H, 0xFFFFD27Au);
        }
    }
}

}  // namespace vanto::gm
