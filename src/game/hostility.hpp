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

struct HostilityPass;
struct FieldPlayer;
struct PlayerStanding;
// The same with the owners' answers that hold for every player asked once,
// for a pass over many players (the name plates of a frame).
bool can_act_on_player(const GameState& state, const HostilityPass& pass, std::uint32_t player_id);
// For a player of the player map whose standing the pass has already asked
// (none: the neutral standing).
bool can_act_on_player(const GameState& state, const HostilityPass& pass, std::uint32_t player_id,
                       const FieldPlayer& player, const PlayerStanding& standing);

}  // namespace vanto::game
