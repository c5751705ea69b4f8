// The request modal and the duel modal through the frame's input pass: the
// loopback peer's trade requests, party invitations and duel challenges are
// answered by clicks and keys, and a challenge is set up and sent.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <limits>

#include "game/duel.hpp"
#include "game/player_menu.hpp"
#include "social/duel_modal.hpp"
#include "social/request_modal.hpp"
#include "support/ui_rects.hpp"
#include "trade_fixture.hpp"

namespace vanto::social::test_trade {
namespace {

class Requests : public TradeStage {
protected:
    void SetUp() override {
        TradeStage::SetUp();
        ASSERT_NO_FATAL_FAILURE(enter_trade_stage());
    }
};

TEST_F(Requests, ATradeRequestIsAskedInTheModalAndAcceptedByAClick) {
    ASSERT_NO_FATAL_FAILURE(bob_in_view());
    deliver({sm::trade_request(kBob)});
    ASSERT_TRUE(request_modal_shown(*st));
    EXPECT_TRUE(draws_text("TRADE REQUEST"));
    EXPECT_TRUE(draws_text("Bob"));
    const RequestModalLayout l = request_modal_layout(1024, 768);
    test::expect_rect(l.panel, 272, 269, 480, 230, "panel");
    test::expect_rect(l.accept, 290, 437, 216, 44, "accept");
    test::expect_rect(l.decline, 518, 437, 216, 44, "decline");
    // A second request while the modal shows only tells of it; the first stays.
    deliver({sm::trade_request(0x777)});
    EXPECT_EQ(session().request_box->requester_id, kBob);
    EXPECT_EQ(trade().status_text, game::kAnotherTradeText);
    click(l.accept);
    const auto sent = agent_sent(kTradeAnswerType);
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(sent[0].size(), 16u);
    EXPECT_EQ(u32(sent[0], 8), kBob);
    EXPECT_EQ(u32(sent[0], 12), 0u);
    EXPECT_EQ(trade().window_waiting, 1);
    EXPECT_FALSE(request_modal_shown(*st));
}

TEST_F(Requests, EscapeDeclinesAndAnUnknownRequesterReadsPlayer) {
    deliver({sm::trade_request(0x999)});
    EXPECT_TRUE(draws_text("Player"));
    key(platform::kKeyEscape);
    const auto sent = agent_sent(kTradeAnswerType);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(u32(sent[0], 8), 0x999u);
    EXPECT_EQ(u32(sent[0], 12), 1u);
    EXPECT_EQ(trade().window_waiting, 0);
}

TEST_F(Requests, APartyInvitationInTheModalCarriesItsBytesBack) {
    session().request_box = game::RequestBox{{1, 2, 3, 4, 5, 6, 7, 8}, kPartyInvitationKind, 0x42, 0x99};
    SocialContext c = context();
    answer_request(c, true);
    const auto sent = agent_sent(kPartyAnswerType);
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(sent[0].size(), 28u);
    EXPECT_EQ(u32(sent[0], 8), 0u);
    EXPECT_EQ(u32(sent[0], 12), 0x99u);
    EXPECT_EQ(u32(sent[0], 16), 0x42u);
    EXPECT_EQ(PeerBytes(sent[0].begin() + 20, sent[0].end()), (PeerBytes{1, 2, 3, 4, 5, 6, 7, 8}));
}

std::array<std::uint8_t, 16> nan_conditions() {
    game::DuelOptions o{1, 0, 8, std::numeric_limits<float>::quiet_NaN(), 2.0f, 0x0102, 0x0304};
    return game::duel_options_bytes(o);
}

TEST_F(Requests, AChallengeWithANaNShowsTheSafeConditionsAndEnterAcceptsWithTheReceivedBytes) {
    ASSERT_NO_FATAL_FAILURE(bob_in_view());
    const auto bytes = nan_conditions();
    deliver({sm::duel_request(1, kBob, bytes)});
    ASSERT_TRUE(duel_modal_shown(*st));
    EXPECT_FALSE(request_modal_shown(*st));  // the duel modal comes first
    EXPECT_TRUE(draws_text("Do you want to duel with Bob?"));
    const game::DuelOptions& o = duel_modal_options(*st, social());
    EXPECT_EQ(o.state_choice_1, 1.0f);
    EXPECT_EQ(o.state_choice_2, 1.0f);
    EXPECT_EQ(o.rc_choice, kUnlimitedRange);
    EXPECT_EQ(o.options_set, 1);
    key(platform::kKeyReturn);
    const auto sent = agent_sent(kDuelAnswerType);
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(sent[0].size(), 36u);
    EXPECT_EQ(u32(sent[0], 8), 1u);
    EXPECT_EQ(u32(sent[0], 12), kBob);
    EXPECT_EQ(u32(sent[0], 16), 1u);
    EXPECT_EQ(PeerBytes(sent[0].begin() + 20, sent[0].end()), PeerBytes(bytes.begin(), bytes.end()));
    EXPECT_FALSE(duel_modal_shown(*st));
    EXPECT_EQ(trade().window_waiting, 1);
}

TEST_F(Requests, EscapeDeclinesAChallengeAndTheAnsweringCombosNeverOpen) {
    deliver({sm::duel_request(1, kBob, nan_conditions())});
    const DuelModalPlace p = duel_modal_place(social(), false, 1024, 768);
    for (std::size_t i = 0; i < 3; ++i) {
        click(duel_combo_rect(p, i));
        EXPECT_EQ(social().duel.open_list, kNoList);
    }
    key(platform::kKeyEscape);
    const auto sent = agent_sent(kDuelAnswerType);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(u32(sent[0], 16), 2u);
    EXPECT_EQ(trade().window_waiting, 0);
}

TEST_F(Requests, TheModalsScaleAndStayOnTheScreen) {
    struct Case {
        bool touch;
        std::uint32_t w, h;
        float scale, left, top;
    };
    const Case cases[] = {
        {false, 1024, 768, 1.0f, 406, 254},
        {true, 1280, 720, 2.6f, std::floor((1280 - 212 * 2.6f) / 2), std::floor((720 - 260 * 2.6f) / 2)},
        {true, 800, 480, (480.0f - 24) / 260, -1, -1},
        {false, 200, 240, 1.0f, 0, 0},
    };
    SocialState blank;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w);
        const DuelModalPlace p = duel_modal_place(blank, c.touch, c.w, c.h);
        EXPECT_NEAR(p.scale, c.scale, 1e-3);
        if (c.left >= 0) EXPECT_EQ(p.left, c.left);
        if (c.top >= 0) EXPECT_EQ(p.top, c.top);
    }
    // However far it is dragged, it stays whole on the screen.
    blank.duel.drag_offset = {-5000, 9000};
    const DuelModalPlace p = duel_modal_place(blank, false, 1024, 768);
    EXPECT_EQ(p.left, 0);
    EXPECT_EQ(p.top, 768 - 260);
}

