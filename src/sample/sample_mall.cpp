#include "sample/sample_mall.hpp"

#include "sample/sample_items.hpp"

namespace vanto::sample {

std::vector<std::pair<std::string_view, std::vector<std::string_view>>> mall_in_texts() {
    return {
        {"KYN_ITEMMALL_WINDOW_TITLE", {"Item Mall"}},
        {"ITEMMALL_MENU",
         {"All", "Wings", "Costumes", "Pets", "Potions", "Scrolls", "Boxes", "Cards", "Mounts", "Dyes", "Events",
          "Other"}},
        {"ITEMMALL_COMBO_OPTION", {"E-Point", "G-Point", "Sold", "Stock"}},
        {"NPC_SHOP_TEXT", {"Sell", "Buy"}},
        {"BUY_ITEMMALL_CONFIRM", {"Buy %s for %d %s?"}},
        {"MODAL_BUTTON", {"OK", "Cancel", "Yes", "No"}},
        {"INVENTORY_HELP_BANK", {"\"Goods you bought wait here until you take them into your bag.\""}},
        {"ITEM_BANK_DELAY", {"Please wait a moment before opening the Item Bank again."}},
        {"BUYITEM_NOPREMIUM", {"You do not have enough E-Point."}},
        {"BUYITEM_NOCOMBAT", {"You do not have enough G-Point."}},
        {"BUY_ITEMMALL_SUCCESS", {"You bought %s."}},
        {"BUY_ITEMMALL_FAIL", {"Could not buy %s."}},
        {"EMCHARGED_ITEM_GET_FB_OK", {"The item is in your bag."}},
        {"EMCHARGED_ITEM_GET_FB_NOINVEN", {"Your bag is full."}},
        {"EMCHARGED_ITEM_GET_FB_FAIL", {"The item could not be taken."}},
    };
}

const std::string_view kSampleMallItemStrings =
    "IN_072_000\tWings\r\nID_072_000\tFeathered wings that rest on the shoulders.\r\n"
    "IN_072_001\tFestival Costume Box\r\nID_072_001\tHolds a festival coat and boots.\r\n"
    "IN_072_002\tFestival Coat\r\nID_072_002\tBright cloth for the harvest days.\r\n"
    "IN_072_003\tFestival Boots\r\nID_072_003\tThey click on the cobbles.\r\n"
    "IN_072_004\tPet Egg\r\nID_072_004\tSomething small stirs inside.\r\n";

void add_sample_mall_items(std::vector<rules::ItemData>& items) {
    // Any class, school and alignment may wear or use them.
    auto add = [&items](std::uint32_t id, std::uint16_t col, std::uint16_t row) -> rules::ItemData& {
        return add_sample_item(items, id, 0, col, row);
    };
    const auto wearable = [](rules::ItemData& d, std::uint32_t part) {
        d.is_equipment = 1;
        d.equip_kind = part;
        d.wear_item_id = d.id;
        d.rank = 3;
    };
    wearable(add(kSampleMallWings, 3, 1), 24);
    rules::ItemData& box = add(kSampleMallCostumeBox, 1, 3);
    box.item_type = 12;
    box.box_items = {{kSampleMallCoat, 1}, {kSampleMallBoots, 1}};
    wearable(add(kSampleMallCoat, 3, 3), 1);
    wearable(add(kSampleMallBoots, 4, 3), 4);
    rules::ItemData& egg = add(kSampleMallPetEgg, 5, 2);
    egg.item_type = 35;
}

}  // namespace vanto::sample
