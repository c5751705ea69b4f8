#include "chat/recent_lines.hpp"

#include <string_view>

namespace vanto::chat {

namespace {

std::vector<std::string> split_lines(std::string_view text) {
    std::vector<std::string> out;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        out.emplace_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return out;
}

}  // namespace

void update_chat_widget(RecentLines& recent, std::string text, const platform::Clock& clock) {
    const auto now = clock.now();
    if (!recent.changed || now - *recent.changed >= kRecentLinesKeep) recent.lines.clear();
    std::vector<std::string> lines = split_lines(text);
    if (recent.lines.size() > kRecentLinesFull || recent.lines.size() + lines.size() >= kRecentLinesOverflow)
        recent.lines.clear();
    for (std::string& line : lines) recent.lines.push_back(std::move(line));
    recent.changed = now;
}

}  // namespace vanto::chat
