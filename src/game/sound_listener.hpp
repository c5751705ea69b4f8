#pragma once
// Where the game hears from: once a frame the tick places the shared
// listener, which positional sounds (the effects' sound cues and the map's
// emitters among them) are heard against: its target over the own character
// and its eye where the game camera orbits.

namespace vanto::game {

struct GameState;

// The camera's target stands this far above the own character's feet.
inline constexpr float kListenerHeight = 10.0f;
// The eye stays this far above the ground under it...
inline constexpr float kListenerEyeOverGround = 6.0f;
// ...and this far above the own character's feet.
inline constexpr float kListenerEyeOverFeet = 2.0f;

// Places the shared listener: the target over the own character, the eye on
// the camera's orbit, kept above the ground, and the view along the camera's
// yaw. Takes the listener's lock once.
void place_sound_listener(const GameState& state);

}  // namespace vanto::game
