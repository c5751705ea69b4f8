#pragma once
// The item mall's listing filter: which listings a tab shows, in the mall's
// own order.
#include <cstdint>
#include <span>
#include <vector>

#include "rules/items.hpp"

namespace vanto::commerce {

// The mall has tabs 1..12; 0 asks for every tab.
inline constexpr std::uint32_t kMallTabCount = 13;
inline constexpr std::uint32_t kAllMallTabs = 0;
// Listings in these states are shown (0 and 1).
inline constexpr std::uint32_t kShownMallStates = 2;
inline constexpr std::uint32_t kNoMallItem = rules::kNoId;

// One item-mall listing (32 bytes in the catalogue).
struct MallListing {
    std::uint32_t id = 0;
    std::uint32_t sort_value = 0;  // larger first
    std::uint32_t on_sale = 0;     // not 0: on sale
    std::uint32_t state = 0;
    std::uint32_t tab = 0;
    std::uint32_t item_id = kNoMallItem;
    std::uint32_t price = 0;
    std::uint32_t price_kind = 0;
    friend bool operator==(const MallListing&, const MallListing&) = default;
};

// The listings on sale, of a tab below 13 and a shown state, naming an item
// the item table has, and of the chosen tab unless it is kAllMallTabs; sorted
// by their sort value, largest first, equal ones in their order.
std::vector<MallListing> collect_mall_listings(std::span<const MallListing> listings, const rules::ItemTable& items,
                                               std::uint32_t tab);

}  // namespace vanto::commerce
