#include "game/hostility_sources.hpp"

#include "game/feature.hpp"
#include "game/game_state.hpp"
#include "net/world_wire.hpp"

namespace vanto::game {

void HostilitySources::attach(StageHost& host) {
    host.services().offer<PlayerStandings>(this, name());
    host.services().offer<PvpRules>(this, name());
    host.services().join<PlayerAppeared>(this, name());
    host.services().join<ObjectLeft>(this, name());
}

void HostilitySources::map_changed(GameState&) { players_.clear(); }
void HostilitySources::leaving(GameState&) { players_.clear(); }

std::optional<PlayerStanding> HostilitySources::player_standing(const GameState& state, std::uint32_t player) const {
    // A record kept after its player went (a leave the server never sent)
    // must not give a newcomer under the same id its club.
    if (!state.player_map.contains(player)) return std::nullopt;
    const auto it = players_.find(player);
    if (it == players_.end()) return std::nullopt;
    PlayerStanding standing;
    standing.club_id = it->second.club_id;
    standing.character_number = it->second.character_number;
    standing.alliance_id = it->second.alliance_id;
    return standing;
}

PvpSwitches HostilitySources::pvp_switches(const GameState& state) const {
    // The server's free-PK value is the answer when no earlier rule decides,
    // and free PK against other schools is the school-war test. Nothing the
    // servers send today sets the map's PvP-enable byte or the PK stances.
    PvpSwitches sw;
    sw.school_war = state.status.free_pk_other_schools != 0;
    sw.default_pvp = state.status.free_pk != 0;
    return sw;
}

void HostilitySources::player_appeared(GameState& state, const net::PlayerRecord& record) {
    (void)state;
    // Every record names the club, the character number and the alliance
    // (0: none), a refresh too: the last one replaces what an earlier told.
    const RecordStanding told{record.club_id, record.stored_values[net::kRecordCharacterNumber],
                              record.stored_values[net::kRecordAllianceId]};
    if (told.club_id != 0 || told.character_number != 0 || told.alliance_id != 0) players_.insert_or_assign(record.id, told);
    else players_.erase(record.id);
}

void HostilitySources::object_left(GameState& state, std::uint16_t kind, std::uint32_t id) {
    (void)state;
    if (kind == kKindPlayer) players_.erase(id);
}

}  // namespace vanto::game
