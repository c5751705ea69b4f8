#pragma once
// Where every reply family of the game stage writes what the player should
// read: the HUD notices (a short on-screen list and a longer history) and the
// chat log. The HUD and the chat window draw them; nothing else keeps a copy.
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net/chat_wire.hpp"
#include "platform/ring.hpp"

namespace vanto::ui {
struct EditState;
}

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
inline constexpr std::size_t kRecentWhisperNames = 8;
inline constexpr std::size_t kChatTabs = 8;

// Channel kinds: of every line, of the input line and of sent and received chat.
inline constexpr std::uint32_t kSystemChannel = 1;
inline constexpr std::uint32_t kNearbyChannel = 2;
inline constexpr std::uint32_t kPartyChannel = 3;
inline constexpr std::uint32_t kWhisperChannel = 4;
inline constexpr std::uint32_t kClubChannel = 5;
inline constexpr std::uint32_t kMegaChannel = 6;
inline constexpr std::uint32_t kAllianceChannel = 7;
inline constexpr std::uint32_t kRegionChannel = 8;

inline constexpr std::uint32_t kSystemLineColour = 0xFFB6C8D4u;
inline constexpr std::uint32_t kSystemAlertColour = 0xFFFF9A87u;
inline constexpr std::uint32_t kNoticeLineColour = 0xFFFFD27Au;

// "System", "Nearby", ... for the kinds 1..8; empty for another.
std::string_view channel_label(std::uint32_t kind);
// The line colour of a kind; the system colour for another.
std::uint32_t channel_colour(std::uint32_t kind);
// Whether a line of the kind shows in the tab (0 All .. 7 Macro, which shows none).
bool tab_shows(std::uint8_t tab, std::uint32_t kind);

using ChatLink = net::ChatLink;
using TemplatedNotice = net::chat_event::Templated;

struct ChatLine {
    std::string text;  // as displayed, prefix included
    // The name a click opens the name menu for; none for system, notice and
    // admin lines, the echo of a typed line and the own club lines.
    std::optional<std::string> sender;
    std::optional<ChatLink> link;
    std::chrono::steady_clock::time_point arrived{};
    std::uint32_t kind = kSystemChannel;
    std::uint32_t colour = 0;  // 0xAARRGGBB
};

struct PinnedNotice {
    std::string text;
    std::uint32_t colour = kNoticeLineColour;
    std::chrono::steady_clock::time_point time{};
};

// What the chat shows and what other features write for it (the whisper
// target, the channel, the unsent text, the focus request, the window's open
// flag). The chat's own view state stays with the chat.
struct ChatLog {
    platform::Ring<ChatLine, kChatLogLines> lines;  // oldest first
    std::string unsent_text;
    std::deque<std::string> recent_whisper_names;  // latest first, no two equal
    std::vector<TemplatedNotice> pending_notices;
    std::optional<std::string> reply_target;
    std::optional<ChatLink> attached_link;
    std::optional<std::string> whisper_target;
    std::optional<PinnedNotice> pinned_notice;
    std::optional<std::chrono::steady_clock::time_point> attribute_reset_sent;
    std::array<bool, kChatTabs> tab_new_lines{};
    std::uint64_t window_scroll = 0;
    std::uint64_t overlay_scroll = 0;
    std::uint32_t channel = kNearbyChannel;
    std::uint32_t unread = 0;
    bool open = false;
    bool editing = false;
    bool focus_request = false;
    bool unread_whisper = false;
    std::uint8_t selected_tab = 0;
};

// A system line a feature asks for: the game text of the key (index 0) with
// the fallback put in its one "%s" or "%d", else the fallback itself.
struct SystemLineRequest {
    std::string fallback_text;
    std::optional<std::string> text_key;
    bool alert = false;
    // With arguments the key's text is a template they fill when the line is shown.
    std::vector<net::NoticePart> args;
};

// Asks for the game-text line of `key` (the key itself stands when the text
// is missing), its template filled with `args` when it is shown.
void post_game_text_line(std::vector<SystemLineRequest>& lines, std::string_view key,
                         std::vector<net::NoticePart> args = {});

// Appends a line: the oldest goes past kChatLogLines, a line of another kind
// than System counts unread while the window is closed, the tabs it passes
// (but the open one) are flagged, and a scrolled-away view stays where it was.
void push_chat_log_line(ChatLog& log, std::string text, std::uint32_t colour, std::uint32_t kind,
                        std::optional<std::string> sender, std::optional<ChatLink> link,
                        std::chrono::steady_clock::time_point now);
// "[System] " and the text, in the alert or the normal system colour.
void push_system_line(ChatLog& log, std::string_view text, bool alert, std::chrono::steady_clock::time_point now);
void push_system_line_str(ChatLog& log, std::string_view text, bool alert, std::chrono::steady_clock::time_point now);
// "[Notice]", two spaces and the text; a blank text adds nothing. With `pin`
// the text becomes the pinned notice.
void push_notice_line(ChatLog& log, std::string text, bool pin, std::chrono::steady_clock::time_point now);
// The lines the selected tab shows.
std::uint64_t count_tab_lines(const ChatLog& log);
// The trimmed name becomes the whisper target and the first recent name; a
// blank name changes nothing.
void set_whisper_target(ChatLog& log, std::string_view name);
// Typing starts in the shared edit box with the unsent text; stopping keeps
// what was typed as the unsent text.
void start_chat_editing(ChatLog& log, ui::EditState& edit);
void stop_chat_editing(ChatLog& log, ui::EditState& edit);

}  // namespace vanto::game
