// Typed lines through the command parser against the loopback peer: what goes
// out on which connection at which size, what the log echoes, and the refusals.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "chat/chat.hpp"
#include "chat/chat_command.hpp"
#include "chat/chat_macro.hpp"
#include "game/movement.hpp"
#include "game/hostility_facts.hpp"
#include "game/reply_stage.hpp"
#include "net/chat_wire.hpp"
#include "net/wire.hpp"
#include "sample/sample_game.hpp"
#include "support/chat_messages.hpp"

namespace vanto::chat {
namespace {

namespace cm = test::chat;
using game::reply_stage::ReplyStage;
using test::PeerBytes;
using test::PeerRole;

constexpr std::uint32_t kChatType = 2992;
constexpr std::uint32_t kMegaphoneType = 2995;
constexpr std::uint32_t kFeeType = 4589;
constexpr std::uint32_t kResetType = 4797;
constexpr std::uint32_t kGestureType = 3435;
constexpr std::uint32_t kOneAttributeType = 3279;

// A member list stands in for a party the server formed.
struct InParty : game::PartyMembers {
    std::vector<std::uint32_t> members{77, 78};
    game::PartyFacts party_facts(const game::GameState&) const override {
        return game::PartyFacts{.party_id = 5, .master_id = 77, .members = members};
    }
};

std::uint32_t u32_at(const PeerBytes& m, std::size_t at) {
    return m[at] | m[at + 1] << 8 | m[at + 2] << 16 | std::uint32_t(m[at + 3]) << 24;
}
std::string text_at(const PeerBytes& m, std::size_t at, std::size_t max) {
    std::string out;
    for (std::size_t i = at; i < at + max && i < m.size() && m[i] != 0; ++i) out += static_cast<char>(m[i]);
    return out;
}

class ChatCommand : public ReplyStage {
protected:
    InParty party;

    bool run(std::string_view line) {
        const bool used = run_chat_command(*st, s, nullptr, line);
        test::pump(s, peer, 5);
        return used;
    }
    std::vector<PeerBytes> sent(std::uint32_t type, PeerRole role) {
        test::pump(s, peer, 5);
        return peer.received_of(role, type);
    }
    std::vector<PeerBytes> chats() { return sent(kChatType, PeerRole::game); }
    const game::ChatLine& last() const { return st->chat.lines.back(); }
    // The stage's own party is empty: the test's member list takes its place.
    void join_party() {
        st->services.withdraw<game::PartyMembers>();
        st->services.offer<game::PartyMembers>(&party, "test");
    }
    // Refused: the alert line and false, nothing sent on either connection.
    void expect_refused(std::string_view line, std::string_view text) {
        const std::size_t agent = peer.received(PeerRole::game).size();
        const std::size_t field = peer.received(PeerRole::field).size();
        EXPECT_FALSE(run(line)) << line;
        ASSERT_FALSE(st->chat.lines.empty()) << line;
        EXPECT_EQ(last().text, fmt::format("[System] {}", text)) << line;
        EXPECT_EQ(last().colour, game::kSystemAlertColour) << line;
        EXPECT_EQ(peer.received(PeerRole::game).size(), agent) << line;
        EXPECT_EQ(peer.received(PeerRole::field).size(), field) << line;
    }
};

TEST_F(ChatCommand, APartyLineNeedsAPartyUnlessOffline) {
    ASSERT_NO_FATAL_FAILURE(enter());
    expect_refused("#hi", "You are not in a party.");
    st->offline = true;
    EXPECT_TRUE(run("#hi"));
    EXPECT_EQ(last().text, "[Party] Ann  hi");
    EXPECT_FALSE(last().sender);
    EXPECT_TRUE(chats().empty());
}

TEST_F(ChatCommand, AChannelWordAloneSwitchesAndWithATextSendsOnThatChannel) {
    ASSERT_NO_FATAL_FAILURE(enter());
    join_party();
    EXPECT_TRUE(run("/p"));
    EXPECT_EQ(st->chat.channel, game::kPartyChannel);
    EXPECT_TRUE(chats().empty());
    EXPECT_TRUE(run("/P hi"));  // words match after ASCII lower-casing
    const auto c = chats();
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].size(), 336u);
    EXPECT_EQ(u32_at(c[0], 8), game::kPartyChannel);
    EXPECT_EQ(text_at(c[0], 12, 34), "");
    EXPECT_EQ(text_at(c[0], 46, 100), "hi");
    EXPECT_EQ(last().text, "[Party] Ann  hi");
    // A plain line now goes to the party too; Nearby carries the own name.
    EXPECT_TRUE(run("again"));
    EXPECT_EQ(u32_at(chats().back(), 8), game::kPartyChannel);
    EXPECT_TRUE(run("/s near"));
    EXPECT_EQ(u32_at(chats().back(), 8), game::kNearbyChannel);
    EXPECT_EQ(text_at(chats().back(), 12, 34), "Ann");
    EXPECT_EQ(last().text, "[Ann]  near");
    EXPECT_FALSE(last().sender);
    ChatFeature* chat = st->services.find<ChatFeature>();
    ASSERT_NE(chat, nullptr);
    ASSERT_FALSE(chat->bubbles().empty());
    EXPECT_EQ(chat->bubbles().back().name, "Ann");
    EXPECT_EQ(chat->bubbles().back().text, "near");
}

