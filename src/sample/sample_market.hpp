#pragma once
// The sample client's pieces for the personal store: the Personal Store
// permit (item type 21) and the store's game texts, with
// EMPMARKET_OPEN_FB_FAIL and PRIVATE_MARKET_BUTTON's index 1 left out so
// their built-in texts show.
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "rules/items.hpp"

namespace vanto::sample {

inline constexpr std::uint32_t kSampleStorePermit = 0x00000034;  // 52/0: type 21

extern const std::string_view kSampleMarketItemStrings;

void add_sample_market_items(std::vector<rules::ItemData>& items);
std::vector<std::pair<std::string_view, std::vector<std::string_view>>> market_in_texts();

}  // namespace vanto::sample
