#pragma once
// The item table: one record per item id from data/glogic/item.isf, with its
// display texts from ItemStrTable.txt (overlaid for the interface language).
// The loader stores every number as the file gives it; what a code means is up
// to the windows that read it.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/keys.hpp"
#include "data/sfile.hpp"
#include "platform/error.hpp"
#include "rules/table_file.hpp"

namespace vanto::rules {

inline constexpr std::string_view kItemsLog = "VantoClient::items";
inline constexpr std::size_t kItemClassSlots = 16;  // wear files, one per class index
inline constexpr std::uint32_t kNoId = 0xFFFFFFFFu;

struct ItemAddon {
    std::uint32_t type = 0;
    std::int32_t value = 0;
    bool operator==(const ItemAddon&) const = default;
};

struct ItemAddonF {
    std::uint32_t type = 0;
    float value = 0.0f;
    bool operator==(const ItemAddonF&) const = default;
};

struct ItemBlow {
    std::uint32_t type = 0;
    float chance = 0.0f;  // percent
    float duration = 0.0f;
    float value1 = 0.0f;
    float value2 = 0.0f;
    bool operator==(const ItemBlow&) const = default;
};

struct ItemBoxEntry {
    std::uint32_t item_id = kNoId;
    std::uint32_t count = 0;
    bool operator==(const ItemBoxEntry&) const = default;
};

struct ItemRandomBoxEntry {
    std::uint32_t item_id = kNoId;
    float chance = 0.0f;
    bool operator==(const ItemRandomBoxEntry&) const = default;
};

struct ItemSuit {
    std::uint32_t attack1 = 0;
    std::uint32_t attack2 = 0;
    std::uint32_t suit_type = 0;
    bool operator==(const ItemSuit&) const = default;
};

struct ItemEnchantMaterial {
    std::uint32_t material_class = 0;  // 0..2
    std::uint32_t enchant_kind = 0;    // 1..7
    std::uint32_t for_armour = 0;
    bool operator==(const ItemEnchantMaterial&) const = default;
};

struct ItemVehicle {
    std::uint32_t kind = 0;
    std::uint32_t parts_file_index = 0;
    bool operator==(const ItemVehicle&) const = default;
};

struct ItemPetCard {
    std::uint32_t pet_kind = 0;
    std::uint32_t icon_item_id = kNoId;
    bool operator==(const ItemPetCard&) const = default;
};

struct ItemData {
    std::uint32_t id = kNoId;  // main in the low 16 bits, sub in the high 16 bits
    std::uint32_t mall_flags = 0;  // the second u32 after the id: item-mall eligibility

    // Texts. The keys are what the file stores; the texts come from ItemStrTable.txt.
    std::string name_key{};
    std::string description_key{};
    std::string name{};
    std::string description{};
    std::string icon_sheet{};  // empty: no icon
    std::uint16_t icon_col = 0;
    std::uint16_t icon_row = 0;
    std::string effect_skin{};
    std::array<std::string, kItemClassSlots> wear_files{};
    std::array<std::string, kItemClassSlots> left_wear_files{};
    std::string strike_effect{};  // ammunition: the flying effect
    std::string target_effect{};  // ammunition: the effect on arrival
    std::string ground_effect{};
    std::string rebuild_option_set{};
    std::string pet_accessory_file{};

    // Classification.
    std::uint32_t item_type = 0;
    std::uint32_t kind = 0;
    std::uint8_t usage = 0;  // 2: not usable
    std::uint32_t is_equipment = 0;  // 1 (bit 0): equipment, its stats and add-ons count
    std::uint32_t equip_kind = 0;    // equipment kind / wear part 0..24
    std::uint32_t hand_kind = 0;  // 3: both hands
    std::uint32_t weapon_kind = 0;
    std::uint32_t weapon_flags = 0;
    std::uint8_t stance_flags = 0;  // 0x04: special weapon stance
    std::uint32_t weapon_type = 0;
    std::uint32_t weapon_class = 0;
    std::uint32_t ranged_kind = 0;
    std::uint32_t ammo_kind = 0;
    std::int32_t attack_kind = 0;
    std::uint32_t rank = 0;  // 0..5
    std::uint32_t class_mask = 0;
    std::uint32_t school_mask = 0;
    std::uint32_t requirement_mask = 0;  // 0 passes
    std::uint32_t gen_spec = 0;
    std::uint32_t item_class = 0;  // 35: pet card
    std::uint32_t wear_item_id = kNoId;

