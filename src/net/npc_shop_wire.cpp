#include "net/npc_shop_wire.hpp"

#include "net/session.hpp"
#include "net/wire.hpp"

namespace vanto::net {

using namespace npc_shop_msg;

void send_buy_list_goods(NetSession& session, std::uint32_t creature_id, std::uint32_t item_id, std::uint16_t option) {
    MessageBuilder b(kBuyListGoods, kBuyListGoodsSize);
    b.u32(kHeaderSize, creature_id).u32(kHeaderSize + 4, item_id).u16(kHeaderSize + 8, option);
    send_field(session, b.view());
}

void send_buy_page_goods(NetSession& session, const PageGoodsRequest& r) {
    MessageBuilder b(kBuyPageGoods, kBuyPageGoodsSize);
    b.u32(kHeaderSize, r.creature_id)
        .u32(kHeaderSize + 4, r.page)
        .u32(kHeaderSize + 8, r.actor_id)
        .u16(kHeaderSize + 12, r.column)
        .u16(kHeaderSize + 14, r.row)
        .u16(kHeaderSize + 16, r.amount);
    send_field(session, b.view());
}

void send_sell_held(NetSession& session, std::uint32_t creature_id, std::uint32_t actor_id) {
    MessageBuilder b(kSellHeld, kSellHeldSize);
    b.u32(kHeaderSize, creature_id).u32(kHeaderSize + 4, actor_id);
    send_field(session, b.view());
}

}  // namespace vanto::net
