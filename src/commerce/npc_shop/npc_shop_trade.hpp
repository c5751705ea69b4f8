#pragma once
// Buying the selected goods and selling bag items to the shop's merchant:
// the checks before a request, the requests themselves, the purchase's
// 4-second wait with at most 8 pieces in flight, and a sale's two steps
// (the item onto the hand, then offered to the merchant) with its queue.
// The server's answers to a purchase are counted by the purchases feature
// (game::shop_purchase_progress); the bag and the gold are always its.
#include <cstdint>
#include <string_view>

#include "commerce/npc_shop/npc_shop_state.hpp"

namespace vanto::net {
struct NetSession;
}

namespace vanto::commerce {

inline constexpr float kTradeAnswerWait = 4.0f;      // strictly above: expired
inline constexpr std::uint16_t kMaxPiecesInFlight = 8;
inline constexpr std::string_view kBuyingText = "Buying…";
inline constexpr std::string_view kSellingText = "Selling…";
inline constexpr std::string_view kMerchantRefusedText = "The merchant refused the item.";
inline constexpr std::string_view kNotSellableText = "This item cannot be sold to merchants.";

void buy_selected_goods(game::GameState& state, NpcShopState& shop, net::NetSession& session);
// One request of `amount` (page goods) or one piece (list goods); true when it went out.
bool send_buy_request(game::GameState& state, NpcShopState& shop, net::NetSession& session, std::uint16_t amount);
void sell_picked_bag_item(game::GameState& state, NpcShopState& shop, net::NetSession& session);
void sell_picked_items(game::GameState& state, NpcShopState& shop, net::NetSession& session);
void sell_next_queued(game::GameState& state, NpcShopState& shop, net::NetSession& session);
// The purchase's wait and the sending of the remaining pieces, then the sale
// under way and the queue: the first two steps of each frame's refresh.
void run_trade_step(game::GameState& state, NpcShopState& shop, net::NetSession& session, float dt);
// The field connection is gone: the purchase and the sale end without a
// request and the window closes (the frame's notice says why).
void end_trade_without_connection(game::GameState& state, NpcShopState& shop);

// A sale is under way: the item is on its way to the hand or offered, or picks wait in the queue.
bool sale_running(const NpcShopState& shop);
// A purchase waits for answers or has pieces left to send: BUY is disabled
// and its button shows the progress.
bool purchase_running(const game::GameState& state);

}  // namespace vanto::commerce
