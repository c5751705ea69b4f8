// The whole lobby road against the scripted peer: the server list, the login
// from the login page, the character list, the choice and the join.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <functional>

#include "lobby/character_choice.hpp"
#include "lobby/lobby_events.hpp"
#include "lobby/login_submit.hpp"
#include "lobby/outer_controls.hpp"
#include "lobby/page_hooks.hpp"
#include "lobby_keys.hpp"
#include "net/crypto.hpp"
#include "outer_fixture.hpp"
#include "lobby/page_layers.hpp"
#include "net/protocol.hpp"
#include "platform/log.hpp"
#include "support/loopback_peer.hpp"
#include "support/net_pump.hpp"

namespace vanto::lobby {
namespace lobby_road_test {

using test::LoopbackPeer;
using test::PeerRole;

constexpr std::string_view kKey = "TestSessionKey16";

class LobbyRoad : public ::testing::Test {
protected:
    LoopbackPeer peer{kKey};
    test::StagePtr stage;

    void SetUp() override {
        peer.script.enabled = true;
        stage = test::make_outer_stage();
        test::install_lobby_keys(*stage);
        stage->net = test::peer_login_session(peer, kKey);
        stage->login.version_file = test::version_bytes(0, 0);
        ASSERT_TRUE(net::connect_login_server(stage->net));
        build_outer_pages(*stage);
    }

    // Frames of the lobby pass, the peer answering between them.
    bool frames_until(const std::function<bool()>& done) {
        for (int i = 0; i < 500; ++i) {
            peer.step();
            handle_lobby_stage(*stage);
            if (done()) return true;
        }
        return false;
    }

