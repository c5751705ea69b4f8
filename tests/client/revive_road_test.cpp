// The revive and what the character has after it, as a player sees it: the
// HP bar at the top and the HP row of the character window's stat page.
//
// Against the loopback peer the revive goes through a map load: the player
// presses "Revive at respawn point" on the death screen, the server answers
// with the position update for another map carrying the points, and a minute
// of play passes on the game's own clock. Against the sample server program
// the run goes as scripts/run.sh gives it to a new player: the scripted fall,
// the revive, and 45 seconds of the field script on the wall clock, with no
// missing text logged on the way.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <variant>

#include "client/frame_road.hpp"
#include "client/game_screen.hpp"
#include "client/sample_server_steps.hpp"
#include "game/game_state.hpp"
#include "hud/death.hpp"
#include "net/field_requests.hpp"
#include "platform/log.hpp"
#include "social/social.hpp"
#include "support/draw_lists.hpp"
#include "support/motion_messages.hpp"
#include "support/sample_server_process.hpp"
#include "support/wall_wait.hpp"

namespace vanto::client {
namespace revive_road_test {

// The sample's HP bar: its fill image and the back image under it, and
// their widths at scale 1 (BASIC_INFO_VIEW_HP_OVERIMAGE, BASIC_INFO_VIEW_HP).
constexpr std::string_view kHpFill = "info_bar_HP.tga";
constexpr std::string_view kHpBack = "info_bar_back.tga";
constexpr float kHpFillWidth = 172.0f, kHpBackWidth = 174.0f;

class ReviveRoadBase : public FrameRoad {
protected:
    game::GameState& own_state() { return *controller().game()->state(); }

    // The HP bar's fill as a share of its full width: the bar's back image,
    // drawn just before it, is 174 wide where the fill is 172 (0 when the
    // fill is not drawn).
    float hp_bar_share() {
        const ui::UiDrawList& l = list();
        const ui::ImageCmd* back = nullptr;
        for (const ui::UiDrawCmd& c : l) {
            const auto* i = std::get_if<ui::ImageCmd>(&c);
            if (!i) continue;
            if (i->name.view() == kHpBack) back = i;
            if (i->name.view() != kHpFill || !back) continue;
            const float full = (back->corners[1].x - back->corners[0].x) * kHpFillWidth / kHpBackWidth;
            return full > 0 ? (i->corners[1].x - i->corners[0].x) / full : 0.0f;
        }
        return 0.0f;
    }
    // The value the stat page shows beside its row `label` ("HP", "MP", "SP").
    std::optional<std::string> stat_row(std::string_view label) {
        const ui::UiDrawList& l = list();
        for (auto it = l.begin(); it != l.end(); ++it) {
            const auto* t = std::get_if<ui::TextCmd>(&*it);
            if (!t || t->text.view() != label) continue;
            for (auto next = it + 1; next != l.end(); ++next)
                if (const auto* v = std::get_if<ui::TextCmd>(&*next)) return std::string(v->text.view());
        }
        return std::nullopt;
    }
    bool character_window_open() {
        return std::any_of(list().begin(), list().end(), [](const ui::UiDrawCmd& c) {
            const auto* t = std::get_if<ui::TextCmd>(&c);
            return t && t->text.view() == "Min Attack";
        });
    }
};

// ---- Through the map load, against the loopback peer ----

class ReviveRoad : public ReviveRoadBase {};

TEST_F(ReviveRoad, ARevivedCharacterKeepsItsPointsThroughTheMapLoadAndAMinuteOfPlay) {
    constexpr std::uint32_t kTown = 0x00000003;  // map 3/0, the sample town
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn());
    game::GameState& s = own_state();
    ASSERT_GT(s.player_state.points[1], 0u) << "the join gives the HP maximum";
    const std::uint32_t hp_max = s.player_state.points[1];

    // The fall (1150, action 10) as the sample server fells the character.
    peer.send(test::PeerRole::field, test::motion::actor_motion(0, s.own_id, 10));
    ASSERT_TRUE(redraw_until([&] { return s.own_actor.dead != 0; }));
    // "Revive at respawn point", pressed until the wait before it is over.
    const auto size = interface_size();
    const hud::DeathButtons buttons = hud::death_buttons(size[0], size[1]);
    const auto asked = [&] { return !peer.received_of(test::PeerRole::game, net::field_request::kReviveAtRespawn).empty(); };
    ASSERT_TRUE(redraw_within(std::chrono::seconds(30), [&] {
        if (!asked()) click(buttons.respawn);
        return asked();
    }));
    // The answer: the character stands at the respawn point on another map.
    peer.send(test::PeerRole::field, test::motion::own_reposition(kTown, {4, 0, 6}, {hp_max, 50, 50}));
    ASSERT_TRUE(redraw_until([&] { return s.map_id == kTown && !controller().loading() && s.own_actor.dead == 0; }));

