#include "chat/chat_macro.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "chat/chat_command.hpp"
#include "data/text.hpp"
#include "game/game_state.hpp"
#include "platform/log.hpp"
#include "settings/chat_data.hpp"
#include "ui/edit_state.hpp"
#include "ui/font.hpp"
#include "ui/ui_text_draw.hpp"
#include "ui/ui_text_fit.hpp"

namespace vanto::chat {

namespace {

constexpr std::string_view kCommandStarts = "/@#!%^$&";

bool contains(const ui::UiRect& r, float x, float y) { return ui::rect_contains_inclusive(r, x, y); }

std::string edit_text(const ui::EditState& edit) { return ui::to_utf8(edit.characters); }

void clear_edit(ui::EditState& edit) {
    edit.characters.clear();
    edit.composition.clear();
    edit.caret = 0;
    edit.active = false;
}

}  // namespace

ChatMacroLayout chat_macro_window_layout(std::uint32_t w, std::uint32_t h, bool touch) {
    const float W = static_cast<float>(w), H = static_cast<float>(h);
    ChatMacroLayout l;
    const float s = std::min(touch ? 1.2f : 1.0f, std::max(0.75f, H / 440.0f));
    l.scale = s;
    const float ww = std::min(W - 20.0f, 470.0f * s);
    const float p = std::clamp((H - 20.0f - 50.0f * s - 58.0f * s - 16.0f) / 10.0f, 26.0f, 38.0f * s);
    const float wh = 10.0f * p + 50.0f * s + 16.0f + 58.0f * s;
    const float left = std::floor((W - ww) / 2.0f);
    const float top = std::floor(std::max((H - wh) / 2.0f, 6.0f));
    l.window = ui::xywh(left, top, ww, wh);
    for (std::size_t i = 0; i < kMacroRows; ++i)
        l.rows[i] = ui::xywh(left + 16.0f, top + 50.0f * s + 8.0f + static_cast<float>(i) * p, ww - 32.0f, p - 4.0f);
    l.close_box = ui::xywh(left + ww - 46.0f * s, top + 6.0f * s, 40.0f * s, 38.0f * s);
    l.ok_button = ui::xywh(left + (ww - 140.0f * s) / 2.0f, top + wh - 50.0f * s, 140.0f * s, 40.0f * s);
    l.label_width = 74.0f * s;
    return l;
}

std::optional<std::size_t> macro_row_at(const ChatMacroLayout& layout, float x, float y) {
    for (std::size_t i = 0; i < kMacroRows; ++i)
        if (contains(layout.rows[i], x, y)) return i;
    return std::nullopt;
}

ui::UiRect macro_edit_box(const ChatMacroLayout& layout, std::size_t row) {
    const ui::UiRect& r = layout.rows[row];
    return ui::xywh(r.left + layout.label_width, r.top, r.width - layout.label_width, r.height);
}

void open_chat_macro_window(game::ChatMacroState& macros) {
    macros.edit = macros.live;
    macros.editing.reset();
    macros.open = true;
}

void send_chat_macro(game::GameState& state, net::NetSession& session, ui::EditState* edit, std::size_t row) {
    if (row >= kMacroRows) return;
    const std::string line = data::without_control_characters(state.settings.chat_macros.live[row]);
    const std::string_view text = data::trim_white_space(line);
    if (text.empty()) return;
    if (kCommandStarts.find(text.front()) == std::string_view::npos) state.chat.channel = game::kNearbyChannel;
    run_chat_command(state, session, edit, text);
}

void commit_macro_edit(game::ChatMacroState& macros, ui::EditState& edit) {
    if (macros.editing) {
        macros.edit[*macros.editing] = settings::sanitize_macro_line(edit_text(edit));
        clear_edit(edit);
    }
    macros.editing.reset();
}

void begin_macro_edit(game::ChatMacroState& macros, game::ChatLog& log, ui::EditState& edit, std::size_t row) {
    if (row >= kMacroRows) return;
    commit_macro_edit(macros, edit);
    game::stop_chat_editing(log, edit);
    macros.editing = row;
    ui::edit_state_set_text(edit, macros.edit[row]);
    edit.composition.clear();
    edit.active = true;
}

void close_chat_macro_window(game::ChatMacroState& macros, ui::EditState& edit, bool save) {
    commit_macro_edit(macros, edit);
    if (save) {
        for (std::size_t i = 0; i < kMacroRows; ++i) macros.live[i] = settings::sanitize_macro_line(macros.edit[i]);
        if (!macros.path.empty()) {
            if (auto r = settings::write_chat_macros(macros.path, macros.live); !r)
                log::warn(kChatMacroLog, "{}", r.error().message);
        }
    }
    macros.open = false;
}

bool update_chat_macro_window(game::ChatMacroState& macros, game::ChatLog& log, ui::EditState& edit,
                              const ui::FrameInput& input, std::uint32_t w, std::uint32_t h, bool touch) {
    if (!macros.open) return false;
    const ChatMacroLayout l = chat_macro_window_layout(w, h, touch);
    const float x = static_cast<float>(input.cursor[0]), y = static_cast<float>(input.cursor[1]);
    macros.last_pointer = {x, y};
    if (macros.editing && edit.characters.size() > settings::kMaxMacroLength) {
        ui::edit_state_set_text(edit, settings::sanitize_macro_line(edit_text(edit)));
        edit.caret = edit.characters.size();
    }
    if (ui::key_pressed(input, kEscapeKey)) {
        if (macros.editing)
            commit_macro_edit(macros, edit);
        else
            close_chat_macro_window(macros, edit, false);
        return true;
    }
    if (ui::key_pressed(input, kEnterKey) || ui::key_pressed(input, kPadEnterKey) || ui::key_pressed(input, kTabKey)) {
        if (macros.editing) {
            const std::size_t next = *macros.editing + 1;
            if (next < kMacroRows)
                begin_macro_edit(macros, log, edit, next);
            else
                commit_macro_edit(macros, edit);
        }
        return true;
    }
    if ((input.left & ui::kButtonReleased) != 0) {
        if (contains(l.close_box, x, y) || !contains(l.window, x, y))
            close_chat_macro_window(macros, edit, false);
        else if (contains(l.ok_button, x, y))
            close_chat_macro_window(macros, edit, true);
        else if (const auto row = macro_row_at(l, x, y))
            begin_macro_edit(macros, log, edit, *row);
        else
            commit_macro_edit(macros, edit);
    }
    return true;
}

ui::UiDrawList draw_chat_macro_window(const game::ChatMacroState& macros, ui::FontCell& fonts,
                                      const ui::EditState& edit, std::uint32_t w, std::uint32_t h, bool touch) {
    ui::UiDrawList list;
    if (!macros.open) return list;
    const ChatMacroLayout l = chat_macro_window_layout(w, h, touch);
    const float W = static_cast<float>(w), H = static_cast<float>(h);
    const ui::UiRect& win = l.window;
    constexpr std::uint32_t kGold = 0xFFD5B479u;
    constexpr std::uint32_t kText = 0xFFE9E4D8u;
    ui::push_quad_command(list, ui::xywh(0, 0, W, H), 0x70050607u);
    ui::push_sprite_quad(list, "@field-npc.png", win, ui::UiRect{0, 1, 0, 1, 1, 1}, 0xFFFFFFFFu);
    ui::push_quad_command(list, win, 0x60080A0Du);
    ui::push_bordered_rect(list, win, 0x10101114u, kGold);
    ui::push_text_top_left(list, fonts, ui::xywh(win.left + 16.0f, win.top + 14.0f, win.width - 80.0f, 22.0f),
                           "CHAT MACRO", touch ? 16 : 15, kGold);
    const ui::UiRect& cb = l.close_box;
    const float side = 0.6f * cb.height;
    ui::push_sprite_quad(list, "@field-actions.png",
                         ui::xywh(cb.left + (cb.width - side) / 2.0f, cb.top + (cb.height - side) / 2.0f, side, side),
                         ui::ltrb(0.7982456f, 0.0350877f, 0.9641148f, 0.2009569f), kGold);
    const std::size_t style = ui::game_text_style(fonts, touch ? 12 : 11);
    const auto measure = [&](std::string_view text) {
        auto held = fonts.hold();
        return ui::measure_ui_text(*held, style, text);
    };
    const float mx = macros.last_pointer[0], my = macros.last_pointer[1];
    for (std::size_t i = 0; i < kMacroRows; ++i) {
        const ui::UiRect& row = l.rows[i];
        const std::string label = ui::mark_untranslated(fmt::format("Alt + {}", (i + 1) % 10));
        const float lh = static_cast<float>(measure(label).height);
        const float y = std::floor(row.top + (row.height - lh) / 2.0f);
        list.push_back(ui::TextCmd{label, style, row.left, y, kText});
        const ui::UiRect box = macro_edit_box(l, i);
        const bool edited = macros.editing == i;
        const std::uint32_t border = edited ? kGold : contains(box, mx, my) ? 0xFF8E7145u : 0xFF514532u;
        ui::push_bordered_rect(list, box, 0xFF0C1014u, border);
        const std::string text = edited ? edit_text(edit) : macros.edit[i];
        if (!edited && text.empty())
            list.push_back(ui::TextCmd{"Type a line to send\u2026", style, box.left + 8.0f, y, 0xFFA8ACACu});
        else
            list.push_back(ui::TextCmd{ui::mark_untranslated(text), style, box.left + 8.0f, y, kText});
        if (edited) {
            const std::size_t caret = std::min(edit.caret, edit.characters.size());
            const std::string before = ui::mark_untranslated(ui::to_utf8(edit.characters, 0, caret));
            const float bw = caret == 0 ? 0.0f : static_cast<float>(measure(before).width);
            ui::push_quad_command(list, ui::xywh(box.left + 8.0f + bw + 1.0f, y, 1.0f, lh), kGold);
        }
    }
    const ui::UiRect& ok = l.ok_button;
    ui::push_bordered_rect(list, ok, contains(ok, mx, my) ? 0xFF4A3C24u : 0xFF352F21u, kGold);
    const ui::TextSize ts = measure("OK");
    list.push_back(ui::TextCmd{"OK", style, std::floor(ok.left + (ok.width - static_cast<float>(ts.width)) / 2.0f),
                               std::floor(ok.top + (ok.height - static_cast<float>(ts.height)) / 2.0f), kGold});
    return list;
}

void handle_chat_macro_keys(game::GameState& state, net::NetSession& session, ui::EditState* edit,
                            ui::FrameInput& input, bool hot_keys) {
    game::ChatMacroState& macros = state.settings.chat_macros;
    if (macros.editing) return;
    if (ui::key_held(input.keys[kLeftAltKey]) || ui::key_held(input.keys[kRightAltKey])) {
        for (std::size_t i = 0; i < kMacroRows; ++i) {
            if (ui::key_pressed(input, kFirstDigitKey + i)) {
                send_chat_macro(state, session, edit, i);
                break;
            }
        }
        for (std::size_t i = 0; i < kMacroRows; ++i) input.keys[kFirstDigitKey + i] = ui::kKeyUp;
        return;
    }
    if (!ui::key_pressed(input, kMacroWindowKey) || !hot_keys || (edit && edit->active)) return;
    if (macros.open) {
        if (edit) close_chat_macro_window(macros, *edit, false);
        else macros.open = false;
    } else {
        open_chat_macro_window(macros);
    }
}

}  // namespace vanto::chat
