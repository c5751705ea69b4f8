#pragma once
// The sample client driven as a player drives it: frames of pointer and key
// input through the outer screens' dispatch, against the scripted servers on
// the loopback interface.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "client/bootstrap.hpp"
#include "client/outer_screens.hpp"
#include "data/keys.hpp"
#include "lobby/outer_stage.hpp"
#include "net/crypto.hpp"
#include "sample/sample_client.hpp"
#include "support/function_ref.hpp"
#include "support/loopback_peer.hpp"
#include "support/net_pump.hpp"
#include "support/sample_root.hpp"
#include "support/temp_dir.hpp"
#include "support/wall_wait.hpp"
#include "ui/dispatch.hpp"
#include "ui/edit_state.hpp"
#include "ui/textbox.hpp"
#include "ui/widgets.hpp"

namespace vanto::client {

inline std::string default_session_key() {
    const net::SessionKey k = net::session_key_setting();
    return std::string(k.begin(), k.end());
}

class SampleRoad : public ::testing::Test {
protected:
    test::TempDir dir;
    test::LoopbackPeer peer{default_session_key()};
    BootstrapResult boot;
    lobby::OuterStage* stage = nullptr;
    ui::FrameInput input;
    ui::PendingBackspaces typed;
    // When set, each frame moves it on by 20 ms: a test that waits for a
    // time-out moves the session's clock instead of sleeping.
    platform::Clock* clock = nullptr;

    void SetUp() override {
        ASSERT_EQ(test::copy_sample_client(dir.path()), "");
        peer.script.enabled = true;
        start_client();
        if (HasFatalFailure()) return;
        // The server's versions are the sample client's own.
        const std::vector<std::uint8_t> v = boot.outer.client_version.value_or(std::vector<std::uint8_t>(8, 0));
        ASSERT_GE(v.size(), 8u);
        const auto i32 = [&](std::size_t at) {
            return static_cast<std::int32_t>(v[at] | v[at + 1] << 8 | v[at + 2] << 16 | std::uint32_t(v[at + 3]) << 24);
        };
        peer.script.game_version = i32(0);
        peer.script.patch_version = i32(4);
        input.frame_time = 0.02f;
    }
    // Starts the program on the sample folder as it stands, logging in to the
    // peer: again after a test changed a file the start-up reads.
    void start_client() {
        LaunchOptions o;
        o.root = dir.path();
        o.login = "127.0.0.1:" + std::to_string(peer.port(test::PeerRole::login));
        BootstrapEnvironment env;
        env.current_folder = dir.path();
        auto r = bootstrap_client(o, env);
        ASSERT_TRUE(r.has_value());
        boot = std::move(*r);
        stage = boot.outer.stage.get();
    }

    ui::UiTree& tree() { return stage->tree; }

    // One frame: the peer answers, then the pages take the frame's input.
    void frame() {
        peer.step();
        update_outer_screens(boot.outer, input);
        input.left = ui::kButtonUp;
        input.keys = {};
        if (clock) clock->advance(std::chrono::milliseconds(20));
    }
    // Frames until `done`, for as long as the wall clock's generous bound:
    // the peer's answers come on the machine's time.
    bool frames_until(test::FunctionRef<bool()> done) {
        const auto until = std::chrono::steady_clock::now() + test::kWallWait;
        for (;;) {
            frame();
            if (done()) return true;
            if (std::chrono::steady_clock::now() >= until) return false;
        }
    }
    void point_at(const ui::UiRect& r) {
        input.cursor = {static_cast<std::int32_t>(r.left + r.width / 2), static_cast<std::int32_t>(r.top + r.height / 2)};
    }
    // Move over, press, release: a click as the window reports it.
    void click_rect(const ui::UiRect& r, std::uint8_t release = ui::kButtonReleased) {
        point_at(r);
        frame();
        input.left = ui::kButtonPressed;
        frame();
        input.left = release;
        frame();
    }
    void click(std::size_t node) {
        ASSERT_TRUE(tree().node(node).visible) << tree().node(node).id;
        click_rect(tree().node(node).placed_rect);
    }
    void double_click(std::size_t node) {
        click(node);
        input.left = ui::kButtonPressed;
        frame();
        input.left = ui::kButtonReleased | ui::kButtonDouble;
        frame();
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
    // Text as the window's text events bring it.
    void type(std::string_view text) {
        ui::on_key_text(tree().editing, typed, text);
        frame();
    }
    std::size_t child(std::size_t parent, std::uint32_t id) {
        const auto c = ui::find_child_by_id(tree(), parent, id);
        EXPECT_TRUE(c.has_value()) << id;
        return c.value_or(parent);
    }
    std::vector<test::PeerBytes> sent(std::uint32_t type) const {
        std::vector<test::PeerBytes> out;
        for (const test::PeerBytes& m : peer.received(test::PeerRole::game))
            if (m.size() >= 8 && (m[4] | m[5] << 8) == static_cast<int>(type)) out.push_back(m);
        return out;
    }
    std::string caption(std::size_t button) {
        return ui::text_box_text(tree(), *ui::button_payload(tree(), button).caption);
    }
    std::string box_text() const {
        std::string text;
        for (const ui::TextBoxParagraph& p : ui::text_box_of(stage->tree, stage->message.text).paragraphs)
            text += p.source.value_or("");
        return text;
    }

    // Server, channel and Connect by clicks; id, Tab, password and Enter by keys.
    void log_in() {
        ASSERT_TRUE(frames_until([&] { return !ui::text_box_of(tree(), stage->server.list).paragraphs.empty(); }));
        click_row(stage->server.list, 0);
        ASSERT_EQ(stage->server.selected_group, 0);
        click_row(stage->server.channel_list, 0);
        ASSERT_EQ(stage->server.selected_channel, 0);
        click(child(stage->server.channel_pane, 5));
        ASSERT_TRUE(frames_until([&] { return outer_page_shown(boot.outer, lobby::kLoginPage); }));
        type("tester");
        key(ui::kKeyTab);
        type("secret");
        key(ui::kKeyReturn);
        ASSERT_TRUE(frames_until([&] {
            return stage->login.logged_in && stage->select.character_records.size() == 2 &&
                   outer_page_shown(boot.outer, lobby::kSelectPage) && !lobby::outer_message_box_visible(*stage);
        }));
    }
};

}  // namespace vanto::client
