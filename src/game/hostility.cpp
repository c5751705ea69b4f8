#include "game/hostility.hpp"

#include "game/game_state.hpp"
#include "game/hostility_facts.hpp"

namespace vanto::game {

HostilityFacts hostility_facts(const GameState& state) {
    const ServiceTable& t = state.services;
    return {t.find<PlayerStandings>(), t.find<OwnStandingFacts>(), t.find<PartyMembers>(),
            t.find<BattlefieldTeams>(), t.find<ClubWars>(),         t.find<PvpRules>()};
}

std::optional<PlayerStanding> player_standing(const GameState& state, const HostilityFacts& facts, std::uint32_t player) {
    return facts.players ? facts.players->player_standing(state, player) : std::nullopt;
}
std::optional<PlayerStanding> player_standing(const GameState& state, std::uint32_t player) {
    const PlayerStandings* players = state.services.find<PlayerStandings>();
    return players ? players->player_standing(state, player) : std::nullopt;
}

OwnStanding own_standing(const GameState& state) {
    const OwnStandingFacts* own = state.services.find<OwnStandingFacts>();
    return own ? own->own_standing(state) : OwnStanding{};
}

PartyFacts party_facts(const GameState& state, const HostilityFacts& facts) {
    return facts.party ? facts.party->party_facts(state) : PartyFacts{};
}
PartyFacts party_facts(const GameState& state) {
    const PartyMembers* party = state.services.find<PartyMembers>();
    return party ? party->party_facts(state) : PartyFacts{};
}

namespace {

// The duel's fight has begun: the start's countdown ran out or the fight
// start came.
bool duel_started(const GameState& state) {
    return state.tick.duel && (state.tick.duel->fight_running || state.tick.duel->countdown <= 0.0f);
}

}  // namespace

HostilityPass hostility_pass(const GameState& state) {
    HostilityPass pass;
    pass.owners = hostility_facts(state);
    const HostilityFacts& o = pass.owners;
    pass.own = o.own ? o.own->own_standing(state) : OwnStanding{};
    pass.party = party_facts(state, o);
    pass.switches = o.rules ? o.rules->pvp_switches(state) : PvpSwitches{};
    pass.field = o.battlefield ? o.battlefield->battlefield_facts(state) : BattlefieldFacts{};
    pass.war = o.club_wars ? o.club_wars->club_war_facts(state) : ClubWarFacts{};
    return pass;
}

bool can_act_on_player(const GameState& state, std::uint32_t p) {
    return can_act_on_player(state, hostility_pass(state), p);
}

bool can_act_on_player(const GameState& state, const HostilityPass& pass, std::uint32_t p) {
    if (p == state.own_id) return false;
    const auto it = state.player_map.find(p);
    if (it == state.player_map.end()) return false;
    return can_act_on_player(state, pass, p, it->second,
                             player_standing(state, pass.owners, p).value_or(PlayerStanding{}));
}

bool can_act_on_player(const GameState& state, const HostilityPass& pass, std::uint32_t p, const FieldPlayer& player,
                       const PlayerStanding& standing) {
    if (p == state.own_id) return false;
    if (standing.unavailable != 0 || standing.blocked_a != 0 || standing.blocked_b != 0) return false;
    const HostilityFacts& owners = pass.owners;
    const OwnStanding& own = pass.own;
    if (state.own_actor.dead != 0 || own.busy != 0) return false;

    if (state.in_duel) return duel_started(state) && p == state.duel_opponent;

    if (own.pvp_block > kPvpBlockLimit || own.no_pvp != 0) return false;
    const PartyFacts& party = pass.party;
    if ((party.snapshot_mode == 1 && party.snapshot_id == p) || party.has_member(p)) return false;

    const PvpSwitches& sw = pass.switches;
    if ((state.region_pvp_flag & sw.pvp_enable) != 0) return true;

    const BattlefieldFacts& field = pass.field;
    // A team of 2 or more goes straight to the school test.
    bool club_tests = true;
    if (field.team_mode) {
        const std::uint16_t own_team = field.first_team <= 1 ? field.first_team : field.second_team;
        if (own_team <= 1) {
            const auto team = owners.battlefield ? owners.battlefield->battlefield_team(state, p) : std::nullopt;
            return !team || *team != own_team;
        }
        club_tests = false;
    }
    if (club_tests) {
        const ClubWarFacts& war = pass.war;
        const std::uint32_t own_club = state.club.club_id;
        if (war.battle_land) {
            if (own_club == 0) return true;
            if (standing.club_id == own_club) return false;
            return !(owners.club_wars && owners.club_wars->allied_club(state, standing.club_id));
        }
        if (war.deathmatch_land) return own_club == 0 || standing.club_id != own_club;
    }
    if (field.school_mode || field.phase == 1) return player.school != state.own_actor.school;

    if (state.region_pvp_flag == 0) return false;
    // The server's hostile set holds club ids (its add and remove messages
    // name clubs), so a player is tested by its club.
    if (standing.club_id != 0 && state.hostile_clubs.contains(standing.club_id)) return true;
    const ClubWarFacts& war = pass.war;
    if (war.battle_list_active && state.club.club_id != 0 && standing.club_id != 0 && owners.club_wars) {
        const auto club = owners.club_wars->club_battle_kind(state, standing.club_id);
        if (club && *club != 1) return true;
        if (standing.alliance_id != 0) {
            const auto alliance = owners.club_wars->club_battle_kind(state, standing.alliance_id);
            if (alliance && *alliance != 0) return true;
        }
    }
    if (sw.pk_stance_a || sw.pk_stance_b) return standing.rank > own.rank;
    if (sw.free_pk || !sw.school_war) return sw.default_pvp;
    if (player.school != state.own_actor.school) return true;
    return sw.default_pvp;
}

}  // namespace vanto::game
