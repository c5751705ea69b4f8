// The request box: what waits (friend requests, party invitations from 3354,
// club requests), the two-line message, the box's drawing and its answers as
// the peer reads them (2945 and 3355), and the pictures of the box.
// VANTO_UPDATE_GOLDENS=1 writes the pictures anew; look at them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "bag_fixture.hpp"
#include "game/game_state.hpp"
#include "game/trade_duel_feature.hpp"
#include "hud/game_overlay.hpp"
#include "inven/request_box.hpp"
#include "inven_fixture.hpp"
#include "net/friend_wire.hpp"
#include "support/golden.hpp"
#include "support/gpu_device.hpp"
#include "support/net_pump.hpp"
#include "support/sample_client_root.hpp"
#include "support/summon_messages.hpp"
#include "support/ui_picture.hpp"
#include "ui/font.hpp"
#include "ui/input_gate.hpp"
#include "ui/ui_text_fit.hpp"

namespace vanto::inven {
namespace request_box_test {

namespace sm = vanto::test::summon;
using test::builtin_fonts;
using test::InvenStage;

constexpr std::uint32_t kW = 1024, kH = 768;

// The friends' owner as the friends feature will offer it.
struct Friends final : FriendRequestQueue {
    std::vector<std::string> names;
    std::size_t friend_request_count() const override { return names.size(); }
    std::string_view friend_requester(std::size_t i) const override { return names[i]; }
    void remove_friend_request(std::size_t i) override { names.erase(names.begin() + static_cast<std::ptrdiff_t>(i)); }
};

// The clubs' owner: its list and the answers it was given.
struct Clubs final : ClubRequestList {
    struct Entry {
        std::uint8_t kind = 12;
        std::array<std::uint8_t, 8> args{};
        bool answered = false;
        std::string text;
    };
    struct Answer {
        std::uint8_t kind;
        std::array<std::uint8_t, 8> args;
        bool accepted;
    };
    std::vector<Entry> list;
    std::vector<Answer> answers;
    std::size_t club_request_count() const override { return list.size(); }
    ClubRequestEntry club_request(std::size_t i) const override {
        const Entry& e = list[i];
        return {e.kind, e.args, e.answered, e.text};
    }
    void remove_club_request(std::size_t i) override { list.erase(list.begin() + static_cast<std::ptrdiff_t>(i)); }
    void answer_club_notice(game::GameState&, net::NetSession&, std::uint8_t kind, std::span<const std::uint8_t, 8> args,
                            bool accepted) override {
        Answer a{kind, {}, accepted};
        std::copy(args.begin(), args.end(), a.args.begin());
        answers.push_back(a);
    }
};

class RequestBoxTest : public InvenStage {
protected:
    // The invitations' row (3354) is the trade feature's.
    game::TradeDuelFeature trade;
    RequestBoxFeature box_feature;
    Friends friends;
    Clubs clubs;
    bool touch = false;

