// A region's certification in a running program: the club master clicks
// Mirel and "CD verification", the field server hears one certify request,
// the gauge fills by the shell's clock, and the server's completion makes
// the own club the region's holder.
#include <gtest/gtest.h>

#include <chrono>

#include "client/mirel_road.hpp"
#include "club/club_feature.hpp"
#include "club/club_handler.hpp"
#include "club/war_hud.hpp"
#include "net/wire.hpp"
#include "quest/npc_talk_data.hpp"
#include "support/club_messages.hpp"
#include "support/club_war_messages.hpp"

namespace vanto::client {
namespace {

class CertifyRoad : public MirelRoad {
protected:
    club::ClubFeature* club = nullptr;

    void enter() {
        ASSERT_NO_FATAL_FAILURE(enter_at(1024, 768));
        club = st->services.find<club::ClubFeature>();
        ASSERT_NE(club, nullptr);
    }
    // One frame of `ms` of the shell's clock (the frame time is capped at 250 ms).
    void redraw_after(int ms) {
        peer.step();
        client->shell->clock.advance(std::chrono::milliseconds(ms));
        send(platform::event::RedrawRequested{});
    }
};

TEST_F(CertifyRoad, TheMasterCertifiesTheRegionAtMirel) {
    ASSERT_NO_FATAL_FAILURE(enter());
    const std::uint32_t own = club::own_character_id(*st);
    namespace cw = test::club_war;
    peer.send(test::PeerRole::field, test::club::club_data(5, "Ember", "Ace", own, "Ann", 1, 1, 1715072580));
    peer.send(test::PeerRole::field, test::club::member_list({{own, 0, "Ann"}}));
    peer.send(test::PeerRole::field, cw::cw_active(true));
    peer.send(test::PeerRole::field, cw::war_region(peer.script.map_id, {1, 0, 0, 0}, 9, 2, 5.0f, "Thorns"));
    ASSERT_TRUE(redraw_until([&] { return club->state().war.region_owner_club_id == 9; }));
    ASSERT_EQ(club->state().info.master_id, own);

    const game::FieldPlayer& mirel = mirel_at(30);
    ASSERT_NO_FATAL_FAILURE(click_actor(mirel));
    ASSERT_TRUE(redraw_until([&] { return npc->window().window_open != 0; }));
    ASSERT_NO_FATAL_FAILURE(click_service(quest::kServiceCdVerification));
    ASSERT_TRUE(redraw_until([&] { return !field_of(3672).empty(); }));
    redraw();
    const auto asked = field_of(3672);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].size(), 12u);
    EXPECT_EQ(net::get_u32(asked[0], 8), kMirelId);
    EXPECT_EQ(npc->window().window_open, 0);

    peer.send(test::PeerRole::field, cw::certify_result(1));
    ASSERT_TRUE(redraw_until([&] { return club->state().war.certifying; }));
    for (int i = 0; i < 40; ++i) redraw_after(250);  // 10 s of the 20 s certification
    EXPECT_TRUE(shows("Certifying  50%")) << club->state().war.certify_seconds;

    peer.send(test::PeerRole::field, cw::certify_result(16));
    ASSERT_TRUE(redraw_until([&] { return !club->state().war.certifying; }));
    redraw();
    EXPECT_FALSE(shows("Certifying", true));
    EXPECT_EQ(club->state().war.region_owner_club_id, 5u);
    EXPECT_EQ(club->state().war.region_owner_name, "Ember");
}

// The touch layout's ranking panels: a tap pressed and released on a panel's
// title folds or unfolds both lists; a press on the title that ends on the
// list does nothing.
class WarTapRoad : public FrameRoad {};

TEST_F(WarTapRoad, ATapOnAPanelTitleFoldsBothLists) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn(true, 1280, 720));
    game::GameState& st = state();
    auto* club = st.services.find<club::ClubFeature>();
    ASSERT_NE(club, nullptr);
    const club::ClubWarState& war = club->state().war;
    namespace cw = test::club_war;
    peer.send(test::PeerRole::field, cw::cw_active(true));
    peer.send(test::PeerRole::field, cw::war_region(peer.script.map_id, {1, 0, 1, 0}, 9, 2, 5.0f, "Thorns"));
    peer.send(test::PeerRole::field, cw::cw_ranking(0, {{0, 8, 4, 1, "Tova"}}));
    peer.send(test::PeerRole::field, cw::own_cw_row({-1, 0, 0, 0, ""}));
    peer.send(test::PeerRole::field, cw::cdm_rows({{0, 1, "Thorns", 3, 1}}));
    ASSERT_TRUE(redraw_until([&] { return war.cw_panel_ready && war.cdm_panel_ready; }));
    const auto size = interface_size();
    const club::WarPanelRect top = club::cw_panel_rect(st, war, size[0], size[1]);
    ASSERT_EQ(top.mode, club::kWarPanelCollapsed);
    EXPECT_TRUE(shows("+"));
    tap(top.title);
    EXPECT_TRUE(war.panels_expanded);
    EXPECT_EQ(st.move_target.active, 0u) << "the tap went to the panel alone";
    redraw();
    EXPECT_TRUE(shows("-"));
    const club::WarPanelRect below = club::club_war_panel_rect(st, war, size[0], size[1]);
    ASSERT_EQ(below.mode, club::kWarPanelList);
    // From the title onto the list: no tap.
    touch_down(below.title.left + 20, below.title.top + below.title.height / 2);
    touch_up(below.list.left + 20, below.list.top + 3 * below.row_height);
    EXPECT_TRUE(war.panels_expanded);
    tap(below.title);
    EXPECT_FALSE(war.panels_expanded);
}

// The server's war clock at the most its u32 holds: kept as a float it reads
// 2^32, and the clock row shows the largest whole seconds a u32 counts.
TEST_F(WarTapRoad, TheWarClockAtTheLargestSecondsStopsAtTheLargestU32) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn(false, 1024, 768));
    auto* club = state().services.find<club::ClubFeature>();
    ASSERT_NE(club, nullptr);
    namespace cw = test::club_war;
    peer.send(test::PeerRole::field, cw::cw_active(true));
    peer.send(test::PeerRole::field, cw::cw_seconds(0xFFFFFFFFu));
    ASSERT_TRUE(redraw_until([&] { return club->state().war.cw_active && club->state().war.cw_seconds > 0; }));
    redraw();
    EXPECT_TRUE(shows("War Time  71582788:15"));
}

}  // namespace
}  // namespace vanto::client
