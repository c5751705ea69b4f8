// Received chat over the loopback peer: the field server's chat lines, system
// texts and chat answers go through the decoder, the stage's row and the
// chat's entry into the log, the bubbles and the admin lines.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <chrono>

#include "chat/chat.hpp"
#include "client/game_screen.hpp"
#include "game/reply_stage.hpp"
#include "support/chat_messages.hpp"

namespace vanto::chat {
namespace {

namespace cm = test::chat;
using game::reply_stage::ReplyStage;

class ReceivedChat : public ReplyStage {
protected:
    ChatFeature& feature() { return *st->services.find<ChatFeature>(); }
    const game::ChatLine& last() const { return st->chat.lines.back(); }
    std::size_t lines() const { return st->chat.lines.size(); }
};

TEST_F(ReceivedChat, ChatLinesTakeTheirChannelsFormAndColour) {
    ASSERT_NO_FATAL_FAILURE(enter());
    ASSERT_NE(st->services.find<ChatFeature>(), nullptr);
    deliver({cm::chat_line(3, "A", "hi")});
    ASSERT_EQ(lines(), 1u);
    EXPECT_EQ(last().text, "[Party] A  hi");
    EXPECT_EQ(last().colour, 0xFF91E5CBu);
    EXPECT_EQ(last().kind, 3u);
    EXPECT_EQ(last().sender, "A");
    ASSERT_EQ(feature().bubbles().size(), 1u);
    EXPECT_EQ(feature().bubbles()[0].name, "A");

    deliver({cm::chat_line(2, "A", "hi")});
    EXPECT_EQ(last().text, "[A]  hi");
    deliver({cm::chat_line(9, "A", "hi")});
    EXPECT_EQ(last().text, "[System] A  hi");
    EXPECT_EQ(last().kind, 1u);
    EXPECT_FALSE(last().sender);
    deliver({cm::chat_line(11, "A", "hi")});
    EXPECT_EQ(lines(), 3u);

    deliver({cm::chat_line(1, "  ", "hi")});
    EXPECT_EQ(last().text, "[Admin]:hi");
    EXPECT_FALSE(last().sender);
    ASSERT_FALSE(feature().admin_lines().lines.empty());
    EXPECT_EQ(feature().admin_lines().lines.back(), "[Admin]hi");
}

TEST_F(ReceivedChat, AWhisperSetsTheReplyTargetAndTheWhisperTargetOnlyWhenThereWasNone) {
    ASSERT_NO_FATAL_FAILURE(enter());
    deliver({cm::chat_line(4, "A", "psst")});
    EXPECT_EQ(last().text, "[Whisper] A  psst");
    EXPECT_EQ(st->chat.reply_target, "A");
    ASSERT_FALSE(st->chat.recent_whisper_names.empty());
    EXPECT_EQ(st->chat.recent_whisper_names.front(), "A");
    EXPECT_EQ(st->chat.whisper_target, "A");
    EXPECT_TRUE(feature().bubbles().empty());  // whispers make no bubble

    deliver({cm::chat_line(4, "B", "hey")});
    EXPECT_EQ(st->chat.reply_target, "B");
    EXPECT_EQ(st->chat.recent_whisper_names.front(), "B");
    EXPECT_EQ(st->chat.whisper_target, "A");
}

TEST_F(ReceivedChat, ItemLinksJoinTheTextOnceAndEmptyLinesShowNothing) {
    ASSERT_NO_FATAL_FAILURE(enter());
    const cm::LinkSpec sword{};
    deliver({cm::chat_line(2, "A", "see <Sword>", sword)});
    EXPECT_EQ(last().text, "[A]  see <Sword>");
    ASSERT_TRUE(last().link);
    EXPECT_EQ(last().link->text, "Sword");
    deliver({cm::chat_line(2, "A", "", sword)});
    EXPECT_EQ(last().text, "[A]  <Sword>");
    deliver({cm::chat_line(3, "A", "plain")});
    const std::size_t before = lines();
    feature().bubbles().clear();
    deliver({cm::chat_line(2, "C", "")});
    EXPECT_EQ(lines(), before);
    EXPECT_TRUE(feature().bubbles().empty());
    // The own club line without text adds nothing, so no line loses its sender.
    deliver({cm::chat_line(5, st->own_actor.label, "")});
    EXPECT_EQ(lines(), before);
    EXPECT_EQ(last().sender, "A");
    // With a text it is shown without a clickable name.
    deliver({cm::chat_line(5, st->own_actor.label, "us")});
    EXPECT_EQ(last().text, fmt::format("[Club] {}  us", st->own_actor.label));
    EXPECT_FALSE(last().sender);
}

TEST_F(ReceivedChat, TheLinkRecordIsReadOnlyWhenTheMessageHoldsItAndItIsPresent) {
    ASSERT_NO_FATAL_FAILURE(enter());
    struct Case {
        std::optional<cm::LinkSpec> link;
        std::size_t size;
        bool linked;
    };
    const Case cases[] = {
        {cm::LinkSpec{}, 335, false},
        {cm::LinkSpec{}, 336, true},
        {cm::LinkSpec{.mark = 0}, 336, false},
        {cm::LinkSpec{.item_id = 0xFFFFFFFFu, .text = ""}, 336, false},
        {cm::LinkSpec{.item_id = 0xFFFFFFFFu, .text = "Bow"}, 336, true},
    };
    for (const Case& c : cases) {
        deliver({cm::chat_line(3, "A", "look", c.link, c.size)});
        EXPECT_EQ(last().link.has_value(), c.linked) << c.size;
    }
    deliver({cm::long_chat_line(4, "A", "long", cm::LinkSpec{})});
    EXPECT_EQ(last().text, "[System] A  long <Sword>");
    EXPECT_TRUE(last().link);
    deliver({cm::long_chat_line(4, "A", "short", cm::LinkSpec{}, 1215)});
    EXPECT_EQ(last().text, "[System] A  short");
}

TEST_F(ReceivedChat, TheServersAnswersBecomeSystemLines) {
    ASSERT_NO_FATAL_FAILURE(enter());
    for (std::uint32_t code : {0u, 5u}) {
        deliver({cm::megaphone_result(code)});
        EXPECT_EQ(last().text, "[System] The megaphone message could not be sent.");
        EXPECT_EQ(last().colour, game::kSystemAlertColour);
    }
    const std::size_t before = lines();
    deliver({cm::megaphone_result(1)});
    EXPECT_EQ(lines(), before);
    deliver({cm::megaphone_result(2)});
    EXPECT_EQ(last().text, "[System] A megaphone is required.");
    deliver({cm::whisper_failed("Bo")});
    EXPECT_EQ(last().text, "[System] Could not whisper to Bo.");
    deliver({cm::chat_blocked()});
    EXPECT_EQ(last().text, "[System] You can't chat right now.");
    deliver({cm::system_text("Server restarts soon")});
    EXPECT_EQ(last().text, "[System]  Server restarts soon");
    EXPECT_FALSE(last().sender);
}

TEST_F(ReceivedChat, TheResetAnswerRefundsTheAttributesOnlyAtItsExactSize) {
    ASSERT_NO_FATAL_FAILURE(enter());
    st->stat_points = 65530;
    st->status.attributes = {10, 20, 0, 0, 0, 0};
    st->chat.attribute_reset_sent = clock.now();
    deliver({cm::attributes_reset(9)});
    EXPECT_EQ(st->stat_points, 65530);
    deliver({cm::attributes_reset()});
    EXPECT_EQ(st->stat_points, 65535);
    for (std::uint16_t a : st->status.attributes) EXPECT_EQ(a, 0);
    EXPECT_FALSE(st->chat.attribute_reset_sent);
    EXPECT_EQ(last().text, "[System] Attributes reset.");
    EXPECT_EQ(last().colour, game::kSystemLineColour);
}

TEST_F(ReceivedChat, ReceivedTextsLoseTheControlsThatReorderOrHideText) {
    ASSERT_NO_FATAL_FAILURE(enter());
    deliver({cm::chat_line(2, "\xE2\x81\xA3" "A\xE2\x80\xAE", "h\xE2\x81\xA6i\xE2\x80\xAA")});
    EXPECT_EQ(last().text, "[A]  hi");
    EXPECT_EQ(last().sender, "A");
}

TEST_F(ReceivedChat, OneBubbleASpeakerTheNewestLastAndGoneAfterEightSeconds) {
    ASSERT_NO_FATAL_FAILURE(enter());
    deliver({cm::chat_line(2, "A", "one"), cm::chat_line(2, "B", "other")});
    clock.advance(std::chrono::seconds(1));
    deliver({cm::chat_line(2, "A", "two")});
    const auto& bubbles = feature().bubbles();
    ASSERT_EQ(bubbles.size(), 2u);
    EXPECT_EQ(bubbles[0].name, "B");
    EXPECT_EQ(bubbles[1].name, "A");
    EXPECT_EQ(bubbles[1].text, "two");
    const auto since = bubbles[1].since;
    EXPECT_EQ(since, clock.now());
    clock.advance(std::chrono::seconds(7));
    frame();
    ASSERT_EQ(bubbles.size(), 1u);  // B's is 8 s old
    EXPECT_EQ(bubbles[0].name, "A");
    clock.advance(std::chrono::seconds(1));
    frame();
    EXPECT_TRUE(bubbles.empty());
}

}  // namespace
}  // namespace vanto::chat
