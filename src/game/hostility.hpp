#pragma once
// Whether another player counts as an enemy of the own character: the one
// rule behind the enemy colour of name plates, the target panel's "ENEMY"
// label, the player menu's refusal and the skills' choice of who may be hit.
// It only gates the interface; the server decides what a blow does.
#include <cstdint>

namespace vanto::game {

struct GameState;

// True when the player may be attacked now. The own character, an id that is
// not in the player map and an unavailable player never are.
bool can_act_on_player(const GameState& state, std::uint32_t player_id);
// The same with the stage's owners found once, for a pass over many players.
struct HostilityFacts;
bool can_act_on_player(const GameState& state, const HostilityFacts& facts, std::uint32_t player_id);

}  // namespace vanto::game
