#include "net/inven_wire.hpp"

#include "net/session.hpp"
#include "net/world_wire.hpp"

namespace vanto::net {

namespace inven_wire_detail {
void bag_item_put(NetSession& s, ByteView m) { queue_event(s, BagItemPutEvent{get_u16(m, 8), get_u16(m, 10), get_u32(m, 16)}); }
void bag_item_refresh(NetSession& s, ByteView m) {
    queue_event(s, BagItemRefreshEvent{get_u16(m, 8), get_u16(m, 10), get_u32(m, 12)});
}
void bag_count(NetSession& s, ByteView m) { queue_event(s, BagCountEvent{get_u16(m, 8), get_u16(m, 10), get_u16(m, 16)}); }
void shop_purchase_result(NetSession& s, ByteView m) { queue_event(s, ShopPurchaseResult{get_u32(m, 8)}); }
void hold_refused(NetSession& s, ByteView m) { queue_event(s, RequestResult{get_u32(m, 8), get_u32(m, 12)}); }
}  // namespace inven_wire_detail

void register_inven_family(MessageRegistry& r) {
    using namespace inven_wire_detail;
    namespace i = inven_msg;
    r.add(i::kBagItemPut, i::kBagItemPutMin, bag_item_put);
    r.add(i::kBagItemRefresh, i::kBagItemRefreshMin, bag_item_refresh);
    r.add(i::kBagCount, kHeaderSize, bag_count);
    r.add(i::kShopPurchaseResult, i::kShopPurchaseResultMin, shop_purchase_result);
    r.add(i::kHoldRefused, kHeaderSize, hold_refused);
}

}  // namespace vanto::net
