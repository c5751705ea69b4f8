// The ranking in the running program against the loopback peer: the game
// menu's Ranking entry opens the window and asks the game server, whose
// sample lists fill the tabs; Refresh asks again unless a request is out or
// the server asked to wait; the list scrolls by wheel and drag; pointing at
// an icon names it; on a touch screen the window owns the screen.
#include <gtest/gtest.h>

#include <SDL2/SDL_scancode.h>

#include <algorithm>

#include "client/frame_road.hpp"
#include "hud/client.hpp"
#include "hud/hud_panels.hpp"
#include "net/club_wire.hpp"
#include "net/feedback_wire.hpp"
#include "quest/codex_stage.hpp"
#include "ranking/ranking_feature.hpp"
#include "ranking/ranking_window.hpp"
#include "support/draw_lists.hpp"
#include "support/ranking_messages.hpp"

namespace vanto::client {
namespace ranking_road_test {

namespace tr = test::ranking;
using ranking::RankingTarget;

constexpr std::uint32_t kMove = 3034;

tr::Player player(std::uint32_t id, std::string name, std::uint16_t club = 0, std::uint16_t version = 0) {
    tr::Player p;
    p.character_id = id;
    p.name = std::move(name);
    p.level = 50;
    p.club_id = club;
    p.badge_version = version;
    p.club_name = club != 0 ? "Ember" : "";
    p.kills = 7;
    p.deaths = 2;
    p.gold = 1000;
    return p;
}

class RankingRoad : public FrameRoad {
protected:
    void SetUp() override {
        FrameRoad::SetUp();
        peer.ranking_answer = test::LoopbackPeer::RankingAnswer{};
    }
    ranking::RankingFeature& feature() { return *state().services.find<ranking::RankingFeature>(); }
    ranking::RankingState& rs() { return feature().state(); }
    std::uint32_t W() const { return interface_size()[0]; }
    std::uint32_t H() const { return interface_size()[1]; }
    bool touch() { return state().settings.touch_layout; }
    ranking::RankingLayout layout() { return ranking::ranking_window_layout(W(), H(), touch()); }
    std::size_t requests() { return received(net::feedback_msg::kRankingRequest); }
    void press(const ui::UiRect& r) { touch() ? tap(r) : click(r); }
    // The window opened from the game menu and the sample lists in.
    void open_with_lists() {
        ASSERT_NO_FATAL_FAILURE(menu_entry("Ranking", touch()));
        ASSERT_TRUE(rs().open);
        ASSERT_TRUE(redraw_until([&] { return rs().has_data && rs().categories[ranking::kKillCategory].size() == 6 &&
                                              rs().categories[4].size() == 2; }));
    }
    void wheel_at(float x, float y, float notches) {
        move_to(x, y);
        send(platform::event::MouseWheel{0.0f, notches});
        redraw();
    }
    void touch_move(float x, float y) {
        send(platform::event::Touch{platform::TouchPhase::moved, x * scale(), y * scale(), touch_id});
        redraw();
    }
    const ui::ImageCmd* bordered_fill(std::uint32_t fill) {
        for (const ui::UiDrawCmd& c : list())
            if (const auto* i = std::get_if<ui::ImageCmd>(&c); i && i->name.empty() && i->colour == fill) return i;
        return nullptr;
    }
    const ui::TextCmd* text(std::string_view t) { return test::find_shown_text(list(), t); }
    std::size_t notices_reading(std::string_view t) {
        std::size_t n = 0;
        for (const auto& e : state().player_state.notices.on_screen) n += e.text == t && e.alert;
        return n;
    }
    float clock_seconds() {
        return std::chrono::duration<float>(client->shell->clock.now().time_since_epoch()).count();
    }
};

// Opening queues one request, which the next frame's ranking step hands to
// the agent connection; Refresh sends nothing while a request is out or a
// wait runs, and one more request once the answer is in. The wait order of
// 2.5 s ends the loading, says so in an alert, counts down in the empty list
// and dims Refresh until it is over. Unanswered, the loading ends just after
// 8 s. Closing and reopening keeps the tab and its scroll, and the old rows
// show until the new answer.
TEST_F(RankingRoad, RequestsRefreshTheWaitAndTheTimeOut) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn());
    peer.ranking_answer->silent = true;
    ASSERT_NO_FATAL_FAILURE(menu_entry("Ranking"));
    ASSERT_TRUE(rs().open);
    ASSERT_EQ(rs().outbox.size(), 1u) << "the menu's step comes after the ranking's";
    EXPECT_EQ(requests(), 0u);
    const auto sent = peer_got(net::feedback_msg::kRankingRequest, 1, test::PeerRole::game);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], test::PeerBytes(net::ranking_request()));
    EXPECT_TRUE(rs().outbox.empty());
    // Loading: the dots and the status line, Refresh dimmed and dead.
    redraw();
    EXPECT_TRUE(shows("Loading", true));
    EXPECT_TRUE(shows("Updating..."));
    EXPECT_NE(bordered_fill(0xE0161819u), nullptr);
    click(layout().refresh);
    redraw();
    EXPECT_EQ(requests(), 1u);

    // No answer: the loading ends just after 8 s; nothing is there yet.
    const float asked = clock_seconds() - rs().loading_time;
    ASSERT_TRUE(redraw_within(std::chrono::seconds(9), [&] { return !rs().loading; }));
    EXPECT_GT(clock_seconds() - asked, 8.0f);
    EXPECT_LT(clock_seconds() - asked, 8.2f);
    redraw();
    EXPECT_TRUE(shows("No ranking yet."));
    EXPECT_FALSE(shows("Updating..."));
    EXPECT_FALSE(shows("Updated", true));

    // Refresh with the server answering: one request, the lists in.
    peer.ranking_answer->silent = false;
    click(layout().refresh);
    ASSERT_EQ(peer_got(net::feedback_msg::kRankingRequest, 2, test::PeerRole::game).size(), 2u);
    ASSERT_TRUE(redraw_until([&] { return rs().categories[4].size() == 2; }));
    redraw();
    EXPECT_TRUE(shows("Updated just now"));
    EXPECT_TRUE(shows("Varro"));

    // The next Refresh is told to wait 2.5 s.
    peer.ranking_answer->wait_seconds = 2.5f;
    click(layout().refresh);
    ASSERT_TRUE(redraw_until([&] { return rs().waiting; }));
    EXPECT_EQ(requests(), 3u);
    EXPECT_FALSE(rs().loading);
    EXPECT_EQ(notices_reading("Please wait 2.5 sec(s)."), 1u);
    EXPECT_TRUE(shows("Varro")) << "the wait leaves the rows";
    // The Archer tab has no rows: its list counts the wait down.
    click(layout().tabs[5]);
    ASSERT_EQ(rs().category, 5u);
    EXPECT_TRUE(shows("Please wait ", true));
    EXPECT_NE(bordered_fill(0xE0161819u), nullptr) << "Refresh is dimmed";
    click(layout().refresh);
    redraw();
    EXPECT_EQ(requests(), 3u);
    redraw_for(std::chrono::milliseconds(1000));
    EXPECT_TRUE(shows("Please wait 1.", true)) << "counting down with one decimal";
    ASSERT_TRUE(redraw_within(std::chrono::seconds(2), [&] { return !rs().waiting; }));
    redraw();
    EXPECT_TRUE(shows("No ranking yet."));
    EXPECT_NE(bordered_fill(0xF02A2F33u), nullptr) << "Refresh is lit again";

    // Closing and reopening: the tab and its scroll stay, and so do the old
    // rows until the new answer.
    click(layout().tabs[ranking::kRichCategory]);
    const ranking::RankingLayout l = layout();
    wheel_at(l.list.left + 40, l.list.top + 40, -1.0f);
    const float scroll = rs().scroll[ranking::kRichCategory];
    ASSERT_GT(scroll, 0.0f);
    click(l.close);
    ASSERT_FALSE(rs().open);
    peer.ranking_answer->wait_seconds.reset();
    peer.ranking_answer->silent = true;
    ASSERT_NO_FATAL_FAILURE(menu_entry("Ranking"));
    ASSERT_TRUE(rs().open);
    redraw();
    EXPECT_EQ(rs().category, ranking::kRichCategory);
    EXPECT_EQ(rs().scroll[ranking::kRichCategory], scroll);
    EXPECT_TRUE(rs().loading);
    EXPECT_TRUE(shows("Aldric") || shows("Kael"));
    EXPECT_EQ(peer_got(net::feedback_msg::kRankingRequest, 4, test::PeerRole::game).size(), 4u);
}

