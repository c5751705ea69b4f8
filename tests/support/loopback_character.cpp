// The loopback peer's character window answers: the free points, the worn
// items an unequip moves into the bag and the badge shown are kept here, so
// every answer follows from the last.
#include <algorithm>

#include "support/item_messages.hpp"
#include "support/loopback_peer.hpp"

namespace vanto::test {

namespace {

std::uint32_t character_peer_read32(const PeerBytes& b, std::size_t at) {
    if (at + 4 > b.size()) return 0;
    return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
           std::uint32_t(b[at + 3]) << 24;
}
std::uint16_t character_peer_read16(const PeerBytes& b, std::size_t at) {
    return at + 2 > b.size() ? 0 : static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

}  // namespace

void LoopbackPeer::answer_character(const PeerBytes& m) {
    CharacterAnswer& a = *character_answer;
    const std::uint32_t type = character_peer_read32(m, 4);
    if (type != 3277 && type != 3279 && type != 4497 && type != 4574) return;
    if (switched(a, type) != Switched::answer) return;
    if (type == 3277 && m.size() >= 24) {
        std::uint32_t sum = 0;
        PeerMessage answer(3278, 28);
        for (std::size_t i = 0; i < 6; ++i) {
            const std::uint16_t p = character_peer_read16(m, 12 + 2 * i);
            sum += p;
            answer.u16(12 + 2 * i, p);
        }
        a.free_points = a.free_points > sum ? a.free_points - sum : 0;
        send(PeerRole::field, answer.u32(24, a.free_points));
    } else if (type == 3279 && m.size() >= 16) {
        const std::uint32_t p = character_peer_read32(m, 12);
        a.free_points = a.free_points > p ? a.free_points - p : 0;
        send(PeerRole::field, PeerMessage(3280, 20).u32(8, character_peer_read32(m, 8)).u32(12, p).u32(16, a.free_points));
    } else if (type == 4497 && m.size() >= 12) {
        const std::uint32_t slot = character_peer_read32(m, 8);
        const auto worn = a.worn.find(slot);
        if (worn == a.worn.end()) return;
        const std::uint16_t cell = a.next_bag_cell++;
        send(PeerRole::field, item::bag_put(cell % 6, cell / 6, item::Item{.id = worn->second}));
        send(PeerRole::field, item::equip_clear(slot, false));
        a.worn.erase(worn);
    } else if (type == 4574 && m.size() >= 12) {
        const std::uint32_t id = character_peer_read32(m, 8);
        const auto name = a.badges.find(id);
        std::uint32_t result = id == a.shown_badge ? 1 : 2;
        if (a.badge_result) result = *a.badge_result;
        PeerMessage answer(4575, 45);
        answer.u32(8, result);
        if (result == 2) {
            a.shown_badge = id;
            if (name != a.badges.end()) answer.text(12, name->second.substr(0, 32));
        }
        send(PeerRole::field, answer);
    }
}

}  // namespace vanto::test
