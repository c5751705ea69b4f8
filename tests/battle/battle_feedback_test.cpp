// The server's battlefield news applied: the school order, register results
// and queue numbers, leads, flags and winners, rankings and their limits,
// and the neighbours' view through the services.
#include <gtest/gtest.h>

#include <algorithm>

#include "battle/battle_feedback.hpp"
#include "battle/schoolwars.hpp"
#include "battle_fixture.hpp"
#include "support/battle_messages.hpp"
#include "support/login_session.hpp"
#include "support/net_pump.hpp"
#include "support/stage_features.hpp"
#include "game/hostility_facts.hpp"
#include "game/own_status.hpp"
#include "hud/death.hpp"
#include "quest/npc_service_window.hpp"
#include "rules/logic.hpp"

namespace vanto::battle {
namespace battle_feedback_test {

using namespace test_fixture;
using F = tb::Field;

TEST(SchoolOrder, LeaderAndTieBreak) {
    struct Case {
        std::array<net::SchoolScore, 3> scores;
        bool has_leader;
        std::uint16_t leader;
    };
    const Case cases[] = {
        {{{{5, 2}, {5, 1}, {3, 0}}}, true, 1},
        {{{{0, 0}, {0, 0}, {0, 0}}}, false, 0},
        {{{{4, 1}, {4, 1}, {2, 0}}}, false, 0},
        {{{{1, 0}, {2, 0}, {3, 0}}}, true, 2},
        {{{{3, 1}, {2, 0}, {3, 0}}}, true, 2},
    };
    for (const Case& c : cases) {
        const SchoolOrder o = order_schools(c.scores);
        EXPECT_EQ(o.has_leader, c.has_leader) << c.scores[0].score << c.scores[1].score << c.scores[2].score;
        EXPECT_EQ(o.leader, c.leader);
    }
}

TEST_F(BattleStage, QueuedRegistrationsPostTheirLinesInOrder) {
    feed({tb::zurodiv_full({.phase = 1})});
    feed({tb::register_result(F::zurodiv, 8, 0)});
    EXPECT_EQ(lines(), std::vector<std::string>{"ZURODIV_REGISTER_FB_QUEUED"});
    EXPECT_EQ(b().zurodiv.registered, 1);
    EXPECT_EQ(b().zurodiv.queued, 0);
    feed({tb::register_result(F::zurodiv, 8, 7)});
    EXPECT_EQ(lines(), (std::vector<std::string>{"ZURODIV_REGISTER_FB_QUEUED", "ZURODIV_REGISTER_FB_QUEUED_NUM"}));
    EXPECT_EQ(b().zurodiv.queued, 1);
    EXPECT_EQ(b().zurodiv.queue_position, 7);
    // The queue number's argument is the number.
    feed({tb::queue_number(F::zurodiv, 4)});
    ASSERT_EQ(st.pending_system_lines.size(), 1u);
    EXPECT_EQ(st.pending_system_lines[0].args, (std::vector<net::NoticePart>{std::int64_t{4}}));
    lines();
    // Registered but not queued: a queue number changes nothing.
    feed({tb::registered(F::zurodiv)});
    EXPECT_EQ(lines(), std::vector<std::string>{"ZURODIV_REGISTER_FB_REGISTERED"});
    feed({tb::queue_number(F::zurodiv, 3)});
    EXPECT_TRUE(lines().empty());
    EXPECT_EQ(b().zurodiv.queue_position, 0);
    feed({tb::register_result(F::zurodiv, 10)});
    EXPECT_EQ(lines(), std::vector<std::string>{"ZURODIV_REGISTER_FB_CANCEL_REG"});
    EXPECT_EQ(b().zurodiv.registered, 0);
}

TEST_F(BattleStage, RegisterCodesDifferByBattlefield) {
    struct Case {
        F field;
        std::uint32_t code;
        const char* line;
    };
    const Case cases[] = {
        {F::capture_flag, 5, "CAPTURE_THE_FLAG_REGISTER_FB_INVALID_TEAM"},
        {F::zurodiv, 5, "ZURODIV_REGISTER_FB_LEVEL_LOW"},
        {F::school_wars, 12, "SCHOOLWARS_REGISTER_FB_CONTRI_LOW"},
        {F::zurodiv, 12, ""},
        {F::capture_flag, 17, "CAPTURE_THE_FLAG_REGISTER_FB_CONTRI_LOW"},
        {F::capture_flag, 18, ""},
    };
    for (const Case& c : cases) {
        feed({tb::register_result(c.field, c.code, 0, 3, 4)});
        const std::vector<std::string> got = lines();
        if (*c.line) EXPECT_EQ(got, std::vector<std::string>{c.line}) << c.code;
        else EXPECT_TRUE(got.empty()) << c.code;
    }
    // Every Capture the Flag code stores the counts first.
    EXPECT_EQ(b().ctf.team_player_counts, (std::array<std::uint16_t, 2>{3, 4}));
    feed({tb::register_result(F::capture_flag, 12, 0, 5, 6)});
    EXPECT_EQ(b().ctf.registered, 1);
    EXPECT_EQ(b().ctf.registered_team, 1);
    feed({tb::rejoin_result(F::capture_flag, 5), tb::rejoin_result(F::zurodiv, 5), tb::rejoin_result(F::school_wars, 4)});
    EXPECT_EQ(lines(), (std::vector<std::string>{"CAPTURE_THE_FLAG_REGISTER_FB_REGISTERED_B",
                                                 "CAPTURE_THE_FLAG_REJOIN_FB_INVALID_TEAM",
                                                 "SCHOOLWARS_REJOIN_FB_INBATTLE"}));
}

TEST_F(BattleStage, ALeadChangeInBattleShowsOneBanner) {
    feed({tb::phase_change(F::school_wars, 2, 900)});
    feed({tb::score_update({{{5, 2}, {5, 1}, {3, 0}}})});
    EXPECT_EQ(b().schoolwars.banner.text, "Velkar takes the lead!");
    EXPECT_EQ(b().schoolwars.banner.colour, 0xFFFF8C6Eu);
    st.own_info->school = 1;
    b().schoolwars.banner = {};
    feed({tb::score_update({{{5, 2}, {6, 1}, {3, 0}}})});
    EXPECT_EQ(b().schoolwars.banner.text, "");  // the same leader
    feed({tb::score_update({{{6, 1}, {6, 1}, {3, 0}}})});
    EXPECT_EQ(b().schoolwars.banner.text, "");  // a tie for first
    EXPECT_EQ(b().schoolwars.has_leader, 0);
    feed({tb::score_update({{{6, 1}, {7, 1}, {3, 0}}})});
    EXPECT_EQ(b().schoolwars.banner.text, "Velkar takes the lead - your school is winning!");
    EXPECT_EQ(b().schoolwars.banner.colour, 0xFF8CFF8Cu);
    EXPECT_EQ(b().schoolwars.banner.at, clock.now());
}

TEST_F(BattleStage, FlagEventsAndWinnersBecomeBannersAndNotices) {
    feed({tb::ctf_full({.phase = 2, .registered = 1, .registered_team = 0})});
    feed({tb::flag_event(4, 1, true, false, "Bob")});
    EXPECT_EQ(b().ctf.banner.text, "Bob (Blue Team) took the Red Team flag!");
    EXPECT_EQ(b().ctf.banner.colour, 0xFFFF8C6Eu);
    ASSERT_FALSE(st.player_state.notices.on_screen.empty());
    EXPECT_EQ(st.player_state.notices.on_screen.back().text, b().ctf.banner.text);
    EXPECT_FALSE(st.player_state.notices.on_screen.back().alert);
    for (std::uint32_t kind : {0u, 6u}) {
        b().ctf.banner = {};
        const std::size_t notices = st.player_state.notices.history.size();
        feed({tb::flag_event(kind, 1, false, true, "Bob")});
        EXPECT_EQ(b().ctf.flag_away, (std::array<std::uint8_t, 2>{0, 1}));
        EXPECT_EQ(b().ctf.banner.text, "");
        EXPECT_EQ(st.player_state.notices.history.size(), notices);
    }
    feed({tb::winner(F::capture_flag, 2, false)});
    EXPECT_EQ(b().ctf.banner.text, "Capture the Flag ended in a draw.");
    feed({tb::team_assignment(kOwnField, 0)});
    EXPECT_EQ(st.player_state.notices.on_screen.back().text, "You fight for the Red Team");
    EXPECT_EQ(b().ctf.own_team, 0);
}

// Each battlefield's winner: Zurodiv posts a line with the school's name
// entry (empty without one); School Wars a line and a banner with the school
// name (the built-in one without an entry); Capture the Flag a banner and a
// notice. Full captures and "no winner" have their own texts.
TEST_F(BattleStage, WinnersPostTheirLinesAndBanners) {
    auto logic = std::make_shared<rules::GameLogicData>();
    logic->constants.school_names = {"North", "South"};
    st.logic = logic;
    using Args = std::vector<net::NoticePart>;
    struct Case {
        F field;
        std::uint16_t side;
        bool full;
        const char* line;  // empty: none
        Args args;
        const char* banner;  // School Wars and Capture the Flag; empty: none
    };
    const Case cases[] = {
        {F::zurodiv, 1, false, "ZURODIV_WINNER_INFO", Args{std::string("South")}, ""},
        {F::zurodiv, 0, true, "ZURODIV_WINNER_INFO_FULL_CAPTURE", Args{std::string("North")}, ""},
        {F::zurodiv, 2, false, "ZURODIV_WINNER_INFO", Args{std::string()}, ""},
        {F::zurodiv, 3, true, "ZURODIV_WINNER_INFO_FAILED", Args{}, ""},
        {F::school_wars, 1, false, "SCHOOLWARS_WINNER_INFO", Args{std::string("South")}, "South wins School Wars!"},
        {F::school_wars, 2, true, "SCHOOLWARS_WINNER_INFO_FULL_CAPTURE", Args{std::string("Tesmir")},
         "Tesmir reached the score and wins School Wars!"},
        {F::school_wars, 3, true, "SCHOOLWARS_WINNER_INFO_FAILED", Args{std::string()},
         "School Wars ended with no winner"},
        {F::capture_flag, 0, false, "", Args{}, "The Red Team wins Capture the Flag!"},
        {F::capture_flag, 1, true, "", Args{}, "The Blue Team captured every flag and wins Capture the Flag!"},
        {F::capture_flag, 2, true, "", Args{}, "Capture the Flag ended in a draw."},
        {F::capture_flag, 5, false, "", Args{}, "Capture the Flag ended in a draw."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.line) + c.banner + " " + std::to_string(c.side));
        b().schoolwars.banner = {};
        b().ctf.banner = {};
        clock.advance(std::chrono::seconds(1));
        const std::size_t notices = st.player_state.notices.history.size();
        feed({tb::winner(c.field, c.side, c.full)});
        const std::vector<game::SystemLineRequest> posted = st.pending_system_lines;
        const std::vector<std::string> keys = lines();
        if (*c.line) {
            ASSERT_EQ(keys, std::vector<std::string>{c.line});
            EXPECT_EQ(posted[0].args, c.args);
        } else {
            EXPECT_TRUE(keys.empty());
        }
        const Banner& banner = c.field == F::capture_flag ? b().ctf.banner : b().schoolwars.banner;
        EXPECT_EQ(banner.text, c.banner);
        if (*c.banner) {
            EXPECT_EQ(banner.colour, 0xFFFFD27Au);
            EXPECT_EQ(banner.at, clock.now());
        }
        if (c.field == F::capture_flag) {
            ASSERT_EQ(st.player_state.notices.history.size(), notices + 1);
            EXPECT_EQ(st.player_state.notices.history.back().text, c.banner);
            EXPECT_FALSE(st.player_state.notices.history.back().alert);
        } else {
            EXPECT_EQ(st.player_state.notices.history.size(), notices);
        }
        const std::uint16_t winner = c.field == F::zurodiv       ? b().zurodiv.winner
                                     : c.field == F::school_wars ? b().schoolwars.winner
                                                                 : b().ctf.winner;
        EXPECT_EQ(winner, c.side);
    }
}

// The flag events' texts fill actor, other and name in each kind's order; the
// banner is green when the actor's team is the player's (the team given in
// the battle, else the registered one) and red otherwise; the text is also
// the newest notice.
TEST_F(BattleStage, EachFlagEventKindNamesItsTeamsAndActor) {
    feed({tb::ctf_full({.phase = 2, .registered = 1, .registered_team = 0})});
    struct Case {
        std::uint32_t kind;
        std::uint16_t actor_team;
        const char* name;
        std::optional<std::uint16_t> own_team;  // a team assignment first
        const char* text;
        std::uint32_t colour;
    };
    constexpr std::uint32_t kOwn = 0xFF8CFF8Cu, kOther = 0xFFFF8C6Eu;
    const Case cases[] = {
        {1, 0, "Ann", std::nullopt, "The Red Team held the Blue Team flag too long - it returns to its base", kOwn},
        {1, 1, "Bob", std::nullopt, "The Blue Team held the Red Team flag too long - it returns to its base", kOther},
        {2, 1, "Bob", std::nullopt, "Bob (Blue Team) left the battle - the Red Team flag returns to its base", kOther},
        {3, 0, "Ann", std::nullopt, "Ann (Red Team) fell - the Blue Team flag returns to its base", kOwn},
        {4, 0, "Ann", std::nullopt, "Ann (Red Team) took the Blue Team flag!", kOwn},
        {5, 1, "Bob", std::nullopt, "Bob brought the Red Team flag home: a point for the Blue Team!", kOther},
        // Given the blue team in the battle, the registered red one no longer counts.
        {5, 1, "Bob", 1, "Bob brought the Red Team flag home: a point for the Blue Team!", kOwn},
        {3, 0, "Ann", 1, "Ann (Red Team) fell - the Blue Team flag returns to its base", kOther},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        if (c.own_team) feed({tb::team_assignment(kOwnField, *c.own_team)});
        b().ctf.banner = {};
        clock.advance(std::chrono::seconds(1));
        const std::size_t notices = st.player_state.notices.history.size();
        feed({tb::flag_event(c.kind, c.actor_team, true, false, c.name)});
        EXPECT_EQ(b().ctf.banner.text, c.text);
        EXPECT_EQ(b().ctf.banner.colour, c.colour);
        EXPECT_EQ(b().ctf.banner.at, clock.now());
        EXPECT_EQ(b().ctf.flag_away, (std::array<std::uint8_t, 2>{1, 0}));
        ASSERT_EQ(st.player_state.notices.history.size(), notices + 1);
        EXPECT_EQ(st.player_state.notices.history.back().text, c.text);
        EXPECT_FALSE(st.player_state.notices.history.back().alert);
    }
}

// A ranking's end sorts its rows: Zurodiv by score, highest first, then by
// deaths, fewest first; Capture the Flag by rank, lowest first, then by
// score, highest first; equal rows keep their order.
TEST_F(BattleStage, RankingEndsSortTheirRows) {
    struct Case {
        const char* what;
        F field;
        std::vector<tb::PeerRow> rows;
        std::vector<std::uint32_t> order;
    };
    const Case cases[] = {
        {"Zurodiv: equal scores, fewer deaths first", F::zurodiv,
         {{.character_id = 1, .deaths = 4, .score = 5},
          {.character_id = 2, .deaths = 9, .score = 9},
          {.character_id = 3, .deaths = 1, .score = 5},
          {.character_id = 4, .deaths = 1, .score = 5},
          {.character_id = 5, .deaths = 0, .score = 2}},
         {2, 3, 4, 1, 5}},
        {"Capture the Flag: rank, then score", F::capture_flag,
         {{.character_id = 1, .rank = 2, .score = 5},
          {.character_id = 2, .rank = 1, .score = 3},
          {.character_id = 3, .rank = 2, .score = 9},
          {.character_id = 4, .rank = 2, .score = 5},
          {.character_id = 5, .rank = 3, .score = 99}},
         {2, 3, 1, 4, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.field == F::zurodiv) feed({tb::phase_change(F::zurodiv, 2, 100)});  // an empty list
        feed({tb::ranking_rows(c.field, static_cast<std::uint16_t>(c.rows.size()), c.rows), tb::ranking_end(c.field)});
        const std::vector<BattleRankRow>& rows =
            c.field == F::zurodiv ? b().zurodiv.top_ranking_rows.rows : b().ctf.ranking_rows.rows;
        std::vector<std::uint32_t> order;
        for (const BattleRankRow& r : rows) order.push_back(r.character_id);
        EXPECT_EQ(order, c.order);
        if (c.field == F::capture_flag) EXPECT_EQ(b().ctf.ranking_open, 1);
        else EXPECT_EQ(b().flags.top_ranking_is_schoolwars, 0);
    }
}

// The marker message marks a player; the mark shows unless the player has an
// effect of kind 6 whose value is 0. A player out of view is marked but has
// no mark to show; unmarking takes both away.
TEST_F(BattleStage, AMarkShowsUnlessAKindSixEffectOfValueZeroHidesIt) {
    feed({tb::ctf_full({.phase = 2, .registered = 1, .registered_team = 0}), tb::land_description(0, 0, 1)});
    struct Case {
        const char* what;
        bool in_view;
        std::vector<skin::ActorStatus> effects;
        bool marked;
        bool shown;
    };
    const Case cases[] = {
        {"no effect", true, {}, true, true},
        {"kind 6 at 0", true, {{6, 0.0f}}, true, false},
        {"kind 6 at 0 among others", true, {{2, 1.0f}, {6, 0.0f}}, true, false},
        {"kind 6 at 1", true, {{6, 1.0f}}, true, true},
        {"kind 5 at 0", true, {{5, 0.0f}}, true, true},
        {"out of view", false, {}, true, false},
        {"unmarked", true, {}, false, false},
    };
    std::uint32_t id = 0x900;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ++id;
        if (c.in_view) st.player_map[id].statuses = c.effects;
        feed({tb::marker(id, true)});
        if (!c.marked) feed({tb::marker(id, false)});
        EXPECT_EQ(b().ctf.marked_players.contains(id), c.marked);
        EXPECT_EQ(b().ctf.visible_marks.contains(id), c.shown);
    }
}

TEST_F(BattleStage, TowerCapturesAboveTheThirdAreIgnored) {
    tick(0.01f);  // the tower names
    feed({tb::tower_capture(1, 3, 2)});
    EXPECT_TRUE(lines().empty());
    EXPECT_EQ(b().zurodiv.tower_owner, (std::array<std::uint16_t, 3>{3, 3, 3}));
    feed({tb::tower_capture(0, 1, 2)});
    ASSERT_EQ(st.pending_system_lines.size(), 1u);
    EXPECT_EQ(st.pending_system_lines[0].args, (std::vector<net::NoticePart>{std::string("Facility"), std::string()}));
    EXPECT_EQ(b().zurodiv.capture_by_own_school, 1);
    EXPECT_EQ(b().zurodiv.tower_owner[1], 0);
}

TEST_F(BattleStage, ARankingThatEndsWhileDeadOpensAfterTheRevive) {
    st.own_actor.dead = 1;
    feed({tb::ranking_rows(F::zurodiv, 2, {{.character_id = 1, .deaths = 4, .score = 5}, {.character_id = 2, .score = 9}}),
          tb::ranking_end(F::zurodiv)});
    EXPECT_EQ(b().flags.top_ranking_pending, 1);
    EXPECT_EQ(b().flags.top_ranking_open, 0);
    EXPECT_EQ(b().zurodiv.top_ranking_rows.rows[0].character_id, 2u);
    tick(0.1f);
    EXPECT_EQ(b().flags.top_ranking_open, 0);
    st.own_actor.dead = 0;
    b().window.top_ranking_tab = 2;
    b().window.top_ranking_scroll = 5;
    tick(0.1f);
    EXPECT_EQ(b().flags.top_ranking_open, 1);
    EXPECT_EQ(b().flags.top_ranking_pending, 0);
    EXPECT_EQ(b().window.top_ranking_tab, 0u);
    EXPECT_EQ(b().window.top_ranking_scroll, 0u);
}

TEST_F(BattleStage, SchoolWarsRankingsSortStablyAndStartAfreshAfterAnEnd) {
    feed({tb::ranking_rows(F::school_wars, 4,
                           {{.character_id = 1, .rank = 2, .score = 5},
                            {.character_id = 2, .rank = 1, .score = 3},
                            {.character_id = 3, .rank = 2, .score = 9},
                            {.character_id = 4, .rank = 2, .score = 5}}),
          tb::ranking_end(F::school_wars)});
    std::vector<std::uint32_t> order;
    for (const BattleRankRow& r : b().zurodiv.top_ranking_rows.rows) order.push_back(r.character_id);
    EXPECT_EQ(order, (std::vector<std::uint32_t>{2, 3, 1, 4}));
    EXPECT_EQ(b().flags.top_ranking_is_schoolwars, 1);
    EXPECT_EQ(b().flags.top_ranking_open, 1);
    feed({tb::ranking_rows(F::school_wars, 1, {{.character_id = 8}})});
    EXPECT_EQ(b().schoolwars.ranking_rows.rows.size(), 1u);
    // Zurodiv rows keep adding until a phase change.
    feed({tb::ranking_rows(F::zurodiv, 1, {{}}), tb::ranking_rows(F::zurodiv, 1, {{}})});
    EXPECT_EQ(b().zurodiv.top_ranking_rows.rows.size(), 6u);
    feed({tb::phase_change(F::zurodiv, 2, 100)});
    EXPECT_TRUE(b().zurodiv.top_ranking_rows.rows.empty());
}

TEST_F(BattleStage, ListsAndPlayerRecordsStopAtTheirLimits) {
    std::vector<tb::PeerRow> rows(26);
    for (int i = 0; i < 50; ++i) feed({tb::ranking_rows(F::zurodiv, 26, rows)});
    EXPECT_EQ(b().zurodiv.top_ranking_rows.rows.size(), kMaxBattleRankRows);
    EXPECT_TRUE(b().zurodiv.top_ranking_rows.overflow_said);
    for (std::uint32_t id = 1; id <= kMaxZurodivPlayers + 1; ++id) b().zurodiv.zurodiv_players[id];
    b().zurodiv.zurodiv_players.erase(kMaxZurodivPlayers + 1);
    feed({tb::player_side(0xABCDEF, 1)});
    EXPECT_FALSE(b().zurodiv.zurodiv_players.contains(0xABCDEF));
    feed({tb::player_side(5, 2)});
    EXPECT_EQ(b().zurodiv.zurodiv_players[5].side, 2);
    feed({tb::phase_change(F::zurodiv, 0)});
    EXPECT_TRUE(b().zurodiv.zurodiv_players.empty());
}

// Capture the Flag's id sets: a server that names ever new players, also
// while we are not in the battle, fills each set only up to its bound; ids
// held still change; phase 0 empties all three.
TEST_F(BattleStage, CaptureTheFlagIdSetsStopAtTheirBoundAndEmptyAtPhaseZero) {
    const std::uint32_t n = static_cast<std::uint32_t>(kMaxCtfPlayers) + 500;
    for (std::uint32_t id = 1000; id < 1000 + n; ++id)
        feed({tb::team_assignment(id, id % 2), tb::flag_carrier(id, true), tb::marker(id, true)});
    EXPECT_EQ(b().ctf.player_teams.size(), kMaxCtfPlayers);
    EXPECT_EQ(b().ctf.flag_carriers.size(), kMaxCtfPlayers);
    EXPECT_EQ(b().ctf.marked_players.size(), kMaxCtfPlayers);
    EXPECT_FALSE(b().ctf.player_teams.contains(1000 + n - 1));
    // At the bound, a held id still changes team and a removal still makes room.
    feed({tb::team_assignment(1000, 1), tb::flag_carrier(1001, false), tb::flag_carrier(900, true)});
    EXPECT_EQ(b().ctf.player_teams.at(1000), 1);
    EXPECT_FALSE(b().ctf.flag_carriers.contains(1001));
    EXPECT_TRUE(b().ctf.flag_carriers.contains(900));
    feed({tb::phase_change(F::capture_flag, 0)});
    EXPECT_TRUE(b().ctf.player_teams.empty());
    EXPECT_TRUE(b().ctf.flag_carriers.empty());
    EXPECT_TRUE(b().ctf.marked_players.empty());
    EXPECT_TRUE(b().ctf.visible_marks.empty());
}

TEST_F(BattleStage, NeighboursReadTheRecordsThroughTheirServices) {
    feed({tb::zurodiv_full({.phase = 2}), tb::land_description(1, 0, 0)});
    const hud::BattlefieldProvider* provider = st.services.find<hud::BattlefieldProvider>();
    ASSERT_TRUE(provider && *provider);
    const std::optional<hud::BattlefieldStatus> status = (*provider)();
    ASSERT_TRUE(status);
    EXPECT_EQ(status->zurodiv, 1);
    EXPECT_EQ(status->zurodiv_phase, 2);
    EXPECT_EQ(hud::auto_revive_limit(status), std::optional<float>(hud::kZurodivReviveLimit));
    EXPECT_TRUE(st.services.find<game::BattlefieldState>()->battlefield_running(st));
    // Capture the Flag: the team mode and the team table.
    feed({tb::ctf_full({.phase = 2, .registered = 1, .registered_team = 1}), tb::land_description(0, 0, 1),
          tb::team_assignment(700, 0), tb::team_assignment(kOwnField, 1)});
    const game::BattlefieldTeams* teams = st.services.find<game::BattlefieldTeams>();
    ASSERT_NE(teams, nullptr);
    const game::BattlefieldFacts facts = teams->battlefield_facts(st);
    EXPECT_TRUE(facts.team_mode);
    EXPECT_EQ(facts.first_team, 1);
    EXPECT_EQ(facts.second_team, 1);
    EXPECT_EQ(teams->battlefield_team(st, 700), std::optional<std::uint16_t>(0));
    EXPECT_EQ(teams->battlefield_team(st, 701), std::nullopt);
    const quest::CaptureFlagBattle* flags = st.services.find<quest::CaptureFlagBattle>();
    ASSERT_NE(flags, nullptr);
    EXPECT_EQ(flags->capture_flag_phase(st), quest::kCaptureFlagRunning);
    // Leaving the battle empties its sets.
    feed({tb::flag_carrier(700, true), tb::flag_carrier(kOwnField, true), tb::marker(700, true)});
    EXPECT_EQ(b().ctf.carrying_flag, 1);
    feed({tb::land_description(0, 0, 0)});
    EXPECT_TRUE(b().ctf.player_teams.empty());
    EXPECT_TRUE(b().ctf.flag_carriers.empty());
    EXPECT_TRUE(b().ctf.marked_players.empty());
    EXPECT_EQ(b().ctf.carrying_flag, 0);
}

}  // namespace battle_feedback_test
}  // namespace vanto::battle
