#pragma once
// The sample client driven through the frame's own window events (pointer,
// touch, keys and text, redraws), against the scripted servers on the
// loopback interface, with a window of the test's own (it records the
// keyboard switch). The frames are drawn on a trace device, which records
// their commands without rasterising them; a road that reads pixels back
// draws on the test process's headless GL device (draw_on_gl()). The shell's clock is held and
// moved 20 ms a frame (or by the wall clock, against a server process).
#include <gtest/gtest.h>

#include <SDL2/SDL_scancode.h>

#include <algorithm>
#include <string_view>
#include <variant>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "client/bootstrap.hpp"
#include "client/client_frame.hpp"
#include "client/client_state.hpp"
#include "client/game_screen.hpp"
#include "client/outer_screens.hpp"
#include "client/stage_features.hpp"
#include "client/switch_window.hpp"
#include "effect/play.hpp"
#include "game/game_state.hpp"
#include "game/world_input.hpp"
#include "inven/inven.hpp"
#include "lobby/outer_stage.hpp"
#include "lobby/soft_keyboard.hpp"
#include "lobby/touch_login.hpp"
#include "quest/codex_stage.hpp"
#include "math/math.hpp"
#include "net/crypto.hpp"
#include "platform/gpu.hpp"
#include "render/camera.hpp"
#include "hud/hud_panels.hpp"
#include "sample/sample_client.hpp"
#include "support/function_ref.hpp"
#include "support/draw_lists.hpp"
#include "support/env_guard.hpp"
#include "support/golden.hpp"
#include "support/gpu_device.hpp"
#include "support/loopback_peer.hpp"
#include "support/sample_root.hpp"
#include "support/temp_dir.hpp"
#include "support/ui_picture.hpp"
#include "support/wall_wait.hpp"
#include "ui/textbox.hpp"
#include "ui/widgets.hpp"

namespace vanto::client {

// The program's feature list with the feature named `name` standing aside, for
// a test feature that takes its slots: every in-frame step has its owner.
inline FeatureList stage_feature_list_without(std::string_view name) {
    struct StandAside final : game::StageFeature {
        std::string_view name() const override { return "stand aside"; }
        void attach(game::StageHost&) override {}
    };
    FeatureList list;
    for (FeatureMaker& make : stage_feature_list())
        list.push_back([make, name](StageFrame& s) -> std::unique_ptr<game::StageFeature> {
            std::unique_ptr<game::StageFeature> f = make(s);
            if (f->name() == name) return std::make_unique<StandAside>();
            return f;
        });
    return list;
}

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
    // When the program's start called the bootstrap (the sound device and the
    // lobby music start there; the window and the GPU follow it).
    std::chrono::steady_clock::time_point bootstrap_called{};
    // Against a server in another process the game's time must pass as the
    // server's does: its scripted blows and timers run on the wall clock, and
    // a loaded machine's slow frames would otherwise fit many of them into one
    // game second (a flinch that never ends). Such roads move the shell's
    // clock by the time each frame really took. Their frames come no faster
    // than the program's at its lowest frame rate a player can choose, 30 a
    // second: a minute's wait on the server's time draws 1,800 frames, each
    // the whole frame's work under the sanitizers, instead of 3,600.
    bool frames_follow_the_wall_clock = false;
    static constexpr std::chrono::microseconds kRefreshPeriod{33333};
    std::optional<std::chrono::steady_clock::time_point> last_frame_wall;
    std::chrono::nanoseconds frame_step() {
        if (!frames_follow_the_wall_clock) return std::chrono::milliseconds(20);
        if (last_frame_wall) std::this_thread::sleep_until(*last_frame_wall + kRefreshPeriod);
        const auto now = std::chrono::steady_clock::now();
        const auto step = last_frame_wall ? std::max<std::chrono::nanoseconds>(now - *last_frame_wall, std::chrono::milliseconds(1))
                                          : std::chrono::nanoseconds(std::chrono::milliseconds(20));
        last_frame_wall = now;
        return step;
    }
    // Another login server than the peer's (a server program of the test's own).
    std::optional<std::uint16_t> login_port;
    // Changes the command line before the program starts (--offline, --page ...).
    std::function<void(LaunchOptions&)> adjust_options;
    // The device the program draws on; when empty, a trace device of the
    // test's own (or the process's shared headless GL one after draw_on_gl()).
    std::optional<platform::gpu::Device> own_device;
    // Rasterising the frames is most of a road's processor time, and only a
    // road that reads the frames' pixels (the window's picture, a render
    // target read back) needs it: such a road calls this before start().
    bool frames_on_gl = false;
    void draw_on_gl() { frames_on_gl = true; }

