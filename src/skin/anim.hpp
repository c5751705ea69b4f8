#pragma once
// Animation playback of a skinned model: which clip plays and where it
// stands, the clip it blends away from, the overlay clip, and the frame events
// that fired; then the pose sampled from them into the bones' world matrices.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "math/math.hpp"
#include "skin/clip.hpp"
#include "skin/skeleton.hpp"

namespace vanto::skin {

struct ModelLibrary;
struct SkinnedModel;

struct ClipSlot {
    bool present = false;
    std::size_t clip = 0;
    std::size_t event_cursor = 0;
    float time = 0;  // ticks
    std::uint8_t finished = 0;
    std::uint8_t hold = 0;
};

struct OverlaySlot {
    bool present = false;
    std::size_t clip = 0;
    float time = 0;
};

struct FiredEvent {
    std::size_t clip = 0;
    std::size_t event = 0;
    std::string name;
    friend bool operator==(const FiredEvent&, const FiredEvent&) = default;
};

// A group of events that fires while this many wait untaken is dropped.
inline constexpr std::size_t kFiredEventLimit = 16;
// Blend factor gained per second after a clip change (1/7 s blends).
inline constexpr float kBlendRate = 7.0f;

struct HitMarkTime {
    float seconds = 0;
    std::uint64_t piece_slot = 0;
    std::uint32_t value = 0;
    std::uint32_t tick = 0;
};

// Picks the first clip of that kind and sub-kind and makes it current (the
// same clip is never restarted). False when none has it: the current clip
// then reports finished.
bool select_animation_clip(SkinnedModel& model, std::uint32_t kind, std::uint32_t sub_kind);
// Makes clip `index` current from its start; the old current clip becomes
// the blend source.
void make_clip_current(SkinnedModel& model, std::size_t index);
// The same, then the current clip's keys loaded through the library's
// clip-key cache on first use (none: the clip plays without posing).
bool start_animation_clip(SkinnedModel& model, ModelLibrary& library, std::uint32_t kind, std::uint32_t sub_kind);
// Plays the model's current clip again from its start: the first clip of the
// current one's kind and sub-kind is made current at its start tick, its
// events fire again and the play counter rises. A held clip stays held (a
// body on the ground is not stood up). False when no clip is current.
bool restart_current_clip(SkinnedModel& model, ModelLibrary& library);
// Loads the keys of clip `index` when they are not loaded and binds its
// tracks to the model's bones.
void ensure_clip_keys(SkinnedModel& model, ModelLibrary& library, std::size_t index);

// The random draw of the overlay clip: one step of a 64-bit linear
// congruential generator per draw, seeded once per run by its owner.
struct OverlayRandom {
    std::uint64_t state = 0;
    std::uint64_t next();
};
// Plays one of the model's clips of kind 11, sub-kind 0, drawn at random, as
// its overlay clip; nothing while an overlay plays or when none has that kind.
void play_random_overlay_clip(SkinnedModel& model, ModelLibrary& library, OverlayRandom& random);

// Moves the model, its attached models and their events on by `seconds`.
void advance_character_animation(SkinnedModel& model, float seconds);

// The events fired since the last call, oldest first; the queue is left empty.
// Whoever advances a model takes them every frame, or the queue fills and
// later events are lost.
std::vector<FiredEvent> take_fired_events(SkinnedModel& model);

// The current clip's hit marks in seconds from its start, or one mark timed
// from `preferred` and `fallback` when there is no model or no mark.
std::vector<HitMarkTime> events_to_seconds(const SkinnedModel* model, float preferred, float fallback);

// ---- pose ----

// Writes one bone's pose (or blend pose) from the track's key at `time`.
void sample_track(const AnimationTrack& track, std::vector<SkinBone>& bones, float time, bool into_blend);
// Writes one bone's overlay rotation: the key at `time` relative to the first key.
void sample_overlay_track(std::vector<SkinBone>& bones, float time, const AnimationTrack& track);
// Blends, composes and multiplies bone `bone` and its children.
void update_bone_matrices(Skeleton& skeleton, std::size_t bone, const math::Mat4& parent, float blend_factor);
// Poses the model's skeleton from its playback state under `parent` (the
// model's world matrix); clears the blend source once the blend is complete.
void sample_skeleton_pose(SkinnedModel& model, const math::Mat4& parent);

}  // namespace vanto::skin
