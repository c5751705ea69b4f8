#pragma once
// Builders of the field server's workshop answers, written from their wire
// layouts in docs/protocol.md "Workshop" alone (never through the client's
// readers), and readers of the client's workshop requests, for the loopback
// peer, the sample server and the workshop tests. Each builder takes the
// message's size so tests can cut it short; 0 is the full layout.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "support/item_messages.hpp"
#include "support/loopback_peer.hpp"

namespace vanto::test::workshop {

PeerBytes rando_card_answer(std::uint32_t code, std::size_t size = 0);                  // 3497
PeerBytes gear_answer(std::uint16_t x, std::uint16_t y, std::size_t size = 0);          // 3918
PeerBytes seal_card_answer(std::uint32_t item_id, std::size_t size = 0);                // 3921
PeerBytes rebuild_fee(std::int64_t fee, std::size_t size = 0);                          // 3919
PeerBytes gold_answer(std::int64_t gold, std::size_t size = 0);                         // 3920
// 3917: the code @12 and, from 116 bytes, the 80-byte record @36 (an item id
// of 0xFFFFFFFF when none is given).
PeerBytes rebuild_result(std::uint32_t code, const std::optional<item::Item>& item, std::size_t size = 116);
// 3391, 3444, 3480: the code @8.
PeerBytes costume_result(std::uint32_t type, std::uint32_t code, std::size_t size = 0);
PeerBytes enchant_result(bool reset, bool destroyed, std::uint32_t protection, std::uint32_t success,
                         std::size_t size = 0);  // 3394
struct Goal {
    std::uint16_t type = 0;
    std::int16_t low = 0, high = 0;
};
struct GoalsSpec {
    std::uint32_t seq = 1;
    std::uint16_t x = 0, y = 0;
    std::uint32_t item_id = 0;
    std::uint64_t serial = 0;
    std::vector<Goal> goals{};
    std::optional<std::uint32_t> count{};      // the announced count; none: the goals' number
    std::optional<std::uint32_t> size_field{};  // none: the length
};
PeerBytes goals_answer(const GoalsSpec& spec, std::size_t size = 152);  // 6005

// The client's requests as the peer reads them.
struct GoalsQuery {
    std::uint32_t seq = 0;
    std::uint16_t x = 0, y = 0;
    std::uint32_t item_id = 0;
    std::uint64_t serial = 0;
};
GoalsQuery read_goals_query(const PeerBytes& m);  // 6004
struct RebuildRequest {
    std::uint32_t npc_id = 0, kind = 0;
    std::array<std::uint32_t, 5> locked{};
    bool empty_record = false;  // 0xFFFFFFFF, 0xFFFFFFFF and 72 zero bytes @36
};
RebuildRequest read_rebuild(const PeerBytes& m);  // 3917
// 3496, 3918, 3390, 3393, 3443, 3479, 3195, 3200: the cell @8, @10.
std::array<std::uint16_t, 2> read_cell(const PeerBytes& m);

}  // namespace vanto::test::workshop
