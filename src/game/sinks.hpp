#pragma once
// Where every reply family of the game stage writes what the player should
// read: the HUD notices (a short on-screen list and a longer history) and the
// chat log. The HUD and the chat window draw them; nothing else keeps a copy.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace vanto::game {

inline constexpr std::size_t kNoticesOnScreen = 6;
inline constexpr std::size_t kNoticeHistory = 64;

struct NoticeEntry {
    std::optional<std::string> tag;
    std::string text;
    std::string payload;  // the game-text key of a paired notice
    float age = 0;
    bool alert = false;
    friend bool operator==(const NoticeEntry&, const NoticeEntry&) = default;
};

struct NoticeLists {
    std::deque<NoticeEntry> on_screen;  // oldest first
    std::deque<NoticeEntry> history;    // oldest first
};

// A notice on screen and in the history.
void push_notice(NoticeLists& notices, std::optional<std::string_view> tag, std::string_view text, bool alert);
void push_notice_owned(NoticeLists& notices, std::optional<std::string_view> tag, std::string text, bool alert);
// The built text on screen; in the history the argument (the built text when
// the argument is empty) with the key as payload.
void push_notice_pair(NoticeLists& notices, std::string_view key, std::string_view argument, std::string_view built,
                      bool alert);
// The history only.
void log_notice(NoticeLists& notices, std::optional<std::string_view> tag, std::string text, bool alert);

inline constexpr std::size_t kChatLogLines = 160;
inline constexpr std::uint8_t kSystemChannel = 1;
inline constexpr std::uint32_t kSystemLineColour = 0xFFB6C8D4u;
inline constexpr std::uint32_t kSystemAlertColour = 0xFFFF9A87u;

struct ChatLine {
    std::string text;
    std::uint32_t colour = 0;  // 0xAARRGGBB
    std::uint8_t channel = 0;
    std::optional<std::string> sender;
    std::optional<std::string> link;
    std::chrono::steady_clock::time_point arrived{};
};

struct ChatLog {
    std::deque<ChatLine> lines;  // oldest first
    std::size_t unread = 0;
};

// Appends a line, dropping the oldest past kChatLogLines; counts it unread
// unless it is on the system channel.
void push_chat_log_line(ChatLog& log, std::string text, std::uint32_t colour, std::uint8_t channel,
                        std::optional<std::string> sender, std::optional<std::string> link,
                        std::chrono::steady_clock::time_point now);
// "[System] " and the text, on the system channel.
void push_system_line(ChatLog& log, std::string_view text, bool alert, std::chrono::steady_clock::time_point now);

}  // namespace vanto::game
