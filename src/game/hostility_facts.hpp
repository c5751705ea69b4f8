#pragma once
// The facts the hostility rule reads from features that keep them in their
// own state: a player's club and standing, the own standing, the party, the
// battlefield, the club wars and the server's PvP switches. Each owner offers
// its narrow interface on the stage's services; a fact nobody offers answers
// "none", which is the rule's neutral answer. Main thread only.
#include <cstdint>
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
    // The exclusive activities besides busy (their owners fill them; empty,
    // they are idle): a running count and two activity ids.
    std::uint32_t activity_counter = 0;
    std::optional<std::uint32_t> activity_a{};
    std::optional<std::uint32_t> activity_b{};
    std::uint32_t pvp_block = 0;
    std::uint8_t no_pvp = 0;
    std::uint16_t rank = 0;
};
// An exclusive activity holds the own character: a running one or an open
// activity session. Quick-slot assignments wait for it and the slots hide.
inline bool own_activity_under_way(const OwnStanding& own) {
    return own.activity_counter > 0 || own.activity_a.has_value() || own.activity_b.has_value();
}
// The same, or the busy flag besides: quick-slot items and the locker wait.
inline bool own_character_occupied(const OwnStanding& own) { return own.busy != 0 || own_activity_under_way(own); }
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

// --- One service per owner, offered on the stage's services ----------------------
// What the server tells of other players beyond their records.
class PlayerStandings {
public:
    virtual ~PlayerStandings() = default;
    virtual std::optional<PlayerStanding> player_standing(const GameState& state, std::uint32_t player) const = 0;
};
class OwnStandingFacts {
public:
    virtual ~OwnStandingFacts() = default;
    virtual OwnStanding own_standing(const GameState& state) const = 0;
};
class PartyMembers {
public:
    virtual ~PartyMembers() = default;
    virtual PartyFacts party_facts(const GameState& state) const = 0;
};
class BattlefieldTeams {
public:
    virtual ~BattlefieldTeams() = default;
    virtual BattlefieldFacts battlefield_facts(const GameState& state) const = 0;
    // The battlefield team table: none for a player without a team.
    virtual std::optional<std::uint16_t> battlefield_team(const GameState& state, std::uint32_t player) const = 0;
};
class ClubWars {
public:
    virtual ~ClubWars() = default;
    virtual ClubWarFacts club_war_facts(const GameState& state) const = 0;
    // A club of the own alliance's club list.
    virtual bool allied_club(const GameState& state, std::uint32_t club) const = 0;
    // The club-battle list's kind byte of a club, none when it is not listed.
    virtual std::optional<std::uint8_t> club_battle_kind(const GameState& state, std::uint32_t club) const = 0;
};
// The server's and the map's PvP switches.
class PvpRules {
public:
    virtual ~PvpRules() = default;
    virtual PvpSwitches pvp_switches(const GameState& state) const = 0;
};

// The owners a stage has, found once for a pass over many players.
struct HostilityFacts {
    const PlayerStandings* players = nullptr;
    const OwnStandingFacts* own = nullptr;
    const PartyMembers* party = nullptr;
    const BattlefieldTeams* battlefield = nullptr;
    const ClubWars* club_wars = nullptr;
    const PvpRules* rules = nullptr;
};
HostilityFacts hostility_facts(const GameState& state);

// The owners and their answers that do not depend on the player asked about,
// taken once for a pass over many players. Valid while the state and the
// owners do not change (the party's member list is a view into its owner).
struct HostilityPass {
    HostilityFacts owners;
    OwnStanding own;
    PartyFacts party;
    PvpSwitches switches;
    BattlefieldFacts field;
    ClubWarFacts war;
};
HostilityPass hostility_pass(const GameState& state);

// The owners' answers, "none" where no owner offers one.
std::optional<PlayerStanding> player_standing(const GameState& state, std::uint32_t player);
OwnStanding own_standing(const GameState& state);
PartyFacts party_facts(const GameState& state);
std::optional<PlayerStanding> player_standing(const GameState& state, const HostilityFacts& facts, std::uint32_t player);
PartyFacts party_facts(const GameState& state, const HostilityFacts& facts);

}  // namespace vanto::game
