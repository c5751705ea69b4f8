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

#include <span>
#include <string>

namespace vanto::land {

// The most sound records a sound list may hold, and the longest name of the
// length-prefixed name form.
inline constexpr std::uint32_t kMaxMapSounds = 4096;
inline constexpr std::uint32_t kMaxMapSoundName = 1024;
// The longest music name the end of a land file may carry.
inline constexpr std::uint32_t kMaxMusicNameLength = 300;

// One sound emitter placed in a map.
struct MapSound {
    std::string name;  // the ".wav" file as stored, printable ASCII
    Vec3 position;
    float min_range = 0;
    float max_range = 0;  // never below min_range
    float interval = 0;   // seconds between plays when not looped
    bool looped = false;
    friend bool operator==(const MapSound&, const MapSound&) = default;
};

// The bytes of a text field up to its first NUL (all of them without one) as
// Latin-1, with leading and trailing whitespace removed.
std::string latin1_to_trimmed_string(std::span<const std::uint8_t> bytes);

// The first valid sound list anywhere in `bytes`; empty when there is none.
std::vector<MapSound> find_map_sounds(std::span<const std::uint8_t> bytes);

// The music name stored at the very end of `bytes`; empty when there is none.
std::string find_music_name(std::span<const std::uint8_t> bytes);

}  // namespace vanto::land

#include "land/camani.hpp"

namespace vanto::land {

// The camera list is looked for this far before the gate list, at most.
inline constexpr std::uint64_t kCameraListSearchSpan = 4194304;
inline constexpr std::uint32_t kMaxCameraAnimations = 64;

// Where the camera animation list that ends 4 bytes before `gate_position`
// starts (its marker), the candidate nearest the gate list winning; none when
// there is no such list. Each entry chain is walked once per search.
std::optional<std::uint64_t> find_camera_list(std::span<const std::uint8_t> bytes, std::uint64_t gate_position);

// The camera animations stored before the gate list at `gate_position` (a file
// offset); empty when there is no list. An error in an entry discards them all.
Result<std::vector<CameraAnimation>> read_camera_animations(data::SerialFile& file, std::uint64_t gate_position);

}  // namespace vanto::land
