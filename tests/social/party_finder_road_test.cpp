// The party finder as the program reaches it: the HUD button and the window's
// clicks, wheel and Escape through the frame's input, the requests at the
// peer's agent connection, the finder replies from the peer.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "hud/hud.hpp"
#include "net/party_finder_wire.hpp"
#include "party_fixture.hpp"
#include "platform/key_codes.hpp"
#include "social/party_finder.hpp"
#include "support/draw_lists.hpp"
#include "support/party_finder_messages.hpp"

namespace vanto::social::test_party {
namespace {

namespace pf = test::finder;

std::uint32_t finder_u32(const PeerBytes& m, std::size_t at) {
    return m[at] | (m[at + 1] << 8) | (m[at + 2] << 16) | (static_cast<std::uint32_t>(m[at + 3]) << 24);
}

class FinderRoad : public PartyStage {
protected:
    PartyFinderState& finder() { return st->services.find<PartyFinderBook>()->state(); }
    bool touch() const { return st->settings.touch_layout; }
    PartyFinderLayout layout() const { return party_finder_layout(kW, kH, touch()); }
    ui::UiRect button() {
        const auto r = hud::party_finder_button_rect(screen->stage_frame()->hud_view(), kW, kH);
        EXPECT_TRUE(r.has_value());
        return r.value_or(ui::UiRect{});
    }
    ui::UiDrawList drawn() {
        ui::UiDrawList list;
        screen->draw(list);
        return list;
    }
    bool shows(std::string_view text) {
        const ui::UiDrawList list = drawn();
        return test::has_text(list, text) || test::has_text(list, ui::mark_untranslated(text));
    }
    // Opens the window by its HUD button and answers with the listings.
    void open_with(const std::vector<pf::Listing>& listings) {
        click(button());
        ASSERT_TRUE(finder().open);
        std::vector<PeerBytes> replies;
        for (const pf::Listing& l : listings) replies.push_back(pf::listing(l));
        replies.push_back(pf::list_code(net::kFinderListDone));
        agent(replies);
        ASSERT_EQ(finder().search_state, 0u);
    }
    // The own character's school, which the listed parties share unless a test says otherwise.
    std::uint16_t school() const { return st->own_actor.school; }
    std::vector<pf::Listing> parties(std::uint32_t n) const {
        std::vector<pf::Listing> out;
        for (std::uint32_t i = 0; i < n; ++i)
            out.push_back({.slot = i, .party_id = 100 + i, .leader_id = 900 + i, .leader = "Lead", .school = school()});
        return out;
    }
    std::size_t frames_until_exclusive() {
        const auto& r = screen->stage_frame()->last_result();
        return r.path == hud::ExclusivePath::party_finder ? 1 : 0;
    }
};

TEST_F(FinderRoad, TheHudButtonSearchesAndTheSearchTimesOut) {
    ASSERT_NO_FATAL_FAILURE(enter_party_stage());
    click(button());
    const auto lists = sent(net::finder_msg::kListRequest);
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0].size(), 8u);
    EXPECT_TRUE(finder().open);
    EXPECT_TRUE(shows(kFinderSearchingText));
    for (int i = 0; i < 7; ++i) frame_with(idle(), 1.0f);
    EXPECT_EQ(finder().search_state, 0u);
    EXPECT_TRUE(shows(kFinderListFailedText));
    for (int i = 0; i < 7; ++i) frame_with(idle(), 1.0f);
    EXPECT_FALSE(shows(kFinderListFailedText));
    EXPECT_TRUE(shows(kFinderNoPartyText));
    // Closed and opened again: a new request.
    click(layout().close_box);
    EXPECT_FALSE(finder().open);
    click(button());
    EXPECT_EQ(sent(net::finder_msg::kListRequest).size(), 2u);
}

