// The trade session, the incoming trade and duel requests, invitations and
// the healer's restoration, driven by the loopback peer's raw field messages
// through the game screen's dispatcher.
#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <limits>

#include "game/duel.hpp"
#include "game/movement.hpp"
#include "game/trade.hpp"
#include "summon_stage.hpp"

namespace vanto::game {
namespace trade_test {

using summon_stage::SummonStage;
namespace sm = test::summon;

struct NeighbourLog : TradeWindow, NpcWindows, MenuWindowFlags {
    int offers = 0, npc_closes = 0, menu_clears = 0, opened = 0, ended = 0, ticks = 0;
    void on_trade_offer_updated(GameState&) override { ++offers; }
    void on_trade_opened(GameState& state) override {
        ++opened;
        // The session is open by the time the window hears of it.
        EXPECT_EQ(state.tick.trade.active, 1);
    }
    void on_trade_ended(GameState& state) override {
        ++ended;
        EXPECT_EQ(state.tick.trade.active, 0);
    }
    void tick(GameState&, float) override { ++ticks; }
    void close_npc_windows(GameState&) override { ++npc_closes; }
    void clear_menu_window_flags(GameState&) override { ++menu_clears; }
};

class Trade : public SummonStage {
protected:
    static constexpr std::uint32_t kBob = 300;
    NeighbourLog log;
    TradeSession& session() { return st->tick.trade.session; }
    void enter_and_open() {
        ASSERT_NO_FATAL_FAILURE(enter());
        offer_log();
        deliver({sm::trade_open(kBob, 0)});
        ASSERT_EQ(st->tick.trade.active, 1);
    }
    // The three owners' services, each answered by the log.
    void offer_log() {
        // The log stands in for the social windows.
        st->services.withdraw<TradeWindow>();
        st->services.offer<TradeWindow>(&log, "test");
        st->services.withdraw<NpcWindows>();  // the NPC shop's
        st->services.offer<NpcWindows>(&log, "test");
        st->services.offer<MenuWindowFlags>(&log, "test");
    }
    const NoticeEntry& last_notice() { return st->player_state.notices.on_screen.back(); }
    std::vector<std::uint32_t> item_ids(std::size_t side) {
        std::vector<std::uint32_t> out;
        for (const OfferEntry& e : session().items[side]) out.push_back(e.item.item_id);
        return out;
    }
    std::vector<std::uint32_t> extras() {
        std::vector<std::uint32_t> out;
        for (const OfferExtra& e : session().own_item_extra) out.push_back(e.raw);
        return out;
    }
};

TEST_F(Trade, AnOpenAnswerStartsTheSessionAndStopsTheOwnCharacter) {
    ASSERT_NO_FATAL_FAILURE(enter());
    offer_log();
    st->own_actor.position = {0, 0, 0};
    order_move_to(*st, s, {50, 0, 0});
    ASSERT_FALSE(st->own_actor.path.empty());
    st->attack_target.state = kAttackUnderWay;
    st->pending_action.state = 1;
    st->tick.trade.window_waiting = 1;
    session().last_duel_options = DuelOptions{};
    session().request_box = RequestBox{{}, kTradeRequestBox, 5, 0};
    const std::size_t moves = field_count(kMoveRequestType);
    deliver({sm::trade_open(kBob, 0)});
    const TradeState& t = st->tick.trade;
    EXPECT_EQ(t.active, 1);
    EXPECT_EQ(t.session.partner_id, kBob);
    EXPECT_EQ(t.status_text, kTradeOpenText);
    EXPECT_EQ(t.status_time, 3.0f);
    EXPECT_EQ(t.window_waiting, 0);
    EXPECT_FALSE(t.session.last_duel_options.has_value());
    EXPECT_FALSE(t.session.request_box.has_value());
    EXPECT_TRUE(st->own_actor.path.empty());
    // The cut walk is reported once, as a stop where the character stands.
    EXPECT_EQ(field_count(kMoveRequestType), moves + 1);
    EXPECT_EQ(st->movement_stopped, 0);
    EXPECT_EQ(st->attack_target.state, kAttackIdle);
    EXPECT_EQ(st->pending_action.state, 2u);
    EXPECT_EQ(log.npc_closes, 1);
    EXPECT_EQ(log.menu_clears, 1);
    // The status line goes after its 3 s.
    frames(13, 0.25f);
    EXPECT_EQ(t.status_time, 0.0f);
}

TEST_F(Trade, ARefusedOpenShowsItsNotice) {
    ASSERT_NO_FATAL_FAILURE(enter());
    st->tick.trade.window_waiting = 1;
    deliver({sm::trade_open(kBob, 5)});
    EXPECT_EQ(st->tick.trade.active, 0);
    EXPECT_EQ(st->tick.trade.window_waiting, 0);
    EXPECT_EQ(last_notice().text, "Trade request declined or unavailable");
    EXPECT_TRUE(last_notice().alert);
}

TEST_F(Trade, AnItemOnAnOccupiedCellReplacesTheOldEntryOnEitherSide) {
    ASSERT_NO_FATAL_FAILURE(enter_and_open());
    deliver({sm::trade_item(kOwn, 0x101, 1, 1, 0xA1), sm::trade_item(kOwn, 0x102, 2, 0, 0xA2),
             sm::trade_item(kOwn, 0x103, 1, 1, 0xA3), sm::trade_item(kBob, 0x201, 0, 0, 0xB1),
             sm::trade_item(kBob, 0x202, 0, 0, 0xB2)});
    EXPECT_EQ(item_ids(0), (std::vector<std::uint32_t>{0x102, 0x103}));
    EXPECT_EQ(extras(), (std::vector<std::uint32_t>{0xA2, 0xA3}));
    EXPECT_EQ(item_ids(1), (std::vector<std::uint32_t>{0x202}));
    EXPECT_EQ(session().items[0][1].cell_x, 1);
    EXPECT_EQ(session().items[0][1].cell_y, 1);
    EXPECT_EQ(log.offers, 5);
    // Taking one out drops its value beside it; an empty cell only updates the offer.
    deliver({sm::trade_item_out(kOwn, 2, 0), sm::trade_item_out(kOwn, 7, 7)});
    EXPECT_EQ(item_ids(0), (std::vector<std::uint32_t>{0x103}));
    EXPECT_EQ(extras(), (std::vector<std::uint32_t>{0xA3}));
    EXPECT_EQ(log.offers, 7);
}

TEST_F(Trade, TheOwnExtraValueReadsBothWays) {
    ASSERT_NO_FATAL_FAILURE(enter_and_open());
    deliver({sm::trade_item(kOwn, 0x101, 1, 1, std::bit_cast<std::uint32_t>(2.5f))});
    ASSERT_EQ(session().own_item_extra.size(), 1u);
    EXPECT_EQ(session().own_item_extra[0].value(), 2.5f);
    deliver({sm::trade_item(kOwn, 0x101, 1, 1, 0x00040003u)});
    EXPECT_EQ(session().own_item_extra[0].source_cell(), (std::pair<std::uint16_t, std::uint16_t>{3, 4}));
}

TEST_F(Trade, AThirdPlayerOrAClosedSessionChangesNoOffer) {
    ASSERT_NO_FATAL_FAILURE(enter_and_open());
    deliver({sm::trade_item(999, 0x301, 0, 0, 1), sm::trade_gold(999, 50), sm::trade_lock(999, 0),
             sm::trade_confirm(999, 0)});
    EXPECT_TRUE(session().items[0].empty());
    EXPECT_TRUE(session().items[1].empty());
    EXPECT_EQ(session().gold, (std::array<std::uint64_t, 2>{}));
    EXPECT_EQ(session().locked, (std::array<std::uint8_t, 2>{}));
    EXPECT_EQ(session().confirmed, (std::array<std::uint8_t, 2>{}));
    deliver({sm::trade_done()});
    deliver({sm::trade_item(kOwn, 0x301, 0, 0, 1), sm::trade_gold(kBob, 50), sm::trade_lock(kBob, 0)});
    EXPECT_TRUE(session().items[0].empty());
    EXPECT_EQ(session().gold[1], 0u);
    EXPECT_EQ(session().locked[1], 0);
}

TEST_F(Trade, GoldLocksAndConfirmations) {
    ASSERT_NO_FATAL_FAILURE(enter_and_open());
    deliver({sm::trade_gold(kOwn, 1234567890123ull), sm::trade_gold(kBob, 7)});
    EXPECT_EQ(session().gold, (std::array<std::uint64_t, 2>{1234567890123ull, 7}));
    EXPECT_EQ(session().own_gold_text, "1234567890123");
    struct Step {
        test::PeerBytes message;
        std::array<std::uint8_t, 2> locked, confirmed;
        const char* status;
    };
    const Step steps[] = {
        {sm::trade_lock(kOwn, 0), {1, 0}, {0, 0}, ""},
        {sm::trade_lock(kBob, 0), {1, 1}, {0, 0}, ""},
        {sm::trade_confirm(kBob, 0), {1, 1}, {0, 1}, ""},
        {sm::trade_confirm(kOwn, 0), {1, 1}, {1, 1}, ""},
        {sm::trade_confirm(kOwn, 1), {1, 1}, {0, 1}, ""},
        {sm::trade_lock(kBob, 1), {1, 0}, {0, 0}, ""},
        {sm::trade_confirm(kOwn, 7), {1, 0}, {0, 0}, "Wait for the offer review timer before confirming."},
    };
    for (const Step& step : steps) {
        st->tick.trade.status_text.clear();
        st->tick.trade.answer_awaited = 1;
        deliver({step.message});
        EXPECT_EQ(session().locked, step.locked);
        EXPECT_EQ(session().confirmed, step.confirmed);
        EXPECT_EQ(st->tick.trade.status_text, step.status);
        EXPECT_EQ(st->tick.trade.answer_awaited, 0);
    }
    // A changed offer takes both confirmations back.
    deliver({sm::trade_confirm(kOwn, 0), sm::trade_confirm(kBob, 0), sm::trade_gold(kBob, 8)});
    EXPECT_EQ(session().confirmed, (std::array<std::uint8_t, 2>{}));
}

TEST_F(Trade, TheEndOfATradeResetsTheSessionWithItsNotice) {
    struct Case {
        test::PeerBytes message;
        const char* text;
        bool alert;
    };
    const Case cases[] = {
        {sm::trade_done(), "Trade completed", false},
        {sm::trade_cancel(0, 8), "Trade cancelled", true},
        {sm::trade_cancel(2), "Trade cancelled: your bag has insufficient space", true},
        {sm::trade_cancel(3), "Trade cancelled: the other player's bag has insufficient space", true},
        {sm::trade_cancel(9), "Trade cancelled", true},
    };
    ASSERT_NO_FATAL_FAILURE(enter());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        deliver({sm::trade_open(kBob, 0), sm::trade_item(kOwn, 0x101, 1, 1, 0), sm::trade_gold(kBob, 5)});
        ASSERT_EQ(st->tick.trade.active, 1);
        session().last_duel_options = DuelOptions{};
        deliver({c.message});
        EXPECT_EQ(st->tick.trade.active, 0);
        EXPECT_TRUE(session().items[0].empty());
        EXPECT_TRUE(session().own_item_extra.empty());
        EXPECT_EQ(session().gold[1], 0u);
        EXPECT_FALSE(session().last_duel_options.has_value());
        EXPECT_EQ(last_notice().text, c.text);
        EXPECT_EQ(last_notice().alert, c.alert);
    }
}

// Every writer of the status line gives it its three seconds, and the tick
// takes them away again.
TEST_F(Trade, EveryStatusWriterShowsItsTextForThreeSeconds) {
    ASSERT_NO_FATAL_FAILURE(enter_and_open());
    struct Case {
        const char* name;
        std::function<void()> write;
        std::string_view text;
    };
    const Case cases[] = {
        {"second trade request", [&] { deliver({sm::trade_request(301)}); }, kAnotherTradeText},
        {"refused confirmation", [&] { deliver({sm::trade_confirm(kOwn, 7)}); },
         "Wait for the offer review timer before confirming."},
        {"duel request in a trade", [&] { deliver({sm::duel_request(1, 301, {})}); }, kAnotherDuelText},
        {"time-out",
         [&] {
             st->tick.trade.answer_awaited = 1;
             run_trade_wait(*st, s, kTradeWaitTimeout + 0.5f);
         },
         kTradeTimeoutText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        st->tick.trade.status_text.clear();
        st->tick.trade.status_time = 0;
        c.write();
        EXPECT_EQ(st->tick.trade.status_text, c.text);
        EXPECT_FLOAT_EQ(st->tick.trade.status_time, kTradeStatusLife);
        run_trade_wait(*st, s, 2.9f);
        EXPECT_GT(st->tick.trade.status_time, 0.0f);
        run_trade_wait(*st, s, 0.2f);
        EXPECT_EQ(st->tick.trade.status_time, 0.0f);
    }
}

TEST_F(Trade, TheWindowHearsOfEveryOpeningAndEnd) {
    ASSERT_NO_FATAL_FAILURE(enter_and_open());
    EXPECT_EQ(log.opened, 1);
    const int ended = log.ended;
    deliver({sm::trade_cancel(0, 8)});
    EXPECT_EQ(log.ended, ended + 1);
    deliver({sm::trade_open(kBob, 1)});  // refused: nothing opens
    EXPECT_EQ(log.opened, 1);
    deliver({sm::trade_open(kBob, 0), sm::trade_done()});
    EXPECT_EQ(log.opened, 2);
    reset_trade_session(*st);  // as a lost connection does
    EXPECT_EQ(log.ended, ended + 4);
}

TEST_F(Trade, ATradeRequestOpensTheBoxUnlessOneIsBusy) {
    ASSERT_NO_FATAL_FAILURE(enter());
    deliver({sm::trade_request(kBob)});
    ASSERT_TRUE(session().request_box.has_value());
    EXPECT_EQ(session().request_box->kind, kTradeRequestBox);
    EXPECT_EQ(session().request_box->requester_id, kBob);
    EXPECT_TRUE(session().request_box->payload.empty());
    // A second one while the box is in use, or during a trade, only sets the status line.
    deliver({sm::trade_request(301)});
    EXPECT_EQ(session().request_box->requester_id, kBob);
    EXPECT_EQ(st->tick.trade.status_text, kAnotherTradeText);
    deliver({sm::trade_open(kBob, 0)});
    st->tick.trade.status_text.clear();
    deliver({sm::trade_request(301)});
    EXPECT_EQ(st->tick.trade.active, 1);
    EXPECT_EQ(session().partner_id, kBob);
    EXPECT_FALSE(session().request_box.has_value());
    EXPECT_EQ(st->tick.trade.status_text, kAnotherTradeText);
}

std::array<std::uint8_t, 16> option_bytes(std::uint8_t a, std::uint8_t b, std::uint16_t rc, float s1, float s2) {
    return duel_options_bytes(DuelOptions{a, b, rc, s1, s2, 0x0102, 0x0304});
}

TEST_F(Trade, ADuelRequestFillsBothBoxes) {
    ASSERT_NO_FATAL_FAILURE(enter());
    place_player(kBob, std::nullopt).label = "Bob";
    const auto bytes = option_bytes(5, 9, 8, 1.5f, 2.0f);
    deliver({sm::duel_request(1, kBob, bytes)});
    ASSERT_TRUE(session().duel_box.has_value());
    EXPECT_EQ(session().duel_box->requester_name, "Bob");
    EXPECT_EQ(session().duel_box->own_name, st->own_actor.label);
    EXPECT_EQ(session().duel_box->options, (DuelOptions{1, 1, 8, 1.5f, 2.0f, 0x0102, 0x0304}));
    ASSERT_TRUE(session().request_box.has_value());
    EXPECT_EQ(session().request_box->kind, kDuelRequestBox);
    EXPECT_EQ(session().request_box->payload, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    // Another one waits no place.
    deliver({sm::duel_request(1, 301, bytes)});
    EXPECT_EQ(session().duel_box->requester_name, "Bob");
    EXPECT_EQ(st->tick.trade.status_text, kAnotherDuelText);
}

TEST_F(Trade, ADuelRequestWithInfiniteChoicesGetsTheDefaultOptions) {
    ASSERT_NO_FATAL_FAILURE(enter());
    const auto bytes = option_bytes(0, 0, 4, std::numeric_limits<float>::infinity(), 1.0f);
    deliver({sm::duel_request(0, 301, bytes)});  // flag 0: not a request
    EXPECT_FALSE(session().duel_box.has_value());
    deliver({sm::duel_request(1, 301, bytes)});
    ASSERT_TRUE(session().duel_box.has_value());
    EXPECT_EQ(session().duel_box->requester_name, "Player");  // not in view
    EXPECT_EQ(session().duel_box->options, (DuelOptions{0, 1, 0xFFFF, 1.0f, 1.0f, 0, 0}));
    EXPECT_EQ(session().request_box->payload, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

TEST_F(Trade, TheDuelAnswerShowsItsNotice) {
    ASSERT_NO_FATAL_FAILURE(enter());
    st->tick.trade.window_waiting = 1;
    deliver({sm::duel_answer(1)});
    EXPECT_EQ(st->tick.trade.window_waiting, 0);
    EXPECT_EQ(last_notice().text, "Duel request: accepted");
    EXPECT_FALSE(last_notice().alert);
    deliver({sm::duel_answer(1, 19)});  // too short to carry the answer
    EXPECT_EQ(last_notice().text, "Duel request: declined");
    EXPECT_TRUE(last_notice().alert);
}

TEST_F(Trade, InvitationsKeepOnePerKey) {
    ASSERT_NO_FATAL_FAILURE(enter());
    platform::Clock clock;  // the stage's, held far from the process clock
    clock.set(platform::SteadyClock::time_point(std::chrono::hours(3)));
    st->clock = &clock;
    deliver({sm::invitation(10, 1, {1, 2, 3, 4, 5, 6, 7, 8}), sm::invitation(20, 2, {}),
             sm::invitation(30, 1, {9, 9, 9, 9, 9, 9, 9, 9})});
    const auto& q = session().invite_queue;
    ASSERT_EQ(q.size(), 2u);
    EXPECT_EQ(q[0].key, 2u);
    EXPECT_EQ(q[1].key, 1u);
    EXPECT_EQ(q[1].value, 30u);
    EXPECT_EQ(q[1].reply_code, 460u);
    EXPECT_EQ(q[1].bytes, (std::array<std::uint8_t, 8>{9, 9, 9, 9, 9, 9, 9, 9}));
    EXPECT_EQ(q[0].arrived, clock.now());  // stamped with the stage's clock
    EXPECT_EQ(q[1].arrived, clock.now());
    st->clock = &platform::system_clock();
}

TEST_F(Trade, RestorationSetsThePointsOrSaysWhyNot) {
    ASSERT_NO_FATAL_FAILURE(enter());
    deliver({sm::restoration(1, {100, 120, 30, 40, 50, 60})});
    const auto& p = st->player_state.points;
    EXPECT_EQ((std::array<std::uint32_t, 6>{p[0], p[1], p[2], p[3], p[4], p[5]}),
              (std::array<std::uint32_t, 6>{100, 120, 30, 40, 50, 60}));
    EXPECT_EQ(st->own_actor.points, 100u);
    EXPECT_EQ(st->own_actor.max_points, 120u);
    EXPECT_EQ(st->npc_service_line, kRestoredText);
    deliver({sm::restoration(1, {7, 8, 9, 10, 11, 12}, 32)});  // the last two values missing
    EXPECT_EQ(p[3], 10u);
    EXPECT_EQ(p[4], 0u);
    EXPECT_EQ(p[5], 0u);
    for (const test::PeerBytes& m : {sm::restoration(0, {1, 1, 1, 1, 1, 1}), sm::restoration(1, {}, 11)}) {
        st->npc_service_line.clear();
        deliver({m});
        EXPECT_EQ(st->npc_service_line, kNotRestoredText);
    }
    EXPECT_EQ(p[0], 7u);
}

}  // namespace trade_test
}  // namespace vanto::game
