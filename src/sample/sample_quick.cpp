#include "sample/sample_quick.hpp"

#include <utility>

#include <fmt/format.h>

#include "sample/sample_game.hpp"
#include "sample/sample_hunt.hpp"
#include "sample/sample_items.hpp"
#include "sample/sample_tooltip.hpp"

namespace vanto::sample {

const std::string_view kSampleQuickItemStrings =
    "IN_049_000\tWolf Card\r\nID_049_000\tCalls the grey wolf to your side.\r\n"
    "IN_049_001\tReturn Scroll\r\nID_049_001\tCarries you back to the last town.\r\n"
    "IN_049_002\tHunter's Cache\r\nID_049_002\tPick two of twenty things inside.\r\n"
    "IN_049_003\tFox Card\r\nID_049_003\tCalls the red fox to your side.\r\n"
    "IN_049_004\tDual Skill Card\r\nID_049_004\tUnlocks the summoned pet's second skill slot.\r\n"
    "IN_049_005\tPet Food\r\nID_049_005\tFills a pet card's satiety.\r\n"
    "IN_049_006\tFetch Manual\r\nID_049_006\tTeaches the summoned pet to fetch loot.\r\n"
    "IN_049_007\tAid Manual\r\nID_049_007\tTeaches the summoned pet to hand you potions.\r\n"
    "IN_049_008\tPet Blade\r\nID_049_008\tA small blade a pet carries.\r\n";

const std::string_view kSamplePetSkillStrings =
    "SN_077_000\tFetch\r\nSD_077_000\tThe pet brings the loot lying around.\r\n"
    "SN_077_001\tPotion Aid\r\nSD_077_001\tThe pet hands its owner potions when they run low.\r\n";

const std::string_view kSamplePetKinds =
    "; pet kind, model, display name\r\n"
    "PET_KIND = 1, sample_wolf.chf, Grey Pup\r\n"
    "PET_KIND = 2, sample_wolf.chf, Red Fox\r\n"
    "PET_KIND = 3, sample_guard.chf, Pup in Armour\r\n";
const std::string_view kSamplePetSettings01 =
    "wStyle 0\r\nwColor 31744\r\nfWalkSpeed 0\r\nfRunSpeed 40\r\nnFull 800\r\n"
    "strSTYLE_CPS { sm_body.cps }\r\nbCHANGEABLECOLOR 0\r\n";
const std::string_view kSamplePetSettingsAA =
    "wStyle 0\r\nwColor 32767\r\nfWalkSpeed 18\r\nfRunSpeed 42\r\nnFull 1000\r\nbCHANGEABLECOLOR TRUE\r\n";

void add_sample_quick_items(std::vector<rules::ItemData>& items) {
    rules::ItemData& wolf = add_sample_item(items, kSampleWolfCard, 35, 5, 2);
    wolf.pet_type = 0;
    wolf.pet_card = rules::ItemPetCard{1, kSampleWolfCard};
    rules::ItemData& fox = add_sample_item(items, kSampleFoxCard, 35, 5, 2);
    fox.pet_type = 14;
    fox.pet_card = rules::ItemPetCard{2, kSampleFoxCard};
    add_sample_item(items, kSampleDualSkillCard, 59, 6, 3);
    rules::ItemData& food = add_sample_item(items, kSamplePetFood, 36, 7, 3);
    food.max_stack = 10;
    food.stackable = 1;
    for (const auto [book, skill] : {std::pair{kSampleLootSkillBook, kSamplePetLootSkill},
                                     std::pair{kSamplePotionSkillBook, kSamplePetPotionSkill}}) {
        rules::ItemData& d = add_sample_item(items, book, 40, 7, 2);
        d.teaches_pet_skill = 1;
        d.pet_skill_id = skill;
    }
    add_sample_item(items, kSamplePetAccessory, 38, 3, 1).pet_accessory_file = "sample_sword.cps";
    rules::ItemData& scroll = add_sample_item(items, kSampleReturnScroll, 51, 6, 2);
    scroll.max_stack = 10;
    scroll.stackable = 1;
    rules::ItemData& cache = add_sample_item(items, kSampleHuntersCache, 12, 7, 2);
    cache.choice_count = kSampleCachePicks;
    cache.choice_flag = 1;
    cache.box_items = {{0x00000001, 1},        {0x00010001, 1},          {kSampleHealingPotion, 5},
                       {kSampleManaPotion, 5}, {kSampleStaminaPotion, 5}, {0x00000003, 3},
                       {kSampleMegaphone, 2},  {kSampleTwinBlade, 1},     {kSampleSilverRing, 1},
                       {kSampleGoldRing, 1},   {kSampleBow, 1},           {kSampleArrows, 50},
                       {0x00030002, 10},       {kSampleTooltipSeal, 1},   {kSampleTooltipLantern, 1},
                       {kSampleTooltipBand, 1}, {kSampleTooltipPouch, 1}, {kSampleDancerBlade, 1},
                       {kSampleWolfCard, 1},   {kSampleReturnScroll, 3}};
    cache.shop_price = 500;
}

void add_sample_pet_skills(std::vector<rules::SkillData>& skills) {
    for (const auto [id, kind] : {std::pair{kSamplePetLootSkill, 19u}, std::pair{kSamplePetPotionSkill, 28u}}) {
        rules::SkillData& s = skills.emplace_back();
        s.id = id;
        s.name_key = fmt::format("SN_{:03}_{:03}", id & 0xFFFFu, id >> 16);
        s.description_key = fmt::format("SD_{:03}_{:03}", id & 0xFFFFu, id >> 16);
        s.level_count = 1;
        s.max_level = 1;
        s.passive = 1;
        s.effect_kind = kind;
    }
}

}  // namespace vanto::sample
