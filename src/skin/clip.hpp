#pragma once
// What playback needs of a clip record, and where a clip's keys come from.
// The clip record itself is the one the clip-file readers fill.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/subrec_types.hpp"
#include "math/math.hpp"
#include "skin/model_file_records.hpp"

namespace vanto::skin {

// ---- the clip record (shape shared with the clip-file readers) ----
inline constexpr std::uint32_t kTicksPerSecond = 4800;
inline constexpr std::uint32_t kClipLoops = 0x10;

struct HitMark {
    unsigned piece_slot = 0;
    std::uint32_t value = 0;
    std::uint32_t tick = 0;
    friend bool operator==(const HitMark&, const HitMark&) = default;
};

struct AnimationTrack {
    bool bound = false;
    std::uint32_t bone_index = 0;
    std::string bone_name;
    std::vector<data::PackedKey> keys;  // ascending ticks
};

using FrameEvent = AnimationEffect;

struct AnimationClip {
    std::string name;
    std::string second_name;
    std::vector<HitMark> hit_marks;
    std::vector<data::SingleEffect> effects;
    std::vector<FrameEvent> frame_events;
    std::uint32_t flags = 0;
    std::uint32_t start_tick = 0;
    std::uint32_t end_tick = 0;
    std::uint32_t spare_value = 0;
    std::uint32_t frame_length = 0;
    std::uint32_t kind = 0;
    std::uint32_t sub_kind = 0;
    std::uint32_t version = 0;
    std::vector<AnimationTrack> first_tracks;
    std::vector<AnimationTrack> second_tracks;
    bool keys_loaded = false;
};

struct ClipKeys {
    std::vector<AnimationTrack> first_tracks;
    std::vector<AnimationTrack> second_tracks;
};
// ---- end of the shared shape ----

inline bool clip_loops(const AnimationClip& clip) { return (clip.flags & kClipLoops) != 0; }

// The rotation a packed key holds (w is never negative).
math::Quat unpack_key_rotation(std::uint32_t xy, std::uint32_t zw);

// Where a clip's keys come from when it is first started. Answers the two
// track lists, or null when the clip has no keys.
class ClipKeySource {
public:
    virtual ~ClipKeySource() = default;
    virtual std::shared_ptr<const ClipKeys> load_clip_keys(const AnimationClip& clip) = 0;
};

}  // namespace vanto::skin
