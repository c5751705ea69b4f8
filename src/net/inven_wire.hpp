#pragma once
// The items family of the field server: what enters, leaves, moves and
// changes in the bag and on the body, gold, drops on the ground, the answers
// to item requests (pick-ups, splits, expansions, resets, style cards) and
// the refusal of an item request (the locker's moves among them). The NPC
// shop's purchase counts the bag events too. Variant numbers other than 66,
// 82, 95, 97 and 101 are ours (docs/protocol.md).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "net/event.hpp"
#include "net/item_record.hpp"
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
inline constexpr std::uint32_t kInvenExpand = 3455;
inline constexpr std::size_t kInvenExpandMin = 14;
inline constexpr std::uint32_t kGold = 3048;
inline constexpr std::size_t kGoldMin = 16;
inline constexpr std::size_t kGoldWithPoints = 24;  // the item mall's variant: the purse and the points
inline constexpr std::uint32_t kBagItemRemove = 3093;
inline constexpr std::uint32_t kBagItemMove = 3094;
inline constexpr std::size_t kBagItemMoveMin = 112;
inline constexpr std::uint32_t kEquipClear = 3095;
inline constexpr std::size_t kEquipClearMin = 12;
inline constexpr std::uint32_t kEquipMove = 3097;
inline constexpr std::size_t kEquipMoveMin = 96;
inline constexpr std::uint32_t kEquipCount = 3100;
inline constexpr std::size_t kEquipCountMin = 14;
inline constexpr std::uint32_t kGoldGain = 3113;
inline constexpr std::size_t kGoldGainMin = 24;
inline constexpr std::uint32_t kPickedUp = 3114;
inline constexpr std::uint32_t kGroundItem = 3012;
inline constexpr std::size_t kGroundItemFull = 48;  // shorter: an old drop (age 1.0)
inline constexpr std::uint32_t kGroundMoney = 3013;
inline constexpr std::size_t kGroundMoneyMin = 36;
inline constexpr std::uint32_t kPickUpResult = 3192;
inline constexpr std::uint32_t kRewardBoxResult = 3389;
inline constexpr std::size_t kRewardBoxResultMin = 12;
inline constexpr std::uint32_t kCharacterCardResult = 3453;
inline constexpr std::uint32_t kOpenBoxResult = 3478;
inline constexpr std::uint32_t kShredResult = 3501;
inline constexpr std::uint32_t kFoodResult = 4489;
inline constexpr std::uint32_t kStatReset = 3447;
inline constexpr std::size_t kStatResetMin = 16;
inline constexpr std::uint32_t kHairColor = 3490;
inline constexpr std::size_t kHairColorMin = 14;
inline constexpr std::uint32_t kGender = 4359;
inline constexpr std::size_t kGenderMin = 12;
inline constexpr std::uint32_t kHairStyle = 3484;
inline constexpr std::uint32_t kFaceStyle = 3494;
inline constexpr std::uint32_t kSplitResult = 6007;
inline constexpr std::size_t kSplitResultSize = 32;  // exactly
// Where each message carries its item record (72 bytes, net/item_record.hpp).
inline constexpr std::size_t kBagItemPutItemAt = 16;
inline constexpr std::size_t kBagItemRefreshItemAt = 12;
inline constexpr std::size_t kBagItemMoveItemAt = 24;
inline constexpr std::size_t kEquipMoveItemAt = 16;
}  // namespace inven_msg

// An item put into the bag (3092: cell @8, @10; item record @16).
struct BagItemPutEvent {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 82;
    std::uint16_t x = 0, y = 0;
    std::uint32_t item_id = 0;  // the record's, for the shop's count
    ItemRecord item;
};

// A bag item's record replaced (3101: cell @8, @10; item record @12).
struct BagItemRefreshEvent {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 95;
    std::uint16_t x = 0, y = 0;
    std::uint32_t item_id = 0;
    ItemRecord item;
};

// A bag item taken out (3093: cell @8, @10).
struct BagItemRemoveEvent {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 93;
    std::uint16_t x = 0, y = 0;
};

