#pragma once
// The sample character: a humanoid skeleton, its meshes (two of them in
// scrambled .mxf containers), character, piece and attached-bone files in
// several versions, and the clip configurations and key files of the clips
// the lobby and movement use. The writers of each file kind are shared with the
// tests and benchmarks, which build their own variations with them.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "data/keys.hpp"
#include "data/subrec_types.hpp"
#include "platform/error.hpp"

namespace vanto::sample {

using ModelBytes = std::vector<std::uint8_t>;

// The character files the class constants name for male and female classes.
inline constexpr std::string_view kSampleMaleChf = "sample_m.chf";
inline constexpr std::string_view kSampleFemaleChf = "sample_w.chf";
inline constexpr std::string_view kSampleSkeleton = "sample_human.x";

struct ChfSpec {
    std::uint32_t version = 0x200;  // 0x103, 0x104, 0x106-0x108 or 0x200
    std::string skeleton;
    std::vector<std::string> pieces;  // by slot; empty = none
    std::vector<std::string> animations;
    float scale = 1.0f, height = 20.0f, radius = 7.0f;
    std::array<float, 3> box_max{7, 20, 7}, box_min{-7, 0, -7};
    bool flag = false;
};
// Also the attached-bone character file (.abf) for versions 0x101 and 0x200.
Result<ModelBytes> chf_file(const ChfSpec& spec, const data::DataKeys& keys);
Result<ModelBytes> abf_file(const ChfSpec& spec, const data::DataKeys& keys);

struct CpsSpec {
    std::uint32_t version = 0x110;  // 0x104-0x107, 0x108-0x110, 0x112-0x117, 0x200, 0x201
    std::string mesh, container, texture;
    std::uint32_t slot_code = 0;
    std::uint32_t weapon_code = 0;
    std::vector<std::string> traces;  // named points, at the origin unless `trace_at` places them
    // The first traces' positions, in the mesh's own space; such a point is
    // weighted whole to the container's first bone.
    std::vector<std::array<float, 3>> trace_at{};
    std::vector<data::PieceEffect> records{};  // typed records, payloads as stored
};
Result<ModelBytes> cps_file(const CpsSpec& spec, const data::DataKeys& keys);

struct AblSpec {
    std::uint32_t version = 0x200;  // 0x100, 0x101 or 0x200
    std::string attached, piece, bone;
    std::uint32_t slot_code = 0;
    std::uint32_t weapon_code = 0;
};
Result<ModelBytes> abl_file(const AblSpec& spec, const data::DataKeys& keys);

struct HitSpec {
    std::uint32_t type = 0, value = 0, tick = 0;
};
// An effect a clip plays from its start tick on, at a bone.
struct ClipEffectSpec {
    std::string group;
    std::string bone{};
    std::uint32_t flags = 1;
    std::uint32_t start = 0;
    float scale = 0;
};

struct CfgSpec {
    std::uint32_t version = 0x108;  // 0x101-0x115 or 0x200
    std::string name;               // the clip's name: its key file is "<stem>.bin"
    std::uint32_t flags = 0x10, start = 0, end = 4800, frame = 160, kind = 0, sub_kind = 0;
    std::vector<HitSpec> hits;  // at most 9
    std::vector<std::pair<std::string, std::uint16_t>> events;  // at most 10
    std::vector<ClipEffectSpec> effects;  // single effects
};
Result<ModelBytes> cfg_file(const CfgSpec& spec, const data::DataKeys& keys);

// A key container of `version` for `file_name` (a name holding "v2-1" is
// scrambled as such) with one track per bone: a key at `start` and at `end`.
// Version 0x100 stores key frames (matrices); later versions packed keys.
Result<ModelBytes> key_file(std::string_view file_name, std::uint32_t version, const std::vector<std::string>& bones,
                            std::uint32_t start, std::uint32_t end, const data::DataKeys& keys);

// The bones of the sample skeleton, parents first.
std::vector<std::string> sample_bone_names();

// "<CLASS>.SKINFILE <file>" lines for the class constants, one per class.
std::string sample_skin_file_constants();

// Writes data/skeleton, data/skin, data/skinobject and data/animation under
// `root`. Fails when `keys` lacks a table or the [mxf] constants the files need.
Result<void> write_sample_models(const std::filesystem::path& root, const data::DataKeys& keys);

}  // namespace vanto::sample
