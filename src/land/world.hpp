#pragma once
// The sections of a map's land file that describe its atmosphere and sounds:
// the weather block with its rain settings and the fog and pieces section. The
// land file reader calls them at the offsets its header gives.
#include <cstdint>
#include <optional>
#include <vector>

#include "data/sfile.hpp"
#include "land/land_records.hpp"
#include "land/subrec_world.hpp"
#include "platform/error.hpp"

namespace vanto::land {

// Fog further than this counts as the map's own fog in the oldest fog block.
inline constexpr float kOldFogEnabledBeyond = 1100.0f;

// The weather block at the read position (version, size, data, rain settings).
// A version or size this client does not know gives the defaults once its size
// is skipped.
Result<LandWeather> read_weather_block(data::SerialFile& file);

// The fog and pieces section at the read position. `fog` is set once the fog
// block is read, so an error in the trailer or the piece block leaves it set;
// piece placements read before an error stay in `pieces`. Land files of
// versions 0x112 to 0x114 keep a piece block here.
Result<void> read_fog_section(data::SerialFile& file, std::uint32_t land_version, std::optional<LandFog>& fog,
                              std::vector<PieceInstance>& pieces);

}  // namespace vanto::land
