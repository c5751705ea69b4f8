#pragma once
// Requests of the items family that the interface sends: the reward box's
// claim of the chosen rewards.
#include <array>
#include <cstddef>
#include <cstdint>

#include "net/session.hpp"

namespace vanto::net {

// The reward box's claim: the box's bag cell and one flag a choice.
inline constexpr std::uint32_t kSlotFlagsType = 3388;
inline constexpr std::size_t kSlotFlagCount = 20;
inline constexpr std::size_t kSlotFlagsSize = 92;  // header, two u16, 20 u32

// One 92-byte 3388 on the field connection: u16 x, u16 y, then each flag as
// a u32 0 or 1 in choice order.
void send_slot_flags(NetSession& session, std::uint16_t cell_x, std::uint16_t cell_y,
                     const std::array<std::uint8_t, kSlotFlagCount>& flags);

}  // namespace vanto::net
