#include "chat/chat.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <iterator>
#include <optional>
#include <system_error>
#include <utility>

#include "chat/chat_command.hpp"
#include "chat/chat_macro.hpp"
#include "data/game_text.hpp"
#include "data/text.hpp"
#include "game/dispatch.hpp"
#include "game/feature.hpp"
#include "game/game_state.hpp"
#include "hud/client.hpp"
#include "hud/hud_panels.hpp"
#include "hud/touch_routing.hpp"
#include "ui/input_gate.hpp"
#include "ui/edit_state.hpp"
#include "land/maps_list.hpp"

namespace vanto::chat {

namespace {

using game::ChatLog;
using namespace net::chat_event;

constexpr std::uint32_t kAdminColour = game::kSystemLineColour;
constexpr std::uint16_t kAttributeLimit = 0xFFFF;

std::string trimmed(std::string_view s) { return std::string(data::trim_white_space(s)); }

void clean_link(std::optional<net::ChatLink>& link) {
    if (link) link->text = data::clean_received_text(link->text);
}

// The name becomes the first recent whisper name, once.
void put_first(std::deque<std::string>& names, const std::string& name) {
    std::erase(names, name);
    names.push_front(name);
    while (names.size() > game::kRecentWhisperNames) names.pop_back();
}

std::string link_form(const net::ChatLink& link) { return fmt::format("<{}>", link.text); }

void show_message(ChatLog& log, Message m, Time now) {
    const std::string& s = m.sender;
    const bool to_line = s.starts_with("To ");
    if (m.kind == game::kWhisperChannel && !s.empty() && !to_line) {
        log.reply_target = s;
        put_first(log.recent_whisper_names, s);
        if (!log.whisper_target) log.whisper_target = s;
    }
    if (m.link) {
        const std::string form = link_form(*m.link);
        if (m.text.find(form) == std::string::npos) m.text = m.text.empty() ? form : m.text + " " + form;
    }
    if (m.text.empty()) return;
    const std::string_view label = game::channel_label(m.kind);
    std::string line;
    if (s.empty())
        line = fmt::format("[{}]  {}", label, m.text);
    else if (m.kind == game::kNearbyChannel)
        line = fmt::format("[{}]  {}", s, m.text);
    else
        line = fmt::format("[{}] {}  {}", label, s, m.text);
    std::optional<std::string> sender;
    if (!s.empty() && !to_line && m.kind != game::kSystemChannel) sender = std::move(m.sender);
    game::push_chat_log_line(log, std::move(line), game::channel_colour(m.kind), m.kind, std::move(sender),
                             std::move(m.link), now);
}

std::string_view megaphone_text(std::uint32_t code) {
    switch (code) {
        case 2: return "A megaphone is required.";
        case 3: return "You can't chat right now.";
        case 4: return "Megaphone chat is disabled.";
        default: return "The megaphone message could not be sent.";
    }
}

// Ids become names; none when one is unknown or nameless.
bool resolve_parts(const game::GameState& state, std::vector<net::NoticePart>& parts) {
    for (net::NoticePart& part : parts) {
        if (const auto* p = std::get_if<net::NoticePlayerId>(&part)) {
            const auto it = state.player_map.find(p->id);
            if (it == state.player_map.end()) return false;
            std::string name = trimmed(it->second.label);
            if (name.empty()) return false;
            part = std::move(name);
        } else if (const auto* m = std::get_if<net::NoticeMapId>(&part)) {
            const land::MapEntry* entry = land::find_map_entry(state.map_list, land::MapId{m->id});
            if (!entry) return false;
            std::string name = trimmed(entry->map_name);
            if (name.empty()) return false;
            part = std::move(name);
        }
    }
    return true;
}

void refund_attributes(game::GameState& state) {
    std::uint32_t free = state.stat_points;
    for (std::uint16_t& points : state.status.attributes) {
        free = std::min<std::uint32_t>(free + points, kAttributeLimit);
        points = 0;
    }
    state.stat_points = static_cast<std::uint16_t>(free);
    if (state.own_info) state.own_info->attribute_points = static_cast<std::uint16_t>(free);
    state.tick.stat_request.pending = 0;
    state.tick.stat_request.points = {};
    state.status.own_info_record.reset();
}

// Numbers: fixed with a precision, or the shortest form that reads back.
void write_fixed(std::string& out, double v, int precision) {
    std::string buf(static_cast<std::size_t>(precision) + 400, '\0');
    const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), v, std::chars_format::fixed, precision);
    if (r.ec == std::errc{}) out.append(buf.data(), r.ptr);
}
void write_shortest(std::string& out, double v) {
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    if (r.ec == std::errc{}) out.append(buf, r.ptr);
}