TEST_F(ChatCommand, WhisperNamesAndMessagesHaveTheirLimits) {
    ASSERT_NO_FATAL_FAILURE(enter());
    st->chat.reply_target = "Cy";
    const std::string name33(33, 'n');
    EXPECT_TRUE(run("@" + name33 + " hi"));
    ASSERT_EQ(chats().size(), 1u);
    EXPECT_EQ(text_at(chats()[0], 12, 34), name33);
    EXPECT_EQ(u32_at(chats()[0], 8), game::kWhisperChannel);
    expect_refused("@" + std::string(34, 'n') + " hi", "Whisper with @Name message or /w Name message.");
    expect_refused("@Bo", "Whisper with @Name message or /w Name message.");
    EXPECT_TRUE(run("/w Bo " + std::string(99, 'x')));
    expect_refused("@Bo " + std::string(100, 'x'), "Enter a message of up to 99 bytes.");
    EXPECT_TRUE(run("@Bo hi"));
    EXPECT_EQ(last().text, "[Whisper] To Bo  hi");
    EXPECT_FALSE(last().sender);
    EXPECT_EQ(st->chat.reply_target, "Cy");
    EXPECT_EQ(st->chat.whisper_target, "Bo");
    EXPECT_EQ(st->chat.channel, game::kWhisperChannel);
    // On the whisper channel a plain line goes whole to the target, a party line to the party.
    EXPECT_TRUE(run("more words"));
    EXPECT_EQ(text_at(chats().back(), 12, 34), "Bo");
    EXPECT_EQ(text_at(chats().back(), 46, 100), "more words");
    expect_refused("#x", "You are not in a party.");
    // "/r" whispers the reply target.
    EXPECT_TRUE(run("/r yes"));
    EXPECT_EQ(text_at(chats().back(), 12, 34), "Cy");
    st->chat.reply_target.reset();
    expect_refused("/r yes", "There is no whisper to reply to.");
}

TEST_F(ChatCommand, RegionalChatPaysItsFeeFirst) {
    ASSERT_NO_FATAL_FAILURE(enter());
    st->settings.regional_chat_cost = 50000;
    st->inventory.money = 49999;
    expect_refused("^hello", "You do not have enough gold for regional chat.");
    st->inventory.money = 50000;
    const std::size_t lines = st->chat.lines.size();
    EXPECT_TRUE(run("^hello"));
    const auto fee = sent(kFeeType, PeerRole::field);
    ASSERT_EQ(fee.size(), 1u);
    EXPECT_EQ(fee[0].size(), 12u);
    EXPECT_EQ(u32_at(fee[0], 8), 50000u);
    const auto c = chats();
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(u32_at(c[0], 8), game::kRegionChannel);
    EXPECT_EQ(text_at(c[0], 12, 34), "");
    EXPECT_EQ(st->chat.lines.size(), lines);  // not echoed
}

