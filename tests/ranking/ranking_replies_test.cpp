// The ranking's state and the server's four answers, built from their layouts
// (support/ranking_messages) and applied as the stage applies them: the
// request queue, the clocks, the rows a page or a single row fills, the
// first answer's emptying, the wait order and the badge pairs.
#include <gtest/gtest.h>

#include <limits>
#include <variant>

#include "net/feedback_wire.hpp"
#include "net/session.hpp"
#include "ranking/ranking_replies.hpp"
#include "ranking/ranking_state.hpp"
#include "support/ranking_messages.hpp"

namespace vanto::ranking {
namespace ranking_replies_test {

namespace tr = test::ranking;

tr::Player player(std::uint32_t id, std::string name = "Row") {
    tr::Player p;
    p.character_id = id;
    p.name = std::move(name);
    p.level = 40;
    p.club_id = 5;
    p.badge_version = 3;
    p.club_name = "Ember";
    p.kills = 12;
    p.deaths = 4;
    p.gold = 1234567;
    return p;
}

std::vector<tr::Player> players(std::uint32_t first, std::size_t n) {
    std::vector<tr::Player> out;
    for (std::size_t i = 0; i < n; ++i) out.push_back(player(first + static_cast<std::uint32_t>(i)));
    return out;
}

struct Applied {
    std::vector<BadgePair> badges;
};

// Applies one answer as the stage does (without the badge cache).
Applied apply_answer(RankingState& s, const test::PeerBytes& m) {
    Applied a;
    std::vector<RankingUpdate> updates;
    ranking_updates(m, updates);
    apply_ranking_updates(s, updates, a.badges);
    return a;
}

std::vector<std::uint64_t> positions(const RankingState& s, std::uint64_t category) {
    std::vector<std::uint64_t> out;
    for (const RankingEntry& e : collect_ranking_rows(s.categories, category)) out.push_back(e.position);
    return out;
}

RankingState opened() {
    RankingState s;
    toggle_ranking_window(s);
    return s;
}

TEST(RankingState, OpeningQueuesOneRequestAndRefreshWaitsForTheAnswerOrTheWait) {
    RankingState s;
    EXPECT_EQ(s.drag.phase, ui::ListDragPhase::idle);
    EXPECT_EQ(s.pressed, RankingTarget::none);
    toggle_ranking_window(s);
    ASSERT_EQ(s.outbox.size(), 1u);
    EXPECT_EQ(s.outbox[0], net::ranking_request());
    EXPECT_EQ(s.outbox[0].size(), 8u);
    EXPECT_EQ(net::message_type(s.outbox[0]), 5957u);
    EXPECT_EQ(s.categories.size(), kRankingCategories);
    EXPECT_TRUE(s.loading);
    // While loading, Refresh asks nothing.
    request_ranking(s);
    EXPECT_EQ(s.outbox.size(), 1u);
    s.outbox.clear();
    apply_answer(s, tr::rich_page(0, players(10, 2)));
    request_ranking(s);
    EXPECT_EQ(s.outbox.size(), 1u);
    s.outbox.clear();
    std::string notice;
    ASSERT_TRUE(apply_ranking_wait(s, tr::wait_order(2.5f), notice));
    request_ranking(s);
    EXPECT_TRUE(s.outbox.empty());
}

// The clocks: the wait ends when its time has passed, the loading just after
// 8 s, and the queue is emptied by every run.
TEST(RankingState, TheTickRunsTheClocksAndEmptiesTheQueue) {
    net::NetSession session = net::make_session({});
    session.offline = true;
    RankingState s = opened();
    tick_ranking(s, 0.02f, session);
    EXPECT_TRUE(s.outbox.empty());
    float t = 0.02f;
    while (s.loading && t < 20.0f) {
        tick_ranking(s, 0.02f, session);
        t += 0.02f;
    }
    EXPECT_GT(t, 8.0f);
    EXPECT_LT(t, 8.05f);
    std::string notice;
    apply_ranking_wait(s, tr::wait_order(2.5f), notice);
    tick_ranking(s, 2.0f, session);
    EXPECT_TRUE(s.waiting);
    tick_ranking(s, 0.5f, session);
    EXPECT_FALSE(s.waiting);
    EXPECT_FLOAT_EQ(s.clock, t + 2.5f);
    apply_answer(s, tr::rich_page(0, players(1, 1)));
    tick_ranking(s, 1.5f, session);
    EXPECT_FLOAT_EQ(s.data_age, 1.5f);
}

TEST(RankingState, CollectingFilledRowsSkipsTheEmptyPositions) {
    RankingState s = opened();
    apply_answer(s, tr::player_row(2, 0, player(1)));
    apply_answer(s, tr::player_row(2, 1, player(2)));
    apply_answer(s, tr::player_row(2, 5, player(3)));
    EXPECT_EQ(s.categories[kKillCategory].size(), 6u);
    EXPECT_EQ(positions(s, kKillCategory), (std::vector<std::uint64_t>{0, 1, 5}));
    EXPECT_TRUE(collect_ranking_rows(s.categories, 9).empty());
    EXPECT_TRUE(collect_ranking_rows({}, 0).empty());
}

TEST(RankingState, ClassIndexAndSchoolNames) {
    struct Case {
        std::uint32_t flags;
        std::size_t index;
    };
    for (const Case& c : {Case{0, 0}, Case{1, 0}, Case{2, 1}, Case{0x6, 1}, Case{0x800, 11}, Case{0x8000, 15},
                          Case{0x100000, 15}, Case{0x100004, 2}})
        EXPECT_EQ(ranking_class_index(c.flags), c.index) << c.flags;
    EXPECT_EQ(ranking_school_name(0), "Orvane");
    EXPECT_EQ(ranking_school_name(1), "Velkar");
    EXPECT_EQ(ranking_school_name(2), "Tesmir");
    EXPECT_EQ(ranking_school_name(3), "?");
}

TEST(RankingReplies, PlayerRecordsInBothFormsAndClubRecords) {
    tr::Player p = player(77, "Na\x01me");
    p.class_flags = 0x10;
    p.school = 2;
    p.online = 9;
    const RankingPlayer row = read_ranking_row(tr::player_record(p, 100), kPlayerRecordRow);
    EXPECT_EQ(row.character_id, 77u);
    EXPECT_EQ(row.name, "Na\x01me");  // control characters kept
    EXPECT_EQ(row.level, 40);
    EXPECT_EQ(row.class_flags, 0x10u);
    EXPECT_EQ(row.school, 2);
    EXPECT_EQ(row.online, 1);
    EXPECT_EQ(row.club_id, 5);
    EXPECT_EQ(row.badge_version, 3);
    EXPECT_EQ(row.club_name, "Ember");
    EXPECT_EQ(row.kills, 12u);
    EXPECT_EQ(row.deaths, 4u);
    EXPECT_EQ(row.gold, 0u);
    const RankingPlayer rich = read_ranking_row(tr::player_record(p, 104), kPlayerRecordPage);
    EXPECT_EQ(rich.gold, 1234567u);
    EXPECT_EQ(rich.kills, 0u);
    EXPECT_EQ(rich.deaths, 0u);
    // A record cut inside the club name keeps what it has; the counts are 0.
    const test::PeerBytes whole = tr::player_record(p, 100);
    const RankingPlayer cut = read_ranking_row(net::ByteView(whole).first(59), kPlayerRecordRow);
    EXPECT_EQ(cut.club_name, "Emb");
    EXPECT_EQ(cut.kills, 0u);
    const RankingClub club =
        read_ranking_club(tr::club_record({5, "Ember", 3, 7, 2, 4, 10, 11, 12}));
    EXPECT_EQ(club.club_id, 5);
    EXPECT_EQ(club.name, "Ember");
    EXPECT_EQ(club.grade, 3);
    EXPECT_EQ(club.badge_version, 7);
    EXPECT_EQ(club.alliance, 2);
    EXPECT_EQ(club.online_members, 4);
    EXPECT_EQ(club.wins, 10u);
    EXPECT_EQ(club.losses, 11u);
    EXPECT_EQ(club.draws, 12u);
}

// Which rows each answer fills, on a freshly opened window.
TEST(RankingReplies, EachAnswerFillsItsRows) {
    struct Case {
        const char* what;
        test::PeerBytes message;
        std::uint64_t category;
        std::vector<std::uint64_t> filled;
        std::size_t length;
    };
    std::vector<tr::Player> four = players(1, 4);
    four[1].character_id = 0;  // an empty record of a page is skipped
    const Case cases[] = {
        {"page 4 of ten", tr::rich_page(4, players(100, 10)), kRichCategory,
         {40, 41, 42, 43, 44, 45, 46, 47, 48, 49}, 50},
        {"page 5", tr::rich_page(5, players(100, 10)), kRichCategory, {}, 0},
        {"a cut fourth record", tr::rich_page(0, players(1, 4), 12, 14 + 104 * 3 + 50), kRichCategory, {0, 1, 2}, 3},
        {"an empty record", tr::rich_page(0, four), kRichCategory, {0, 2, 3}, 4},
        {"marker 11", tr::rich_page(0, players(1, 3), 11), kRichCategory, {}, 0},
        {"clubs", tr::club_page(1, {{4, "A"}, {0, "B"}, {6, "C"}}), kGuildCategory, {10, 12}, 13},
        {"clubs, marker 12", tr::club_page(0, {{4, "A"}}, 12), kGuildCategory, {}, 0},
        {"a Kill row 7", tr::player_row(2, 7, player(1)), kKillCategory, {7}, 8},
        {"a Swords row", tr::player_row(4, 0, player(1)), 4, {0}, 1},
        {"kind 1", tr::player_row(1, 0, player(1)), kKillCategory, {}, 0},
        {"kind 9", tr::player_row(9, 0, player(1)), kKillCategory, {}, 0},
        {"row 50", tr::player_row(2, 50, player(1)), kKillCategory, {}, 0},
        {"a row of id 0 is stored", tr::player_row(3, 2, player(0)), 3, {2}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RankingState s = opened();
        s.waiting = true;
        apply_answer(s, c.message);
        EXPECT_EQ(positions(s, c.category), c.filled);
        EXPECT_EQ(s.categories[c.category].size(), c.length);
        // Every answer counts: the loading and the wait end, the lists are new.
        EXPECT_FALSE(s.loading);
        EXPECT_FALSE(s.waiting);
        EXPECT_TRUE(s.has_data);
        EXPECT_EQ(s.data_age, 0.0f);
    }
}

TEST(RankingReplies, TheFirstAnswerAfterARequestEmptiesTheListsLaterOnesReplaceRows) {
    RankingState s = opened();
    apply_answer(s, tr::rich_page(0, players(1, 3)));
    apply_answer(s, tr::player_row(2, 0, player(9)));
    apply_answer(s, tr::rich_page(0, players(50, 1)));
    EXPECT_EQ(positions(s, kRichCategory), (std::vector<std::uint64_t>{0, 1, 2}));
    EXPECT_EQ(std::get<RankingPlayer>(s.categories[kRichCategory][0]).character_id, 50u);
    EXPECT_EQ(positions(s, kKillCategory), (std::vector<std::uint64_t>{0}));
    // A new request: the old rows stay until its first answer, which brings nothing here.
    s.loading = false;
    request_ranking(s);
    EXPECT_EQ(positions(s, kRichCategory).size(), 3u);
    apply_answer(s, tr::rich_page(5, players(1, 1)));
    for (std::uint64_t c = 0; c < kRankingCategories; ++c) EXPECT_TRUE(positions(s, c).empty()) << c;
}

TEST(RankingReplies, TheWaitOrderEndsTheLoadingAndLeavesTheRows) {
    struct Case {
        float seconds;
        const char* notice;
    };
    for (const Case& c : {Case{2.5f, "Please wait 2.5 sec(s)."}, Case{3.0f, "Please wait 3.0 sec(s)."}}) {
        RankingState s = opened();
        apply_answer(s, tr::rich_page(0, players(1, 2)));
        s.loading = true;
        std::string notice;
        ASSERT_TRUE(apply_ranking_wait(s, tr::wait_order(c.seconds), notice));
        EXPECT_EQ(notice, c.notice);
        EXPECT_FALSE(s.loading);
        EXPECT_TRUE(s.waiting);
        EXPECT_EQ(s.wait_time, c.seconds);
        EXPECT_EQ(positions(s, kRichCategory).size(), 2u);
    }
    // Any flag but 1 changes nothing.
    RankingState s = opened();
    std::string notice;
    EXPECT_FALSE(apply_ranking_wait(s, tr::wait_order(2.5f, 2), notice));
    EXPECT_TRUE(s.loading);
    EXPECT_FALSE(s.waiting);
    EXPECT_TRUE(notice.empty());
    // A wait that is no number ends at once rather than never.
    EXPECT_TRUE(apply_ranking_wait(s, tr::wait_order(std::numeric_limits<float>::quiet_NaN()), notice));
    EXPECT_EQ(s.wait_time, 0.0f);
}

TEST(RankingReplies, EveryAppliedRowHandsItsBadgePairOnClubZeroIncluded) {
    RankingState s = opened();
    tr::Player none = player(1);
    none.club_id = 0;
    none.badge_version = 0;
    const Applied a = apply_answer(s, tr::rich_page(0, {player(2), none}));
    ASSERT_EQ(a.badges.size(), 2u);
    EXPECT_EQ(a.badges[0].club_id, 5u);
    EXPECT_EQ(a.badges[0].version, 3u);
    EXPECT_EQ(a.badges[1].club_id, 0u);
    const Applied c = apply_answer(s, tr::club_page(0, {{8, "Club", 1, 4}}));
    ASSERT_EQ(c.badges.size(), 1u);
    EXPECT_EQ(c.badges[0].club_id, 8u);
    EXPECT_EQ(c.badges[0].version, 4u);
}

}  // namespace ranking_replies_test
}  // namespace vanto::ranking
