#pragma once
// The quest record's fields the NPC menu reads; the slot table itself is
// rules::quest_slot (quest_data.hpp).
#include <cstdint>

#include "rules/quest_data.hpp"

namespace vanto::quest {

inline constexpr std::uint8_t kQuestCostSlot = rules::quest_slot::kCost;
inline constexpr std::uint8_t kQuestFlagsSlot = rules::quest_slot::kFlags;

// May be taken again after it was completed (either bit), or after a failed attempt.
inline constexpr std::uint8_t kQuestRepeatAfterDone = 0x01;
inline constexpr std::uint8_t kQuestRepeatAfterDoneAlt = 0x10;
inline constexpr std::uint8_t kQuestRepeatAfterFailure = 0x02;

using rules::quest_cost;
using rules::quest_flags;

}  // namespace vanto::quest
