#include "net/item_record.hpp"

#include <algorithm>

namespace vanto::net {

namespace item_record_detail {
constexpr std::size_t kCostumeAt = 4;
constexpr std::size_t kOptionsAt = 8;  // four {u8 kind, i16 value}, 3 bytes each
constexpr std::size_t kSerialAt = 24;
constexpr std::size_t kCountAt = 32;
constexpr std::size_t kAttackGradeAt = 37;
constexpr std::size_t kDefenseGradeAt = 38;
constexpr std::size_t kCellXAt = 72;
constexpr std::size_t kCellYAt = 74;
}  // namespace item_record_detail

ItemRecord empty_item_record() {
    ItemRecord r;
    const std::uint32_t none = kNoItem;
    for (std::size_t i = 0; i < 4; ++i) {
        r.raw[i] = static_cast<std::uint8_t>(none >> (8 * i));
        r.raw[4 + i] = static_cast<std::uint8_t>(none >> (8 * i));
    }
    r.raw[item_record_detail::kCountAt] = 1;
    return r;
}

std::optional<ItemRecord> read_item_record(ByteView bytes, std::size_t size) {
    using namespace item_record_detail;
    if (size != kSlotRecordSize && size != kBagRecordSize) return std::nullopt;
    if (bytes.size() < size) return std::nullopt;
    const ByteView b = bytes.first(size);
    ItemRecord r;
    r.item_id = get_u32(b, 0);
    r.costume_id = get_u32(b, kCostumeAt);
    for (std::size_t i = 0; i < kItemOptionCount; ++i)
        r.options[i] = {get_u8(b, kOptionsAt + 3 * i), get_i16(b, kOptionsAt + 3 * i + 1)};
    r.serial = get_u64(b, kSerialAt);
    r.count = get_u16(b, kCountAt);
    r.attack_grade = get_u8(b, kAttackGradeAt);
    r.defense_grade = get_u8(b, kDefenseGradeAt);
    if (size == kBagRecordSize) {
        r.cell_x = get_u16(b, kCellXAt);
        r.cell_y = get_u16(b, kCellYAt);
    }
    std::copy(b.begin(), b.end(), r.raw.begin());
    return r;
}

}  // namespace vanto::net
