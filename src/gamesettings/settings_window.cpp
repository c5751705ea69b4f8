// The settings window: the current option of each row, applying a choice
// (saved at once), the window's input and its drawing.
#include <algorithm>
#include <cmath>

#include "gamesettings/settings_layout.hpp"
#include "gamesettings/settings_windows.hpp"
#include "gamesettings/window_text.hpp"
#include "ui/font.hpp"
#include "ui/ui_text_draw.hpp"

namespace vanto::gamesettings {
namespace settings_window_detail {

using settings::ClientOptions;

std::uint8_t byte(std::size_t v) { return static_cast<std::uint8_t>(v); }

// "Quality" shows "Maximum" only while every value the preset sets is at its top.
bool quality_is_maximum(const ClientOptions& o) {
    return o.resolution_3d == 4 && o.shadows == 3 && o.post_effects && o.bloom && o.sharpen != 0 && o.frame_rate == 2;
}

void close_settings(SettingsWindowState& s) {
    s.settings_open = false;
    s.drag = ListDrag{};
}

// Colours of the window.
constexpr std::uint32_t kGold = 0xFFD5B479;
constexpr std::uint32_t kScreenShade = 0xB0040506;
constexpr std::uint32_t kWindowShade = 0xB80B0E11;
constexpr std::uint32_t kWindowBorder = 0xFF3A3F45;
constexpr std::uint32_t kLine = 0xFF2A2F35;
constexpr std::uint32_t kSubtitle = 0xFFA8ACAC;
constexpr std::uint32_t kSelectedTextStyle = 33;

using ui::ltrb;

}  // namespace settings_window_detail

std::optional<std::size_t> settings_current_option(const settings::HudSettings& hud, std::uint32_t row_id) {
    const settings::ClientOptions& o = hud.options;
    switch (row_id) {
        case 0: return hud.touch_layout ? 1 : 0;
        case 1: return o.interface_size;
        case 2: return o.language;
        case 3: return o.ui_font;
        case 6: return o.joystick_floating ? 1 : 0;
        case 7: return o.joystick_size;
        case 8: return o.shadows;
        case 9: return settings_window_detail::quality_is_maximum(o) ? 1 : 0;
        case 10: return o.resolution_3d;
        case 11: return o.frame_rate;
        case 12: return o.character_simple ? 1 : 0;
        case 13: return o.hide_skill_effect ? 1 : 0;
        case 14: return o.hide_own_skill_effect ? 1 : 0;
        case 15: return o.post_effects ? 1 : 0;
        case 16: return o.sharpen;
        case 17: return o.bloom ? 1 : 0;
        case 18: return o.vivid ? 1 : 0;
        case 19: return o.chat_on_screen ? 1 : 0;
        case 20: return o.chat_lines < 5 ? 0 : o.chat_lines < 8 ? 1 : 2;
        case 22: return o.kill_feed ? 1 : 0;
        case 23: return o.own_hp_bar ? 1 : 0;
        case 24: return o.private_stats ? 1 : 0;
        case 25: return o.sound_effects;
        case 26: return o.sound_environment;
        case 27: return o.sound_music;
        default: return std::nullopt;  // 4, 5 and 21 open other windows
    }
}

void apply_settings_choice(SettingsWindows& windows, SettingsTarget& target, std::uint32_t row_id, std::size_t index) {
    using settings_window_detail::byte;
    settings::HudSettings& hud = target.hud;
    settings::ClientOptions& o = hud.options;
    const SettingsHandoffs& hand = target.handoffs;
    const bool on = index == 1;
    switch (row_id) {
        case 0:
            if (hand.end_movement) hand.end_movement();
            hud.touch_layout = index != 0;
            if (hand.clear_touch_input) hand.clear_touch_input();
            break;
        case 1: o.interface_size = byte(std::min<std::size_t>(index, 3)); break;
        case 2: o.language = byte(std::min<std::size_t>(index, 4)); break;
        case 3: o.ui_font = byte(std::min<std::size_t>(index, 3)); break;
        case 4:
            settings_window_detail::close_settings(windows.settings);
            start_hud_editor(windows.editor, hud);
            break;
        case 5:
            settings_window_detail::close_settings(windows.settings);
            windows.bindings.key_bindings_open = true;
            windows.bindings.capture_row.reset();
            windows.bindings.drag = ListDrag{};
            break;
        case 6:
            o.joystick_floating = index != 0;
            if (hand.forget_joystick_anchor) hand.forget_joystick_anchor();
            break;
        case 7: o.joystick_size = byte(std::min<std::size_t>(index, 2)); break;
        case 8: o.shadows = byte(std::min<std::size_t>(index, 3)); break;
        case 9:
            o.resolution_3d = on ? 4 : 0;
            o.shadows = on ? 3 : 1;
            o.post_effects = true;
            o.sharpen = 1;
            o.bloom = true;
            o.vivid = true;
            o.frame_rate = 2;
            break;
        case 10: o.resolution_3d = byte(std::min<std::size_t>(index, 4)); break;
        case 11: o.frame_rate = byte(std::min<std::size_t>(index, 2)); break;
        case 12: o.character_simple = on; break;
        case 13: o.hide_skill_effect = on; break;
        case 14: o.hide_own_skill_effect = on; break;
        case 15: o.post_effects = on; break;
        case 16: o.sharpen = byte(std::min<std::size_t>(index, 2)); break;
        case 17: o.bloom = on; break;
        case 18: o.vivid = on; break;
        case 19: o.chat_on_screen = on; break;
        case 20: o.chat_lines = index == 0 ? 3 : index == 1 ? 6 : 9; break;
        case 21:
            settings_window_detail::close_settings(windows.settings);
            if (hand.open_auto_potion) hand.open_auto_potion();
            break;
        case 22: o.kill_feed = on; break;
        case 23: o.own_hp_bar = on; break;
        case 24: o.private_stats = on; break;
        case 25: o.sound_effects = byte(std::min<std::size_t>(index, 4)); break;
        case 26: o.sound_environment = byte(std::min<std::size_t>(index, 4)); break;
        case 27: o.sound_music = byte(std::min<std::size_t>(index, 4)); break;
        default: return;
    }
    if (hand.apply_sound) hand.apply_sound(o);
    settings::save_options_file(hud);
}

void handle_settings_window_input(SettingsWindows& windows, SettingsTarget& target, const ui::FrameInput& input,
                                  std::uint32_t w, std::uint32_t h) {
    using namespace settings_window_detail;
    SettingsWindowState& s = windows.settings;
    if (!s.settings_open) return;
    if (ui::key_pressed(input, kKeyEscape)) {
        close_settings(s);
        if (target.handoffs.close_skill_window) target.handoffs.close_skill_window();
        return;
    }
    const float W = static_cast<float>(w), H = static_cast<float>(h);
    const float x = static_cast<float>(input.cursor[0]), y = static_cast<float>(input.cursor[1]);
    SettingsLayout l = settings_window_layout(W, H, s.settings_tab, s.settings_scroll);
    s.settings_scroll = l.scroll;
    if (input.wheel != 0 && ui::rect_contains_inclusive(l.list, x, y)) {
        s.settings_scroll = std::clamp(s.settings_scroll - ui::wheel_notches(input.wheel) * l.row_pitch, 0.0f,
                                       l.max_scroll);
    }
    if (ui::button_pressed(input.left)) {
        s.drag = ListDrag{y, s.settings_scroll, DragPhase::pressed, ui::rect_contains_inclusive(l.list, x, y)};
    } else if (ui::button_held(input.left) && s.drag.in_list && s.drag.phase != DragPhase::ended) {
        if (std::fabs(y - s.drag.y_at_press) > kSettingsDragThreshold) s.drag.phase = DragPhase::dragging;
        if (s.drag.phase == DragPhase::dragging) {
            s.settings_scroll = std::clamp(s.drag.scroll_at_press - (y - s.drag.y_at_press), 0.0f, l.max_scroll);
        }
    }
    if (!ui::button_released(input.left)) return;
    const bool was_drag = s.drag.phase == DragPhase::dragging;
    const bool had_press = s.drag.phase != DragPhase::ended;
    s.drag.phase = DragPhase::ended;
    if (was_drag || !had_press) return;
    if (ui::rect_contains_inclusive(l.close_button, x, y)) {
        close_settings(s);
        return;
    }
    for (std::size_t k = 0; k < kSettingsTabCount; ++k) {
        if (ui::rect_contains_inclusive(l.tabs[k], x, y)) {
            s.settings_tab = static_cast<std::uint8_t>(k);
            s.settings_scroll = 0;
            return;
        }
    }
    l = settings_window_layout(W, H, s.settings_tab, s.settings_scroll);
    if (const auto hit = settings_hit_test(l, s.settings_tab, x, y)) {
        apply_settings_choice(windows, target, settings_tab(s.settings_tab).rows[hit->row].id, hit->option);
    }
}

void settings_window(ui::UiDrawList& list, const SettingsWindowState& state, const settings::HudSettings& hud,
                     ui::FontCell& fonts, std::uint32_t w, std::uint32_t h, ui::UiPoint pointer) {
    using namespace settings_window_detail;
    if (!state.settings_open) return;
    const float W = static_cast<float>(w), H = static_cast<float>(h);
    const SettingsLayout l = settings_window_layout(W, H, state.settings_tab, state.settings_scroll);
    const SettingsTab& tab = settings_tab(state.settings_tab);
    const ui::UiRect full{0, 1, 0, 1, 1, 1};
    const auto over = [&](const ui::UiRect& r) { return ui::rect_contains_inclusive(r, pointer.x, pointer.y); };

    // 1-2: shade and window.
    ui::push_quad_command(list, ui::UiRect::from_xywh(0, 0, W, H), kScreenShade);
    const ui::UiRect& win = l.window;
    ui::push_sprite_quad(list, "@field-npc.png", win, full, 0xFFFFFFFF);
    ui::push_quad_command(list, win, kWindowShade);
    ui::push_bordered_rect(list, win, 0, kWindowBorder);
    ui::push_quad_command(list, ltrb(win.left, win.top, win.right, win.top + 2), kGold);

    // 3: header.
    const ui::UiRect& hd = l.header;
    const float icon_top = hd.top + std::floor((hd.height - 24) / 2);
    ui::push_sprite_quad(list, "@settings-icons.png", ui::UiRect::from_xywh(win.left + 20, icon_top, 24, 24),
                         ui::UiRect{5.0f / 6, 1, 0, 1, 1.0f / 6, 1}, kGold);
    push_text_vcentered_left(list, fonts, 15, win.left + 52, hd, kGold, "Settings");
    const ui::UiRect& cb = l.close_button;
    const bool close_hover = over(cb);
    if (close_hover) ui::push_quad_command(list, cb, 0x18FFFFFF);
    const float ccx = cb.left + cb.width / 2, ccy = cb.top + cb.height / 2;
    ui::push_sprite_quad(list, "@field-actions.png", ui::UiRect::from_xywh(ccx - 11, ccy - 11, 22, 22),
                         ltrb(0.798f, 0.035f, 0.964f, 0.201f), close_hover ? 0xFFFFE7B0 : kGold);

    // 4: navigation.
    ui::push_quad_command(list, ltrb(win.left, hd.bottom - 1, win.right, hd.bottom), kLine);
    ui::push_quad_command(list, l.nav, 0x60000000);
    ui::push_quad_command(list, ltrb(l.nav.right - 1, l.nav.top, l.nav.right, l.nav.bottom), kLine);
    const std::uint32_t nav_size = l.nav.width < 150 ? 10 : 11;
    for (std::size_t k = 0; k < kSettingsTabCount; ++k) {
        const ui::UiRect& b = l.tabs[k];
        const bool selected = k == state.settings_tab;
        if (selected) {
            ui::push_quad_command(list, b, 0xFF2B2416);
            ui::push_quad_command(list, ltrb(b.left, b.top + 6, b.left + 3, b.bottom - 6), kGold);
        } else if (over(b)) {
            ui::push_quad_command(list, b, 0x14FFFFFF);
        }
        const float side = std::min(0.48f * b.height, 22.0f);
        const float icx = b.left + 22, icy = b.top + b.height / 2;
        const float u = static_cast<float>(k) / 6;
        ui::push_sprite_quad(list, "@settings-icons.png", ui::UiRect::from_xywh(icx - side / 2, icy - side / 2, side, side),
                             ui::UiRect{u, u + 1.0f / 6, 0, 1, 1.0f / 6, 1}, selected ? kGold : 0xFFB9BCC0);
        push_text_vcentered_left(list, fonts, nav_size, b.left + 42, b, selected ? 0xFFFFEBC2 : 0xFFB9BCC0,
                                 settings_tab(k).title);
    }

    // 5: content header.
    const float gap = l.list.top - hd.bottom;
    if (gap < 50) {
        const float title_w = measure_game_text(fonts, 12, tab.title);
        ui::push_text_at(list, fonts, 12, l.list.left, hd.bottom + 8, 0xFFE9E4D8, std::string(tab.title));
        const float sub_h = text_line_height(fonts, 9), title_h = text_line_height(fonts, 12);
        ui::push_text_at(list, fonts, 9, l.list.left + title_w + 12, hd.bottom + 8 + (title_h - sub_h) / 2, kSubtitle,
                         std::string(tab.subtitle));
    } else {
        ui::push_text_at(list, fonts, 14, l.list.left, hd.bottom + 12, 0xFFE9E4D8, std::string(tab.title));
        ui::push_text_at(list, fonts, 9, l.list.left, hd.bottom + 12 + text_line_height(fonts, 14) + 2, kSubtitle,
                         std::string(tab.subtitle));
    }

    // 6: rows, clipped to the list.
    ui::UiDrawList rows;
    const float P = l.row_pitch;
    for (std::size_t r = 0; r < tab.rows.size(); ++r) {
        const SettingsRow& row = tab.rows[r];
        const float top = l.list.top + static_cast<float>(r) * P - l.scroll;
        if (top + P < l.list.top || top > l.list.bottom) continue;
        const auto rects = settings_option_rects(l, r, row.options.size());
        const float text_w = std::max(0.0f, rects.front().left - 12 - l.list.left);
        push_text_vcentered_left(rows, fonts, 11, l.list.left, ltrb(l.list.left, top, l.list.left + text_w, top + P / 2),
                                 0xFFECE6DA, row.label, text_w);
        push_text_vcentered_left(rows, fonts, 9, l.list.left, ltrb(l.list.left, top + P / 2, l.list.left + text_w, top + P),
                                 kSubtitle, row.subtitle, text_w);
        if (r + 1 < tab.rows.size()) {
            ui::push_quad_command(rows, ltrb(l.list.left, top + P - 1, l.list.right, top + P), 0x1CFFFFFF);
        }
        if (row.options.size() == 1) {
            const ui::UiRect& b = rects.front();
            ui::push_bordered_rect(rows, b, over(b) ? 0xFF3A3020 : 0xFF262016, kGold);
            push_text_centred(rows, fonts, 10, ui::kStandardStyleWord, b, kGold, row.options.front());
            continue;
        }
        const ui::UiRect strip = ltrb(rects.front().left, rects.front().top, rects.back().right, rects.back().bottom);
        ui::push_bordered_rect(rows, strip, 0xFF0F1316, 0xFF39414A);
        const auto current = settings_current_option(hud, row.id);
        for (std::size_t o = 0; o < rects.size(); ++o) {
            const ui::UiRect& b = rects[o];
            const bool sel = current && *current == o;
            if (sel) {
                ui::push_quad_command(rows, ltrb(b.left + 3, b.top + 3, b.right - 3, b.bottom - 3), kGold);
            } else {
                if (over(b)) ui::push_quad_command(rows, b, 0x16FFFFFF);
                const bool prev_sel = current && o > 0 && *current == o - 1;
                if (o > 0 && !prev_sel) ui::push_quad_command(rows, ltrb(b.left, b.top + 6, b.left + 1, b.bottom - 6), 0xFF2E353C);
            }
            push_text_centred(rows, fonts, 10, sel ? kSelectedTextStyle : ui::kStandardStyleWord, b,
                              sel ? 0xFF1B1408 : 0xFFD2D4D6, row.options[o]);
        }
    }
    ui::clip_draw_list(rows, fonts, l.list);
    for (auto& c : rows) list.push_back(std::move(c));

    // 7: scroll bar.
    if (l.max_scroll > 0) {
        const ui::UiRect track = ui::UiRect::from_xywh(l.list.right + 10, l.list.top, 3, l.list.height);
        ui::push_quad_command(list, track, 0x22FFFFFF);
        const float thumb = std::max(30.0f, l.list.height * l.list.height / (l.list.height + l.max_scroll));
        const float top = track.top + (track.height - thumb) * (l.scroll / l.max_scroll);
        ui::push_quad_command(list, ui::UiRect::from_xywh(track.left, top, 3, thumb), kGold);
    }
}

}  // namespace vanto::gamesettings
