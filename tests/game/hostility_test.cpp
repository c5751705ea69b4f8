// Who counts as an enemy: the rule's steps in their order, each decided by
// the facts of the game state and the sources other features register.
#include "game/hostility.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "game/game_state.hpp"
#include "game/hostility_facts.hpp"
#include "game/hostility_sources.hpp"
#include "net/world_wire.hpp"

namespace vanto::game {
namespace {

constexpr std::uint32_t kOwn = 1;
constexpr std::uint32_t kMate = 2;    // same club as the own character
constexpr std::uint32_t kAlly = 3;    // club of the own alliance
constexpr std::uint32_t kOther = 4;   // another club, marked hostile
constexpr std::uint32_t kLoner = 5;   // no club
constexpr std::uint32_t kAbsent = 9;  // not in the player map
constexpr std::uint32_t kOwnClub = 10, kAllyClub = 11, kOtherClub = 12;

// What one case sets up beyond the plain field.
struct World {
    std::uint8_t region_pvp = 0;
    std::uint8_t pvp_enable = 0;
    bool in_duel = false;
    bool duel_started = false;
    std::uint32_t opponent = 0;
    std::vector<std::uint32_t> party;
    BattlefieldFacts field;
    std::map<std::uint32_t, std::uint16_t> teams;
    ClubWarFacts war;
    std::uint8_t unavailable_player = 0;  // this player's unavailable flag is set
    bool own_dead = false;
    bool hostile_other = false;
    PvpSwitches switches;
};

struct Case {
    const char* name;
    World world;
    std::uint32_t player;
    bool enemy;
};

// The owners of the facts, as the case's world sets them.
struct Owners final : PlayerStandings, PartyMembers, BattlefieldTeams, ClubWars, PvpRules {
    World& w;
    std::vector<std::uint32_t>& party;
    Owners(World& world, std::vector<std::uint32_t>& members) : w(world), party(members) {}

    std::optional<PlayerStanding> player_standing(const GameState&, std::uint32_t id) const override {
        PlayerStanding p;
        p.club_id = id == kMate ? kOwnClub : id == kAlly ? kAllyClub : id == kOther ? kOtherClub : 0;
        p.unavailable = id == w.unavailable_player ? 1 : 0;
        return p;
    }
    PartyFacts party_facts(const GameState&) const override {
        PartyFacts f;
        f.party_id = party.empty() ? 0 : 1;
        f.members = party;
        return f;
    }
    BattlefieldFacts battlefield_facts(const GameState&) const override { return w.field; }
    std::optional<std::uint16_t> battlefield_team(const GameState&, std::uint32_t id) const override {
        const auto it = w.teams.find(id);
        return it == w.teams.end() ? std::nullopt : std::optional<std::uint16_t>(it->second);
    }
    ClubWarFacts club_war_facts(const GameState&) const override { return w.war; }
    bool allied_club(const GameState&, std::uint32_t club) const override { return club == kAllyClub; }
    std::optional<std::uint8_t> club_battle_kind(const GameState&, std::uint32_t) const override { return std::nullopt; }
    PvpSwitches pvp_switches(const GameState&) const override { return w.switches; }

    void offer(ServiceTable& services) {
        services.offer<PlayerStandings>(this, "players");
        services.offer<PartyMembers>(this, "party");
        services.offer<BattlefieldTeams>(this, "battlefield");
        services.offer<ClubWars>(this, "clubs");
        services.offer<PvpRules>(this, "map");
    }
};

class Hostility : public ::testing::Test {
protected:
    std::unique_ptr<GameState> s = std::make_unique<GameState>();
    std::vector<std::uint32_t> party;
    World w;
    Owners owners{w, party};

    void SetUp() override {
        s->own_id = kOwn;
        s->club.club_id = kOwnClub;
        for (std::uint32_t id : {kMate, kAlly, kOther, kLoner}) s->player_map[id].label = "p";
        s->player_map[kOther].school = 1;
        owners.offer(s->services);
    }