    // Requirements.
    std::uint16_t req_level_min = 0;
    std::uint16_t req_level_max = 0;  // 0: none
    std::uint16_t req_melee = 0;
    std::uint16_t req_missile = 0;
    std::array<std::uint16_t, 6> req_stats{};
    std::uint32_t alignment = 0;  // 0, 1, 2 = none
    std::int32_t bound_account = 0;
    std::uint32_t req_activity_points = 0;
    std::uint32_t req_contribution_points = 0;
    std::uint32_t contribution_price = 0;  // 0: not sold for points

    // Stacking and bag.
    std::uint16_t max_stack = 0;
    std::uint16_t pile_unit = 0;
    std::uint8_t stackable = 0;  // bit 0: the item piles
    std::uint8_t stack_kind = 0;  // 2: never stacks
    std::uint16_t bundle_size = 0;
    std::uint16_t bag_width = 1;
    std::uint16_t bag_height = 1;

    // Flags.
    std::uint32_t item_flags = 0;
    std::uint8_t flag_byte = 0;      // 0x10: costume
    std::uint8_t trade_flags = 0;    // bit 0: merchants buy; bit 1: may be traded
    std::uint8_t storage_flags = 0;  // bit 1: may be kept in the locker
    std::uint8_t rebuild_flags = 0;  // bit 0: accepts Rando Cards; bit 4: costume mark
    std::uint32_t card_kind = 0;
    std::uint8_t card_flag = 0;
    std::uint8_t pet_card_flag = 0;
    std::uint32_t pet_id = 0;
    std::uint16_t extra_kind = 0;
    std::uint8_t time_limit_kind = 0;  // 2: no lifetime
    std::int64_t lifetime = 0;         // seconds
    std::uint32_t time_value = 0;      // seconds
    std::int64_t costume_duration = 0;
    std::uint8_t costume_permanent = 0;  // 2: permanent

    // Prices.
    std::uint32_t shop_price = 0;
    std::uint32_t buy_price = 0;
    std::uint32_t sell_price = 0;

    // Combat.
    std::uint32_t damage_min = 0;
    std::uint32_t damage_max = 0;
    std::int16_t defense = 0;
    std::int16_t hit = 0;
    std::int16_t avoid = 0;
    std::uint16_t advanced_stat = 0;  // shown under ITEM_ADVANCED_INFO index 7
    std::array<std::int16_t, 5> resists{};  // Fire, Ice, Electric, Poison, Spirit
    std::array<ItemAddon, 5> addons{};
    std::array<ItemAddonF, 6> addon_block{};
    std::array<ItemAddonF, 5> special_addons{};
    ItemAddonF addon_volume{};
    float special_ex_multiplier = 0.0f;  // 0 reads as 1.0
    ItemBlow blow{};
    std::uint16_t skill_sp_surcharge = 0;
    std::uint16_t hand_value = 0;
    std::uint16_t attack_range = 0;

    // Contents of boxes and member lists.
    std::vector<ItemBoxEntry> box_items{};
    std::int32_t choice_count = 0;
    std::uint8_t choice_flag = 0;
    std::vector<ItemRandomBoxEntry> random_box{};
    std::uint16_t box_default_count = 0;

    // Use.
    // Potions and other consumables.
    bool has_potion = false;  // without it the potion fields are not data
    std::uint16_t required_level = 0;
    std::uint32_t potion_kind = 0;  // 0..13
    std::uint16_t potion_amount = 0;
    std::uint8_t potion_flags = 0;  // bit 0: percent of the maximum; 2: excluded
    std::uint32_t potion_cooldown = 0;  // seconds
    std::int32_t skill_link_kind = 0;
    std::int32_t skill_link_id = -1;
    std::uint32_t teleport_map = kNoId;
    std::uint16_t teleport_x = 0;
    std::uint16_t teleport_y = 0;
    std::uint32_t use_field = 0;  // non-zero: the item has a use

