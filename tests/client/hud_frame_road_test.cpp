// The in-game frame through the program's own road: log in, join, and the
// game stage's screen runs the frame against the loopback peer (the field
// probe on the shell's clock, a field connection the peer closes).
#include <gtest/gtest.h>

#include <algorithm>

#include "client/frame_road.hpp"
#include "game/auto_potion.hpp"
#include "game/purchase.hpp"
#include "hud/client.hpp"
#include "lobby/disconnect.hpp"
#include "support/stage_features.hpp"
#include "ui/textbox.hpp"
#include "ui/window_layouts.hpp"

namespace vanto::client {
namespace hud_frame_road_test {

class HudFrameRoad : public FrameRoad {
protected:
    std::size_t probes() const { return peer.received_of(test::PeerRole::field, hud::kFieldProbeType).size(); }
    void lose_field_connection(bool blank, const char* box);
    std::string box_text() {
        const ui::TextBox& box = ui::text_box_of(stage->tree, stage->message.text);
        return box.paragraphs.empty() ? std::string() : box.paragraphs[0].source.value_or("");
    }
};

// One 8-byte probe on the field connection as the stage starts, then one
// every 5 s of the shell's clock (20 ms a frame).
TEST_F(HudFrameRoad, TheFieldProbeGoesOutEveryFiveSeconds) {
    ASSERT_NO_FATAL_FAILURE(enter_game());
    // The first whole frame sends it; the next one's poll hands it to the peer.
    ASSERT_TRUE(redraw_until([&] { return probes() == 1; }));
    EXPECT_EQ(peer.received_of(test::PeerRole::field, hud::kFieldProbeType)[0].size(), 8u);
    const auto first = *stage_frame()->frame().probe().last_sent;
    const auto sent = [&] { return stage_frame()->frame().probe().sent; };
    // The shell's clock jumps to 20 ms before an instant; the next frame runs at it.
    const auto frame_at = [&](std::chrono::milliseconds since_first) {
        client->shell->clock.set(first + since_first - std::chrono::milliseconds(20));
        redraw();
    };
    frame_at(std::chrono::milliseconds(4990));
    EXPECT_EQ(sent(), 1u);
    frame_at(std::chrono::milliseconds(5000));
    EXPECT_EQ(sent(), 2u);
    frame_at(std::chrono::milliseconds(9990));
    EXPECT_EQ(sent(), 2u);
    frame_at(std::chrono::milliseconds(10000));
    EXPECT_EQ(sent(), 3u);
    EXPECT_EQ(*stage_frame()->frame().probe().last_sent - first, std::chrono::seconds(10));
    // The peer has each of them, header only.
    ASSERT_TRUE(redraw_until([&] { return probes() == 3; }));
    for (const test::PeerBytes& m : peer.received_of(test::PeerRole::field, hud::kFieldProbeType))
        EXPECT_EQ(m.size(), 8u);
}

// The peer closes the field connection: the alert notice once, one lobby box
// with the in-game text (or the built-in one for a blank text), and no probe
// while the connection is closed.
void HudFrameRoad::lose_field_connection(bool blank, const char* box) {
    ASSERT_NO_FATAL_FAILURE(enter_game());
    if (blank) client->shell->texts[1].entries[std::string(lobby::kDisconnectedKey)] = {"  "};
    const std::uint32_t sent = stage_frame()->frame().probe().sent;
    peer.close(test::PeerRole::field);
    ASSERT_TRUE(redraw_until([&] { return controller().disconnect_state() == lobby::kDisconnectMessageBox; }));
    EXPECT_TRUE(lobby::outer_message_box_visible(*stage));
    EXPECT_EQ(box_text(), box);
    EXPECT_EQ(stage->message.kind, lobby::kDisconnectBoxKind);
    EXPECT_EQ(stage->message.action, lobby::kDisconnectBoxAction);
    EXPECT_EQ(stage_frame()->overlay_mode(), hud::kOverlayLobby);
    const auto& notices = state().player_state.notices.on_screen;
    EXPECT_EQ(std::count_if(notices.begin(), notices.end(),
                            [](const game::NoticeEntry& n) { return n.text == hud::kConnectionLostNotice && n.alert; }),
              1);
    for (int i = 0; i < 3; ++i) {
        client->shell->clock.advance(std::chrono::seconds(5));
        redraw();
    }
    EXPECT_EQ(stage_frame()->frame().probe().sent, sent);
    EXPECT_FALSE(stage_frame()->frame().probe().next_due.has_value());
    EXPECT_EQ(controller().disconnect_state(), lobby::kDisconnectMessageBox);
}

TEST_F(HudFrameRoad, ALostFieldConnectionShowsTheNoticeAndTheInGameText) {
    lose_field_connection(false, "Connection to the server was lost.");
}

TEST_F(HudFrameRoad, ABlankInGameTextShowsTheBuiltInOne) { lose_field_connection(true, "Disconnected from Server!"); }

// Ctrl+Q with the bag closed asks the server to clear quick slot 1 and waits
// for its answer; the peer closes the field connection instead: the wait
// goes with it, and no "Couldn't set" notice follows later.
TEST_F(HudFrameRoad, ALostConnectionDropsTheShortcutWait) {
    ASSERT_NO_FATAL_FAILURE(enter_game());
    const game::Shortcuts* shortcuts = state().services.find<game::Shortcuts>();
    ASSERT_NE(shortcuts, nullptr);
    send(platform::event::KeyboardInput{SDL_SCANCODE_LCTRL, platform::ElementState::pressed, false});
    redraw();
    key(SDL_SCANCODE_Q);
    send(platform::event::KeyboardInput{SDL_SCANCODE_LCTRL, platform::ElementState::released, false});
    redraw();
    ASSERT_EQ(shortcuts->pending.state, 0u) << "the clearing waits for the server";
    ASSERT_TRUE(redraw_until([&] { return received(3328, test::PeerRole::field) == 1; }));

    peer.close(test::PeerRole::field);
    ASSERT_TRUE(redraw_until([&] { return controller().disconnect_state() == lobby::kDisconnectMessageBox; }));
    EXPECT_EQ(shortcuts->pending.state, game::kShortcutNone);
    client->shell->clock.advance(std::chrono::seconds(6));
    redraw();
    const auto& notices = state().player_state.notices.on_screen;
    EXPECT_EQ(std::count_if(notices.begin(), notices.end(),
                            [](const game::NoticeEntry& n) { return n.text == game::kShortcutFailedText; }),
              0);
}

// A locker move waits for the server's answers to its pick-up and put-down;
// the peer closes the field connection under it: the move, its message and
// the open request go with the connection.
TEST_F(HudFrameRoad, ALostConnectionClosesTheLockerMoveUnderWay) {
    ASSERT_NO_FATAL_FAILURE(enter_game());
    game::PurchaseFeature& shop = test::feature_of<game::PurchaseFeature>(state());
    // As the locker window starts it.
    game::LockerMove& move = shop.locker_move();
    move.since = platform::SteadyClock::time_point{};
    move.stage = game::kLockerPutDown;
    move.to_locker = 1;
    move.open_request = 3;
    move.message = "moving";
    move.message_shown = 1;
    redraw();
    ASSERT_TRUE(shop.locker_move().since.has_value());

    peer.close(test::PeerRole::field);
    ASSERT_TRUE(redraw_until([&] { return controller().disconnect_state() == lobby::kDisconnectMessageBox; }));
    EXPECT_FALSE(shop.locker_move().since.has_value());
    EXPECT_EQ(shop.locker_move().stage, game::kLockerPickUp);
    EXPECT_EQ(shop.locker_move().open_request, game::kNoLockerOpenRequest);
    EXPECT_EQ(shop.locker_move().message_shown, 0);
    EXPECT_TRUE(shop.locker_move().message.empty());
    EXPECT_EQ(shop.locker_move().rolled_back, 0);
}

// The school card's dialog through the window's clicks: OK without a school
// refuses with the built-in text (the sample leaves that text out), OK on the
// own school with the sample's text; each shows on the frame after the click.
TEST_F(HudFrameRoad, TheSchoolCardRefusesWithTheSampleTexts) {
    ASSERT_NO_FATAL_FAILURE(enter_game());
    hud::CardDialogs& cards = *stage_frame()->find<hud::CardDialogs>();
    cards.open_school_change(1, 2);
    const auto size = interface_size();
    const ui::DialogLayout l = ui::compute_dialog_layout(size[0], size[1], false);
    const auto last_notice = [&] {
        const auto& n = state().player_state.notices.on_screen;
        return n.empty() ? std::string() : n.back().text;
    };
    click(l.left_button);
    redraw();
    EXPECT_EQ(last_notice(), "Select a school first.");
    click(l.cards[state().own_actor.school]);
    click(l.left_button);
    redraw();
    EXPECT_EQ(last_notice(), "You already study at that school.");
    EXPECT_TRUE(cards.dialog().has_value());
    // Escape closes it.
    key(SDL_SCANCODE_ESCAPE);
    redraw();
    EXPECT_FALSE(cards.dialog().has_value());
}

// The pending ride confirmation goes out once: 4722 with the value on the
// field connection and, for a mount, the 12-byte action state 3031 on the
// agent connection. (The ride answer that leaves it pending is the riding
// feature's; here it is set as that answer would set it.)
TEST_F(HudFrameRoad, ThePendingRideConfirmationGoesOutOnce) {
    ASSERT_NO_FATAL_FAILURE(enter_game());
    state().tick.ride.pending_confirmation = 1;
    ASSERT_TRUE(redraw_until([&] { return !peer.received_of(test::PeerRole::field, 4722).empty(); }));
    for (int i = 0; i < 3; ++i) redraw();
    const auto rides = peer.received_of(test::PeerRole::field, 4722);
    ASSERT_EQ(rides.size(), 1u);
    EXPECT_EQ(rides[0].size(), 9u);
    EXPECT_EQ(rides[0][8], 1u);
    const auto states = peer.received_of(test::PeerRole::game, 3031);
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0].size(), 12u);
}