TEST_F(FinderRoad, TheListOpensOnPagesAndAPressMovedToAnotherRowSelectsNothing) {
    ASSERT_NO_FATAL_FAILURE(enter_party_stage());
    std::vector<pf::Listing> ls = parties(9);
    ls.push_back({.slot = 9, .party_id = 103, .leader_id = 903, .leader = "Later", .school = school()});  // again
    ls.push_back({.slot = 10, .party_id = 500, .leader_id = 950, .school = school(), .members = 0});  // no members
    ls.push_back({.slot = 11, .party_id = 501, .leader_id = 951, .school = std::uint16_t(school() + 1)});
    ASSERT_NO_FATAL_FAILURE(open_with(ls));
    ASSERT_EQ(finder().results.size(), 9u);
    EXPECT_EQ(finder().results.front().party_id, 108u);
    EXPECT_TRUE(shows("Later"));
    EXPECT_TRUE(shows("1/2"));
    const PartyFinderLayout l = layout();
    click(l.previous_page);
    EXPECT_EQ(finder().page, 1u);
    click(l.next_page);
    EXPECT_EQ(finder().page, 2u);
    EXPECT_TRUE(shows("2/2"));
    click(l.next_page);
    EXPECT_EQ(finder().page, 2u);
    // Area rows: press on row 3, release on row 4.
    const float x = l.area_list.left + 20;
    press_at(x, l.area_list.top + 3.5f * l.row_height);
    release_at(x, l.area_list.top + 4.5f * l.row_height);
    EXPECT_EQ(finder().selected_area, 0u);
    click(x, l.area_list.top + 1.5f * l.row_height);
    EXPECT_EQ(finder().selected_area, 1u);
    EXPECT_EQ(finder().results.size(), 9u);  // only Search filters
    click(l.search);
    EXPECT_EQ(finder().results.size(), 9u);  // every listing is on map 22
    EXPECT_EQ(finder().page, 1u);
}

TEST_F(FinderRoad, TheWheelScrollsTheAreaListOnlyUnderThePointer) {
    ASSERT_NO_FATAL_FAILURE(enter_party_stage());
    // The touch layout's list is shorter than its 19 rows.
    st->settings.touch_layout = true;
    ASSERT_NO_FATAL_FAILURE(open_with({}));
    const PartyFinderLayout l = layout();
    const float most = 19 * l.row_height - l.area_list.height;
    ASSERT_GT(most, 2 * l.row_height);
    struct Step {
        float x, y;
        std::int32_t wheel;
        float scroll;
    };
    const float ix = l.area_list.left + 10, iy = l.area_list.top + 10;
    for (const Step s : {Step{ix, iy, -120, l.row_height}, Step{ix, iy, -120, 2 * l.row_height},
                         Step{ix, iy, 120, l.row_height}, Step{l.search.left + 5, l.search.top + 5, -120, l.row_height},
                         Step{ix, iy, 120, 0}, Step{ix, iy, 120, 0}}) {
        wheel_at(s.x, s.y, s.wheel);
        EXPECT_FLOAT_EQ(finder().area_scroll, s.scroll) << s.wheel << " at " << s.y;
    }
    for (int i = 0; i < 40; ++i) wheel_at(ix, iy, -120);
    EXPECT_FLOAT_EQ(finder().area_scroll, most);
}

TEST_F(FinderRoad, JoinAsksOncePerTenSecondsAndNeverWhileInAParty) {
    ASSERT_NO_FATAL_FAILURE(enter_party_stage());
    std::vector<pf::Listing> ls = parties(2);
    ls.push_back({.slot = 2, .party_id = 50, .leader_id = kOwnId, .school = school()});
    ASSERT_NO_FATAL_FAILURE(open_with(ls));
    const PartyFinderLayout l = layout();
    ASSERT_EQ(finder().results.size(), 3u);
    ASSERT_EQ(finder().results[0].party_id, 101u);
    click(finder_join_rect(l, l.slots[0]));
    auto joins = sent(net::finder_msg::kJoinRequest);
    ASSERT_EQ(joins.size(), 1u);
    ASSERT_EQ(joins[0].size(), 16u);
    EXPECT_EQ(finder_u32(joins[0], 8), 901u);
    EXPECT_EQ(finder_u32(joins[0], 12), 101u);
    EXPECT_EQ(finder().selected_slot, 0u);
    EXPECT_TRUE(shows("Asked"));
    click(finder_join_rect(l, l.slots[0]));
    EXPECT_EQ(sent(net::finder_msg::kJoinRequest).size(), 1u);
    for (int i = 0; i < 10; ++i) frame_with(idle(), 1.0f);
    click(finder_join_rect(l, l.slots[0]));
    EXPECT_EQ(sent(net::finder_msg::kJoinRequest).size(), 2u);
    // The own party (slot 2, party 50): no Join at all, nothing sent.
    ASSERT_EQ(finder().results[2].party_id, 50u);
    click(finder_join_rect(l, l.slots[2]));
    EXPECT_EQ(sent(net::finder_msg::kJoinRequest).size(), 2u);
    // In a party nothing is asked.
    form();
    click(finder_join_rect(l, l.slots[1]));
    EXPECT_EQ(sent(net::finder_msg::kJoinRequest).size(), 2u);
    EXPECT_TRUE(shows(kFinderInPartyText));
}

