#pragma once
// The sample client driven through the frame's own window events (pointer,
// touch, keys and text, redraws), against the scripted servers on the
// loopback interface, on the test process's headless GPU with a window of the
// test's own (it records the keyboard switch). The shell's clock is held and
// moved 20 ms a frame.
#include <gtest/gtest.h>

#include <SDL2/SDL_scancode.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "client/bootstrap.hpp"
#include "client/client_frame.hpp"
#include "client/client_state.hpp"
#include "client/outer_screens.hpp"
#include "effect/play.hpp"
#include "lobby/outer_stage.hpp"
#include "net/crypto.hpp"
#include "sample/sample_client.hpp"
#include "support/env_guard.hpp"
#include "support/golden.hpp"
#include "support/gpu_device.hpp"
#include "support/loopback_peer.hpp"
#include "support/temp_dir.hpp"
#include "ui/textbox.hpp"
#include "ui/widgets.hpp"

namespace vanto::client {

// The window's keyboard switch as the frame sets it.
struct KeyboardSwitchWindow : FrameWindow {
    std::vector<bool> switches;
    void set_ime_allowed(bool allowed) override { switches.push_back(allowed); }
    void set_ime_cursor_area(int, int, int, int) override {}
    bool is_fullscreen() const override { return false; }
    bool is_minimized() const override { return false; }
    Result<void> set_borderless_fullscreen(bool) override { return {}; }
    Result<void> set_cursor_grab(platform::CursorGrab) override { return {}; }
    void set_cursor_visible(bool) override {}
};

class FrameRoad : public ::testing::Test {
protected:
    test::TempDir dir;
    test::LoopbackPeer peer{session_key()};
    std::optional<ClientState> client;
    std::optional<ClientFrame> frame;
    KeyboardSwitchWindow window;
    platform::ActiveEventLoop loop;
    lobby::OuterStage* stage = nullptr;
    std::uint64_t touch_id = 0;
    // Another login server than the peer's (a server program of the test's own).
    std::optional<std::uint16_t> login_port;
    // Changes the command line before the program starts (--offline, --page ...).
    std::function<void(LaunchOptions&)> adjust_options;

    static std::string session_key() {
        const net::SessionKey k = net::session_key_setting();
        return std::string(k.begin(), k.end());
    }

    void SetUp() override {
        ASSERT_TRUE(sample::write_sample_client(dir.path()).has_value());
        peer.script.enabled = true;
    }

    // Effect ids come from one counter of the process (particles take their
    // seeds from their own store, not from the ids): every road starts at the
    // next multiple of 2^20, so the ids it sees do not depend on the effects
    // of the tests that ran before.
    static void align_effect_ids() {
        constexpr std::uint64_t kBlock = std::uint64_t{1} << 20;
        std::uint64_t id = effect::take_effect_id();
        const std::uint64_t next = (id / kBlock + 1) * kBlock;
        while (id + 1 < next) id = effect::take_effect_id();
    }

    // The program on the sample folder at a window size, touch mode from
    // VANTO_TOUCH as the program reads it.
    void start(bool touch, std::uint32_t width, std::uint32_t height) {
        align_effect_ids();
        test::ScopedEnv touch_env("VANTO_TOUCH", touch ? std::optional<std::string>("1") : std::nullopt);
        test::ScopedEnv scale_env("VANTO_UI_SCALE", std::nullopt);
        LaunchOptions o;
        o.root = dir.path();
        o.login = "127.0.0.1:" + std::to_string(login_port ? *login_port : peer.port(test::PeerRole::login));
        o.size = std::pair{width, height};
        if (adjust_options) adjust_options(o);
        BootstrapEnvironment env = process_environment();
        env.current_folder = dir.path();
        auto r = bootstrap_client(o, env);
        ASSERT_TRUE(r.has_value());
        client.emplace(new_client(std::move(*r), o));
        client->shell->clock.set(platform::SteadyClock::now());
        client->shell->clock.set_wall(platform::WallClock::time_point(std::chrono::milliseconds(1060)));
        client->pacing.last_frame_at = client->shell->clock.now();
        frame.emplace(*client);
        frame->use_window(&window);
        auto* dev = test::gpu_device();
        ASSERT_NE(dev, nullptr);
        frame->resumed_headless(*dev, width, height);
        window.switches.clear();
        stage = client->outer.stage.get();
        const std::vector<std::uint8_t> v = client->outer.client_version.value_or(std::vector<std::uint8_t>(8, 0));
        ASSERT_GE(v.size(), 8u);
        const auto i32 = [&](std::size_t at) {
            return static_cast<std::int32_t>(v[at] | v[at + 1] << 8 | v[at + 2] << 16 | std::uint32_t(v[at + 3]) << 24);
        };
        peer.script.game_version = i32(0);
        peer.script.patch_version = i32(4);
    }

