#pragma once
// The items family's wire: the quick-slot answer the server sends, and the
// requests the interface sends (the reward box's claim of its chosen rewards).
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "net/event.hpp"
#include "net/registry.hpp"
#include "net/session.hpp"

namespace vanto::net {

namespace item_msg {
inline constexpr std::uint32_t kQuickSlotValue = 3329;
inline constexpr std::size_t kQuickSlotValueMin = 18;
inline constexpr std::uint32_t kBoxPickup = 1400;  // ours
inline constexpr std::size_t kBoxPickupMin = 21;
}  // namespace item_msg

// The server's value of one quick item slot, which ends the client's wait for
// a shortcut assignment.
// u16 slot @8; u16 state @10 (1 assigned, anything else empty); u32 item id @14.
struct QuickSlotEvent {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 64;
    std::uint16_t slot = 0;
    std::uint32_t assigned = 0;  // 1 or 0
    std::uint32_t item_id = 0;
};

// A Destiny Box picked up (ours until the real message is known): u32 kind
// @8 (1..12), f32 remaining seconds @12, f32 total seconds @16, u8 after-image
// flag @20.
struct BoxPickupEvent {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 150;
    std::uint32_t kind = 0;
    float remaining = 0;
    float total = 0;
    std::uint8_t after_image = 0;
};

void register_item_family(MessageRegistry& registry);

// The reward box's claim: the box's bag cell and one flag a choice.
inline constexpr std::uint32_t kSlotFlagsType = 3388;
inline constexpr std::size_t kSlotFlagCount = 20;
inline constexpr std::size_t kSlotFlagsSize = 92;  // header, two u16, 20 u32

// One 92-byte 3388 on the field connection: u16 x, u16 y, then each flag as
// a u32 0 or 1 in choice order.
void send_slot_flags(NetSession& session, std::uint16_t cell_x, std::uint16_t cell_y,
                     const std::array<std::uint8_t, kSlotFlagCount>& flags);

// Wearing a bag item and refilling the ammunition slot: u16 cell x, u16 cell
// y, u32 equipment slot.
inline constexpr std::uint32_t kEquipRequestType = 4496;
inline constexpr std::uint32_t kItemUseType = 3203;
inline constexpr std::size_t kCellSlotSize = 16;
void send_equip_request(NetSession& session, std::uint16_t cell_x, std::uint16_t cell_y, std::uint32_t slot);
void send_item_use(NetSession& session, std::uint16_t cell_x, std::uint16_t cell_y, std::uint32_t slot);

// Bag moves through the hold slot (equipment entry 21): 3195 takes a bag item
// into it, 3197 a worn one; 3196 swaps the held item with a bag cell, 3199
// drops it at a world position and 3200 puts it into an empty cell.
inline constexpr std::uint32_t kHoldBagCellType = 3195;
inline constexpr std::uint32_t kSwapHeldType = 3196;
inline constexpr std::uint32_t kHoldWornType = 3197;
inline constexpr std::uint32_t kDropHeldType = 3199;
inline constexpr std::uint32_t kPlaceHeldType = 3200;
inline constexpr std::uint32_t kShredStartType = 3498;
inline constexpr std::uint32_t kShredItemType = 3500;
inline constexpr std::uint32_t kUnequipToBagType = 4497;
inline constexpr std::uint32_t kInventorySortType = 4771;
inline constexpr std::size_t kCellSize = 12;
inline constexpr std::size_t kDropHeldSize = 24;
inline constexpr std::size_t kShredStartSize = 13;
inline constexpr std::size_t kInventorySortSize = 1208;
// u16 x, u16 y.
void send_hold_bag_cell(NetSession& session, std::uint16_t x, std::uint16_t y);
void send_swap_held(NetSession& session, std::uint16_t x, std::uint16_t y);
// u32 equipment slot.
void send_hold_worn(NetSession& session, std::uint32_t slot);
// f32 x, y, z, u32 0.
void send_drop_held(NetSession& session, float x, float y, float z);
// u16 x, u16 y, u32 0.
void send_place_held(NetSession& session, std::uint16_t x, std::uint16_t y);
// u32 0, u8 1: the first message of a shred; then the cell.
void send_shred_start(NetSession& session);
void send_shred_item(NetSession& session, std::uint16_t x, std::uint16_t y);
// u32 worn slot: the item goes back into the bag.
void send_unequip_to_bag(NetSession& session, std::uint32_t slot);
// The header and 1200 zero bytes: the server arranges the bag.
void send_inventory_sort(NetSession& session);

// Splits a bag stack: u16 x, u16 y, u16 quantity, u32 item id, u64 serial,
// u16 the stack's count before the split. The server picks the new cell.
inline constexpr std::uint32_t kSplitStackType = 3205;
inline constexpr std::size_t kSplitStackSize = 28;
void send_split_stack(NetSession& session, std::uint16_t x, std::uint16_t y, std::uint16_t quantity,
                      std::uint32_t item_id, std::uint64_t serial, std::uint16_t count_before);

// The card requests: the new name of the own character (3512: a 33-byte name
// field, then the card's cell) or of the own pet (3967: a 13-byte field, then
// the cell), and the school a school change card asks for (4606).
inline constexpr std::uint32_t kCardRenameType = 3512;
inline constexpr std::size_t kCardRenameSize = 45;
inline constexpr std::uint32_t kPetRenameType = 3967;
inline constexpr std::size_t kPetRenameSize = 25;
inline constexpr std::uint32_t kSchoolChangeType = 4606;
inline constexpr std::size_t kSchoolChangeSize = 10;
void send_card_rename(NetSession& session, std::string_view name, std::uint16_t x, std::uint16_t y);
void send_pet_rename(NetSession& session, std::string_view name, std::uint16_t x, std::uint16_t y);
void send_school_change(NetSession& session, std::uint16_t school);

}  // namespace vanto::net
