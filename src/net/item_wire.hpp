#pragma once
// The items family's wire: the quick-slot answer the server sends, and the
// requests the interface sends (the reward box's claim of its chosen rewards).
#include <array>
#include <cstddef>
#include <cstdint>

#include "net/event.hpp"
#include "net/registry.hpp"
#include "net/session.hpp"

namespace vanto::net {

namespace item_msg {
inline constexpr std::uint32_t kQuickSlotValue = 3329;
inline constexpr std::size_t kQuickSlotValueMin = 18;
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

}  // namespace vanto::net