class Challenge : public Requests {
protected:
    void SetUp() override {
        TradeStage::SetUp();
        ASSERT_NO_FATAL_FAILURE(enter_trade_stage());
        ASSERT_NO_FATAL_FAILURE(bob_in_view());
    }
    // The player menu's Duel on Bob.
    void challenge_bob() {
        game::DuelSetup* setup = st->services.find<game::DuelSetup>();
        ASSERT_NE(setup, nullptr);
        hud::TargetMemory* memory = st->services.find<hud::TargetMemory>();
        ASSERT_NE(memory, nullptr);
        game::player_action_menu(*st, s, *memory, "Duel", kBob, clock.now());
        ASSERT_TRUE(duel_challenging(*st, social()));
    }
    DuelModalPlace place() { return duel_modal_place(social(), false, 1024, 768); }
};

TEST_F(Challenge, TheRangeListOpensScrollsAndSetsTheRange) {
    ASSERT_NO_FATAL_FAILURE(challenge_bob());
    const DuelModalPlace p = place();
    const ui::UiRect combo = duel_combo_rect(p, kDuelRangeList), list = duel_list_rect(p, kDuelRangeList);
    press_at(combo.left + 5, combo.top + 5);
    EXPECT_EQ(social().duel.open_list, kDuelRangeList);
    // The release outside the list that this press opened keeps it open.
    release_at(combo.left + 5, combo.top + 5);
    EXPECT_EQ(social().duel.open_list, kDuelRangeList);
    // Enter waits while a list is open.
    key(platform::kKeyReturn);
    EXPECT_TRUE(duel_modal_shown(*st));
    for (int i = 0; i < 6; ++i) wheel_at(list.left + 5, list.top + 20, -120);
    EXPECT_EQ(social().duel.list_scroll, 4u);
    // The last row is the unlimited text (shortened to the narrow list), never the number.
    EXPECT_TRUE(draws_text_starting("Unl"));
    EXPECT_FALSE(draws_text_starting("65535"));
    // The last visible row is the tenth range: 65535.
    click(list.left + 5, list.top + 1 + 5 * 13 + 6);
    EXPECT_EQ(social().duel.open_list, kNoList);
    EXPECT_EQ(session().duel_window_options.rc_choice, kUnlimitedRange);
    // A release elsewhere closes a list it did not open in the same press.
    click(combo.left + 5, combo.top + 5);
    ASSERT_EQ(social().duel.open_list, kDuelRangeList);
    click(p.left + 20, p.top + 100);
    EXPECT_EQ(social().duel.open_list, kNoList);
}

