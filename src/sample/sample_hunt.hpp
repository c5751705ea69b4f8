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

// The sample character's tray skills the hunt's sample settings name: two
// attack skills (Strike, Whirl) and the buff Heal (aimed at allies, with a
// cool-down), beside the passive Focus on the tray.
inline constexpr std::uint32_t kSampleStrikeSkill = 0x00000001;
inline constexpr std::uint32_t kSampleWhirlSkill = 0x00010001;
inline constexpr std::uint32_t kSampleHealSkill = 0x00000002;

void add_sample_hunt_items(std::vector<rules::ItemData>& items);

}  // namespace vanto::sample
