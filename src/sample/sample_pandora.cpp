#include "sample/sample_pandora.hpp"

namespace vanto::sample {

std::string_view sample_pandora_settings_text() {
    return "; Zavidid's Box: what the box gives and what an open costs\r\n"
           "// BOX_ITEMS = main id, sub id, chance, price, aux\r\n"
           "[BOX]\r\n"
           "GOLD_VALUE = 10000\r\n"
           "EP_VALUE = 50\r\n"
           "PREM_CHANCE = 1.5f\r\n"
           "REQ_DELAY = 0.2 ; the least lock still applies\r\n"
           "BOX_ITEMS = 70, 0, 60.0f, 0, 1\r\n"
           "BOX_ITEMS = 70, 1, 40.0f, 0, 1\r\n"
           "BOX_ITEMS = 70, 2, 30.0f, 0, 1\r\n"
           "BOX_ITEMS = 70, 3, 20.0f, 0, 1\r\n"
           "BOX_ITEMS = 70, 4, 25.0f, 0, 1\r\n"
           "BOX_ITEMS = 70, 6, 2.5f, 0, 2 // the rarest\r\n"
           "BOX_ITEMS = 70, 8, 15.0f, 0, 1\r\n"
           "BOX_ITEMS = 72, 0, 5.0f, 0, 2\r\n"
           "BOX_ITEMS = 2, 0, 35.0f, 0, 1\r\n"
           "BOX_ITEMS = 3, 0, 15.0f, 0, 1\r\n"
           "BOX_ITEMS = 99, 9, 2.5f, 0, 1\r\n";
}

std::vector<std::pair<std::string_view, std::vector<std::string_view>>> pandora_in_texts() {
    return {
        {"EMPANDORA_OPEN_BOX_GOLD_FB_OK", {"You opened Zavidid's Box with gold."}},
        {"EMPANDORA_OPEN_BOX_PREM_FB_OK", {"You opened Zavidid's Box with premium points."}},
        {"EMPANDORA_OPEN_BOX_FB_FAILED", {"The box could not be opened."}},
        {"EMPANDORA_OPEN_BOX_FB_NOGOLD", {"You do not have enough gold to open the box."}},
        {"EMPANDORA_OPEN_BOX_FB_NOEP", {"You do not have enough premium points to open the box."}},
        {"EMPANDORA_ITEM_BUY_GOLD_OK", {"You bought the item with gold."}},
        {"EMPANDORA_ITEM_BUY_PREM_OK", {"You bought the item with premium points."}},
        {"EMPANDORA_ITEM_BUY_FAILED", {"The item could not be bought."}},
        {"EMPANDORA_ITEM_BUY_NOGOLD", {"You do not have enough gold for the item."}},
        {"EMPANDORA_ITEM_BUY_NOEP", {"You do not have enough premium points for the item."}},
        {"EMPANDORA_CLEAR_RESULT_FAILED", {"The results could not be cleared."}},
    };
}

}  // namespace vanto::sample
