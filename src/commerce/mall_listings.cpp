#include "commerce/mall_listings.hpp"
#include "platform/stable_sort.hpp"

#include <algorithm>

namespace vanto::commerce {

bool mall_listing_valid(const MallListing& l, const rules::ItemTable& items) {
    if (l.stock == 0 || l.category >= kMallCategoryCount || l.currency >= kMallCurrencyCount) return false;
    return l.item_id != kNoMallItem && rules::find_item_data(items, l.item_id) != nullptr;
}

std::vector<MallListing> collect_mall_listings(std::span<const MallListing> listings, const rules::ItemTable& items,
                                               std::uint32_t category) {
    std::vector<MallListing> out;
    for (const MallListing& l : listings) {
        if (!mall_listing_valid(l, items)) continue;
        if (category != kAllMallCategories && l.category != category) continue;
        out.push_back(l);
    }
    platform::stable_sort(out.begin(), out.end(),
                     [](const MallListing& a, const MallListing& b) { return a.sold_count > b.sold_count; });
    return out;
}

}  // namespace vanto::commerce