    bool enemy(const World& world, std::uint32_t player) {
        w = world;
        party = world.party;
        s->region_pvp_flag = world.region_pvp;
        w.switches.pvp_enable = world.pvp_enable;
        s->in_duel = world.in_duel;
        s->duel_opponent = world.opponent;
        s->tick.duel.reset();
        if (world.in_duel) {
            DuelRecord d;
            d.countdown = world.duel_started ? 0.0f : 3.0f;
            s->tick.duel = d;
        }
        s->own_actor.dead = world.own_dead ? 1 : 0;
        s->hostile_clubs.clear();
        if (world.hostile_other) s->hostile_clubs.insert(kOtherClub);
        return can_act_on_player(*s, player);
    }
};

World pvp_map() {
    World w;
    w.region_pvp = 1;
    w.pvp_enable = 1;
    return w;
}
World duel(bool started) {
    World w = pvp_map();
    w.in_duel = true;
    w.duel_started = started;
    w.opponent = kOther;
    return w;
}
World with_party(World w, std::vector<std::uint32_t> members) {
    w.party = std::move(members);
    return w;
}
World team_mode(std::uint16_t own_team, std::map<std::uint32_t, std::uint16_t> teams) {
    World w;
    w.field.team_mode = true;
    w.field.first_team = own_team;
    w.field.second_team = own_team;
    w.teams = std::move(teams);
    return w;
}
World club_battle_land() {
    World w;
    w.war.battle_land = true;
    return w;
}
World unavailable(World w, std::uint32_t id) {
    w.unavailable_player = static_cast<std::uint8_t>(id);
    return w;
}
World own_dead(World w) {
    w.own_dead = true;
    return w;
}
World hostile_set(std::uint8_t region_pvp) {
    World w;
    w.region_pvp = region_pvp;
    w.hostile_other = true;
    return w;
}

TEST_F(Hostility, TheRuleDecidesAtItsFirstDecidingStep) {
    const Case cases[] = {
        {"the own character, even on a PvP map", pvp_map(), kOwn, false},
        {"an id not in the player map", pvp_map(), kAbsent, false},
        {"an unavailable player", unavailable(pvp_map(), kOther), kOther, false},
        {"anyone while the own character is fallen", own_dead(pvp_map()), kOther, false},
        {"a plain field: nobody", World{}, kOther, false},
        {"PvP zone and enable: a club mate", pvp_map(), kMate, true},
        {"PvP zone and enable: a loner", pvp_map(), kLoner, true},
        {"PvP zone without enable", [] { World w; w.region_pvp = 1; return w; }(), kLoner, false},
        {"a party member on a PvP map", with_party(pvp_map(), {kLoner, kMate}), kMate, false},
        {"outside the party on a PvP map", with_party(pvp_map(), {kLoner}), kMate, true},
        {"the duel opponent before the start", duel(false), kOther, false},
        {"the duel opponent after the start", duel(true), kOther, true},
        {"another player during a duel, on a PvP map", duel(true), kLoner, false},
        {"team mode, player missing from the table", team_mode(0, {}), kMate, true},
        {"team mode, same team", team_mode(1, {{kOther, 1}}), kOther, false},
        {"team mode, other team", team_mode(1, {{kMate, 0}}), kMate, true},
        {"team mode, own team 2: to the school test, none", team_mode(2, {}), kOther, false},
        {"club-battle land: own club", club_battle_land(), kMate, false},
        {"club-battle land: allied club", club_battle_land(), kAlly, false},
        {"club-battle land: other club", club_battle_land(), kOther, true},
        {"club-battle land: no club", club_battle_land(), kLoner, true},
        {"PvP-zone map: a club in the hostile set", hostile_set(1), kOther, true},
        {"PvP-zone map: a club not in the set", hostile_set(1), kAlly, false},
        {"no PvP zone: the hostile set does not count", hostile_set(0), kOther, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(enemy(c.world, c.player), c.enemy);
    }
}

// Club-battle land with no own club: everyone is an enemy; the school mode
// sets apart only players of another school.
TEST_F(Hostility, SchoolsAndTheClublessOwnCharacter) {
    s->club.club_id = 0;
    EXPECT_TRUE(enemy(club_battle_land(), kMate));
    s->club.club_id = kOwnClub;
    World school;
    school.field.school_mode = true;
    EXPECT_TRUE(enemy(school, kOther));  // school 1 against the own 0
    EXPECT_FALSE(enemy(school, kMate));
    World phase;
    phase.field.phase = 1;
    EXPECT_TRUE(enemy(phase, kOther));
}

// On a PvP-zone map the server's switches decide last: PK stances compare
// ranks, the free-PK switch gives the default flag.
TEST_F(Hostility, TheLastStepFollowsTheServersSwitches) {
    World w;
    w.region_pvp = 1;
    w.switches.default_pvp = true;
    EXPECT_TRUE(enemy(w, kLoner));
    w.switches.default_pvp = false;
    w.switches.school_war = true;
    EXPECT_TRUE(enemy(w, kOther));   // another school
    EXPECT_FALSE(enemy(w, kLoner));  // same school, default off
    w.switches.pk_stance_a = true;
    EXPECT_FALSE(enemy(w, kOther));  // rank 0 is not above 0
}

// Without any owner the facts read "none": only the game state's own facts count.
TEST_F(Hostility, EmptySourcesAreNeutral) {
    s = std::make_unique<GameState>();
    s->own_id = kOwn;
    s->club.club_id = kOwnClub;
    s->player_map[kOther].label = "p";
    s->player_map[kOther].school = 1;
    s->region_pvp_flag = 1;
    EXPECT_FALSE(can_act_on_player(*s, kOther));
    s->in_duel = true;
    s->duel_opponent = kOther;
    DuelRecord d;
    d.fight_running = true;
    s->tick.duel = d;
    EXPECT_TRUE(can_act_on_player(*s, kOther));
}

// The program's sources: a player's club as its last record named it, for a
// player in view only, dropped when it leaves and on a new map; the server's
// free-PK values as the default answer and the school-war test.
TEST(HostilitySources, ClubsFromTheRecordsAndTheServersPkValues) {
    GameState s;
    HostilitySources sources;
    const auto appear = [&](std::uint32_t id, std::uint32_t club) {
        s.player_map[id].label = "p";
        net::PlayerRecord r;
        r.id = id;
        r.club_id = club;
        sources.player_appeared(s, r);
    };
    const auto club = [&](std::uint32_t id) -> std::optional<std::uint32_t> {
        const auto standing = sources.player_standing(s, id);
        return standing ? std::optional(standing->club_id) : std::nullopt;
    };
    appear(kOther, kOtherClub);
    appear(kLoner, 0);
    EXPECT_EQ(club(kOther), kOtherClub);
    EXPECT_EQ(club(kLoner), std::nullopt);
    appear(kOther, kAllyClub);  // a refresh names another club
    EXPECT_EQ(club(kOther), kAllyClub);
    s.player_map.erase(kOther);  // gone without a leave: not answered for
    EXPECT_EQ(club(kOther), std::nullopt);
    appear(kOther, kOtherClub);
    sources.object_left(s, kKindMonster, kOther);  // a monster of that id leaves
    EXPECT_EQ(club(kOther), kOtherClub);
    sources.object_left(s, kKindPlayer, kOther);
    EXPECT_EQ(club(kOther), std::nullopt);
    appear(kOther, kOtherClub);
    sources.map_changed(s);
    EXPECT_EQ(club(kOther), std::nullopt);

    EXPECT_FALSE(sources.pvp_switches(s).default_pvp);
    EXPECT_FALSE(sources.pvp_switches(s).school_war);
    s.status.free_pk = 1;
    s.status.free_pk_other_schools = 1;
    const PvpSwitches sw = sources.pvp_switches(s);
    EXPECT_TRUE(sw.default_pvp);
    EXPECT_TRUE(sw.school_war);
    EXPECT_FALSE(sw.free_pk);
    EXPECT_EQ(sw.pvp_enable, 0);
}

// The record's character number and alliance come with its club; a record
// telling none of the three (a club-less player's refresh) drops the entry, so
// nothing an earlier record told outlives it.
TEST(HostilitySources, TheRecordsCharacterAndAllianceAndARefreshWithZeros) {
    GameState s;
    HostilitySources sources;
    s.player_map[kLoner].label = "p";
    const auto appear = [&](std::uint32_t club, std::uint32_t character, std::uint32_t alliance) {
        net::PlayerRecord r;
        r.id = kLoner;
        r.club_id = club;
        r.stored_values = {character, alliance, 7, 7, 7};
        sources.player_appeared(s, r);
        return sources.player_standing(s, kLoner);
    };
    auto standing = appear(kOtherClub, 4242, kOtherClub);
    ASSERT_TRUE(standing.has_value());
    EXPECT_EQ(standing->club_id, kOtherClub);
    EXPECT_EQ(standing->character_number, 4242u);
    EXPECT_EQ(standing->alliance_id, kOtherClub);
    EXPECT_EQ(standing->club_master, 0u);  // the club's to tell
    standing = appear(0, 4242, 0);  // left the club: the character number stays known
    ASSERT_TRUE(standing.has_value());
    EXPECT_EQ(standing->club_id, 0u);
    EXPECT_EQ(standing->character_number, 4242u);
    EXPECT_EQ(standing->alliance_id, 0u);
    EXPECT_EQ(appear(0, 0, 0), std::nullopt);  // the unassigned values keep no entry
}

}  // namespace
}  // namespace vanto::game
