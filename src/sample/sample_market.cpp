#include "sample/sample_market.hpp"

namespace vanto::sample {

const std::string_view kSampleMarketItemStrings =
    "IN_052_000\tPersonal Store Permit\r\nID_052_000\tOpens a personal store where you stand.\r\n";

void add_sample_market_items(std::vector<rules::ItemData>& items) {
    rules::ItemData& d = items.emplace_back();
    d.id = kSampleStorePermit;
    d.item_type = 21;
    d.name_key = "IN_052_000";
    d.description_key = "ID_052_000";
    d.icon_sheet = "item_icon_sample.png";
    d.icon_col = 9;
    d.icon_row = 2;
    d.max_stack = 1;
    d.trade_flags = 0x2;
}

std::vector<std::pair<std::string_view, std::vector<std::string_view>>> market_in_texts() {
    return {
        {"PRIVATE_MARKET", {"Personal Store"}},
        {"PRIVATE_MARKET_BUTTON", {"Begin", "End"}},
        {"PRIVATE_MARKET_MAKE_BUTTON", {"OK", "Cancel"}},
        {"PRIVATE_MARKET_SELL_WINDOW_STATICTEXT", {"Unit Price", "Amount"}},
        {"BUY_ITEM_CONFIRM", {"Do you want to purchase [%s]?"}},
        {"EMPMARKET_OPEN_FB_NOIDLE", {"Stand still to open a personal store."}},
        {"EMPMARKET_OPEN_FB_NOMAP", {"Personal stores are not allowed on this map."}},
        {"EMPMARKET_OPEN_FB_EMPTY", {"Register an item before opening your store."}},
        {"EMPMARKET_OPEN_FB_OK", {"Your personal store is open."}},
        {"EMPMARKET_OPEN_FB_FAIL", {"Your personal store could not be opened."}},
        {"EMPMARKET_OPEN_FB_ALREADY", {"Your personal store is already open."}},
        {"EMPMARKET_OPEN_FB_NOTALLOWED", {"Personal stores are closed for now. Try again later."}},
        {"EMPMARKET_REGITEM_FB_FAIL", {"The item could not be registered."}},
        {"EMPMARKET_REGITEM_FB_OK", {"Item registered."}},
        {"EMPMARKET_REGITEM_FB_MAXNUM", {"Your store holds no more items."}},
        {"EMPMARKET_REGITEM_FB_REGITEM", {"That item is already in your store."}},
        {"EMPMARKET_REGITEM_FB_NOSALE", {"That item cannot be sold."}},
        {"EMPMARKET_BUY_FB_FAIL", {"The purchase failed."}},
        {"EMPMARKET_BUY_FB_OK", {"Purchase complete."}},
        {"EMPMARKET_BUY_FB_OK_SELLER", {"Sold '%s', total '%d'."}},
        {"EMPMARKET_BUY_FB_NUM", {"Not enough left for sale."}},
        {"EMPMARKET_BUY_FB_LOWMONEY", {"Not enough gold."}},
        {"BUYITEM_NOMONEY", {"Not enough gold."}},
        {"EMPMARKET_BUY_FB_SOLD", {"That item has been sold."}},
        {"EMPMARKET_BUY_FB_NOINVEN", {"Your bag has no room for the purchase."}},
        {"EMPMARKET_BUY_FB_NOTIME", {"That item has expired."}},
        {"PRIVATE_MARKET_MAKE_OPEN_MESSAGE", {"Name your store before you open it."}},
        {"PRIVATE_MARKET_SELL_WINDOW_TEXTBOX", {"Set the unit price and the amount to sell."}},
        {"PRIVATE_MARKET_QUIT", {"Are you sure you want to close?"}},
        {"BUY_PILE_ITEM", {"How many would you like to buy?"}},
        {"ITEM_TURN_INFO", {"Quantity"}},
    };
}

}  // namespace vanto::sample
