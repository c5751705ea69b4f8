#include "net/inven_wire.hpp"

#include "net/session.hpp"
#include "net/world_wire.hpp"

namespace vanto::net {

namespace inven_wire_detail {
namespace i = inven_msg;

// The item record at `at`; its least size keeps the record inside the message.
ItemRecord item_at(ByteView m, std::size_t at) {
    if (m.size() < at) return empty_item_record();
    return read_item_record(m.subspan(at), kSlotRecordSize).value_or(empty_item_record());
}

void bag_item_put(NetSession& s, ByteView m) {
    ItemRecord item = item_at(m, i::kBagItemPutItemAt);
    const std::uint32_t id = item.item_id;
    queue_event(s, BagItemPutEvent{get_u16(m, 8), get_u16(m, 10), id, item});
}
void bag_item_refresh(NetSession& s, ByteView m) {
    ItemRecord item = item_at(m, i::kBagItemRefreshItemAt);
    const std::uint32_t id = item.item_id;
    queue_event(s, BagItemRefreshEvent{get_u16(m, 8), get_u16(m, 10), id, item});
}
void bag_count(NetSession& s, ByteView m) { queue_event(s, BagCountEvent{get_u16(m, 8), get_u16(m, 10), get_u16(m, 16)}); }
void shop_purchase_result(NetSession& s, ByteView m) { queue_event(s, ShopPurchaseResult{get_u32(m, 8)}); }
void hold_refused(NetSession& s, ByteView m) { queue_event(s, RequestResult{get_u32(m, 8), get_u32(m, 12)}); }

void inven_expand(NetSession& s, ByteView m) {
    queue_event(s, InvenExpandEvent{get_u16(m, 8), get_u32(m, 10)});
}
void gold(NetSession& s, ByteView m) {
    GoldEvent e{get_u64(m, 8)};
    if (m.size() >= i::kGoldWithPoints) {
        e.has_points = true;
        e.premium_points = get_u32(m, 16);
        e.combat_points = get_u32(m, 20);
    }
    queue_event(s, e);
}
void bag_item_remove(NetSession& s, ByteView m) { queue_event(s, BagItemRemoveEvent{get_u16(m, 8), get_u16(m, 10)}); }
void bag_item_move(NetSession& s, ByteView m) {
    queue_event(s, BagItemMoveEvent{get_u16(m, 8), get_u16(m, 10), get_u16(m, 16), get_u16(m, 18),
                                    item_at(m, i::kBagItemMoveItemAt)});
}
void equip_clear(NetSession& s, ByteView m) { queue_event(s, EquipClearEvent{get_u32(m, 8), get_u8(m, 12) != 0}); }
void equip_move(NetSession& s, ByteView m) {
    queue_event(s, EquipMoveEvent{get_u32(m, 8), get_u32(m, 12), item_at(m, i::kEquipMoveItemAt)});
}
void equip_count(NetSession& s, ByteView m) { queue_event(s, EquipCountEvent{get_u32(m, 8), get_u16(m, 12)}); }
void gold_gain(NetSession& s, ByteView m) { queue_event(s, GoldGainEvent{get_u64(m, 8), get_u64(m, 16)}); }
void picked_up(NetSession& s, ByteView m) { queue_event(s, PickedUpEvent{get_u32(m, 8)}); }
void ground_item(NetSession& s, ByteView m) {
    const float age = m.size() < i::kGroundItemFull ? 1.0f : get_f32(m, 44);
    queue_event(s, GroundItemEvent{get_u32(m, 8), get_u32(m, 28), get_f32(m, 32), get_f32(m, 36), get_f32(m, 40), age});
}
void ground_money(NetSession& s, ByteView m) {
    queue_event(s, GroundMoneyEvent{get_f32(m, 8), get_u32(m, 12), get_f32(m, 16), get_f32(m, 20), get_f32(m, 24),
                                    get_u64(m, 28)});
}
template <std::uint32_t Type>
void action_result(NetSession& s, ByteView m) {
    ActionResultEvent e;
    e.code = get_u32(m, 8);
    switch (Type) {
    case i::kPickUpResult: e.name = "pick up"; break;
    case i::kRewardBoxResult: e.name = "reward box", e.success_code = 1; break;
    case i::kCharacterCardResult: e.name = "character card", e.success_code = 1; break;
    case i::kOpenBoxResult: e.name = "open box", e.success_code = 1; break;
    case i::kShredResult: e.name = "shred", e.success_code = 1; break;
    default: e.name = "food"; break;
    }
    queue_event(s, e);
}
void stat_reset(NetSession& s, ByteView m) { queue_event(s, StatResetEvent{get_u16(m, 8), get_u16(m, 10), get_u32(m, 12)}); }
void hair_color(NetSession& s, ByteView m) { queue_event(s, HairColorEvent{get_u32(m, 8), get_u16(m, 12)}); }
void gender(NetSession& s, ByteView m) { queue_event(s, GenderEvent{get_u32(m, 8)}); }
void hair_style(NetSession& s, ByteView m) { queue_event(s, StyleChangeEvent{false, get_u32(m, 8), get_u16(m, 12)}); }
void face_style(NetSession& s, ByteView m) { queue_event(s, StyleChangeEvent{true, get_u32(m, 8), get_u16(m, 12)}); }
void split_result(NetSession& s, ByteView m) {
    if (m.size() != i::kSplitResultSize) return;
    queue_event(s, SplitResultEvent{get_u16(m, 8), get_u16(m, 10), get_u16(m, 12), get_u32(m, 14), get_u64(m, 18),
                                    get_u16(m, 26), get_u32(m, 28)});
}
}  // namespace inven_wire_detail

void register_inven_family(MessageRegistry& r) {
    using namespace inven_wire_detail;
    r.add(i::kBagItemPut, i::kBagItemPutMin, bag_item_put);
    r.add(i::kBagItemRefresh, i::kBagItemRefreshMin, bag_item_refresh);
    r.add(i::kBagCount, kHeaderSize, bag_count);
    r.add(i::kShopPurchaseResult, i::kShopPurchaseResultMin, shop_purchase_result);
    r.add(i::kHoldRefused, kHeaderSize, hold_refused);
    r.add(i::kInvenExpand, i::kInvenExpandMin, inven_expand);
    r.add(i::kGold, i::kGoldMin, gold);
    r.add(i::kBagItemRemove, kHeaderSize, bag_item_remove);
    r.add(i::kBagItemMove, i::kBagItemMoveMin, bag_item_move);
    r.add(i::kEquipClear, i::kEquipClearMin, equip_clear);
    r.add(i::kEquipMove, i::kEquipMoveMin, equip_move);
    r.add(i::kEquipCount, i::kEquipCountMin, equip_count);
    r.add(i::kGoldGain, i::kGoldGainMin, gold_gain);
    r.add(i::kPickedUp, kHeaderSize, picked_up);
    r.add(i::kGroundItem, kHeaderSize, ground_item);
    r.add(i::kGroundMoney, i::kGroundMoneyMin, ground_money);
    r.add(i::kPickUpResult, kHeaderSize, action_result<i::kPickUpResult>);
    r.add(i::kRewardBoxResult, i::kRewardBoxResultMin, action_result<i::kRewardBoxResult>);
    r.add(i::kCharacterCardResult, kHeaderSize, action_result<i::kCharacterCardResult>);
    r.add(i::kOpenBoxResult, kHeaderSize, action_result<i::kOpenBoxResult>);
    r.add(i::kShredResult, kHeaderSize, action_result<i::kShredResult>);
    r.add(i::kFoodResult, kHeaderSize, action_result<i::kFoodResult>);
    r.add(i::kStatReset, i::kStatResetMin, stat_reset);
    r.add(i::kHairColor, i::kHairColorMin, hair_color);
    r.add(i::kGender, i::kGenderMin, gender);
    r.add(i::kHairStyle, kHeaderSize, hair_style);
    r.add(i::kFaceStyle, kHeaderSize, face_style);
    r.add(i::kSplitResult, i::kSplitResultSize, split_result);
}

NetMessage ground_item_message(const GroundItemEvent& e) {
    MessageBuilder m(inven_msg::kGroundItem, inven_msg::kGroundItemFull);
    // The item part: its id and the none value in the field after it.
    m.u32(8, e.item_id).u32(12, kNoItem).u32(28, e.drop_id);
    m.f32(32, e.x).f32(36, e.y).f32(40, e.z).f32(44, e.age);
    return m.take();
}

}  // namespace vanto::net
