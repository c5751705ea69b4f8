#pragma once
// The sample client's pieces for the personal store: the Personal Store
// permit (item type 21) and the store's game texts (every one the store
// asks for, so a run logs no missing text; the built-in texts are the unit
// tests' to show).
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
