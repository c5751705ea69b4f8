#include "game/attack.hpp"

#include "game/movement.hpp"
#include "net/combat_wire.hpp"

namespace vanto::game {

void send_attack_request(GameState& state, net::NetSession& session, std::uint32_t target_kind,
                         std::uint32_t target_id, std::uint32_t attack_number) {
    if (state.offline) return;
    net::send_attack_request(session, target_kind, target_id, attack_number);
}

void send_attack_end(GameState& state, net::NetSession& session) {
    if (state.offline) return;
    net::send_attack_end(session);
}

void send_stop_request(GameState& state, net::NetSession& session) {
    if (state.offline) return;
    send_move_request(session, own_move_flags(state), state.own_actor.position, state.own_actor.position);
}

}  // namespace vanto::game
