#include "sample/sample_tooltip.hpp"

#include <fmt/format.h>

#include "sample/sample_game.hpp"
#include "sample/sample_hunt.hpp"

namespace vanto::sample {

namespace {

rules::ItemData& item(std::vector<rules::ItemData>& items, std::uint32_t id, std::uint16_t icon_col,
                      std::uint16_t icon_row) {
    rules::ItemData& d = items.emplace_back();
    d.id = id;
    d.name_key = fmt::format("IN_{:03}_{:03}", id & 0xFFFF, id >> 16);
    d.description_key = fmt::format("ID_{:03}_{:03}", id & 0xFFFF, id >> 16);
    d.icon_sheet = "item_icon_sample.png";
    d.icon_col = icon_col;
    d.icon_row = icon_row;
    d.max_stack = 1;
    return d;
}

constexpr std::uint32_t kLifetimeFlag = 1u << 5;
constexpr std::uint32_t kCostumeCarriesStats = 0x10;

}  // namespace

const std::string_view kSampleTooltipItemStrings =
    "IN_048_000\tTempest Blade\r\nID_048_000\tForged in the storm season. It hums when lightning is near.\r\n"
    "IN_048_001\tTempest Shroud\r\nID_048_001\tA cloak cut to be worn over the blade.\r\n"
    "IN_048_002\tFounder's Seal\r\nID_048_002\tGiven by the keepers of the realm.\r\n"
    "IN_048_003\tLantern of Hours\r\nID_048_003\tBurns for thirty days.\r\n"
    "IN_048_004\tTraveller's Chest\r\nID_048_004\tPick two of the things inside.\r\n"
    "IN_048_005\tMystery Pouch\r\nID_048_005\tWho knows what rattles inside.\r\n"
    "IN_048_006\tRuned Band\r\nID_048_006\tIts runes can be carved anew.\r\n";

void add_sample_tooltip_items(std::vector<rules::ItemData>& items) {
    rules::ItemData& sword = item(items, kSampleTooltipSword, 0, 1);
    sword.is_equipment = 1;
    sword.equip_kind = 5;
    sword.weapon_kind = 1;
    sword.weapon_type = 1;
    sword.rank = 4;
    sword.class_mask = 0xFFFF;
    sword.school_mask = 0;
    sword.req_level_min = 1;
    sword.req_level_max = 60;
    sword.req_stats = {12, 0, 0, 0, 0, 0};
    sword.damage_min = 20;
    sword.damage_max = 31;
    sword.addons = {{{4, 12}, {16, 100}, {9, 5}, {0, 0}, {0, 0}}};
    sword.special_addons = {{{2, 0.05f}, {1, 0.1f}, {0, 0}, {0, 0}, {0, 0}}};
    sword.special_ex_multiplier = 1.25f;
    sword.addon_volume = {1, 2.5f};
    sword.resists = {6, 0, 4, 0, 9};  // fire, ice, electric, poison, spirit
    sword.blow = {1, 15.0f, 3.0f, 0.5f, 1.2f};
    sword.item_flags = 0x1 | 0x4;
    sword.shop_price = 1200;
    sword.sell_price = 240;
    for (auto& f : sword.wear_files) f = "sample_sword.cps";

    rules::ItemData& costume = item(items, kSampleTooltipCostume, 1, 1);
    costume.is_equipment = 1;
    costume.equip_kind = 5;
    costume.item_flags = kCostumeCarriesStats;
    costume.class_mask = 0xFFFF;
    costume.addon_volume = {1, 1.0f};
    costume.resists = {2, 0, 0, 0, 0};

    rules::ItemData& seal = item(items, kSampleTooltipSeal, 0, 7);
    seal.item_type = 6;
    seal.item_flags = 0x2;

    rules::ItemData& lantern = item(items, kSampleTooltipLantern, 0, 3);
    lantern.item_type = 6;
    lantern.item_flags = kLifetimeFlag;
    lantern.time_limit_kind = 1;
    lantern.lifetime = 30 * 86400;

    rules::ItemData& chest = item(items, kSampleTooltipChest, 1, 3);
    chest.item_type = 12;
    chest.choice_count = 2;
    chest.choice_flag = 1;
    chest.box_items = {{0x00000001, 1}, {0x00010001, 1}, {kSampleHealingPotion, 5}, {kSampleManaPotion, 5},
                       {kSampleStaminaPotion, 5}, {0x00000003, 3}, {kSampleMegaphone, 2}, {kSampleTwinBlade, 1},
                       {kSampleSilverRing, 1}};
    chest.shop_price = 300;

    rules::ItemData& pouch = item(items, kSampleTooltipPouch, 2, 3);
    pouch.item_type = 26;
    pouch.random_box = {{kSampleHealingPotion, 0.5f}, {kSampleGoldRing, 0.1f}, {0x00000003, 0.4f}};

    rules::ItemData& band = item(items, kSampleTooltipBand, 2, 7);
    band.is_equipment = 1;
    band.equip_kind = 8;
    band.rebuild_option_set = "RUNE_SET_A";
}

std::vector<std::pair<std::string_view, std::vector<std::string_view>>> tooltip_in_texts() {
    return {
        {"ACADEMY_NAME", {"Sacred Gate", "Mystic Peak", "Phoenix", "All schools"}},
        {"ITEM_ALL_CLASS", {"All classes"}},
        {"ITEM_SHOP_SEARCH_CLASS", {"Brawler", "Swordsman", "Archer", "Shaman", "Extreme", "Gunner", "Assassin",
                                    "Magician"}},
        {"BASIC_SEX", {"Male", "Female"}},
        {"ITEM_ADVANCED_INFO_CONDITION", {"Level", "Melee", "Missile", "Activity", "Contribution"}},
        {"ITEM_ADVANCED_INFO_CONDITION_STATS", {"Pow", "Dex", "Int", "Vit", "Stm", "Spi"}},
        {"ITEM_ADDON_INFO", {"", "Hit rate", "Avoid rate", "Damage", "Defense", "HP", "MP", "SP", "Pow", "Dex",
                             "Int", "Vit", "Stm", "Spi", "Melee", "Missile", "Attack", "All stats", "Mind",
                             "Energy", "Recovery"}},
        {"ITEM_ADVANCED_INFO_SPECIAL_ADD", {"", "Crit chance", "Attack speed", "Move speed", "Drain"}},
        {"ITEM_ADVANCED_INFO_SPECIAL_EX", {"Costume bonus"}},
        {"ITEM_ADVANCED_INFO_ABNORMAL", {"Inflicts", "Duration", "Chance"}},
        {"ITEM_RANDOM_OPTION", {"", "Attack rate", "Defense rate", "Hit", "Avoid", "HP", "MP", "SP"}},
        {"DES_STATE_BLOW_STUN_KN", {"%.0f%% chance to stun for %.1f seconds"}},
        {"ITEM_INFO_TRADE_KN", {"Sell", "Trade", "Drop", "Locker", "Repair", "Club locker", "Discard"}},
        {"ITEM_INFO_GM_GEN", {"Made by a game master"}},
        {"ITEM_BASIC_INFO", {"Type", "Price", "Weight", "Costume", "Lasts until", "Rank", "Grade", "Expires",
                             "Duration", "", "", "Weapon ", "", "", "", "", "", "Destination"}},
        {"ITEM_ADVANCED_INFO", {"Damage", "Defense", "", "Hit rate", "Avoid rate", "", "", "Critical"}},
        {"ITEM_BASIC_TIME", {"h", "m", "s"}},
        {"ITEM_TURN_INFO", {"Stack"}},
        {"ITEM_CALL_MAP", {"Place", "Position", "No place saved yet"}},
        {"ITEM_TELEPORT_MAP", {"Map", "Position"}},
        {"WEAR_ITEM", {"Worn"}},
        {"POINT_CARD_POINT_VOLUME", {"%d points"}},
        {"ITEMSUIT", {"Helmet", "Armor", "Pants", "Gloves", "Shoes", "Weapon", "Necklace", "Bracelet", "Ring"}},
        {"ITEMTYPE", {"Equipment", "Arrow", "Potion", "Skill book", "Return card", "Material"}},
        {"ITEMDRUG", {"", "HP", "MP", "SP", "HP and MP", "", "", "", "", "Recall", "Return", "", "", "", "Teleport"}},
        {"ITEMATTACK", {"Blade", "Bow", "Staff"}},
        {"ITEM_REFORM_SHOW", {"Its options can be rebuilt"}},
        {"INFO_BOX_CONTENTS_BUTTON_TEXT", {"Contents", "Choose %d of these"}},
        {"ITEM_BASIC_RANDOM_STAT_PREVIEW", {"", "Random stats are shown when made"}},
        {"ITEM_USEPREVIEW_KN", {"Preview available"}},
    };
}

std::vector<TouchControl> tooltip_controls() {
    return {
        {"ITEM_INFOR_TOOLTIP_ITEM_LABEL2_KN", 0, 0, 260, 16, "outer_band.tga"},
        {"ITEM_INFOR_TOOLTIP_REGIST_SPIRIT_KN", 0, 0, 14, 14, "sample_icons.tga"},
        {"ITEM_INFOR_TOOLTIP_REGIST_FIRE_KN", 0, 0, 14, 14, "sample_icons.tga"},
        {"ITEM_INFOR_TOOLTIP_REGIST_ICE_KN", 0, 0, 14, 14, "sample_icons.tga"},
        // The electric icon is left out: its column shows the value alone.
        {"ITEM_INFOR_TOOLTIP_REGIST_POISON_KN", 0, 0, 14, 14, "sample_icons.tga"},
    };
}

const std::string_view kSampleTooltipConstants =
    "dwDefault 235 235 235\r\ndwReqWrong 255 80 80\r\ndwAddAbility 110 230 110\r\ndwTrade 140 140 150\r\n";

const std::string_view kSampleTooltipComments =
    "[BLOW]\r\n; blow type = name, first value, scale, second value, scale\r\n"
    "1 = Numbness, Slowed by, 100f, Extra damage, 100f\r\n"
    "2 = Stun, , 1f, , 1f\r\n"
    "[ITEMVAR]\r\n; special add-on type = name, scale\r\n"
    "1 = Crit chance, 100f\r\n"
    "2 = Attack speed, 100f\r\n";

}  // namespace vanto::sample
