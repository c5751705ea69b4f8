#pragma once
// The item mall's listing filter: which listings a category shows, in the
// mall's own order.
#include <cstdint>
#include <span>
#include <vector>

#include "rules/items.hpp"

namespace vanto::commerce {

// Categories 0..12 exist; 0 as the argument asks for every category.
inline constexpr std::uint32_t kMallCategoryCount = 13;
inline constexpr std::uint32_t kAllMallCategories = 0;
// Currencies 0 (premium points) and 1 (combat points).
inline constexpr std::uint32_t kMallCurrencyCount = 2;
inline constexpr std::uint32_t kNoMallItem = rules::kNoId;

// One catalog listing, its eight values in the catalog record's order. A
// slot never filled holds zeros (stock 0: never shown).
struct MallListing {
    std::uint32_t slot = 0;
    std::uint32_t sold_count = 0;  // most sold first
    std::uint32_t product_number = 0;
    std::uint32_t price = 0;
    std::uint32_t stock = 0;  // 0: not shown
    std::uint32_t currency = 0;
    std::uint32_t category = 0;
    std::uint32_t item_id = 0;
    friend bool operator==(const MallListing&, const MallListing&) = default;
};

// The listing can be shown and bought: in stock, of a known currency and
// category, naming an item the item table has.
bool mall_listing_valid(const MallListing& listing, const rules::ItemTable& items);

// The valid listings, of the chosen category unless it is kAllMallCategories;
// most sold first (as unsigned numbers), equal counts in slot order.
std::vector<MallListing> collect_mall_listings(std::span<const MallListing> listings, const rules::ItemTable& items,
                                               std::uint32_t category);

}  // namespace vanto::commerce
