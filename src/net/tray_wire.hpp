#pragma once
// The skill tray's messages on the field connection: selecting, filling and
// emptying a tray slot, and the pet's two skill slots. Little-endian,
// zero-filled beyond their fields.
#include <cstddef>
#include <cstdint>

#include "net/wire.hpp"

namespace vanto::net {

inline constexpr std::uint32_t kTraySelectType = 3322;
inline constexpr std::size_t kTraySelectSize = 10;
inline constexpr std::uint32_t kTrayAssignType = 3323;
inline constexpr std::size_t kTrayAssignSize = 14;
inline constexpr std::uint32_t kTrayClearType = 3324;
inline constexpr std::size_t kTrayClearSize = 10;
inline constexpr std::uint32_t kPetSkillAType = 4035;
inline constexpr std::uint32_t kPetSkillBType = 4040;
inline constexpr std::size_t kPetSkillSize = 16;
// A pet skill slot set to this is emptied.
inline constexpr std::uint32_t kPetSkillNone = 0xFFFFFFFFu;

MessageBuilder tray_select_message(std::uint16_t slot);
MessageBuilder tray_assign_message(std::uint16_t slot, std::uint32_t skill_id);
MessageBuilder tray_clear_message(std::uint16_t slot);
// Slot 0 is A, 1 is B.
MessageBuilder pet_skill_message(std::uint32_t slot, std::uint32_t skill_id);

}  // namespace vanto::net