constexpr int kDefaultPrecision = 6;
constexpr std::uint64_t kLargestPrecision = 65535;

bool ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

int precision_of(std::string_view spec) {
    const std::size_t dot = spec.find('.');
    if (dot == std::string_view::npos) return kDefaultPrecision;
    std::string_view p = spec.substr(dot + 1);
    while (!p.empty() && ascii_letter(p.back())) p.remove_suffix(1);
    if (!p.empty() && p.front() == '+') p.remove_prefix(1);
    if (p.empty()) return kDefaultPrecision;
    std::uint64_t v = 0;
    const auto r = std::from_chars(p.data(), p.data() + p.size(), v);
    if (r.ec != std::errc{} || r.ptr != p.data() + p.size()) return kDefaultPrecision;
    return v > kLargestPrecision ? kDefaultPrecision : static_cast<int>(v);
}

bool white(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string single_spaced(std::string_view text) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && white(text[i])) ++i;
        const std::size_t start = i;
        while (i < text.size() && !white(text[i])) ++i;
        if (i > start) {
            if (!out.empty()) out += ' ';
            out.append(text.substr(start, i - start));
        }
    }
    return out;
}

std::size_t count_of(std::string_view text, std::string_view what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

// An optional sign and decimal digits, within the signed 64-bit range.
bool integer_text(std::string_view t) {
    std::string_view digits = t;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) digits.remove_prefix(1);
    if (digits.empty() || !std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; })) return false;
    std::int64_t v = 0;
    const std::string_view parse = t.front() == '+' ? t.substr(1) : t;
    const auto r = std::from_chars(parse.data(), parse.data() + parse.size(), v);
    return r.ec == std::errc{} && r.ptr == parse.data() + parse.size();
}

// The key's text with the fallback in its one placeholder; the fallback when
// that leaves nothing usable.
std::string system_text_of(const data::GameTextTable* texts, const game::SystemLineRequest& r) {
    std::string text = texts ? data::get_game_text(*texts, *r.text_key, 0) : std::string{};
    if (!r.args.empty()) {
        if (text.empty() || text.front() == '?') return r.fallback_text;
        return format_notice_template(text, r.args);
    }
    // The inserted fallback is never read as a template again: only a "%"
    // left of the key's own text sends the line back to the fallback.
    std::size_t percents = count_of(text, "%");
    if (count_of(text, "%s") == 1 && !r.fallback_text.empty()) {
        text.replace(text.find("%s"), 2, r.fallback_text);
        --percents;
    } else if (count_of(text, "%d") == 1 && integer_text(r.fallback_text)) {
        text.replace(text.find("%d"), 2, r.fallback_text);
        --percents;
    }
    if (text.empty() || text.front() == '?' || percents != 0) return r.fallback_text;
    return text;
}

}  // namespace

void set_head_chat(std::vector<HeadChatBubble>& bubbles, std::string_view name, std::string_view text, Time now) {
    std::string n = trimmed(name);
    std::string t = trimmed(text);
    if (n.empty() || t.empty()) return;
    std::erase_if(bubbles, [&](const HeadChatBubble& b) { return b.name == n; });
    bubbles.push_back(HeadChatBubble{std::move(n), std::move(t), now});
}

void expire_head_chat(std::vector<HeadChatBubble>& bubbles, Time now) {
    std::erase_if(bubbles, [&](const HeadChatBubble& b) { return now - b.since >= kHeadChatLife; });
}

