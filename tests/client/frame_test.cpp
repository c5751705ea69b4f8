// Scripted headless frames: window events go in, the frame runs on llvmpipe
// with a headless surface, and a fake host records what the rest of the client
// was asked to do.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <SDL2/SDL_scancode.h>

#include <string>
#include <vector>

#include "client/client_helpers.hpp"
#include "client/client_state.hpp"
#include "client/frame.hpp"
#include "client/window_setup.hpp"

namespace vanto::client {
namespace {

namespace gpu = platform::gpu;
namespace ev = platform::event;

gpu::Device* frame_test_device() {
    static Result<gpu::Device> dev = gpu::create_headless_device();
    return dev ? &*dev : nullptr;
}

struct FrameFakeHost : FrameHost {
    bool game = false;
    EditingState edit;
    FrameOptions opts;
    std::vector<FrameInput> inputs;
    OuterRequests requests;
    bool shot_request = false;
    std::optional<Result<std::string>> shot_answer;
    std::vector<std::vector<std::uint8_t>> pictures;
    std::vector<std::pair<std::string, bool>> chat;
    std::vector<std::array<std::uint32_t, 2>> scaled;
    std::vector<SceneDraw> scenes;
    bool draws_scene = false;
    gpu::Color interface_colour{0.0, 0.5, 1.0, 1.0};
    int interface_draws = 0;
    ui::UiDrawList last_list;
    FrameClock::time_point clock_now = FrameClock::now();

    bool in_game() const override { return game; }
    EditingState& editing() override { return edit; }
    void request_screenshot() override { shot_request = true; }
    bool screenshot_requested() const override { return shot_request; }
    void clear_screenshot_request() override { shot_request = false; }
    FrameOptions options() const override { return opts; }
    ui::UiDrawList run_screens(const FrameInput& input) override {
        inputs.push_back(input);
        return {};
    }
    OuterRequests take_outer_requests() override { return std::exchange(requests, {}); }
    bool draw_scene(GraphicsState&, const SceneDraw& d) override {
        scenes.push_back(d);
        return draws_scene;
    }
    void draw_interface(GraphicsState& g, const gpu::TextureView& target, std::uint32_t, std::uint32_t,
                        const ui::UiDrawList& list, bool, bool) override {
        ++interface_draws;
        last_list = list;
        auto enc = g.device.create_command_encoder("fake interface");
        auto pass = enc.begin_render_pass({"fake interface", {{target, {}, gpu::LoadOp::clear, gpu::StoreOp::store, interface_colour}}});
        pass.end();
        g.queue.submit(enc.finish());
    }
    std::optional<Result<std::string>> poll_screenshot() override { return std::exchange(shot_answer, std::nullopt); }
    void spawn_screenshot_writer(std::vector<std::uint8_t> rgba, std::uint32_t, std::uint32_t) override {
        pictures.push_back(std::move(rgba));
    }
    void push_system_line(std::string text, bool alert) override { chat.emplace_back(std::move(text), alert); }
    float interface_scale(std::uint32_t w, std::uint32_t h) override {
        scaled.push_back({w, h});
        return 1.0f;
    }
    FrameClock::time_point now() const override { return clock_now; }
};

struct Frames : testing::Test {
    FrameFakeHost host;
    ClientState state;
    platform::ActiveEventLoop loop;

