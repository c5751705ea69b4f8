#include "preview/lobby_wait.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/bootstrap.hpp"
#include "client/client_state.hpp"
#include "client/frame_controller.hpp"
#include "client/pacing.hpp"
#include "lobby/outer_stage.hpp"
#include "net/crypto.hpp"
#include "net/lobby_wire.hpp"
#include "net/session.hpp"
#include "sample/sample_client.hpp"
#include "support/loopback_peer.hpp"
#include "support/temp_dir.hpp"

namespace vanto::preview {
namespace {

using namespace std::chrono_literals;

struct Counts {
    int frames = 0;
    int sleeps = 0;
    std::vector<std::chrono::milliseconds> slept;
};

TEST(LobbyWait, AlreadyTrueRunsNoFrame) {
    Counts n;
    auto r = wait_for_lobby(
        {}, [] { return true; }, "drops", [&](const ui::FrameInput&) { ++n.frames; },
        [&](std::chrono::milliseconds) { ++n.sleeps; });
    EXPECT_TRUE(r.has_value());
    EXPECT_EQ(n.frames, 0);
    EXPECT_EQ(n.sleeps, 0);
}

TEST(LobbyWait, NeverTrueFailsAfterSixHundredAttempts) {
    Counts n;
    ui::FrameInput input;
    input.frame_time = 0.25f;
    input.cursor = {7, 9};
    int checks = 0;
    auto r = wait_for_lobby(
        input, [&] { return ++checks, false; }, "NET_MSG_CHA_NEW_FB",
        [&](const ui::FrameInput& in) {
            ++n.frames;
            EXPECT_EQ(in.cursor, input.cursor);  // the same input every frame
            EXPECT_EQ(in.frame_time, 0.25f);
        },
        [&](std::chrono::milliseconds ms) {
            EXPECT_EQ(n.sleeps, n.frames);  // each sleep comes before its frame
            ++n.sleeps;
            n.slept.push_back(ms);
        });
    ASSERT_FALSE(r.has_value());
    EXPECT_EQ(r.error().message, "timeout waiting for NET_MSG_CHA_NEW_FB");
    EXPECT_EQ(checks, kLobbyWaitAttempts);
    EXPECT_EQ(n.frames, 600);
    EXPECT_EQ(n.sleeps, 600);
    EXPECT_EQ(n.slept.front(), 10ms);
}

TEST(LobbyWait, HoldsAfterSomeFrames) {
    Counts n;
    auto r = wait_for_lobby(
        {}, [&] { return n.frames == 3; }, "x", [&](const ui::FrameInput&) { ++n.frames; },
        [&](std::chrono::milliseconds) { ++n.sleeps; });
    EXPECT_TRUE(r.has_value());
    EXPECT_EQ(n.frames, 3);
}

// The preview's road to the lobby against the loopback login server: the
// frames are the client's own screen controller, and the peer answers where
// the preview would sleep.
TEST(LobbyWait, ControllerFramesReachLoginAndCharacterList) {
    test::TempDir dir;
    ASSERT_TRUE(sample::write_sample_client(dir.path()).has_value());
    const net::SessionKey key = net::session_key_setting();
    test::LoopbackPeer peer(std::string(key.begin(), key.end()));
    peer.script.enabled = true;
    client::LaunchOptions options;
    options.root = dir.path();
    options.login = "127.0.0.1:" + std::to_string(peer.port(test::PeerRole::login));
    client::BootstrapEnvironment env;
    env.current_folder = dir.path();
    auto boot = client::bootstrap_client(options, env);
    ASSERT_TRUE(boot.has_value());
    // The server's versions are the sample client's own, so the login is taken.
    const std::vector<std::uint8_t> v = boot->outer.client_version.value_or(std::vector<std::uint8_t>(8, 0));
    ASSERT_GE(v.size(), 8u);
    auto i32 = [&](std::size_t at) {
        return static_cast<std::int32_t>(v[at] | v[at + 1] << 8 | v[at + 2] << 16 | std::uint32_t(v[at + 3]) << 24);
    };
    peer.script.game_version = i32(0);
    peer.script.patch_version = i32(4);

    client::ClientState client = client::new_client(std::move(*boot), options);
    client::FrameController controller(client);
    lobby::OuterStage& stage = *client.outer.stage;
    net::NetSession& net = stage.net;
    int frames = 0;
    const LobbyFrame frame = [&](const ui::FrameInput& in) {
        ++frames;
        controller.input(in);
        controller.update();
        ui::UiDrawList dropped;
        controller.draw(dropped);
    };
    const PreviewSleep peer_answers = [&](std::chrono::milliseconds) { peer.step(); };
    const ui::FrameInput idle = client::idle_frame_input(0.01f);

    ASSERT_TRUE(wait_for_lobby(idle, [&] { return net.list_complete; }, "server list", frame, peer_answers));
    ASSERT_TRUE(net::connect_game_server(net, 0, 0));
    std::string password = "plover7";
    net::send_login_request(net, "tester", password, 0);
    auto login_and_list = [&] {
        const auto& select = stage.select;
        return stage.login.logged_in && !select.character_records.empty() &&
               select.character_records.size() >= select.character_ids.size();
    };
    EXPECT_FALSE(login_and_list());
    const int before = frames;
    auto r = wait_for_lobby(idle, login_and_list, "login + character list", frame, peer_answers);
    ASSERT_TRUE(r.has_value()) << r.error().message;
    EXPECT_GT(frames, before);
    ASSERT_EQ(stage.select.character_records.size(), 2u);
    EXPECT_EQ(stage.select.character_records[0].name, "Char101");

    // A peer that stops answering: the next wait gives up with its label.
    auto never = wait_for_lobby(idle, [] { return false; }, "drops", frame, [](std::chrono::milliseconds) {});
    ASSERT_FALSE(never.has_value());
    EXPECT_EQ(never.error().message, "timeout waiting for drops");
}

}  // namespace
}  // namespace vanto::preview
