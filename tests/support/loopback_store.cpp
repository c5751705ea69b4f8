// The loopback peer's personal stores: the other sellers' stores, the own
// store, the buyer's bag and gold kept here, so that every answer follows
// from the last as the sample server plays them.
#include <algorithm>
#include <limits>
#include <optional>

#include "support/item_messages.hpp"
#include "support/loopback_peer.hpp"
#include "support/store_messages.hpp"

namespace vanto::test {

namespace {

std::uint32_t store_peer_cell(std::uint16_t x, std::uint16_t y) { return std::uint32_t{x} | std::uint32_t{y} << 16; }
std::uint16_t store_peer_x(std::uint32_t cell) { return static_cast<std::uint16_t>(cell & 0xFFFF); }
std::uint16_t store_peer_y(std::uint32_t cell) { return static_cast<std::uint16_t>(cell >> 16); }

PeerBytes store_peer_listing(std::uint32_t seller, const LoopbackPeer::StoreOffer& o) {
    // The item's stack count says the units on offer, at least one, as the sample server sends it.
    const auto count = static_cast<std::uint16_t>(std::clamp<std::uint32_t>(o.quantity, 1, 0xFFFF));
    return store::seller_listing({.seller = seller, .store_x = o.x, .store_y = o.y, .bag_x = o.bag_x,
                                  .bag_y = o.bag_y, .item = o.item, .count = count, .price = o.price,
                                  .quantity = o.quantity, .sold = o.sold});
}

// The buy's answer code before anything changes hands; 1 when it may.
std::uint32_t store_peer_buy_code(const LoopbackPeer::StoreAnswer& a, const LoopbackPeer::StoreOffer* o,
                                  std::uint32_t quantity, bool bag_full) {
    if (!o) return 0;
    if (o->sold || o->quantity == 0) return 4;
    if (quantity == 0 || quantity > o->quantity) return 2;
    if (o->price != 0 && quantity > std::numeric_limits<std::uint64_t>::max() / o->price) return 3;
    if (o->price * quantity > a.gold) return 3;
    if (bag_full) return 5;
    return 1;
}

}  // namespace

void LoopbackPeer::announce_seller_store(std::uint32_t seller, std::string_view title) {
    send(PeerRole::field, store::seller_title(seller, title));
    if (!store_answer) return;
    if (const auto s = store_answer->sellers.find(seller); s != store_answer->sellers.end())
        for (const StoreOffer& o : s->second) send(PeerRole::field, store_peer_listing(seller, o));
}

void LoopbackPeer::close_seller_store(std::uint32_t seller) {
    if (store_answer) store_answer->sellers.erase(seller);
    send(PeerRole::field, store::store_closed(seller));
}

void LoopbackPeer::answer_store(const PeerBytes& m) {
    StoreAnswer& a = *store_answer;
    const auto title = store::read_title_request(m);
    const auto reg = store::read_register_request(m);
    const auto take_back = store::read_unregister_request(m);
    const auto open = store::read_open_request(m);
    const bool close = store::read_close_request(m);
    const auto buy = store::read_buy_request(m);
    const auto view = store::read_view_request(m);
    if (!title && !reg && !take_back && !open && !close && !buy && !view) return;
    const std::uint32_t type = m[4] | std::uint32_t{m[5]} << 8 | std::uint32_t{m[6]} << 16 | std::uint32_t{m[7]} << 24;
    const std::uint32_t own = a.own_id != 0 ? a.own_id : joined_;
    const Switched how = switched(a, type);
    if (how == Switched::silent) return;
    const bool refused = how == Switched::refuse;

    const auto offer_of = [&](std::uint32_t seller, std::uint16_t x, std::uint16_t y) -> StoreOffer* {
        const auto s = a.sellers.find(seller);
        if (s == a.sellers.end()) return nullptr;
        const auto o = std::find_if(s->second.begin(), s->second.end(),
                                    [&](const StoreOffer& l) { return l.x == x && l.y == y; });
        return o == s->second.end() ? nullptr : &*o;
    };
    if (reg) {
        const auto cell = first_free_cell([&](std::uint32_t c) { return a.own.contains(c); });
        const std::uint32_t code = refused ? a.refuse_code : cell ? 1 : 2;
        const std::uint32_t at = code == 1 ? *cell : 0;
        if (code == 1)
            a.own[at] = StoreOffer{.x = store_peer_x(at), .y = store_peer_y(at), .price = reg->price,
                                   .quantity = reg->quantity, .bag_x = reg->bag_x, .bag_y = reg->bag_y};
        send(PeerRole::field, store::register_result(code, reg->bag_x, reg->bag_y, reg->price, reg->quantity,
                                                     store_peer_x(at), store_peer_y(at)));
    } else if (open) {
        const std::uint32_t code = refused ? a.refuse_code : a.own_open ? 2 : a.own.empty() ? 3 : 1;
        send(PeerRole::field, store::open_result(code));
        if (code == 1) {
            a.own_open = true;
            send(PeerRole::field, store::seller_title(own, a.own_title));
        }
    } else if (buy) {
        StoreOffer* o = offer_of(buy->seller, buy->x, buy->y);
        const auto bag_cell = first_free_cell([&](std::uint32_t c) { return a.bag.contains(c); });
        const std::uint32_t code = refused ? a.refuse_code : store_peer_buy_code(a, o, buy->quantity, !bag_cell);
        if (code == 1) {
            o->quantity -= buy->quantity;
            o->sold = o->quantity == 0;
            a.gold -= o->price * buy->quantity;
            const ShopBagItem got{o->item, a.next_serial++, static_cast<std::uint16_t>(buy->quantity)};
            a.bag[*bag_cell] = got;
            send(PeerRole::field, item::bag_put(store_peer_x(*bag_cell), store_peer_y(*bag_cell),
                                                item::Item{.id = got.item, .serial = got.serial, .count = got.count}));
            send(PeerRole::field, item::gold(a.gold));
        }
        send(PeerRole::field, store::buy_result(code, buy->seller, buy->x, buy->y, o ? o->quantity : 0));
        if (code == 1) send(PeerRole::field, store::listing_update(buy->seller, buy->x, buy->y, o->quantity, o->sold));
    } else if (refused) {
        // The other requests carry no result: a refusal leaves them unanswered.
        return;
    } else if (title) {
        a.own_title = title->title_bytes;
        a.own.clear();
        send(PeerRole::field, store::own_title(a.own_title));
    } else if (take_back) {
        if (a.own.erase(store_peer_cell(take_back->x, take_back->y)) == 0) return;
        send(PeerRole::field, store::listing_removed(take_back->x, take_back->y));
    } else if (close) {
        a.own_open = false;
        a.own.clear();
        send(PeerRole::field, store::store_closed(own));
    } else {
        const auto s = a.sellers.find(*view);
        if (s == a.sellers.end()) return;
        for (const StoreOffer& o : s->second) send(PeerRole::field, store_peer_listing(*view, o));
    }
    answered(a, type);
}

}  // namespace vanto::test
