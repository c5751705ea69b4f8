#include "net/item_wire.hpp"

#include "net/session.hpp"
#include "net/wire.hpp"

namespace vanto::net {

namespace item_wire_detail {
void quick_slot_value(NetSession& s, ByteView m) {
    queue_event(s, QuickSlotEvent{get_u16(m, 8), get_u16(m, 10) == 1 ? 1u : 0u, get_u32(m, 14)});
}
}  // namespace item_wire_detail

void register_item_family(MessageRegistry& registry) {
    registry.add(item_msg::kQuickSlotValue, item_msg::kQuickSlotValueMin, item_wire_detail::quick_slot_value);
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

}  // namespace vanto::net
