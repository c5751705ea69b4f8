#pragma once
// The facts the hostility rule reads from features that keep them in their
// own state: a player's club and standing, the own standing, the party, the
// battlefield, the club wars and the server's PvP switches. Each feature
// fills its own provider at start-up; an empty provider answers "none", which
// is the rule's neutral answer. Main thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

namespace vanto::game {

struct GameState;

// What the server tells of another player besides its record.
struct PlayerStanding {
    std::uint8_t unavailable = 0;
    std::uint8_t blocked_a = 0;
    std::uint8_t blocked_b = 0;
    std::uint32_t character_number = 0;
    std::uint32_t club_id = 0;
    std::uint32_t alliance_id = 0;  // the alliance's head club, 0: none
    std::uint32_t club_master = 0;  // character number of its club's master
    std::uint16_t rank = 0;
};

struct OwnStanding {
    std::uint8_t busy = 0;
    std::uint32_t pvp_block = 0;
    std::uint8_t no_pvp = 0;
    std::uint16_t rank = 0;
};
// Above this PvP-block value nobody may be attacked.
inline constexpr std::uint32_t kPvpBlockLimit = 19;

struct PartyFacts {
    std::uint32_t party_id = 0;
    std::uint32_t master_id = 0;
    std::span<const std::uint32_t> members;  // player ids
    std::uint32_t snapshot_mode = 0;
    std::uint32_t snapshot_id = 0;
    bool in_party() const { return party_id != 0 && !members.empty(); }
    bool has_member(std::uint32_t id) const {
        for (std::uint32_t m : members)
            if (m == id) return true;
        return false;
    }
};

struct BattlefieldFacts {
    bool team_mode = false;
    bool school_mode = false;  // the Zurodiv Wars school mode
    std::uint32_t phase = 0;
    std::uint16_t first_team = 0;
    std::uint16_t second_team = 0;
};

struct ClubWarFacts {
    bool battle_land = false;
    bool deathmatch_land = false;
    bool battle_list_active = false;
};

struct PvpSwitches {
    std::uint8_t pvp_enable = 0;  // the current map's PvP-enable byte
    bool pk_stance_a = false;
    bool pk_stance_b = false;
    bool free_pk = false;
    bool school_war = false;
    bool default_pvp = false;
};

struct HostilitySources {
    std::function<std::optional<PlayerStanding>(const GameState&, std::uint32_t player)> player;
    std::function<OwnStanding(const GameState&)> own;
    std::function<PartyFacts(const GameState&)> party;
    std::function<BattlefieldFacts(const GameState&)> battlefield;
    // The battlefield team table: none for a player without a team.
    std::function<std::optional<std::uint16_t>(const GameState&, std::uint32_t player)> battlefield_team;
    std::function<ClubWarFacts(const GameState&)> club_war;
    // A club of the own alliance's club list.
    std::function<bool(const GameState&, std::uint32_t club)> allied_club;
    // The club-battle list's kind byte of a club, none when it is not listed.
    std::function<std::optional<std::uint8_t>(const GameState&, std::uint32_t club)> club_battle_kind;
    std::function<PvpSwitches(const GameState&)> switches;
};
// The program's one set of sources.
HostilitySources& hostility_sources();

// The answers of the sources, "none" for an empty one.
std::optional<PlayerStanding> player_standing(const GameState& state, std::uint32_t player);
PartyFacts party_facts(const GameState& state);

}  // namespace vanto::game
