#pragma once
// The animation clip record a model plays: its configuration (names, timing,
// kind, hit marks, frame events) and, once its key file was read, the two
// lists of bone key tracks.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "math/math.hpp"
#include "skin/model_file_records.hpp"

namespace vanto::skin {

// Clip times, events, hit marks and key times all count in these.
inline constexpr float kTicksPerSecond = 4800.0f;
// Flag bit of a clip that starts again after its end.
inline constexpr std::uint32_t kClipLoops = 0x10;

// One key of a track; the same 36 bytes in memory and in the key files.
struct AnimationKey {
    std::uint32_t tick = 0;
    math::Vec3 scale{1, 1, 1};
    math::Vec3 translation{};
    std::uint32_t rotation_xy = 0x7FFF7FFF;  // x high, y low
    std::uint32_t rotation_zw = 0x7FFFFFFF;  // z high, w low
};
static_assert(sizeof(AnimationKey) == 36);

// The rotation a packed key holds (w is never negative).
math::Quat unpack_key_rotation(std::uint32_t xy, std::uint32_t zw);

// The keys of one bone, ascending by tick.
struct AnimationTrack {
    bool bound = false;
    std::size_t bone = 0;
    std::string bone_name;
    std::vector<AnimationKey> keys;
};

// A tick of the clip where a hit lands, and the piece slot that strikes.
struct HitMark {
    std::uint64_t piece_slot = 0;
    std::uint32_t value = 0;
    std::uint32_t tick = 0;
};

// An effect started with the clip.
struct ClipEffect {
    std::array<std::string, 3> names;
    math::Mat4 transform = math::Mat4::identity();
    std::array<std::uint32_t, 4> values{};
};

struct AnimationClip {
    std::string name;
    std::string second_name;
    std::vector<HitMark> hit_marks;
    std::vector<ClipEffect> effects;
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

    bool loops() const { return (flags & kClipLoops) != 0; }
};

}  // namespace vanto::skin