    void SetUp() override {
        InvenStage::SetUp();
        trade.attach(*host);
        box_feature.attach(*host);
        ASSERT_EQ(host->error(), "");
        // The target panel's part: the cards under a panel at the top middle.
        host->hud_providers().request_cards = [this](std::uint32_t w, std::uint32_t h) {
            const hud::WaitingRequests waiting = host->hud_providers().waiting_requests();
            hud::RequestCardInputs in;
            in.extent = ui::ltrb(static_cast<float>(w) / 2 - 90, 10, static_cast<float>(w) / 2 + 90, 60);
            in.folded = waiting.folded;
            in.touch = touch;
            return hud::layout_request_badges(in, waiting.count, w, h);
        };
        state->services.offer<FriendRequestQueue>(&friends, "friends");
        state->services.offer<ClubRequestList>(&clubs, "clubs");
    }
    void TearDown() override {
        state->services.withdraw_owner("friends");
        state->services.withdraw_owner("clubs");
        state->services.withdraw_owner(trade.name());
        InvenStage::TearDown();
    }
    RequestBoxEnv env() { return {&host->frame().gate(), &host->hud_providers()}; }
    RequestBox& box() { return const_cast<RequestBox&>(box_feature.box()); }
    std::optional<hud::RequestCardLayout> layout(std::uint32_t w = kW, std::uint32_t h = kH) {
        return host->hud_providers().request_cards(w, h);
    }
    bool input(const ui::FrameInput& in, std::uint32_t w = kW, std::uint32_t h = kH) {
        return handle_request_box_input(box(), *state, s, env(), in, w, h);
    }
    static ui::FrameInput at(const ui::UiRect& r, std::uint8_t left) {
        ui::FrameInput in;
        in.cursor = {static_cast<std::int32_t>(r.left + r.width / 2), static_cast<std::int32_t>(r.top + r.height / 2)};
        in.left = left;
        return in;
    }
    // A press and a release on the rectangle, as two frames; true when both were taken.
    bool click(const ui::UiRect& r) {
        const bool down = input(at(r, ui::kButtonPressed));
        return input(at(r, ui::kButtonReleased)) && down;
    }
    std::vector<vanto::test::PeerBytes> answers_read(std::uint32_t type, std::size_t n) {
        vanto::test::pump_until(s, peer, [&] { return peer.received_of(vanto::test::PeerRole::login, type).size() >= n; });
        vanto::test::pump(s, peer, 5);
        return peer.received_of(vanto::test::PeerRole::login, type);
    }
    const std::vector<game::Invitation>& invitations() const { return state->tick.trade.session.invite_queue; }
    static std::uint32_t u32(const vanto::test::PeerBytes& m, std::size_t at) {
        return m[at] | m[at + 1] << 8 | m[at + 2] << 16 | std::uint32_t(m[at + 3]) << 24;
    }
};

std::vector<std::string> texts_of(const ui::UiDrawList& list) {
    std::vector<std::string> out;
    for (const ui::UiDrawCmd& c : list)
        if (const auto* t = std::get_if<ui::TextCmd>(&c)) {
            std::string_view v = t->text;
            if (v.starts_with(ui::kUntranslatedMark)) v.remove_prefix(ui::kUntranslatedMark.size());
            out.emplace_back(v);
        }
    return out;
}

// ---- What waits ----

// Friend requests first, then party invitations, then the club requests that
// ask for an answer, each in its own order with its own index; the inviter's
// name comes from the characters in view, then the party's owner, else "A
// player"; club texts stay on one line.
TEST_F(RequestBoxTest, TheListKeepsItsOrderKindsAndTexts) {
    friends.names = {"Ann", "Bo\x01"};
    clubs.list = {{12, {}, false, "Join\nus"}, {11, {}, false, "a notice"}, {13, {}, true, "answered"},
                  {14, {}, false, "Lead"}, {15, {}, false, "War"}, {200, {}, false, "Peace"}};
    state->player_map[0x77].label = "Cid";
    deliver({sm::invitation(5, 0x77, {}), sm::invitation(6, 0x78, {})});
    std::vector<PendingRequest> list;
    collect_pending_requests(*state, list);
    struct Want {
        std::uint64_t kind, index;
        std::string title, message;
        std::uint32_t accent;
    };
    const std::vector<Want> want{
        {0, 0, "Friend request", "Ann wants to be your friend", 0xFF7FD4FF},
        {0, 1, "Friend request", "Bo wants to be your friend", 0xFF7FD4FF},
        {1, 0, "Party invitation", "Cid invites you to a party", 0xFFADFF2F},
        {1, 1, "Party invitation", "A player invites you to a party", 0xFFADFF2F},
        {2, 0, "Club invitation", "Join us", 0xFFFFD27A},
        {2, 3, "Club master", "Lead", 0xFFFFD27A},
        {2, 4, "Club battle", "War", 0xFFFFD27A},
        {2, 5, "Armistice", "Peace", 0xFFFFD27A},
    };
    ASSERT_EQ(list.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list[i].kind, want[i].kind);
        EXPECT_EQ(list[i].index, want[i].index);
        EXPECT_EQ(list[i].title, want[i].title);
        EXPECT_EQ(list[i].message, want[i].message);
        EXPECT_EQ(list[i].accent, want[i].accent);
    }
    EXPECT_EQ(club_request_title(13), "Alliance invitation");
    EXPECT_EQ(count_pending_requests(*state), want.size());
    EXPECT_EQ(host->hud_providers().waiting_requests().count, want.size());
    // Fewer next time: the list shrinks to what waits.
    friends.names.clear();
    collect_pending_requests(*state, list);
    EXPECT_EQ(list.size(), want.size() - 2);
    EXPECT_EQ(list[0].title, "Party invitation");
}

// An invitation 60 s old is dropped before the box reads the input; one of
// 59.9 s stays, and so does one stamped in the future (the held clock went back).
TEST_F(RequestBoxTest, InvitationsSixtySecondsOldAreDroppedOnTheHeldClock) {
    deliver({sm::invitation(1, 0x10, {})});
    clock.advance(std::chrono::milliseconds(200));
    deliver({sm::invitation(2, 0x20, {})});
    clock.advance(std::chrono::seconds(60) - std::chrono::milliseconds(200));
    input(ui::FrameInput{});
    ASSERT_EQ(invitations().size(), 1u);
    EXPECT_EQ(invitations()[0].key, 0x20u);
    clock.advance(std::chrono::seconds(-30));
    deliver({sm::invitation(3, 0x30, {})});
    clock.advance(std::chrono::seconds(-10));  // the last one arrived "later"
    input(ui::FrameInput{});
    EXPECT_EQ(invitations().size(), 2u);
    clock.advance(std::chrono::seconds(70));
    input(ui::FrameInput{});
    EXPECT_TRUE(invitations().empty());
}

// ---- Answers ----

// Accept on the second of three invitations answers it with 0, then declines
// the first and the third in queue order, empties the queue and starts the
// party-request wait; every answer is 28 bytes with the carried bytes.
TEST_F(RequestBoxTest, AcceptingAnInvitationDeclinesTheOthersAndStartsTheWait) {
    deliver({sm::invitation(101, 0x11, {1, 2, 3, 4, 5, 6, 7, 8}), sm::invitation(102, 0x12, {9, 9, 9, 9, 9, 9, 9, 9}),
             sm::invitation(103, 0x13, {})});
    state->tick.party_request_wait_elapsed = 4;
    const auto l = layout();
    ASSERT_TRUE(l.has_value());
    ASSERT_EQ(l->cards.size(), 3u);
    EXPECT_TRUE(click(l->cards[1].first_button));
    EXPECT_TRUE(invitations().empty());
    EXPECT_EQ(state->tick.party_request_wait, 1);
    EXPECT_EQ(state->tick.party_request_wait_elapsed, 0.0f);
    const auto sent = answers_read(net::kPartyAnswerType, 3);
    ASSERT_EQ(sent.size(), 3u);
    struct Want {
        std::uint32_t answer, value, inviter;
        std::array<std::uint8_t, 8> carried;
    };
    const std::array<Want, 3> want{{{0, 102, 0x12, {9, 9, 9, 9, 9, 9, 9, 9}},
                                    {1, 101, 0x11, {1, 2, 3, 4, 5, 6, 7, 8}},
                                    {1, 103, 0x13, {}}}};
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(sent[i].size(), 28u);
        EXPECT_EQ(u32(sent[i], 0), 28u);
        EXPECT_EQ(u32(sent[i], 8), want[i].answer);
        EXPECT_EQ(u32(sent[i], 12), want[i].value);
        EXPECT_EQ(u32(sent[i], 16), want[i].inviter);
        EXPECT_TRUE(std::equal(want[i].carried.begin(), want[i].carried.end(), sent[i].begin() + 20));
    }
}

