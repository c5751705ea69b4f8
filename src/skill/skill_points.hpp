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

// The strike bone of the model's own piece in `slot` nearest `reference`:
// the first bone of the preference order the piece has, replaced by a later
// one only when that one is strictly nearer. None for a slot out of range, an
// empty piece or one without strike bones. Attached models are not searched.
std::optional<math::Vec3> find_named_bone_point(const skin::SkinnedModel& model, std::size_t slot,
                                                math::Vec3 reference);

// The strike point of the model attached in `slot`: its pieces in slot order,
// the first that has a strike bone giving the point. None without one.
std::optional<math::Vec3> find_attached_strike_point(const skin::SkinnedModel& model, std::size_t slot,
                                                     math::Vec3 reference);

// The strike point of one slot as one place: the model attached there, else
// the model's own piece.
std::optional<math::Vec3> find_strike_point(const skin::SkinnedModel& model, std::size_t slot, math::Vec3 reference);

// The ARROW01 point nearest `reference` over the model's own 26 pieces; on a
// tie the lower slot keeps it. Attached models are not searched.
std::optional<math::Vec3> find_arrow_point(const skin::SkinnedModel& model, math::Vec3 reference);

// The strike point of the weapon a strike slot names. For the weapon slots 4
// and 5: the model attached in that slot, then the ones attached in 4 and in
// 5, then the model's own pieces in that slot, in 5 and in 4 (the first hit
// counts). Any other slot: the model attached there, else its own piece.
std::optional<math::Vec3> strike_bone_point(const skin::SkinnedModel& model, std::uint64_t strike_slot,
                                            math::Vec3 reference);

}  // namespace vanto::skill
