#include "game/sinks.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "data/text.hpp"
#include "ui/edit_state.hpp"

namespace vanto::game {

namespace sinks_detail {

void append(std::deque<NoticeEntry>& list, NoticeEntry e, std::size_t limit) {
    while (list.size() >= limit) list.pop_front();
    list.push_back(std::move(e));
}

std::optional<std::string> owned(std::optional<std::string_view> tag) {
    return tag ? std::optional<std::string>(std::string(*tag)) : std::nullopt;
}

}  // namespace sinks_detail

void push_notice(NoticeLists& notices, std::optional<std::string_view> tag, std::string_view text, bool alert) {
    push_notice_owned(notices, tag, std::string(text), alert);
}

void push_notice_owned(NoticeLists& notices, std::optional<std::string_view> tag, std::string text, bool alert) {
    NoticeEntry e{sinks_detail::owned(tag), std::move(text), {}, 0.0f, alert};
    sinks_detail::append(notices.on_screen, e, kNoticesOnScreen);
    sinks_detail::append(notices.history, std::move(e), kNoticeHistory);
}

void post_game_text_line(std::vector<SystemLineRequest>& lines, std::string_view key,
                         std::vector<net::NoticePart> args) {
    SystemLineRequest r;
    r.fallback_text = std::string(key);
    r.text_key = std::string(key);
    r.args = std::move(args);
    lines.push_back(std::move(r));
}

void push_notice_pair(NoticeLists& notices, std::string_view key, std::string_view argument, std::string_view built,
                      bool alert) {
    sinks_detail::append(notices.on_screen, NoticeEntry{std::nullopt, std::string(built), {}, 0.0f, alert},
                         kNoticesOnScreen);
    sinks_detail::append(
        notices.history,
        NoticeEntry{std::nullopt, std::string(argument.empty() ? built : argument), std::string(key), 0.0f, alert},
        kNoticeHistory);
}

void log_notice(NoticeLists& notices, std::optional<std::string_view> tag, std::string text, bool alert) {
    sinks_detail::append(notices.history, NoticeEntry{sinks_detail::owned(tag), std::move(text), {}, 0.0f, alert},
                         kNoticeHistory);
}

std::string_view channel_label(std::uint32_t kind) {
    static constexpr std::array<std::string_view, 8> kLabels{"System", "Nearby", "Party",    "Whisper",
                                                             "Club",   "Mega",   "Alliance", "Region"};
    return kind >= 1 && kind <= kLabels.size() ? kLabels[kind - 1] : std::string_view{};
}

std::uint32_t channel_colour(std::uint32_t kind) {
    static constexpr std::array<std::uint32_t, 8> kColours{0xFFB6C8D4u, 0xFFF1EEE6u, 0xFF91E5CBu, 0xFFF6AFDEu,
                                                           0xFFC9B4F7u, 0xFFFFC07Bu, 0xFFF8A8BDu, 0xFF8EE1F3u};
    return kind >= 1 && kind <= kColours.size() ? kColours[kind - 1] : kSystemLineColour;
}

bool tab_shows(std::uint8_t tab, std::uint32_t kind) {
    switch (tab) {
        case 0: return true;
        case 1: return kind != kSystemChannel;
        case 2: return kind == kPartyChannel;
        case 3: return kind == kWhisperChannel;
        case 4: return kind == kClubChannel || kind == kAllianceChannel;
        case 5: return kind == kSystemChannel;
        case 6: return kind == kAllianceChannel;
        default: return false;
    }
}

void push_chat_log_line(ChatLog& log, std::string text, std::uint32_t colour, std::uint32_t kind,
                        std::optional<std::string> sender, std::optional<ChatLink> link,
                        std::chrono::steady_clock::time_point now) {
    if (kind != kSystemChannel && !log.open) {
        if (log.unread != 0xFFFFFFFFu) ++log.unread;
        if (kind == kWhisperChannel) log.unread_whisper = true;
    }
    log.lines.push_back(ChatLine{std::move(text), std::move(sender), std::move(link), now, kind, colour});
    for (std::uint8_t tab = 1; tab <= 6; ++tab) {
        if (!tab_shows(tab, kind)) continue;
        if (log.open && tab == log.selected_tab) continue;
        log.tab_new_lines[tab] = true;
    }
    if (log.window_scroll != 0 && tab_shows(log.selected_tab, kind)) {
        const std::uint64_t count = count_tab_lines(log);
        log.window_scroll = std::min(log.window_scroll + 1, count == 0 ? 0 : count - 1);
    }
    if (log.overlay_scroll != 0) {
        const std::uint64_t count = log.lines.size();
        log.overlay_scroll = std::min<std::uint64_t>(log.overlay_scroll + 1, count == 0 ? 0 : count - 1);
    }
}

void push_system_line(ChatLog& log, std::string_view text, bool alert, std::chrono::steady_clock::time_point now) {
    std::string line = "[System] ";
    line += text;
    push_chat_log_line(log, std::move(line), alert ? kSystemAlertColour : kSystemLineColour, kSystemChannel,
                       std::nullopt, std::nullopt, now);
}

void push_system_line_str(ChatLog& log, std::string_view text, bool alert, std::chrono::steady_clock::time_point now) {
    push_system_line(log, text, alert, now);
}

void push_notice_line(ChatLog& log, std::string text, bool pin, std::chrono::steady_clock::time_point now) {
    if (data::trim_white_space(text).empty()) return;
    if (pin) log.pinned_notice = PinnedNotice{text, kNoticeLineColour, now};
    std::string line = "[Notice]  ";
    line += text;
    push_chat_log_line(log, std::move(line), kNoticeLineColour, kSystemChannel, std::nullopt, std::nullopt, now);
}

std::uint64_t count_tab_lines(const ChatLog& log) {
    std::uint64_t n = 0;
    for (const ChatLine& l : log.lines)
        if (tab_shows(log.selected_tab, l.kind)) ++n;
    return n;
}

void set_whisper_target(ChatLog& log, std::string_view name) {
    const std::string_view trimmed = data::trim_white_space(name);
    if (trimmed.empty()) return;
    std::string n(trimmed);
    std::erase(log.recent_whisper_names, n);
    log.recent_whisper_names.push_front(n);
    while (log.recent_whisper_names.size() > kRecentWhisperNames) log.recent_whisper_names.pop_back();
    log.whisper_target = std::move(n);
}

void start_chat_editing(ChatLog& log, ui::EditState& edit) {
    log.open = true;
    if (log.editing) return;
    log.editing = true;
    edit.characters = ui::to_chars(log.unsent_text);
    edit.caret = edit.characters.size();
    edit.composition.clear();
    edit.active = true;
}

void stop_chat_editing(ChatLog& log, ui::EditState& edit) {
    if (!log.editing) return;
    log.unsent_text = ui::to_utf8(edit.characters);
    log.editing = false;
    edit.active = false;
    edit.composition.clear();
}

}  // namespace vanto::game
