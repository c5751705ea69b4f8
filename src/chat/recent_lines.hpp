#pragma once
// The chat's recent-lines widget: the last few lines shown over the field
// while the chat window is closed. A burst of lines within a short time adds
// up; after a pause, or once the widget is full, the next text starts it anew.
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/clock.hpp"

namespace vanto::chat {

// A text arriving this soon after the last change adds to the lines.
inline constexpr std::chrono::seconds kRecentLinesKeep{10};
// Holding more lines than this, the widget starts anew with the next text ...
inline constexpr std::size_t kRecentLinesFull = 10;
// ... and so it does when the new lines would make it this many or more.
inline constexpr std::size_t kRecentLinesOverflow = 21;

// The chat state's recent lines and when they last changed (the shell's clock).
struct RecentLines {
    std::vector<std::string> lines;
    std::optional<platform::SteadyClock::time_point> changed;
};

// Adds a text (split at its line breaks; a CR before a break is dropped, and
// a break at the very end makes no empty line) to the recent lines.
void update_chat_widget(RecentLines& recent, std::string text, const platform::Clock& clock);

}  // namespace vanto::chat
