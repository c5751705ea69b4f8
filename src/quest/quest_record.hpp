#pragma once
// The quest record's fields the NPC menu reads, taken from the raw slots of a
// quest definition. The quest files do not name their slots; these two are
// our reading of them, kept in this one place so it can be corrected.
#include <cstdint>

#include "rules/quest_data.hpp"

namespace vanto::quest {

inline constexpr std::uint8_t kQuestCostSlot = 9;
inline constexpr std::uint8_t kQuestFlagsSlot = 10;

// May be taken again after it was completed (either bit), or after a failed attempt.
inline constexpr std::uint8_t kQuestRepeatAfterDone = 0x01;
inline constexpr std::uint8_t kQuestRepeatAfterDoneAlt = 0x10;
inline constexpr std::uint8_t kQuestRepeatAfterFailure = 0x02;

inline std::uint32_t quest_cost(const rules::QuestDefinition& d) {
    return static_cast<std::uint32_t>(d.value(kQuestCostSlot));
}
inline std::uint8_t quest_flags(const rules::QuestDefinition& d) {
    return static_cast<std::uint8_t>(d.value(kQuestFlagsSlot));
}

}  // namespace vanto::quest
