#include "sample/sample_workshop.hpp"

#include "sample/sample_items.hpp"

namespace vanto::sample {

namespace sample_workshop_detail {

constexpr std::uint8_t kAcceptsRandoCards = 0x01;
constexpr std::uint8_t kCostumeMark = 0x10;
constexpr std::uint32_t kSwordClasses = 0x0000000Fu;
constexpr std::uint32_t kNecklaceEquipKind = 22;  // worn in equipment slot 17

rules::ItemData& gear(std::vector<rules::ItemData>& items, std::uint32_t id, std::uint16_t col) {
    rules::ItemData& d = add_sample_item(items, id, 0, col, 4);
    d.is_equipment = 1;
    d.equip_kind = 5;
    d.class_mask = kSwordClasses;
    d.suit_data = rules::ItemSuit{8, 12, kSampleWorkshopSuit};
    return d;
}

}  // namespace sample_workshop_detail

const std::string_view kSampleWorkshopItemStrings =
    "IN_090_000\tRunesmith Sword\r\nID_090_000\tIts runes take new options at the workshop.\r\n"
    "IN_090_001\tPlain Sword\r\nID_090_001\tNo runes yet.\r\n"
    "IN_090_002\tRando Card\r\nID_090_002\tRerolls the random options of one item.\r\n"
    "IN_090_003\tSeal Card\r\nID_090_003\tKeeps up to two options through a reroll.\r\n"
    "IN_090_004\tFestival Blade Costume\r\nID_090_004\tGives a sword the festival look for a week.\r\n"
    "IN_090_005\tCostume Eraser\r\nID_090_005\tWashes a costume look off an item.\r\n"
    "IN_090_006\tCostume Remover\r\nID_090_006\tTakes a costume off an item and back into the bag.\r\n"
    "IN_090_007\tTempered Blade\r\nID_090_007\tA blade the smith can raise grade by grade.\r\n"
    "IN_090_008\tAttack Stone\r\nID_090_008\tRaises a weapon's attack grade at the forge.\r\n"
    "IN_090_009\tFire Stone\r\nID_090_009\tRaises the fire grade without risk.\r\n"
    "IN_090_010\tProtection Necklace\r\nID_090_010\tWorn, a failed enchant cannot destroy the item.\r\n"
    "IN_090_011\tGuardian Necklace\r\nID_090_011\tAn old necklace of the same kind.\r\n";

void add_sample_workshop_items(std::vector<rules::ItemData>& items) {
    using namespace sample_workshop_detail;
    gear(items, kSampleRebuildSword, 0).rebuild_flags = kAcceptsRandoCards;
    gear(items, kSampleBareSword, 1).rebuild_flags = kAcceptsRandoCards;
    add_sample_item(items, kSampleRandoCard, 44, 2, 4).max_stack = 10;
    add_sample_item(items, kSampleSealCard, 84, 3, 4).seal_capacity = 2;
    rules::ItemData& costume = gear(items, kSampleCostume, 4);
    // The bag offers Attach for the item flag, the workshop's entry takes the flag byte.
    costume.flag_byte = kCostumeMark;
    costume.item_flags = kCostumeMark;
    costume.costume_duration = kSampleCostumeSeconds;
    add_sample_item(items, kSampleCostumeEraser, 13, 5, 4);
    add_sample_item(items, kSampleCostumeRemover, 23, 6, 4);
    gear(items, kSampleForgeBlade, 0).seal_capacity = 2;
    add_sample_item(items, kSampleAttackStone, 6, 5, 4).enchant_material = rules::ItemEnchantMaterial{0, 1, 0};
    rules::ItemData& fire = add_sample_item(items, kSampleFireStone, 6, 5, 4);
    fire.enchant_material = rules::ItemEnchantMaterial{0, 3, 0};
    fire.no_risk = 1;
    for (const std::uint32_t id : {kSampleNecklace, kSampleGuardNecklace}) {
        rules::ItemData& n = add_sample_item(items, id, 43, 3, 4);
        n.is_equipment = 1;
        n.equip_kind = kNecklaceEquipKind;
    }
}

std::string_view sample_forge_constants() {
    // Grades 0 to 3 always succeed; grade 4: 60 % success, half the failures
    // reset and a fifth of those destroy the item.
    return "bENCHANT_TERMINATE_ITEM 1\r\n"
           "fGRADE_RATE { 100, 100, 100, 100, 60, 55, 50, 45, 40, 35, 30, 25, 20, 15, 10 }\r\n"
           "fGRADE_RESET_RATE { 0, 0, 0, 0, 50, 50, 50, 55, 60, 65, 70, 75, 80, 85, 90 }\r\n"
           "fGRADE_TERMINATE_RATE { 0, 0, 0, 0, 20, 20, 25, 25, 30, 30, 35, 35, 40, 40, 50 }\r\n";
}

std::vector<std::pair<std::string_view, std::vector<std::string_view>>> workshop_in_texts() {
    std::vector<std::string_view> scales(24, "");
    scales[22] = "2f";
    return {{"EMRANDOM_OPT_SCALE", std::move(scales)}};
}

}  // namespace vanto::sample
