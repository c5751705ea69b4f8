#pragma once
// Builders of the field server's item messages, written from their wire
// layouts alone (never through the client's readers), for the loopback
// peer's answers and the inventory tests. Each takes the message's size so
// tests can cut it short; the default is the full layout. Item records are
// the 72-byte layout of docs/protocol.md "Joining".
#include <cstddef>
#include <array>
#include <cstdint>
#include <span>
#include <utility>

#include "support/loopback_peer.hpp"

namespace vanto::test::item {

struct Item {
    std::uint32_t id = 0xFFFFFFFFu;
    std::uint32_t costume = 0xFFFFFFFFu;
    std::uint64_t serial = 0;
    std::uint16_t count = 1;
    // Random options {kind, value} packed from @8; attack, defence and the
    // five resistance grades from @37.
    std::array<std::pair<std::uint8_t, std::int16_t>, 4> options{};
    std::array<std::uint8_t, 7> grades{};
    std::uint32_t pet_id = 0;  // a pet card's pet card id (@20), 0 none
};
// The 72-byte item record.
PeerBytes record(const Item& item);

PeerBytes bag_put(std::uint16_t x, std::uint16_t y, const Item& item, std::size_t size = 104);        // 3092
PeerBytes bag_refresh(std::uint16_t x, std::uint16_t y, const Item& item, std::size_t size = 92);     // 3101
PeerBytes bag_remove(std::uint16_t x, std::uint16_t y, std::size_t size = 12);                        // 3093
PeerBytes bag_move(std::uint16_t from_x, std::uint16_t from_y, std::uint16_t x, std::uint16_t y, const Item& item,
                   std::size_t size = 112);                                                            // 3094
PeerBytes bag_count(std::uint16_t x, std::uint16_t y, std::uint16_t count, std::size_t size = 18);    // 3099
PeerBytes equip_clear(std::uint32_t slot, bool used_up, std::size_t size = 0);                        // 3095: 12 or 13
PeerBytes equip_move(std::uint32_t from, std::uint32_t to, const Item& item, std::size_t size = 96);  // 3097
PeerBytes equip_count(std::uint32_t slot, std::uint16_t count, std::size_t size = 14);               // 3100
PeerBytes inven_expand(std::uint16_t rows, std::uint32_t result, std::size_t size = 14);             // 3455
PeerBytes gold(std::uint64_t gold, std::size_t size = 16);                                            // 3048
PeerBytes gold_gain(std::uint64_t gold, std::uint64_t gained, std::size_t size = 24);                 // 3113
PeerBytes picked_up(std::uint32_t item_id, std::size_t size = 12);                                    // 3114
PeerBytes ground_item(std::uint32_t item_id, std::uint32_t drop_id, float x, float y, float z, float age,
                      std::size_t size = 48);                                                          // 3012
PeerBytes ground_money(std::uint32_t drop_id, float x, float y, float z, std::uint64_t amount, float age,
                       std::size_t size = 36);                                                         // 3013
PeerBytes hold_refused(std::uint32_t request_type, std::uint32_t code, std::size_t size = 16);       // 3202
// 3192, 3389, 3453, 3478, 3501, 4489: the code @8.
PeerBytes action_result(std::uint32_t type, std::uint32_t code, std::size_t size = 12);
PeerBytes stat_reset(std::uint16_t slots_needed, std::uint16_t points, std::uint32_t result,
                     std::size_t size = 16);                                                           // 3447
PeerBytes hair_color(std::uint32_t result, std::uint16_t value, std::size_t size = 14);              // 3490
PeerBytes gender(std::uint32_t result, std::size_t size = 12);                                        // 4359
// 3484 (hair style) or 3494 (face).
PeerBytes style_change(std::uint32_t type, std::uint32_t result, std::uint32_t value, std::size_t size = 16);
struct Split {
    std::uint16_t x = 0, y = 0, amount = 0;
    std::uint32_t item_id = 0;
    std::uint64_t serial = 0;
    std::uint16_t count_before = 0;
};
PeerBytes split_result(const Split& s, std::uint32_t result, std::size_t size = 32);                // 6007

// The join's bag list (1035, list kind 2): one 80-byte entry per item with
// its id, count and cell, the rest empty.
struct JoinBagEntry {
    std::uint32_t id = 0;
    std::uint16_t count = 1, x = 0, y = 0;
};
PeerBytes join_bag_list(std::span<const JoinBagEntry> bag);

}  // namespace vanto::test::item