    static std::string session_key() {
        const net::SessionKey k = net::session_key_setting();
        return std::string(k.begin(), k.end());
    }

    void SetUp() override {
        ASSERT_EQ(test::copy_sample_client(dir.path()), "");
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
        bootstrap_called = std::chrono::steady_clock::now();
        auto r = bootstrap_client(o, env);
        ASSERT_TRUE(r.has_value());
        client.emplace(new_client(std::move(*r), o));
        client->shell->clock.set(platform::SteadyClock::now());
        client->shell->clock.set_wall(platform::WallClock::time_point(std::chrono::milliseconds(1060)));
        client->pacing.last_frame_at = client->shell->clock.now();
        frame.emplace(*client);
        frame->use_window(&window);
        if (!own_device && !frames_on_gl) {
            own_device = platform::gpu::create_trace_device();
            platform::gpu::keep_trace_lines(*own_device, false);
        }
        // A trace device runs no compute work, so the skinning self-test would
        // fail and warn: the roads on it skin on the CPU, as they would after it.
        std::optional<test::ScopedEnv> cpu_skin_env;
        if (own_device && own_device->adapter_info().backend == platform::gpu::Backend::trace &&
            !std::getenv("VANTO_CPU_SKIN"))
            cpu_skin_env.emplace("VANTO_CPU_SKIN", std::optional<std::string>("1"));
        auto* dev = own_device ? &*own_device : test::gpu_device();
        ASSERT_NE(dev, nullptr) << "no headless GL device: " << test::gpu_device_error();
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
    const ui::UiDrawList& list() { return frame->screens().last_list(); }
    float scale() const { return std::max(client->ui_scale, 1.0f); }
    std::array<std::uint32_t, 2> interface_size() const {
        return logical_ui_size(client->screen_size[0], client->screen_size[1], client->ui_scale);
    }

    void send(const platform::WindowEvent& e) { frame->window_event(loop, e); }
    void redraw() {
        peer.step();
        client->shell->clock.advance(frame_step());
        send(platform::event::RedrawRequested{});
    }
    // Redraws until `done`: what a road waits for (the loader's completion, a
    // server's message, a state the messages make) comes on the machine's
    // time, so the bound is the wall clock's, generous for a loaded machine,
    // never a count of frames that a slow machine uses up first.
    static constexpr std::chrono::seconds kRoadWait = test::kWallWait;
    bool redraw_until(test::FunctionRef<bool()> done, std::chrono::nanoseconds bound = kRoadWait) {
        const auto until = std::chrono::steady_clock::now() + bound;
        for (;;) {
            redraw();
            if (done()) return true;
            if (std::chrono::steady_clock::now() >= until) return false;
        }
    }
    // The client's messages of `type` the peer has, once it has `count` of
    // them (a wall-clock wait, as redraw_until's) and three frames more, so a
    // message too many shows too; fewer when they never came.
    std::vector<test::PeerBytes> peer_got(std::uint32_t type, std::size_t count,
                                          test::PeerRole role = test::PeerRole::field) {
        if (redraw_until([&] { return peer.received_of(role, type).size() >= count; }))
            for (int i = 0; i < 3; ++i) redraw();
        return peer.received_of(role, type);
    }
    // What the game's own clock decides (a timer that has run out by then),
    // once what it needs from the servers is in: the frames until `done`, for
    // at most `game` of the shell's clock.
    bool redraw_within(std::chrono::milliseconds game, test::FunctionRef<bool()> done) {
        const auto start = client->shell->clock.now();
        while (client->shell->clock.now() - start < game) {
            redraw();
            if (done()) return true;
        }
        return false;
    }
    // `game` of the shell's clock passes, a frame at a time.
    void redraw_for(std::chrono::milliseconds game) {
        const auto start = client->shell->clock.now();
        while (client->shell->clock.now() - start < game) redraw();
    }
    // Pointer and touch at interface units, sent in window pixels.
    void click_at(float x, float y, platform::MouseButton button = platform::MouseButton::left) {
        send(platform::event::CursorMoved{x * scale(), y * scale()});
        redraw();
        send(platform::event::MouseInput{button, platform::ElementState::pressed});
        redraw();
        send(platform::event::MouseInput{button, platform::ElementState::released});
        redraw();
    }
    void click(const ui::UiRect& r) { click_at(r.left + r.width / 2, r.top + r.height / 2); }
    void move_to(float x, float y) {
        send(platform::event::CursorMoved{x * scale(), y * scale()});
        redraw();
    }
    void button(platform::ElementState s) {
        send(platform::event::MouseInput{platform::MouseButton::left, s});
        redraw();
    }
    // A left-button drag from (x, y) by (dx, dy), moved in `steps` equal moves with a frame each.
    void drag_at(float x, float y, float dx, float dy, int steps) {
        move_to(x, y);
        button(platform::ElementState::pressed);
        for (int step = 1; step <= steps; ++step) {
            const float f = static_cast<float>(step) / static_cast<float>(steps);
            move_to(x + dx * f, y + dy * f);
        }
        button(platform::ElementState::released);
    }
    void right_click_at(float x, float y) { click_at(x, y, platform::MouseButton::right); }
    void right_click(const ui::UiRect& r) { right_click_at(r.left + r.width / 2, r.top + r.height / 2); }
    // A text of the last drawn list, without the untranslated mark; with
    // `prefix`, a text that starts with it.
    bool shows(std::string_view text, bool prefix = false) {
        return std::any_of(list().begin(), list().end(), [&](const ui::UiDrawCmd& c) {
            const auto* t = std::get_if<ui::TextCmd>(&c);
            if (!t) return false;
            std::string_view v = t->text;
            if (v.starts_with(ui::kUntranslatedMark)) v.remove_prefix(ui::kUntranslatedMark.size());
            return prefix ? v.starts_with(text) : v == text;
        });
    }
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
    // A join bag record (list kind 2): item id @0, no costume, count @32, cell x @72.
    static test::PeerBytes join_bag_record(std::uint32_t id, std::uint16_t count, std::uint16_t x) {
        test::PeerBytes b(80, 0);
        for (std::size_t i = 0; i < 4; ++i) {
            b[i] = static_cast<std::uint8_t>(id >> (8 * i));
            b[4 + i] = 0xFF;
        }
        b[32] = static_cast<std::uint8_t>(count);
        b[33] = static_cast<std::uint8_t>(count >> 8);
        b[72] = static_cast<std::uint8_t>(x);
        return b;
    }
    // The join's bag list (list kind 2) of these (item id, count) stacks, on
    // row 0 from cell 0 on.
    using BagStack = std::pair<std::uint32_t, std::uint16_t>;
    static test::PeerBytes join_bag_list(std::initializer_list<BagStack> stacks) {
        test::PeerBytes bag;
        std::uint16_t x = 0;
        for (const auto& [id, count] : stacks) {
            const test::PeerBytes e = join_bag_record(id, count, x++);
            bag.insert(bag.end(), e.begin(), e.end());
        }
        return test::LoopbackPeer::join_part(2, static_cast<std::uint32_t>(stacks.size()), bag);
    }
    // The game menu's entry with the label, clicked (or tapped) through the menu button.
    void menu_entry(std::string_view label, bool touch = false) {
        auto* menu = stage_frame()->find<hud::GameMenu>();
        ASSERT_NE(menu, nullptr);
        const auto size = interface_size();
        const auto press = [&](const ui::UiRect& r) { touch ? tap(r) : click(r); };
        press(hud::menu_button_rect(stage_frame()->hud_view(), size[0], size[1]));
        ASSERT_TRUE(menu->state().open);
        std::size_t index = hud::kMenuEntryCount;
        for (std::size_t i = 0; i < hud::kMenuEntryCount; ++i)
            if (hud::kMenuEntries[i].label == label) index = i;
        ASSERT_LT(index, hud::kMenuEntryCount) << label;
        press(hud::menu_cell_rect(size[0], size[1], index, menu->state().scroll));
    }
    // The codex opened beside another open window of the big windows' shared
    // path (the touch layout): the frame takes the path and draws the codex's
    // entry first, the other window's `text` after it.
    void expect_codex_drawn_before(std::string_view text) {
        auto* codex = state().services.find<quest::CodexWindowFeature>();
        ASSERT_NE(codex, nullptr);
        codex->toggle();
        redraw();
        EXPECT_EQ(stage_frame()->last_result().path, hud::ExclusivePath::codex_pandora_ranking);
        const auto texts = test::texts_of(list());
        const auto codex_at = std::ranges::find_if(texts, [](const std::string& t) { return t.find("Codex") != std::string::npos; });
        const auto other_at = std::ranges::find(texts, text);
        ASSERT_NE(codex_at, texts.end());
        ASSERT_NE(other_at, texts.end()) << text;
        EXPECT_LT(codex_at, other_at) << "the codex's entry comes first";
    }
    std::size_t received(std::uint32_t type, test::PeerRole role = test::PeerRole::game) const {
        std::size_t n = 0;
        for (const test::PeerBytes& m : peer.received(role))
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
    // A typed-answer box over the server page, its edit box tapped: the
    // on-screen keyboard comes up for it.
    void tap_into_a_typed_box() {
        ASSERT_TRUE(redraw_until([&] { return !ui::text_box_of(stage->tree, stage->server.list).paragraphs.empty(); }));
        lobby::show_outer_message_box(*stage, "Code", 4, lobby::kTypedBoxAction);
        redraw();
        tap(stage->tree.node(stage->message.edit).placed_rect);
        ASSERT_TRUE(client->ime_allowed);
    }
    // Touch mode at 800 x 600, by taps up to the registration page.
    void tap_to_register_page() {
        start(true, 800, 600);
        ASSERT_NO_FATAL_FAILURE(to_login_page(true));
        const auto size = interface_size();
        tap(lobby::login_page_layout(static_cast<float>(size[0]), static_cast<float>(size[1])).buttons[1]);
        ASSERT_TRUE(redraw_until([&] { return outer_page_shown(client->outer, lobby::kRegisterPage); }));
    }
    // The account the desktop road logs in with.
    std::string login_id = "tester";
    // The desktop road: id, Tab, password and Enter by keys, up to character select.
    void log_in() {
        to_login_page(false);
        type(login_id);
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
    // The program started and joined, up to the frame the game stage stands
    // in; its map may still be loading.
    //
    // On GL the pages are walked in a smaller window, which takes the road's
    // size (a resize, as a player's) once GAME START is pressed: nothing of
    // the pages or of the world behind them is checked on such a road, and
    // rasterising that world goes with the window's pixels.
    static constexpr std::uint32_t kLobbyWidthOnGl = 800, kLobbyHeightOnGl = 450;
    void join_game(bool touch = false, std::uint32_t width = 1024, std::uint32_t height = 768) {
        start(touch, frames_on_gl ? kLobbyWidthOnGl : width, frames_on_gl ? kLobbyHeightOnGl : height);
        ASSERT_NO_FATAL_FAILURE(join());
        if (frames_on_gl) send(platform::event::Resized{static_cast<int>(width), static_cast<int>(height)});
        ASSERT_TRUE(redraw_until([&] { return client->in_game(); }));
    }
    // The whole road into the game: joined, the game stage's screen standing
    // with its frame, and the loading screen gone.
    // Local play without any server (--offline --page game): the program
    // enters the game page with the offline test character, the first of
    // the lobby fixture `lobby` (VANTO_LOBBY; none: the preview's default),
    // which names the items it wears.
    std::optional<test::ScopedEnv> offline_lobby_env;
    void enter_offline_game(std::uint32_t width = 1024, std::uint32_t height = 768,
                            std::optional<std::string> lobby = std::nullopt) {
        offline_lobby_env.emplace("VANTO_LOBBY", std::move(lobby));
        adjust_options = [](LaunchOptions& o) {
            o.offline = true;
            o.page = "game";
            o.login.reset();
        };
        start(false, width, height);
        ASSERT_TRUE(redraw_until([&] { return client->in_game() && !controller().loading(); }));
    }
    void enter_game(bool touch = false, std::uint32_t width = 1024, std::uint32_t height = 768) {
        ASSERT_NO_FATAL_FAILURE(join_game(touch, width, height));
        ASSERT_NE(stage_frame(), nullptr);
        ASSERT_TRUE(redraw_until([&] { return !controller().loading(); }));
    }
    // enter_game and one frame more: the stage's first whole frame drawn.
    void enter_game_drawn(bool touch = false, std::uint32_t width = 1024, std::uint32_t height = 768) {
        ASSERT_NO_FATAL_FAILURE(enter_game(touch, width, height));
        redraw();
    }
    // The game stage's frame; none before the stage stands.
    StageFrame* stage_frame() {
        auto* screen = dynamic_cast<StageScreen*>(controller().game());
        return screen ? screen->stage_frame() : nullptr;
    }
    game::GameState& state() { return *controller().game()->state(); }
    // One registered draw row's commands as the stage stands now (a frame's
    // pass for the interface size, layout and clock).
    ui::UiDrawList row(hud::DrawSlot slot) {
        hud::FramePass pass;
        const auto size = interface_size();
        pass.width = size[0];
        pass.height = size[1];
        pass.touch_layout = state().settings.touch_layout;
        pass.now = client->shell->clock.now();
        ui::UiDrawList out;
        stage_frame()->frame().draw_piece(slot, pass, out);
        return out;
    }
    // Where the window shows a point of the game world, in window pixels;
    // none behind the camera.
    std::optional<std::array<float, 2>> window_point(const math::Vec3& p) {
        const auto w = client->screen_size[0], h = client->screen_size[1];
        const math::Vec4 c = math::transform(
            {p.x, p.y, p.z, 1.0f}, render::camera_view_projection(game::game_camera_inputs(state()), w, h));
        if (c.w <= 0.001f) return std::nullopt;
        return std::array{static_cast<float>(w) * (0.5f + 0.5f * c.x / c.w),
                          static_cast<float>(h) * (0.5f - 0.5f * c.y / c.w)};
    }
    // Where the window shows the middle of an actor's box; none without a model.
    std::optional<std::array<float, 2>> window_point_of(const game::FieldPlayer& a) {
        if (!a.model) return std::nullopt;
        const auto& rec = *a.model->character;
        const float s = a.model->scale;
        return window_point({a.position.x + (rec.box_min[0] + rec.box_max[0]) * 0.5f * s,
                             a.position.y + (rec.box_min[1] + rec.box_max[1]) * 0.5f * s,
                             a.position.z + (rec.box_min[2] + rec.box_max[2]) * 0.5f * s});
    }

    // A trace device reads back zeros: a road that reads the frames' pixels
    // says so before it starts (draw_on_gl()), and its reads check it here.
    void expect_frames_on_gl() {
        ASSERT_EQ(client->gpu->device.adapter_info().backend, platform::gpu::Backend::gl)
            << "a road that reads the frames' pixels draws on GL: draw_on_gl() before start()";
    }
    // The window's picture after the last frame, compared with the stored picture `name`.
    void expect_window_picture(const std::string& name, test::GoldenTolerance tolerance = {}) {
        ASSERT_NO_FATAL_FAILURE(expect_frames_on_gl());
        GraphicsState& g = *client->gpu;
        auto tex = g.surface.get_current_texture();
        ASSERT_TRUE(tex);
        auto got = platform::gpu::read_texture_rgba(g.device, tex->texture);
        ASSERT_TRUE(got);
        EXPECT_EQ(test::check_golden(name, *got, g.surface_config.width, g.surface_config.height, tolerance), "")
            << name;
    }
    // `l`, in interface units, drawn alone over a plain ground with the sample
    // folder's own textures and keys, compared with the stored picture `name`.
    void expect_picture_of(const std::string& name, const ui::UiDrawList& l, test::GoldenTolerance tolerance = {}) {
        const auto size = interface_size();
        const test::FolderTextures textures(dir.path(), client->shell->texture_keys);
        const std::vector<test::RuntimeImage> images = stage_preview_images();
        const std::vector<std::uint8_t> got =
            test::ui_picture(l, size[0], size[1], textures.source(), *client->fonts, test::kUiPictureGround, images);
        ASSERT_FALSE(got.empty());
        EXPECT_EQ(test::check_golden(name, got, size[0], size[1], tolerance), "");
    }
    // The model previews the stage rendered off screen in the last frame
    // ("@character-preview", "@inspect-preview", ...), read back; none unless
    // the frames are drawn on GL (a trace device reads back nothing).
    std::vector<test::RuntimeImage> stage_preview_images() {
        std::vector<test::RuntimeImage> out;
        auto* screen = dynamic_cast<StageScreen*>(controller().game());
        if (!frames_on_gl || !screen) return out;
        namespace gpu = platform::gpu;
        for (const auto& [image, target] : screen->previews().images().targets) {
            auto pixels = gpu::read_texture_rgba(client->gpu->device, target.texture);
            if (!pixels) {
                ADD_FAILURE() << image << ": " << pixels.error().full();
                continue;
            }
            const gpu::TextureFormat f = target.texture.format();
            if (f == gpu::TextureFormat::bgra8unorm || f == gpu::TextureFormat::bgra8unorm_srgb)
                for (std::size_t i = 0; i + 3 < pixels->size(); i += 4) std::swap((*pixels)[i], (*pixels)[i + 2]);
            out.push_back({image, target.width, target.height, std::move(*pixels)});
        }
        return out;
    }
    // The centre of bag cell (x, y) as the bag window lays it out at the
    // interface's size now.
    std::array<float, 2> bag_cell(std::uint16_t x, std::uint16_t y) {
        const auto size = interface_size();
        const inven::InventoryLayout l =
            inven::compute_inventory_layout(size[0], size[1], state().settings.touch_layout);
        const float c = 286.0f * l.scale / 6.0f;
        return {l.inventory_rect.left + 12.0f * l.scale + (x + 0.5f) * c,
                l.inventory_rect.top + 82.0f * l.scale + (y + 0.5f) * c};
    }
    // One more frame, then its interface list as a picture: the world under it
    // moves with the sample server's script, the interface does not.
    void expect_frame_picture(const std::string& name) {
        redraw();
        expect_picture_of(name, list());
    }
};

}  // namespace vanto::client
