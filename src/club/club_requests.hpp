#pragma once
// The club requests the player starts, each checked on the client first. A
// request the client can already see fail is not sent: a notice with the
// server's own text key says why instead. These checks only spare requests;
// the server decides every one of them again.
#include <cstdint>
#include <span>
#include <string_view>

#include "club/club_state.hpp"

namespace vanto::game {
struct GameState;
}
namespace vanto::net {
struct NetSession;
}

namespace vanto::club {

// The actions of perform_club_action: the low byte of a question code.
enum ClubAction : std::uint8_t {
    kActionExpel = 0,
    kActionLeave = 1,
    kActionHandOver = 2,
    kActionDissolve = 3,
    kActionCancelDissolve = 4,
    kActionAllianceExpel = 5,
    kActionAllianceLeave = 6,
    kActionAllianceDisband = 7,
    kActionArmistice = 8,
    kActionSurrender = 9,
    kActionInvite = 10,
    kActionAllianceInvite = 11,
    kActionAnswerJoin = 12,
    kActionAnswerAlliance = 13,
    kActionAnswerMastership = 14,
    kActionAnswerBattle = 15,
    kActionAnswerArmistice = 16,
};

// The 64-bit code of a question's answer: the question code in the low 16
// bits, the target in the high 32.
constexpr std::uint64_t club_action_code(std::uint32_t question_code, std::uint32_t target) {
    return std::uint64_t{target} << 32 | (question_code & 0xFFFFu);
}

void request_club_create(game::GameState& state, ClubState& club, net::NetSession& session, std::uint32_t npc_id,
                         std::string_view name);
void request_club_rank_up(game::GameState& state, ClubState& club, net::NetSession& session, std::uint32_t npc_id);
void request_club_battle(game::GameState& state, ClubState& club, net::NetSession& session,
                         std::uint32_t target_field_id, std::int32_t minutes, bool alliance);
// `answer` 1 yes or OK, 0 no or cancel. Actions 0 to 11 do nothing on 0;
// the answers to the server's questions (12 to 16) are sent either way.
void perform_club_action(game::GameState& state, ClubState& club, net::NetSession& session, std::uint64_t code,
                         std::uint8_t answer);
// Nothing is sent when closing while the window is still marked open or
// while the world map is open.
void send_club_window_subscription(game::GameState& state, ClubState& club, net::NetSession& session, bool open);
// Exactly 176 pixels, else nothing is sent.
void upload_club_badge(net::NetSession& session, std::span<const std::uint32_t> pixels);
// Any of "~!@#$%^&*+|:?><,.;[]{}()", LF, tab, CR, backslash, apostrophe,
// double quote or space; characters outside ASCII never are.
bool has_forbidden_club_name_char(std::string_view text);

}  // namespace vanto::club
