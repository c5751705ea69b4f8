#pragma once
// The own summons step of the game tick: the client walks its own summons to
// their attack targets and after their owner, and reports their moves and
// stops to the field server. It also ends every summon's appear effect.
#include <cstdint>

#include "math/math.hpp"
#include "net/session.hpp"

namespace vanto::game {

struct GameState;

// Appear effects end after this many seconds.
inline constexpr float kAppearEffectLife = 10.0f;
// Following: an idle owner is followed past the first distance, a walking one
// past the second; the summon keeps this far from its owner and runs to
// catch up beyond the last.
inline constexpr float kFollowIdleOwner = 40.0f;
inline constexpr float kFollowWalkingOwner = 30.0f;
inline constexpr float kFollowGap = 20.0f;
inline constexpr float kFollowRunDistance = 60.0f;
// Seconds between re-sent moves of a walking summon.
inline constexpr float kAttackMoveInterval = 0.5f;
inline constexpr float kFollowMoveInterval = 1.0f;
// Added to both body radii to give the reach of an attack.
inline constexpr float kSummonReachExtra = 4.0f;

// Walks the own summon's actor to `goal` and reports the move (4405); nothing
// goes out when no way leads there or the state is offline.
void move_own_summon(GameState& state, net::NetSession& session, std::uint32_t summon_id, math::Vec3 goal, bool run);
// Stops the own summon and reports where it stands (4407).
void stop_own_summon(GameState& state, net::NetSession& session, std::uint32_t summon_id);

// One frame of the step.
void run_own_summons(GameState& state, net::NetSession& session, float dt);

}  // namespace vanto::game