    // A minute of play on the game's clock, in frames of a quarter second (the
    // longest a frame may take); the character stays alive with its points.
    const auto start = client->shell->clock.now();
    while (client->shell->clock.now() - start < std::chrono::seconds(60)) {
        client->shell->clock.advance(std::chrono::milliseconds(230));
        redraw();
        ASSERT_EQ(s.own_actor.dead, 0u);
    }
    EXPECT_EQ(s.player_state.points[0], hp_max);
    EXPECT_EQ(s.player_state.points[1], hp_max);
    EXPECT_EQ(s.player_state.points[2], 50u);
    EXPECT_EQ(s.player_state.points[4], 50u);
    EXPECT_NEAR(hp_bar_share(), 1.0f, 0.01f);

    key(SDL_SCANCODE_C);
    ASSERT_TRUE(redraw_until([&] { return character_window_open(); }));
    EXPECT_EQ(stat_row("HP"), std::to_string(hp_max));
    EXPECT_EQ(stat_row("MP"), "50");
    EXPECT_EQ(stat_row("SP"), "50");
}

// ---- The sample server program, as scripts/run.sh runs it ----

class ReviveSampleServerRoad : public SampleServerSteps<ReviveRoadBase> {
protected:
    // As a new player answers the cards: Accept on the Scout's party
    // invitation, after which he challenges the character to a duel, whose
    // question is turned down with Escape.
    void accept_the_scouts_invitation_and_decline_his_duel() {
        ASSERT_TRUE(wait_for([&] {
            const game::GameState* g = stage_state();
            return g && !controller().loading() && !g->tick.trade.session.invite_queue.empty() &&
                   stage_frame()->last_result().end == hud::FrameEnd::normal;
        })) << server.printed_tail(20);
        game::GameState& g = *stage_state();
        const std::size_t card = g.services.find<social::SocialFeature>()->incoming_requests().size();
        const auto size = interface_size();
        const auto box = stage_frame()->hud_providers().request_cards(size[0], size[1]);
        ASSERT_TRUE(box.has_value());
        ASSERT_LT(card, box->cards.size());
        click(box->cards[card].first_button);
        const auto challenged = [&] { return g.tick.trade.session.duel_box.has_value(); };
        ASSERT_TRUE(wait_for(challenged)) << server.printed_tail(20);
        redraw();  // the question is drawn
        for (int i = 0; i < 20 && challenged(); ++i) {
            key(SDL_SCANCODE_ESCAPE);
            wait_for([&] { return !challenged(); }, std::chrono::seconds(5));
        }
        ASSERT_FALSE(challenged());
    }
};

// The scripted fall and revive, then 45 seconds of the field script: the
// revived character never stands at 0 HP, and after them the bar is full and
// the stat page reads the revive's 100. The script's longest rounds (the stun
// and the drops) come every 20 seconds, so each of its recurring events falls
// at least twice in the watch; a whole minute kept the entry past 90 s of the
// wall, the setup before the fall being half a minute of the script itself. No text the run asks for is
// missing from the sample: the Scout's duel challenge, which follows an
// accepted party invitation, among them.
TEST_F(ReviveSampleServerRoad, AfterTheReviveTheFieldScriptLeavesTheHitPoints) {
    log::Capture cap(log::Level::warn);
    test::start_sample_server(server);
    ASSERT_NE(server.port, 0);
    login_port = server.port;
    frames_follow_the_wall_clock = true;
    peer.script.enabled = false;
    start(false, 1024, 768);
    ASSERT_NO_FATAL_FAILURE(join());
    ASSERT_NO_FATAL_FAILURE(decline_the_scouts_trade());
    ASSERT_NO_FATAL_FAILURE(accept_the_scouts_invitation_and_decline_his_duel());
    ASSERT_TRUE(wait_for([&] { return printed("sample server: the own character is revived"); }))
        << server.printed_tail(20);
    game::GameState& s = *stage_state();
    ASSERT_TRUE(wait_for([&] { return s.own_actor.dead == 0 && !controller().loading(); }));

    bool at_zero_alive = false;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(45);
    while (std::chrono::steady_clock::now() < until) {
        redraw();
        at_zero_alive = at_zero_alive || (s.own_actor.dead == 0 && s.player_state.points[0] == 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_FALSE(at_zero_alive);
    EXPECT_EQ(s.own_actor.dead, 0u);
    EXPECT_EQ(s.player_state.points[0], 100u);
    EXPECT_EQ(s.player_state.points[1], 100u);
    redraw();
    EXPECT_NEAR(hp_bar_share(), 1.0f, 0.01f);

    key(SDL_SCANCODE_C);
    ASSERT_TRUE(wait_for([&] { return character_window_open(); }, std::chrono::seconds(20)));
    EXPECT_EQ(stat_row("HP"), "100");
    EXPECT_EQ(stat_row("MP"), "50");
    EXPECT_EQ(stat_row("SP"), "50");

    std::string missing;
    for (const std::string& line : cap.lines())
        if (line.find("[GAME TEXT ERROR]") != std::string::npos) missing += line + "\n";
    EXPECT_EQ(missing, "");
}

}  // namespace revive_road_test
}  // namespace vanto::client
