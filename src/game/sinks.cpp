#include "game/sinks.hpp"

#include <utility>

#include "platform/log.hpp"

namespace vanto::game {

namespace sinks_detail {

constexpr std::string_view kChatLogTarget = "VantoClient::chat";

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

void push_chat_log_line(ChatLog& log, std::string text, std::uint32_t colour, std::uint8_t channel,
                        std::optional<std::string> sender, std::optional<std::string> link,
                        std::chrono::steady_clock::time_point now) {
    // Until the chat window draws the log, its lines go to the program's log.
    vanto::log::info(sinks_detail::kChatLogTarget, "{}", text);
    while (log.lines.size() >= kChatLogLines) log.lines.pop_front();
    log.lines.push_back(ChatLine{std::move(text), colour, channel, std::move(sender), std::move(link), now});
    if (channel != kSystemChannel) ++log.unread;
    if (log.unread > log.lines.size()) log.unread = log.lines.size();
}

void push_system_line(ChatLog& log, std::string_view text, bool alert, std::chrono::steady_clock::time_point now) {
    std::string line = "[System] ";
    line += text;
    push_chat_log_line(log, std::move(line), alert ? kSystemAlertColour : kSystemLineColour, kSystemChannel,
                       std::nullopt, std::nullopt, now);
}

}  // namespace vanto::game