TEST_F(ChatCommand, AMegaphoneLineUsesTheFirstMegaphoneInTheBag) {
    ASSERT_NO_FATAL_FAILURE(enter());
    expect_refused("$loud", "A megaphone is required.");
    net::ItemRecord first;
    first.item_id = sample::kSampleMegaphone;
    first.cell_x = 3;
    first.cell_y = 1;
    net::ItemRecord second = first;
    second.cell_x = 0;
    st->inventory.bag = {net::ItemRecord{}, first, second};
    const std::size_t lines = st->chat.lines.size();
    EXPECT_TRUE(run("$loud"));
    const auto m = sent(kMegaphoneType, PeerRole::field);
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].size(), 297u);
    EXPECT_EQ(m[0][8] | m[0][9] << 8, 3);
    EXPECT_EQ(m[0][10] | m[0][11] << 8, 1);
    EXPECT_EQ(text_at(m[0], 12, 101), "loud");
    EXPECT_EQ(st->chat.lines.size(), lines);
}

TEST_F(ChatCommand, AttributeCommandsTakeOnlyPositiveAmountsAndWaitForTheAnswer) {
    ASSERT_NO_FATAL_FAILURE(enter());
    st->stat_points = 20;
    for (std::string_view bad : {"/pow 0", "/pow +", "/pow 65536", "/pow ab", "/pow -3", "/pow"})
        expect_refused(bad, "Use /pow followed by a positive number.");
    EXPECT_TRUE(run("/pow +5"));
    auto a = sent(kOneAttributeType, PeerRole::field);
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0].size(), 16u);
    EXPECT_EQ(u32_at(a[0], 8), 0u);
    EXPECT_EQ(u32_at(a[0], 12), 5u);
    expect_refused("/stm 1", "Check your available points and attribute cap.");
    // The answer (3280: slot, increment, free points left) ends the wait.
    net::MessageBuilder answer(3280, 20);
    answer.u32(8, 0).u32(12, 5).u32(16, 15);
    deliver({PeerBytes(answer.view().begin(), answer.view().end())});
    EXPECT_TRUE(run("/stm 2"));
    a = sent(kOneAttributeType, PeerRole::field);
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(u32_at(a[1], 8), 5u);
    expect_refused("/dex 1", "Check your available points and attribute cap.");
    // Without an answer the wait lapses after 10 s.
    clock.advance(std::chrono::seconds(11));
    frame(11.0f);
    EXPECT_TRUE(run("/dex 1"));
}

TEST_F(ChatCommand, TheResetWaitsForItsAnswerOrEightSeconds) {
    ASSERT_NO_FATAL_FAILURE(enter());
    st->inventory.money = 999999;
    expect_refused("/resetstats", "Resetting attributes requires 1,000,000 gold.");
    st->inventory.money = 1000000;
    EXPECT_TRUE(run("/resetstats"));
    EXPECT_EQ(sent(kResetType, PeerRole::field).size(), 1u);
    EXPECT_EQ(sent(kResetType, PeerRole::field)[0].size(), 8u);
    expect_refused("/resetstats", "Please wait a moment.");
    deliver({cm::attributes_reset()});
    EXPECT_TRUE(run("/resetstats"));
    EXPECT_EQ(sent(kResetType, PeerRole::field).size(), 2u);
    clock.advance(std::chrono::seconds(7));
    frame();
    expect_refused("/resetstats", "Please wait a moment.");
    clock.advance(std::chrono::seconds(1));
    frame();
    EXPECT_EQ(last().text, "[System] The reset didn't go through.");
    EXPECT_EQ(last().colour, game::kSystemAlertColour);
    EXPECT_TRUE(run("/resetstats"));
    st->offline = true;
    expect_refused("/resetstats", "Attributes can't be reset right now.");
}

TEST_F(ChatCommand, GesturesComeBeforeTheOtherCommands) {
    ASSERT_NO_FATAL_FAILURE(enter());
    const std::size_t before = st->chat.lines.size();
    EXPECT_TRUE(run("/HELP"));
    ASSERT_GE(st->chat.lines.size(), before + 3);  // the sample has gestures
    EXPECT_EQ(st->chat.lines[before].text, fmt::format("[System] {}", kHelpLine1));
    EXPECT_EQ(st->chat.lines[before + 1].text, fmt::format("[System] {}", kHelpLine2));
    EXPECT_EQ(st->chat.lines[before + 2].text, "[System] /bow /wave");
    EXPECT_EQ(st->chat.lines[before].colour, game::kSystemLineColour);
    expect_refused("/wave", "Gestures require peace mode.");
    st->own_actor.map_flag = 1;
    st->settings.emoticons["help"] = 42;
    EXPECT_TRUE(run("/help"));
    const auto g = sent(kGestureType, PeerRole::field);
    ASSERT_EQ(g.size(), 1u);
    EXPECT_EQ(g[0].size(), 12u);
    EXPECT_EQ(u32_at(g[0], 8), 42u);
    EXPECT_TRUE(st->own_actor.clip_request.present);
    EXPECT_EQ(st->own_actor.clip_request.sub_kind, 42u);
}

