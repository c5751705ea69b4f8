#include "battle/battle_requests.hpp"

#include "game/game_state.hpp"
#include "game/sinks.hpp"
#include "net/battle_wire.hpp"

namespace vanto::battle {

namespace m = net::battle_msg;

OwnBattleValues own_battle_values(const game::GameState& state) {
    OwnBattleValues v;
    v.character_id = state.own_info ? state.own_info->character_id : state.own_id;
    v.field_id = state.own_id;
    v.level = state.player_state.level;
    if (state.own_info) {
        v.school = state.own_info->school;
        v.contribution = state.own_info->contribution_points;
    }
    v.dead = state.own_actor.dead != 0;
    return v;
}

void post_battle_line(game::GameState& state, std::string_view key, std::vector<net::NoticePart> args) {
    game::post_game_text_line(state.pending_system_lines, key, std::move(args));
}

namespace battle_requests_detail {

bool open_phase(std::uint8_t phase) { return phase == kPhaseRegistration || phase == kPhaseBattle; }

}  // namespace battle_requests_detail

void request_zurodiv_register(game::GameState& state, BattleState& battle, net::NetSession& session) {
    const ZurodivState& z = battle.zurodiv;
    if (!battle_requests_detail::open_phase(z.phase)) return post_battle_line(state, "ZURODIV_REGISTER_FB_NOTPOSSIBLE");
    if (z.channel != 0) return post_battle_line(state, "ZURODIV_REGISTER_FB_INVALID_CHANNEL");
    const OwnBattleValues own = own_battle_values(state);
    if (!z.registered) return net::send_zurodiv_register(session, own.character_id, own.level, 1);
    if (z.phase == kPhaseRegistration) return net::send_zurodiv_register(session, own.character_id, own.level, 0);
    if (battle.flags.zurodiv_in_battle) return post_battle_line(state, "ZURODIV_REJOIN_FB_INBATTLE");
    net::send_battle_character(session, m::kZurodivRejoin, own.character_id);
}

void request_schoolwars_register(game::GameState& state, BattleState& battle, net::NetSession& session) {
    const SchoolWarsState& sw = battle.schoolwars;
    if (!battle_requests_detail::open_phase(sw.phase))
        return post_battle_line(state, "SCHOOLWARS_REGISTER_FB_NOTPOSSIBLE");
    if (sw.channel != 0) return post_battle_line(state, "SCHOOLWARS_REGISTER_FB_INVALID_CHANNEL");
    const OwnBattleValues own = own_battle_values(state);
    if (!sw.registered) return net::send_schoolwars_register(session, own.character_id, own.level, own.contribution);
    // School Wars has no cancel from the client.
    if (sw.phase == kPhaseRegistration) return;
    if (battle.flags.schoolwars_in_battle) return post_battle_line(state, "SCHOOLWARS_REJOIN_FB_INBATTLE");
    net::send_battle_character(session, m::kSchoolWarsRejoin, own.character_id);
}

void request_ctf_register(game::GameState& state, BattleState& battle, net::NetSession& session, std::uint16_t team) {
    const CtfState& c = battle.ctf;
    if (!battle_requests_detail::open_phase(c.phase))
        return post_battle_line(state, "CAPTURE_THE_FLAG_REGISTER_FB_NOTPOSSIBLE");
    if (c.channel != 0) return post_battle_line(state, "CAPTURE_THE_FLAG_REGISTER_FB_INVALID_CHANNEL");
    if (c.phase == kPhaseBattle && !c.registered)
        return post_battle_line(state, "CAPTURE_THE_FLAG_REGISTER_FB_NOTPOSSIBLE");
    const OwnBattleValues own = own_battle_values(state);
    if (c.phase == kPhaseRegistration) {
        if (c.registered && c.registered_team != team)
            return post_battle_line(state, "CAPTURE_THE_FLAG_REGISTER_FB_OTHER_TEAM");
        // The own team's button cancels.
        return net::send_ctf_register(session, own.character_id, own.level, own.contribution, c.registered ? 0 : 1,
                                      team);
    }
    if (c.registered_team != team) return post_battle_line(state, "CAPTURE_THE_FLAG_REJOIN_FB_INVALID_TEAM");
    if (battle.flags.ctf_in_battle) return post_battle_line(state, "CAPTURE_THE_FLAG_REJOIN_FB_INBATTLE");
    net::send_ctf_rejoin(session, own.character_id);
}

void leave_battlefield_from_ranking(game::GameState& state, BattleState& battle, net::NetSession& session) {
    BattleFlags& f = battle.flags;
    f.top_ranking_open = 0;
    const std::uint32_t own = own_battle_values(state).character_id;
    if (!f.top_ranking_is_schoolwars) return net::send_battle_character(session, m::kZurodivLeave, own);
    if (f.schoolwars_in_battle) net::send_battle_character(session, m::kSchoolWarsLeave, own);
}

void leave_ctf_from_result(game::GameState& state, BattleState& battle, net::NetSession& session) {
    CtfState& c = battle.ctf;
    c.ranking_open = 0;
    if (!battle.flags.ctf_in_battle) return;
    net::send_battle_character(session, m::kCtfLeave, own_battle_values(state).character_id);
    c.leave_pending = 1;
    c.leave_timer = 0;
    c.leave_tries = 0;
}

}  // namespace vanto::battle
