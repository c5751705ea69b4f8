// The loopback peer's account locker: the tabs, the bag, the hand and the two
// purses kept here, so that every answer follows from the last and a test can
// compare the client's lists with the peer's at the end.
#include <optional>

#include "support/item_messages.hpp"
#include "support/locker_messages.hpp"
#include "support/loopback_peer.hpp"

namespace vanto::test {

namespace {

constexpr std::uint32_t kLockerPeerHand = 21;
constexpr std::uint32_t kLockerPeerFromBag = 0xFFFFFFFFu;

std::uint32_t locker_peer_read32(const PeerBytes& b, std::size_t at) {
    if (at + 4 > b.size()) return 0;
    return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
           std::uint32_t(b[at + 3]) << 24;
}
std::uint32_t locker_peer_cell(std::uint16_t x, std::uint16_t y) { return std::uint32_t{x} | std::uint32_t{y} << 16; }
std::uint16_t locker_peer_x(std::uint32_t cell) { return static_cast<std::uint16_t>(cell & 0xFFFF); }
std::uint16_t locker_peer_y(std::uint32_t cell) { return static_cast<std::uint16_t>(cell >> 16); }
item::Item locker_peer_record(const LoopbackPeer::ShopBagItem& i) {
    return item::Item{.id = i.item, .serial = i.serial, .count = i.count};
}
locker::ItemSpec locker_peer_spec(std::uint32_t tab, std::uint32_t cell, const LoopbackPeer::ShopBagItem& i) {
    return {tab, locker_peer_x(cell), locker_peer_y(cell), i.item, i.count};
}

}  // namespace

void LoopbackPeer::answer_locker(const PeerBytes& m) {
    LockerAnswer& a = *locker_answer;
    const std::uint32_t type = locker_peer_read32(m, 4);
    const auto tab_request = locker::read_tab_request(m);
    const auto gold_request = locker::read_gold_request(m);
    const bool bag_hold = type == 3195 && m.size() == 12, bag_put = type == 3200 && m.size() == 16;
    if (!tab_request && !gold_request && !bag_hold && !bag_put) return;
    switch (switched(a, type)) {
        case Switched::silent: return;
        case Switched::refuse: return send(PeerRole::field, item::hold_refused(type, a.refuse_code));
        case Switched::answer: break;
    }
    const auto to_hand = [&](const ShopBagItem& i) {
        send(PeerRole::field, item::equip_move(kLockerPeerFromBag, kLockerPeerHand, locker_peer_record(i)));
    };
    const auto hand_cleared = [&] { send(PeerRole::field, item::equip_clear(kLockerPeerHand, false)); };
    if (bag_hold) {
        const std::uint32_t cell = locker_peer_read32(m, 8);
        const auto it = a.bag.find(cell);
        if (it == a.bag.end() || a.held) return send(PeerRole::field, item::hold_refused(type, 0));
        a.held = LockerHeld{false, 0, cell, it->second};
        a.bag.erase(it);
        send(PeerRole::field, item::bag_remove(locker_peer_x(cell), locker_peer_y(cell)));
        to_hand(a.held->item);
    } else if (bag_put) {
        const std::uint32_t cell = locker_peer_read32(m, 8);
        if (!a.held || a.bag.contains(cell)) return send(PeerRole::field, item::hold_refused(type, 0));
        a.bag[cell] = a.held->item;
        send(PeerRole::field, item::bag_put(locker_peer_x(cell), locker_peer_y(cell), locker_peer_record(a.held->item)));
        a.held.reset();
        hand_cleared();
    } else if (gold_request) {
        const bool deposit = type == 3345;
        std::uint64_t& from = deposit ? a.bag_gold : a.gold;
        std::uint64_t& to = deposit ? a.gold : a.bag_gold;
        if (gold_request->amount > from) return send(PeerRole::field, item::hold_refused(type, 0));
        from -= gold_request->amount;
        to += gold_request->amount;
        send(PeerRole::field, locker::gold(a.gold));
        send(PeerRole::field, item::gold(a.bag_gold));
    } else if (tab_request->tab < a.tabs.size()) {
        auto& tab = a.tabs[tab_request->tab];
        const std::uint32_t cell = locker_peer_cell(tab_request->x.value_or(0), tab_request->y.value_or(0));
        if (type == 3333) {
            send(PeerRole::field,
                 locker::contents_header(tab_request->tab, static_cast<std::uint32_t>(tab.size()), a.gold));
            for (const auto& [at, i] : tab) send(PeerRole::field, locker::contents_item(locker_peer_spec(tab_request->tab, at, i)));
        } else if (type == 3338) {
            const auto it = tab.find(cell);
            if (it == tab.end() || a.held) return send(PeerRole::field, item::hold_refused(type, 0));
            a.held = LockerHeld{true, tab_request->tab, cell, it->second};
            tab.erase(it);
            send(PeerRole::field, locker::item_gone(tab_request->tab, locker_peer_x(cell), locker_peer_y(cell)));
            to_hand(a.held->item);
        } else if (type == 3339 || type == 3340) {
            const auto it = tab.find(cell);
            const bool merge = type == 3339;
            if (!a.held || (merge ? it == tab.end() || it->second.item != a.held->item.item : it != tab.end()))
                return send(PeerRole::field, item::hold_refused(type, 0));
            if (merge) {
                it->second.count = static_cast<std::uint16_t>(it->second.count + a.held->item.count);
                send(PeerRole::field, locker::stack_count(tab_request->tab, locker_peer_x(cell), locker_peer_y(cell),
                                                          it->second.count));
            } else {
                tab[cell] = a.held->item;
                send(PeerRole::field, locker::item_placed(locker_peer_spec(tab_request->tab, cell, a.held->item)));
            }
            a.held.reset();
            hand_cleared();
        } else {
            return;
        }
    } else {
        return;
    }
    answered(a, type);
}

}  // namespace vanto::test
