#pragma once
// Effect-skin files (.effskin, .effskin_a): bundles of the effect blocks that
// pieces carry, read with the piece reader.
#include <cstdint>
#include <string_view>
#include <vector>

#include "data/sfile.hpp"
#include "data/subrec_types.hpp"
#include "platform/error.hpp"

namespace vanto::skin {

inline constexpr std::uint32_t kMaxEffectArraySlots = 128;
inline constexpr std::uint32_t kMaxEffectBundleKind = 25;
inline constexpr std::uint32_t kMaxEffectBundleBlobs = 256;

struct EffectBundle {
    std::uint32_t bundle_kind = 0;
    std::vector<data::PieceEffect> effects;
};

// A whole effect-skin file: an array of bundle slots when the name ends in
// ".effskin_a" (any letter case), otherwise one bundle.
Result<std::vector<EffectBundle>> read_effect_skin_array(std::vector<std::uint8_t> bytes, std::string_view name, const data::DataKeys& keys);
Result<EffectBundle> read_effect_bundle(data::SerialFile& file);

}  // namespace vanto::skin