void show_chat_event(ChatLog& log, RecentLines& admin_lines, net::ChatEvent event, const platform::Clock& clock) {
    const Time now = clock.now();
    std::visit(
        [&](auto&& e) {
            using E = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<E, Message>) {
                show_message(log, std::move(e), now);
            } else if constexpr (std::is_same_v<E, Admin>) {
                if (e.link) e.text += fmt::format(" <{}>", e.link->text);
                std::string n = trimmed(e.sender);
                if (n.empty()) n = "Admin";
                game::push_chat_log_line(log, fmt::format("[{}]:{}", n, e.text), kAdminColour, game::kSystemChannel,
                                         std::nullopt, std::move(e.link), now);
                update_chat_widget(admin_lines, fmt::format("[{}]{}", n, e.text), clock);
            } else if constexpr (std::is_same_v<E, Templated>) {
                log.pending_notices.push_back(std::move(e));
            } else if constexpr (std::is_same_v<E, WhisperFailed>) {
                game::push_system_line(log, fmt::format("Could not whisper to {}.", e.name), true, now);
            } else if constexpr (std::is_same_v<E, MegaphoneResult>) {
                if (e.code != 1) game::push_system_line_str(log, megaphone_text(e.code), true, now);
            } else if constexpr (std::is_same_v<E, ChatBlocked>) {
                game::push_system_line_str(log, "You can't chat right now.", true, now);
            } else {
                log.attribute_reset_sent.reset();
                game::push_system_line_str(log, "Attributes reset.", false, now);
            }
        },
        std::move(event.value));
}

void post_game_message_line(game::GameState& state, net::ChatEvent event) {
    ChatFeature* chat = state.services.find<ChatFeature>();
    const Time now = state.clock->now();
    bool own_line = false;
    if (std::holds_alternative<AttributesReset>(event.value)) {
        refund_attributes(state);
    } else if (auto* t = std::get_if<Templated>(&event.value)) {
        if (!t->parts.empty() && !resolve_parts(state, t->parts)) return;
    } else if (auto* m = std::get_if<Message>(&event.value)) {
        m->sender = data::clean_received_name(m->sender);
        m->text = data::clean_received_text(m->text);
        clean_link(m->link);
        const std::uint32_t k = m->kind;
        const bool talks = k == game::kNearbyChannel || k == game::kPartyChannel || k == game::kClubChannel ||
                           k == game::kAllianceChannel || k == game::kRegionChannel;
        if (talks && !m->sender.empty() && chat) {
            std::string bubble = m->text;
            if (m->link) {
                const std::string form = link_form(*m->link);
                if (bubble.find(form) == std::string::npos) bubble += " " + form;
            }
            set_head_chat(chat->bubbles(), m->sender, bubble, now);
        }
        own_line = (k == game::kClubChannel || k == game::kAllianceChannel) && m->sender == state.own_actor.label;
    } else if (auto* a = std::get_if<Admin>(&event.value)) {
        a->sender = data::clean_received_name(a->sender);
        a->text = data::clean_received_text(a->text);
        clean_link(a->link);
    } else if (auto* w = std::get_if<WhisperFailed>(&event.value)) {
        w->name = data::clean_received_name(w->name);
    }
    ChatLog& log = state.chat;
    const game::ChatLine* newest = log.lines.empty() ? nullptr : &log.lines.back();
    RecentLines spare;
    show_chat_event(log, chat ? chat->admin_lines() : spare, std::move(event), *state.clock);
    const bool added = !log.lines.empty() && &log.lines.back() != newest;
    if (own_line && added) log.lines.back().sender.reset();
}

std::string format_notice_template(std::string_view templ, const std::vector<net::NoticePart>& parts) {
    std::string out;
    std::size_t next = 0;
    std::size_t i = 0;
    while (i < templ.size()) {
        const char c = templ[i];
        if (c != '%') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < templ.size() && templ[i + 1] == '%') {
            out += '%';
            i += 2;
            continue;
        }
        std::size_t end = i + 1;
        while (end < templ.size()) {
            const char s = templ[end++];
            if (ascii_letter(s) && s != 'I' && s != 'h' && s != 'l') break;
        }
        const std::string_view spec = templ.substr(i + 1, end - i - 1);
        i = end;
        if (next >= parts.size()) continue;
        const net::NoticePart& part = parts[next++];
        const bool fixed = !spec.empty() && spec.back() == 'f';
        if (const auto* t = std::get_if<std::string>(&part)) {
            out += *t;
        } else if (const auto* n = std::get_if<std::int64_t>(&part)) {
            if (fixed)
                write_fixed(out, static_cast<double>(*n), precision_of(spec));
            else
                out += std::to_string(*n);
        } else if (const auto* d = std::get_if<double>(&part)) {
            if (fixed)
                write_fixed(out, *d, precision_of(spec));
            else
                write_shortest(out, *d);
        }
    }
    return out;
}

