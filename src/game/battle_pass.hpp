#pragma once
// The battle-pass replies: every answer to a check, activate or claim
// request, and the record the server sends unasked. An answer is taken only
// for the pending request (or unasked); it sets the window's status line and
// stores or merges the record the window draws.
#include <string_view>

#include "net/progress_wire.hpp"

namespace vanto::game {

struct GameState;
class GameEvents;

// The status line of a result code.
std::string_view battle_pass_status_text(std::uint32_t result);

void handle_battle_pass_reply(GameState& state, net::BattlePassRecord record);

void register_battle_pass_events(GameEvents& events);

}  // namespace vanto::game
