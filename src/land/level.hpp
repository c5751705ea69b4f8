#pragma once
// A map's level file (data/glogic/level/<name>): the world file it names, its
// gates, the creature spawn points and the effects placed in the map. The
// effect scan also runs over land file bytes.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/keys.hpp"
#include "land/subrec_world.hpp"
#include "math/math.hpp"
#include "platform/error.hpp"

namespace vanto::land {

// The scan stops listing effects at this many.
inline constexpr std::size_t kMaxPlacedEffects = 10000;
// A chain of effect records longer than this is not a well-formed list.
inline constexpr std::size_t kMaxEffectChainRecords = 10000;
// The largest distance of the matrix's last value from 1 still accepted (exclusive).
inline constexpr float kEffectMatrixTolerance = 0.001f;
// Bytes of the effect record's name field.
inline constexpr std::size_t kEffectNameField = 260;

struct SpawnPoint {
    std::uint32_t crow_id = 0;
    float x = 0, y = 0, z = 0;  // always finite
    friend bool operator==(const SpawnPoint&, const SpawnPoint&) = default;
};

struct PlacedEffect {
    std::string effect_file_name;  // as stored, letter case kept; ends in ".egp"
    math::Mat4 transform;          // row-vector convention; all values finite
};

struct LevelData {
    std::string world_file_name;
    std::vector<LandGate> gates;
    std::vector<SpawnPoint> spawn_points;
    std::vector<PlacedEffect> effects;
};

// Reads data/glogic/level/<level_name> under `client_root` (components matched
// without case) with the caller's data keys.
Result<LevelData> load_level_file(const std::filesystem::path& client_root, std::string_view level_name, const data::DataKeys& keys);

// The same over the file's bytes; `world_file_name` comes from the header read
// of the same bytes. For callers holding the file already (and the fuzzer).
Result<LevelData> load_level_bytes(std::span<const std::uint8_t> bytes, std::string_view level_name, const data::DataKeys& keys);

// Every placed-effect record in `bytes`, in file order; never fails. Each chain
// walk's outcome is remembered so a hostile range is walked once.
std::vector<PlacedEffect> scan_placed_effects(std::span<const std::uint8_t> bytes);

}  // namespace vanto::land
