#pragma once
// What the player asks of the battlefields: register, cancel and rejoin
// with the local checks that spare the server a message it would refuse
// (the server decides), and the leave requests of the ranking popups.
// None changes the registration: only the server's answer does.
#include <cstdint>
#include <string_view>
#include <vector>

#include "battle/battle_state.hpp"
#include "net/chat_wire.hpp"

namespace vanto::game {
struct GameState;
}
namespace vanto::net {
struct NetSession;
}

namespace vanto::battle {

// The own character's values the requests and the feedback read.
struct OwnBattleValues {
    std::uint32_t character_id = 0;  // the database id
    std::uint32_t field_id = 0;      // its id in field events
    std::uint16_t level = 0;
    std::uint16_t school = kNoSchool;
    std::uint64_t contribution = 0;
    bool dead = false;
};
OwnBattleValues own_battle_values(const game::GameState& state);

// A game-text line in the chat log.
void post_battle_line(game::GameState& state, std::string_view key, std::vector<net::NoticePart> args = {});

// The battle buttons of the three pages.
void request_zurodiv_register(game::GameState& state, BattleState& battle, net::NetSession& session);
void request_schoolwars_register(game::GameState& state, BattleState& battle, net::NetSession& session);
void request_ctf_register(game::GameState& state, BattleState& battle, net::NetSession& session, std::uint16_t team);

// The TOP ranking popup closed: the leave of the battlefield its rows are of.
void leave_battlefield_from_ranking(game::GameState& state, BattleState& battle, net::NetSession& session);
// The Capture the Flag result popup closed: inside the battle, the leave and its wait.
void leave_ctf_from_result(game::GameState& state, BattleState& battle, net::NetSession& session);

}  // namespace vanto::battle
