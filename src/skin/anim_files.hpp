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
#include "skin/library.hpp"
#include "skin/model_file_records.hpp"

namespace vanto::skin {

inline constexpr std::string_view kAnimLogTarget = "VantoClient::skin::anim";
inline constexpr std::uint32_t kTicksPerSecond = 4800;
// A configuration always stores this many hit-mark entries, used or not.
inline constexpr std::uint32_t kClipHitMarkEntries = 9;
inline constexpr std::size_t kClipFixedNameSize = 128;
// Configurations and containers above this version are scrambled after the header.
inline constexpr std::uint32_t kLastPlainAnimVersion = 0x1FF;
// Bit 0x10 of a clip's flags: the clip loops.
inline constexpr std::uint32_t kClipLoops = 0x10;

struct HitMark {
    unsigned piece_slot = 0;
    std::uint32_t value = 0;
    std::uint32_t tick = 0;
    friend bool operator==(const HitMark&, const HitMark&) = default;
};

// The keys of one bone of a clip. `bound` and `bone_index` are set when the clip
// is bound to a skeleton; unbound tracks pose nothing.
struct AnimationTrack {
    bool bound = false;
    std::uint32_t bone_index = 0;
    std::string bone_name;
    std::vector<data::PackedKey> keys;  // ascending ticks
};

// One clip of a model. Ticks count kTicksPerSecond per second.
struct AnimationClip {
    std::string name;         // also names the key container
    std::string second_name;  // kept
    std::vector<HitMark> hit_marks;           // at most 9, each within start..end
    std::vector<data::SingleEffect> effects;  // the clip's single effects
    std::vector<FrameEvent> frame_events;     // at most 10
    std::uint32_t flags = 0;                  // kClipLoops; bit 0 always clear
    std::uint32_t start_tick = 0;
    std::uint32_t end_tick = 0;
    std::uint32_t spare_value = 0;  // kept
    std::uint32_t frame_length = 0;  // ticks per frame step
    std::uint32_t kind = 0;
    std::uint32_t sub_kind = 0;
    std::uint32_t version = 0;
    std::vector<AnimationTrack> first_tracks;
    std::vector<AnimationTrack> second_tracks;
    bool keys_loaded = false;
};

// The two track lists of a key container; the model's clip takes copies.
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

// The key tracks of `clip` from "<clip name stem>.bin", or null; read once per
// lower-cased clip name. A missing or damaged container warns once and is
// remembered.
std::shared_ptr<const ClipKeys> load_clip_keys(ModelLibrary& library, const AnimationClip& clip);

}  // namespace vanto::skin
