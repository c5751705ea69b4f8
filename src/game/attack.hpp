#pragma once
// Attack results: hits, misses and swings the field server reports, applied
// to hit points, damage numbers, hit reactions and attack clips; and the own
// attack requests the auto-attack sends.
#include <cstdint>

#include "game/game_state.hpp"
#include "net/session.hpp"

namespace vanto::game {

// The own swing at a target; nothing is sent offline.
void send_attack_request(GameState& state, net::NetSession& session, std::uint32_t target_kind,
                         std::uint32_t target_id, std::uint32_t attack_number);
// The own attack ended (sent only when leaving a swing under way).
void send_attack_end(GameState& state, net::NetSession& session);
// A stop where the own character stands: the move request with its own
// position as both points.
void send_stop_request(GameState& state, net::NetSession& session);

}  // namespace vanto::game
