// Which slot an item is worn in, which request uses it and how it sounds
// when it lands.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "inven/inven.hpp"

namespace vanto::inven {

namespace {
bool slot_taken(std::span<const net::ItemRecord> equipment, std::size_t slot) {
    return slot < equipment.size() && !equipment[slot].empty();
}
}  // namespace

SlotCategory item_slot_category(const rules::ItemData& item, std::span<const net::ItemRecord> equipment) {
    switch (item.item_type) {
    case 1: case 7: case 57: return {true, 6};
    case 34: case 43: return {item.is_equipment != 0 && item.equip_kind == 22, 17};
    case 45: return {true, 13};
    default: break;
    }
    if (item.is_equipment == 0) return {false, 13};
    const std::size_t n = equipment.size();
    switch (item.equip_kind) {
    case 0: case 1: case 2: case 3: case 4: return {true, item.equip_kind};
    case 5: return {true, item.item_type == 0 ? std::size_t{5} : std::size_t{6}};
    case 6: return {true, 7};
    case 7: return {true, 8};
    case 8:
        return {true, n > 9 && slot_taken(equipment, 9) && (n == 10 || !slot_taken(equipment, 10)) ? std::size_t{10}
                                                                                                  : std::size_t{9}};
    case 11: return {true, 13};
    case 19: return {true, 18};
    case 20: return {true, 14};
    case 21:
        if (n <= 16 || !slot_taken(equipment, 16)) return {true, 16};
        return {true, !slot_taken(equipment, 15) ? std::size_t{15} : std::size_t{16}};
    case 22: return {true, 17};
    case 23: return {true, 19};
    case 24: return {true, 20};
    default: return {false, 13};
    }
}

std::optional<UseRequest> item_use_request_of(std::uint32_t item_type) {
    switch (item_type) {
    case 2: return UseRequest{3292, "used"};
    case 3: return UseRequest{3293, "read"};
    case 4: return UseRequest{3297, "used"};
    case 12: return UseRequest{0, "opened"};
    case 16: return UseRequest{3452, "used"};
    case 17: return UseRequest{3454, "used"};
    case 20: return UseRequest{3461, "used"};
    case 22: case 86: return UseRequest{3477, "opened"};
    case 24: return UseRequest{3483, "used"};
    case 25: return UseRequest{3493, "used"};
    case 51: return UseRequest{4371, "used"};
    case 58: return UseRequest{4488, "used"};
    case 67: return UseRequest{4491, "used"};
    default: return std::nullopt;
    }
}

std::string_view item_drop_sound(const rules::ItemData& item) {
    // Only equipment has a wear part; another item's kind field means nothing here.
    const std::uint32_t equip_kind = (item.is_equipment & 1) != 0 ? item.equip_kind : 0xFFFFFFFFu;
    switch (item.item_type) {
    case 0: case 34: case 43: case 45:
        switch (equip_kind) {
        case 0: case 1: case 2: case 3: case 11: return "ITEMDROP_SUIT";
        case 4: return "ITEMDROP_SHOES";
        case 5: return "ITEMDROP_WAPON";
        case 6: case 7: case 8: return "ITEMDROP_RING";
        default: return "ITEMDROP_COIN";
        }
    case 2: return "ITEMDROP_DRUGS";
    case 3: return "ITEMDROP_SCROLL";
    case 26: return "ITEMDROP_?BOX";
    default: break;
    }
    const std::uint32_t t = item.item_type;
    if (t == 1 || (t >= 4 && t <= 23) || t == 44 || t == 50 || t == 51 || t == 57) return "ITEMDROP_SUIT";
    return "ITEMDROP_COIN";
}

}  // namespace vanto::inven
