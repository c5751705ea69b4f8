#include "game/hostility.hpp"

#include "game/game_state.hpp"
#include "game/hostility_facts.hpp"

namespace vanto::game {

HostilitySources& hostility_sources() {
    static HostilitySources sources;
    return sources;
}

std::optional<PlayerStanding> player_standing(const GameState& state, std::uint32_t player) {
    const HostilitySources& s = hostility_sources();
    return s.player ? s.player(state, player) : std::nullopt;
}

PartyFacts party_facts(const GameState& state) {
    const HostilitySources& s = hostility_sources();
    return s.party ? s.party(state) : PartyFacts{};
}

namespace {

// The duel's fight has begun: the start's countdown ran out or the fight
// start came.
bool duel_started(const GameState& state) {
    return state.tick.duel && (state.tick.duel->fight_running || state.tick.duel->countdown <= 0.0f);
}

}  // namespace

bool can_act_on_player(const GameState& state, std::uint32_t p) {
    const HostilitySources& src = hostility_sources();
    if (p == state.own_id) return false;
    const auto it = state.player_map.find(p);
    if (it == state.player_map.end()) return false;
    const FieldPlayer& player = it->second;
    const PlayerStanding standing = player_standing(state, p).value_or(PlayerStanding{});
    if (standing.unavailable != 0 || standing.blocked_a != 0 || standing.blocked_b != 0) return false;
    const OwnStanding own = src.own ? src.own(state) : OwnStanding{};
    if (state.own_actor.dead != 0 || own.busy != 0) return false;

    if (state.in_duel) return duel_started(state) && p == state.duel_opponent;

    if (own.pvp_block > kPvpBlockLimit || own.no_pvp != 0) return false;
    const PartyFacts party = party_facts(state);
    if ((party.snapshot_mode == 1 && party.snapshot_id == p) || party.has_member(p)) return false;

    const PvpSwitches sw = src.switches ? src.switches(state) : PvpSwitches{};
    if ((state.region_pvp_flag & sw.pvp_enable) != 0) return true;

    const BattlefieldFacts field = src.battlefield ? src.battlefield(state) : BattlefieldFacts{};
    // A team of 2 or more goes straight to the school test.
    bool club_tests = true;
    if (field.team_mode) {
        const std::uint16_t own_team = field.first_team <= 1 ? field.first_team : field.second_team;
        if (own_team <= 1) {
            const auto team = src.battlefield_team ? src.battlefield_team(state, p) : std::nullopt;
            return !team || *team != own_team;
        }
        club_tests = false;
    }
    if (club_tests) {
        const ClubWarFacts war = src.club_war ? src.club_war(state) : ClubWarFacts{};
        const std::uint32_t own_club = state.club.club_id;
        if (war.battle_land) {
            if (own_club == 0) return true;
            if (standing.club_id == own_club) return false;
            return !(src.allied_club && src.allied_club(state, standing.club_id));
        }
        if (war.deathmatch_land) return own_club == 0 || standing.club_id != own_club;
    }
    if (field.school_mode || field.phase == 1) return player.school != state.own_actor.school;

    if (state.region_pvp_flag == 0) return false;
    // The server's hostile set holds club ids (its add and remove messages
    // name clubs), so a player is tested by its club.
    if (standing.club_id != 0 && state.hostile_clubs.contains(standing.club_id)) return true;
    const ClubWarFacts war = src.club_war ? src.club_war(state) : ClubWarFacts{};
    if (war.battle_list_active && state.club.club_id != 0 && standing.club_id != 0 && src.club_battle_kind) {
        const auto club = src.club_battle_kind(state, standing.club_id);
        if (club && *club != 1) return true;
        if (standing.alliance_id != 0) {
            const auto alliance = src.club_battle_kind(state, standing.alliance_id);
            if (alliance && *alliance != 0) return true;
        }
    }
    if (sw.pk_stance_a || sw.pk_stance_b) return standing.rank > own.rank;
    if (sw.free_pk || !sw.school_war) return sw.default_pvp;
    if (player.school != state.own_actor.school) return true;
    return sw.default_pvp;
}

}  // namespace vanto::game
