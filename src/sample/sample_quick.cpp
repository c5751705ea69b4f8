#include "sample/sample_quick.hpp"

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
    "IN_049_005\tPet Food\r\nID_049_005\tFills a pet card's satiety.\r\n";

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

}  // namespace vanto::sample