// Decline answers that invitation alone with 1; the others keep waiting and no wait starts.
TEST_F(RequestBoxTest, DecliningAnInvitationLeavesTheOthers) {
    deliver({sm::invitation(101, 0x11, {}), sm::invitation(102, 0x12, {})});
    const auto l = layout();
    ASSERT_TRUE(l.has_value());
    EXPECT_TRUE(click(l->cards[0].second_button));
    ASSERT_EQ(invitations().size(), 1u);
    EXPECT_EQ(invitations()[0].key, 0x12u);
    EXPECT_EQ(state->tick.party_request_wait, 0);
    const auto sent = answers_read(net::kPartyAnswerType, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(u32(sent[0], 8), 1u);
    EXPECT_EQ(u32(sent[0], 16), 0x11u);
}

// Accept on a friend request removes it and sends 2945: 43 bytes, byte 8 = 1,
// the name at 9 cut at a character boundary to 33 bytes, zero-filled.
// Offline the request goes and nothing is sent.
TEST_F(RequestBoxTest, AFriendAnswerCarriesTheNameCutAtACharacterBoundary) {
    // 32 ASCII bytes, then a two-byte character that would end at byte 34.
    const std::string name = std::string(32, 'n') + "\xC3\xA9" + "x";
    friends.names = {name, "Ann"};
    const auto l = layout();
    ASSERT_TRUE(l.has_value());
    EXPECT_TRUE(click(l->cards[0].first_button));
    EXPECT_EQ(friends.names, std::vector<std::string>{"Ann"});
    const auto sent = answers_read(net::kFriendAnswerType, 1);
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(sent[0].size(), 43u);
    EXPECT_EQ(sent[0][8], 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&sent[0][9]), 32), std::string(32, 'n'));
    EXPECT_TRUE(std::all_of(sent[0].begin() + 41, sent[0].end(), [](std::uint8_t b) { return b == 0; }));

    state->offline = true;
    EXPECT_TRUE(click(l->cards[0].second_button));
    EXPECT_TRUE(friends.names.empty());
    vanto::test::pump(s, peer, 20);
    EXPECT_EQ(peer.received_of(vanto::test::PeerRole::login, net::kFriendAnswerType).size(), 1u);
}