    // Suits, enchanting, sealing.
    std::optional<ItemSuit> suit_data{};
    std::optional<ItemEnchantMaterial> enchant_material{};
    std::uint8_t no_risk = 0;
    std::uint16_t seal_capacity = 0;

    // Vehicles.
    bool vehicle_mark = false;
    std::uint32_t vehicle_id = kNoId;
    std::optional<ItemVehicle> vehicle{};
    std::uint8_t no_vehicle_parts = 0;
    std::uint8_t no_part_bonus = 0;
    std::uint8_t vehicle_part_flags = 0;  // bit 0: counts for speed
    std::array<ItemAddonF, 6> vehicle_part_addons{};

    // Pets.
    std::optional<std::uint32_t> pet_type{};
    std::optional<ItemPetCard> pet_card{};
    std::uint8_t teaches_pet_skill = 0;
    std::uint32_t pet_skill_id = kNoId;

    std::uint16_t last_word = 0;  // the record's last 16-bit field

    bool operator==(const ItemData&) const = default;
};

using ItemTable = IdTable<ItemData>;

inline constexpr std::string_view kItemFileName = "item.isf";
inline constexpr std::string_view kItemStringTable = "ItemStrTable.txt";
// The version of our own item layout (docs/rules-tables.md).
inline constexpr std::uint32_t kItemLayoutVersion = 0x4B01;
inline constexpr std::uint32_t kMaxItemRecords = 200000;

// The decoders, by file version.
std::span<const DecoderEntry<ItemData>> item_decoders();

// Reads data/glogic/item.isf and resolves its texts; never fails: a missing
// file logs "item.isf not found: equipment will not be drawn" and gives an
// empty table, as does a broken one (logged with its error).
ItemTable load_item_table(const std::filesystem::path& root, const data::DataKeys& keys);

// Decodes item.isf bytes without texts (they keep their keys only).
Result<std::vector<ItemData>> read_item_records(std::vector<std::uint8_t> bytes, const data::DataKeys& keys);

// Fills name and description from the string table.
void resolve_item_texts(std::vector<ItemData>& items, const data::StringTable& strings);

// item.isf in our layout (version kItemLayoutVersion), body not scrambled;
// callers scramble it with the Item encode table for a real client root.
std::vector<std::uint8_t> write_item_file(std::span<const ItemData> items);

// The item type codes every reader shares: worn gear, weapons included, is
// type 0; the three ammunition types are arrows (1), charms (7) and bullets
// (57). A weapon is gear, never ammunition.
inline constexpr std::uint32_t kGearItemType = 0;
inline constexpr std::uint32_t kArrowItemType = 1;
inline constexpr std::uint32_t kCharmItemType = 7;
inline constexpr std::uint32_t kBulletItemType = 57;
inline bool is_gear_item(const ItemData& d) { return d.item_type == kGearItemType; }
inline bool is_ammunition_item(const ItemData& d) {
    return d.item_type == kArrowItemType || d.item_type == kCharmItemType || d.item_type == kBulletItemType;
}
// The item types a merchant and a player's store sell by the bundle of
// `bundle_size` pieces rather than by the piece.
inline bool sold_in_bundles(std::uint32_t item_type) {
    constexpr std::uint32_t kBundleTypes[] = {1, 4, 7, 8, 14, 15, 19, 23, 28, 34, 43, 44, 50, 51, 55, 57};
    for (const std::uint32_t t : kBundleTypes)
        if (t == item_type) return true;
    return false;
}

// The record of an id; none for an unknown id, for 0xFFFFFFFF and in an empty table.
const ItemData* find_item_data(const ItemTable& table, std::uint32_t item_id);
// The item's name; empty when the id is unknown.
std::string_view item_name_of(const ItemTable& table, std::uint32_t item_id);

}  // namespace vanto::rules
