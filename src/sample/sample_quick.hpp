#pragma once
// The quick slots' part of the sample client: a pet card and a travel item a
// quick slot may hold, and a reward box of twenty rewards the player picks
// two of (two pages at 1024 x 768).
#include <cstdint>
#include <string_view>
#include <vector>

#include "rules/items.hpp"

namespace vanto::sample {

inline constexpr std::uint32_t kSampleWolfCard = 0x00000031;      // 49/0: a pet card (type 35)
inline constexpr std::uint32_t kSampleReturnScroll = 0x00010031;  // 49/1: a travel item (type 51)
inline constexpr std::uint32_t kSampleHuntersCache = 0x00020031;  // 49/2: twenty rewards, pick 2
inline constexpr std::int32_t kSampleCachePicks = 2;

void add_sample_quick_items(std::vector<rules::ItemData>& items);
extern const std::string_view kSampleQuickItemStrings;

}  // namespace vanto::sample