    void SetUp() override {
        auto* dev = frame_test_device();
        ASSERT_NE(dev, nullptr) << "no headless GL device";
        ResumeState resume;
        // These frames draw no skinned models.
        resume.env = [](std::string_view name) -> std::optional<std::string> {
            if (name == "VANTO_CPU_SKIN") return "1";
            return std::nullopt;
        };
        resume_headless(resume, *dev, 32, 24);
        state.gpu = std::move(resume.gpu);
        state.screen_size = {32, 24};
        state.pacing.last_frame_at = host.clock_now;
    }
    void send(const platform::WindowEvent& e) { on_window_event({state, host, loop}, e); }
    void redraw() {
        host.clock_now += std::chrono::milliseconds(16);
        send(ev::RedrawRequested{});
    }
    std::vector<std::uint8_t> surface_pixels() {
        auto tex = state.gpu->surface.get_current_texture();
        EXPECT_TRUE(tex);
        auto bytes = gpu::read_texture_rgba(state.gpu->device, tex->texture);
        EXPECT_TRUE(bytes);
        return bytes ? *bytes : std::vector<std::uint8_t>{};
    }
    std::u32string typed() const { return {host.edit.characters.begin(), host.edit.characters.end()}; }
    void key(SDL_Scancode code, bool pressed) {
        send(ev::KeyboardInput{code, pressed ? platform::ElementState::pressed : platform::ElementState::released, false});
    }
};

TEST_F(Frames, ResizeToNothingConfiguresOnePixel) {
    const auto configures = state.gpu->surface.configures();
    send(ev::Resized{0, 0});
    EXPECT_EQ(state.gpu->surface_config.width, 1u);
    EXPECT_EQ(state.gpu->surface_config.height, 1u);
    EXPECT_EQ(state.gpu->surface.configures(), configures + 1);
    EXPECT_EQ(state.screen_size, (std::array<std::uint32_t, 2>{1, 1}));
    ASSERT_EQ(host.scaled.size(), 1u);
    EXPECT_EQ(host.scaled[0], (std::array<std::uint32_t, 2>{1, 1}));
    redraw();
    EXPECT_EQ(state.gpu->surface.presents(), 1u);
    auto tex = state.gpu->surface.get_current_texture();
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->texture.width(), 1u);
}

TEST_F(Frames, ResizeBeforeTheFirstResumeIsIgnored) {
    state.gpu.reset();
    send(ev::Resized{640, 480});
    EXPECT_EQ(state.screen_size[0], 32u);
    EXPECT_TRUE(host.scaled.empty());
    redraw();  // the screens still run; nothing is drawn
    EXPECT_EQ(host.inputs.size(), 1u);
    EXPECT_EQ(host.interface_draws, 0);
}

TEST_F(Frames, WheelLinesCountOneHundredTwentyEach) {
    send(ev::MouseWheel{0.0f, 1.0f});
    EXPECT_EQ(state.raw_input.wheel, 120);
    send(ev::MouseWheel{0.0f, -2.5f});
    EXPECT_EQ(state.raw_input.wheel, -180);
    redraw();
    ASSERT_EQ(host.inputs.size(), 1u);
    EXPECT_EQ(host.inputs[0].wheel, -180);
    state.raw_input.wheel = 0x7FFFFFF0;
    send(ev::MouseWheel{0.0f, 1e30f});
    EXPECT_EQ(state.raw_input.wheel, 0x7FFFFFFF);
}

TEST_F(Frames, CursorAndButtonsReachTheFrameInput) {
    send(ev::CursorMoved{12.7, std::nan("")});
    EXPECT_EQ(state.raw_input.cursor, (std::array<std::int32_t, 2>{12, 0}));
    send(ev::CursorMoved{1e12, -1e12});
    EXPECT_EQ(state.raw_input.cursor, (std::array<std::int32_t, 2>{INT32_MAX, INT32_MIN}));
    send(ev::CursorMoved{5, 6});
    send(ev::MouseInput{platform::MouseButton::right, platform::ElementState::pressed});
    send(ev::MouseInput{platform::MouseButton::other, platform::ElementState::pressed});
    redraw();
    ASSERT_EQ(host.inputs.size(), 1u);
    EXPECT_EQ(host.inputs[0].cursor, (std::array<std::int32_t, 2>{5, 6}));
    EXPECT_NE(host.inputs[0].right & kButtonPressed, 0);
    EXPECT_EQ(host.inputs[0].left, kButtonUp);
}

TEST_F(Frames, ImeCompositionTakesBackWhatTheKeyTyped) {
    host.edit.active = true;
    key(SDL_SCANCODE_A, true);
    send(ev::TextInput{"a"});
    EXPECT_EQ(typed(), U"a");
    EXPECT_EQ(state.chars_from_last_key, 1u);
    send(ev::ImePreedit{"\xE3\x81\x82", 1});  // the composition starts
    EXPECT_EQ(typed(), U"");
    EXPECT_EQ(host.edit.composition, "\xE3\x81\x82");
    EXPECT_EQ(state.chars_from_last_key, 0u);
    send(ev::TextInput{"\xE4\xBA\x9C"});  // committed while composing
    EXPECT_EQ(typed(), U"\u4E9C");
    EXPECT_EQ(host.edit.composition, "");
    EXPECT_EQ(host.edit.caret, 1u);
}

TEST_F(Frames, TypedTextSkipsControlCharactersAndNeedsAnActiveBox) {
    send(ev::TextInput{"x"});
    EXPECT_EQ(typed(), U"");
    EXPECT_EQ(state.chars_from_last_key, 0u);
    host.edit.active = true;
    send(ev::TextInput{"a\tb\xC2\x85" "c\x7F"});
    EXPECT_EQ(typed(), U"abc");
    EXPECT_EQ(state.chars_from_last_key, 3u);
    host.edit.active = false;
    send(ev::ImePreedit{"k", 1});
    EXPECT_EQ(host.edit.composition, "");  // nothing composes into an inactive box
}

TEST_F(Frames, KeysGiveEdgesHeldStatesAndCapsLock) {
    key(SDL_SCANCODE_CAPSLOCK, true);
    EXPECT_TRUE(state.raw_input.caps_toggle);
    EXPECT_TRUE(state.raw_input.held[kCapsLockScan]);
    EXPECT_TRUE(state.raw_input.pressed_edge[kCapsLockScan]);
    key(SDL_SCANCODE_CAPSLOCK, false);
    EXPECT_FALSE(state.raw_input.held[kCapsLockScan]);
    EXPECT_TRUE(state.raw_input.caps_toggle);
    // Focus loss forgets keys and buttons but keeps the cursor and Caps Lock.
    send(ev::CursorMoved{3, 4});
    key(SDL_SCANCODE_W, true);
    send(ev::MouseInput{platform::MouseButton::left, platform::ElementState::pressed});
    send(ev::MouseWheel{0, 1});
    send(ev::Focused{false});
    EXPECT_FALSE(std::any_of(state.raw_input.held.begin(), state.raw_input.held.end(), [](bool b) { return b; }));
    EXPECT_FALSE(state.raw_input.down[0]);
    EXPECT_EQ(state.raw_input.events[0], 0);
    EXPECT_EQ(state.raw_input.wheel, 0);
    EXPECT_EQ(state.raw_input.cursor, (std::array<std::int32_t, 2>{3, 4}));
    EXPECT_TRUE(state.raw_input.caps_toggle);
}

TEST_F(Frames, PrintScreenOnlyInGameAndOneCaptureAtATime) {
    key(SDL_SCANCODE_PRINTSCREEN, true);
    key(SDL_SCANCODE_PRINTSCREEN, false);
    EXPECT_FALSE(host.shot_request);  // the pre-game screens take no pictures

    host.game = true;
    key(SDL_SCANCODE_PRINTSCREEN, false);
    redraw();
    ASSERT_EQ(host.pictures.size(), 1u);
    EXPECT_TRUE(state.screenshot_channel.in_progress);
    EXPECT_FALSE(host.shot_request);
    EXPECT_EQ(host.pictures[0].size(), 32u * 24u * 4u);
    EXPECT_EQ(host.pictures[0][0], 0);
    EXPECT_EQ(host.pictures[0][1], 128);
    EXPECT_EQ(host.pictures[0][2], 255);
    // The picture was drawn off screen and still reached the window.
    auto shown = surface_pixels();
    EXPECT_EQ(shown, host.pictures[0]);
    EXPECT_EQ(state.gpu->surface.presents(), 1u);

    // A second request while the first picture is being written waits.
    key(SDL_SCANCODE_PRINTSCREEN, false);
    redraw();
    EXPECT_EQ(host.pictures.size(), 1u);
    EXPECT_TRUE(host.shot_request);
    redraw();
    EXPECT_EQ(host.pictures.size(), 1u);

    host.shot_answer = Result<std::string>("ScreenShot/KynVastrelon_2026-12-14_06-40-00.png");
    redraw();
    EXPECT_EQ(host.pictures.size(), 2u);
    EXPECT_FALSE(host.shot_request);
    ASSERT_EQ(host.chat.size(), 1u);
    EXPECT_EQ(host.chat[0], (std::pair<std::string, bool>{"Picture saved: ScreenShot/KynVastrelon_2026-12-14_06-40-00.png", false}));

    host.shot_answer = Result<std::string>(std::unexpected(Error("disk full")));
    redraw();
    ASSERT_EQ(host.chat.size(), 2u);
    EXPECT_EQ(host.chat[1], (std::pair<std::string, bool>{"The picture couldn't be saved (disk full).", true}));
    EXPECT_FALSE(state.screenshot_channel.in_progress);
}

TEST_F(Frames, ScreenshotsOfBgraSurfacesComeOutRedFirst) {
    host.game = true;
    for (auto format : {gpu::TextureFormat::bgra8unorm, gpu::TextureFormat::bgra8unorm_srgb}) {
        SCOPED_TRACE(std::string(gpu::format_name(format)));
        state.gpu->surface_config.format = format;
        state.gpu->surface.configure(state.gpu->device, state.gpu->surface_config);
        state.screenshot_channel.in_progress = false;
        host.pictures.clear();
        host.request_screenshot();
        redraw();
        ASSERT_EQ(host.pictures.size(), 1u);
        // The interface was cleared to red 0, green 0.5, blue 1.
        EXPECT_EQ(host.pictures[0][0], 0);
        EXPECT_EQ(host.pictures[0][2], 255);
        EXPECT_EQ(host.pictures[0][3], 255);
    }
}

TEST_F(Frames, AnOutdatedSurfaceSkipsTheFrame) {
    const auto configures = state.gpu->surface.configures();
    state.gpu->surface.set_fail_next_acquire(true);
    redraw();
    EXPECT_EQ(state.gpu->surface.configures(), configures + 1);
    EXPECT_EQ(state.gpu->surface.presents(), 0u);
    EXPECT_EQ(host.interface_draws, 0);
    redraw();
    EXPECT_EQ(state.gpu->surface.presents(), 1u);
}

TEST_F(Frames, CloseAndQuitEndTheLoop) {
    send(ev::CloseRequested{});
    EXPECT_TRUE(loop.exiting());
    platform::ActiveEventLoop other;
    host.requests.quit = true;
    on_window_event({state, host, other}, ev::RedrawRequested{});
    EXPECT_TRUE(other.exiting());
    EXPECT_EQ(state.gpu->surface.presents(), 0u);
}

TEST_F(Frames, FrameTimeIsClampedAndNeverNegative) {
    host.clock_now += std::chrono::seconds(3);
    send(ev::RedrawRequested{});
    host.clock_now -= std::chrono::seconds(1);  // the clock went back
    send(ev::RedrawRequested{});
    ASSERT_EQ(host.inputs.size(), 2u);
    EXPECT_FLOAT_EQ(host.inputs[0].frame_time, 0.25f);
    EXPECT_FLOAT_EQ(host.inputs[1].frame_time, 0.0f);
}

TEST_F(Frames, TouchOnTheKeyboardButtonIsSwallowed) {
    host.game = true;
    host.edit.active = true;
    state.touch = true;
    // The button spans x (32 - 150) / 2 = -59 .. 91, y 6 .. 44 on a 32-pixel-wide screen.
    send(ev::Touch{platform::TouchPhase::started, 10, 20, 7});
    redraw();
    ASSERT_EQ(host.inputs.size(), 1u);
    const auto& seen = host.inputs.back();
    EXPECT_EQ(seen.left, 0);
    EXPECT_EQ(seen.cursor, (std::array<std::int32_t, 2>{-1, -1}));
    EXPECT_TRUE(std::none_of(seen.touches.begin(), seen.touches.end(), [](const TouchSlot& t) { return t.active; }));
    ASSERT_EQ(host.last_list.size(), 6u);  // fill, four border lines, caption
    ASSERT_TRUE(std::holds_alternative<ui::TextCmd>(host.last_list.back()));
    EXPECT_EQ(std::get<ui::TextCmd>(host.last_list.back()).text, "Hide keyboard");
    EXPECT_FALSE(state.keyboard_dismissed);

    send(ev::Touch{platform::TouchPhase::ended, 10, 20, 7});
    redraw();
    EXPECT_TRUE(state.keyboard_dismissed);
    EXPECT_EQ(std::get<ui::TextCmd>(host.last_list.back()).text, "Show keyboard");
}

TEST_F(Frames, EightTouchSlotsAndTheMouseEmulation) {
    host.game = true;
    for (std::uint64_t id = 1; id <= 9; ++id) send(ev::Touch{platform::TouchPhase::started, double(id), 2.0, id});
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_TRUE(state.raw_input.touches[i].active);
        EXPECT_EQ(state.raw_input.touches[i].id, i + 1);
        EXPECT_EQ(state.raw_input.touches[i].state, kTouchPressed);
    }
    // Outside the touch layout the first touch drives the left button, and touch turns touch mode on.
    EXPECT_EQ(state.primary_touch, std::optional<std::uint64_t>(1));
    EXPECT_TRUE(state.touch);
    EXPECT_TRUE(state.raw_input.down[0]);
    EXPECT_EQ(state.raw_input.cursor, (std::array<std::int32_t, 2>{1, 2}));
    send(ev::Touch{platform::TouchPhase::moved, 4.0, 5.0, 9});  // not the primary touch
    EXPECT_EQ(state.raw_input.cursor, (std::array<std::int32_t, 2>{1, 2}));
    send(ev::Touch{platform::TouchPhase::ended, 1.0, 2.0, 1});
    EXPECT_FALSE(state.raw_input.down[0]);
    EXPECT_FALSE(state.primary_touch);
    EXPECT_EQ(state.raw_input.touches[0].state, kTouchReleased);
}

