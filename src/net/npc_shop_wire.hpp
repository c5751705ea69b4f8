#pragma once
// The NPC shop's requests on the field connection: buying goods of a shop
// definition file or of a sale page, and selling the item on the hand. The
// answers are the bag's messages and the purchase result (net/inven_wire);
// the pick-up and the put-back are the bag's own requests (net/item_wire).
// Layouts: docs/protocol.md "NPC shop".
#include <cstddef>
#include <cstdint>

namespace vanto::net {

struct NetSession;

namespace npc_shop_msg {
inline constexpr std::uint32_t kBuyListGoods = 4498;
inline constexpr std::uint32_t kBuyPageGoods = 3242;
inline constexpr std::uint32_t kSellHeld = 3243;
inline constexpr std::size_t kBuyListGoodsSize = 18;
inline constexpr std::size_t kBuyPageGoodsSize = 26;
inline constexpr std::size_t kSellHeldSize = 16;
}  // namespace npc_shop_msg

// u32 creature id, u32 item id, u16 the goods' option: one piece.
void send_buy_list_goods(NetSession& session, std::uint32_t creature_id, std::uint32_t item_id, std::uint16_t option);

struct PageGoodsRequest {
    std::uint32_t creature_id = 0;
    std::uint32_t page = 0;
    std::uint32_t actor_id = 0;
    std::uint16_t column = 0;
    std::uint16_t row = 0;
    std::uint16_t amount = 0;
};
// u32 creature id, u32 page, u32 actor id, u16 column, u16 row, u16 amount.
void send_buy_page_goods(NetSession& session, const PageGoodsRequest& request);

// u32 creature id, u32 actor id: sells the item on the hand.
void send_sell_held(NetSession& session, std::uint32_t creature_id, std::uint32_t actor_id);

}  // namespace vanto::net
