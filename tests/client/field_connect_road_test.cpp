// Joining the game when the field server does not answer, as a player gets
// there: log in and press GAME START through the outer screens' dispatch,
// against the scripted servers on the loopback interface, the field-server
// order pointing at a port that never completes a connect. The frames must
// keep coming while the field connection is being opened, and the attempt
// ends at the connect time-out with its reason in the log.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "client/bootstrap.hpp"
#include "client/outer_screens.hpp"
#include "sample/sample_client.hpp"
#include "data/keys.hpp"
#include "lobby/outer_stage.hpp"
#include "net/crypto.hpp"
#include "net/protocol.hpp"
#include "net/session.hpp"
#include "platform/log.hpp"
#include "support/loopback_peer.hpp"
#include "support/net_pump.hpp"
#include "support/temp_dir.hpp"
#include "ui/dispatch.hpp"
#include "ui/edit_state.hpp"
#include "ui/textbox.hpp"
#include "ui/widgets.hpp"

namespace vanto::client {
namespace field_connect_road_test {

using test::PeerRole;

std::string default_key() {
    const net::SessionKey k = net::session_key_setting();
    return std::string(k.begin(), k.end());
}

class FieldConnectRoad : public ::testing::Test {
protected:
    test::TempDir dir;
    test::LoopbackPeer peer{default_key()};
    test::SilentPort silent;
    test::ManualClock clock;
    BootstrapResult boot;
    lobby::OuterStage* stage = nullptr;
    ui::FrameInput input;
    ui::PendingBackspaces typed;

    void SetUp() override {
        ASSERT_TRUE(sample::write_sample_client(dir.path()).has_value());
        peer.script.enabled = true;
        peer.script.field_port = silent.port();
        LaunchOptions o;
        o.root = dir.path();
        o.login = "127.0.0.1:" + std::to_string(peer.port(PeerRole::login));
        BootstrapEnvironment env;
        env.current_folder = dir.path();
        auto r = bootstrap_client(o, env);
        ASSERT_TRUE(r.has_value());
        boot = std::move(*r);
        stage = boot.outer.stage.get();
        // The session's clock is the one the test moves: the time-out is
        // reached without waiting for it.
        clock.now = stage->net.last_send;
        stage->net.now = clock.fn();
        const std::vector<std::uint8_t> v = boot.outer.client_version.value_or(std::vector<std::uint8_t>(8, 0));
        ASSERT_GE(v.size(), 8u);
        const auto i32 = [&](std::size_t at) {
            return static_cast<std::int32_t>(v[at] | v[at + 1] << 8 | v[at + 2] << 16 | std::uint32_t(v[at + 3]) << 24);
        };
        peer.script.game_version = i32(0);
        peer.script.patch_version = i32(4);
        input.frame_time = 0.02f;
    }
    void TearDown() override { data::install_data_keys({}); }

    ui::UiTree& tree() { return stage->tree; }

    // One frame of 20 ms: the peer answers, then the pages take the input.
    void frame() {
        peer.step();
        update_outer_screens(boot.outer, input);
        input.left = ui::kButtonUp;
        input.keys = {};
        clock.now += std::chrono::milliseconds(20);
    }
    bool frames_until(const std::function<bool()>& done) {
        for (int i = 0; i < 100; ++i) {
            frame();
            if (done()) return true;
        }
        return false;
    }
    void click_rect(const ui::UiRect& r) {
        input.cursor = {static_cast<std::int32_t>(r.left + r.width / 2), static_cast<std::int32_t>(r.top + r.height / 2)};
        frame();
        input.left = ui::kButtonPressed;
        frame();
        input.left = ui::kButtonReleased;
        frame();
    }
    void click(std::size_t node) {
        ASSERT_TRUE(tree().node(node).visible) << tree().node(node).id;
        click_rect(tree().node(node).placed_rect);
    }
    void click_row(std::size_t list, std::size_t row) {
        const ui::TextBox& box = ui::text_box_of(tree(), list);
        ASSERT_LT(row, box.paragraphs.size());
        click_rect(box.paragraphs[row].box);
    }
    void key(std::uint8_t code) {
        input.keys[code] = ui::kKeyPressed;
        frame();
    }
    void type(std::string_view text) {
        ui::on_key_text(tree().editing, typed, text);
        frame();
    }
    std::size_t child(std::size_t parent, std::uint32_t id) {
        const auto c = ui::find_child_by_id(tree(), parent, id);
        EXPECT_TRUE(c.has_value()) << id;
        return c.value_or(parent);
    }
    void log_in() {
        ASSERT_TRUE(frames_until([&] { return !ui::text_box_of(tree(), stage->slots.server_list).paragraphs.empty(); }));
        click_row(stage->slots.server_list, 0);
        click_row(stage->slots.channel_list, 0);
        click(child(stage->slots.channel_pane, 5));
        ASSERT_TRUE(frames_until([&] { return outer_page_shown(boot.outer, lobby::kLoginPage); }));
        type("tester");
        key(ui::kKeyTab);
        type("secret");
        key(ui::kKeyReturn);
        ASSERT_TRUE(frames_until([&] {
            return stage->logged_in && stage->character_records.size() == 2 &&
                   outer_page_shown(boot.outer, lobby::kSelectPage) && !lobby::outer_message_box_visible(*stage);
        }));
    }
};

TEST_F(FieldConnectRoad, FramesKeepComingWhileTheFieldServerDoesNotAnswer) {
    log_in();
    const lobby::CharacterPages& c = stage->chars;
    click(c.rows[0].row);
    ASSERT_TRUE(stage->selected_character.has_value());
    click(child(c.button_group, 8));  // GAME START
    ASSERT_TRUE(frames_until([&] { return net::field_connecting(stage->net); }));
    log::Capture cap(log::Level::debug);
    // Two seconds of frames, each one a frame of the outer screens, while the
    // connect is under way.
    int frames = 0;
    for (; frames < 100 && net::field_connecting(stage->net); ++frames) frame();
    EXPECT_EQ(frames, 100);
    EXPECT_FALSE(net::field_open(stage->net));
    EXPECT_TRUE(net::agent_open(stage->net));
    EXPECT_EQ(stage->game_join, nullptr);
    // At the connect time-out it is given up, with the reason logged.
    ASSERT_TRUE(frames_until([&] { return !net::field_connecting(stage->net); }));
    EXPECT_TRUE(cap.contains("field server unreachable: 127.0.0.1:" + std::to_string(silent.port()) +
                             ": no connection within 3000 ms"));
    EXPECT_EQ(peer.connections_accepted(PeerRole::field), 0);
}

}  // namespace field_connect_road_test
}  // namespace vanto::client