TEST_F(Frames, SceneTargetPostPassesAndScale) {
    host.game = true;
    host.draws_scene = true;
    host.opts.post_effects = true;
    host.opts.bloom = 1;
    host.opts.resolution_3d = 1;  // fixed half scale
    redraw();
    ASSERT_EQ(host.scenes.size(), 1u);
    EXPECT_EQ(host.scenes[0].width, 16u);
    EXPECT_EQ(host.scenes[0].height, 12u);
    EXPECT_EQ(host.scenes[0].target.texture().descriptor().label, "post scene");
    EXPECT_TRUE(state.scene_drawn);

    // Pre-game: full size, straight into the frame's target.
    host.game = false;
    redraw();
    EXPECT_EQ(host.scenes[1].width, 32u);
    EXPECT_EQ(host.scenes[1].target.texture().descriptor().label, "surface");
}

TEST(FrameRules, SceneSizeAndPostFlags) {
    EXPECT_EQ(scene_size_for(1920, 1080, 1.0f), (std::array<std::uint32_t, 2>{1920, 1080}));
    EXPECT_EQ(scene_size_for(1920, 1080, 0.9995f), (std::array<std::uint32_t, 2>{1920, 1080}));
    EXPECT_EQ(scene_size_for(1366, 768, 0.85f), (std::array<std::uint32_t, 2>{1160, 652}));
    EXPECT_EQ(scene_size_for(1, 1, 0.5f), (std::array<std::uint32_t, 2>{2, 2}));

    FrameOptions o;
    o.bloom = 1, o.vivid = 1, o.sharpen = 2;
    EXPECT_EQ(post_flags(true, o), 0x02010101u);
    EXPECT_EQ(post_flags(false, o), 0x01010100u);  // sharpen 1 when effects are off

    auto r = touch_keyboard_button_rect(1280);
    EXPECT_EQ(r.left, 565.0f);
    EXPECT_EQ(r.right, 715.0f);
    EXPECT_EQ(r.top, 6.0f);
    EXPECT_EQ(r.bottom, 44.0f);
}

