#include "commerce/mall_listings.hpp"

#include <algorithm>

namespace vanto::commerce {

std::vector<MallListing> collect_mall_listings(std::span<const MallListing> listings, const rules::ItemTable& items,
                                               std::uint32_t tab) {
    std::vector<MallListing> out;
    for (const MallListing& l : listings) {
        if (l.on_sale == 0 || l.tab >= kMallTabCount || l.state >= kShownMallStates) continue;
        if (l.item_id == kNoMallItem || !rules::find_item_data(items, l.item_id)) continue;
        if (tab != kAllMallTabs && l.tab != tab) continue;
        out.push_back(l);
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const MallListing& a, const MallListing& b) { return a.sort_value > b.sort_value; });
    return out;
}

}  // namespace vanto::commerce
