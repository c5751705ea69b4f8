#pragma once
// Where the game hears from: once a frame the tick places the shared
// listener, which positional sounds (the effects' sound cues among them) are
// heard against, over the own character as the game camera looks at it.
#include "game/game_state.hpp"

namespace vanto::game {

// The camera's target stands this far above the own character's feet.
inline constexpr float kListenerHeight = 10.0f;

// Places the shared listener at the camera's target over the own character,
// facing along the camera's horizontal view direction.
void place_sound_listener(const GameState& state);

}  // namespace vanto::game