TEST_F(Challenge, ConfirmingSendsTheChallengeAndTheMenuRefusesASecondOne) {
    ASSERT_NO_FATAL_FAILURE(challenge_bob());
    const game::DuelOptions sent_options = session().duel_window_options;
    click(duel_button_rect(place(), 0));
    const auto sent = agent_sent(kDuelChallengeType);
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(sent[0].size(), 32u);
    EXPECT_EQ(u32(sent[0], 8), 1u);
    EXPECT_EQ(u32(sent[0], 12), kBob);
    const auto bytes = game::duel_options_bytes(sent_options);
    EXPECT_EQ(PeerBytes(sent[0].begin() + 16, sent[0].end()), PeerBytes(bytes.begin(), bytes.end()));
    EXPECT_EQ(notices().back().text, "Duel request sent to Bob");
    EXPECT_FALSE(notices().back().alert);
    EXPECT_FALSE(duel_modal_shown(*st));
    // The menu's recent list knows of it for 3 s.
    game::player_action_menu(*st, s, *st->services.find<hud::TargetMemory>(), "Duel", kBob, clock.now());
    EXPECT_FALSE(duel_modal_shown(*st));
    EXPECT_EQ(notices().back().text, "Duel request already sent to Bob");
}

TEST_F(Challenge, AChallengeThatCannotGoIsCancelled) {
    struct Case {
        const char* name;
        std::function<void()> spoil;
    };
    const Case cases[] = {
        {"target gone", [&] { st->player_map.erase(kBob); }},
        {"a duel runs", [&] { st->in_duel = true; }},
        {"own character dead", [&] { st->own_actor.dead = 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        st->own_actor.dead = 0;
        st->in_duel = false;
        if (!st->player_map.contains(kBob)) ASSERT_NO_FATAL_FAILURE(bob_in_view());
        clock.advance(std::chrono::seconds(4));
        ASSERT_NO_FATAL_FAILURE(challenge_bob());
        c.spoil();
        if (st->own_actor.dead) {
            // The death screen holds the frame's input: the modal's own step is asked.
            ui::FrameInput enter = idle();
            enter.keys[platform::kKeyReturn] = ui::kKeyTapped;
            SocialContext ctx = context();
            update_duel_modal(ctx, enter, width, height);
        } else {
            key(platform::kKeyReturn);
        }
        EXPECT_FALSE(duel_modal_shown(*st));
        EXPECT_EQ(notices().back().text, kDuelCancelledText);
        EXPECT_TRUE(notices().back().alert);
    }
    st->own_actor.dead = 0;
    EXPECT_TRUE(agent_sent(kDuelChallengeType).empty());
}

TEST_F(Challenge, TheConditionsAreRememberedEvenWhenCancelled) {
    ASSERT_NO_FATAL_FAILURE(challenge_bob());
    const DuelModalPlace p = place();
    click(duel_combo_rect(p, 1));
    ASSERT_EQ(social().duel.open_list, 1);
    const ui::UiRect list = duel_list_rect(p, 1);
    click(list.left + 5, list.top + 1 + 2 * 13 + 6);  // the third value: 1.5
    EXPECT_EQ(session().duel_window_options.state_choice_1, 1.5f);
    key(platform::kKeyEscape);
    ASSERT_FALSE(duel_modal_shown(*st));
    EXPECT_TRUE(agent_sent(kDuelChallengeType).empty());
    ASSERT_NO_FATAL_FAILURE(challenge_bob());
    EXPECT_EQ(session().duel_window_options.state_choice_1, 1.5f);
    key(platform::kKeyEscape);
    // A remembered value that is not an option comes back as the first one.
    session().last_duel_options->state_choice_2 = 1.7f;
    ASSERT_NO_FATAL_FAILURE(challenge_bob());
    EXPECT_EQ(session().duel_window_options.state_choice_2, 1.0f);
    EXPECT_EQ(session().duel_window_options.state_choice_1, 1.5f);
}

}  // namespace
}  // namespace vanto::social::test_trade
