#pragma once
// The account locker's family of the field server: tab contents, items
// arriving, leaving and changing count, the locker gold, the usable extra
// tabs, the lock state and the results of the card, premium and lock-key
// requests, all as one record (`LockerEvent`) of one of fourteen kinds.
// Every type is read at its exact size only (3462 at its least, 3457 at
// either of its two). Layouts: docs/protocol.md "Locker".
#include <cstddef>
#include <cstdint>
#include <optional>

#include "net/event.hpp"
#include "net/item_record.hpp"
#include "net/registry.hpp"
#include "net/wire.hpp"

namespace vanto::net {

namespace locker_msg {
inline constexpr std::uint32_t kContentsHeader = 3334;
inline constexpr std::uint32_t kContentsItem = 3335;
inline constexpr std::uint32_t kItemArrived = 3341;
inline constexpr std::uint32_t kItemGone = 3342;
inline constexpr std::uint32_t kItemPlaced = 3343;
inline constexpr std::uint32_t kStackCount = 3344;
inline constexpr std::uint32_t kGold = 3347;
inline constexpr std::uint32_t kRentals = 3349;
inline constexpr std::uint32_t kPremium = 3350;
inline constexpr std::uint32_t kPremiumKeyResult = 3462;
inline constexpr std::uint32_t kExpansionResult = 3457;
inline constexpr std::uint32_t kRemoteOpenResult = 3459;
inline constexpr std::uint32_t kLockKeyResult = 4897;
inline constexpr std::uint32_t kLockState = 4894;
inline constexpr std::uint32_t kLockFlags = 4906;
inline constexpr std::size_t kContentsHeaderSize = 24;
inline constexpr std::size_t kItemSize = 108;
inline constexpr std::size_t kItemGoneSize = 16;
inline constexpr std::size_t kItemPlacedSize = 112;
inline constexpr std::size_t kStackCountSize = 18;
inline constexpr std::size_t kGoldSize = 16;
inline constexpr std::size_t kRentalsSize = 11;
inline constexpr std::size_t kPremiumSize = 9;
inline constexpr std::size_t kPremiumKeyResultMin = 28;
inline constexpr std::size_t kExpansionResultSize = 32;
inline constexpr std::size_t kExpansionResultShort = 30;  // the expiry at 14
inline constexpr std::size_t kRemoteOpenResultSize = 16;
inline constexpr std::size_t kLockKeyResultSize = 16;
inline constexpr std::size_t kLockStateSize = 16;
inline constexpr std::size_t kLockFlagsSize = 20;
// Where the item record (ours, starting at the item id) is read.
inline constexpr std::size_t kItemRecordAt = 20;
inline constexpr std::size_t kPlacedRecordAt = 24;
}  // namespace locker_msg

// The kinds of a locker event, in the order of the messages above.
enum class LockerEventKind : std::uint8_t {
    contents_header = 0,
    contents_item = 1,
    item_gone = 2,
    item_placed = 3,
    stack_count = 4,
    gold = 5,
    rentals = 6,
    premium = 7,
    premium_key_result = 8,
    expansion_result = 9,
    remote_open_result = 10,
    lock_key_result = 11,
    lock_state = 12,
    lock_flags = 13,
};

// One decoded locker message; fields its kind does not use are zero.
struct LockerEvent {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 0;
    LockerEventKind kind = LockerEventKind::contents_header;
    std::uint8_t flag_a = 0;    // kinds 6, 7, 11, 12, 13: the first flag
    std::uint16_t flags_bc = 0;  // kinds 6, 13: second flag (low byte), third (high); 4: stack count; 9: tab
    std::uint32_t tab = 0;      // kinds 0..4: tab; 8..13: result or code
    std::uint64_t value = 0;    // 0: item count; 2, 4, 10: x | y << 16; 5: gold; 8, 9: expiry
    std::uint64_t header_gold = 0;  // kind 0
    ItemRecord item;            // kinds 1, 3, with the cell of the message
    std::uint32_t result() const { return tab; }
    std::uint16_t cell_x() const { return static_cast<std::uint16_t>(value & 0xFFFF); }
    std::uint16_t cell_y() const { return static_cast<std::uint16_t>((value >> 16) & 0xFFFF); }
};

// Decodes one locker message (header included); none when its type is
// another or its size is not one its type is sent at.
std::optional<LockerEvent> decode_locker_message(ByteView message);

void register_locker_family(MessageRegistry& registry);

}  // namespace vanto::net
