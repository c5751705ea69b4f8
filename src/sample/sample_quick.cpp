#include "sample/sample_quick.hpp"

#include <fmt/format.h>

#include "sample/sample_game.hpp"
#include "sample/sample_hunt.hpp"
#include "sample/sample_tooltip.hpp"

namespace vanto::sample {

namespace {

rules::ItemData& item(std::vector<rules::ItemData>& items, std::uint32_t id, std::uint32_t type,
                      std::uint16_t icon_col, std::uint16_t icon_row) {
    rules::ItemData& d = items.emplace_back();
    d.id = id;
    d.item_type = type;
    d.name_key = fmt::format("IN_{:03}_{:03}", id & 0xFFFF, id >> 16);
    d.description_key = fmt::format("ID_{:03}_{:03}", id & 0xFFFF, id >> 16);
    d.icon_sheet = "item_icon_sample.png";
    d.icon_col = icon_col;
    d.icon_row = icon_row;
    d.class_mask = 0xFFFFFFFFu;
    d.school_mask = 0xFFFFFFFFu;
    d.alignment = 2;
    d.max_stack = 1;
    return d;
}

}  // namespace

const std::string_view kSampleQuickItemStrings =
    "IN_049_000\tWolf Card\r\nID_049_000\tCalls the grey wolf to your side.\r\n"
    "IN_049_001\tReturn Scroll\r\nID_049_001\tCarries you back to the last town.\r\n"
    "IN_049_002\tHunter's Cache\r\nID_049_002\tPick two of twenty things inside.\r\n";

void add_sample_quick_items(std::vector<rules::ItemData>& items) {
    item(items, kSampleWolfCard, 35, 5, 2);
    rules::ItemData& scroll = item(items, kSampleReturnScroll, 51, 6, 2);
    scroll.max_stack = 10;
    scroll.stackable = 1;
    rules::ItemData& cache = item(items, kSampleHuntersCache, 12, 7, 2);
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