// The answers as the server sends them: page 4 fills rows 40 to 49, page 5
// adds nothing but marks the lists updated, a Kill row 7 of an empty list
// gives seven empty rows before it, a kind 9 row applies nothing; a row of
// club 5 with badge version 3 asks for its badge once, club 0 never; a wait
// order whose flag is 2 changes nothing.
TEST_F(RankingRoad, TheServersAnswersFillTheLists) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn());
    peer.ranking_answer->silent = true;
    ASSERT_NO_FATAL_FAILURE(menu_entry("Ranking"));
    ASSERT_EQ(peer_got(net::feedback_msg::kRankingRequest, 1, test::PeerRole::game).size(), 1u);
    std::vector<tr::Player> ten;
    for (std::uint32_t i = 0; i < 10; ++i) ten.push_back(player(900 + i, "P" + std::to_string(i)));
    peer.send(test::PeerRole::game, tr::rich_page(4, ten));
    ASSERT_TRUE(redraw_until([&] { return rs().has_data; }));
    EXPECT_FALSE(rs().loading);
    const auto rich = ranking::collect_ranking_rows(rs().categories, ranking::kRichCategory);
    ASSERT_EQ(rich.size(), 10u);
    EXPECT_EQ(rich.front().position, 40u);
    EXPECT_EQ(rich.back().position, 49u);
    rs().data_age = 30.0f;
    peer.send(test::PeerRole::game, tr::rich_page(5, ten));
    ASSERT_TRUE(redraw_until([&] { return rs().data_age < 1.0f; }));
    EXPECT_EQ(ranking::collect_ranking_rows(rs().categories, ranking::kRichCategory).size(), 10u);
    click(layout().tabs[ranking::kRichCategory]);
    move_to(10, 10);
    redraw();
    ASSERT_NE(text("41"), nullptr);
    EXPECT_EQ(text("41")->colour, 0xFFD8D8D8u);
    EXPECT_TRUE(test::images_named(list(), "@ranking-medals.png").empty());
    click(layout().tabs[ranking::kKillCategory]);

    const std::size_t badges_before = peer.received_of(test::PeerRole::game, net::club_msg::kBadgeRequest).size();
    peer.send(test::PeerRole::game, tr::player_row(2, 7, player(42, "Seventh", 5, 3)));
    peer.send(test::PeerRole::game, tr::player_row(2, 8, player(43, "Clubless")));
    peer.send(test::PeerRole::game, tr::player_row(9, 0, player(44, "Nowhere", 5, 3)));
    ASSERT_TRUE(redraw_until([&] { return rs().categories[ranking::kKillCategory].size() == 9; }));
    const auto kill = ranking::collect_ranking_rows(rs().categories, ranking::kKillCategory);
    ASSERT_EQ(kill.size(), 2u);
    EXPECT_EQ(kill[0].position, 7u);
    for (std::size_t p = 0; p < 7; ++p)
        EXPECT_TRUE(std::holds_alternative<std::monostate>(rs().categories[ranking::kKillCategory][p]));
    for (std::uint64_t c = 1; c < ranking::kRankingCategories; ++c)
        if (c != ranking::kRichCategory) EXPECT_TRUE(ranking::collect_ranking_rows(rs().categories, c).empty()) << c;
    const auto badges = peer_got(net::club_msg::kBadgeRequest, badges_before + 1, test::PeerRole::game);
    std::size_t for_five = 0, for_zero = 0;
    for (const test::PeerBytes& b : badges) {
        for_five += net::get_u32(b, 8) == 5;
        for_zero += net::get_u32(b, 8) == 0;
    }
    EXPECT_EQ(for_five, 1u);
    EXPECT_EQ(for_zero, 0u);

    peer.send(test::PeerRole::game, tr::wait_order(2.5f, 2));
    peer.send(test::PeerRole::game, tr::player_row(3, 0, player(45, "Marker")));
    ASSERT_TRUE(redraw_until([&] { return !rs().categories[3].empty(); }));
    EXPECT_FALSE(rs().waiting);
    EXPECT_EQ(notices_reading("Please wait 2.5 sec(s)."), 0u);
}

