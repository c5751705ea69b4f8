#pragma once
// The player's side of a trade and of the requests: answering a request,
// offering a bag item (which item may go, and where), taking it back, gold,
// lock, confirm and cancel. Every action goes to the server and waits for its
// answer; the offers change only when the server's messages arrive.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "game/trade_records.hpp"
#include "net/item_record.hpp"
#include "net/wire.hpp"
#include "rules/items.hpp"
#include "social/social_state.hpp"
#include "ui/frame_input.hpp"

namespace vanto::social {

// Codes of the actions (type = 2892 + code).
inline constexpr std::uint32_t kTradeAnswerType = 3375;
inline constexpr std::uint32_t kTradeConfirmType = 3376;
inline constexpr std::uint32_t kTradeOfferItemType = 3379;
inline constexpr std::uint32_t kTradeTakeBackType = 3381;
inline constexpr std::uint32_t kTradeGoldType = 3383;
inline constexpr std::uint32_t kTradeCancelType = 3386;
inline constexpr std::uint32_t kTradeLockType = 4590;
inline constexpr std::uint32_t kPartyAnswerType = 3355;
inline constexpr std::uint32_t kDuelChallengeType = 3403;
inline constexpr std::uint32_t kDuelAnswerType = 3405;
inline constexpr std::uint32_t kPartyInvitationKind = 460;
inline constexpr std::uint32_t kPetCardType = 35;
inline constexpr std::uint32_t kAlwaysTradedType = 77;
inline constexpr std::uint32_t kLinkedType = 45;

inline constexpr std::string_view kNotTradeableText = "This item cannot be traded.";
inline constexpr std::string_view kAlreadyOfferedText = "That item is already in your offer.";
inline constexpr std::string_view kDoesNotFitText = "This item does not fit here. Choose another cell.";
inline constexpr std::string_view kNoSpaceText = "Your offer has no space for this item.";
inline constexpr std::string_view kOfferUpdatedText = "Offer updated. Review both sides before confirming.";
inline constexpr std::string_view kCancellingText = "Cancelling trade\xE2\x80\xA6";

// Sends a built action: 3395, 3403 and 3405 on the agent connection, every
// other type on the field connection; then waits for the server's answer.
void send_social_action(SocialContext& c, const net::MessageBuilder& message);

// The size an item covers in an offer or a bag grid (1 x 1 without a definition).
Cell item_cells(const game::GameState& state, std::uint32_t item_id);
// Whether an item of w x h cells fits at (x, y) of the own offer: inside the
// 6 x 2 grid and over no offered item that has a definition.
bool trade_offer_fits(const game::GameState& state, std::span<const game::OfferEntry> offer, Cell size, Cell at);
// The first entry of an offer that covers the cell, or none.
std::optional<std::size_t> offer_item_at(const game::GameState& state, std::span<const game::OfferEntry> offer,
                                         Cell cell);
// The bag item whose cell is the given one, or none.
const net::ItemRecord* bag_item_at(const game::GameState& state, Cell cell);

// None when the bag item may go into the own offer, else the text that says why not.
std::optional<std::string_view> check_tradeable(const game::GameState& state, const net::ItemRecord& item);

// Offers the bag item at the bag cell, at the offer cell given or at the
// first free one (row 0 first); a refusal goes to the status line.
void place_in_offer(SocialContext& c, Cell bag_cell, std::optional<Cell> target);
// Takes the own offer's entry back (3381) and closes the details view.
void take_back(SocialContext& c, std::size_t own_index);
// The typed gold, at most the own money, to the server (3383).
void offer_gold(SocialContext& c);
// The keypad's keys of one frame: digits 1 to 9 then 0 (main row), Backspace.
void edit_gold_text(game::GameState& state, const ui::FrameInput& input);
void toggle_lock(SocialContext& c);
// Only with the own offer locked, the review over and no confirmation yet.
bool confirm_allowed(const game::GameState& state, const SocialState& social);
void confirm_trade(SocialContext& c);
// Goes out even while another action waits.
void cancel_trade(SocialContext& c);
// Answers the request the modal shows; accept waits for the server.
void answer_request(SocialContext& c, bool accept);

// The keys go to the trade window: a trade open in the pointer layout, with
// nothing shown over it.
bool trade_window_has_focus(const game::GameState& state, const SocialState& social);
// Both sides look again before confirming.
void on_trade_offer_updated(game::GameState& state, SocialState& social);

// The typed gold as a number, none when it does not parse.
std::optional<std::uint64_t> parse_gold_text(std::string_view text);

}  // namespace vanto::social