// A club request passes its kind, its eight argument bytes and the accepted
// flag to the clubs' answer and leaves the list.
TEST_F(RequestBoxTest, AClubAnswerGoesToTheClubsWithItsArguments) {
    clubs.list = {{11, {}, false, "not a request"}, {15, {1, 2, 3, 4, 5, 6, 7, 8}, false, "War?"}};
    const auto l = layout();
    ASSERT_TRUE(l.has_value());
    ASSERT_EQ(l->cards.size(), 1u);
    EXPECT_TRUE(click(l->cards[0].first_button));
    ASSERT_EQ(clubs.answers.size(), 1u);
    EXPECT_EQ(clubs.answers[0].kind, 15);
    EXPECT_EQ(clubs.answers[0].args, (std::array<std::uint8_t, 8>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_TRUE(clubs.answers[0].accepted);
    ASSERT_EQ(clubs.list.size(), 1u);
    EXPECT_EQ(clubs.list[0].kind, 11);
}

// The header toggles the fold on a release; a press on a row, the header or
// the strip is taken, a release inside a row too; elsewhere nothing is.
TEST_F(RequestBoxTest, TheBoxTakesPressesAndReleasesOnItself) {
    friends.names = {"A", "B", "C", "D", "E"};
    const auto l = layout();
    ASSERT_TRUE(l.has_value());
    ASSERT_TRUE(l->more);
    struct Case {
        const char* name;
        ui::UiRect where;
        std::uint8_t left;
        bool taken;
    };
    const ui::UiRect card = l->cards[1].card;
    const ui::UiRect on_card = ui::xywh(card.left + 4, card.top + 4, 8, 8);
    const std::vector<Case> cases{
        {"press on the header", l->header, ui::kButtonPressed, true},
        {"hover on the header", l->header, ui::kButtonUp, false},
        {"press on a row", on_card, ui::kButtonPressed, true},
        {"release on a row", on_card, ui::kButtonReleased, true},
        {"hover on a row", on_card, ui::kButtonUp, false},
        {"press on the strip", l->more_line, ui::kButtonPressed, true},
        {"release on the strip", l->more_line, ui::kButtonReleased, true},
        {"press beside the box", ui::xywh(l->header.right + 20, l->header.top, 8, 8), ui::kButtonPressed, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(input(at(c.where, c.left)), c.taken);
        EXPECT_FALSE(box().request_box_collapsed);
        EXPECT_EQ(friends.names.size(), 5u);
    }
    EXPECT_TRUE(click(l->header));
    EXPECT_TRUE(box().request_box_collapsed);
    EXPECT_TRUE(host->hud_providers().waiting_requests().folded);
    // Folded: no rows, so a click where a button was is not an answer.
    EXPECT_FALSE(click(l->cards[0].first_button));
    EXPECT_EQ(friends.names.size(), 5u);
    EXPECT_TRUE(click(l->header));
    EXPECT_FALSE(box().request_box_collapsed);
}

// While a window holds the input the box neither answers nor draws.
TEST_F(RequestBoxTest, AnOpenWindowHidesTheBox) {
    friends.names = {"Ann"};
    const auto l = layout();
    ASSERT_TRUE(l.has_value());
    state->services.find<InventoryWindow>()->ui.inventory_open = true;
    EXPECT_FALSE(click(l->cards[0].first_button));
    EXPECT_EQ(friends.names.size(), 1u);
    ui::FontCell fonts{builtin_fonts()};
    ui::UiDrawList list;
    draw_request_box(list, box(), *state, fonts, env(), kW, kH);
    EXPECT_TRUE(list.empty());
}

// ---- Drawing ----

// Five requests: the header counts all five, three rows, the strip "2 more
// waiting"; folded: only the header with "+" and the full count; none: nothing.
TEST_F(RequestBoxTest, FiveRequestsShowThreeRowsAndTheStrip) {
    ui::FontCell fonts{builtin_fonts()};
    ui::UiDrawList list;
    draw_request_box(list, box(), *state, fonts, env(), kW, kH);
    EXPECT_TRUE(list.empty());  // not even the header

    friends.names = {"Ann", "Bob", "Cid", "Dee", "Eve"};
    draw_request_box(list, box(), *state, fonts, env(), kW, kH);
    const std::vector<std::string> texts = texts_of(list);
    EXPECT_EQ(texts.front(), "Requests (5)");
    EXPECT_EQ(texts[1], "-");
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Friend request"), 3);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Accept"), 3);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Decline"), 3);
    EXPECT_EQ(texts.back(), "2 more waiting");
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Cid wants to be your friend"), texts.end());
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "Dee wants to be your friend"), texts.end());

    box().request_box_collapsed = true;
    list.clear();
    draw_request_box(list, box(), *state, fonts, env(), kW, kH);
    EXPECT_EQ(texts_of(list), (std::vector<std::string>{"Requests (5)", "+"}));
}