// A bag item moved to another cell (3094: from @8, @10; to @16, @18; item record @24).
struct BagItemMoveEvent {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 94;
    std::uint16_t from_x = 0, from_y = 0;
    std::uint16_t x = 0, y = 0;
    ItemRecord item;
};

// A worn slot (or the hold slot 21) emptied (3095: slot @8; used up when a u8 @12 is there and not 0).
struct EquipClearEvent {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 96;
    std::uint32_t slot = 0;
    bool used_up = false;
};

// An item moved between equipment entries (3097: from @8, to @12, item record @16).
struct EquipMoveEvent {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 98;
    std::uint32_t from_slot = 0;
    std::uint32_t to_slot = 0;
    ItemRecord item;
};

// A worn stack's new count (3100: slot @8, count @12).
struct EquipCountEvent {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 99;
    std::uint32_t slot = 0;
    std::uint16_t count = 0;
};

// The inventory expansion's answer (3455: extra rows u16 @8, result @10).
struct InvenExpandEvent {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 65;
    std::uint16_t extra_rows = 0;
    std::uint32_t result = 0;
};

// The purse (3048: u64 @8); from 24 bytes on also the item mall's two
// point balances (premium points u32 @16, combat points u32 @20).
struct GoldEvent {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 66;
    std::uint64_t gold = 0;
    bool has_points = false;
    std::uint32_t premium_points = 0;
    std::uint32_t combat_points = 0;
};

// Money picked up (3113: the purse u64 @8, the amount gained u64 @16).
struct GoldGainEvent {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 100;
    std::uint64_t gold = 0;
    std::uint64_t gained = 0;
};

// An item picked up (3114: item id @8).
struct PickedUpEvent {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 102;
    std::uint32_t item_id = 0;
};

// An item on the ground (3012: item id @8, drop id @28, x y z @32, age @44;
// a message shorter than 48 bytes is an old drop, age 1.0).
struct GroundItemEvent {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 103;
    std::uint32_t item_id = 0;
    std::uint32_t drop_id = 0;
    float x = 0, y = 0, z = 0;
    float age = 1.0f;
};

// Money on the ground (3013: age @8, drop id @12, x y z @16, amount u64 @28).
struct GroundMoneyEvent {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 104;
    float age = 0;
    std::uint32_t drop_id = 0;
    float x = 0, y = 0, z = 0;
    std::uint64_t amount = 0;
};

// One of the short named results (code @8); the type gives the name and the
// code that means success (none: no success notice).
struct ActionResultEvent {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 105;
    std::string_view name;  // a constant of the decoder
    std::optional<std::uint32_t> success_code;
    std::uint32_t code = 0;
};

// The stats-and-skills reset (3447: slots needed u16 @8, points u16 @10, result @12).
struct StatResetEvent {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 113;
    std::uint16_t slots_needed = 0;
    std::uint16_t reset_points = 0;
    std::uint32_t result = 0;
};

// The hair colour card's answer (3490: result @8, colour u16 @12).
struct HairColorEvent {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 114;
    std::uint32_t result = 0;
    std::uint16_t value = 0;
};

// The gender card's answer (4359: result @8).
struct GenderEvent {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 126;
    std::uint32_t result = 0;
};

// The hair style (3484) or face (3494) card's answer: result @8, the low half of the u32 @12.
struct StyleChangeEvent {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 127;
    bool is_face = false;
    std::uint32_t result = 0;
    std::uint16_t value = 0;
};

// The answer to a stack split (6007, exactly 32 bytes): the request's body
// echoed (cell @8, @10, amount @12, item id @14, serial @18, count before @26)
// and the result @28 (1: split).
struct SplitResultEvent {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 128;
    std::uint16_t x = 0, y = 0;
    std::uint16_t amount = 0;
    std::uint32_t item_id = 0;
    std::uint64_t serial = 0;
    std::uint16_t count_before = 0;
    std::uint32_t result = 0;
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

// The message that puts an item on the ground (kGroundItem, full length) as a
// server sends it: the fields of `e` where the decoder reads them.
NetMessage ground_item_message(const GroundItemEvent& e);

}  // namespace vanto::net
