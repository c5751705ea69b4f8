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

namespace {

std::uint64_t raw_u64(const ItemRecord& item, std::size_t at) {
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(item.raw[at + i]) << (8 * i);
    return v;
}

void put_raw_u64(ItemRecord& item, std::size_t at, std::uint64_t v) {
    for (std::size_t i = 0; i < 8; ++i) item.raw[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::uint32_t raw_u32(const ItemRecord& item, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(item.raw[at + i]) << (8 * i);
    return v;
}

void put_raw_u32(ItemRecord& item, std::size_t at, std::uint32_t v) {
    for (std::size_t i = 0; i < 4; ++i) item.raw[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace

std::array<std::uint8_t, 5> item_resist_grades(const ItemRecord& item) {
    std::array<std::uint8_t, 5> g{};
    std::copy_n(item.raw.begin() + kResistGradesAt, g.size(), g.begin());
    return g;
}

std::uint8_t item_generation_kind(const ItemRecord& item) { return item.raw[kGenerationKindAt]; }
std::uint64_t item_creation_time(const ItemRecord& item) { return raw_u64(item, kCreationTimeAt); }
std::uint64_t item_expiry_time(const ItemRecord& item) { return raw_u64(item, kExpiryTimeAt); }
std::uint32_t item_pet_id(const ItemRecord& item) { return raw_u32(item, kPetIdAt); }
std::uint32_t item_linked_value(const ItemRecord& item) { return raw_u32(item, kLinkedValueAt); }
void set_item_pet_id(ItemRecord& item, std::uint32_t pet_id) { put_raw_u32(item, kPetIdAt, pet_id); }

void set_item_resist_grades(ItemRecord& item, const std::array<std::uint8_t, 5>& grades) {
    std::copy(grades.begin(), grades.end(), item.raw.begin() + kResistGradesAt);
}

void set_item_generation_kind(ItemRecord& item, std::uint8_t kind) { item.raw[kGenerationKindAt] = kind; }

void set_item_links(ItemRecord& item, std::uint32_t pet_id, std::uint32_t linked_value) {
    put_raw_u32(item, kPetIdAt, pet_id);
    put_raw_u32(item, kLinkedValueAt, linked_value);
}

void set_item_times(ItemRecord& item, std::uint64_t creation, std::uint64_t expiry) {
    put_raw_u64(item, kCreationTimeAt, creation);
    put_raw_u64(item, kExpiryTimeAt, expiry);
}

}  // namespace vanto::net
