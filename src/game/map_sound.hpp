#pragma once
// The map's ambient sounds and the music of the quest-item effect. Once a
// frame, after the listener is placed, the map's emitters near the camera's
// target play on the environment channel, louder within their radius and
// panned across the view; looping ones follow the listener, the others sound
// again after their interval of in-range silence. The own character's
// quest-item effect may bring its own music, and its end brings the map's back.
#include <cstdint>

#include "math/math.hpp"

namespace vanto::game {

struct FieldPlayer;
struct GameState;

// An emitter sounds while the target is within its range plus this, on every axis.
inline constexpr float kEmitterRangeMargin = 40.0f;
// Beyond its radius an emitter fades by this share per radius, down to the least volume.
inline constexpr float kEmitterFalloff = 0.2f;
inline constexpr float kEmitterLeastVolume = 0.4f;
// Pan per unit across the view, and its bound either way.
inline constexpr float kEmitterPanPerUnit = 80.0f;
inline constexpr int kEmitterMostPan = 10000;
// The quest-item effect kinds that may bring their own music (bit k set).
inline constexpr std::uint32_t kMusicEffectKinds = 0xE5E;

// The key emitter `index` of the map `map_id` plays under.
std::uint64_t emitter_sound_key(std::uint64_t map_id, std::uint64_t index);

// Volume and pan of an emitter for the listener's target and eye.
struct EmitterPlacement {
    float volume = 0;
    int pan = 0;
};
EmitterPlacement place_emitter(math::Vec3 at, float radius, math::Vec3 target, math::Vec3 eye);

// Starts, keeps up and stops the map's emitters against the shared listener
// (read once under its lock, with the environment level); `dt` counts toward
// the interval of emitters in range and silent.
void update_map_sounds(GameState& state, float dt);

// A character's queued sounds are at full volume within this distance.
inline constexpr float kQueuedSoundRadius = 25.0f;
// Where the queued sounds come from, a part of their keys.
inline constexpr std::uint8_t kSoundFromOwn = 0;
inline constexpr std::uint8_t kSoundFromCreature = 1;
inline constexpr std::uint8_t kSoundFromPlayer = 2;

// Moves the frame events the actor's clips fired that name a sound file
// (".wav", any letter case) into its sound queue, as (clip, event, name);
// the other fired events are dropped. An actor without a model keeps its queue.
void queue_clip_sounds(FieldPlayer& actor);

// The key a character's sound request plays under: the same request of the
// same character always gets the same key, never 0.
std::uint64_t queued_sound_key(std::uint8_t source, std::uint32_t id, std::uint64_t first, std::uint64_t second);

// Plays an actor's queued sounds at its position, oldest first, and empties
// the queue; an actor without a model is left as it is.
void flush_queued_sounds(FieldPlayer& actor, std::uint8_t source, std::uint32_t id);

// The actors' queued sounds of this frame: the own character's, then the
// monsters' and NPCs' (by map key), then the other players'.
void play_queued_sounds(GameState& state);

// Changes the music when the own character's quest-item effect changes.
void update_effect_music(GameState& state);

}  // namespace vanto::game
