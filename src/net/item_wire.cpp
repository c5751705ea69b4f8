#include "net/item_wire.hpp"

#include "net/wire.hpp"

namespace vanto::net {

void send_slot_flags(NetSession& session, std::uint16_t cell_x, std::uint16_t cell_y,
                     const std::array<std::uint8_t, kSlotFlagCount>& flags) {
    MessageBuilder b(kSlotFlagsType, kSlotFlagsSize);
    b.u16(kHeaderSize, cell_x).u16(kHeaderSize + 2, cell_y);
    for (std::size_t i = 0; i < kSlotFlagCount; ++i) b.u32(kHeaderSize + 4 + 4 * i, flags[i] != 0 ? 1u : 0u);
    send_field(session, b.view());
}

}  // namespace vanto::net
