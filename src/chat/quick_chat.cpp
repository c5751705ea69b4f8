#include "chat/quick_chat.hpp"

#include <algorithm>
#include <cmath>

#include "chat/chat_macro.hpp"
#include "data/text.hpp"
#include "game/game_state.hpp"
#include "hud/hud_panel.hpp"
#include "ui/font.hpp"
#include "ui/hud_layouts.hpp"
#include "ui/input_gate.hpp"
#include "ui/ui_icons.hpp"
#include "ui/ui_shapes.hpp"
#include "ui/ui_text_draw.hpp"
#include "ui/ui_text_fit.hpp"

namespace vanto::chat {

namespace {

constexpr std::uint32_t kActiveColour = 0xFFFFE7A8;

bool inside(const ui::UiRect& r, float x, float y) {
    return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}

bool on_button(const hud::RoundButton& b, float x, float y) {
    return inside(quick_chat_button_hit_rect(b), x, y);
}

const settings::HudLayout& layout_in_effect(const game::GameState& state, const ChatScreen& screen) {
    return screen.layout ? *screen.layout : state.settings.hud_layout;
}

}  // namespace

void clear_quick_chat(QuickChatState& q) { q = QuickChatState{}; }

QuickChatList<QuickChatEntry> quick_chat_entries(const game::GameState& state) {
    QuickChatList<QuickChatEntry> out;
    const game::ChatMacroState& macros = state.settings.chat_macros;
    for (std::size_t i = 0; i < kMacroSlots; ++i)
        if (!data::trim_white_space(macros.live[i]).empty()) out.push_back({kQuickChatMacro, i});
    out.push_back({kQuickChatEdit, 0});
    return out;
}

hud::RoundButton quick_chat_button_center(const game::GameState& state, const ChatScreen& screen) {
    const ui::WidePanelLayout bar = ui::compute_wide_panel_scale(screen.width, screen.height);
    const float r = bar.radius;
    ui::UiPoint c;
    if (bar.kind == 1) {
        const ui::UiPoint first = bar.buttons[0], second = bar.buttons[1];
        c = {first.x, first.y - (second.y - first.y)};
    } else {
        const hud::RoundButton anchor = chat_button_anchor(state, screen);
        c = {anchor.centre.x + anchor.radius + 10 + r, anchor.centre.y};
    }
    const ui::UiRect placed = hud::layout_hud_panel(layout_in_effect(state, screen), kQuickChatElement,
                                                    ui::xywh(c.x - r, c.y - r, 2 * r, 2 * r), screen.width,
                                                    screen.height, false);
    return hud::round_button_in(placed);
}

ui::UiRect quick_chat_button_hit_rect(const hud::RoundButton& b) {
    const float half = 1.2f * b.radius;
    return ui::ltrb(b.centre.x - half, b.centre.y - half, b.centre.x + half, b.centre.y + half);
}

QuickChatList<QuickChatRow> quick_chat_layout(const game::GameState& state, const ChatScreen& screen) {
    const hud::RoundButton button = quick_chat_button_center(state, screen);
    const float cx = button.centre.x, r = button.radius;
    const float b = button.centre.y + r;
    const float W = static_cast<float>(screen.width);
    const float p = std::clamp(1.45f * r, 34.0f, 56.0f);
    const float wide = std::clamp(9.5f * r, 220.0f, 340.0f);
    const float v = std::isnan(W - 16) ? wide : std::min(wide, W - 16);
    const float room = std::max(1.0f, std::floor((b - 8) / p));
    const std::size_t n = room >= static_cast<float>(kMacroSlots + 1) || std::isnan(room)
                              ? kMacroSlots + 1
                              : static_cast<std::size_t>(room);
    const QuickChatList<QuickChatEntry> entries = quick_chat_entries(state);
    QuickChatList<QuickChatEntry> kept;
    if (n < entries.size()) {
        for (std::size_t i = 0; i + 1 < n; ++i) kept.push_back(entries.items[i]);
        kept.push_back({kQuickChatEdit, 0});
    } else {
        kept = entries;
    }
    const float x = std::clamp(cx + r + 10, 8.0f, std::max(W - v - 8, 8.0f));
    QuickChatList<QuickChatRow> out;
    for (std::size_t j = 0; j < kept.size(); ++j) {
        const float top = std::max(b - static_cast<float>(j + 1) * p, 4.0f);
        out.push_back({kept.items[j], ui::xywh(x, top, v, p - 4)});
    }
    return out;
}

std::optional<ui::UiRect> quick_chat_panel_rect(const game::GameState& state, const ChatScreen& screen) {
    const QuickChatList<QuickChatRow> rows = quick_chat_layout(state, screen);
    if (rows.empty()) return std::nullopt;
    const float l = rows.items[0].rect.left, rr = rows.items[0].rect.right;
    float t = rows.items[0].rect.top, bt = rows.items[0].rect.bottom;
    for (const QuickChatRow& row : rows) {
        t = std::min(t, row.rect.top);
        bt = std::max(bt, row.rect.bottom);
    }
    return ui::ltrb(l - 4, t - 4, rr + 4, bt + 4);
}

bool quick_chat_visible(const game::GameState& state, const ui::InputGate& gate) {
    using E = ui::GateEntry;
    if (!state.settings.touch_layout || state.chat.open || state.settings.chat_macros.open) return false;
    if (state.own_actor.dead != 0) return false;
    for (const E e : {E::game_menu, E::bag, E::character, E::skill, E::settings})
        if (gate.is_open(e)) return false;
    return true;
}

QuickChatEntry quick_chat_entry_at(const game::GameState& state, const ChatScreen& screen, float x, float y) {
    for (const QuickChatRow& row : quick_chat_layout(state, screen)) {
        const ui::UiRect& r = row.rect;
        if (inside(ui::ltrb(r.left - 120, r.top - 2, r.right + 40, r.bottom + 2), x, y)) return row.entry;
    }
    return {};
}

void activate_quick_chat_entry(game::GameState& state, QuickChatState& q, net::NetSession* session,
                               ui::EditState* edit, const QuickChatEntry& entry) {
    q.list_open = false;
    q.armed = false;
    q.highlighted = {};
    if (entry.kind == kQuickChatEdit)
        open_chat_macro_window(state.settings.chat_macros);
    else if (entry.kind == kQuickChatMacro && session)
        send_chat_macro(state, *session, edit, static_cast<std::size_t>(entry.slot));
}

bool quick_chat_input(QuickChatInput& in, const ui::FrameInput& input, float frame_seconds) {
    QuickChatState& q = in.quick;
    if (!in.visible) {
        clear_quick_chat(q);
        return false;
    }
    const float x = static_cast<float>(input.cursor[0]), y = static_cast<float>(input.cursor[1]);
    const hud::RoundButton button = quick_chat_button_center(in.state, in.screen);
    const bool on = on_button(button, x, y);
    const bool press = ui::button_pressed(input.left);
    const bool release = ui::button_released(input.left);
    const bool held = ui::button_down(input.left) && !press;
    // The rows reach 120 px to their left, over the button: there the button wins.
    const auto row_here = [&] { return on ? QuickChatEntry{} : quick_chat_entry_at(in.state, in.screen, x, y); };

    if (!q.list_open || q.armed) {
        bool used = false;
        if (press && on) {
            q.pressed = true;
            q.hold_time = 0;
            used = true;
        } else if (held && q.pressed) {
            q.hold_time += frame_seconds;
            if (!on || q.hold_time >= kQuickChatHold) {
                q.list_open = true;
                q.armed = true;
            }
            if (q.list_open) q.highlighted = row_here();
            used = true;
        }
        if (release && q.pressed) {
            q.pressed = false;
            if (q.armed) {
                q.armed = false;
                const QuickChatEntry entry = row_here();
                if (entry.kind != kQuickChatNone)
                    activate_quick_chat_entry(in.state, q, in.session, in.edit, entry);
                else if (!on)
                    q.list_open = false;
            } else {
                q.list_open = true;
            }
            q.highlighted = {};
            used = true;
        }
        return used;
    }
    // Open for taps: a row acts when the press and the release are on it.
    if (press) {
        q.highlighted = row_here();
        if (q.highlighted.kind == kQuickChatNone) {
            clear_quick_chat(q);
            return on;
        }
        if (!release) return true;
    } else if (held) {
        q.highlighted = row_here();
        return true;
    }
    if (release) {
        const QuickChatEntry entry = row_here();
        if (entry.kind != kQuickChatNone && entry == q.highlighted)
            activate_quick_chat_entry(in.state, q, in.session, in.edit, entry);
        q.highlighted = {};
        return true;
    }
    return false;
}

void draw_quick_chat(const game::GameState& state, const QuickChatState& q, bool visible, ui::FontCell& fonts,
                     const ChatScreen& screen, ui::UiDrawList& out) {
    if (!visible) return;
    const hud::RoundButton button = quick_chat_button_center(state, screen);
    const float cx = button.centre.x, cy = button.centre.y, r = button.radius;
    const bool active = q.list_open || q.pressed;
    const float g = 1.95f * r * (q.pressed ? 0.9f : 1.0f);
    const float top = cy - 0.26f * r;
    ui::push_sprite_quad(out, "@quick-chat.png", ui::xywh(cx - g / 2, top - g / 2, g, g), ui::ltrb(0, 0, 1, 1),
                         active ? kActiveColour : 0xF2FFFFFF);
    const auto size = static_cast<std::uint32_t>(std::clamp(std::round(0.42f * r), 8.0f, 12.0f));
    ui::push_text_centered_x(out, fonts, size, cx, top + 0.36f * g, active ? kActiveColour : 0xFFF0F0F0, "Quick");
    if (!q.list_open) return;
    const std::optional<ui::UiRect> panel = quick_chat_panel_rect(state, screen);
    if (!panel) return;
    const ui::UiRect& P = *panel;
    ui::push_quad_command(out, ui::xywh(P.left + 3, P.top + 4, P.width, P.height), 0x6A000000);
    ui::push_quad_command(out, P, 0xF2070708);
    ui::draw_frame_panel(out, P, 6, 6);
    const QuickChatList<QuickChatRow> rows = quick_chat_layout(state, screen);
    const bool only_edit = rows.size() == 1 && quick_chat_entries(state).size() == 1;
    const std::size_t style = ui::game_text_style(fonts, 12);
    for (const QuickChatRow& row : rows) {
        const ui::UiRect& R = row.rect;
        const bool lit = q.highlighted.kind == row.entry.kind &&
                         (row.entry.kind == kQuickChatEdit || q.highlighted.slot == row.entry.slot);
        ui::draw_slot_atlas_cell(out, lit ? 10 : 11, R, 0xFFFFFFFF);
        if (lit) ui::push_quad_command(out, ui::xywh(R.left + 3, R.top + 2, 3, R.height - 4), 0xFFC83A32);
        std::string_view text;
        std::uint32_t colour = 0;
        if (row.entry.kind == kQuickChatEdit) {
            text = only_edit ? "Set up quick chats…" : "Edit quick chats…";
            colour = 0xFF9CE8C8;
        } else {
            text = data::trim_white_space(state.settings.chat_macros.live[row.entry.slot]);
            colour = lit ? 0xFFFFFFFF : 0xFFE8E4DA;
        }
        ui::TextCmd cmd{ui::ellipsize_text_in_style(fonts, style, text, R.width - 20), style, 0, 0, colour};
        if (row.entry.kind == kQuickChatMacro) cmd.text = ui::marked_draw_text(cmd.text.view());
        float h = 0;
        {
            auto held = fonts.hold();
            h = static_cast<float>(ui::measure_ui_text(*held, style, cmd.text.view()).height);
        }
        cmd.x = std::floor(R.left + 12);
        cmd.y = std::floor(R.top + (R.height - h) / 2);
        out.push_back(std::move(cmd));
    }
}

}  // namespace vanto::chat
