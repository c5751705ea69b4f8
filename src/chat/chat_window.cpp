#include "chat/chat_window.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "chat/chat_command.hpp"
#include "chat/chat_macro.hpp"
#include "chat/touch_panel.hpp"
#include "data/text.hpp"
#include "game/game_state.hpp"
#include "game/movement.hpp"
#include "game/player_menu.hpp"
#include "game/previews.hpp"
#include "game/world_input.hpp"
#include "inven/inven.hpp"
#include "net/friend_wire.hpp"
#include "net/session.hpp"
#include "platform/secret.hpp"
#include "social/social.hpp"
#include "ui/edit_state.hpp"
#include "ui/font.hpp"
#include "ui/number_format.hpp"
#include "ui/ui_shapes.hpp"
#include "ui/ui_text_draw.hpp"
#include "ui/ui_text_fit.hpp"

namespace vanto::chat {

namespace {

using game::ChatLog;
using ui::xywh;

constexpr std::size_t kEscape = 0x01;

constexpr std::array<std::string_view, 6> kTabLabels{"All", "Chat", "Party", "Whisper", "Club", "System"};
constexpr std::array<std::uint32_t, 6> kTabColours{0xFFF1EEE6, 0xFFF1EEE6, 0xFF91E5CB,
                                                   0xFFF6AFDE, 0xFFC9B4F7, 0xFFB6C8D4};
constexpr std::array<std::string_view, 6> kNameMenuLabels{"Whisper", "Friend", "Party", "Trade", "Duel", "Equip"};
// The touch panel's tab rows, top to bottom.
constexpr std::array<std::uint8_t, 7> kTouchTabs{0, 2, 3, 4, 6, 5, 7};

bool inside(const ui::UiRect& r, ui::UiPoint p) { return ui::rect_contains_inclusive(r, p); }
bool clicked(const ui::FrameInput& in) { return ui::button_released(in.left); }
int sign(std::int32_t v) { return (v > 0) - (v < 0); }

std::uint64_t clamp_scroll(std::int64_t v, std::uint64_t count) {
    const std::int64_t top = count == 0 ? 0 : static_cast<std::int64_t>(count) - 1;
    return static_cast<std::uint64_t>(std::clamp<std::int64_t>(v, 0, top));
}

platform::SteadyClock::time_point now_of(const game::GameState& state) {
    return state.clock ? state.clock->now() : platform::SteadyClock::time_point{};
}

void start_editing(ChatContext& c) {
    if (c.edit)
        game::start_chat_editing(c.state.chat, *c.edit);
    else
        c.state.chat.open = true;
}
void stop_editing(ChatContext& c) {
    if (c.edit) game::stop_chat_editing(c.state.chat, *c.edit);
    c.state.chat.editing = false;
}
void close_window(ChatContext& c) {
    close_chat_window(c.state, c.edit);
    c.view.popup.reset();
    c.view.history_drag.state = kDragIdle;
}

// Selecting a tab; false when the Whisper tab opened the target picker instead.
bool select_tab(ChatContext& c, std::uint8_t t) {
    ChatLog& log = c.state.chat;
    log.selected_tab = t;
    log.window_scroll = 0;
    if (t < log.tab_new_lines.size()) log.tab_new_lines[t] = false;
    switch (t) {
        case 2: log.channel = game::kPartyChannel; break;
        case 3:
            log.channel = game::kWhisperChannel;
            if (!log.whisper_target) {
                if (log.reply_target) {
                    game::set_whisper_target(log, *log.reply_target);
                } else {
                    c.view.popup = popup::WhisperTargets{};
                    return false;
                }
            }
            break;
        case 4: log.channel = game::kClubChannel; break;
        case 6: log.channel = game::kAllianceChannel; break;
        default: break;
    }
    return true;
}

void send_line(ChatContext& c, bool touch) {
    ChatLog& log = c.state.chat;
    if (!c.edit || !c.session) return;
    std::string text = ui::to_utf8(c.edit->characters);
    if (data::trim_white_space(text).empty() && !log.attached_link) {
        if (touch)
            stop_editing(c);
        else
            close_window(c);
        return;
    }
    const bool secret = carries_secret(text);
    const bool used = run_chat_command(c.state, *c.session, c.edit, text);
    if (secret) platform::wipe(text);
    if (!used) return;
    c.edit->characters.clear();
    c.edit->caret = 0;
    log.unsent_text.clear();
    log.window_scroll = 0;
    if (touch) stop_editing(c);
}

void macro_click(ChatContext& c, const MacroAreaLayout& m, ui::UiPoint p) {
    game::ChatMacroState& macros = c.state.settings.chat_macros;
    if (inside(m.button, p)) {
        open_chat_macro_window(macros);
        return;
    }
    for (std::size_t i = 0; i < kMacroSlots; ++i) {
        if (!inside(m.slots[i], p)) continue;
        if (!data::trim_white_space(macros.live[i]).empty()) {
            if (c.session) send_chat_macro(c.state, *c.session, c.edit, i);
            c.state.chat.window_scroll = 0;
        } else {
            open_chat_macro_window(macros);
            if (c.edit) begin_macro_edit(macros, c.state.chat, *c.edit, i);
        }
        return;
    }
}

void name_action(ChatContext& c, std::size_t k, const std::string& name) {
    game::GameState& state = c.state;
    ChatLog& log = state.chat;
    const auto now = now_of(state);
    if (k == 0) {
        log.channel = game::kWhisperChannel;
        game::set_whisper_target(log, name);
        log.unsent_text.clear();
        log.focus_request = true;
        start_editing(c);
        return;
    }
    if (k == 1) {
        const auto* social = state.services.find<social::SocialFeature>();
        if (social && social->friends().friends.contains(name)) {
            game::push_system_line(log, name + " is already on your friend list.", false, now);
        } else if (!c.session || state.offline || !(c.session->demo || net::agent_open(*c.session))) {
            game::push_system_line_str(log, "Not available right now.", true, now);
        } else {
            net::send_friend_name_message(*c.session, name);
            game::push_system_line(log, fmt::format("Friend request sent to {}.", name), false, now);
        }
        return;
    }
    const auto id = find_nearby_player_by_name(state, name);
    if (!id) {
        game::push_system_line(log, name + " is not nearby.", true, now);
        return;
    }
    close_window(c);
    game::set_current_target(state, game::ActorRef{*id, game::kKindPlayer});
    if (!c.session) return;
    if (k == 5)
        request_inspect_player(state, *c.session, *id);
    else
        game::player_action_menu(state, *c.session, c.view.actions, kNameMenuLabels[k], *id, now);
}

bool popup_step(ChatContext& c, const ChatWindowLayout& l, const ui::FrameInput& in) {
    ChatLog& log = c.state.chat;
    // Enter does nothing over a popup: a line ended through the text path
    // must not go out once the popup closes.
    if (c.edit) c.edit->submitted = false;
    if (ui::key_pressed(in, kEscape)) {
        c.view.popup.reset();
        return true;
    }
    if (!clicked(in)) return true;
    const ui::UiPoint p = c.view.pointer;
    ChatPopup open = std::move(*c.view.popup);
    c.view.popup.reset();
    if (auto* menu = std::get_if<popup::NameMenu>(&open)) {
        const NameMenuLayout m = name_menu_layout(l);
        for (std::size_t k = 0; k < kNameMenuButtons; ++k) {
            if (inside(m.buttons[k], p)) {
                name_action(c, k, menu->name);
                return true;
            }
        }
        if (inside(m.menu, p)) c.view.popup = std::move(open);
    } else if (std::holds_alternative<popup::WhisperTargets>(open)) {
        const std::vector<std::string> names = whisper_target_candidates(c.state);
        const std::vector<ui::UiRect> rows = whisper_picker_layout(l, names.size());
        for (std::size_t k = 0; k < rows.size(); ++k) {
            if (!inside(rows[k], p)) continue;
            game::set_whisper_target(log, names[k]);
            log.channel = game::kWhisperChannel;
            start_editing(c);
            break;
        }
    } else if (std::holds_alternative<popup::ChannelList>(open)) {
        const auto rows = channel_picker_layout(l);
        for (std::size_t k = 0; k < rows.size(); ++k) {
            if (!inside(rows[k], p)) continue;
            log.channel = kPickerChannels[k];
            if (kPickerChannels[k] == game::kWhisperChannel && !log.whisper_target) {
                if (!log.reply_target) {
                    c.view.popup = popup::WhisperTargets{};
                    return true;
                }
                game::set_whisper_target(log, *log.reply_target);
            }
            start_editing(c);
            break;
        }
    }
    return true;
}

}  // namespace

std::uint64_t chat_line_number(const game::ChatLog& log, std::size_t index) { return log.lines.dropped() + index; }

namespace {

// The press on the history, its drag and its tap.
void history_step(ChatContext& c, const ChatWindowLayout& l, const ui::FrameInput& in) {
    ChatLog& log = c.state.chat;
    HistoryDrag& d = c.view.history_drag;
    const ui::UiPoint p = c.view.pointer;
    if (d.state == kDragIdle) return;
    if (ui::button_held(in.left) && std::abs(p.y - d.start_y) > kTapSlop) {
        const auto step = static_cast<std::int64_t>(std::trunc((p.y - d.start_y) / l.row_height));
        log.window_scroll = clamp_scroll(static_cast<std::int64_t>(d.start_offset) + step, game::count_tab_lines(log));
    }
    if (!ui::button_released(in.left)) return;
    const std::uint8_t was = std::exchange(d.state, kDragIdle);
    if (std::abs(p.y - d.start_y) > kTapSlop) return;
    if (l.touch && log.editing) {
        stop_editing(c);
        return;
    }
    // The pressed line, unless it was pushed out of the log meanwhile.
    if (was != kDragOnLine || d.line < log.lines.dropped()) return;
    const std::uint64_t index = d.line - log.lines.dropped();
    if (index >= log.lines.size()) return;
    const game::ChatLine& line = log.lines[index];
    if (line.link)
        c.view.popup = popup::ItemLink{*line.link};
    else if (line.sender)
        c.view.popup = popup::NameMenu{*line.sender};
}

void press_rows(ChatContext& c, const ChatWindowLayout& l, const ui::FrameInput& in) {
    if (!ui::button_pressed(in.left)) return;
    const ui::UiPoint p = c.view.pointer;
    HistoryDrag& d = c.view.history_drag;
    d = HistoryDrag{c.state.chat.window_scroll, p.y, kDragOffLine, 0};
    if (!c.fonts) return;
    if (l.touch) {
        layout_touch_chat_rows(c.state, *c.fonts, l.message_list, c.view.touch_rows);
        for (const TouchChatRow& r : c.view.touch_rows.rows)
            if (inside(r.rect, p)) {
                d.state = kDragOnLine;
                d.line = chat_line_number(c.state.chat, r.line);
                return;
            }
        return;
    }
    layout_chat_rows(c.state, *c.fonts, l.message_list, l.row_height, static_cast<std::uint32_t>(l.text_size), false,
                     c.view.rows);
    for (const ChatRow& r : c.view.rows)
        if (inside(r.rect, p)) {
            d.state = kDragOnLine;
            d.line = chat_line_number(c.state.chat, r.line);
            return;
        }
}

bool pointer_step(ChatContext& c, const ChatWindowLayout& l, const ui::FrameInput& in) {
    ChatLog& log = c.state.chat;
    const ui::UiPoint p = c.view.pointer;
    const bool enter = ui::enter_pressed(in) || (c.edit && std::exchange(c.edit->submitted, false));
    const bool click = clicked(in);
    if (ui::key_pressed(in, kEscape)) {
        close_window(c);
        return true;
    }
    const auto enter_keys = [&] {
        if (!log.editing)
            start_editing(c);
        else
            send_line(c, false);
    };
    if (!click && enter) {
        enter_keys();
        return true;
    }
    if (!click && inside(l.macro_bar, p)) return true;
    if (click) {
        if (inside(l.close_button, p)) {
            close_window(c);
            return true;
        }
        if (log.channel == game::kWhisperChannel && inside(whisper_target_box(l).box, p)) {
            c.view.popup = popup::WhisperTargets{};
            return true;
        }
        if (enter) {
            enter_keys();
            return true;
        }
        if (inside(l.input_box, p) || inside(l.send_button, p)) {
            if (!log.editing)
                start_editing(c);
            else if (inside(l.send_button, p))
                send_line(c, false);
            return true;
        }
        if (inside(l.channel_button, p)) {
            c.view.popup = popup::ChannelList{};
            return true;
        }
        if (inside(l.macro_bar, p)) {
            macro_click(c, macro_bar_layout(l), p);
            return true;
        }
        if (inside(l.tab_row, p)) {
            const float pitch = l.tab_row.width / 6;
            for (std::uint8_t k = 0; k < 6; ++k) {
                const float left = l.tab_row.left + k * pitch;
                if (p.x < left || p.x > left + pitch - 2) continue;
                if (select_tab(c, k) && (k == 2 || k == 3 || k == 4)) start_editing(c);
                break;
            }
            return true;
        }
    }
    if (inside(l.message_list, p)) {
        if (in.wheel != 0)
            log.window_scroll = clamp_scroll(static_cast<std::int64_t>(log.window_scroll) + 3 * sign(in.wheel),
                                             game::count_tab_lines(log));
        press_rows(c, l, in);
    }
    history_step(c, l, in);
    return log.editing || inside(l.window, p);
}

void touch_typing_start(ChatContext& c) { start_editing(c); }

bool touch_step(ChatContext& c, const ChatWindowLayout& l, const ui::FrameInput& in) {
    ChatLog& log = c.state.chat;
    const ui::UiPoint p = c.view.pointer;
    const bool enter = ui::enter_pressed(in) || (c.edit && std::exchange(c.edit->submitted, false));
    const bool click = clicked(in);
    if (ui::key_pressed(in, kEscape)) {
        close_window(c);
        return true;
    }
    const bool in_window = inside(l.window, p);
    if (click) {
        if (inside(l.close_button, p)) {
            close_window(c);
            return true;
        }
        if (inside(l.header_button, p)) {
            close_window(c);
            return true;
        }
        if (!in_window && !enter) {
            if (log.editing) {
                stop_editing(c);
                return true;
            }
            return false;
        }
    } else if (!in_window && !enter) {
        return log.editing;
    }
    if (click && inside(l.tab_column, p)) {
        const float h = std::floor(l.tab_column.height / 7);
        for (std::size_t r = 0; r < kTouchTabs.size(); ++r) {
            const float top = l.tab_column.top + static_cast<float>(r) * h;
            if (p.y >= top && p.y <= top + h) {
                select_tab(c, kTouchTabs[r]);
                return true;
            }
        }
    }
    if (click) {
        if (log.channel == game::kWhisperChannel && inside(whisper_target_box(l).box, p)) {
            c.view.popup = popup::WhisperTargets{};
        } else if (enter) {
            if (log.editing)
                send_line(c, true);
            else
                touch_typing_start(c);
        } else if (inside(l.input_box, p) || inside(l.send_button, p)) {
            if (!log.editing)
                touch_typing_start(c);
            else if (inside(l.send_button, p))
                send_line(c, true);
            else
                log.open = true;
        } else if (inside(l.channel_button, p)) {
            c.view.popup = popup::ChannelList{};
        } else if (log.selected_tab == kMacroTab) {
            if (inside(l.message_list, p)) macro_click(c, touch_macro_grid_layout(l), p);
        } else {
            goto list_part;
        }
        return true;
    }
    if (enter) {
        if (log.editing)
            send_line(c, true);
        else
            touch_typing_start(c);
        return true;
    }
list_part:
    if (log.selected_tab == kMacroTab) return true;
    if (inside(l.message_list, p)) {
        if (in.wheel != 0)
            log.window_scroll = clamp_scroll(static_cast<std::int64_t>(log.window_scroll) + sign(in.wheel),
                                             game::count_tab_lines(log));
        press_rows(c, l, in);
    }
    history_step(c, l, in);
    return true;
}

bool closed_step(ChatContext& c, const ui::FrameInput& in) {
    ChatLog& log = c.state.chat;
    const ui::UiPoint p = c.view.pointer;
    const bool touch = c.state.settings.touch_layout;
    const bool on_screen = !c.state.settings.options || c.state.settings.options->chat_on_screen;
    if (on_screen && in.wheel != 0 && inside(chat_area_rect(c.state, c.screen), p)) {
        log.overlay_scroll = clamp_scroll(static_cast<std::int64_t>(log.overlay_scroll) + sign(in.wheel),
                                          log.lines.size());
        return true;
    }
    const auto bar = chat_input_rect(c.state, c.screen);
    const ui::UiRect area = bar ? *bar : chat_button_hit_rect(chat_button_anchor(c.state, c.screen));
    if (!touch && ui::enter_pressed(in)) {
        open_chat_window(c, true);
        return true;
    }
    if (!inside(area, p)) return false;
    if (clicked(in)) open_chat_window(c, !touch);
    return true;
}

}  // namespace

std::string_view tab_label(std::uint8_t tab) { return tab < kTabLabels.size() ? kTabLabels[tab] : std::string_view{}; }
std::uint32_t tab_colour(std::uint8_t tab) { return tab < kTabColours.size() ? kTabColours[tab] : 0xFFF1EEE6u; }

void open_chat_window(ChatContext& c, bool start_typing) {
    ChatLog& log = c.state.chat;
    game::close_game_windows(c.state);
    log.open = true;
    log.unread = 0;
    log.unread_whisper = false;
    c.view.popup.reset();
    if (start_typing && !log.editing) start_editing(c);
}

void set_chat_input_text(ChatContext& c, std::string_view text) {
    if (c.state.chat.editing) stop_editing(c);
    c.state.chat.unsent_text = std::string(text);
    open_chat_window(c, true);
}

void request_inspect_player(game::GameState& state, net::NetSession& session, std::uint32_t id) {
    game::open_inspect(state, session, id);
}

bool update_chat(ChatContext& c, const ui::FrameInput& input, bool suppressed) {
    ChatLog& log = c.state.chat;
    if (log.editing && c.edit && !c.edit->active) {
        // Another field took the box; what was typed went with it.
        log.editing = false;
    }
    if (!log.open) {
        c.view.popup.reset();
        c.view.history_drag.state = kDragIdle;
    }
    if (suppressed) {
        if (log.editing) stop_editing(c);
        return false;
    }
    c.view.pointer = {static_cast<float>(input.cursor[0]), static_cast<float>(input.cursor[1])};
    const ChatWindowLayout l = chat_window_layout(c.state, c.screen);
    if (log.focus_request) {
        log.focus_request = false;
        open_chat_window(c, true);
        return true;
    }
    if (!log.open) return closed_step(c, input);
    if (c.view.popup) return popup_step(c, l, input);
    return l.touch ? touch_step(c, l, input) : pointer_step(c, l, input);
}

// ---- Drawing ----

namespace {

struct Draw {
    const ChatContext& c;
    ui::FontCell& fonts;
    ui::UiDrawList& out;