void show_pending_notices(game::GameState& state, const data::GameTextTable* texts,
                          const data::GameTextTable* server_texts) {
    std::vector<game::TemplatedNotice> notices = std::exchange(state.chat.pending_notices, {});
    const Time now = state.clock->now();
    for (const game::TemplatedNotice& n : notices) {
        const data::GameTextTable* table = n.source ? server_texts : texts;
        if (!table) continue;
        const std::string templ = data::lookup_trimmed_word_list(*table, n.key);
        if (templ.empty()) continue;
        game::push_notice_line(state.chat, single_spaced(format_notice_template(templ, n.parts)), n.pin, now);
    }
}

void show_pending_system_lines(game::GameState& state, const data::GameTextTable* texts) {
    std::vector<game::SystemLineRequest> requests = std::exchange(state.pending_system_lines, {});
    ChatLog& log = state.chat;
    for (const game::SystemLineRequest& r : requests) {
        if (!r.text_key && r.alert) continue;
        const std::string text = r.text_key ? system_text_of(texts, r) : r.fallback_text;
        const Time now = state.clock->now();
        if (!log.lines.empty()) {
            const game::ChatLine& last = log.lines.back();
            if (last.kind == game::kSystemChannel && last.text.ends_with(text) && now - last.arrived < kSystemRepeatWindow)
                continue;
        }
        game::push_system_line(log, text, r.alert, now);
    }
}

void ChatFeature::upkeep(game::GameState& state, Time now) {
    show_pending_notices(state, loan_.texts, loan_.server_texts);
    show_pending_system_lines(state, loan_.texts);
    expire_head_chat(bubbles_, now);
    ChatLog& log = state.chat;
    if (log.attribute_reset_sent && now - *log.attribute_reset_sent >= kResetAnswerWait) {
        log.attribute_reset_sent.reset();
        game::push_system_line_str(log, kResetLapsedText, true, now);
    }
}

bool ChatFeature::text_entry_has_keyboard(const game::GameState& state) const {
    return state.chat.editing || state.settings.chat_macros.editing.has_value() || (loan_.entry && loan_.entry->active);
}

void ChatFeature::close_game_windows(game::GameState& state) {
    game::ChatMacroState& macros = state.settings.chat_macros;
    if (macros.open) {
        if (loan_.entry)
            close_chat_macro_window(macros, *loan_.entry, false);
        else
            macros.open = false;
    }
    close_chat_window(state, loan_.entry);
}

ChatScreen ChatFeature::screen() const {
    ChatScreen screen;
    if (loan_.screen_size) {
        const auto size = loan_.screen_size();
        screen.width = size[0];
        screen.height = size[1];
    }
    if (loan_.hud_layout) screen.layout = loan_.hud_layout();
    return screen;
}

std::optional<ui::UiRect> ChatFeature::focused_text_field_rect(std::uint32_t width, std::uint32_t height) const {
    if (!state_) return std::nullopt;
    ChatScreen s = screen();
    s.width = width;
    s.height = height;
    const hud::HudView view = loan_.hud_view ? loan_.hud_view() : hud::HudView{};
    return chat::focused_text_field_rect(*state_, s, view);
}

ChatContext ChatFeature::context(game::GameState& state) {
    return ChatContext{state, session_, loan_.entry, loan_.fonts, view_, screen()};
}

void ChatFeature::whisper(game::GameState& state, std::string_view name) {
    ChatLog& log = state.chat;
    log.channel = game::kWhisperChannel;
    game::set_whisper_target(log, name);
    log.unsent_text.clear();
    log.focus_request = true;
}

