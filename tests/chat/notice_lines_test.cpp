// Notices and system lines: the template filler, the trimmed word list, and
// the queued notices and system-line requests the chat's frame step shows.
#include <gtest/gtest.h>

#include <chrono>

#include "chat/chat.hpp"
#include "client/game_screen.hpp"
#include "data/game_text.hpp"
#include "game/reply_stage.hpp"
#include "support/chat_messages.hpp"

namespace vanto::chat {
namespace {

using net::NoticeMapId;
using net::NoticePart;
using net::NoticePlayerId;

TEST(NoticeTemplate, FillsPlaceholdersWithTheirParts) {
    struct Case {
        std::string_view templ;
        std::vector<NoticePart> parts;
        std::string_view want;
    };
    const Case cases[] = {
        {"%d%%", {std::int64_t{5}}, "5%"},
        {"%.2f", {std::int64_t{3}}, "3.00"},
        {"%5.1f", {2.5}, "2.5"},
        {"%5d", {std::int64_t{5}}, "5"},
        {"%f", {std::string("text")}, "text"},
        {"%d", {2.5}, "2.5"},
        {"%d", {1e21}, "1000000000000000000000"},
        {"%.f|%.+2f|%.2xf", {1.5, 1.5, 1.5}, "1.500000|1.50|1.5f"},
        {"%.99999f", {std::int64_t{1}}, "1.000000"},
        {"[%s][%s]", {NoticeMapId{4}, std::string("b")}, "[][b]"},
        {"[%s][%s]", {NoticePlayerId{4}}, "[][]"},
        {"a %s b", {}, "a  b"},
        {"%lld!", {std::int64_t{-7}}, "-7!"},
        {"50%", {std::int64_t{1}}, "501"},
        {"%s%s", {std::string("a")}, "a"},
    };
    for (const Case& c : cases) EXPECT_EQ(format_notice_template(c.templ, c.parts), c.want) << c.templ;
}

TEST(NoticeTemplate, InsertedTextIsNeverReadAsATemplate) {
    EXPECT_EQ(format_notice_template("%s and %d", {std::string("%d%s"), std::int64_t{2}}), "%d%s and 2");
}

TEST(TrimmedWordList, TrimsEachTextAndDropsTheBlankOnes) {
    data::GameTextTable t;
    t.entries["K"] = {" a ", "  ", "b "};
    EXPECT_EQ(data::lookup_trimmed_word_list(t, "K"), "a b");
    EXPECT_EQ(data::lookup_word_list(t, "K"), " a     b ");
    EXPECT_EQ(data::lookup_trimmed_word_list(t, "missing"), "");
}

class NoticeLines : public game::reply_stage::ReplyStage {
protected:
    void request(std::string fallback, std::optional<std::string> key, bool alert) {
        st->pending_system_lines.push_back({std::move(fallback), std::move(key), alert, {}});
        frame();
    }
    std::string last() const { return st->chat.lines.empty() ? "" : st->chat.lines.back().text; }
    std::size_t lines() const { return st->chat.lines.size(); }
};

TEST_F(NoticeLines, SystemRequestsFillTheirKeyOrShowTheFallback) {
    texts.entries["ONE_D"] = {"Lost %d gold"};
    texts.entries["TWO_S"] = {"%s met %s"};
    texts.entries["ASK"] = {"?ASK"};
    ASSERT_NO_FATAL_FAILURE(enter());
    struct Case {
        std::string fallback;
        std::optional<std::string> key;
        std::string want;
    };
    const Case cases[] = {
        {"-12", "ONE_D", "[System] Lost -12 gold"},
        {"12a", "ONE_D", "[System] 12a"},
        {"Bo", "TWO_S", "[System] Bo"},
        {"fallback", "ASK", "[System] fallback"},
        {"fallback", "MISSING", "[System] fallback"},
        {"plain", std::nullopt, "[System] plain"},
    };
    for (const Case& c : cases) {
        clock.advance(std::chrono::seconds(3));
        request(c.fallback, c.key, false);
        EXPECT_EQ(last(), c.want) << c.fallback;
    }
    const std::size_t before = lines();
    request("nothing", std::nullopt, true);
    EXPECT_EQ(lines(), before);
}

// A request with arguments fills its key's text with them when shown; a key
// without a text shows the fallback.
TEST_F(NoticeLines, SystemRequestsWithArgumentsFillTheirTemplate) {
    texts.entries["HOLDS"] = {"%s now holds %s at %.1f%%."};
    ASSERT_NO_FATAL_FAILURE(enter());
    struct Case {
        std::string key;
        std::vector<net::NoticePart> args;
        std::string want;
    };
    const Case cases[] = {
        {"HOLDS", {std::string("Ember"), std::string("%s"), 12.5}, "[System] Ember now holds %s at 12.5%."},
        {"GONE", {std::string("Ember")}, "[System] GONE"},
    };
    for (const Case& c : cases) {
        clock.advance(std::chrono::seconds(3));
        st->pending_system_lines.push_back(
            game::SystemLineRequest{.fallback_text = c.key, .text_key = c.key, .alert = false, .args = c.args});
        frame();
        EXPECT_EQ(last(), c.want) << c.key;
    }
}

TEST_F(NoticeLines, TheSameSystemTextWithinTwoSecondsShowsOnce) {
    ASSERT_NO_FATAL_FAILURE(enter());
    request("Again", std::nullopt, false);
    const std::size_t once = lines();
    clock.advance(std::chrono::milliseconds(1999));
    request("Again", std::nullopt, false);
    EXPECT_EQ(lines(), once);
    clock.advance(std::chrono::milliseconds(1));
    request("Again", std::nullopt, false);
    EXPECT_EQ(lines(), once + 1);
}

TEST_F(NoticeLines, TemplatedNoticesAreNamedFilledAndSingleSpaced) {
    texts.entries["WIN"] = {" %s   won   ", "", " %d%% "};
    texts.entries["BLANK"] = {"  ", ""};
    ASSERT_NO_FATAL_FAILURE(enter());
    const std::size_t before = lines();
    game::GameState& s = *st;
    post_game_message_line(s, net::ChatEvent{net::chat_event::Templated{{std::string("Ann"), std::int64_t{50}}, "WIN", false, true}});
    frame();
    ASSERT_EQ(lines(), before + 1);
    EXPECT_EQ(last(), "[Notice]  Ann won 50%");
    ASSERT_TRUE(st->chat.pinned_notice);
    EXPECT_EQ(st->chat.pinned_notice->text, "Ann won 50%");

    post_game_message_line(s, net::ChatEvent{net::chat_event::Templated{{}, "BLANK", false, false}});
    post_game_message_line(s, net::ChatEvent{net::chat_event::Templated{{NoticePlayerId{999}}, "WIN", false, false}});
    EXPECT_EQ(st->chat.pending_notices.size(), 1u);  // the unknown player's notice is dropped
    frame();
    EXPECT_EQ(lines(), before + 1);  // the blank key's gives no line
    EXPECT_TRUE(st->chat.pending_notices.empty());

    post_game_message_line(s, net::ChatEvent{net::chat_event::Templated{{}, "WIN", false, false}});
    ASSERT_EQ(st->chat.pending_notices.size(), 1u);
    EXPECT_TRUE(st->chat.pending_notices[0].parts.empty());
}

}  // namespace
}  // namespace vanto::chat