// The touch layout draws in sizes 12 and 11, the pointer layout in 9 and 8;
// the labels sit centred in their buttons at whole pixels.
TEST_F(RequestBoxTest, TheTouchLayoutUsesLargerSizes) {
    friends.names = {"Ann"};
    ui::FontCell fonts{builtin_fonts()};
    for (const bool t : {false, true}) {
        SCOPED_TRACE(t);
        touch = t;
        ui::UiDrawList list;
        draw_request_box(list, box(), *state, fonts, env(), kW, kH);
        std::vector<std::uint32_t> sizes;
        auto held = fonts.hold();
        for (const ui::UiDrawCmd& c : list)
            if (const auto* text = std::get_if<ui::TextCmd>(&c)) {
                const std::uint32_t size = held->style(text->style).point_size;
                if (text->text == "Friend request") EXPECT_EQ(size, t ? 11u : 8u);
                else EXPECT_EQ(size, t ? 12u : 9u) << text->text;
                if (text->text == "Accept") {
                    EXPECT_EQ(text->x, std::round(text->x));
                    EXPECT_EQ(text->y, std::round(text->y));
                }
            }
    }
}

// ---- The message's two lines ----

struct SplitCase {
    const char* name;
    std::string message;
    std::string limit_of;  // the limit is this text's width (+ extra)
    float extra;
    std::string first, second;
};

// A message just wider than the row breaks at its last space beyond the
// first third, else after the last character that fits; one whose first
// character does not fit gives an empty first line.
TEST(RequestMessage, SplitsAtTheLastSpaceBeyondTheFirstThird) {
    ui::FontSystem fonts = builtin_fonts();
    const std::size_t style = ui::get_text_style(fonts, "GameText", 9, ui::kStandardStyleWord);
    const std::vector<SplitCase> cases{
        {"fits", "Ann wants to be your friend", "Ann wants to be your friend", 0, "Ann wants to be your friend", ""},
        {"at the last space", "Ann wants to be your friend", "Ann wants to be your fr", 0.5f, "Ann wants to be your",
         "friend"},
        {"space within the first third", "Ab Cdefghijklmnopqrstuvwxyz", "Ab Cdefghij", 0.5f, "Ab Cdefghij",
         "klmnopqrstuvwxyz"},
        {"no space", "abcdefghijkl", "abcdef", 0, "abcdef", "ghijkl"},
        {"white space after the cut is dropped", "abcdef   ghi", "abcdef ", 0, "abcdef", "ghi"},
        {"first character too wide", "Wide", "", 1, "", "Wide"},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.name);
        const float limit = static_cast<float>(ui::measure_text(fonts, style, c.limit_of).width) + c.extra;
        const MessageLines lines = split_request_message(fonts, style, c.message, limit);
        EXPECT_EQ(lines.first, c.first);
        EXPECT_EQ(lines.second, c.second);
    }
}

