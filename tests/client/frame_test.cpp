// Scripted headless frames: window events go in, the frame runs on llvmpipe
// with a headless surface, and a fake host records what the rest of the client
// was asked to do.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <SDL2/SDL_scancode.h>

#include <string>
#include <variant>
#include <vector>

#include "client/client_helpers.hpp"
#include "client/client_state.hpp"
#include "client/frame.hpp"
#include "client/window_setup.hpp"
#include "ui/font.hpp"
#include "ui/input_gate.hpp"
#include "ui/ui_text_fit.hpp"
#include "support/gpu_device.hpp"

namespace vanto::client {
namespace {

namespace gpu = platform::gpu;
namespace ev = platform::event;

// A window that records what the frame asked of it.
struct FakeFrameWindow : FrameWindow {
    std::vector<bool> ime_switches;
    std::vector<std::array<int, 4>> ime_areas;
    std::vector<bool> fullscreen_calls;
    bool fullscreen = false;
    bool minimized = false;
    int grabs = 0;

    void set_ime_allowed(bool allowed) override { ime_switches.push_back(allowed); }
    void set_ime_cursor_area(int x, int y, int w, int h) override { ime_areas.push_back({x, y, w, h}); }
    bool is_fullscreen() const override { return fullscreen; }
    bool is_minimized() const override { return minimized; }
    Result<void> set_borderless_fullscreen(bool on) override {
        fullscreen_calls.push_back(on);
        return {};
    }
    Result<void> set_cursor_grab(platform::CursorGrab) override {
        ++grabs;
        return {};
    }
    void set_cursor_visible(bool) override {}
};

// The host and one screen registered in its set, both recording into the
// same fields: the screen plays the game stage when `game` is set.
struct FrameFakeHost : FrameHost {
    FrameFakeHost();
    ScreenSet screen_set;
    ScreenSet& screens() override { return screen_set; }

    bool game = false;
    bool death = false;
    bool with_window = true;
    FakeFrameWindow window;
    ui::FontCell font_cell{ui::FontSystem{}};
    std::optional<ui::UiRect> text_field;
    std::vector<std::array<std::uint32_t, 2>> text_field_screens;
    int touch_chat_commits = 0;
    int hold_resets = 0;
    std::vector<bool> mutes;
    std::vector<bool> kept_scenes;
    std::vector<bool> reported_scenes;
    EditingState edit;
    FrameOptions opts;
    std::vector<ui::FrameInput> inputs;
    ScreenRequests requests;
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

    EditingState& editing() override { return edit; }
    FrameWindow* window_override() override { return with_window ? &window : nullptr; }
    ui::FontCell* fonts() override { return &font_cell; }
    bool chat_touch = false;
    void set_muted_while_inactive(bool muted) override { mutes.push_back(muted); }
    void report_frame(const ui::UiDrawList&, std::uint32_t, std::uint32_t, std::array<std::uint32_t, 2>,
                      bool scene_drawn) override {
        reported_scenes.push_back(scene_drawn);
    }
    void request_screenshot() override { shot_request = true; }
    bool screenshot_requested() const override { return shot_request; }
    void clear_screenshot_request() override { shot_request = false; }
    FrameOptions options() const override { return opts; }
    void draw_interface(GraphicsState& g, const gpu::TextureView& target, std::uint32_t, std::uint32_t,
                        const ui::UiDrawList& list, bool keep_scene, bool) override {
        ++interface_draws;
        kept_scenes.push_back(keep_scene);
        last_list = list;
        auto enc = g.device.create_command_encoder("fake interface");
        auto pass = enc.begin_render_pass({"fake interface", {{target, {}, gpu::LoadOp::clear, gpu::StoreOp::store, interface_colour}}, std::nullopt});
        pass.end();
        g.queue.submit(enc.finish());
    }
    std::optional<Result<std::string>> poll_screenshot() override { return std::exchange(shot_answer, std::nullopt); }
    void spawn_screenshot_writer(std::vector<std::uint8_t> rgba, std::uint32_t, std::uint32_t) override {
        pictures.push_back(std::move(rgba));
    }
    float interface_scale(std::uint32_t w, std::uint32_t h) override {
        scaled.push_back({w, h});
        return 1.0f;
    }
};

struct FakeScreen final : Screen {
    explicit FakeScreen(FrameFakeHost& host) : h(host) {}
    FrameFakeHost& h;

