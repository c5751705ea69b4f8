#pragma once
// Builders of the field server's locker messages and readers of the locker's
// requests, written from their wire layouts alone (docs/protocol.md
// "Locker"), never through the client's readers or builders. Each builder
// takes the message's size: 0 keeps the layout's, a smaller one cuts it, a
// larger one pads it with zeros (the size field follows).
#include <cstddef>
#include <cstdint>
#include <optional>

#include "support/loopback_peer.hpp"

namespace vanto::test::locker {

PeerBytes contents_header(std::uint32_t tab, std::uint32_t count, std::uint64_t gold, std::size_t size = 0);  // 3334
struct ItemSpec {
    std::uint32_t tab = 0;
    std::uint16_t x = 0, y = 0;
    std::uint32_t item = 0xFFFFFFFFu;
    std::uint16_t count = 1;
};
PeerBytes contents_item(const ItemSpec& s, std::size_t size = 0);  // 3335
PeerBytes item_arrived(const ItemSpec& s, std::size_t size = 0);   // 3341
PeerBytes item_gone(std::uint32_t tab, std::uint16_t x, std::uint16_t y, std::size_t size = 0);  // 3342
PeerBytes item_placed(const ItemSpec& s, std::size_t size = 0);    // 3343
PeerBytes stack_count(std::uint32_t tab, std::uint16_t x, std::uint16_t y, std::uint16_t count,
                      std::size_t size = 0);                                                     // 3344
PeerBytes gold(std::uint64_t gold, std::size_t size = 0);                                        // 3347
PeerBytes rentals(bool tab1, bool tab2, bool tab3, std::size_t size = 0);                       // 3349
PeerBytes premium(bool active, std::size_t size = 0);                                            // 3350
PeerBytes premium_key_result(std::uint32_t result, std::uint64_t expiry, std::size_t size = 0);  // 3462
// 3457: the expiry at 16, or at 14 in the 30-byte form.
PeerBytes expansion_result(std::uint32_t result, std::uint16_t tab, std::uint64_t expiry, std::size_t size = 0);
PeerBytes remote_open_result(std::uint32_t result, std::uint16_t x, std::uint16_t y, std::size_t size = 0);  // 3459
PeerBytes lock_key_result(std::uint32_t result, bool locked, std::size_t size = 0);  // 4897
PeerBytes lock_state(std::uint32_t code, bool flag, std::size_t size = 0);           // 4894
PeerBytes lock_flags(std::uint32_t code, bool enabled, bool locked, std::size_t size = 0);  // 4906

// The locker's requests as the peer reads them (none: another type or size).
struct TabRequest {  // 3333 (16 bytes), 3336..3340 (20 bytes, with a cell)
    std::uint32_t type = 0;
    std::uint32_t tab = 0;
    std::uint32_t locker_id = 0;
    std::optional<std::uint16_t> x, y;
};
std::optional<TabRequest> read_tab_request(const PeerBytes& m);
struct GoldRequest {  // 3345, 3346 (24 bytes)
    std::uint32_t type = 0;
    std::uint64_t amount = 0;
    std::uint32_t locker_id = 0;
    std::uint32_t zero = 0;
};
std::optional<GoldRequest> read_gold_request(const PeerBytes& m);
struct SplitRequest {  // 3348 (24 bytes)
    std::uint32_t tab = 0, locker_id = 0;
    std::uint16_t x = 0, y = 0, amount = 0;
};
std::optional<SplitRequest> read_split_request(const PeerBytes& m);
struct CardCell {  // 3458 (12 bytes), 3456 (14 bytes, with the tab)
    std::uint16_t x = 0, y = 0;
    std::optional<std::uint16_t> tab;
};
std::optional<CardCell> read_remote_open(const PeerBytes& m);
std::optional<CardCell> read_expansion(const PeerBytes& m);
bool is_locker_close(const PeerBytes& m);  // 3460 (8 bytes)
// 4896 (13 bytes): the four key bytes and the zero after them.
std::optional<std::array<std::uint8_t, 5>> read_lock_key(const PeerBytes& m);

}  // namespace vanto::test::locker
