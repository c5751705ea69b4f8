// The loopback peer's NPC shop: purchases, the hold, the sale and the
// put-back as the field server answers them, with the bag, the hand and the
// gold kept here so that every answer follows from the last.
#include <algorithm>
#include <optional>

#include "support/item_messages.hpp"
#include "support/loopback_peer.hpp"
#include "support/reply_messages.hpp"

namespace vanto::test {

namespace {

constexpr std::uint32_t kShopHoldEntry = 21;
constexpr std::uint32_t kShopFromBag = 0xFFFFFFFFu;

std::uint32_t shop_read32(const PeerBytes& b, std::size_t at) {
    if (at + 4 > b.size()) return 0;
    return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
           std::uint32_t(b[at + 3]) << 24;
}
std::uint16_t shop_read16(const PeerBytes& b, std::size_t at) {
    return at + 2 <= b.size() ? static_cast<std::uint16_t>(b[at] | b[at + 1] << 8) : 0;
}
std::uint16_t cell_x(std::uint32_t cell) { return static_cast<std::uint16_t>(cell & 0xFFFF); }
std::uint16_t cell_y(std::uint32_t cell) { return static_cast<std::uint16_t>(cell >> 16); }
item::Item shop_record(const LoopbackPeer::ShopBagItem& i) {
    return item::Item{.id = i.item, .serial = i.serial, .count = i.count};
}

}  // namespace

void LoopbackPeer::answer_npc_shop(const PeerBytes& m) {
    NpcShopAnswer& a = *shop_answer;
    const std::uint32_t type = shop_read32(m, 4);
    const bool list_goods = type == 4498 && m.size() >= 18, page_goods = type == 3242 && m.size() >= 26;
    const bool hold = type == 3195 && m.size() >= 12, sell = type == 3243 && m.size() >= 16;
    const bool put_back = type == 3200 && m.size() >= 16 && a.held;
    if (!list_goods && !page_goods && !hold && !sell && !put_back) return;
    if (a.silent_type == type) return;
    if (list_goods || page_goods) {
        if (a.refuse_after && a.pieces >= *a.refuse_after) {
            send(PeerRole::field, replies::purchase_result(5));
        } else if (const auto cell = first_free_cell([&](std::uint32_t c) { return a.bag.contains(c); })) {
            const std::uint16_t count = page_goods ? std::max<std::uint16_t>(shop_read16(m, 24), 1) : 1;
            const ShopBagItem got{page_goods ? a.page_item : shop_read32(m, 12), a.next_serial++, count};
            a.bag[*cell] = got;
            ++a.pieces;
            a.gold = a.gold > a.piece_price ? a.gold - a.piece_price : 0;
            send(PeerRole::field, item::bag_put(cell_x(*cell), cell_y(*cell), shop_record(got)));
            send(PeerRole::field, item::gold(a.gold));
            send(PeerRole::field, replies::purchase_result(0));
        } else {
            send(PeerRole::field, replies::purchase_result(6));
        }
    } else if (hold) {
        const std::uint32_t cell = shop_read32(m, 8);
        const auto it = a.bag.find(cell);
        if (it == a.bag.end() || a.held) {
            send(PeerRole::field, item::hold_refused(3195, 0));
        } else {
            a.held = std::pair{cell, it->second};
            a.bag.erase(it);
            send(PeerRole::field, item::bag_remove(cell_x(cell), cell_y(cell)));
            send(PeerRole::field, item::equip_move(kShopFromBag, kShopHoldEntry, shop_record(a.held->second)));
        }
    } else if (sell) {
        if (!a.held) return;
        const auto [cell, held] = *a.held;
        a.held.reset();
        if (a.return_sold) {
            a.bag[cell] = held;
            send(PeerRole::field, item::equip_clear(kShopHoldEntry, false));
            send(PeerRole::field, item::bag_put(cell_x(cell), cell_y(cell), shop_record(held)));
        } else {
            const auto price = a.sell_prices.find(held.item);
            a.gold += price == a.sell_prices.end() ? 0 : price->second;
            send(PeerRole::field, item::gold(a.gold));
            send(PeerRole::field, item::equip_clear(kShopHoldEntry, false));
        }
    } else {
        const std::uint32_t cell = shop_read32(m, 8);
        const ShopBagItem held = a.held->second;
        a.held.reset();
        a.bag[cell] = held;
        send(PeerRole::field, item::equip_clear(kShopHoldEntry, false));
        send(PeerRole::field, item::bag_put(cell_x(cell), cell_y(cell), shop_record(held)));
    }
    if (a.close_after_type == type) close_field_after_flush_ = true;
}

}  // namespace vanto::test