// The incremental scan gives what measuring every prefix gives, on messages
// of many lengths and limits (accents and CJK included).
TEST(RequestMessage, TheIncrementalScanMatchesMeasuringEveryPrefix) {
    ui::FontSystem fonts = builtin_fonts();
    const std::size_t style = ui::get_text_style(fonts, "GameText", 9, ui::kStandardStyleWord);
    const std::string base =
        "Kyn Vastrelon invites you\tto a party of \xC3\xA9lite hunters \xE6\x97\xA5\xE6\x9C\xAC near the west gate now";
    for (std::size_t len = 1; len <= base.size(); len += 7) {
        std::string_view message(base.data(), len);
        while (!message.empty() && (static_cast<unsigned char>(message.back()) & 0xC0) == 0x80) message.remove_suffix(1);
        for (const float limit : {3.0f, 40.0f, 97.5f, 180.0f}) {
            // Every prefix measured whole.
            std::size_t end = 0, pos = 0;
            while (pos < message.size()) {
                ui::next_code_point(message, pos);
                if (static_cast<float>(ui::measure_text(fonts, style, message.substr(0, pos)).width) > limit) break;
                end = pos;
            }
            const MessageLines lines = split_request_message(fonts, style, message, limit);
            if (static_cast<float>(ui::measure_text(fonts, style, message).width) <= limit) {
                EXPECT_EQ(lines.first, message);
                continue;
            }
            const std::string_view fit = message.substr(0, end);
            const std::size_t space = fit.rfind(' ');
            const bool at_space = space != std::string_view::npos && space > fit.size() / 3;
            EXPECT_EQ(lines.first, at_space ? fit.substr(0, space) : fit) << message << " at " << limit;
        }
    }
}

// A second line longer than the row ends in "…", as the shared shortening
// gives it; a line that fits stays whole; nothing fitting leaves "…" alone.
TEST(RequestMessage, ALongLineIsShortenedAsTheSharedShorteningDoes) {
    ui::FontCell cell{builtin_fonts()};
    std::size_t style = 0;
    {
        auto held = cell.hold();
        style = ui::get_text_style(*held, "GameText", 9, ui::kStandardStyleWord);
    }
    const std::string tail(200, 'm');
    for (const float limit : {1.0f, 30.0f, 280.0f, 5000.0f}) {
        for (const std::string& line : {tail, std::string("short"), std::string("\xC3\xA9t\xC3\xA9 ") + tail}) {
            SCOPED_TRACE(limit);
            ui::DrawString want = ui::ellipsize_text_in_style(cell, style, ui::mark_untranslated(line), limit);
            auto held = cell.hold();
            EXPECT_EQ(fit_request_line(*held, style, line, limit), want);
        }
    }
}

// ---- Pictures ----

// Five requests of every kind, with a message too long for two lines, on the
// pointer and the touch layout, and the folded box.
TEST_F(RequestBoxTest, GoldenPictures) {
    ASSERT_NE(vanto::test::gpu_device(), nullptr) << "no headless GL device: " << vanto::test::gpu_device_error();
    // A name that takes the message onto a second line, and a label so long
    // that the second line ends in "…".
    friends.names = {"Aurelia Morningstar-Vandersloot"};
    clubs.list = {{12, {}, false, "The Silver Lances invite you to join their club"}};
    state->player_map[0x77].label =
        "Cid of the Western Marches, Warden of the Old Gate, Keeper of the Lantern Road and Friend of the Ravens";
    deliver({sm::invitation(1, 0x77, {}), sm::invitation(2, 0x78, {}), sm::invitation(3, 0x79, {})});
    ASSERT_EQ(count_pending_requests(*state), 5u);
    const vanto::test::SampleClientRoot& root = vanto::test::shared_sample_client_root();
    const vanto::test::FolderTextures textures(root.path(), render::mtf_keys_from(root.keys()));
    ui::FontCell fonts{builtin_fonts()};
    struct Case {
        const char* file;
        bool touch, folded;
        std::uint32_t w, h;
    };
    for (const Case& c : {Case{"request_box_pointer_400x420.png", false, false, 400, 420},
                          Case{"request_box_touch_440x480.png", true, false, 440, 480},
                          Case{"request_box_folded_400x120.png", false, true, 400, 120}}) {
        SCOPED_TRACE(c.file);
        touch = c.touch;
        box().request_box_collapsed = c.folded;
        ui::UiDrawList list;
        draw_request_box(list, box(), *state, fonts, env(), c.w, c.h);
        const std::vector<std::uint8_t> picture = vanto::test::ui_picture(list, c.w, c.h, textures.source(), fonts);
        EXPECT_EQ(vanto::test::check_golden(c.file, picture, c.w, c.h), "");
    }
}

}  // namespace request_box_test
}  // namespace vanto::inven
