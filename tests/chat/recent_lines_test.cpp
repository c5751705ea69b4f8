#include "chat/recent_lines.hpp"

#include <gtest/gtest.h>

namespace vanto::chat {
namespace {

using namespace std::chrono_literals;
using Lines = std::vector<std::string>;

std::string numbered(int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += (i ? "\n" : "") + std::to_string(i);
    return text;
}

TEST(ChatWidget, TwelveLinesThenOneMoreStartsAnew) {
    platform::Clock clock;
    clock.set(platform::SteadyClock::time_point{} + 100s);
    RecentLines recent;
    update_chat_widget(recent, numbered(12), clock);
    EXPECT_EQ(recent.lines.size(), 12u);
    EXPECT_EQ(recent.changed, clock.now());
    // Within 10 s the list stays, but it already holds more than 10 lines.
    clock.advance(3s);
    update_chat_widget(recent, "one", clock);
    EXPECT_EQ(recent.lines, Lines{"one"});
    EXPECT_EQ(recent.changed, clock.now());
}

TEST(ChatWidget, KeepsWithinTenSecondsAndEmptiesAfter) {
    platform::Clock clock;
    clock.set(platform::SteadyClock::time_point{} + 100s);  // a held clock: no real time passes between steps
    RecentLines recent;
    update_chat_widget(recent, "a\r\nb\n", clock);  // CR LF breaks; no line after the last break
    EXPECT_EQ(recent.lines, (Lines{"a", "b"}));
    clock.advance(9999ms);
    update_chat_widget(recent, "c", clock);
    EXPECT_EQ(recent.lines, (Lines{"a", "b", "c"}));
    clock.advance(10s);  // exactly 10 s since the last change
    update_chat_widget(recent, "d\n\ne", clock);
    EXPECT_EQ(recent.lines, (Lines{"d", "", "e"}));
}

TEST(ChatWidget, TwentyOneOrMoreStartsAnew) {
    platform::Clock clock;
    clock.set(platform::SteadyClock::time_point{} + 100s);
    RecentLines recent;
    update_chat_widget(recent, numbered(10), clock);
    update_chat_widget(recent, numbered(10), clock);  // 20: still fits
    EXPECT_EQ(recent.lines.size(), 20u);
    update_chat_widget(recent, "x", clock);  // holds more than 10
    EXPECT_EQ(recent.lines, Lines{"x"});
    update_chat_widget(recent, numbered(19), clock);  // 1 + 19 = 20 stays
    EXPECT_EQ(recent.lines.size(), 20u);
    recent.lines.resize(10);
    update_chat_widget(recent, numbered(11), clock);  // 10 + 11 = 21: anew
    EXPECT_EQ(recent.lines.size(), 11u);
    EXPECT_EQ(recent.lines.front(), "0");
}

}  // namespace
}  // namespace vanto::chat
