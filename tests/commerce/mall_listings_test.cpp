#include "commerce/mall_listings.hpp"

#include <gtest/gtest.h>

namespace vanto::commerce {
namespace {

MallListing listing(std::uint32_t id, std::uint32_t sort, std::uint32_t tab, std::uint32_t item = 100,
                    std::uint32_t on_sale = 1, std::uint32_t state = 0) {
    MallListing l;
    l.id = id;
    l.sort_value = sort;
    l.on_sale = on_sale;
    l.state = state;
    l.tab = tab;
    l.item_id = item;
    return l;
}

std::vector<std::uint32_t> ids(const std::vector<MallListing>& ls) {
    std::vector<std::uint32_t> out;
    for (const MallListing& l : ls) out.push_back(l.id);
    return out;
}

TEST(MallListings, FiltersAndSortsLargestFirstKeepingTies) {
    rules::ItemTable items;
    items.insert(100, rules::ItemData{});
    items.insert(200, rules::ItemData{});
    const std::vector<MallListing> all{
        listing(1, 5, 1),
        listing(2, 9, 2, 200),
        listing(3, 5, 2),                  // ties with 1 and 11: their order stays
        listing(4, 50, 1, 100, 0),         // not on sale
        listing(5, 50, 13),                // tab 13 does not exist
        listing(6, 50, 1, 100, 1, 2),      // state 2 is not shown
        listing(7, 50, 1, 300),            // no such item
        listing(8, 50, 1, kNoMallItem),    // no item
        listing(9, 1, 12, 100, 7, 1),      // any non-zero sale flag, state 1
        listing(11, 5, 1),
        listing(12, 0xFFFFFFFFu, 0),       // tab 0 listings show under all tabs only
    };
    EXPECT_EQ(ids(collect_mall_listings(all, items, kAllMallTabs)), (std::vector<std::uint32_t>{12, 2, 1, 3, 11, 9}));
    EXPECT_EQ(ids(collect_mall_listings(all, items, 1)), (std::vector<std::uint32_t>{1, 11}));
    EXPECT_EQ(ids(collect_mall_listings(all, items, 2)), (std::vector<std::uint32_t>{2, 3}));
    EXPECT_TRUE(collect_mall_listings(all, rules::ItemTable{}, kAllMallTabs).empty());
}

}  // namespace
}  // namespace vanto::commerce
