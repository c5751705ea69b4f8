// The two notice lists: six on screen and 64 in the history, the oldest
// leaving first; a paired notice shows one text and keeps another; a logged
// one goes to the history alone.
#include "game/sinks.hpp"

#include <gtest/gtest.h>

#include <string>

namespace vanto::game {
namespace sinks_test {

std::string nth(int i) { return "notice " + std::to_string(i); }

TEST(Notices, PairedNoticesDropTheOldestOfEachList) {
    NoticeLists n;
    for (int i = 1; i <= 6; ++i) push_notice_pair(n, "QUEST_KEY", "", nth(i), false);
    ASSERT_EQ(n.on_screen.size(), 6u);
    push_notice_pair(n, "QUEST_KEY", "", nth(7), true);
    ASSERT_EQ(n.on_screen.size(), 6u);
    EXPECT_EQ(n.on_screen.front().text, nth(2));  // the seventh drops the first
    EXPECT_EQ(n.on_screen.back().text, nth(7));
    EXPECT_TRUE(n.on_screen.back().alert);
    EXPECT_TRUE(n.on_screen.back().payload.empty());
    for (int i = 8; i <= 64; ++i) push_notice_pair(n, "QUEST_KEY", "", nth(i), false);
    ASSERT_EQ(n.history.size(), 64u);
    EXPECT_EQ(n.history.front().text, nth(1));
    push_notice_pair(n, "QUEST_KEY", "", nth(65), false);
    ASSERT_EQ(n.history.size(), 64u);
    EXPECT_EQ(n.history.front().text, nth(2));  // the 65th drops the oldest
    EXPECT_EQ(n.history.back().payload, "QUEST_KEY");
}

TEST(Notices, APairShowsItsTextAndKeepsTheOtherInTheHistory) {
    struct Case {
        const char* name;
        std::string argument;
        std::string kept;
    };
    const Case cases[] = {{"a history text", "Wolf pelt x3", "Wolf pelt x3"}, {"none: the shown text", "", "Got it"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NoticeLists n;
        push_notice_pair(n, "QUEST_ITEM", c.argument, "Got it", false);
        ASSERT_EQ(n.on_screen.size(), 1u);
        EXPECT_EQ(n.on_screen[0].text, "Got it");
        ASSERT_EQ(n.history.size(), 1u);
        EXPECT_EQ(n.history[0].text, c.kept);
        EXPECT_EQ(n.history[0].payload, "QUEST_ITEM");
        EXPECT_EQ(n.history[0].age, 0.0f);
    }
}

TEST(Notices, LoggedNoticesNeverReachTheScreen) {
    NoticeLists n;
    push_notice(n, std::nullopt, "shown", false);
    for (int i = 1; i <= 70; ++i) log_notice(n, "TAG", nth(i), i % 2 == 0);
    ASSERT_EQ(n.on_screen.size(), 1u);
    EXPECT_EQ(n.on_screen[0].text, "shown");
    ASSERT_EQ(n.history.size(), 64u);
    EXPECT_EQ(n.history.front().text, nth(7));
    EXPECT_EQ(n.history.back().text, nth(70));
    EXPECT_EQ(n.history.back().tag, "TAG");
    EXPECT_TRUE(n.history.back().alert);
}

}  // namespace sinks_test
}  // namespace vanto::game
