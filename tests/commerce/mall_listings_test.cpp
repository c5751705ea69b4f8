#include "commerce/mall_listings.hpp"

#include <gtest/gtest.h>

namespace vanto::commerce {
namespace {

MallListing mall_listing_of(std::uint32_t slot, std::uint32_t sold, std::uint32_t category, std::uint32_t item = 100,
                            std::uint32_t stock = 1, std::uint32_t currency = 0) {
    MallListing l;
    l.slot = slot;
    l.sold_count = sold;
    l.stock = stock;
    l.currency = currency;
    l.category = category;
    l.item_id = item;
    return l;
}

std::vector<std::uint32_t> mall_slots(const std::vector<MallListing>& ls) {
    std::vector<std::uint32_t> out;
    for (const MallListing& l : ls) out.push_back(l.slot);
    return out;
}

TEST(MallListings, FiltersAndSortsMostSoldFirstKeepingTies) {
    rules::ItemTable items;
    items.insert(100, rules::ItemData{});
    items.insert(200, rules::ItemData{});
    const std::vector<MallListing> all{
        mall_listing_of(1, 5, 1),
        mall_listing_of(2, 9, 2, 200),
        mall_listing_of(3, 5, 2),                  // ties with 1 and 11: their order stays
        mall_listing_of(4, 50, 1, 100, 0),         // out of stock
        mall_listing_of(5, 50, 13),                // category 13 does not exist
        mall_listing_of(6, 50, 1, 100, 1, 2),      // currency 2 does not exist
        mall_listing_of(7, 50, 1, 300),            // no such item
        mall_listing_of(8, 50, 1, kNoMallItem),    // no item
        mall_listing_of(9, 1, 12, 100, 7, 1),      // any stock, currency 1, category 12
        mall_listing_of(11, 5, 1),
        mall_listing_of(12, 0xFFFFFFFFu, 0),       // counts compare unsigned; category 0 shows under all only
    };
    EXPECT_EQ(mall_slots(collect_mall_listings(all, items, kAllMallCategories)),
              (std::vector<std::uint32_t>{12, 2, 1, 3, 11, 9}));
    EXPECT_EQ(mall_slots(collect_mall_listings(all, items, 1)), (std::vector<std::uint32_t>{1, 11}));
    EXPECT_EQ(mall_slots(collect_mall_listings(all, items, 2)), (std::vector<std::uint32_t>{2, 3}));
    EXPECT_TRUE(collect_mall_listings(all, rules::ItemTable{}, kAllMallCategories).empty());
}

}  // namespace
}  // namespace vanto::commerce
