#pragma once
// The level files of the sample client and the pieces tests build level and land
// bodies from: spawn records, gates and placed-effect lists.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "data/keys.hpp"
#include "platform/error.hpp"

namespace vanto::sample {

// One spawn record. The body is as long as the version's layout needs (crow id
// and position in place, the rest zero) unless `body_size` says otherwise.
struct LevelSpawnRecord {
    std::uint32_t version = 0x200;
    std::uint32_t crow_id = 0;
    std::array<float, 3> position{};
    std::optional<std::uint32_t> body_size;
};

// One gate, written as a version-0x102 gate record.
struct LevelGateRecord {
    std::string name;
    std::uint32_t gate_id = 0;
    std::array<float, 3> corner1{};
    std::array<float, 3> corner2{};
    std::uint32_t flags = 0;       // 2: a move gate
    std::uint32_t target_map = 0;  // where a move gate leads
};

// One placed-effect record: 9 floats (version 0x100: translation, rotation in
// degrees, scale) or 16 (the matrix row by row). The size field is the one the
// version takes unless `size_field` says otherwise.
struct PlacedEffectRecord {
    std::uint32_t version = 0x101;
    std::string name;
    std::vector<float> floats;
    std::optional<std::uint32_t> size_field;
};

struct LevelFileSpec {
    std::uint32_t file_version = 0x200;
    std::uint32_t head_version = 0x102;
    std::string world_file;
    // Whole spawn records (continuation flag included); the list end is added.
    std::vector<std::vector<std::uint8_t>> spawn_records;
    std::vector<LevelGateRecord> gates;
    // Bytes after the gate list: effect lists and whatever else the map keeps.
    std::vector<std::uint8_t> tail;
};

std::vector<std::uint8_t> level_spawn_record(const LevelSpawnRecord& record);
// The record from its version field to its continuation flag, flag included.
std::vector<std::uint8_t> placed_effect_record(const PlacedEffectRecord& record, bool more);
// A list: u32 1, u32 byte length, then the records with their flags.
std::vector<std::uint8_t> placed_effect_list(std::span<const PlacedEffectRecord> records);

// The whole file, body scrambled with the level encode type. Fails when `keys`
// lack that table.
Result<std::vector<std::uint8_t>> level_file(const LevelFileSpec& spec, const data::DataKeys& keys);

// The level file of sample map 2/0.
inline constexpr std::string_view kSampleFieldLevel = "sample_field.lev";
inline constexpr std::string_view kSampleFieldWorld = "sample_field.wld";
LevelFileSpec sample_field_level();
// The level file of sample map 3/0: the Cave Bats' spawns and a gate back to
// the field, on the field's world.
inline constexpr std::string_view kSampleTownLevel = "sample_town.lev";
LevelFileSpec sample_town_level();

// Writes <root>/data/glogic/level/<file> for the sample maps that have one.
Result<void> write_sample_levels(const std::filesystem::path& root, const data::DataKeys& keys);

}  // namespace vanto::sample

namespace vanto::sample {

// Land-file sections the sample worlds carry; the land-file writer places them.
struct WeatherSpec {
    std::uint32_t flags = 0x11;  // rain with thunder
    float wind_strength = 3.0f;
    std::array<float, 3> wind_direction{1, 0, 0};
    std::optional<std::array<std::uint32_t, 7>> rain;  // version-0x104 words, drop count first
};
// A version-0x102 weather block, with its rain settings when `rain` is set.
std::vector<std::uint8_t> weather_block(const WeatherSpec& spec);

struct FogSpec {
    bool present = true;
    std::uint32_t colour = 0x336699;  // 0x..RRGGBB
    float start = 100.0f;
    float end = 900.0f;
    bool enabled = true;
};
// A fog and pieces section holding a version-0x109 fog block and no trailer.
std::vector<std::uint8_t> fog_section(const FogSpec& spec);

}  // namespace vanto::sample

namespace vanto::sample {

struct SoundSpec {
    std::string name;
    std::array<float, 3> position{};
    float min_range = 10;
    float max_range = 50;
    float interval = 5;
    bool looped = false;
};
// A sound list: list version 100, the given record version and name form
// (100: 256-byte field, 101: length-prefixed).
std::vector<std::uint8_t> sound_list(std::span<const SoundSpec> sounds, std::uint16_t record_version = 100,
                                     std::uint16_t name_form = 101);
// The music tail a land file ends with.
std::vector<std::uint8_t> music_tail(std::string_view name);

}  // namespace vanto::sample

#include "land/camani.hpp"

namespace vanto::sample {

struct CameraEntrySpec {
    std::uint32_t type = 258;  // 256, 257 or 258
    land::CameraAnimation animation;
};
// A track as stored: the four key lists, no nested track, the name (has_name 0
// when `name_flag` is false).
std::vector<std::uint8_t> camera_track_bytes(const land::CameraTrack& track, bool name_flag = true);
// The camera animation list (marker, count, entries) a land file keeps just
// before the 4 bytes that precede its gate list.
std::vector<std::uint8_t> camera_animation_list(std::span<const CameraEntrySpec> entries);

}  // namespace vanto::sample