    std::size_t style(std::uint32_t size) const { return ui::game_text_style(fonts, size); }
    float width(std::uint32_t size, std::string_view text) const {
        const std::size_t s = style(size);
        auto held = fonts.hold();
        return static_cast<float>(ui::measure_ui_text(*held, s, text).width);
    }
    float line_height(std::uint32_t size) const {
        const std::size_t s = style(size);
        auto held = fonts.hold();
        return static_cast<float>(ui::measure_text(*held, s, "Ag").height);
    }
    void text(std::uint32_t size, float x, float y, std::uint32_t colour, std::string_view t) const {
        out.push_back(ui::TextCmd{ui::DrawString(t), style(size), x, y, colour});
    }
    void centred(std::uint32_t size, const ui::UiRect& r, std::uint32_t colour, std::string_view t) const {
        const float w = width(size, t), h = line_height(size);
        text(size, std::floor(r.left + (r.width - w) / 2), std::floor(r.top + (r.height - h) / 2), colour, t);
    }
    void top_left(const ui::UiRect& r, std::string_view t, std::uint32_t size, std::uint32_t colour) const {
        ui::push_text_top_left(out, fonts, r, t, size, colour);
    }
    void badge(float cx, float cy, float radius, bool outline, std::uint32_t unread, bool whisper,
               bool text_by_height) const {
        if (unread == 0) return;
        if (outline) ui::push_circle_segments(out, "", cx, cy, radius + 1.5f, std::nullopt, 0xFF101214);
        ui::push_circle_segments(out, "", cx, cy, radius, std::nullopt, whisper ? 0xFFE05AB4 : 0xFFD83A32);
        const std::string n = unread_badge_text(unread);
        const float w = width(9, n), h = line_height(9);
        text(9, std::floor(cx - w / 2), text_by_height ? std::floor(cy - h / 2) : std::floor(cy - 7), 0xFFFFFFFF,
             ui::mark_untranslated(n));
    }
};

void draw_input_text(const Draw& d, const ChatWindowLayout& l, const ui::UiRect& field, bool active) {
    const ChatLog& log = d.c.state.chat;
    const float lh = d.line_height(12);
    const ui::UiRect R = xywh(field.left + 8, std::floor(field.top + (field.height - lh) / 2), field.width - 17, lh + 2);
    const std::string shown =
        log.editing && d.c.edit ? ui::edit_box_display_text(*d.c.edit) : log.unsent_text;
    (void)l;
    if (shown.empty()) {
        // The fixed texts stay views: a steady frame makes no string of them.
        std::string formed;
        std::string_view placeholder = "Type a message · Enter to send · /help";
        if (log.attached_link)
            placeholder = formed = ui::mark_untranslated(fmt::format("<{}>", log.attached_link->text));
        else if (log.channel != game::kWhisperChannel && log.channel == game::kRegionChannel &&
                 d.c.state.settings.regional_chat_cost > 0)
            placeholder = formed =
                fmt::format("Message · {} gold", ui::format_grouped_number(d.c.state.settings.regional_chat_cost));
        else if (log.channel == game::kWhisperChannel)
            placeholder = log.whisper_target ? std::string_view(formed = fmt::format("Message to {}", *log.whisper_target))
                                             : std::string_view("Tap TO to pick, or @Name message");
        d.top_left(R, placeholder, 12, 0xFFA8ACAC);
        return;
    }
    const std::vector<char32_t> chars = ui::to_chars(shown);
    std::size_t caret = chars.size();
    if (active && d.c.edit) caret = std::min(d.c.edit->caret, chars.size());
    std::size_t first = 0;
    std::string before = ui::to_utf8(chars, 0, caret);
    while (first < caret && d.width(12, ui::mark_untranslated(before)) > R.width - 8) {
        ++first;
        before = ui::to_utf8(chars, first, caret);
    }
    const std::string whole = ui::to_utf8(chars, first, chars.size());
    d.top_left(R, ui::mark_untranslated(whole), 12, 0xFFE9E4D8);
    if (active) {
        const float x = R.left + (before.empty() ? 0.0f : d.width(12, ui::mark_untranslated(before)));
        ui::push_quad_command(d.out, xywh(x, R.top + 1, 1, lh), 0xFFD5B479);
    }
}

void draw_rows(const Draw& d, const ChatWindowLayout& l) {
    const ChatContext& c = d.c;
    const ChatLog& log = c.state.chat;
    std::vector<ChatRow>& rows = c.view.rows;
    layout_chat_rows(c.state, d.fonts, l.message_list, l.row_height, static_cast<std::uint32_t>(l.text_size), false,
                     rows);
    const ui::UiRect& list = l.message_list;
    if (rows.empty()) {
        std::string_view empty = "No messages yet.";
        switch (log.selected_tab) {
            case 2: empty = "No party messages yet."; break;
            case 3: empty = "No whispers yet."; break;
            case 4: empty = "No club messages yet."; break;
            case 5: empty = "No system messages yet."; break;
            default: break;
        }
        d.top_left(xywh(list.left, list.bottom - 19, list.width, 19), empty, 10, 0xFFA8ACAC);
        return;
    }
    const std::size_t first = d.out.size();
    for (const ChatRow& r : rows) {
        const game::ChatLine& line = log.lines[r.line];
        const bool pressed =
            c.view.history_drag.state == kDragOnLine && c.view.history_drag.line == chat_line_number(log, r.line);
        if ((line.sender || line.link) && (inside(r.rect, c.view.pointer) || pressed))
            ui::push_quad_command(d.out, ui::ltrb(r.rect.left - 3, r.rect.top - 1, r.rect.right + 3,
                                                  r.rect.top - 1 + l.row_height),
                                  0x26FFFFFF);
        std::uint32_t colour = line.colour;
        if (log.selected_tab == 0 && line.kind == game::kSystemChannel) colour = (colour & 0x00FFFFFFu) | 0xB0000000u;
        draw_chat_line(d.out, d.fonts, r.rect, r.text, 12, colour);
    }
    // A long link runs past the list: the rows stay inside it.
    ui::UiDrawList& tail = c.view.row_commands;
    tail.assign(std::make_move_iterator(d.out.begin() + static_cast<std::ptrdiff_t>(first)),
                std::make_move_iterator(d.out.end()));
    d.out.resize(first);
    ui::clip_draw_list(tail, d.fonts, ui::ltrb(list.left - 3, list.top - 1, list.right + 3, list.bottom));
    d.out.insert(d.out.end(), std::make_move_iterator(tail.begin()), std::make_move_iterator(tail.end()));
}

void draw_pointer_window(const Draw& d, const ChatWindowLayout& L) {
    const ChatLog& log = d.c.state.chat;
    ui::UiDrawList& out = d.out;
    ui::push_bordered_rect(out, L.window, 0xF20F1215, 0xA06A5940);
    ui::push_quad_command(out, L.title_bar, 0xF01A1E22);
    const ui::UiRect& t = L.title_bar;
    const float s = t.height - 6;
    ui::push_sprite_quad(out, "@chat-icon.png", xywh(t.left + 5, t.top + 3, s, s), ui::ltrb(0, 0, 1, 1), 0xFFFFFFFF);
    d.top_left(xywh(t.left + s + 12, t.top + (t.height - 16) / 2, 200, 18), "CHAT", 11, 0xFFD5B479);
    d.top_left(xywh(t.left + s + 60, t.top + (t.height - 16) / 2 + 1, t.width - s - 110, 18),
               "click a name or an <item> · wheel to scroll", 9, 0xFFA8ACAC);
    const float cx = L.close_button.left + L.close_button.width / 2, cy = L.close_button.top + L.close_button.height / 2;
    ui::push_sprite_quad(out, "@field-actions.png", xywh(cx - 9.5f, cy - 9.5f, 19, 19),
                         ui::ltrb(0.798246f, 0.035088f, 0.964115f, 0.200957f), 0xFFD5B479);
    for (std::uint8_t i = 0; i < 6; ++i) {
        const float w = L.tab_row.width / 6;
        const ui::UiRect tab = xywh(L.tab_row.left + i * w, L.tab_row.top, w - 2, L.tab_row.height);
        const bool selected = log.selected_tab == i;
        ui::push_bordered_rect(out, tab, selected ? 0xFF3B3022 : 0xFF1E2327, selected ? 0xFFD5B479 : 0xFF514532);
        d.centred(10, tab, selected ? tab_colour(i) : 0xFFA8ACAC, tab_label(i));
        if (!selected && log.tab_new_lines[i])
            ui::push_circle_segments(out, "", tab.right - 6, tab.top + 6, 3.5f, std::nullopt,
                                     i == 3 ? 0xFFE05AB4 : 0xFFD83A32);
    }
    if (L.macro_bar.width > 0) {
        const MacroAreaLayout m = macro_bar_layout(L);
        const game::ChatMacroState& macros = d.c.state.settings.chat_macros;
        for (std::size_t k = 0; k < kMacroSlots; ++k) {
            const ui::UiRect& slot = m.slots[k];
            const std::string digit = ui::mark_untranslated(std::to_string((k + 1) % 10));
            const std::string_view text = data::trim_white_space(macros.live[k]);
            if (text.empty()) {
                ui::push_bordered_rect(out, slot, 0xC0101416, 0xFF2B3335);
                d.centred(9, slot, 0xFF5A6064, digit);
                continue;
            }
            ui::push_bordered_rect(out, slot, 0xFF23201A, 0xFF8E7145);
            const float dw = d.width(9, digit), lh = d.line_height(9);
            const float y = std::floor(slot.top + (slot.height - lh) / 2);
            d.text(9, slot.left + 4, y, 0xFFD5B479, digit);
            const float room = slot.width - dw - 11;
            const std::vector<char32_t> chars = ui::to_chars(text);
            std::size_t n = 0;
            while (n < chars.size() && d.width(9, ui::mark_untranslated(ui::to_utf8(chars, 0, n + 1))) <= room) ++n;
            if (n > 0) d.text(9, slot.left + dw + 7, y, 0xFFE9E4D8, ui::mark_untranslated(ui::to_utf8(chars, 0, n)));
        }
        ui::push_bordered_rect(out, m.button, 0xFF352F21, 0xFFD5B479);
        d.centred(9, m.button, 0xFFD5B479, "Macro");
    }
    const ui::UiRect& list = L.message_list;
    if (list.height > 0)
        ui::push_quad_command(out, ui::ltrb(list.left - 4, list.top - 2, list.right + 4, list.bottom + 2), 0xB0070A0C);
    const std::uint32_t channel_colour = game::channel_colour(log.channel);
    ui::push_bordered_rect(out, L.channel_button, 0xFF1C2024, channel_colour);
    d.centred(10, L.channel_button, channel_colour, fmt::format("{} \xE2\x96\xB4", game::channel_label(log.channel)));
    ui::UiRect field = L.input_box;
    if (log.channel == game::kWhisperChannel) {
        const WhisperTargetBox box = whisper_target_box(L);
        ui::push_bordered_rect(out, box.box, 0xFF2A1D27, 0xFFF6AFDE);
        const std::string target = log.whisper_target ? ui::mark_untranslated(*log.whisper_target) : "pick…";
        d.top_left(xywh(box.box.left + 8, field.top + (field.height - 16) / 2, box.box.width - 14, 18),
                   fmt::format("To: {}", target), 11, 0xFFF6AFDE);
        field = box.text;
    }
    const bool active = log.editing;
    ui::push_bordered_rect(out, field, 0xFF0C1014, active ? 0xFFD5B479 : 0xFF514532);
    ui::push_bordered_rect(out, L.send_button, 0xFF634C2C, 0xFFD5B479);
    d.centred(11, L.send_button, 0xFFE9E4D8, "Send");
    draw_input_text(d, L, field, active);
    if (list.height >= L.row_height) draw_rows(d, L);
    if (log.window_scroll > 0) {
        const std::string note = fmt::format("\xE2\x96\xBC {} newer", log.window_scroll);
        const float tw = d.width(9, note);
        const ui::UiRect q = ui::ltrb(list.right - tw - 14, list.bottom - 18, list.right - 4, list.bottom - 2);
        ui::push_quad_command(out, q, 0xD0202428);
        d.text(9, q.left + 5, q.top + 2, 0xFFD5B479, note);
    }
}

void draw_closed(const Draw& d) {
    const ChatContext& c = d.c;
    const ChatLog& log = c.state.chat;
    const bool touch = c.state.settings.touch_layout;
    ui::UiDrawList& out = d.out;
    if (!c.state.settings.options || c.state.settings.options->chat_on_screen) {
        const ui::UiRect A = chat_area_rect(c.state, c.screen);
        const float lh = touch ? 19 : 17;
        const std::uint32_t size = touch ? 11 : 10;
        std::vector<ChatRow>& rows = c.view.rows;
        layout_chat_rows(c.state, d.fonts, A, lh, size, true, rows);
        if (!rows.empty()) {
            const float y0 = rows.back().rect.top;
            if (touch) {
                const float span = 0.9f * A.width;
                for (int k = 0; k < 28; ++k) {
                    const float left = std::floor(A.left - 6 + span * static_cast<float>(k) / 28);
                    const auto alpha = static_cast<std::uint32_t>(64 * std::pow(1 - static_cast<float>(k) / 28, 1.4f));
                    ui::push_quad_command(out, ui::ltrb(left, y0 - 3, left + std::ceil(span / 28) + 1, A.bottom + 3),
                                          alpha << 24 | 0x06080Au);
                }
            } else {
                const ui::UiRect back = ui::ltrb(A.left - 6, y0 - 4, A.left + A.width + 2, A.bottom + 4);
                ui::push_quad_command(out, back, 0x8C050709);
                ui::push_bordered_rect(out, back, 0x00000000, 0x403A3226);
                if (log.overlay_scroll > 0) {
                    const std::string note = fmt::format("\xE2\x96\xBC {} newer", log.overlay_scroll);
                    const float tw = d.width(9, note);
                    d.text(9, back.right - 6 - tw, back.top - 14, 0xFFE0C080, note);
                }
            }
            for (const ChatRow& r : rows) draw_chat_line(out, d.fonts, r.rect, r.text, size, log.lines[r.line].colour);
        }
    }
    if (const auto bar = chat_input_rect(c.state, c.screen)) {
        const ui::UiRect& B = *bar;
        const float N = B.height;
        ui::push_sprite_quad(out, "@hud-chatbar.png", B, ui::ltrb(0, 0, 1, 1), 0xFFFFFFFF);
        const auto z = static_cast<std::uint32_t>(std::clamp(std::round(0.4f * N), 9.0f, 13.0f));
        const float lh = d.line_height(z);
        const std::string label = fmt::format("[{}]", game::channel_label(log.channel));
        const float y = std::floor(B.top + (N - lh) / 2);
        d.text(z, std::floor(B.left + 0.45f * N), y, 0xFFE8E2D2, label);
        d.text(z, std::floor(B.left + 0.45f * N + d.width(z, label) + 0.5f * N), y, 0xFF9A9C9E, "Tap to chat");
        ui::push_sprite_quad(out, "@hud-flat.png", xywh(B.right - 1.01f * N, B.top + 0.11f * N, 0.78f * N, 0.78f * N),
                             ui::ltrb(0.9f, 0, 1, 1), 0xFFE8E8E8);
        d.badge(B.right - 1.45f * N, B.top + 0.5f * N, std::max(0.3f * N, 8.0f), false, log.unread, log.unread_whisper,
                true);
        return;
    }
    const hud::RoundButton b = chat_button_anchor(c.state, c.screen);
    const float x = b.centre.x, y = b.centre.y, r = b.radius;
    ui::push_sprite_quad(out, "@chat-icon.png", ui::ltrb(x - r, y - r, x + r, y + r), ui::ltrb(0, 0, 1, 1), 0xFFFFFFFF);
    d.badge(x + 0.72f * r, y - 0.72f * r, std::max(0.36f * r, 9.0f), true, log.unread, log.unread_whisper, false);
    if (!touch) d.top_left(xywh(x + r + 6, y - 7, 120, 16), "Enter: chat", 9, 0xB0E9E4D8);
}

}  // namespace

std::string unread_badge_text(std::uint32_t unread) {
    if (unread == 0) return {};
    return unread >= 100 ? std::string("99") : std::to_string(unread);
}

namespace {

// A user text as marked draw commands from x: pieces short enough to be held
// in place by the command, so a frame's rows make no heap call. Returns the
// x after the text.
float push_marked_pieces(ui::UiDrawList& out, ui::FontCell& fonts, std::size_t style, float x, float y,
                         std::string_view text, std::uint32_t colour) {
    constexpr std::size_t kRoom = ui::DrawString::kInlineSize - ui::kUntranslatedMark.size();
    while (!text.empty()) {
        std::size_t n = std::min(text.size(), kRoom);
        // Never cut inside a character.
        while (n < text.size() && n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
        if (n == 0) n = std::min(text.size(), kRoom);
        const std::string_view piece = text.substr(0, n);
        out.push_back(ui::TextCmd{ui::marked_draw_text(piece), style, x, y, colour});
        auto held = fonts.hold();
        x += static_cast<float>(ui::measure_text(*held, style, piece).width);
        text.remove_prefix(n);
    }
    return x;
}

}  // namespace

void draw_chat_line(ui::UiDrawList& out, ui::FontCell& fonts, const ui::UiRect& row, std::string_view text,
                    std::uint32_t size, std::uint32_t colour) {
    // User content: every piece is marked never to translate.
    std::string_view body = text;
    if (body.starts_with(ui::kUntranslatedMark)) body.remove_prefix(ui::kUntranslatedMark.size());
    const std::size_t style = ui::game_text_style(fonts, size);
    const std::size_t open = body.find('<');
    const std::size_t close = body.find('>');
    if (open == std::string_view::npos || close == std::string_view::npos || close < open) {
        float width = 0;
        {
            auto held = fonts.hold();
            width = static_cast<float>(ui::measure_text(*held, style, body).width);
        }
        // A plain row wider than the list (one long word) ends in an ellipsis.
        if (width > row.width)
            ui::push_text_top_left(out, fonts, row, ui::mark_untranslated(body), size, colour);
        else
            push_marked_pieces(out, fonts, style, row.left, row.top, body, colour);
        return;
    }
    float x = row.left;
    const std::array<std::pair<std::string_view, std::uint32_t>, 3> pieces{
        {{body.substr(0, open), colour},
         {body.substr(open, close - open + 1), kLinkColour},
         {body.substr(close + 1), colour}}};
    for (const auto& [piece, k] : pieces) x = push_marked_pieces(out, fonts, style, x, row.top, piece, k);
}

void draw_chat_popup(const ChatContext& c, const inven::TooltipUi* tips, const ChatWindowLayout& l,
                     ui::UiDrawList& out) {
    if (!c.view.popup || !c.fonts) return;
    const Draw d{c, *c.fonts, out};
    const ui::UiRect& Lst = l.message_list;
    const ui::UiRect& Win = l.window;
    const float H = static_cast<float>(c.screen.height);
    const ChatPopup& p = *c.view.popup;
    if (const auto* menu = std::get_if<popup::NameMenu>(&p)) {
        ui::push_bordered_rect(out, xywh(Lst.left - 2, Lst.bottom - 76, Lst.width + 4, 76), 0xF8101418, 0xFFD5B479);
        d.top_left(xywh(Lst.left + 8, Lst.bottom - 69, Lst.width - 16, 18), ui::mark_untranslated(menu->name), 11,
                   0xFFD5B479);
        const bool nearby = find_nearby_player_by_name(c.state, menu->name).has_value();
        d.top_left(xywh(Lst.left + 158, Lst.bottom - 67, Lst.width - 166, 18),
                   nearby ? "nearby" : "not nearby: whisper only", 9, nearby ? 0xFF9CF08C : 0xFFA8ACAC);
        const NameMenuLayout m = name_menu_layout(l);
        for (std::size_t i = 0; i < kNameMenuButtons; ++i) {
            const bool on = i == 0 || nearby;
            const ui::UiRect& b = m.buttons[i];
            ui::push_bordered_rect(out, b, on ? 0xFF2A2418 : 0xFF1A1D21, on ? 0xFFD5B479 : 0xFF514532);
            const float w = d.width(10, kNameMenuLabels[i]);
            d.text(10, std::floor(b.left + (b.width - w) / 2), b.top + 12, on ? 0xFFE9E4D8 : 0xFF606468,
                   kNameMenuLabels[i]);
        }
    } else if (const auto* link = std::get_if<popup::ItemLink>(&p)) {
        std::optional<inven::ItemTooltip> tip;
        if (tips) tip = inven::build_item_tooltip(c.state, *tips, link->link.item, false);
        if (tip) {
            const inven::TooltipSize size = inven::measure_item_tooltip(*tip, *c.fonts, 1.0f);
            const float x = std::max(Win.left + (Win.width - size.width) / 2, 4.0f);
            const float y = std::max(std::min(Win.top + 40, H - size.height - 4), 4.0f);
            ui::push_bordered_rect(out, xywh(x, y, size.width, size.height), 0xE80C0F14, 0xFF3A4250);
            inven::draw_item_tooltip(*tip, c.state, *tips, out, x, y, 1.0f, size.width);
        } else {
            ui::push_bordered_rect(out, xywh(Lst.left, Lst.top + 10, Lst.width, 40), 0xF8101418, 0xFFD5B479);
            d.top_left(xywh(Lst.left + 10, Lst.top + 22, Lst.width - 20, 18),
                       ui::mark_untranslated(fmt::format("<{}>  (item not in this client's data)", link->link.text)),
                       10, 0xFFE9E4D8);
        }
    } else if (std::holds_alternative<popup::WhisperTargets>(p)) {
        const std::vector<std::string> names = whisper_target_candidates(c.state);
        const std::vector<ui::UiRect> rows = whisper_picker_layout(l, std::max<std::size_t>(names.size(), 1));
        if (names.empty()) {
            const ui::UiRect& r = rows[0];
            ui::push_bordered_rect(out, r, 0xF8101418, 0xFF514532);
            d.top_left(xywh(r.left + 10, r.top + 9, r.width - 20, 18), "Nobody yet: type @Name message", 10,
                       0xFFA8ACAC);
            return;
        }
        const auto* social = c.state.services.find<social::SocialFeature>();
        for (std::size_t i = 0; i < names.size() && i < rows.size(); ++i) {
            const ui::UiRect& r = rows[i];
            const bool selected = c.state.chat.whisper_target && *c.state.chat.whisper_target == names[i];
            ui::push_bordered_rect(out, r, 0xF8141016, selected ? 0xFFF6AFDE : 0xFF514532);
            if (social) {
                const auto& friends = social->friends().friends;
                if (const auto it = friends.find(names[i]); it != friends.end())
                    ui::push_circle_segments(out, "", r.left + 14, r.top + r.height / 2, 5, std::nullopt,
                                             it->second.online != 0 ? 0xFF6CD46A : 0xFF5A6064);
            }
            d.top_left(xywh(r.left + 26, r.top + 9, r.width - 36, 18), ui::mark_untranslated(names[i]), 11,
                       selected ? 0xFFF6AFDE : 0xFFE9E4D8);
        }
    } else {
        const auto rows = channel_picker_layout(l);
        const std::uint32_t size = l.touch ? 11 : 10;
        const float lh = d.line_height(size);
        for (std::size_t k = 0; k < rows.size(); ++k) {
            const std::uint32_t ch = kPickerChannels[k];
            const std::uint32_t colour = game::channel_colour(ch);
            ui::push_bordered_rect(out, rows[k], 0xF8121518, ch == c.state.chat.channel ? colour : 0xFF514532);
            d.text(size, rows[k].left + 10, std::floor(rows[k].top + (rows[k].height - lh) / 2), colour,
                   game::channel_label(ch));
        }
    }
}

void draw_chat_window(const ChatContext& c, const inven::TooltipUi* tips, bool hide, ui::UiDrawList& out) {
    if (hide || !c.fonts) return;
    const Draw d{c, *c.fonts, out};
    if (c.state.chat.open) {
        const ChatWindowLayout l = chat_window_layout(c.state, c.screen);
        if (l.touch)
            draw_touch_communication_panel(c, l, out);
        else
            draw_pointer_window(d, l);
        draw_chat_popup(c, tips, l, out);
        return;
    }
    draw_closed(d);
}

}  // namespace vanto::chat
