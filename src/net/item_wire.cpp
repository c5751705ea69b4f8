#include "net/item_wire.hpp"

#include "net/session.hpp"
#include "net/wire.hpp"

namespace vanto::net {

namespace item_wire_detail {
void quick_slot_value(NetSession& s, ByteView m) {
    queue_event(s, QuickSlotEvent{get_u16(m, 8), get_u16(m, 10) == 1 ? 1u : 0u, get_u32(m, 14)});
}
void box_pickup(NetSession& s, ByteView m) {
    queue_event(s, BoxPickupEvent{get_u32(m, 8), get_f32(m, 12), get_f32(m, 16), get_u8(m, 20)});
}
}  // namespace item_wire_detail

void register_item_family(MessageRegistry& registry) {
    registry.add(item_msg::kQuickSlotValue, item_msg::kQuickSlotValueMin, item_wire_detail::quick_slot_value);
    registry.add(item_msg::kBoxPickup, item_msg::kBoxPickupMin, item_wire_detail::box_pickup);
}

void send_slot_flags(NetSession& session, std::uint16_t cell_x, std::uint16_t cell_y,
                     const std::array<std::uint8_t, kSlotFlagCount>& flags) {
    MessageBuilder b(kSlotFlagsType, kSlotFlagsSize);
    b.u16(kHeaderSize, cell_x).u16(kHeaderSize + 2, cell_y);
    for (std::size_t i = 0; i < kSlotFlagCount; ++i) b.u32(kHeaderSize + 4 + 4 * i, flags[i] != 0 ? 1u : 0u);
    send_field(session, b.view());
}

namespace {
void send_cell_slot(NetSession& session, std::uint32_t type, std::uint16_t x, std::uint16_t y, std::uint32_t slot) {
    MessageBuilder b(type, kCellSlotSize);
    b.u16(kHeaderSize, x).u16(kHeaderSize + 2, y).u32(kHeaderSize + 4, slot);
    send_field(session, b.view());
}
}  // namespace

void send_equip_request(NetSession& session, std::uint16_t cell_x, std::uint16_t cell_y, std::uint32_t slot) {
    send_cell_slot(session, kEquipRequestType, cell_x, cell_y, slot);
}

void send_item_use(NetSession& session, std::uint16_t cell_x, std::uint16_t cell_y, std::uint32_t slot) {
    send_cell_slot(session, kItemUseType, cell_x, cell_y, slot);
}

namespace {
void send_cell(NetSession& session, std::uint32_t type, std::uint16_t x, std::uint16_t y) {
    MessageBuilder b(type, kCellSize);
    b.u16(kHeaderSize, x).u16(kHeaderSize + 2, y);
    send_field(session, b.view());
}
void send_u32(NetSession& session, std::uint32_t type, std::uint32_t value) {
    MessageBuilder b(type, kCellSize);
    b.u32(kHeaderSize, value);
    send_field(session, b.view());
}
}  // namespace

void send_hold_bag_cell(NetSession& session, std::uint16_t x, std::uint16_t y) {
    send_cell(session, kHoldBagCellType, x, y);
}
void send_swap_held(NetSession& session, std::uint16_t x, std::uint16_t y) { send_cell(session, kSwapHeldType, x, y); }
void send_hold_worn(NetSession& session, std::uint32_t slot) { send_u32(session, kHoldWornType, slot); }
void send_drop_held(NetSession& session, float x, float y, float z) {
    MessageBuilder b(kDropHeldType, kDropHeldSize);
    b.f32(kHeaderSize, x).f32(kHeaderSize + 4, y).f32(kHeaderSize + 8, z);
    send_field(session, b.view());
}
void send_place_held(NetSession& session, std::uint16_t x, std::uint16_t y) {
    MessageBuilder b(kPlaceHeldType, kCellSlotSize);
    b.u16(kHeaderSize, x).u16(kHeaderSize + 2, y);
    send_field(session, b.view());
}
void send_shred_start(NetSession& session) {
    MessageBuilder b(kShredStartType, kShredStartSize);
    b.u8(kHeaderSize + 4, 1);
    send_field(session, b.view());
}
void send_shred_item(NetSession& session, std::uint16_t x, std::uint16_t y) { send_cell(session, kShredItemType, x, y); }
void send_unequip_to_bag(NetSession& session, std::uint32_t slot) { send_u32(session, kUnequipToBagType, slot); }
void send_inventory_sort(NetSession& session) {
    MessageBuilder b(kInventorySortType, kInventorySortSize);
    send_field(session, b.view());
}
void send_split_stack(NetSession& session, std::uint16_t x, std::uint16_t y, std::uint16_t quantity,
                      std::uint32_t item_id, std::uint64_t serial, std::uint16_t count_before) {
    MessageBuilder b(kSplitStackType, kSplitStackSize);
    b.u16(kHeaderSize, x).u16(kHeaderSize + 2, y).u16(kHeaderSize + 4, quantity).u32(kHeaderSize + 6, item_id);
    b.u64(kHeaderSize + 10, serial).u16(kHeaderSize + 18, count_before);
    send_field(session, b.view());
}

void send_card_rename(NetSession& session, std::string_view name, std::uint16_t x, std::uint16_t y) {
    MessageBuilder b(kCardRenameType, kCardRenameSize);
    // 32 bytes at most, so the field's last byte stays 0.
    b.text(kHeaderSize, name, 32).u16(41, x).u16(43, y);
    send_field(session, b.view());
}
void send_pet_rename(NetSession& session, std::string_view name, std::uint16_t x, std::uint16_t y) {
    MessageBuilder b(kPetRenameType, kPetRenameSize);
    b.text(kHeaderSize, name, 12).u16(21, x).u16(23, y);
    send_field(session, b.view());
}
void send_school_change(NetSession& session, std::uint16_t school) {
    MessageBuilder b(kSchoolChangeType, kSchoolChangeSize);
    b.u16(kHeaderSize, school);
    send_field(session, b.view());
}

}  // namespace vanto::net