// The pointer layout by clicks and the wheel: a press on one tab released on
// the next does nothing; a notch over the header bar does not scroll, one
// over the list moves two rows; each tab keeps its own scroll; a click
// outside the window reaches the world. Pointing at the class icon names
// the class; the Kill tab shows the medals, the Rich tab the gold and the
// own rank, the Guild tab the badges and the own club.
TEST_F(RankingRoad, PointerTabsWheelTooltipsAndTheWorld) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn(false, 1280, 720));
    ASSERT_NO_FATAL_FAILURE(open_with_lists());
    const ranking::RankingLayout l = layout();
    // A press on tab 2 released on tab 3.
    move_to(l.tabs[2].left + 5, l.tabs[2].top + 5);
    button(platform::ElementState::pressed);
    move_to(l.tabs[3].left + 5, l.tabs[3].top + 5);
    button(platform::ElementState::released);
    EXPECT_EQ(rs().category, ranking::kKillCategory);

    // The Kill tab: medals for ranks 1 and 2, "6" in gold, class 15 as "TR".
    move_to(l.list.left + 290 * l.scale, l.list.top + l.row_height / 2);
    redraw();
    EXPECT_EQ(test::images_named(list(), "@ranking-medals.png").size(), 2u);
    // Rank 6 in gold (a level or a count may read "6" too, in white).
    EXPECT_TRUE(std::any_of(list().begin(), list().end(), [](const ui::UiDrawCmd& c) {
        const auto* t = std::get_if<ui::TextCmd>(&c);
        return t && t->text == "6" && t->colour == 0xFFFFD700u;
    }));
    EXPECT_NE(text("TR"), nullptr);
    EXPECT_TRUE(shows("SwordsMan [M]")) << "the first row's class tooltip";
    expect_frame_picture("ranking_kill_1280x720.png");

    // The wheel: over the header nothing moves; the Rich list moves two rows a notch.
    click(l.tabs[ranking::kRichCategory]);
    ASSERT_EQ(rs().category, ranking::kRichCategory);
    wheel_at(l.header.left + 50, l.header.top + 5, -1.0f);
    EXPECT_EQ(rs().scroll[ranking::kRichCategory], 0.0f);
    wheel_at(l.list.left + 50, l.list.top + 50, -1.0f);
    EXPECT_FLOAT_EQ(rs().scroll[ranking::kRichCategory], 2 * l.row_height);
    click(l.tabs[ranking::kKillCategory]);
    EXPECT_EQ(rs().scroll[ranking::kKillCategory], 0.0f);
    click(l.tabs[ranking::kRichCategory]);
    EXPECT_FLOAT_EQ(rs().scroll[ranking::kRichCategory], 2 * l.row_height);
    wheel_at(l.list.left + 50, l.list.top + 50, 3.0f);
    EXPECT_EQ(rs().scroll[ranking::kRichCategory], 0.0f);
    move_to(10, 10);
    redraw();
    EXPECT_TRUE(shows("Your rank: #12"));
    // Rows of 37 pixels take the large coin (side min(16 s, row / 2) above 16).
    EXPECT_NEAR(l.scale, 1.125f, 1e-5f);
    EXPECT_TRUE(test::find_image(list(), "@currency-native-hd.png") != nullptr);
    EXPECT_TRUE(test::find_image(list(), "@native-gold.png") == nullptr);
    EXPECT_TRUE(shows("987,654,321"));
    expect_frame_picture("ranking_rich_1280x720.png");

    // The Guild tab: the own club second, a grade the table lacks as its number.
    click(l.tabs[ranking::kGuildCategory]);
    move_to(10, 10);
    redraw();
    EXPECT_TRUE(shows("Your rank: #2"));
    EXPECT_TRUE(shows("3")) << "Thorns' grade 3 has no text";
    EXPECT_TRUE(shows("Sworn"));
    expect_frame_picture("ranking_guild_1280x720.png");

    // A click outside the window walks.
    const std::size_t moves = peer.received_of(test::PeerRole::field, kMove).size();
    click_at(l.window.left / 2, static_cast<float>(H()) / 2);
    EXPECT_TRUE(rs().open);
    EXPECT_TRUE(redraw_until([&] { return peer.received_of(test::PeerRole::field, kMove).size() > moves; }))
        << "the click outside did not reach the world";
    key(SDL_SCANCODE_ESCAPE);
    redraw();
    EXPECT_FALSE(rs().open);
}

