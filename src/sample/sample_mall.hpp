#pragma once
// The sample client's item mall: the window's title, categories, currency
// names, buttons and result texts (the take answer for an entry no longer in
// the bank left out, so the built-in one shows), and the mall's goods: wings
// any character wears, a costume box whose coat and boots any character
// wears, and a pet egg.
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "rules/items.hpp"

namespace vanto::sample {

inline constexpr std::uint32_t kSampleMallWings = 0x00000048;        // 72/0: worn in the misc slot
inline constexpr std::uint32_t kSampleMallCostumeBox = 0x00010048;  // 72/1: kind 12, the coat and the boots
inline constexpr std::uint32_t kSampleMallCoat = 0x00020048;        // 72/2: worn on the upper body
inline constexpr std::uint32_t kSampleMallBoots = 0x00030048;       // 72/3: worn on the feet
inline constexpr std::uint32_t kSampleMallPetEgg = 0x00040048;      // 72/4: a pet card (type 35)

std::vector<std::pair<std::string_view, std::vector<std::string_view>>> mall_in_texts();

extern const std::string_view kSampleMallItemStrings;
void add_sample_mall_items(std::vector<rules::ItemData>& items);

}  // namespace vanto::sample