    void input(const ui::FrameInput& input) override { h.inputs.push_back(input); }
    void update() override {}
    void draw(ui::UiDrawList&) override {}
    ScreenLook look() const override {
        ScreenLook l;
        l.world = h.game;
        l.scene_to_own_image = h.death;
        l.own_keyboard_button = h.chat_touch;
        return l;
    }
    ScreenRequests take_requests() override { return std::exchange(h.requests, {}); }
    bool draw_scene(GraphicsState&, const SceneDraw& d) override {
        h.scenes.push_back(d);
        return h.draws_scene;
    }
    std::optional<ui::UiRect> text_field_rect(std::uint32_t lw, std::uint32_t lh) const override {
        h.text_field_screens.push_back({lw, lh});
        return h.text_field;
    }
    void ime_disabled() override { ++h.touch_chat_commits; }
    void focus_lost() override { ++h.hold_resets; }
    void system_line(const std::string& text, bool alert) override { h.chat.emplace_back(text, alert); }
};

FrameFakeHost::FrameFakeHost() { screen_set.emplace<FakeScreen>(*this); }

struct Frames : testing::Test {
    FrameFakeHost host;
    ClientState state;
    platform::ActiveEventLoop loop;

    void SetUp() override {
        auto* dev = test::gpu_device();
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
        state.shell->clock.set(FrameClock::time_point(std::chrono::hours(1)));
        state.pacing.last_frame_at = state.shell->clock.now();
    }
    void send(const platform::WindowEvent& e) { on_window_event({state, host, loop}, e); }
    void redraw() {
        state.shell->clock.advance(std::chrono::milliseconds(16));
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
    EXPECT_NE(host.inputs[0].right & ui::kButtonPressed, 0);
    EXPECT_EQ(host.inputs[0].left, ui::kButtonUp);
}

// A magnified window reads the frame's own input in its unmagnified pixels.
TEST_F(Frames, MagnifiedWindowReadsTheFramesPointerUnzoomed) {
    send(ev::CursorMoved{1001, 3});
    send(ev::MouseInput{platform::MouseButton::left, platform::ElementState::pressed});
    send(ev::MouseInput{platform::MouseButton::left, platform::ElementState::released});
    redraw();
    ASSERT_EQ(host.inputs.size(), 1u);
    const ui::FrameInput& in = host.inputs[0];
    const ui::FrameInput zoomed = ui::unzoom_frame_input(in, 1.25f);
    EXPECT_EQ(zoomed.cursor, (std::array<std::int32_t, 2>{801, 2}));
    EXPECT_EQ(zoomed.left, in.left);
    EXPECT_EQ(zoomed.left, ui::kKeyTapped);
    EXPECT_EQ(zoomed.frame_time, in.frame_time);
    EXPECT_EQ(ui::unzoom_frame_input(in, 1.0f).cursor, in.cursor);
}

TEST_F(Frames, ImeCompositionTakesBackWhatTheKeyTyped) {
    host.edit.active = true;
    key(SDL_SCANCODE_A, true);
    send(ev::TextInput{"a"});
    EXPECT_EQ(typed(), U"a");
    EXPECT_EQ(state.chars_from_last_key.count, 1u);
    send(ev::ImePreedit{"\xE3\x81\x82", 1});  // the composition starts
    EXPECT_EQ(typed(), U"");
    EXPECT_EQ(host.edit.composition, "\xE3\x81\x82");
    EXPECT_EQ(state.chars_from_last_key.count, 0u);
    send(ev::TextInput{"\xE4\xBA\x9C"});  // committed while composing
    EXPECT_EQ(typed(), U"\u4E9C");
    EXPECT_EQ(host.edit.composition, "");
    EXPECT_EQ(host.edit.caret, 1u);
}

TEST_F(Frames, TypedTextSkipsControlCharactersAndNeedsAnActiveBox) {
    send(ev::TextInput{"x"});
    EXPECT_EQ(typed(), U"");
    EXPECT_EQ(state.chars_from_last_key.count, 0u);
    host.edit.active = true;
    key(SDL_SCANCODE_A, true);  // a key's characters follow it
    send(ev::TextInput{"a\tb\xC2\x85" "c\x7F"});
    EXPECT_EQ(typed(), U"abc");
    EXPECT_EQ(state.chars_from_last_key.count, 3u);
    host.edit.active = false;
    send(ev::ImePreedit{"k", 1});
    EXPECT_EQ(host.edit.composition, "");  // nothing composes into an inactive box
}

// A composition that starts after the box lost the keyboard takes nothing
// back: the characters the last key typed belong to the text the box had.
TEST_F(Frames, AnInactiveBufferKeepsItsCharactersWhenACompositionStarts) {
    host.edit.active = true;
    key(SDL_SCANCODE_A, true);
    send(ev::TextInput{"ab"});
    ASSERT_EQ(state.chars_from_last_key.count, 2u);
    host.edit.active = false;
    send(ev::ImePreedit{"k", 1});
    EXPECT_EQ(typed(), U"ab");
    EXPECT_EQ(host.edit.caret, 2u);
    EXPECT_EQ(host.edit.composition, "");
    EXPECT_EQ(state.chars_from_last_key.count, 0u);
}

// A line end the on-screen keyboard commits into the touch layout's chat is
// an Enter press (a new edge only when Enter is not held); elsewhere line ends
// are simply not typed.
TEST_F(Frames, CommittedLineEndsPressEnterOnlyInTheTouchChat) {
    struct Case {
        const char* name;
        bool game, chat, held;
        const char* text;
        std::u32string typed;
        bool edge;
    };
    const Case cases[] = {
        {"line feed in the touch chat", true, true, false, "hi\n", U"hi", true},
        {"text on both sides of a line end", true, true, false, "a\r\nb", U"ab", true},
        {"no line end", true, true, false, "ok", U"ok", false},
        {"enter already held", true, true, true, "hi\r", U"hi", false},
        {"not typing in the touch chat", true, false, false, "hi\n", U"hi", false},
        {"pre-game pages", false, true, false, "hi\n", U"hi", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.game = c.game;
        host.chat_touch = c.chat;
        host.edit = EditingState{};
        host.edit.active = true;
        state.raw_input = ui::RawInput{};
        state.raw_input.held[kEnterScan] = c.held;
        send(ev::TextInput{c.text});  // no key announced it: the input method's commit
        EXPECT_EQ(typed(), c.typed);
        EXPECT_EQ(state.raw_input.pressed_edge[kEnterScan], c.edge);
        EXPECT_FALSE(state.raw_input.held[kEnterScan]);  // the press lasts no longer than its edge
    }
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
    state.shell->clock.advance(std::chrono::seconds(3));
    send(ev::RedrawRequested{});
    state.shell->clock.advance(-(std::chrono::seconds(1)));  // the clock went back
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
    EXPECT_TRUE(std::none_of(seen.touches.begin(), seen.touches.end(), [](const ui::TouchSlot& t) { return t.active; }));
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
        EXPECT_EQ(state.raw_input.touches[i].state, ui::kTouchPressed);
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
    EXPECT_EQ(state.raw_input.touches[0].state, ui::kTouchReleased);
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

// The button's caption is a text pusher's command: a style of the text engine
// for 10 points, placed at the caption rectangle's top left.
TEST_F(Frames, KeyboardButtonCaptionIsPushedAtTenPoints) {
    host.game = true;
    host.edit.active = true;
    state.touch = true;
    send(ev::Resized{640, 480});
    redraw();
    ASSERT_FALSE(host.last_list.empty());
    const auto* caption = std::get_if<ui::TextCmd>(&host.last_list.back());
    ASSERT_NE(caption, nullptr);
    // The button spans (640 - 150) / 2 = 245 .. 395; the caption 253 .. 387, 16 .. 38.
    const auto rect = touch_keyboard_caption_rect(touch_keyboard_button_rect(640));
    EXPECT_EQ(rect.left, 253.0f);
    EXPECT_EQ(rect.right, 387.0f);
    EXPECT_EQ(rect.width, 134.0f);
    EXPECT_EQ(rect.top, 16.0f);
    EXPECT_EQ(rect.bottom, 38.0f);
    EXPECT_EQ(caption->x, 253.0f);
    EXPECT_EQ(caption->y, 16.0f);
    EXPECT_EQ(caption->colour, kTouchKeyboardText);
    EXPECT_EQ(caption->text, "Hide keyboard");
    EXPECT_EQ(caption->style, ui::game_text_style(host.font_cell, 10));
}

// The death screen's scene goes to its own image: the interface pass and the
// report are told that no scene was drawn on the frame's target.
TEST_F(Frames, TheDeathScreenTellsTheRendererNoSceneWasDrawn) {
    struct Case {
        bool game, death, drawn, told;
    };
    for (const Case c : {Case{true, false, true, true}, Case{true, true, true, false}, Case{true, false, false, false},
                         Case{false, false, true, true}}) {
        SCOPED_TRACE(testing::Message() << "game " << c.game << " death " << c.death << " drawn " << c.drawn);
        host.game = c.game;
        host.death = c.death;
        host.draws_scene = c.drawn;
        host.kept_scenes.clear();
        host.reported_scenes.clear();
        host.scenes.clear();
        redraw();
        ASSERT_EQ(host.scenes.size(), 1u);
        EXPECT_EQ(host.scenes[0].death_scene, c.death);
        ASSERT_EQ(host.kept_scenes.size(), 1u);
        EXPECT_EQ(host.kept_scenes[0], c.told);
        ASSERT_EQ(host.reported_scenes.size(), 1u);
        EXPECT_EQ(host.reported_scenes[0], c.told);
        EXPECT_EQ(state.scene_drawn, c.told);
    }
}

// Switching the IME off ends the composition; in game in touch mode the
// touch chat takes what was typed.
TEST_F(Frames, SwitchingTheImeOffCommitsTheTouchChatInGameOnly) {
    struct Case {
        bool game, touch;
        int commits;
    };
    for (const Case c : {Case{true, true, 1}, Case{true, false, 0}, Case{false, true, 0}, Case{false, false, 0}}) {
        SCOPED_TRACE(testing::Message() << "game " << c.game << " touch " << c.touch);
        host.game = c.game;
        state.touch = c.touch;
        state.touch_keyboard_request = c.touch;  // the pre-game screens asked for the keyboard
        host.touch_chat_commits = 0;
        host.window.ime_switches.clear();
        host.edit.active = true;
        redraw();
        ASSERT_EQ(host.window.ime_switches, std::vector<bool>{true});
        host.edit.composition = "\xE3\x81\x8B";
        host.edit.active = false;
        redraw();
        EXPECT_EQ(host.window.ime_switches, (std::vector<bool>{true, false}));
        EXPECT_EQ(host.edit.composition, "");
        EXPECT_EQ(host.touch_chat_commits, c.commits);
        redraw();  // off and staying off: nothing more
        EXPECT_EQ(host.touch_chat_commits, c.commits);
        EXPECT_EQ(host.window.ime_switches.size(), 2u);
    }
}

// In game the dismissed keyboard takes the IME away and brings it back on a
// press inside the focused text field.
TEST_F(Frames, ADismissedKeyboardComesBackFromTheTextField) {
    host.game = true;
    host.edit.active = true;
    state.touch = true;
    send(ev::Resized{640, 480});
    host.text_field = ui::UiRect::from_xywh(10, 300, 200, 30);
    redraw();
    EXPECT_EQ(host.window.ime_switches, std::vector<bool>{true});
    // A tap on the button hides the keyboard.
    send(ev::Touch{platform::TouchPhase::started, 300, 20, 1});
    redraw();
    send(ev::Touch{platform::TouchPhase::ended, 300, 20, 1});
    redraw();
    EXPECT_TRUE(state.keyboard_dismissed);
    EXPECT_EQ(host.window.ime_switches, (std::vector<bool>{true, false}));
    EXPECT_EQ(host.touch_chat_commits, 1);
    // A tap in the text field brings it back.
    send(ev::Touch{platform::TouchPhase::started, 50, 310, 2});
    redraw();
    EXPECT_FALSE(state.keyboard_dismissed);
    EXPECT_EQ(host.window.ime_switches, (std::vector<bool>{true, false, true}));
}

// The IME window sits over the focused in-game text field, in physical pixels.
TEST_F(Frames, ImeCursorAreaFollowsTheTextFieldTimesTheScale) {
    host.game = true;
    send(ev::Resized{640, 480});
    host.text_field = ui::UiRect::from_xywh(10.5f, 20, 100, 30.25f);
    struct Case {
        float scale;
        std::array<std::uint32_t, 2> logical;
        std::array<int, 4> area;
    };
    for (const Case c : {Case{1.0f, {640, 480}, {10, 20, 100, 30}}, Case{2.0f, {320, 240}, {21, 40, 200, 60}},
                         Case{0.5f, {640, 480}, {10, 20, 100, 30}},  // a scale below 1 counts as 1
                         Case{1.5f, {427, 320}, {15, 30, 150, 45}}}) {
        SCOPED_TRACE(c.scale);
        state.ui_scale = c.scale;
        host.window.ime_areas.clear();
        host.text_field_screens.clear();
        redraw();
        ASSERT_EQ(host.window.ime_areas.size(), 1u);
        EXPECT_EQ(host.window.ime_areas[0], c.area);
        ASSERT_FALSE(host.text_field_screens.empty());
        EXPECT_EQ(host.text_field_screens.back(), c.logical);
    }
    // Without a focused field, or in the pre-game screens, the area stays.
    host.window.ime_areas.clear();
    host.text_field.reset();
    redraw();
    host.text_field = ui::UiRect::from_xywh(1, 1, 1, 1);
    host.game = false;
    redraw();
    EXPECT_TRUE(host.window.ime_areas.empty());
}

TEST_F(Frames, FullscreenToggleGoesBothWays) {
    host.requests.fullscreen_toggle = true;
    redraw();
    EXPECT_EQ(host.window.fullscreen_calls, std::vector<bool>{true});
    EXPECT_TRUE(state.fullscreen_wanted);
    host.window.fullscreen = true;
    host.requests.fullscreen_toggle = true;
    redraw();
    EXPECT_EQ(host.window.fullscreen_calls, (std::vector<bool>{true, false}));
    EXPECT_FALSE(state.fullscreen_wanted);
    host.window.fullscreen = false;
    state.shell->clock.advance(std::chrono::seconds(5));
    redraw();  // not wanted: never asked again
    EXPECT_EQ(host.window.fullscreen_calls.size(), 2u);
}

// While full screen is wanted the window is checked once a second: asked
// again while the retries are at most five, the count back to 0 once it is
// full screen, and no retry while minimised.
TEST_F(Frames, FullscreenIsRetriedOnceASecondUpToTheLimit) {
    state.fullscreen_wanted = true;
    state.next_fullscreen_check_at = state.shell->clock.now();
    struct Step {
        int after_ms;
        bool fullscreen, minimized;
        std::size_t calls;
        std::uint32_t retries;
    };
    const Step steps[] = {
        {0, false, false, 1, 1},    {500, false, false, 1, 1},  // the next check is a second later
        {500, false, false, 2, 2},  {1000, false, true, 2, 2},  // minimised: no retry, the count stays
        {1000, false, false, 3, 3}, {1000, true, false, 3, 0},  // full screen: the count returns to 0
        {1000, false, false, 4, 1}, {1000, false, false, 5, 2}, {1000, false, false, 6, 3},
        {1000, false, false, 7, 4}, {1000, false, false, 8, 5}, {1000, false, false, 9, 6},
        {1000, false, false, 9, 6},  // past five retries the window is left alone
        {5000, false, false, 9, 6},  {1000, true, false, 9, 0},
    };
    int i = 0;
    for (const Step& st : steps) {
        SCOPED_TRACE(i++);
        host.window.fullscreen = st.fullscreen;
        host.window.minimized = st.minimized;
        state.shell->clock.advance(std::chrono::milliseconds(st.after_ms));
        send(ev::RedrawRequested{});
        EXPECT_EQ(host.window.fullscreen_calls.size(), st.calls);
        EXPECT_TRUE(std::all_of(host.window.fullscreen_calls.begin(), host.window.fullscreen_calls.end(),
                                [](bool on) { return on; }));
        EXPECT_EQ(state.fullscreen_retries, st.retries);
    }
}

TEST(FrameRules, QualityTiersLowerTheAutomaticSettings) {
    struct Case {
        bool game;
        std::uint8_t resolution_3d, tier;
        bool touch;
        bool shadows, bloom;
        float detail;
        bool simple;
        float fixed_scale;
    };
    for (const Case c : {
             Case{true, 0, 0, true, true, true, 1.0f, false, 1.0f},
             Case{true, 0, 1, false, false, true, 1.0f, false, 1.0f},
             Case{true, 0, 2, false, false, false, 1.0f, false, 1.0f},
             Case{true, 0, 3, true, false, false, 0.8f, false, 1.0f},
             Case{true, 0, 4, false, false, false, 0.8f, false, 1.0f},  // simple characters need touch mode
             Case{true, 0, 4, true, false, false, 0.8f, true, 1.0f},
             Case{true, 2, 4, true, true, true, 1.0f, false, 0.7f},  // a fixed scale ignores the tier
             Case{true, 9, 4, true, true, true, 1.0f, false, 1.0f},  // above 4 counts as 4
             Case{false, 0, 4, true, true, true, 1.0f, false, 1.0f},  // the pre-game screens: defaults
         }) {
        SCOPED_TRACE(testing::Message() << "game " << c.game << " res " << int(c.resolution_3d) << " tier "
                                        << int(c.tier) << " touch " << c.touch);
        FrameOptions o;
        o.resolution_3d = c.resolution_3d;
        const auto g = frame_graphics(c.game, o, c.tier, c.touch);
        EXPECT_EQ(g.shadows, c.shadows);
        EXPECT_EQ(g.bloom_allowed, c.bloom);
        EXPECT_FLOAT_EQ(g.detail, c.detail);
        EXPECT_EQ(g.force_simple_characters, c.simple);
        EXPECT_FLOAT_EQ(g.fixed_scale, c.fixed_scale);
    }
    FrameOptions no_shadows;
    no_shadows.shadows = false;
    EXPECT_FALSE(frame_graphics(true, no_shadows, 0, false).shadows);
    EXPECT_TRUE(frame_graphics(false, no_shadows, 0, false).shadows);
}

// The tier reaches the scene draw and the client state.
TEST_F(Frames, TheQualityTierReachesTheScene) {
    host.game = true;
    state.touch = true;
    state.adaptive_resolution.tier = 4;
    redraw();
    ASSERT_EQ(host.scenes.size(), 1u);
    EXPECT_FALSE(host.scenes[0].shadows);
    EXPECT_FLOAT_EQ(host.scenes[0].detail, 0.8f);
    EXPECT_TRUE(host.scenes[0].touch);
    EXPECT_TRUE(state.force_simple_characters);
}

// The cap is only worth keeping when the display refreshes faster than it.
TEST_F(Frames, FrameCapIsActiveBelowTheRefreshRate) {
    struct Case {
        bool game;
        std::uint8_t frame_rate;
        float refresh;
        bool active;
        float fps;
    };
    for (const Case c : {Case{true, 0, 60.0f, true, 30.0f}, Case{true, 1, 60.0f, false, 60.0f},
                         Case{true, 1, 61.0f, false, 60.0f}, Case{true, 1, 61.5f, true, 60.0f},
                         Case{true, 1, 144.0f, true, 60.0f}, Case{true, 2, 144.0f, false, 0.0f},
                         Case{false, 0, 144.0f, false, 0.0f}}) {
        SCOPED_TRACE(testing::Message() << "game " << c.game << " rate " << int(c.frame_rate) << " refresh " << c.refresh);
        host.game = c.game;
        host.opts.frame_rate = c.frame_rate;
        state.pacing.refresh_rate = c.refresh;
        redraw();
        EXPECT_EQ(state.pacing.frame_cap_active, c.active);
        EXPECT_FLOAT_EQ(state.pacing.frame_cap_fps, c.fps);
    }
}

// All eight slots taken: a ninth touch is not recorded but, as the primary
// touch, still drives the left button outside the touch layout.
TEST_F(Frames, ANinthTouchStillDrivesTheMouse) {
    host.game = true;
    for (std::uint64_t id = 1; id <= 8; ++id) send(ev::Touch{platform::TouchPhase::started, double(id), 2.0, id});
    send(ev::Touch{platform::TouchPhase::ended, 1.0, 2.0, 1});  // the primary touch ends; its slot is still taken
    ASSERT_FALSE(state.primary_touch);
    ASSERT_TRUE(std::all_of(state.raw_input.touches.begin(), state.raw_input.touches.end(),
                            [](const ui::TouchSlot& t) { return t.active; }));
    state.raw_input.events[0] = 0;
    send(ev::Touch{platform::TouchPhase::started, 40.0, 30.0, 9});
    EXPECT_TRUE(std::none_of(state.raw_input.touches.begin(), state.raw_input.touches.end(),
                             [](const ui::TouchSlot& t) { return t.id == 9; }));
    EXPECT_EQ(state.primary_touch, std::optional<std::uint64_t>(9));
    EXPECT_EQ(state.raw_input.cursor, (std::array<std::int32_t, 2>{40, 30}));
    EXPECT_TRUE(state.raw_input.down[0]);
    EXPECT_NE(state.raw_input.events[0] & ui::kButtonEventPress, 0);
    send(ev::Touch{platform::TouchPhase::moved, 41.0, 31.0, 9});
    EXPECT_EQ(state.raw_input.cursor, (std::array<std::int32_t, 2>{41, 31}));
    send(ev::Touch{platform::TouchPhase::cancelled, 41.0, 31.0, 9});
    EXPECT_FALSE(state.raw_input.down[0]);
    EXPECT_NE(state.raw_input.events[0] & ui::kButtonEventRelease, 0);
    EXPECT_FALSE(state.primary_touch);
}

TEST_F(Frames, FocusLossClearsTouchesAndThePrimaryTouch) {
    host.game = true;
    send(ev::Touch{platform::TouchPhase::started, 5.0, 6.0, 3});
    send(ev::Touch{platform::TouchPhase::started, 7.0, 8.0, 4});
    ASSERT_EQ(state.primary_touch, std::optional<std::uint64_t>(3));
    send(ev::Focused{true});
    EXPECT_TRUE(state.raw_input.touches[0].active);  // focus gained: only the mute switch
    EXPECT_EQ(host.hold_resets, 0);
    send(ev::Focused{false});
    EXPECT_TRUE(std::none_of(state.raw_input.touches.begin(), state.raw_input.touches.end(),
                             [](const ui::TouchSlot& t) { return t.active; }));
    EXPECT_FALSE(state.primary_touch);
    EXPECT_FALSE(state.raw_input.down[0]);
    EXPECT_EQ(host.hold_resets, 1);
    EXPECT_EQ(host.mutes, (std::vector<bool>{false, true}));
    // The next touch becomes the primary touch again.
    send(ev::Touch{platform::TouchPhase::started, 9.0, 9.0, 4});
    EXPECT_EQ(state.primary_touch, std::optional<std::uint64_t>(4));
}

// Input-method event orders as SDL delivers them: a key's own text, the
// compositions, their commits as text events, and the empty composition that
// may come before a commit.
TEST_F(Frames, ImeEventOrders) {
    struct KeyUp {
        SDL_Scancode code;
    };
    using Event = std::variant<SDL_Scancode, KeyUp, ev::TextInput, ev::ImePreedit>;
    struct Case {
        const char* name;
        std::vector<Event> events;
        std::u32string typed;
        std::string composition;
    };
    const std::vector<Case> cases = {
        {"two compositions in a row",
         {ev::ImePreedit{"k", 1}, ev::ImePreedit{"\xE3\x81\x8B", 1}, ev::TextInput{"\xE3\x81\x8B"},
          ev::ImePreedit{"n", 1}, ev::ImePreedit{"\xE3\x81\xAA", 1}, ev::TextInput{"\xE3\x81\xAA"}},
         U"\u304B\u306A", ""},
        {"an empty preedit before each commit",
         {SDL_SCANCODE_K, ev::ImePreedit{"\xE3\x81\x8B", 1}, ev::ImePreedit{"", 0}, ev::TextInput{"\xE3\x81\x8B"},
          ev::ImePreedit{"\xE3\x81\xAA", 1}, ev::ImePreedit{"", 0}, ev::TextInput{"\xE3\x81\xAA"}},
         U"\u304B\u306A", ""},
        {"a commit is not taken back by the next composition",
         {SDL_SCANCODE_K, ev::ImePreedit{"\xE3\x81\x8B", 1}, ev::ImePreedit{"", 0}, ev::TextInput{"\xE3\x81\x8B"},
          ev::ImePreedit{"n", 1}},
         U"\u304B", "n"},
        {"a key's own text is taken back when a composition starts",
         {SDL_SCANCODE_A, ev::TextInput{"a"}, ev::ImePreedit{"\xE3\x81\x82", 1}, ev::TextInput{"\xE4\xBA\x9C"}},
         U"\u4E9C", ""},
        {"a key without text announces nothing once released",
         {SDL_SCANCODE_LEFT, KeyUp{SDL_SCANCODE_LEFT}, ev::TextInput{"\xE3\x81\x8B"}, ev::ImePreedit{"n", 1}},
         U"\u304B", "n"},
        {"plain typing keeps every key's text",
         {SDL_SCANCODE_A, ev::TextInput{"a"}, KeyUp{SDL_SCANCODE_A}, SDL_SCANCODE_B, ev::TextInput{"b"},
          KeyUp{SDL_SCANCODE_B}, ev::ImePreedit{"", 0}},
         U"ab", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.edit = EditingState{};
        host.edit.active = true;
        state.chars_from_last_key = {};
        state.key_text_pending = false;
        for (const Event& e : c.events) {
            if (const auto* code = std::get_if<SDL_Scancode>(&e)) {
                key(*code, true);  // its text, if any, follows as the next event
            } else if (const auto* up = std::get_if<KeyUp>(&e)) {
                key(up->code, false);
            } else if (const auto* text = std::get_if<ev::TextInput>(&e)) {
                send(*text);
            } else {
                send(std::get<ev::ImePreedit>(e));
            }
        }
        EXPECT_EQ(typed(), c.typed);
        EXPECT_EQ(host.edit.composition, c.composition);
        EXPECT_EQ(host.edit.caret, c.typed.size());
    }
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
