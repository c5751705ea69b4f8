#pragma once
// The sample client's style cards: one of each kind (hair style, hair
// colour, face, gender), which open the card window from the bag.
#include <cstdint>
#include <string_view>
#include <vector>

#include "rules/items.hpp"

namespace vanto::sample {

inline constexpr std::uint32_t kSampleHairStyleCard = 0x00000032;  // 50/0: item type 32
inline constexpr std::uint32_t kSampleHairColorCard = 0x00010032;  // 50/1: item type 33
inline constexpr std::uint32_t kSampleFaceCard = 0x00020032;       // 50/2: item type 53
inline constexpr std::uint32_t kSampleGenderCard = 0x00030032;     // 50/3: item type 49

void add_sample_card_items(std::vector<rules::ItemData>& items);
extern const std::string_view kSampleCardItemStrings;

}  // namespace vanto::sample
