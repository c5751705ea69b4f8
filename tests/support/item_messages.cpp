#include "support/item_messages.hpp"

namespace vanto::test::item {

PeerBytes record(const Item& item) {
    PeerMessage m(0, 72);
    m.u32(0, item.id).u32(4, item.costume).u32(20, item.pet_id).u64(24, item.serial).u16(32, item.count);
    for (std::size_t k = 0; k < item.options.size(); ++k)
        m.u8(8 + 3 * k, item.options[k].first).u16(9 + 3 * k, static_cast<std::uint16_t>(item.options[k].second));
    for (std::size_t g = 0; g < item.grades.size(); ++g) m.u8(37 + g, item.grades[g]);
    return m.bytes();  // the header bytes are the record's first eight: overwritten above
}

namespace {
PeerBytes with_item(PeerMessage m, std::size_t at, const Item& item, std::size_t size) {
    m.raw(at, record(item));
    return m.cut(size);
}
}  // namespace

PeerBytes bag_put(std::uint16_t x, std::uint16_t y, const Item& item, std::size_t size) {
    PeerMessage m(3092, 104);
    m.u16(8, x).u16(10, y);
    return with_item(m, 16, item, size);
}
PeerBytes bag_refresh(std::uint16_t x, std::uint16_t y, const Item& item, std::size_t size) {
    PeerMessage m(3101, 92);
    m.u16(8, x).u16(10, y);
    return with_item(m, 12, item, size);
}
PeerBytes bag_remove(std::uint16_t x, std::uint16_t y, std::size_t size) {
    return PeerMessage(3093, 12).u16(8, x).u16(10, y).cut(size);
}
PeerBytes bag_move(std::uint16_t from_x, std::uint16_t from_y, std::uint16_t x, std::uint16_t y, const Item& item,
                   std::size_t size) {
    PeerMessage m(3094, 112);
    m.u16(8, from_x).u16(10, from_y).u16(16, x).u16(18, y);
    return with_item(m, 24, item, size);
}
PeerBytes bag_count(std::uint16_t x, std::uint16_t y, std::uint16_t count, std::size_t size) {
    return PeerMessage(3099, 18).u16(8, x).u16(10, y).u16(16, count).cut(size);
}
PeerBytes equip_clear(std::uint32_t slot, bool used_up, std::size_t size) {
    PeerMessage m(3095, used_up ? 13 : 12);
    m.u32(8, slot);
    if (used_up) m.u8(12, 1);
    return m.cut(size);
}
PeerBytes equip_move(std::uint32_t from, std::uint32_t to, const Item& item, std::size_t size) {
    PeerMessage m(3097, 96);
    m.u32(8, from).u32(12, to);
    return with_item(m, 16, item, size);
}
PeerBytes equip_count(std::uint32_t slot, std::uint16_t count, std::size_t size) {
    return PeerMessage(3100, 14).u32(8, slot).u16(12, count).cut(size);
}
PeerBytes inven_expand(std::uint16_t rows, std::uint32_t result, std::size_t size) {
    return PeerMessage(3455, 14).u16(8, rows).u32(10, result).cut(size);
}
PeerBytes gold(std::uint64_t gold, std::size_t size) { return PeerMessage(3048, 16).u64(8, gold).cut(size); }
PeerBytes gold_gain(std::uint64_t gold, std::uint64_t gained, std::size_t size) {
    return PeerMessage(3113, 24).u64(8, gold).u64(16, gained).cut(size);
}
PeerBytes picked_up(std::uint32_t item_id, std::size_t size) { return PeerMessage(3114, 12).u32(8, item_id).cut(size); }
PeerBytes ground_item(std::uint32_t item_id, std::uint32_t drop_id, float x, float y, float z, float age,
                      std::size_t size) {
    return PeerMessage(3012, 48).u32(8, item_id).u32(28, drop_id).f32(32, x).f32(36, y).f32(40, z).f32(44, age).cut(size);
}
PeerBytes ground_money(std::uint32_t drop_id, float x, float y, float z, std::uint64_t amount, float age,
                       std::size_t size) {
    return PeerMessage(3013, 36).f32(8, age).u32(12, drop_id).f32(16, x).f32(20, y).f32(24, z).u64(28, amount).cut(size);
}
PeerBytes hold_refused(std::uint32_t request_type, std::uint32_t code, std::size_t size) {
    return PeerMessage(3202, 16).u32(8, request_type).u32(12, code).cut(size);
}
PeerBytes action_result(std::uint32_t type, std::uint32_t code, std::size_t size) {
    return PeerMessage(type, 12).u32(8, code).cut(size);
}
PeerBytes stat_reset(std::uint16_t slots_needed, std::uint16_t points, std::uint32_t result, std::size_t size) {
    return PeerMessage(3447, 16).u16(8, slots_needed).u16(10, points).u32(12, result).cut(size);
}
PeerBytes hair_color(std::uint32_t result, std::uint16_t value, std::size_t size) {
    return PeerMessage(3490, 14).u32(8, result).u16(12, value).cut(size);
}
PeerBytes gender(std::uint32_t result, std::size_t size) { return PeerMessage(4359, 12).u32(8, result).cut(size); }
PeerBytes style_change(std::uint32_t type, std::uint32_t result, std::uint32_t value, std::size_t size) {
    return PeerMessage(type, 16).u32(8, result).u32(12, value).cut(size);
}
PeerBytes split_result(const Split& s, std::uint32_t result, std::size_t size) {
    PeerMessage m(6007, 32);
    m.u16(8, s.x).u16(10, s.y).u16(12, s.amount).u32(14, s.item_id).u64(18, s.serial).u16(26, s.count_before);
    m.u32(28, result);
    return m.cut(size);
}

PeerBytes join_bag_list(std::span<const JoinBagEntry> bag) {
    PeerMessage items(1035, 16 + 80 * bag.size());
    items.u32(8, 2).u32(12, static_cast<std::uint32_t>(bag.size()));
    for (std::size_t i = 0; i < bag.size(); ++i) {
        const std::size_t at = 16 + 80 * i;
        items.u32(at, bag[i].id).u32(at + 4, 0xFFFFFFFFu).u16(at + 32, bag[i].count);
        items.u16(at + 72, bag[i].x).u16(at + 74, bag[i].y);
    }
    return items;
}

}  // namespace vanto::test::item
