#pragma once
// The automation's part of the sample client: a mana potion whose amount is a
// share of the maximum and a stamina potion beside the table's healing
// potion, so both automatic drinking paths have something to drink.
#include <cstdint>
#include <vector>

#include "rules/items.hpp"

namespace vanto::sample {

// The healing potion of the first tables (kind 1, 100 points, 5 s).
inline constexpr std::uint32_t kSampleHealingPotion = 0x00000002;
// Mana: kind 2, 10 % of the maximum, 3 s. Stamina: kind 3, 40 points, 2 s.
inline constexpr std::uint32_t kSampleManaPotion = 0x00010002;
inline constexpr std::uint32_t kSampleStaminaPotion = 0x00020002;

void add_sample_hunt_items(std::vector<rules::ItemData>& items);

}  // namespace vanto::sample
