#pragma once
// The own character's fixed slot counts. They size arrays in headers that
// name the game state only by reference, so they live apart from
// game_state.hpp.
#include <cstddef>
#include <cstdint>

namespace vanto::game {

inline constexpr std::size_t kSkillBarSlots = 60;
inline constexpr std::uint32_t kEmptySkillSlot = 0xFFFFFFFFu;
inline constexpr std::size_t kEquipSlots = 22;  // 0..20 worn, 21 the hold slot (the item in the hand)
inline constexpr std::size_t kQuickSlots = 6;

}  // namespace vanto::game
