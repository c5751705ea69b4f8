#include "sample/sample_mall.hpp"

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

}  // namespace vanto::sample