TEST_F(FinderRoad, EscapeRefusesAPendingRequestAndOkAcceptsWithTheLootRules) {
    ASSERT_NO_FATAL_FAILURE(enter_party_stage());
    book().set_party(kPartyId, kOwnId, PartyRules{2, 3}, {member(kOwnId, "Ann"), member(kBo, "Bo")});
    agent({pf::join_asked(41, "Tova", 0x0402, 30, 0)});
    ASSERT_TRUE(finder().pending_request);
    EXPECT_TRUE(shows("Tova"));
    EXPECT_TRUE(shows("30"));
    EXPECT_EQ(screen->stage_frame()->last_result().path, hud::ExclusivePath::party_finder);
    key(platform::kKeyEscape);
    auto replies = sent(net::finder_msg::kJoinReply);
    ASSERT_EQ(replies.size(), 1u);
    ASSERT_EQ(replies[0].size(), 28u);
    EXPECT_EQ(finder_u32(replies[0], 8), 1u);
    EXPECT_EQ(finder_u32(replies[0], 12), 0xFFFFFFFFu);
    EXPECT_EQ(finder_u32(replies[0], 16), 41u);
    for (std::size_t i = 20; i < 28; ++i) EXPECT_EQ(replies[0][i], 0) << i;
    EXPECT_FALSE(finder().pending_request);
    EXPECT_FALSE(finder().open);  // as it was

    agent({pf::join_asked(42, "Uma", 1, 12, 0)});
    const JoinPromptLayout p = join_prompt_layout(kW, kH, false);
    click(p.ok);
    replies = sent(net::finder_msg::kJoinReply);
    ASSERT_EQ(replies.size(), 2u);
    EXPECT_EQ(finder_u32(replies[1], 8), 0u);
    EXPECT_EQ(finder_u32(replies[1], 16), 42u);
    EXPECT_EQ(finder_u32(replies[1], 20), 2u);
    EXPECT_EQ(finder_u32(replies[1], 24), 3u);
    EXPECT_FALSE(finder().pending_request);
}

TEST_F(FinderRoad, ASecondJoinRequestIsRefusedAtTheNextFrameWithANotice) {
    ASSERT_NO_FATAL_FAILURE(enter_party_stage());
    agent({pf::join_asked(7, "Tova", 1, 20, 0), pf::join_asked(8, "Uma", 1, 21, 0)});
    ASSERT_TRUE(finder().pending_request);
    EXPECT_EQ(finder().pending_request->name, "Tova");
    const auto replies = sent(net::finder_msg::kJoinReply);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(finder_u32(replies[0], 8), 1u);
    EXPECT_EQ(finder_u32(replies[0], 16), 8u);
    ASSERT_FALSE(notices().empty());
    EXPECT_NE(notices().back().text.find("Uma"), std::string::npos) << notices().back().text;
}

TEST_F(FinderRoad, ClosingDuringASearchLeavesALaterListClosed) {
    ASSERT_NO_FATAL_FAILURE(enter_party_stage());
    click(button());
    ASSERT_EQ(finder().search_state, 1u);
    click(layout().close_box);
    EXPECT_FALSE(finder().open);
    EXPECT_EQ(finder().search_state, 0u);
    agent({pf::listing({.slot = 0, .party_id = 5, .leader_id = 6}), pf::list_code(net::kFinderListDone)});
    EXPECT_FALSE(finder().open);
    EXPECT_EQ(finder().listings.size(), 1u);
    EXPECT_TRUE(finder().results.empty());
}

// A loaded list is filtered again by a later finished list while the window
// is closed, so the window shows the latest parties when it opens.
TEST_F(FinderRoad, AFinishedListRefiltersALoadedListWhileTheWindowIsClosed) {
    ASSERT_NO_FATAL_FAILURE(enter_party_stage());
    ASSERT_NO_FATAL_FAILURE(open_with(parties(2)));
    ASSERT_EQ(finder().results.size(), 2u);
    click(layout().close_box);
    ASSERT_FALSE(finder().open);
    agent({pf::listing({.slot = 2, .party_id = 300, .leader_id = 1, .leader = "Late", .school = school()}),
           pf::list_code(net::kFinderListDone)});
    EXPECT_FALSE(finder().open);
    EXPECT_EQ(finder().search_state, 0u);
    ASSERT_EQ(finder().results.size(), 3u);
    EXPECT_EQ(finder().results[0].party_id, 300u);  // the highest party id first
}

