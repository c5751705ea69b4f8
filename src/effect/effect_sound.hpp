#pragma once
// Effect sounds: the named nodes of a group play their sound while the node
// is active, louder when near and panned to the side they are on, and stop
// when their window ends, when they run out or when the listener walks away.
#include <cstdint>
#include <string_view>
#include <unordered_map>

#include "math/math.hpp"

namespace vanto::effect {

struct EffectStore;

// Sounds farther than this from the listener are not played.
inline constexpr float kSoundHearingDistance = 100.0f;
// Beyond its radius a sound fades by this share of the radius per radius...
inline constexpr float kSoundFalloff = 0.2f;
// ...down to this volume.
inline constexpr float kSoundLeastVolume = 0.4f;
// Pan per unit to the side, and its bound.
inline constexpr float kSoundPanPerUnit = 80.0f;
inline constexpr int kSoundMostPan = 10000;
// The radius the mixer's queued entity sounds are played with.
inline constexpr float kEntitySoundRadius = 25.0f;

struct SoundPlacement {
    bool heard = false;
    float volume = 0;
    int pan = 0;
};
// Volume and pan of a sound at `at` for a listener at `ear` facing `forward`.
SoundPlacement place_sound(math::Vec3 at, float radius, math::Vec3 ear, math::Vec3 forward);

// Plays (or, when its key already plays, moves) one positional sound on the
// program's sound output for the shared listener; nothing without a listener
// or beyond hearing.
void play_sound_at(std::uint64_t key, std::string_view name, math::Vec3 at, float radius, bool loop);

// The key the voices of one cue play under: one per (instance, node), never 0.
std::uint64_t effect_cue_key(std::uint64_t instance_id, std::uint64_t node);

struct CueState {
    float last_time = 0;
    bool started = false;
    bool stopped = false;
    std::uint64_t pass = 0;  // the last pass that saw it
};

// The cues of a store's instances, by cue key.
struct CueStates {
    std::unordered_map<std::uint64_t, CueState> states;
    std::uint64_t pass = 0;
};

// One pass over the store's instances after the update: starts, moves and
// stops their cue sounds; the cues of instances that left are stopped.
void run_sound_cues(EffectStore& store);

}  // namespace vanto::effect
