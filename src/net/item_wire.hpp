#pragma once
// The item family's quick-slot answer: the server's value of one quick item
// slot, which ends the client's wait for a shortcut assignment.
#include <cstddef>
#include <cstdint>

#include "net/event.hpp"
#include "net/registry.hpp"

namespace vanto::net {

namespace item_msg {
inline constexpr std::uint32_t kQuickSlotValue = 3329;
inline constexpr std::size_t kQuickSlotValueMin = 18;
}  // namespace item_msg

// u16 slot @8; u16 state @10 (1 assigned, anything else empty); u32 item id @14.
struct QuickSlotEvent {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 64;
    std::uint16_t slot = 0;
    std::uint32_t assigned = 0;  // 1 or 0
    std::uint32_t item_id = 0;
};

void register_item_family(MessageRegistry& registry);

}  // namespace vanto::net
