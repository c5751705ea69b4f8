#pragma once
// The items family of the field server, as far as the game stage reads it
// now: the bag events the NPC shop's purchase counts (an item put in the bag,
// a bag item refreshed, a bag stack count), the shop's purchase result, and
// the refusal of an item request (the locker's moves among them). Each
// record holds the fields read so far; the inventory's own handling extends
// these decoders rather than adding others.
#include <cstddef>
#include <cstdint>

#include "net/event.hpp"
#include "net/registry.hpp"
#include "net/wire.hpp"

namespace vanto::net {

namespace inven_msg {
inline constexpr std::uint32_t kBagItemPut = 3092;
inline constexpr std::size_t kBagItemPutMin = 104;
inline constexpr std::uint32_t kBagItemRefresh = 3101;
inline constexpr std::size_t kBagItemRefreshMin = 92;
inline constexpr std::uint32_t kBagCount = 3099;
inline constexpr std::uint32_t kShopPurchaseResult = 4499;
inline constexpr std::size_t kShopPurchaseResultMin = 12;
inline constexpr std::uint32_t kHoldRefused = 3202;  // the request-result record
}  // namespace inven_msg

// An item put into the bag (3092: cell @8, @10; item id @16).
struct BagItemPutEvent {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 82;
    std::uint16_t x = 0, y = 0;
    std::uint32_t item_id = 0;
};

// A bag item's record replaced (3101: cell @8, @10; item id @12).
struct BagItemRefreshEvent {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 95;
    std::uint16_t x = 0, y = 0;
    std::uint32_t item_id = 0;
};

// A bag stack's new count (3099: cell @8, @10; count @16).
struct BagCountEvent {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 97;
    std::uint16_t x = 0, y = 0;
    std::uint16_t count = 0;
};

// The NPC shop's answer to one purchase request (4499: result @8; 0 keep waiting).
struct ShopPurchaseResult {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 83;
    std::uint32_t result = 0;
};

// 3202 (u32 refused request type @8, u32 result @12) queues the request-result
// record of the world family (world_wire.hpp).
void register_inven_family(MessageRegistry& registry);

}  // namespace vanto::net