void ChatFeature::link_item(game::GameState& state, std::string text, const net::ItemRecord& item) {
    state.chat.attached_link = net::ChatLink{std::move(text), item};
    ChatContext c = context(state);
    open_chat_window(c, true);
}

void ChatFeature::attach(game::StageHost& host) {
    host.events().rows.on<net::ChatEvent>(
        +[](game::GameState& state, net::ChatEvent& e) { post_game_message_line(state, std::move(e)); });
    game::GameState& state = host.state();
    state_ = &state;
    session_ = &host.session();
    hud::GameFrame& frame = host.frame();
    providers_ = &host.hud_providers();
    tips_ = inven::TooltipUi{loan_.texts, loan_.texts, loan_.config, loan_.fonts};
    host.input_slot(hud::InputSlot::chat, [this, &state, &frame](hud::FramePass& pass, const ui::FrameInput& input) {
        upkeep(state, state.clock->now());
        // An open confirm, request or duel modal answers Enter itself: the chat
        // must not take this frame's input then, and typing under way ends.
        const ui::InputGate& gate = frame.gate();
        const bool suppressed = pass.chat_yields_focus || gate.is_open(ui::GateEntry::effect_confirm) ||
                                gate.is_open(ui::GateEntry::incoming_request) ||
                                gate.is_open(ui::GateEntry::outgoing_request);
        ChatContext c = context(state);
        const bool took = update_chat(c, input, suppressed);
        // The later steps get a neutral input while the chat types, but Alt
        // and a digit still send a macro then.
        if (took && state.chat.editing && session_) {
            ui::FrameInput keys = input;
            handle_chat_macro_keys(state, *session_, loan_.entry, keys,
                                   !frame.gate().is_open(ui::GateEntry::key_binding));
        }
        return took;
    });
    // While another window could want the keys the chat yields, and hides.
    host.draw_slot(hud::DrawSlot::chat_window, [this, &state](const hud::FramePass& pass, ui::UiDrawList& list) {
        ChatContext c = context(state);
        draw_chat_window(c, &tips_, pass.chat_yields_focus, list);
    });
    hud::HudProviders& providers = host.hud_providers();
    providers.chat_input_rect = [this, &state] { return chat_input_rect(state, screen()); };
    providers.chat_button_anchor = [this, &state]() -> std::optional<hud::RoundButton> {
        return chat_button_anchor(state, screen());
    };
    host.hit_shapes([this, &state](hud::HudHitTable& table, std::uint32_t w, std::uint32_t h) {
        ChatScreen s = screen();
        s.width = w;
        s.height = h;
        if (state.chat.open) {
            table.add_rect(chat_window_layout(state, s).window);
        } else if (const auto bar = chat_input_rect(state, s)) {
            table.add_rect(*bar);
        } else {
            table.add_rect(chat_button_hit_rect(chat_button_anchor(state, s)));
        }
    });
    frame.gate().register_entry(
        ui::GateEntry::chat,
        ui::GateHook{+[](const void* s) { return static_cast<const game::GameState*>(s)->chat.open; }, nullptr, &state});
    host.input_slot(hud::InputSlot::chat_macro_window, [this, &state](hud::FramePass& pass, const ui::FrameInput& in) {
        if (!loan_.entry) return false;
        return update_chat_macro_window(state.settings.chat_macros, state.chat, *loan_.entry, in, pass.width,
                                        pass.height, pass.touch_layout);
    });
    host.input_slot(hud::InputSlot::chat_macro_keys, [this, &state, &frame](hud::FramePass& pass,
                                                                             const ui::FrameInput&) {
        // The digits go from the working copy the later steps read.
        const bool hot_keys = !frame.gate().is_open(ui::GateEntry::key_binding);
        handle_chat_macro_keys(state, *session_, loan_.entry, pass.working, hot_keys);
        return false;
    });
    // Bubbles show on both layouts, over the name plates.
    host.draw_slot(hud::DrawSlot::head_chat, [this, &state](const hud::FramePass& pass, ui::UiDrawList& list) {
        if (!loan_.fonts || !state.clock) return;
        draw_head_chat(state, bubbles_, *loan_.fonts, pass.width, pass.height, state.clock->now(), head_scratch_, list);
    });
    host.draw_slot(hud::DrawSlot::chat_macro, [this, &state](const hud::FramePass& pass, ui::UiDrawList& list) {
        if (!loan_.fonts || !loan_.entry) return;
        ui::UiDrawList own = draw_chat_macro_window(state.settings.chat_macros, *loan_.fonts, *loan_.entry,
                                                    pass.width, pass.height, pass.touch_layout);
        list.insert(list.end(), std::make_move_iterator(own.begin()), std::make_move_iterator(own.end()));
    });
    attach_quick_chat(host, state);
    frame.gate().register_entry(
        ui::GateEntry::chat_macro,
        ui::GateHook{+[](const void* s) { return static_cast<const game::GameState*>(s)->settings.chat_macros.open; },
                     nullptr, &state});
    host.services().offer(this, name());
    host.services().offer<game::KeyboardFocus>(this, name());
    host.services().offer<game::Whispers>(this, name());
    host.services().offer<inven::ChatItemLink>(this, name());
    host.services().offer<FocusedTextField>(this, name());
    host.services().join<game::GameWindows>(this, name());
}