TEST_F(ChatCommand, LoneMarksAndUnknownWordsAreRefused) {
    ASSERT_NO_FATAL_FAILURE(enter());
    expect_refused("/", "Unknown command /. Use /help.");
    expect_refused("/  ", "Unknown command /. Use /help.");
    expect_refused("/dance now", "Unknown command /dance. Use /help.");
    expect_refused("!", "Enter a message of up to 99 bytes.");
    expect_refused("#", "You are not in a party.");
    // A system notice is the game masters': no GM parser took it.
    expect_refused("&notice", "System notices are for game masters.");
    // An attached link fills an empty message and goes with it.
    st->chat.attached_link = net::ChatLink{.text = "Sword", .item = {}};
    EXPECT_TRUE(run("/s"));
    EXPECT_TRUE(run(""));
    EXPECT_EQ(text_at(chats().back(), 46, 100), "<Sword>");
    EXPECT_FALSE(st->chat.attached_link);
    // Control characters go before the line is read.
    EXPECT_TRUE(run("\x01h\x7Fi\xC2\x85"));
    EXPECT_EQ(text_at(chats().back(), 46, 100), "hi");
}

TEST_F(ChatCommand, FriendRequestsAndClearing) {
    ASSERT_NO_FATAL_FAILURE(enter());
    expect_refused("/friend", "Use /friend Name.");
    EXPECT_TRUE(run("/addfriend  Bo "));
    const auto f = sent(2943, PeerRole::game);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].size(), 42u);
    EXPECT_EQ(text_at(f[0], 8, 34), "Bo");
    EXPECT_EQ(last().text, "[System] Friend request sent to Bo.");
    EXPECT_TRUE(run("/clear"));
    EXPECT_TRUE(st->chat.lines.empty());
}

TEST_F(ChatCommand, TheCommonCloseClosesTheMacroWindowAndTheChatOnce) {
    ASSERT_NO_FATAL_FAILURE(enter());
    std::size_t members = 0;
    st->services.each<game::GameWindows>([&](game::GameWindows&) { ++members; });
    std::size_t chat_members = 0;
    st->services.each<game::GameWindows>([&](game::GameWindows& w) {
        chat_members += dynamic_cast<ChatFeature*>(&w) != nullptr;
    });
    EXPECT_EQ(chat_members, 1u);
    EXPECT_GE(members, 1u);
    open_chat_macro_window(st->settings.chat_macros);
    st->chat.open = true;
    st->chat.window_scroll = 4;
    game::close_game_windows(*st);
    EXPECT_FALSE(st->settings.chat_macros.open);
    EXPECT_FALSE(st->chat.open);
    EXPECT_EQ(st->chat.window_scroll, 0u);
    // The friends command closes the chat through the same road.
    st->chat.open = true;
    EXPECT_TRUE(run("/fl"));
    EXPECT_FALSE(st->chat.open);
}

TEST_F(ChatCommand, SplitFirstWordStopsAtAnyWhiteSpace) {
    struct Case {
        std::string_view text, word, rest;
    };
    const Case cases[] = {
        {"w Bo hi", "w", "Bo hi"},
        {"Bo", "Bo", ""},
        {"Bo\xE3\x80\x80  hi  ", "Bo", "hi"},  // an ideographic space
        {"", "", ""},
        {" x", "", "x"},
    };
    for (const Case& c : cases) {
        const auto [word, rest] = split_first_word(c.text);
        EXPECT_EQ(word, c.word) << c.text;
        EXPECT_EQ(rest, c.rest) << c.text;
    }
}

}  // namespace
}  // namespace vanto::chat
