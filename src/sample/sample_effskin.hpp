#pragma once
// The sample effect skins: the sword's glow, fade, afterimage trail and
// spark emitter (a single bundle for the sword's piece slot), and a
// two-slot effect-skin array; and the dye and enchant records of the sword's
// piece file. The record writers are shared with the tests.
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <utility>
#include <vector>

#include "data/subrec_types.hpp"
#include "platform/error.hpp"

namespace vanto::sample {

inline constexpr std::string_view kSampleSwordEffskin = "sample_sword.effskin";
// The mesh each of the sword's sparks is drawn with (in the model folder).
inline constexpr std::string_view kSampleSparkMesh = "spark.x";
inline constexpr std::string_view kSampleAuraEffskin = "sample_aura.effskin_a";
// The sword's piece slot in the sample characters.
inline constexpr std::uint32_t kSampleSwordSlot = 4;

// One bundle: the piece slot and its records.
using EffectSkinBundle = std::pair<std::uint32_t, std::vector<data::PieceEffect>>;
// A whole file: one bundle for ".effskin", slots of bundles (empty = absent)
// for ".effskin_a".
std::vector<std::uint8_t> effect_skin_file(const EffectSkinBundle& bundle);
std::vector<std::uint8_t> effect_skin_array_file(const std::vector<std::vector<EffectSkinBundle>>& slots);

// The sword's effect skin: a type-11 glow layer, a type-10 fade, a type-18
// trail of three snapshots on the idle clip and a type-6 spark emitter.
std::vector<data::PieceEffect> sample_sword_effect_records();
// The sword piece's own "usercolor" and "level" records.
std::vector<data::PieceEffect> sample_sword_piece_records();

// Writes data/effect/char under `root`.
Result<void> write_sample_effect_skins(const std::filesystem::path& root);

}  // namespace vanto::sample
