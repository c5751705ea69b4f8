#pragma once
// Animation set files: the clip configuration "<stem>.cfg" (names, timing, kind,
// hit marks, effects, frame events) and the key container "<stem>.bin" (the bone
// key tracks), the clip record they fill and the library caches of both.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/keys.hpp"
#include "data/sfile.hpp"
#include "data/subrec_types.hpp"
#include "platform/error.hpp"
#include "skin/clip.hpp"
#include "skin/library.hpp"
#include "skin/model_file_records.hpp"

namespace vanto::skin {

inline constexpr std::string_view kAnimLogTarget = "VantoClient::skin::anim";
// A configuration always stores this many hit-mark entries, used or not.
inline constexpr std::uint32_t kClipHitMarkEntries = 9;
inline constexpr std::size_t kClipFixedNameSize = 128;
// Configurations and containers above this version are scrambled after the header.
inline constexpr std::uint32_t kLastPlainAnimVersion = 0x1FF;

// The two track lists of a key container.
struct ClipKeys {
    std::vector<AnimationTrack> first_tracks;
    std::vector<AnimationTrack> second_tracks;
};

// A clip configuration: header version at offset 128, body from 132. A failure
// inside the effect part only logs at debug level and leaves the effects empty.
Result<AnimationClip> read_clip_config_bytes(std::vector<std::uint8_t> bytes, std::string_view name,
                                             const data::DataKeys& keys);
// A key container named `name` (the name decides its scrambling).
Result<ClipKeys> read_clip_keys_bytes(std::vector<std::uint8_t> bytes, std::string_view name,
                                      const data::DataKeys& keys);

// The configuration "<stem>.cfg" of an animation name of a character record, or
// null; read once per lower-cased name. A missing file is quiet, a damaged one
// warns once; both are remembered.
std::shared_ptr<const AnimationClip> read_clip_configuration(ModelLibrary& library, std::string_view animation_name);

// A copy of `clip` with the key tracks of "<clip name stem>.bin" and keys_loaded
// set, or null; read once per lower-cased clip name. A missing or damaged
// container warns once and is remembered.
std::shared_ptr<const AnimationClip> load_clip_keys(ModelLibrary& library, const AnimationClip& clip);

}  // namespace vanto::skin