void ChatFeature::attach_quick_chat(game::StageHost& host, game::GameState& state) {
    hud::GameFrame& frame = host.frame();
    const ui::InputGate& gate = frame.gate();
    host.input_slot(hud::InputSlot::quick_chat, [this, &state, &gate](hud::FramePass& pass, const ui::FrameInput& in) {
        ChatScreen s = screen();
        s.width = pass.width;
        s.height = pass.height;
        QuickChatInput q{state, view_.quick, session_, loan_.entry, s,
                         quick_chat_visible(state, gate) && !gate.is_open(ui::GateEntry::hud_layout_editor)};
        return quick_chat_input(q, in, in.frame_time);
    });
    host.draw_slot(hud::DrawSlot::quick_chat, [this, &state, &gate](const hud::FramePass& pass, ui::UiDrawList& list) {
        if (!loan_.fonts) return;
        ChatScreen s = screen();
        s.width = pass.width;
        s.height = pass.height;
        draw_quick_chat(state, view_.quick, quick_chat_visible(state, gate), *loan_.fonts, s, list);
    });
    // A touch on the button or an open row is the HUD's, never the world's.
    host.hit_shapes([this, &state, &gate](hud::HudHitTable& table, std::uint32_t w, std::uint32_t h) {
        if (!quick_chat_visible(state, gate)) return;
        ChatScreen s = screen();
        s.width = w;
        s.height = h;
        table.add_rect(quick_chat_button_hit_rect(quick_chat_button_center(state, s)));
        if (!view_.quick.list_open) return;
        for (const QuickChatRow& row : quick_chat_layout(state, s))
            table.add_rect(ui::ltrb(row.rect.left - 120, row.rect.top - 2, row.rect.right + 40, row.rect.bottom + 2));
    });
    host.hud_providers().quick_chat_button = [this, &state]() -> std::optional<hud::RoundButton> {
        if (!state.settings.touch_layout) return std::nullopt;
        return quick_chat_button_center(state, screen());
    };
    if (loan_.on_gesture_reset)
        loan_.on_gesture_reset([this] {
            view_.quick.pressed = false;
            view_.quick.hold_time = 0;
        });
}

void ChatFeature::link(game::StageHost& host) {
    // The game menu's Macro entry opens the macro window.
    hud::GameMenu* menu = host.services().find<hud::GameMenu>();
    if (!menu) return;
    game::GameState& state = host.state();
    menu->host().open[static_cast<std::size_t>(hud::MenuAction::macro)] = [&state] {
        open_chat_macro_window(state.settings.chat_macros);
    };
    menu->host().open[static_cast<std::size_t>(hud::MenuAction::chat)] = [this, &state] {
        ChatContext c = context(state);
        open_chat_window(c, false);
    };
    menu->host().unread_chat = [&state] { return state.chat.unread; };
}

}  // namespace vanto::chat
