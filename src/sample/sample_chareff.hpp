#pragma once
// The character effects the sample pieces wear, as stored effect records: the
// sword's glow on its first strike point and its trail between both strike
// points, the body's sparkling lines between arm bones and its embers above
// the shoulders, and a chest emitter for an effect skin.
#include <array>
#include <string_view>
#include <vector>

#include "data/subrec_types.hpp"

namespace vanto::sample {

// The sword's named points where its effects hang, in the blade's own frame.
inline constexpr std::string_view kSwordStrikeA = "STRIKE01";
inline constexpr std::string_view kSwordStrikeB = "STRIKE02";
inline constexpr std::array<float, 3> kSwordStrikeAAt{0, 1.5f, 0};
inline constexpr std::array<float, 3> kSwordStrikeBAt{0, 6, 0};
inline constexpr std::string_view kSwordGlowGroup = "sword_glow.egp";

// A group on STRIKE01 (always shown, scale 1, life 2) and a 0.3 s trail from
// STRIKE01 to STRIKE02, both of version 0x106.
std::vector<data::PieceEffect> sample_sword_char_effects();
// Bone lines between the arms (version 0x102) and four ember points (version
// 0x102, a 2 x 2 sheet).
std::vector<data::PieceEffect> sample_body_char_effects();
// Particles rising from the chest bone.
data::PieceEffect sample_chest_particles();

}  // namespace vanto::sample