    FrameController& controller() { return frame->controller(); }
    // The window's last frame, read back from the headless surface and
    // compared with tests/golden/<file> (VANTO_UPDATE_GOLDENS=1 writes it).
    void expect_frame_golden(const std::string& file) {
        auto& g = *client->gpu;
        auto tex = g.surface.get_current_texture();
        ASSERT_TRUE(tex);
        auto got = platform::gpu::read_texture_rgba(g.device, tex->texture);
        ASSERT_TRUE(got);
        EXPECT_EQ(test::check_golden(file, *got, g.surface_config.width, g.surface_config.height), "");
    }
    const ui::UiDrawList& list() { return frame->screens().last_list(); }
    float scale() const { return std::max(client->ui_scale, 1.0f); }
    std::array<std::uint32_t, 2> interface_size() const {
        return logical_ui_size(client->screen_size[0], client->screen_size[1], client->ui_scale);
    }

    void send(const platform::WindowEvent& e) { frame->window_event(loop, e); }
    void redraw() {
        peer.step();
        client->shell->clock.advance(std::chrono::milliseconds(20));
        send(platform::event::RedrawRequested{});
    }
    bool redraw_until(const std::function<bool()>& done, int limit = 400) {
        for (int i = 0; i < limit; ++i) {
            redraw();
            if (done()) return true;
        }
        return false;
    }
    // Pointer and touch at interface units, sent in window pixels.
    void click_at(float x, float y) {
        send(platform::event::CursorMoved{x * scale(), y * scale()});
        redraw();
        send(platform::event::MouseInput{platform::MouseButton::left, platform::ElementState::pressed});
        redraw();
        send(platform::event::MouseInput{platform::MouseButton::left, platform::ElementState::released});
        redraw();
    }
    void click(const ui::UiRect& r) { click_at(r.left + r.width / 2, r.top + r.height / 2); }
    void touch_down(float x, float y) {
        send(platform::event::Touch{platform::TouchPhase::started, x * scale(), y * scale(), ++touch_id});
        redraw();
    }
    void touch_up(float x, float y) {
        send(platform::event::Touch{platform::TouchPhase::ended, x * scale(), y * scale(), touch_id});
        redraw();
    }
    void tap(const ui::UiRect& r) {
        const float x = r.left + r.width / 2, y = r.top + r.height / 2;
        touch_down(x, y);
        touch_up(x, y);
    }
    void type(const std::string& text) {
        send(platform::event::TextInput{text});
        redraw();
    }
    void key(int scancode) {
        send(platform::event::KeyboardInput{scancode, platform::ElementState::pressed, false});
        redraw();
        send(platform::event::KeyboardInput{scancode, platform::ElementState::released, false});
    }
    std::size_t child(std::size_t parent, std::uint32_t id) {
        const auto c = ui::find_child_by_id(stage->tree, parent, id);
        EXPECT_TRUE(c.has_value()) << id;
        return c.value_or(parent);
    }
    ui::UiRect row_box(std::size_t list, std::size_t row) {
        const ui::TextBox& box = ui::text_box_of(stage->tree, list);
        EXPECT_LT(row, box.paragraphs.size());
        return row < box.paragraphs.size() ? box.paragraphs[row].box : ui::UiRect{};
    }
    std::size_t received(std::uint32_t type) const {
        std::size_t n = 0;
        for (const test::PeerBytes& m : peer.received(test::PeerRole::game))
            if (m.size() >= 8 && (m[4] | m[5] << 8) == static_cast<int>(type)) ++n;
        return n;
    }

    // Server and channel by the pointer (or by taps in touch mode), up to the login page.
    void to_login_page(bool by_touch) {
        const auto press = [&](const ui::UiRect& r) { by_touch ? tap(r) : click(r); };
        ASSERT_TRUE(redraw_until([&] { return !ui::text_box_of(stage->tree, stage->server.list).paragraphs.empty(); }));
        press(row_box(stage->server.list, 0));
        press(row_box(stage->server.channel_list, 0));
        press(stage->tree.node(child(stage->server.channel_pane, 5)).placed_rect);
        ASSERT_TRUE(redraw_until([&] { return outer_page_shown(client->outer, lobby::kLoginPage); }));
    }
    // The desktop road: id, Tab, password and Enter by keys, up to character select.
    void log_in() {
        to_login_page(false);
        type("tester");
        key(SDL_SCANCODE_TAB);
        type("secret");
        key(SDL_SCANCODE_RETURN);
        ASSERT_TRUE(redraw_until([&] {
            return stage->login.logged_in && stage->select.character_records.size() == 2 &&
                   outer_page_shown(client->outer, lobby::kSelectPage) && !lobby::outer_message_box_visible(*stage);
        }));
    }
    // The first character chosen and GAME START pressed; ends on the frame the join completes.
    void join() {
        log_in();
        if (HasFatalFailure()) return;
        click(stage->tree.node(stage->select.rows[0].row).placed_rect);
        ASSERT_TRUE(stage->select.selected_character.has_value());
        click(stage->tree.node(child(stage->select.button_group, 8)).placed_rect);
        ASSERT_TRUE(redraw_until([&] { return controller().loading().has_value(); }));
    }
};

}  // namespace vanto::client
