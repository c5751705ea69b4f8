#pragma once
// Where skill effects sit on a posed model: the weapon's strike point nearest
// a reference point, and the ARROW01 hit point nearest one. The queries read
// the model as it was posed last; they change nothing.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "math/math.hpp"
#include "skin/char.hpp"

namespace vanto::skill {

// Strike bones in their order of preference.
inline constexpr std::array<std::string_view, 4> kStrikeBones{"STRIKE01", "STRIKE02", "STRIKE11", "STRIKE12"};
inline constexpr std::string_view kArrowBone = "ARROW01";
// The two weapon slots; a strike named by either looks in both.
inline constexpr std::size_t kMainWeaponPieceSlot = 4;
inline constexpr std::size_t kSecondWeaponPieceSlot = 5;

// The strike bone of the piece (or attached model) in `slot` nearest
// `reference`: the first bone of the preference order the slot has, replaced
// by a later one only when that one is strictly nearer. None for a slot out
// of range, an empty slot or one without strike bones.
std::optional<math::Vec3> find_strike_point(const skin::SkinnedModel& model, std::size_t slot, math::Vec3 reference);

// The ARROW01 point nearest `reference` over every slot; on a tie the lower
// slot keeps it.
std::optional<math::Vec3> find_arrow_point(const skin::SkinnedModel& model, math::Vec3 reference);

// The strike point of the weapon a strike slot names: slots 4 and 5 look in
// both weapon slots (the named one first), any other slot in itself.
std::optional<math::Vec3> strike_bone_point(const skin::SkinnedModel& model, std::uint64_t strike_slot,
                                            math::Vec3 reference);

}  // namespace vanto::skill