// The loading picture: the window as it opens, before any answer.
TEST_F(RankingRoad, TheLoadingPicture) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn(false, 1280, 720));
    peer.ranking_answer->silent = true;
    ASSERT_NO_FATAL_FAILURE(menu_entry("Ranking"));
    move_to(10, 10);
    rs().clock = 0.5f;  // two dots
    expect_frame_picture("ranking_loading_1280x720.png");
    EXPECT_TRUE(shows("Loading.."));
}

// The touch layout: the window owns the screen (nothing reaches the world, the
// frame takes the shared path); a drag of 6 pixels released on the same row
// highlights it and another takes the highlight away, one of 7 scrolls; with
// the codex also open both are drawn, the codex first.
TEST_F(RankingRoad, TheTouchLayoutOwnsTheScreen) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn(true, 1280, 720));
    ASSERT_TRUE(touch());
    ASSERT_NO_FATAL_FAILURE(open_with_lists());
    const ranking::RankingLayout l = layout();
    redraw();
    EXPECT_EQ(stage_frame()->last_result().path, hud::ExclusivePath::codex_pandora_ranking);
    tap(l.tabs[ranking::kRichCategory]);
    ASSERT_EQ(rs().category, ranking::kRichCategory);
    const float x = l.list.left + 100, y = l.list.top + l.row_height * 1.5f;
    touch_down(x, y);
    touch_move(x, y + 6);
    touch_up(x, y + 6);
    EXPECT_EQ(rs().tapped_row, std::optional<std::uint64_t>(1));
    EXPECT_EQ(rs().scroll[ranking::kRichCategory], 0.0f);
    expect_frame_picture("ranking_touch_tapped_1280x720.png");
    touch_down(x, y);
    touch_up(x, y);
    EXPECT_FALSE(rs().tapped_row.has_value());
    touch_down(x, y + 10);
    touch_move(x, y + 3);
    touch_up(x, y + 3);
    EXPECT_FALSE(rs().tapped_row.has_value());
    EXPECT_FLOAT_EQ(rs().scroll[ranking::kRichCategory], 7.0f);

    // Nothing reaches the world, even outside the window.
    const std::size_t moves = peer.received_of(test::PeerRole::field, kMove).size();
    tap(ui::xywh(2, 2, 4, 4));
    for (int i = 0; i < 5; ++i) redraw();
    EXPECT_EQ(peer.received_of(test::PeerRole::field, kMove).size(), moves);
    EXPECT_TRUE(rs().open);

    // The codex opened beside it: the earlier entry of the path is drawn first.
    expect_codex_drawn_before("Refresh");
}

}  // namespace ranking_road_test
}  // namespace vanto::client
