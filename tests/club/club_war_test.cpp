// The club war's state: the notices applied to it, the region's entry and
// holder, the local checks of the certification and commission requests,
// the frame duties' clocks and one-shot requests.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "club/club_state.hpp"
#include "club/war_notices.hpp"
#include "club/war_requests.hpp"
#include "game/game_state.hpp"
#include "net/club_war_wire.hpp"
#include "rules/logic.hpp"

namespace vanto::club {
namespace club_war_test {

namespace n = net::club_war_notice;
using Args = std::vector<net::NoticePart>;

constexpr std::uint32_t kWarOwn = 77;
constexpr std::uint32_t kWarClub = 5;

struct PostedLine {
    std::string key;
    Args args;
    friend bool operator==(const PostedLine&, const PostedLine&) = default;
};

class ClubWarRecord : public ::testing::Test {
protected:
    game::GameState state;
    ClubState club;

    void SetUp() override {
        state.own_id = kWarOwn;
        club.info.club_id = kWarClub;
        club.info.name = "Ember";
        club.info.master_id = kWarOwn;
        club.info.badge_version = 3;
        state.current_map.map_name = "Sample Field";
        state.map.name = "sample field world";
    }
    void apply(net::ClubWarNotice::Kind kind) { update_club_cert_state(state, club, net::ClubWarNotice{std::move(kind), nullptr}); }
    std::vector<PostedLine> posted() {
        std::vector<PostedLine> out;
        for (const game::SystemLineRequest& r : std::exchange(state.pending_system_lines, {}))
            out.push_back({r.text_key.value_or(""), r.args});
        return out;
    }
    ClubWarState& war() { return club.war; }
};

TEST_F(ClubWarRecord, CdmRowsGrowToThePositionAndKeepTheirGaps) {
    war().cdm_rows = {CdmRankRow{"Ash", 1, 4, 0}, CdmRankRow{"Oak", 2, 3, 1}};
    // A negative position, or one past the rows the list may hold, is dropped.
    apply(n::CdmRows{{{"Thorns", 4, 5, 1, 2}, {"Gone", -1, 9, 9, 9}, {"Far", 0x7FFFFFFF, 9, 9, 9},
                      {"Past", static_cast<std::int32_t>(kMaxCdmRows), 9, 9, 9}}});
    ASSERT_EQ(war().cdm_rows.size(), 5u);
    EXPECT_EQ(war().cdm_rows[1], (CdmRankRow{"Oak", 2, 3, 1}));
    EXPECT_EQ(war().cdm_rows[2], CdmRankRow{});
    EXPECT_EQ(war().cdm_rows[3], CdmRankRow{});
    EXPECT_EQ(war().cdm_rows[4], (CdmRankRow{"Thorns", 5, 1, 2}));
    EXPECT_TRUE(war().cdm_panel_ready);
}

TEST_F(ClubWarRecord, TheCwRankingKeepsTenSlotsAndAsksForTheOwnRow) {
    war().own_cw_row = CwRankRow{"Ann", 3, kWarOwn, 1, 1};
    war().cw_rows[5] = CwRankRow{"Old", 5, 9, 0, 0};
    apply(n::CwRanking{2, {{"First", 0, 10, 1, 1}, {"Dropped", 12, 11, 1, 1}, {"Later", 0, 12, 4, 2},
                           {"Last", 9, 13, 0, 3}}});
    EXPECT_EQ(war().cw_title_index, 2u);
    EXPECT_EQ(war().cw_rows[0], (CwRankRow{"Later", 0, 12, 4, 2}));
    EXPECT_EQ(war().cw_rows[9], (CwRankRow{"Last", 9, 13, 0, 3}));
    EXPECT_FALSE(war().cw_rows[5].has_value());
    EXPECT_FALSE(war().own_cw_row.has_value());
    EXPECT_TRUE(war().want_own_cw_row);
    EXPECT_FALSE(war().cw_panel_ready);
    // The own row makes the panel ready; a negative slot is no row.
    apply(n::OwnCwRow{{"Ann", 4, kWarOwn, 2, 0}});
    EXPECT_EQ(war().own_cw_row, (CwRankRow{"Ann", 4, kWarOwn, 2, 0}));
    EXPECT_TRUE(war().cw_panel_ready);
    apply(n::OwnCwRow{{"Ann", -1, kWarOwn, 2, 0}});
    EXPECT_FALSE(war().own_cw_row.has_value());
}

TEST_F(ClubWarRecord, KillsAndDeathsCountUpAndStopAtTheTop) {
    war().own_cdm_row = CdmRankRow{"Ann", 1, 65535, 7};
    apply(n::CdmKill{true});
    apply(n::CdmKill{false});
    EXPECT_EQ(war().own_cdm_row.kills, 65535);
    EXPECT_EQ(war().own_cdm_row.deaths, 8);
    EXPECT_TRUE(war().cdm_panel_ready);
}

TEST_F(ClubWarRecord, ContestsStartRunAndEnd) {
    state.hostile_clubs.insert(9);
    apply(n::CwStart{5});  // a countdown changes nothing
    EXPECT_FALSE(war().cw_active);
    apply(n::CwStart{0});
    apply(n::CwSeconds{600});
    apply(n::CdmStart{0});
    apply(n::CdmSeconds{90});
    war().cw_panel_ready = true;
    EXPECT_TRUE(war().cw_active);
    EXPECT_TRUE(war().cdm_active);
    EXPECT_EQ(war().cw_seconds, 600.0f);
    apply(n::CwEnd{});
    EXPECT_FALSE(war().cw_active);
    EXPECT_EQ(war().cw_seconds, 0.0f);
    EXPECT_FALSE(war().cw_panel_ready);
    EXPECT_TRUE(state.hostile_clubs.empty());
    state.hostile_clubs.insert(9);
    apply(n::CdmActive{false});
    EXPECT_FALSE(war().cdm_active);
    apply(n::CdmEnd{});
    EXPECT_EQ(war().cdm_seconds, 0.0f);
    EXPECT_TRUE(state.hostile_clubs.empty());
    apply(n::CwActive{true});
    EXPECT_TRUE(war().cw_active);
}

TEST_F(ClubWarRecord, CertificationResultsPostTheirKeysAndMoveTheClock) {
    apply(n::CertifyResult{1});
    EXPECT_TRUE(war().certifying);
    EXPECT_EQ(posted(), (std::vector<PostedLine>{{"EMCDCERTIFY_OK", {}}}));
    war().certify_seconds = 7;
    apply(n::CertifyResult{5});  // a refusal leaves the running certification alone
    EXPECT_TRUE(war().certifying);
    EXPECT_EQ(war().certify_seconds, 7.0f);
    apply(n::CertifyResult{17});
    EXPECT_EQ(posted(), (std::vector<PostedLine>{{"EMCDCERTIFY_OTHERCERTIFING", {}}}));
    // Complete outside a club-war region: the holder stays.
    war().region_owner_club_id = 9;
    war().region_owner_name = "Thorns";
    apply(n::CertifyResult{16});
    EXPECT_FALSE(war().certifying);
    EXPECT_EQ(war().certify_seconds, 0.0f);
    EXPECT_EQ(war().region_owner_club_id, 9u);
    EXPECT_EQ(posted(), (std::vector<PostedLine>{{"EMCDCERTIFY_COMPLETE", {}}}));
    // Inside one the own club holds it and its badge is asked for.
    war().region_club_battle = true;
    apply(n::CertifyResult{16});
    EXPECT_EQ(war().region_owner_club_id, kWarClub);
    EXPECT_EQ(war().region_owner_badge_version, 3u);
    EXPECT_EQ(war().region_owner_name, "Ember");
    EXPECT_EQ(club.badge_requests, (std::vector<std::uint32_t>{kWarClub}));
}

TEST_F(ClubWarRecord, ACertifiedRegionChangesHandsOnlyOnTheCurrentMap) {
    war().region_owner_club_id = 9;
    war().region_owner_name = "Thorns";
    struct Case {
        std::string club, map;
        std::uint32_t holder;
        std::string name;
    };
    const Case cases[] = {
        {"Ember", "Other Field", 9, "Thorns"},
        {"Ember", "   ", 9, "Thorns"},
        {"Ember", "  Sample Field ", kWarClub, "Ember"},
        // The loaded map's own name counts too; a club no record knows names the holder alone.
        {"Nobody", "sample field world", kWarClub, "Nobody"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.club + "/" + c.map);
        apply(n::ClubCertified{c.club, c.map});
        EXPECT_EQ(posted(), (std::vector<PostedLine>{{"EMGUIDCLUB_CERTIFIED", {c.club, c.map}}}));
        EXPECT_EQ(war().region_owner_club_id, c.holder);
        EXPECT_EQ(war().region_owner_name, c.name);
    }
    // A player in view whose club the record knows gives that club.
    club.info.alliance_clubs[6] = "Ash";
    state.player_map[0x501];
    club.players[0x501] = PlayerClubMarks{6, 4, 0, {}};
    apply(n::ClubCertified{"Ash", "Sample Field"});
    EXPECT_EQ(war().region_owner_club_id, 6u);
    EXPECT_EQ(war().region_owner_badge_version, 4u);
    EXPECT_EQ(war().region_owner_name, "Ash");
}

TEST_F(ClubWarRecord, CertificationProgressNamesItsClubs) {
    struct Case {
        net::ClubWarNotice::Kind notice;
        std::vector<PostedLine> lines;
    };
    const std::array<std::string, 4> three{"Ann", "Ember", "Mirel", ""};
    const std::array<std::string, 4> four{"Ann", "Ember", "Mirel", "Ash"};
    const Case cases[] = {
        {n::CertifyProgress{false, 0, three}, {{"CLUB_BATTLE_CERTIFY_START", {"Ann", "Mirel", "Ember"}}}},
        {n::CertifyProgress{false, 0, four}, {{"CLUB_BATTLE_CERTIFY_START_EX", {"Ann", "Ash", "Mirel", "Ember"}}}},
        {n::CertifyProgress{true, 13, three}, {{"EMCDCERTIFY_ING_TIMEOUT_EX", {"Ann", "Mirel", "Ember"}}}},
        {n::CertifyProgress{true, 14, four}, {{"EMCDCERTIFY_ING_DISTANCE_EX_ALLI", {"Ann", "Ash", "Mirel", "Ember"}}}},
        {n::CertifyProgress{true, 15, three}, {{"EMCDCERTIFY_ING_DIE_EX", {"Ann", "Mirel", "Ember"}}}},
        {n::CertifyProgress{true, 12, three}, {}},
        {n::CommissionResult{1, 7.5f}, {{"EMGUIDCOMMISSION_FB_OK", {7.5}}}},
        {n::CommissionResult{5, 7.5f}, {{"EMGUIDCOMMISSION_FB_BATTLE", {}}}},
        {n::CommissionResult{6, 7.5f}, {}},
        {n::RvCommissionChanged{4.0f}, {{"LAND_TRADE_NEW_RV_COMMISSION", {4.0}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notice.index());
        apply(c.notice);
        EXPECT_EQ(posted(), c.lines);
    }
    EXPECT_EQ(state.commission_rate, 0.0f);
    apply(n::CommissionChanged{6.5f});
    EXPECT_EQ(state.commission_rate, 6.5f);
    EXPECT_EQ(posted(), (std::vector<PostedLine>{{"LAND_TRADE_NEW_COMMISSION", {6.5}}}));
}

TEST_F(ClubWarRecord, EnteringARegionAsksForItsRankings) {
    struct Case {
        bool war_running;
        bool club_battle, death_match;
        bool rows_held;
        bool want_cw, cw_ready, want_cdm;
        std::vector<PostedLine> lines;
    };
    const Case cases[] = {
        {true, true, true, false, true, true, true, {{"CLUB_BATTLE_LAND", {}}, {"CLUB_DEATHMATCH_LAND", {}}}},
        {true, false, true, true, true, false, false, {}},
        {false, true, false, false, false, true, false, {{"CLUB_BATTLE_LAND", {}}}},
        {false, false, true, false, false, false, true, {{"CLUB_DEATHMATCH_LAND", {}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.war_running << c.club_battle << c.death_match << c.rows_held);
        war() = ClubWarState{};
        war().cw_active = c.war_running;
        if (c.rows_held) war().cdm_rows = {CdmRankRow{"Ash", 1, 1, 1}};
        update_club_battle_land(state, club, 31, c.club_battle, true, c.death_match, false);
        EXPECT_EQ(war().region_id, 31u);
        EXPECT_EQ(war().want_cw_ranking, c.want_cw);
        EXPECT_EQ(war().cw_panel_ready, c.cw_ready);
        EXPECT_EQ(war().want_cdm_ranking, c.want_cdm);
        EXPECT_EQ(posted(), c.lines);
    }
    // Leaving a death-match region empties its rows.
    war().cdm_rows = {CdmRankRow{"Ash", 1, 1, 1}};
    war().own_cdm_row = CdmRankRow{"Ann", 2, 1, 0};
    war().cdm_panel_ready = true;
    update_club_battle_land(state, club, 32, false, false, false, false);
    EXPECT_TRUE(war().cdm_rows.empty());
    EXPECT_EQ(war().own_cdm_row, CdmRankRow{});
    EXPECT_FALSE(war().cdm_panel_ready);
}

TEST_F(ClubWarRecord, ARegionWithoutAHolderDropsItsNameAndAsksForNoBadge) {
    set_region_owner_club(state, club, 0, 7, "Thorns");
    EXPECT_EQ(war().region_owner_name, "");
    EXPECT_EQ(war().region_owner_badge_version, 7u);
    EXPECT_TRUE(club.badge_requests.empty());
    set_region_owner_club(state, club, 9, 2, "Thorns");
    EXPECT_EQ(war().region_owner_name, "Thorns");
    EXPECT_EQ(club.badge_requests, (std::vector<std::uint32_t>{9}));
}

TEST(ClubWarCommission, TheQuestionsTextBecomesARate) {
    struct Case {
        std::string text;
        float rate;
    };
    const Case cases[] = {{"abc", -1.0f}, {"", -1.0f}, {" 12.5 % ", 12.5f}, {"7%%", 7.0f}, {"+3", 3.0f},
                          {"+-3", -1.0f}, {"3 4", -1.0f}, {"1e1", 10.0f}};
    for (const Case& c : cases) EXPECT_EQ(parse_commission_text(c.text), c.rate) << c.text;
    const float zero = parse_commission_text("-0");
    EXPECT_EQ(zero, 0.0f);
    EXPECT_TRUE(std::signbit(zero));
}

}  // namespace club_war_test
}  // namespace vanto::club
