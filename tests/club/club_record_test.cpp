// The club record: the result tables, the date split, the badge cache, the
// record's tests and the server messages applied to it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "club/badge_cache.hpp"
#include "club/club_handler.hpp"
#include "club/club_rename.hpp"
#include "club/club_results.hpp"
#include "club/club_state.hpp"
#include "game/game_state.hpp"
#include "net/club_wire.hpp"
#include "rules/logic.hpp"

namespace vanto::club {
namespace club_record_test {

namespace ce = net::club_event;
using Args = std::vector<std::string>;

rules::GameConstants record_constants() {
    rules::GameConstants c;
    c.club_partynum = 3;
    c.club_dissolution_day = 7;
    c.club_joinblock_day = 3;
    c.club_battle_time_min = 90;
    c.club_battle_time_max = 240;
    c.club_deathmatch_mem = 5;
    c.club_ranks = {{10, 4, 100000}, {20, 5, 500000}};
    c.club_rank_count = 2;
    return c;
}

// -- The own rename ----------------------------------------------------------------------

// The own character's new name: its member entry always, the master's name
// only when it is the master; without a club nothing changes.
TEST(ClubOwnRename, MemberEntryAndMasterName) {
    struct Case {
        std::uint32_t club_id, master_id;
        const char* member_after;
        const char* master_after;
    };
    const Case cases[] = {
        {5, 7, "Mira", "Mira"},  // the own character (7) is master
        {5, 9, "Mira", "Ann"},   // another is master
        {0, 7, "Ann", "Ann"},    // no club: the old record stays as it was
    };
    for (const Case& c : cases) {
        ClubInfo info;
        info.club_id = c.club_id;
        info.master_id = c.master_id;
        info.master_name = "Ann";
        insert_club_member(info, 7, "Ann", 0);
        insert_club_member(info, 8, "Bo", 0);
        rename_own_club_entries(info, 7, "Mira");
        EXPECT_EQ(info.members.at(7).name, c.member_after) << c.club_id << "/" << c.master_id;
        EXPECT_EQ(info.master_name, c.master_after) << c.club_id << "/" << c.master_id;
        EXPECT_EQ(info.members.at(8).name, "Bo");
    }
}

// -- Result texts -----------------------------------------------------------------------

struct ResultCase {
    ClubResult kind;
    std::uint32_t code;
    ClubResultFacts facts;
    std::string key;
    Args args;
    bool alert;
};

TEST(ClubResults, EachCodeGivesItsKeyArgumentsAndAlert) {
    const std::vector<ResultCase> cases = {
        {ClubResult::create, 99, {}, "EMCLUB_NEW_FB_FAIL", {}, true},
        {ClubResult::create, 1, {.name = "Ember"}, "EMCLUB_NEW_FB_OK", {"Ember"}, false},
        {ClubResult::create, 4, {}, "EMCLUB_NEW_FB_NOTMEMBER", {"3"}, true},
        {ClubResult::create, 7, {}, "EMCLUB_NEW_FB_MASTER_LVL", {"10"}, true},
        {ClubResult::create, 8, {}, "EMCLUB_NEW_FB_AVER_LIVING", {"4"}, true},
        {ClubResult::create, 9, {}, "EMCLUB_NEW_FB_NOTMONEY", {"100000"}, true},
        {ClubResult::create, 11, {.name = "Ember Wolves"}, "EMCLUB_NEW_FB_BADNAME", {"Ember Wolves"}, true},
        {ClubResult::join, 42, {.name = "Tova"}, "EMCLUB_MEMBER_REQ_FB_FAIL", {"Tova"}, true},
        {ClubResult::join, 5, {.name = "Tova"}, "EMCLUB_MEMBER_REQ_FB_SECEDED", {"3"}, true},
        {ClubResult::join, 1, {.name = "Tova"}, "EMCLUB_MEMBER_REQ_FB_OK", {"Tova"}, false},
        {ClubResult::rank_up, 7, {.value = 12}, "EMCLUB_RANK_FB_FAIL", {"12"}, true},
        {ClubResult::rank_up, 0, {.value = 12}, "EMCLUB_RANK_FB_FAIL", {}, true},
        {ClubResult::rank_up, 5, {.value = 12}, "EMCLUB_RANK_FB_NOTMONEY", {"12"}, true},
        {ClubResult::nickname, 9, {}, "EMCLUB_MEMBER_NICK_FB_FAIL", {}, true},
        {ClubResult::expel, 1, {}, "EMCLUB_MEMBER_DEL_FB_OK", {}, true},
        {ClubResult::expel, 6, {}, "EMCLUB_MEMBER_DEL_FB_FAIL", {}, true},
        {ClubResult::dissolve, 1, {}, "EMCLUB_DIS_FB_OK", {"7"}, true},
        {ClubResult::dissolve, 2, {}, "EMCLUB_DIS_FB_CANCEL", {}, true},
        {ClubResult::dissolve, 4, {}, "EMCLUB_DIS_FB_FAIL", {}, true},
        {ClubResult::secede, 0, {}, "EMCLUB_MEMBER_SECEDE_FB_FAIL", {}, true},
        {ClubResult::notice, 1, {}, "EMCLUB_NOTICE_FB_OK", {}, false},
        {ClubResult::notice, 2, {}, "EMCLUB_NOTICE_FB_NOTMATER", {}, true},
        {ClubResult::notice, 3, {}, "EMCLUB_NOTICE_FB_FAIL", {}, true},
        {ClubResult::sub_master, 3, {}, "EMCLUBSUBMASTER_FB_RESET", {}, false},
        {ClubResult::sub_master, 4, {}, "EMCLUBSUBMASTER_FB_BATTLE", {}, true},
        {ClubResult::sub_master, 6, {}, "EMCLUBSUBMASTER_FB_CDM_MEM", {"5"}, true},
        {ClubResult::sub_master, 7, {}, "EMCLUBSUBMASTER_FB_FAIL", {}, true},
        {ClubResult::authority, 1, {.name = "Tova", .own_club_name = "Ember"}, "EMCLUB_AUTHORITY_REQ_FB_OK",
         {"Tova", "Ember"}, false},
        {ClubResult::authority, 8, {.time = 0}, "EMCLUB_AUTHORITY_REQ_FB_TIME", {"70/01/01 00:00"}, true},
        {ClubResult::alliance_request, 9, {.time = 1715072580}, "EMCLUB_ALLIANCE_REQ_FB_SECTIME",
         {"24/05/07 09:03"}, true},
        {ClubResult::alliance_request, 18, {.time = 1715072580}, "EMCLUB_ALLIANCE_REQ_FB_FAIL", {}, true},
        {ClubResult::alliance_expel, 5, {}, "EMCLUB_ALLIANCE_DEL_FB_BATTLE", {}, true},
        {ClubResult::alliance_secede, 3, {}, "EMCLUB_ALLIANCE_SEC_FB_ALLIANCE", {}, true},
        {ClubResult::alliance_dissolve, 6, {}, "EMCLUB_ALLIANCE_DIS_FB_FAIL", {}, true},
        {ClubResult::battle_request, 18, {}, "EMCLUB_BATTLE_REQ_FB_TIMEMIN", {"1", "30"}, true},
        {ClubResult::battle_request, 19, {}, "EMCLUB_BATTLE_REQ_FB_TIMEMAX", {"4", "0"}, true},
        {ClubResult::battle_request, 3, {.alliance = true}, "EMALLIANCE_BATTLE_REQ_FB_TARNOTMASTER", {}, true},
        {ClubResult::battle_request, 21, {}, "EMCLUB_BATTLE_REQ_FB_FAIL", {}, true},
        {ClubResult::armistice, 8, {.alliance = true}, "EMALLIANCE_BATTLE_ARMISTICE_FB_CDMMAP", {}, true},
        {ClubResult::armistice, 9, {}, "EMCLUB_BATTLE_ARMISTICE_FB_FAIL", {}, true},
        {ClubResult::submission, 1, {}, "EMCLUB_BATTLE_SUBMISSION_FB_OK", {}, false},
        {ClubResult::submission, 7, {.alliance = true}, "EMALLIANCE_BATTLE_SUBMISSION_FB_FAIL", {}, true},
    };
    const rules::GameConstants constants = record_constants();
    for (const ResultCase& c : cases) {
        SCOPED_TRACE(c.key + " code " + std::to_string(c.code));
        ClubState club;
        push_club_result(club, constants, c.kind, c.code, c.facts);
        ASSERT_EQ(club.notices.size(), 1u);
        EXPECT_EQ(club.notices[0], (ClubNotice{c.args, c.key, 0, c.alert}));
    }
}

TEST(ClubResults, ALeaveThatWorkedIsTwoNoticesAndNoRankGivesNoArgument) {
    ClubState club;
    push_club_result(club, record_constants(), ClubResult::secede, 1, {});
    EXPECT_EQ(club.notices, (std::vector<ClubNotice>{{{}, "EMCLUB_MEMBER_SECEDE_FB_OK", 0, false},
                                                     {{"3"}, "EMCLUB_MEMBER_SECEDE_FB_OK", 1, false}}));
    // Data without club ranks: the rank-0 codes keep their key, without argument.
    rules::GameConstants none = record_constants();
    none.club_ranks.clear();
    none.club_rank_count = 0;
    for (std::uint32_t code : {7u, 8u, 9u}) {
        ClubState bare;
        push_club_result(bare, none, ClubResult::create, code, {});
        ASSERT_EQ(bare.notices.size(), 1u);
        EXPECT_TRUE(bare.notices[0].args.empty());
    }
}

struct TimeCase {
    std::int64_t seconds;
    ClubTime time;
    std::string text;
};

TEST(ClubResults, TimesSplitInUtcOnTheProlepticCalendar) {
    const std::vector<TimeCase> cases = {
        {0, {1970, 1, 1, 0, 0}, "70/01/01 00:00"},
        {-1, {1969, 12, 31, 23, 59}, "69/12/31 23:59"},
        {951782400, {2000, 2, 29, 0, 0}, "00/02/29 00:00"},
        {1715072580, {2024, 5, 7, 9, 3}, "24/05/07 09:03"},
        {1715072639, {2024, 5, 7, 9, 3}, "24/05/07 09:03"},  // seconds are dropped
        {-86400, {1969, 12, 31, 0, 0}, "69/12/31 00:00"},
        {-62135596800, {1, 1, 1, 0, 0}, "01/01/01 00:00"},
        {253402300799, {9999, 12, 31, 23, 59}, "99/12/31 23:59"},
    };
    for (const TimeCase& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(split_club_time(c.seconds), c.time);
        EXPECT_EQ(club_result_date(c.seconds), c.text);
    }
}

// -- Badge cache ------------------------------------------------------------------------

std::vector<std::uint32_t> badge_pixels(std::uint32_t argb) { return std::vector<std::uint32_t>(176, argb); }

TEST(ClubBadgeCache, EachPairIsAskedForOnceAMinuteUntilItsPictureIsStored) {
    BadgeCache cache;
    std::vector<std::uint32_t> asked;
    find_or_request_club_mark(cache, asked, 5, 3, 0.0);
    find_or_request_club_mark(cache, asked, 5, 3, 1.0);
    EXPECT_EQ(asked, (std::vector<std::uint32_t>{5}));
    find_or_request_club_mark(cache, asked, 5, 4, 1.0);
    EXPECT_EQ(asked, (std::vector<std::uint32_t>{5, 5}));
    // Club 0 and version 0 are no badge.
    find_or_request_club_mark(cache, asked, 0, 3, 1.0);
    find_or_request_club_mark(cache, asked, 5, 0, 1.0);
    EXPECT_EQ(asked.size(), 2u);

    // No answer within the minute: asked again after it, then not before the next.
    find_or_request_club_mark(cache, asked, 5, 3, 59.9);
    EXPECT_EQ(asked.size(), 2u);
    find_or_request_club_mark(cache, asked, 5, 3, 60.0);
    EXPECT_EQ(asked.size(), 3u);
    find_or_request_club_mark(cache, asked, 5, 3, 100.0);
    EXPECT_EQ(asked.size(), 3u);

    // Stored: never asked for again; an older version is, and replaces the entry.
    store_club_badge(cache, 5, 3, badge_pixels(0xFF0000FFu));
    asked.clear();
    find_or_request_club_mark(cache, asked, 5, 3, 500.0);
    EXPECT_TRUE(asked.empty());
    find_or_request_club_mark(cache, asked, 5, 2, 500.0);
    EXPECT_EQ(asked, (std::vector<std::uint32_t>{5}));
    store_club_badge(cache, 5, 2, badge_pixels(0xFF00FF00u));
    EXPECT_EQ(cache.entries.badges.size(), 1u);
    EXPECT_EQ(cache.entries.badges.at(5).version, 2u);
    EXPECT_EQ(ui::dynamic_texture_name(cache.entries, 5), "@dyn/clubmark/5/2");

    store_club_badge(cache, 5, 4, badge_pixels(0xFF00FF00u));
    EXPECT_EQ(ui::dynamic_texture_name(cache.entries, 5), "@dyn/clubmark/5/4");
    store_club_badge(cache, 4000000000u, 7, badge_pixels(0xFF00FF00u));
    EXPECT_EQ(ui::dynamic_texture_name(cache.entries, 4000000000u), "@dyn/clubmark/4000000000/7");
    // A picture of the wrong size changes nothing.
    store_club_badge(cache, 5, 9, std::vector<std::uint32_t>(175, 1));
    EXPECT_EQ(ui::dynamic_texture_name(cache.entries, 5), "@dyn/clubmark/5/4");
}

// Asks sent (the queue taken as the window's upkeep takes it) and never
// answered, for ever new clubs: at most kMaxBadgeAsks wait; at the bound the
// asks older than a minute go first, then the oldest.
TEST(ClubBadgeCache, WaitingAsksStopAtTheirBound) {
    BadgeCache cache;
    std::vector<std::uint32_t> queue;
    const auto ask = [&](std::uint32_t club, double now) {
        find_or_request_club_mark(cache, queue, club, 1, now);
        queue.clear();
    };
    for (std::uint32_t club = 1; club <= kMaxBadgeAsks; ++club) ask(club, 0.5 * club);
    EXPECT_EQ(cache.pending_marks.size(), kMaxBadgeAsks);
    ask(100000, 600.0);  // every ask so far is older than a minute
    EXPECT_EQ(cache.pending_marks.size(), 1u);
    for (std::uint32_t club = 1; club < kMaxBadgeAsks; ++club) ask(club, 600.0 + 0.01 * club);
    ASSERT_EQ(cache.pending_marks.size(), kMaxBadgeAsks);
    ask(100001, 620.0);  // all within the minute: the oldest (club 100000) goes
    EXPECT_EQ(cache.pending_marks.size(), kMaxBadgeAsks);
    find_or_request_club_mark(cache, queue, 100000, 1, 620.0);
    EXPECT_EQ(queue, (std::vector<std::uint32_t>{100000}));
    queue.clear();
    find_or_request_club_mark(cache, queue, 100001, 1, 620.0);
    EXPECT_TRUE(queue.empty());
}

// -- The record's tests -----------------------------------------------------------------

TEST(ClubRecord, MasterAllianceAndDissolutionTests) {
    ClubInfo info;
    info.master_id = 77;
    EXPECT_FALSE(is_club_master(info, 77));  // no club: a stale master id counts for nothing
    EXPECT_FALSE(has_club_power(info, 77, kPowerExpel));
    info.club_id = 5;
    EXPECT_TRUE(is_club_master(info, 77));
    EXPECT_TRUE(has_club_power(info, 77, kPowerRecruit));
    insert_club_member(info, 8, "Tova", kPowerExpel);
    EXPECT_TRUE(has_club_power(info, 8, kPowerExpel));
    EXPECT_FALSE(has_club_power(info, 8, kPowerRecruit));
    info.members[8].online = true;
    insert_club_member(info, 8, "Tova Renamed", kPowerRecruit);
    EXPECT_TRUE(info.members[8].online);  // the rest stays
    EXPECT_EQ(info.members[8].name, "Tova Renamed");

    for (const auto& [at, scheduled] : std::vector<std::pair<std::int64_t, bool>>{
             {31622400, true}, {31622399, false}, {2678400, false}, {0, false}}) {
        info.dissolution_at = at;
        EXPECT_EQ(dissolution_scheduled(info), scheduled) << at;
    }

    EXPECT_FALSE(is_own_or_allied_club(info, 0));
    EXPECT_TRUE(is_own_or_allied_club(info, 5));
    EXPECT_FALSE(is_own_or_allied_club(info, 6));
    info.alliance_clubs[6] = "Ash";
    EXPECT_TRUE(is_own_or_allied_club(info, 6));
    info.club_id = 0;
    EXPECT_FALSE(is_own_or_allied_club(info, 6));
}

// -- Server messages --------------------------------------------------------------------

class ClubMessages : public ::testing::Test {
protected:
    static constexpr std::uint32_t kOwnChar = 77;
    game::GameState state;
    ClubState club;