// While the entry's loading screen is up the world runs with no input and the
// frame draws nothing; the interface comes with the first frame after it.
TEST_F(HudFrameRoad, WhileTheMapLoadsTheWorldRunsWithoutInput) {
    ASSERT_NO_FATAL_FAILURE(join_game());
    ASSERT_TRUE(controller().loading().has_value());
    const std::uint64_t before = stage_frame()->world().updates();
    send(platform::event::CursorMoved{300, 300});
    redraw();
    EXPECT_EQ(stage_frame()->last_result().end, hud::FrameEnd::map_loading);
    EXPECT_EQ(stage_frame()->world().updates(), before + 1);
    EXPECT_EQ(state().tick.previous_cursor, (std::array<std::int32_t, 2>{-1, -1}));
    ASSERT_TRUE(redraw_until([&] { return !controller().loading(); }));
    redraw();
    EXPECT_EQ(stage_frame()->last_result().end, hud::FrameEnd::normal);
    EXPECT_EQ(state().tick.previous_cursor, (std::array<std::int32_t, 2>{300, 300}));
}

// The connection goes while the entry's map still loads: the loading screen
// goes with it, the lobby's box shows over the frame, and no later frame
// raises the loading screen again.
TEST_F(HudFrameRoad, ALostConnectionWhileTheMapLoadsDropsTheLoadingScreen) {
    ASSERT_NO_FATAL_FAILURE(join_game());
    ASSERT_TRUE(controller().loading().has_value());
    peer.close(test::PeerRole::field);
    ASSERT_TRUE(redraw_until([&] { return controller().disconnect_state() == lobby::kDisconnectMessageBox; }));
    EXPECT_FALSE(controller().loading().has_value());
    for (int i = 0; i < 5; ++i) {
        redraw();
        EXPECT_FALSE(controller().loading().has_value());
        EXPECT_NE(stage_frame()->last_result().end, hud::FrameEnd::map_loading);
    }
    EXPECT_TRUE(lobby::outer_message_box_visible(*stage));
}

// The world runs once a frame under the frame.
TEST_F(HudFrameRoad, TheWorldUpdatesOnceAFrame) {
    ASSERT_NO_FATAL_FAILURE(enter_game());
    const std::uint64_t before = stage_frame()->world().updates();
    for (int i = 0; i < 10; ++i) redraw();
    EXPECT_EQ(stage_frame()->world().updates() - before, 10u);
}

}  // namespace hud_frame_road_test
}  // namespace vanto::client