TEST(ClientHelpers, InterfaceSizeAndCursorHits) {
    EXPECT_EQ(interface_screen_size(1920, 1080, 1.5f), (std::array<std::uint32_t, 2>{1280, 720}));
    EXPECT_EQ(interface_screen_size(1920, 1080, 0.5f), (std::array<std::uint32_t, 2>{1920, 1080}));
    EXPECT_EQ(interface_screen_size(1, 1, 4.0f), (std::array<std::uint32_t, 2>{1, 1}));

    ui::UiTree tree;
    auto n = tree.append(ui::PlainControl{});
    tree.node(n).placed_rect = ui::UiRect::from_xywh(10, 10, 20, 20);
    struct Case {
        float scale;
        std::uint32_t x, y;
        bool hit;
    };
    for (auto c : {Case{1.0f, 10, 10, true}, Case{1.0f, 30, 30, true}, Case{1.0f, 31, 30, false},
                   Case{0.5f, 30, 30, true},  // a scale below 1 counts as 1
                   Case{2.0f, 60, 60, true}, Case{2.0f, 62, 60, false}})
        EXPECT_EQ(node_contains_cursor(tree, c.scale, c.x, c.y, n), c.hit) << c.scale << " " << c.x;
}

}  // namespace
}  // namespace vanto::client
