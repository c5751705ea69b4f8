#include "game/trade.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "game/dispatch.hpp"
#include "game/duel.hpp"
#include "game/sinks.hpp"
#include "game/state_lookups.hpp"
#include "net/item_record.hpp"

namespace vanto::game {

namespace trade_detail {

// Codes (type - 2892) and least sizes of the rows.
struct Row {
    std::uint32_t code;
    std::size_t least_size;
    RawRow row;
};
constexpr std::uint32_t kOpenAnswerOk = 0;
constexpr std::uint32_t kRestored = 1;
constexpr std::uint32_t kDuelAccepted = 1;
constexpr std::uint32_t kDuelRequestFlag = 1;
constexpr std::uint32_t kInvitationReply = 460;
constexpr std::size_t kOwnSide = 0;
constexpr std::size_t kPartnerSide = 1;

std::uint32_t u32(const net::RawGameMessage& m, std::size_t at) { return net::get_u32(m.bytes, at); }

// The side a trade message names: the own character or the partner; any
// third player's word on the offer is not taken.
std::optional<std::size_t> side_of(const GameState& state, RawSubject subject) {
    if (subject.id == state.own_id) return kOwnSide;
    if (subject.id == state.tick.trade.session.partner_id) return kPartnerSide;
    return std::nullopt;
}

// The open session's side the message names, or none.
std::optional<std::size_t> open_side(const GameState& state, RawSubject subject) {
    if (!state.tick.trade.active) return std::nullopt;
    return side_of(state, subject);
}

void offer_updated(GameState& state) {
    state.tick.trade.session.confirmed = {};
    if (TradeWindow* w = state.services.find<TradeWindow>()) w->on_trade_offer_updated(state);
}

void notice(GameState& state, std::string_view text, bool alert) {
    push_notice(state.player_state.notices, std::nullopt, text, alert);
}

// 481: the answer to a trade request, or the partner's acceptance.
void open_answer(GameState& state, const net::RawGameMessage& m, RawSubject) {
    TradeState& t = state.tick.trade;
    t.window_waiting = 0;
    if (u32(m, 12) != kOpenAnswerOk) {
        notice(state, "Trade request declined or unavailable", true);
        return;
    }
    reset_trade_session(state);
    t.active = 1;
    t.session.partner_id = u32(m, 8);
    set_trade_status(t, kTradeOpenText);
    FieldPlayer& own = state.own_actor;
    if (!own.path.empty()) state.movement_stopped = 1;
    own.path.clear();
    state.pending_action.state = 2;
    state.attack_target.state = kAttackIdle;
    if (NpcWindows* w = state.services.find<NpcWindows>()) w->close_npc_windows(state);
    if (MenuWindowFlags* f = state.services.find<MenuWindowFlags>()) f->clear_menu_window_flags(state);
    if (TradeWindow* w = state.services.find<TradeWindow>()) w->on_trade_opened(state);
}

// 482: another player asks to trade.
void trade_request(GameState& state, const net::RawGameMessage&, RawSubject subject) {
    TradeState& t = state.tick.trade;
    if (t.active || t.session.request_box || t.session.duel_box) {
        set_trade_status(t, kAnotherTradeText);
        return;
    }
    t.session.request_box = RequestBox{{}, kTradeRequestBox, subject.id, 0};
}

// 486: a side's confirmation.
void confirmation(GameState& state, const net::RawGameMessage& m, RawSubject subject) {
    TradeState& t = state.tick.trade;
    const auto side = open_side(state, subject);
    if (!side) return;
    switch (u32(m, 12)) {
        case 0: t.session.confirmed[*side] = 1; break;
        case 1: t.session.confirmed[*side] = 0; break;
        default: set_trade_status(t, "Wait for the offer review timer before confirming."); break;
    }
    t.answer_awaited = 0;
}

// 1699: a side locked or unlocked its offer.
void lock_state(GameState& state, const net::RawGameMessage& m, RawSubject subject) {
    TradeState& t = state.tick.trade;
    const auto side = open_side(state, subject);
    if (!side) return;
    const std::uint32_t lock = u32(m, 12);
    t.session.locked[*side] = lock == 0 ? 1 : 0;
    if (lock != 0) t.session.confirmed[*side] = 0;
    t.answer_awaited = 0;
}

void remove_entry(TradeSession& s, std::size_t side, std::size_t index) {
    s.items[side].erase(s.items[side].begin() + static_cast<std::ptrdiff_t>(index));
    if (side == kOwnSide && index < s.own_item_extra.size())
        s.own_item_extra.erase(s.own_item_extra.begin() + static_cast<std::ptrdiff_t>(index));
}

// 488: an item placed in an offer cell; it replaces what the cell held.
void item_placed(GameState& state, const net::RawGameMessage& m, RawSubject subject) {
    const auto side = open_side(state, subject);
    if (!side) return;
    const net::ByteView bytes(m.bytes);
    auto record = net::read_item_record(bytes.subspan(kOfferRecordAt), net::kBagRecordSize);
    if (!record) return;
    TradeSession& s = state.tick.trade.session;
    OfferEntry entry{*record, record->cell_x, record->cell_y};
    for (std::size_t i = s.items[*side].size(); i-- > 0;) {
        const OfferEntry& e = s.items[*side][i];
        if (e.cell_x == entry.cell_x && e.cell_y == entry.cell_y) remove_entry(s, *side, i);
    }
    s.items[*side].push_back(std::move(entry));
    if (*side == kOwnSide) s.own_item_extra.push_back(OfferExtra{u32(m, kOfferExtraAt)});
    offer_updated(state);
}

// 490: an item taken out of an offer cell.
void item_removed(GameState& state, const net::RawGameMessage& m, RawSubject subject) {
    const auto side = open_side(state, subject);
    if (!side) return;
    TradeSession& s = state.tick.trade.session;
    const std::uint16_t x = net::get_u16(m.bytes, 12), y = net::get_u16(m.bytes, 14);
    auto& list = s.items[*side];
    auto it = std::ranges::find_if(list, [&](const OfferEntry& e) { return e.cell_x == x && e.cell_y == y; });
    if (it != list.end()) remove_entry(s, *side, static_cast<std::size_t>(it - list.begin()));
    offer_updated(state);
}

// 492: a side's offered gold.
void gold(GameState& state, const net::RawGameMessage& m, RawSubject subject) {
    const auto side = open_side(state, subject);
    if (!side) return;
    TradeSession& s = state.tick.trade.session;
    s.gold[*side] = net::get_u64(m.bytes, 12);
    if (*side == kOwnSide) s.own_gold_text = std::to_string(s.gold[*side]);
    offer_updated(state);
}

void trade_completed(GameState& state, const net::RawGameMessage&, RawSubject) {
    reset_trade_session(state);
    notice(state, "Trade completed", false);
}

void trade_cancelled(GameState& state, const net::RawGameMessage& m, RawSubject) {
    reset_trade_session(state);
    const std::uint32_t reason = m.bytes.size() >= 12 ? u32(m, 8) : 0;
    std::string_view text = "Trade cancelled";
    if (reason == 2) text = "Trade cancelled: your bag has insufficient space";
    else if (reason == 3) text = "Trade cancelled: the other player's bag has insufficient space";
    notice(state, text, true);
}

// 462: an invitation; one per key.
void invitation(GameState& state, const net::RawGameMessage& m, RawSubject) {
    auto& queue = state.tick.trade.session.invite_queue;
    Invitation inv;
    std::copy_n(m.bytes.begin() + 16, inv.bytes.size(), inv.bytes.begin());
    inv.reply_code = kInvitationReply;
    inv.key = u32(m, 12);
    inv.value = u32(m, 8);
    inv.arrived = state.clock->now();
    std::erase_if(queue, [&](const Invitation& i) { return i.key == inv.key; });
    queue.push_back(inv);
}

// 506: the healer's restoration.
void restoration(GameState& state, const net::RawGameMessage& m, RawSubject) {
    if (m.bytes.size() < 12 || u32(m, 8) != kRestored) {
        state.npc_service_line = std::string(kNotRestoredText);
        return;
    }
    auto& p = state.player_state.points;
    for (std::size_t i = 0; i < 6; ++i) p[i] = u32(m, 16 + 4 * i);
    state.own_actor.points = p[0];
    state.own_actor.max_points = p[1];
    state.npc_service_line = std::string(kRestoredText);
}

// 512: another player challenges the own character to a duel.
void duel_request(GameState& state, const net::RawGameMessage& m, RawSubject) {
    if (u32(m, 8) != kDuelRequestFlag) return;
    TradeState& t = state.tick.trade;
    if (t.session.duel_box || t.active) {
        set_trade_status(t, kAnotherDuelText);
        return;
    }
    const std::uint32_t requester = u32(m, 12);
    const auto options = net::ByteView(m.bytes).subspan(16, kDuelOptionsSize);
    t.session.request_box = RequestBox{{options.begin(), options.end()}, kDuelRequestBox, requester, 0};
    DuelBox box;
    auto player = state.player_map.find(requester);
    box.requester_name = player != state.player_map.end() ? player->second.label : "Player";
    box.own_name = state.own_actor.label;
    DuelOptions o = duel_options_from(options);
    o.option_byte = o.option_byte != 0 ? 1 : 0;
    o.options_set = o.options_set != 0 ? 1 : 0;
    if (!std::isfinite(o.state_choice_1) || !std::isfinite(o.state_choice_2))
        o = DuelOptions{0, 1, 0xFFFF, 1.0f, 1.0f, 0, 0};
    box.options = o;
    t.session.duel_box = std::move(box);
}

// 514: the answer to the own duel request.
void duel_answer(GameState& state, const net::RawGameMessage& m, RawSubject) {
    state.tick.trade.window_waiting = 0;
    const bool accepted = m.bytes.size() >= 20 && u32(m, 16) == kDuelAccepted;
    push_notice_owned(state.player_state.notices, std::nullopt,
                      fmt::format("Duel request: {}", accepted ? "accepted" : "declined"), !accepted);
}

constexpr Row kRows[] = {
    {462, 24, invitation},   {481, 16, open_answer},    {482, 12, trade_request}, {486, 16, confirmation},
    {488, 108, item_placed}, {490, 16, item_removed},   {492, 20, gold},          {493, 8, trade_completed},
    {495, 8, trade_cancelled}, {1699, 16, lock_state}, {506, 8, restoration},    {512, 32, duel_request},
    {514, 8, duel_answer},
};

}  // namespace trade_detail

void reset_trade_session(GameState& state) {
    TradeState& t = state.tick.trade;
    std::vector<Invitation> invitations = std::move(t.session.invite_queue);
    t.session = TradeSession{};
    t.session.invite_queue = std::move(invitations);
    t.active = 0;
    t.answer_awaited = 0;
    t.window_waiting = 0;
    if (TradeWindow* w = state.services.find<TradeWindow>()) w->on_trade_ended(state);
}

void set_trade_status(TradeState& trade, std::string_view text) {
    trade.status_text = std::string(text);
    trade.status_time = kTradeStatusLife;
}

void run_trade_wait(GameState& state, net::NetSession& session, float dt) {
    TradeState& tr = state.tick.trade;
    count_down(tr.status_time, dt);
    if (TradeWindow* w = state.services.find<TradeWindow>()) w->tick(state, dt);
    if (tr.answer_awaited || tr.window_waiting) {
        tr.wait_elapsed += dt;
        if (tr.wait_elapsed > kTradeWaitTimeout) {
            if (tr.answer_awaited) set_trade_status(tr, kTradeTimeoutText);
            tr.answer_awaited = 0;
            tr.window_waiting = 0;
        }
    }
    if (!state.own_actor.dead) tr.death_cancel_sent = false;
    // Once per death: a revive clears the mark.
    if (!tr.answer_awaited && tr.active && state.own_actor.dead && !tr.death_cancel_sent) {
        net::MessageBuilder b(kTradeCancelType, net::kHeaderSize);
        net::send_field(session, b.view());
        tr.answer_awaited = 1;
        tr.wait_elapsed = 0;
        tr.death_cancel_sent = true;
    }
}

void register_trade_events(GameEvents& events) {
    for (const trade_detail::Row& r : trade_detail::kRows) events.raw(r.code, r.least_size, r.row);
}

}  // namespace vanto::game