    void SetUp() override {
        auto logic = std::make_shared<rules::GameLogicData>();
        logic->constants = record_constants();
        state.logic = logic;
        state.own_info = std::make_unique<net::JoinRecord>();
        state.own_info->character_id = kOwnChar;
    }
    template <class T>
    void apply(T kind) {
        handle_club_battle_messages(state, club, net::ClubEvent(std::move(kind)));
    }
    void enter_club(std::uint32_t id = 5) {
        apply(ce::ClubData{.club_id = id, .name = "Ember", .nickname = "Ace", .master_id = kOwnChar,
                           .master_name = "Ann", .level = 1, .badge_version = 1, .notice = ""});
    }
    void begin_battle(std::uint32_t id, std::string name, bool alliance) {
        apply(ce::BattleBegin{id, std::move(name), 100, 200, alliance});
    }
    std::vector<ClubNotice> take_notices() { return std::exchange(club.notices, {}); }
};

TEST_F(ClubMessages, ClubDataKeepsTheListsOfTheSameClubOnly) {
    enter_club();
    EXPECT_EQ(state.club.name, "Ember");
    EXPECT_EQ(club.badge_requests, (std::vector<std::uint32_t>{5}));
    apply(ce::MemberList{{{"Ann", kOwnChar, 0}, {"Tova", 8, 2}}});
    apply(ce::AllianceAdded{5, 6, "Ember", "Ash", {1, 2, 3}});
    begin_battle(9, "Thorns", false);
    enter_club();
    EXPECT_EQ(club.info.members.size(), 2u);
    EXPECT_EQ(club.info.alliance_clubs.size(), 2u);
    EXPECT_EQ(club.info.battles.size(), 1u);
    enter_club(12);
    EXPECT_TRUE(club.info.members.empty());
    EXPECT_TRUE(club.info.alliance_clubs.empty());
    EXPECT_TRUE(club.info.battles.empty());

    club.window_open = club.notice_editing = true;
    apply(ce::ClubGone{});
    EXPECT_EQ(club.info.club_id, 0u);
    EXPECT_EQ(club.info.name, "");
    EXPECT_EQ(club.nickname, "");
    EXPECT_EQ(state.club.name, "");
    EXPECT_EQ(state.club.club_id, 0u);
    EXPECT_FALSE(club.window_open);
    EXPECT_FALSE(club.notice_editing);
}

TEST_F(ClubMessages, LeavingKeepsTheNoticeEditorAndQueuesBothTexts) {
    enter_club();
    club.window_open = club.notice_editing = true;
    apply(ce::SecedeResult{1});
    EXPECT_EQ(club.info.club_id, 0u);
    EXPECT_FALSE(club.window_open);
    EXPECT_TRUE(club.notice_editing);
    EXPECT_EQ(take_notices(), (std::vector<ClubNotice>{{{}, "EMCLUB_MEMBER_SECEDE_FB_OK", 0, false},
                                                       {{"3"}, "EMCLUB_MEMBER_SECEDE_FB_OK", 1, false}}));
}

struct OverCase {
    std::uint32_t outcome;
    bool alliance;
    std::string key;
    Args args;
    BattleRecord record;  // wins, losses, draws of the battle's kind
};

TEST_F(ClubMessages, BattleOverCountsTheOutcomeOfItsKind) {
    const std::vector<OverCase> cases = {
        {0, false, "CLUB_BATTLE_OVER_DRAW", {"Ember", "Thorns"}, {0, 0, 1}},
        {1, true, "ALLIANCE_BATTLE_OVER_WIN", {"Thorns", "12", "3"}, {1, 0, 0}},
        {2, false, "CLUB_BATTLE_OVER_LOSE", {"Thorns", "12", "3"}, {0, 1, 0}},
        {3, true, "ALLIANCE_BATTLE_OVER_ARMISTICE", {"Thorns"}, {0, 0, 1}},
        {4, false, "CLUB_BATTLE_OVER_SUBMISSION", {"Thorns"}, {0, 1, 0}},
        {9, false, "CLUB_BATTLE_OVER_TARSUBMISSION", {"Thorns"}, {1, 0, 0}},
    };
    for (const OverCase& c : cases) {
        SCOPED_TRACE(c.key);
        club = ClubState{};
        enter_club();
        begin_battle(9, "Thorns", c.alliance);
        club.selected_battle = {1, 9};
        take_notices();
        apply(ce::BattleOver{c.outcome, 9, 12, 3});
        EXPECT_EQ(take_notices(), (std::vector<ClubNotice>{{c.args, c.key, 0, false}}));
        EXPECT_EQ(c.alliance ? club.info.alliance_battle_record : club.info.battle_record, c.record);
        EXPECT_EQ(c.alliance ? club.info.battle_record : club.info.alliance_battle_record, (BattleRecord{}));
        EXPECT_TRUE(club.info.battles.empty());
        EXPECT_EQ(club.selected_battle.set, 0u);
    }
    // Without a battle entry nothing changes.
    apply(ce::BattleOver{1, 9, 1, 1});
    EXPECT_TRUE(take_notices().empty());
    EXPECT_EQ(club.info.battle_record, (BattleRecord{1, 0, 0}));
}

TEST_F(ClubMessages, KillsRaiseTheScoreAndTheTallyUpToTheirTop) {
    enter_club();
    begin_battle(9, "Thorns", false);
    apply(ce::BattleScore{9, 0xFFFF, 4});
    apply(ce::BattleKill{9, true});
    apply(ce::BattleKill{9, false});
    apply(ce::BattleKill{77, true});  // no such battle
    const ClubBattle& b = club.info.battles.at(9);
    EXPECT_EQ(b.kills, 0xFFFF);
    EXPECT_EQ(b.kill_tally, 1);
    EXPECT_EQ(b.deaths, 5);
    EXPECT_EQ(b.death_tally, 1);
}

TEST_F(ClubMessages, ANoticeQueuesItsLinesAsReadyTexts) {
    enter_club();
    apply(ce::NoticeText{"a\n\n  \nb"});
    EXPECT_EQ(club.info.notice, "a\n\n  \nb");
    EXPECT_EQ(take_notices(), (std::vector<ClubNotice>{{{}, "EMCLUB_NOTICE_FB_OK", 0, false},
                                                       {{"Ember", ""}, "CLUB_NOTICE", 0, false},
                                                       {{"a"}, "", 0, false},
                                                       {{"b"}, "", 0, false}}));
}

TEST_F(ClubMessages, MembersFollowTheirListsAndOnlyTheOwnClubRemovesThem) {
    enter_club();
    apply(ce::MemberList{{{"Ann", kOwnChar, 0}, {"Tova", 8, 2}, {"Brann", 9, 0}}});
    apply(ce::MemberStates{{{8, true, 4, 3}, {50, true, 1, 1}}});
    apply(ce::MemberPositions{{{8, 1234.5f, -80.25f}}});
    const ClubMember& tova = club.info.members.at(8);
    EXPECT_TRUE(tova.online);
    EXPECT_EQ(tova.state_value, 4u);
    EXPECT_EQ(tova.map_id, 3u);
    EXPECT_EQ(tova.position, (std::array<float, 2>{1234.5f, -80.25f}));
    EXPECT_FALSE(club.info.members.contains(50));

    club.selected_member = {1, 8};
    apply(ce::MemberRemoved{6, 8});
    EXPECT_TRUE(club.info.members.contains(8));
    apply(ce::MemberRemoved{5, 8});
    EXPECT_FALSE(club.info.members.contains(8));
    EXPECT_EQ(club.selected_member.set, 0u);

    apply(ce::MemberRenamed{kOwnChar, "Anna"});
    EXPECT_EQ(club.info.members.at(kOwnChar).name, "Anna");
    EXPECT_EQ(club.info.master_name, "Anna");

    apply(ce::MasterChanged{123});  // not a member: nothing
    EXPECT_EQ(club.info.master_id, kOwnChar);
    take_notices();
    apply(ce::MasterChanged{9});
    EXPECT_EQ(club.info.master_id, 9u);
    EXPECT_EQ(club.info.master_name, "Brann");
    EXPECT_EQ(take_notices(), (std::vector<ClubNotice>{{{"Brann"}, "EMCLUB_AUTHORITY_CLT", 0, false}}));

    apply(ce::AuthorityResult{1, 123, 0});  // not a member: ignored
    EXPECT_TRUE(take_notices().empty());
}

struct QuestionCase {
    net::ClubEvent event;
    ClubQuestion question;
};

TEST_F(ClubMessages, TheServersQuestionsAreQueuedAsTextReferences) {
    enter_club();
    begin_battle(9, "Thorns", true);
    std::vector<QuestionCase> cases;
    cases.push_back({net::ClubEvent(ce::JoinAsk{41, "Ember", "Tova"}),
                     {0, 12, 41, "\x01" "CLUB_JOIN_ASK\x01" "Ember\x01" "Tova"}});
    cases.push_back({net::ClubEvent(ce::AllianceAsk{42, "Ash"}), {0, 13, 42, "\x01" "UNION_JOIN_ASK\x01" "Ash"}});
    cases.push_back({net::ClubEvent(ce::AuthorityAsk{}), {0, 14, 0, "\x01" "CLUB_AUTHORITY_MEMBER_ASK\x01" "Ember"}});
    cases.push_back({net::ClubEvent(ce::BattleAsk{true, 43, "Thorns", 90}),
                     {0, 271, 43, "\x02" "ALLIANCE_BATTLE_ASK\x01" "Thorns\x01" "1\x01" "30"}});
    cases.push_back({net::ClubEvent(ce::BattleAsk{false, 43, "Thorns", 45}),
                     {0, 15, 43, "\x02" "CLUB_BATTLE_ASK\x01" "Thorns\x01" "0\x01" "45"}});
    cases.push_back({net::ClubEvent(ce::ArmisticeAsk{true, 9}),
                     {0, 272, 9, "\x02" "ALLIANCE_BATTLE_ARMISTICE_ASK\x01" "Thorns"}});
    for (QuestionCase& c : cases) {
        club.questions.clear();
        handle_club_battle_messages(state, club, std::move(c.event));
        ASSERT_EQ(club.questions.size(), 1u);
        EXPECT_EQ(club.questions[0], c.question);
    }
    // An armistice for a club we do not fight asks nothing.
    club.questions.clear();
    apply(ce::ArmisticeAsk{false, 77});
    EXPECT_TRUE(club.questions.empty());
}

TEST_F(ClubMessages, AlliancesAndAnswers) {
    enter_club();
    apply(ce::AllianceAdded{5, 6, "Ember", "Ash", {3, 1, 0}});
    EXPECT_EQ(club.info.alliance_id, 5u);
    EXPECT_EQ(club.info.alliance_battle_record, (BattleRecord{3, 1, 0}));
    apply(ce::AllianceRemoved{6, "Ash"});
    EXPECT_EQ(club.info.alliance_clubs.size(), 1u);
    apply(ce::AllianceRemoved{5, "Ember"});
    EXPECT_EQ(club.info.alliance_id, 0u);
    EXPECT_TRUE(club.info.alliance_clubs.empty());
    take_notices();

    apply(ce::NicknameResult{2, "Bad"});
    EXPECT_EQ(club.nickname, "Ace");
    apply(ce::NicknameResult{1, "Ann Lee"});
    EXPECT_EQ(club.nickname, "Ann Lee");
    apply(ce::DissolveResult{1, 40000000});
    EXPECT_EQ(club.info.dissolution_at, 40000000);
    apply(ce::DissolveResult{2, 40000000});
    EXPECT_EQ(club.info.dissolution_at, kDissolutionCancelled);
    apply(ce::SubMasterChanged{123, 8, 44});
    EXPECT_EQ(club.info.certifier_id, 44u);
    EXPECT_EQ(take_notices().size(), 4u);
}

}  // namespace club_record_test
}  // namespace vanto::club