    std::size_t count(PeerRole role, std::uint32_t type) const {
        const auto types = peer.received_types(role);
        return static_cast<std::size_t>(std::count(types.begin(), types.end(), type));
    }
};

TEST_F(LobbyRoad, LogInReceiveTheListSelectAndJoin) {
    ASSERT_TRUE(frames_until([&] { return stage->net.list_complete; }));
    ASSERT_TRUE(net::connect_game_server(stage->net, 0, 0));
    show_login_page(*stage);
    test::type_login(*stage, "tester", "secret");
    submit_login_page(*stage, stage->login.page, 5, 0x400000);
    EXPECT_EQ(test::shown_box(*stage).text, "LOGINSTAGE_6");

    ASSERT_TRUE(frames_until([&] { return stage->login.logged_in && stage->select.character_records.size() == 2; }));
    EXPECT_FALSE(outer_message_box_visible(*stage));
    EXPECT_EQ(test::top_page(*stage), kSelectPage);
    EXPECT_EQ(stage->select.character_ids, (std::vector<std::uint32_t>{101, 102}));
    EXPECT_EQ(stage->select.character_records[1].name, "Char102");
    EXPECT_EQ(count(PeerRole::game, 2049), 1u);
    EXPECT_EQ(count(PeerRole::game, 2247), 1u);
    EXPECT_EQ(count(PeerRole::game, 2244), 2u);
    EXPECT_EQ(edit_box_of(*stage, test::login_box(*stage, 8)).text, "");

    // The password reached the server only inside its hidden window.
    const auto& login = peer.received(PeerRole::game);
    const auto it = std::ranges::find_if(login, [](const test::PeerBytes& m) {
        return m.size() >= 8 && (m[4] | m[5] << 8) == 2049;
    });
    ASSERT_NE(it, login.end());
    const std::string raw(it->begin(), it->end());
    EXPECT_EQ(raw.find("secret"), std::string::npos);
    const test::PeerBytes revealed = peer.reveal(*it, 44, 36);
    EXPECT_EQ(std::string(revealed.begin(), revealed.begin() + 6), "secret");

    // The second row is clicked, then Enter starts the game: both through the
    // control tree's dispatch of the select page.
    install_outer_page_hooks(*stage);
    const ui::UiRect row = stage->tree.node(stage->select.rows[1].row).placed_rect;
    stage->tree.input.cursor = {static_cast<std::int32_t>(row.left + row.width / 2),
                                static_cast<std::int32_t>(row.top + row.height / 2)};
    for (std::uint8_t button : {ui::kButtonPressed, ui::kButtonReleased, ui::kButtonUp}) {
        stage->tree.input.left = button;
        handle_lobby_stage(*stage);
    }
    EXPECT_EQ(stage->select.selected_character, 102u);
    EXPECT_FALSE(stage->select.join_pending);
    stage->tree.input.keys[kKeyReturn] = ui::kKeyPressed;
    handle_lobby_stage(*stage);
    stage->tree.input.keys[kKeyReturn] = 0;
    EXPECT_TRUE(stage->select.join_pending);
    ASSERT_TRUE(frames_until([&] { return stage->select.game_join != nullptr; }));
    EXPECT_EQ(stage->select.game_join->name, "Char102");
    EXPECT_EQ(stage->select.game_join->character_id, 102u);
    EXPECT_EQ(count(PeerRole::game, 2353), 1u);
    EXPECT_FALSE(outer_message_box_visible(*stage));
}

TEST_F(LobbyRoad, EnterOnTheLoginPageLogsInThroughThePages) {
    install_outer_page_hooks(*stage);
    ASSERT_TRUE(frames_until([&] { return stage->net.list_complete; }));
    ASSERT_TRUE(net::connect_game_server(stage->net, 0, 0));
    show_login_page(*stage);
    test::type_login(*stage, "tester", "secret");
    stage->tree.input.keys[kKeyReturn] = 2;
    handle_lobby_stage(*stage);
    stage->tree.input.keys[kKeyReturn] = 0;
    EXPECT_EQ(test::shown_box(*stage).text, "LOGINSTAGE_6");
    ASSERT_TRUE(frames_until([&] { return stage->login.logged_in && stage->select.character_records.size() == 2; }));
    EXPECT_EQ(test::top_page(*stage), kSelectPage);
    EXPECT_EQ(count(PeerRole::game, 2049), 1u);
}

TEST_F(LobbyRoad, RefusedLoginStaysOnTheLoginPage) {
    peer.script.login_result = 8;
    ASSERT_TRUE(frames_until([&] { return stage->net.list_complete; }));
    ASSERT_TRUE(net::connect_game_server(stage->net, 0, 0));
    show_login_page(*stage);
    test::type_login(*stage, "tester", "wrong");
    submit_login_page(*stage, stage->login.page, 5, 0x400000);
    ASSERT_TRUE(frames_until([&] { return test::shown_box(*stage).text == "LOGINSTAGE_INVALID_LOGIN"; }));
    EXPECT_FALSE(stage->login.logged_in);
    EXPECT_TRUE(outer_page_visible(*stage, kLoginPage));
    EXPECT_EQ(count(PeerRole::game, 2247), 0u);
}

// Account answers that no request waits for, as a server sends them late or
// unasked: the e-mail on file and the panel stay as they were, and each is
// logged and dropped.
TEST_F(LobbyRoad, UnsolicitedAccountAnswersChangeNothing) {
    peer.script.email = "me@example.com";
    ASSERT_TRUE(frames_until([&] { return stage->net.list_complete; }));
    ASSERT_TRUE(net::connect_game_server(stage->net, 0, 0));
    show_login_page(*stage);
    test::type_login(*stage, "tester", "secret");
    submit_login_page(*stage, stage->login.page, 5, 0x400000);
    ASSERT_TRUE(frames_until([&] { return stage->login.logged_in; }));
    ASSERT_EQ(stage->account.email, "me@example.com");
    const AccountPanelState before = stage->account.panel;
    ASSERT_FALSE(before.pending.has_value());

    log::Capture cap(log::Level::warn);
    peer.send(PeerRole::game, LoopbackPeer::account_answer(2396, true, 0, ""));        // e-mail changed
    peer.send(PeerRole::game, LoopbackPeer::account_answer(2394, true, 0, "999999"));  // PIN reset
    ASSERT_TRUE(frames_until([&] { return cap.contains("account answer for form 4 while no request waits: dropped"); }));
    EXPECT_TRUE(cap.contains("account answer for form 5 while no request waits: dropped"));
    EXPECT_EQ(stage->account.email, "me@example.com");
    EXPECT_TRUE(stage->account.panel.new_pin.empty());
    EXPECT_FALSE(stage->account.panel.status.has_value());
    EXPECT_EQ(stage->account.panel.form, before.form);
    EXPECT_EQ(stage->account.panel.values, before.values);
}

// A second of lobby frames (on the session's clock) with a connect to the
// silent port running and no box shown; then, past the connect time-out, the
// connect has given up with its reason logged.
void frames_through_a_silent_connect(OuterStage& stage, test::ManualClock& clock, const test::SilentPort& silent,
                                     log::Capture& cap) {
    int frames = 0;
    for (; frames < 100; ++frames) {
        handle_lobby_stage(stage);
        clock.advance(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(frames, 100);
    EXPECT_TRUE(net::agent_connecting(stage.net));
    EXPECT_FALSE(outer_message_box_visible(stage));
    clock.advance(net::msg::kConnectTimeout);
    for (int i = 0; i < 5; ++i) handle_lobby_stage(stage);
    EXPECT_FALSE(net::agent_connecting(stage.net));
    EXPECT_TRUE(cap.contains(fmt::format("agent connection: 127.0.0.1:{}: no connection within 3000 ms", silent.port())));
}

// A login server that never answers: the connection watch connects, and the
// lobby's frames go on while the connect runs; past the connect time-out (on
// the session's clock) the connect gives up with its reason logged, the box
// asks whether to try again, and nothing is tried again unasked.
TEST(LobbySilentServer, FramesGoOnWhileTheLoginServerDoesNotAnswer) {
    test::SilentPort silent;
    LoopbackPeer peer{kKey};
    test::ManualClock clock;
    test::StagePtr stage = test::make_outer_stage();
    test::install_lobby_keys(*stage);
    stage->net = test::peer_login_session(peer, kKey, &clock);
    stage->net.port = silent.port();
    build_outer_pages(*stage);
    stage->login.reconnect = true;
    log::Capture cap(log::Level::info);
    frames_through_a_silent_connect(*stage, clock, silent, cap);
    ASSERT_TRUE(outer_message_box_visible(*stage));
    EXPECT_EQ(stage->message.action, kActionQuit);  // quit, or try again
    for (int i = 0; i < 50; ++i) {
        handle_lobby_stage(*stage);
        clock.advance(std::chrono::milliseconds(100));
    }
    const auto lines = cap.lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("connecting to 127.0.0.1") != l.npos; }),
              1);
}

// A channel whose server never answers: the frames go on while its connect
// runs, and past the connect time-out the connect gives up with its reason
// logged and the lobby tells the player.
TEST(LobbySilentServer, FramesGoOnWhileAChannelDoesNotAnswer) {
    test::SilentPort silent;
    LoopbackPeer peer{kKey};
    peer.script.enabled = true;
    test::ManualClock clock;
    test::StagePtr stage = test::make_outer_stage();
    test::install_lobby_keys(*stage);
    stage->net = test::peer_login_session(peer, kKey, &clock);
    ASSERT_TRUE(net::connect_login_server(stage->net));
    build_outer_pages(*stage);
    for (int i = 0; i < 500 && !stage->net.list_complete; ++i) {
        peer.step();
        handle_lobby_stage(*stage);
    }
    ASSERT_TRUE(stage->net.list_complete);
    // The list's second channel stands at an address that takes no connection.
    peer.send(PeerRole::login, LoopbackPeer::server_entry(0, 1, "127.0.0.1", silent.port(), 10, 1000, 0));
    for (int i = 0; i < 500 && stage->net.servers[net::server_index(0, 1)].port != silent.port(); ++i) {
        peer.step();
        handle_lobby_stage(*stage);
    }
    ASSERT_EQ(stage->net.servers[net::server_index(0, 1)].port, silent.port());
    log::Capture cap(log::Level::info);
    ASSERT_TRUE(net::connect_game_server(stage->net, 0, 1));
    frames_through_a_silent_connect(*stage, clock, silent, cap);
    EXPECT_TRUE(outer_message_box_visible(*stage));
}

}  // namespace lobby_road_test
}  // namespace vanto::lobby
