#include "net/locker_wire.hpp"

#include "net/session.hpp"

namespace vanto::net {

namespace locker_wire_detail {

namespace c = locker_msg;
using K = LockerEventKind;

std::uint64_t cell_value(ByteView m, std::size_t at) {
    return std::uint64_t{get_u16(m, at)} | (std::uint64_t{get_u16(m, at + 2)} << 16);
}

std::optional<LockerEvent> item_event(ByteView m, K kind, std::size_t cell_at, std::size_t record_at) {
    auto item = read_item_record(m.subspan(record_at), kBagRecordSize);
    if (!item) return std::nullopt;
    LockerEvent e;
    e.kind = kind;
    e.tab = get_u32(m, 8);
    item->cell_x = get_u16(m, cell_at);
    item->cell_y = get_u16(m, cell_at + 2);
    e.item = *item;
    return e;
}

struct Row {
    std::uint32_t type;
    std::size_t least;
    std::size_t exact;  // 0: any size from the least on
    std::size_t other = 0;  // a second size the type is sent at
};
constexpr Row kRows[] = {
    {c::kContentsHeader, c::kContentsHeaderSize, c::kContentsHeaderSize},
    {c::kContentsItem, c::kItemSize, c::kItemSize},
    {c::kItemArrived, c::kItemSize, c::kItemSize},
    {c::kItemGone, c::kItemGoneSize, c::kItemGoneSize},
    {c::kItemPlaced, c::kItemPlacedSize, c::kItemPlacedSize},
    {c::kStackCount, c::kStackCountSize, c::kStackCountSize},
    {c::kGold, c::kGoldSize, c::kGoldSize},
    {c::kRentals, c::kRentalsSize, c::kRentalsSize},
    {c::kPremium, c::kPremiumSize, c::kPremiumSize},
    {c::kPremiumKeyResult, c::kPremiumKeyResultMin, 0},
    {c::kExpansionResult, c::kExpansionResultShort, c::kExpansionResultSize, c::kExpansionResultShort},
    {c::kRemoteOpenResult, c::kRemoteOpenResultSize, c::kRemoteOpenResultSize},
    {c::kLockKeyResult, c::kLockKeyResultSize, c::kLockKeyResultSize},
    {c::kLockState, c::kLockStateSize, c::kLockStateSize},
    {c::kLockFlags, c::kLockFlagsSize, c::kLockFlagsSize},
};

bool size_fits(const Row& r, std::size_t size) {
    if (size < r.least) return false;
    return r.exact == 0 || size == r.exact || (r.other != 0 && size == r.other);
}

std::optional<LockerEvent> decode_row(ByteView m, std::uint32_t type) {
    LockerEvent e;
    switch (type) {
        case c::kContentsHeader:
            e.kind = K::contents_header;
            e.header_gold = get_u64(m, 8);
            e.tab = get_u32(m, 16);
            e.value = get_u32(m, 20);
            return e;
        case c::kContentsItem:
        case c::kItemArrived: return item_event(m, K::contents_item, 12, c::kItemRecordAt);
        case c::kItemGone:
            e.kind = K::item_gone;
            e.tab = get_u32(m, 8);
            e.value = cell_value(m, 12);
            return e;
        case c::kItemPlaced: return item_event(m, K::item_placed, 16, c::kPlacedRecordAt);
        case c::kStackCount:
            e.kind = K::stack_count;
            e.tab = get_u32(m, 8);
            e.value = cell_value(m, 12);
            e.flags_bc = get_u16(m, 16);
            return e;
        case c::kGold:
            e.kind = K::gold;
            e.value = get_u64(m, 8);
            return e;
        case c::kRentals:
            e.kind = K::rentals;
            e.flag_a = get_u8(m, 8);
            e.flags_bc = static_cast<std::uint16_t>(get_u8(m, 9) | (get_u8(m, 10) << 8));
            return e;
        case c::kPremium:
            e.kind = K::premium;
            e.flag_a = get_u8(m, 8);
            return e;
        case c::kPremiumKeyResult:
            e.kind = K::premium_key_result;
            e.value = get_u64(m, 8);
            e.tab = get_u32(m, 24);
            return e;
        case c::kExpansionResult:
            e.kind = K::expansion_result;
            e.tab = get_u32(m, 8);
            e.flags_bc = get_u16(m, 12);
            e.value = get_u64(m, m.size() == c::kExpansionResultShort ? 14 : 16);
            return e;
        case c::kRemoteOpenResult:
            e.kind = K::remote_open_result;
            e.tab = get_u32(m, 8);
            e.value = cell_value(m, 12);
            return e;
        case c::kLockKeyResult:
            e.kind = K::lock_key_result;
            e.tab = get_u32(m, 8);
            e.flag_a = get_u32(m, 12) != 0 ? 1 : 0;
            return e;
        case c::kLockState:
            e.kind = K::lock_state;
            e.tab = get_u32(m, 8);
            e.flag_a = get_u32(m, 12) != 0 ? 1 : 0;
            return e;
        default:
            e.kind = K::lock_flags;
            e.tab = get_u32(m, 8);
            e.flag_a = get_u32(m, 12) != 0 ? 1 : 0;
            e.flags_bc = get_u32(m, 16) != 0 ? 1 : 0;
            return e;
    }
}

void decode(NetSession& s, ByteView m) {
    if (auto e = decode_locker_message(m)) queue_event(s, std::move(*e));
}

}  // namespace locker_wire_detail

std::optional<LockerEvent> decode_locker_message(ByteView m) {
    using namespace locker_wire_detail;
    if (m.size() < 8) return std::nullopt;
    const std::uint32_t type = message_type(m);
    for (const Row& r : kRows) {
        if (r.type != type) continue;
        if (!size_fits(r, m.size())) return std::nullopt;
        return decode_row(m, type);
    }
    return std::nullopt;
}

void register_locker_family(MessageRegistry& registry) {
    using namespace locker_wire_detail;
    for (const Row& r : kRows) registry.add(r.type, r.least, decode);
}

}  // namespace vanto::net
