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

}  // namespace vanto::net
