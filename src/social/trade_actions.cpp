#include "social/trade_actions.hpp"

#include <algorithm>
#include <charconv>

#include "game/state_lookups.hpp"
#include "game/trade.hpp"
#include "net/session.hpp"
#include "platform/key_codes.hpp"

namespace vanto::social {

namespace trade_actions_detail {

constexpr std::uint32_t kAgentTypes[] = {3395, kDuelChallengeType, kDuelAnswerType};

game::TradeSession& session_of(game::GameState& state) { return state.tick.trade.session; }

// Sums of a cell and a size saturate, so a huge size never wraps into the grid.
std::uint32_t end_of(std::uint16_t at, std::uint16_t size) {
    return std::min<std::uint32_t>(std::uint32_t{at} + size, 0xFFFFu);
}

bool offer_editable(const game::GameState& state) {
    const game::TradeState& t = state.tick.trade;
    return t.active && !t.session.locked[kOwnSide] && !t.answer_awaited;
}

bool in_own_offer(const game::TradeSession& s, Cell bag_cell) {
    return std::ranges::any_of(s.own_item_extra, [&](const game::OfferExtra& e) {
        const auto [x, y] = e.source_cell();
        return x == bag_cell.x && y == bag_cell.y;
    });
}

}  // namespace trade_actions_detail

using namespace trade_actions_detail;

void send_social_action(SocialContext& c, const net::MessageBuilder& message) {
    const net::ByteView bytes = message.view();
    const std::uint32_t type = bytes.size() >= 8 ? net::get_u32(bytes, 4) : 0;
    if (std::ranges::find(kAgentTypes, type) != std::end(kAgentTypes)) net::send_agent(c.session, bytes);
    else net::send_field(c.session, bytes);
    game::TradeState& t = c.state.tick.trade;
    t.answer_awaited = 1;
    t.wait_elapsed = 0;
}

Cell item_cells(const game::GameState& state, std::uint32_t item_id) {
    const rules::ItemData* d = game::item_data_of(state, item_id);
    if (!d) return {1, 1};
    return {d->bag_width, d->bag_height};
}

bool trade_offer_fits(const game::GameState& state, std::span<const game::OfferEntry> offer, Cell size, Cell at) {
    const std::uint32_t right = end_of(at.x, size.x), bottom = end_of(at.y, size.y);
    if (right > kOfferColumns || bottom > kOfferRows) return false;
    for (const game::OfferEntry& e : offer) {
        const rules::ItemData* d = game::item_data_of(state, e.item.item_id);
        if (!d) continue;
        const std::uint32_t er = end_of(e.cell_x, d->bag_width), eb = end_of(e.cell_y, d->bag_height);
        if (at.x < er && e.cell_x < right && at.y < eb && e.cell_y < bottom) return false;
    }
    return true;
}

std::optional<std::size_t> offer_item_at(const game::GameState& state, std::span<const game::OfferEntry> offer,
                                         Cell cell) {
    for (std::size_t i = 0; i < offer.size(); ++i) {
        const game::OfferEntry& e = offer[i];
        const Cell size = item_cells(state, e.item.item_id);
        if (e.cell_x <= cell.x && cell.x < end_of(e.cell_x, size.x) && e.cell_y <= cell.y &&
            cell.y < end_of(e.cell_y, size.y))
            return i;
    }
    return std::nullopt;
}

const net::ItemRecord* bag_item_at(const game::GameState& state, Cell cell) {
    for (const net::ItemRecord& r : state.inventory.bag)
        if (!r.empty() && r.cell_x == cell.x && r.cell_y == cell.y) return &r;
    return nullptr;
}

std::optional<std::string_view> check_tradeable(const game::GameState& state, const net::ItemRecord& item) {
    const rules::ItemData* d = game::item_data_of(state, item.item_id);
    if (!d) return kNotTradeableText;
    if (in_own_offer(state.tick.trade.session, {item.cell_x, item.cell_y})) return kAlreadyOfferedText;
    if (d->item_type == kAlwaysTradedType) return std::nullopt;
    const bool tradeable = (d->trade_flags & 0x02) != 0;
    if (!tradeable || net::item_generation_kind(item) == net::kGmGeneration ||
        (d->item_type == kLinkedType && net::item_linked_value(item) != 0))
        return kNotTradeableText;
    const std::uint32_t pet = net::item_pet_id(item);
    if (d->item_type == kPetCardType && pet != 0 && state.own_pet && state.own_pet->id == pet)
        return kNotTradeableText;
    return std::nullopt;
}

void place_in_offer(SocialContext& c, Cell bag_cell, std::optional<Cell> target) {
    game::GameState& state = c.state;
    game::TradeState& t = state.tick.trade;
    if (!offer_editable(state)) return;
    const net::ItemRecord* item = bag_item_at(state, bag_cell);
    if (!item) return;
    if (const auto refusal = check_tradeable(state, *item)) {
        game::set_trade_status(t, *refusal);
        return;
    }
    const Cell size = item_cells(state, item->item_id);
    const auto& offer = t.session.items[kOwnSide];
    std::optional<Cell> at;
    if (target) {
        if (!trade_offer_fits(state, offer, size, *target)) {
            game::set_trade_status(t, kDoesNotFitText);
            return;
        }
        at = target;
    } else {
        for (std::uint16_t y = 0; y < kOfferRows && !at; ++y)
            for (std::uint16_t x = 0; x < kOfferColumns && !at; ++x)
                if (trade_offer_fits(state, offer, size, {x, y})) at = Cell{x, y};
        if (!at) {
            game::set_trade_status(t, kNoSpaceText);
            return;
        }
    }
    net::MessageBuilder b(kTradeOfferItemType, 16);
    b.u16(8, at->x).u16(10, at->y).u16(12, bag_cell.x).u16(14, bag_cell.y);
    send_social_action(c, b);
}

void take_back(SocialContext& c, std::size_t own_index) {
    const auto& offer = session_of(c.state).items[kOwnSide];
    if (own_index >= offer.size() || !offer_editable(c.state)) return;
    net::MessageBuilder b(kTradeTakeBackType, 12);
    b.u16(8, offer[own_index].cell_x).u16(10, offer[own_index].cell_y);
    send_social_action(c, b);
    c.social.window.details_open = false;
}

std::optional<std::uint64_t> parse_gold_text(std::string_view text) {
    std::uint64_t v = 0;
    const char* end = text.data() + text.size();
    const auto r = std::from_chars(text.data(), end, v);
    if (text.empty() || r.ec != std::errc{} || r.ptr != end) return std::nullopt;
    return v;
}

void offer_gold(SocialContext& c) {
    if (!offer_editable(c.state)) return;
    const std::uint64_t typed = parse_gold_text(session_of(c.state).own_gold_text).value_or(0);
    net::MessageBuilder b(kTradeGoldType, 16);
    b.u64(8, std::min(typed, c.state.inventory.money));
    send_social_action(c, b);
}

void edit_gold_text(game::GameState& state, const ui::FrameInput& input) {
    std::string& text = session_of(state).own_gold_text;
    // Main-row digits: "1" to "9" are 2 to 10, "0" is 11; several in one frame go in that order.
    for (std::uint8_t code = 2; code <= 11; ++code) {
        if (!ui::key_pressed(input, code) || text.size() >= kGoldTextMax) continue;
        text.push_back(code == 11 ? '0' : static_cast<char>('1' + (code - 2)));
    }
    if (ui::key_pressed(input, platform::kKeyBackspace) && !text.empty()) text.pop_back();
}

void toggle_lock(SocialContext& c) {
    if (!c.state.tick.trade.active || c.state.tick.trade.answer_awaited) return;
    send_social_action(c, net::MessageBuilder(kTradeLockType, net::kHeaderSize));
}

bool confirm_allowed(const game::GameState& state, const SocialState& social) {
    const game::TradeState& t = state.tick.trade;
    return t.active && t.session.locked[kOwnSide] && social.window.review_countdown <= 0.0f && !t.answer_awaited &&
           !t.session.confirmed[kOwnSide];
}

void confirm_trade(SocialContext& c) {
    if (!confirm_allowed(c.state, c.social)) return;
    send_social_action(c, net::MessageBuilder(kTradeConfirmType, net::kHeaderSize));
}

void cancel_trade(SocialContext& c) {
    if (!c.state.tick.trade.active) return;
    send_social_action(c, net::MessageBuilder(kTradeCancelType, net::kHeaderSize));
    game::set_trade_status(c.state.tick.trade, kCancellingText);
}

void answer_request(SocialContext& c, bool accept) {
    game::TradeState& t = c.state.tick.trade;
    if (!t.session.request_box) return;
    const game::RequestBox box = std::move(*t.session.request_box);
    t.session.request_box.reset();
    const std::uint32_t decision = accept ? 0 : 1;
    const net::ByteView extra(box.payload);
    if (box.kind == kPartyInvitationKind) {
        net::MessageBuilder b(kPartyAnswerType, 28);
        b.u32(8, decision).u32(12, box.reserved).u32(16, box.requester_id);
        b.bytes(20, extra.first(std::min<std::size_t>(extra.size(), 8)));
        net::send_agent(c.session, b.view());
    } else if (box.kind == game::kTradeRequestBox) {
        net::MessageBuilder b(kTradeAnswerType, 16);
        b.u32(8, box.requester_id).u32(12, decision);
        net::send_agent(c.session, b.view());
    } else {
        net::MessageBuilder b(kDuelAnswerType, 36);
        b.u32(8, 1).u32(12, box.requester_id).u32(16, decision + 1);
        b.bytes(20, extra.first(std::min<std::size_t>(extra.size(), game::kDuelOptionsSize)));
        net::send_agent(c.session, b.view());
    }
    if (accept) {
        t.window_waiting = 1;
        t.wait_elapsed = 0;
    }
}

bool trade_window_has_focus(const game::GameState& state, const SocialState& social) {
    const game::TradeState& t = state.tick.trade;
    return t.active && !t.session.request_box && !t.session.duel_box && !social.window.gold_keypad_open &&
           !social.window.details_open && !state.settings.touch_layout;
}

void on_trade_offer_updated(game::GameState& state, SocialState& social) {
    social.window.details_open = false;
    social.window.review_countdown = kReviewTime;
    game::TradeState& t = state.tick.trade;
    t.answer_awaited = 0;
    game::set_trade_status(t, kOfferUpdatedText);
}

}  // namespace vanto::social
