// The chat log: its ring of 160 lines, the unread count and the tab flags,
// the steady scrolled view, the whisper names and the system and notice lines.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "game/sinks.hpp"
#include "ui/edit_state.hpp"

namespace vanto::game {
namespace {

const auto kNow = std::chrono::steady_clock::time_point(std::chrono::hours(1));

void push(ChatLog& log, std::uint32_t kind, std::string text = "x") {
    push_chat_log_line(log, std::move(text), channel_colour(kind), kind, std::nullopt, std::nullopt, kNow);
}

TEST(ChatLog, TheLineAfterTheLastDropsTheFirstAndAScrolledViewStaysWhereItWas) {
    ChatLog log;
    for (int i = 1; i <= 160; ++i) push(log, kPartyChannel, std::to_string(i));
    log.window_scroll = 5;
    log.selected_tab = 2;  // Party
    push(log, kPartyChannel, "161");
    ASSERT_EQ(log.lines.size(), 160u);
    EXPECT_EQ(log.lines.front().text, "2");
    EXPECT_EQ(log.lines.back().text, "161");
    EXPECT_EQ(log.window_scroll, 6u);
    // A line the tab does not show leaves the view as it is.
    push(log, kWhisperChannel);
    EXPECT_EQ(log.window_scroll, 6u);
}

TEST(ChatLog, ScrollOffsetsStayBelowWhatTheyCount) {
    ChatLog log;
    push(log, kPartyChannel);
    log.window_scroll = 1;
    log.overlay_scroll = 1;
    push(log, kPartyChannel);
    EXPECT_EQ(log.window_scroll, 1u);  // two lines: at most 1
    EXPECT_EQ(log.overlay_scroll, 1u);
    push(log, kSystemChannel);
    EXPECT_EQ(log.overlay_scroll, 2u);  // any kind moves the overlay
}

TEST(ChatLog, UnreadCountsTheClosedWindowsChatAndWhispers) {
    ChatLog log;
    for (int i = 0; i < 10; ++i) push(log, kPartyChannel);
    push(log, kSystemChannel);
    EXPECT_EQ(log.unread, 10u);
    EXPECT_FALSE(log.unread_whisper);
    push(log, kWhisperChannel);
    EXPECT_EQ(log.unread, 11u);
    EXPECT_TRUE(log.unread_whisper);

    ChatLog open;
    open.open = true;
    open.selected_tab = 3;
    push(open, kWhisperChannel);
    EXPECT_EQ(open.unread, 0u);
    EXPECT_FALSE(open.unread_whisper);
    EXPECT_TRUE(open.tab_new_lines[1]);
    EXPECT_FALSE(open.tab_new_lines[3]);

    ChatLog full;
    full.unread = 0xFFFFFFFFu;
    push(full, kPartyChannel);
    EXPECT_EQ(full.unread, 0xFFFFFFFFu);
}

TEST(ChatLog, ALineFlagsTheTabsItShowsIn) {
    struct Case {
        std::uint32_t kind;
        bool open_on_4;
        std::array<bool, 8> flags;
    };
    const Case cases[] = {
        {kAllianceChannel, false, {false, true, false, false, true, false, true, false}},
        {kAllianceChannel, true, {false, true, false, false, false, false, true, false}},
        {kSystemChannel, false, {false, false, false, false, false, true, false, false}},
        {kPartyChannel, false, {false, true, true, false, false, false, false, false}},
        {kRegionChannel, false, {false, true, false, false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        ChatLog log;
        log.open = c.open_on_4;
        log.selected_tab = c.open_on_4 ? 4 : 0;
        push(log, c.kind);
        EXPECT_EQ(log.tab_new_lines, c.flags) << "kind " << c.kind << " open " << c.open_on_4;
    }
}

TEST(ChatLog, TheWhisperTargetIsTrimmedAndLeadsTheRecentNames) {
    ChatLog log;
    set_whisper_target(log, "  Ann  ");
    EXPECT_EQ(log.whisper_target, "Ann");
    ASSERT_EQ(log.recent_whisper_names.size(), 1u);
    EXPECT_EQ(log.recent_whisper_names.front(), "Ann");
    for (const char* n : {"B1", "B2", "B3", "B4", "B5", "B6", "B7", "B8"}) set_whisper_target(log, n);
    ASSERT_EQ(log.recent_whisper_names.size(), 8u);
    EXPECT_EQ(log.recent_whisper_names.front(), "B8");
    EXPECT_EQ(log.recent_whisper_names.back(), "B1");  // Ann fell out
    set_whisper_target(log, "B3");
    EXPECT_EQ(std::count(log.recent_whisper_names.begin(), log.recent_whisper_names.end(), "B3"), 1);
    EXPECT_EQ(log.recent_whisper_names.front(), "B3");
    set_whisper_target(log, "   ");
    EXPECT_EQ(log.whisper_target, "B3");
    EXPECT_EQ(log.recent_whisper_names.size(), 8u);
}

TEST(ChatLog, SystemAndNoticeLinesAndTheTabCounts) {
    ChatLog log;
    push_system_line(log, "Oops", true, kNow);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines.back().text, "[System] Oops");
    EXPECT_EQ(log.lines.back().colour, 0xFFFF9A87u);
    EXPECT_EQ(log.lines.back().kind, kSystemChannel);
    push_system_line_str(log, "Fine", false, kNow);
    EXPECT_EQ(log.lines.back().colour, 0xFFB6C8D4u);

    push_notice_line(log, "Pinned", true, kNow);
    EXPECT_EQ(log.lines.back().text, "[Notice]  Pinned");
    EXPECT_EQ(log.lines.back().colour, 0xFFFFD27Au);
    ASSERT_TRUE(log.pinned_notice);
    push_notice_line(log, " \t ", true, kNow);
    EXPECT_EQ(log.lines.size(), 3u);
    EXPECT_EQ(log.pinned_notice->text, "Pinned");

    push(log, kClubChannel);
    push(log, kAllianceChannel);
    push(log, kPartyChannel);
    log.selected_tab = 7;
    EXPECT_EQ(count_tab_lines(log), 0u);
    log.selected_tab = 4;
    EXPECT_EQ(count_tab_lines(log), 2u);
    log.selected_tab = 5;
    EXPECT_EQ(count_tab_lines(log), 3u);
}

TEST(ChatLog, TypingStartsWithTheUnsentTextAndKeepsWhatWasTyped) {
    ChatLog log;
    ui::EditState edit;
    log.unsent_text = "hé";
    start_chat_editing(log, edit);
    EXPECT_TRUE(log.open);
    EXPECT_TRUE(log.editing);
    EXPECT_TRUE(edit.active);
    EXPECT_EQ(edit.characters.size(), 2u);
    EXPECT_EQ(edit.caret, 2u);
    edit.characters.push_back(U'!');
    start_chat_editing(log, edit);  // already typing: the box keeps its text
    EXPECT_EQ(edit.characters.size(), 3u);
    edit.composition = "ka";
    stop_chat_editing(log, edit);
    EXPECT_EQ(log.unsent_text, "hé!");
    EXPECT_FALSE(log.editing);
    EXPECT_FALSE(edit.active);
    EXPECT_TRUE(edit.composition.empty());
    EXPECT_EQ(edit.characters.size(), 3u);
}

}  // namespace
}  // namespace vanto::game
