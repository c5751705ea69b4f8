#pragma once
// The packed item record of the join lists: 72 bytes for a worn slot, 80 for
// a bag item (the slot's bytes and the bag cell). The fields the game reads are
// decoded; every byte is kept as received, so later readers can take more of
// it without the record being received again. Layout: docs/protocol.md
// "Joining".
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "net/wire.hpp"

namespace vanto::net {

inline constexpr std::size_t kSlotRecordSize = 72;
inline constexpr std::size_t kBagRecordSize = 80;
inline constexpr std::size_t kItemOptionCount = 4;
inline constexpr std::uint32_t kNoItem = 0xFFFFFFFFu;

struct ItemOption {
    std::uint8_t kind = 0;
    std::int16_t value = 0;
    friend bool operator==(const ItemOption&, const ItemOption&) = default;
};

// One worn or carried item.
struct ItemRecord {
    std::uint32_t item_id = kNoItem;
    std::uint32_t costume_id = kNoItem;  // the u32 after the id; 0 and kNoItem: none
    std::array<ItemOption, kItemOptionCount> options{};
    std::uint64_t serial = 0;
    std::uint16_t count = 1;
    std::uint8_t attack_grade = 0;
    std::uint8_t defense_grade = 0;
    std::uint16_t cell_x = 0;  // bag items only
    std::uint16_t cell_y = 0;
    std::array<std::uint8_t, kBagRecordSize> raw{};  // as received (a slot's last 8 bytes 0)
    bool empty() const { return item_id == kNoItem; }
    friend bool operator==(const ItemRecord&, const ItemRecord&) = default;
};

// The empty slot: item id and the u32 after it none, count 1, all else 0.
ItemRecord empty_item_record();

// Reads one record of `size` bytes (kSlotRecordSize or kBagRecordSize) at the
// start of `bytes`; none when fewer bytes are left or the size is another.
std::optional<ItemRecord> read_item_record(ByteView bytes, std::size_t size);

// Fields kept in the record's bytes that the item tooltip reads (ours where
// the game's layout is not known, docs/protocol.md "Joining"): five resistance
// grades (fire, ice, electric, poison, spirit), the generation kind (6: made by
// a GM), the creation and the expiry time (Unix seconds, 0: none).
inline constexpr std::size_t kResistGradesAt = 39;
inline constexpr std::size_t kGenerationKindAt = 44;
inline constexpr std::size_t kCreationTimeAt = 48;
inline constexpr std::size_t kExpiryTimeAt = 56;
inline constexpr std::uint8_t kGmGeneration = 6;
// A pet card's pet: u32 pet id in the four bytes between the options and the
// serial (0: none). The item's second linked value sits after the times (the
// trade's rules read both; 0: none).
inline constexpr std::size_t kPetIdAt = 20;
inline constexpr std::size_t kLinkedValueAt = 64;

std::array<std::uint8_t, 5> item_resist_grades(const ItemRecord& item);
std::uint8_t item_generation_kind(const ItemRecord& item);
std::uint64_t item_creation_time(const ItemRecord& item);
std::uint64_t item_expiry_time(const ItemRecord& item);
std::uint32_t item_pet_id(const ItemRecord& item);
std::uint32_t item_linked_value(const ItemRecord& item);
// Writers of the same bytes (the sample server's items, tests).
void set_item_resist_grades(ItemRecord& item, const std::array<std::uint8_t, 5>& grades);
void set_item_generation_kind(ItemRecord& item, std::uint8_t kind);
void set_item_times(ItemRecord& item, std::uint64_t creation, std::uint64_t expiry);
void set_item_links(ItemRecord& item, std::uint32_t pet_id, std::uint32_t linked_value);
void set_item_pet_id(ItemRecord& item, std::uint32_t pet_id);

}  // namespace vanto::net