TEST_F(FinderRoad, ListRepliesBySubCode) {
    ASSERT_NO_FATAL_FAILURE(enter_party_stage());
    PartyFinderState& f = finder();
    // Done with no search and nothing loaded: nothing.
    agent({pf::list_code(net::kFinderListDone)});
    EXPECT_FALSE(f.open);
    EXPECT_FALSE(f.loaded);
    agent({pf::listing({.slot = 5, .party_id = 9})});
    ASSERT_EQ(f.listings.size(), 6u);
    EXPECT_EQ(f.listings[0].party_id, 0u);
    EXPECT_EQ(f.listings[5].party_id, 9u);
    agent({pf::listing({.slot = 6, .party_id = 10}, net::kFinderListUpdate)});
    EXPECT_EQ(f.listings.size(), 6u);
    agent({pf::listing({.slot = 4096, .party_id = 11})});
    EXPECT_EQ(f.listings.size(), 6u);
    agent({pf::listing({.slot = 2, .party_id = 12}, net::kFinderListUpdate)});
    EXPECT_EQ(f.listings[2].party_id, 12u);
    agent({pf::list_code(net::kFinderListClear)});
    EXPECT_TRUE(f.listings.empty());
    // A loaded list with the window open refilters and keeps the area.
    ASSERT_NO_FATAL_FAILURE(open_with(parties(2)));
    f.selected_area = 0;
    click(layout().area_list.left + 20, layout().area_list.top + 2.5f * layout().row_height);
    ASSERT_EQ(f.selected_area, 2u);
    agent({pf::listing({.slot = 2, .party_id = 300, .leader_id = 1, .map_id = 2, .school = school()}),
           pf::list_code(0)});
    EXPECT_EQ(f.selected_area, 2u);
    ASSERT_EQ(f.results.size(), 1u);
    EXPECT_EQ(f.results[0].party_id, 300u);
    // Cool-down: no listings, no search, the text in the results and as an alert.
    click(layout().close_box);
    click(button());  // opens and searches
    agent({pf::list_code(net::kFinderListCooldown)});
    EXPECT_TRUE(f.listings.empty());
    EXPECT_EQ(f.search_state, 0u);
    EXPECT_TRUE(shows(kFinderCooldownText));
    ASSERT_FALSE(notices().empty());
    EXPECT_EQ(notices().back().text, kFinderCooldownText);
    EXPECT_TRUE(notices().back().alert);
}

TEST_F(FinderRoad, JoinResultsShowTheirKeyedNotices) {
    ASSERT_NO_FATAL_FAILURE(enter_party_stage());
    const std::size_t before = notices().size();
    agent({pf::join_result(9999, "Bo", 4)});
    EXPECT_EQ(notices().size(), before);
    agent({pf::join_result(9999, "Bo", 3)});
    ASSERT_EQ(notices().size(), before + 1);
    EXPECT_NE(notices().back().text.find("Ann"), std::string::npos) << notices().back().text;
    EXPECT_TRUE(notices().back().alert);
    agent({pf::join_result(9999, "Bo", 2)});
    EXPECT_NE(notices().back().text.find("PARTY_LURE_FULL"), std::string::npos) << notices().back().text;
}

TEST_F(FinderRoad, PointerClicksOutsideReachTheWorldTouchTakesTheScreen) {
    ASSERT_NO_FATAL_FAILURE(enter_party_stage());
    ASSERT_NO_FATAL_FAILURE(open_with({}));
    const PartyFinderLayout l = layout();
    ui::InputGate& gate = screen->stage_frame()->frame().gate();
    EXPECT_FALSE(ui::is_world_input_blocked(gate, l.window.left - 5, l.window.top + 5, kW, kH));
    EXPECT_TRUE(ui::is_world_input_blocked(gate, l.window.left + 5, l.window.top + 5, kW, kH));
    frame_with(idle());
    EXPECT_NE(screen->stage_frame()->last_result().path, hud::ExclusivePath::party_finder);
    st->settings.touch_layout = true;
    frame_with(idle());
    EXPECT_EQ(screen->stage_frame()->last_result().path, hud::ExclusivePath::party_finder);
    EXPECT_TRUE(ui::is_world_input_blocked(gate, 1, 1, kW, kH));
}

TEST_F(FinderRoad, ATapOnTheButtonOpensTheWindowInTheTouchLayout) {
    ASSERT_NO_FATAL_FAILURE(enter_party_stage());
    st->settings.touch_layout = true;
    frame_with(idle());
    const ui::UiRect b = button();
    const std::int32_t x = static_cast<std::int32_t>(b.left + b.width / 2);
    const std::int32_t y = static_cast<std::int32_t>(b.top + b.height / 2);
    ui::FrameInput down = idle();
    down.touches[0] = {1, x, y, ui::kTouchPressed, true};
    frame_with(down);
    ui::FrameInput up = idle();
    up.touches[0] = {1, x, y, ui::kTouchReleased, true};
    frame_with(up);
    EXPECT_TRUE(finder().open);
    EXPECT_EQ(sent(net::finder_msg::kListRequest).size(), 1u);
    EXPECT_EQ(screen->stage_frame()->last_result().path, hud::ExclusivePath::party_finder);
}

}  // namespace
}  // namespace vanto::social::test_party
