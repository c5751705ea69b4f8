// The running client's frames on a headless surface: the sample client's
// first page drawn through the whole frame, the graphics report file, and the
// picture of the same page taken from a real window under Xvfb.
#include <gtest/gtest.h>

#include <SDL2/SDL_scancode.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <filesystem>
#include <string>
#include <vector>

#include "client/bootstrap.hpp"
#include "client/client_frame.hpp"
#include "client/client_state.hpp"
#include "client/outer_screens.hpp"
#include "client/switch_window.hpp"
#include "sample/sample_client.hpp"
#include "lobby/outer_stage.hpp"
#include "lobby/touch_login.hpp"
#include "ui/touch_widgets.hpp"
#include "ui/edit_state.hpp"
#include "ui/widgets.hpp"
#include "platform/files.hpp"
#include "platform/gpu.hpp"
#include "platform/log.hpp"
#include "render/scene_frame.hpp"
#include "render/skinning_selftest.hpp"
#include "render/texture_upload.hpp"
#include "ui/textbox.hpp"
#include "support/freed_memory.hpp"
#include "support/address_sanitizer.hpp"
#include "support/golden.hpp"
#include "support/gpu_device.hpp"
#include "support/env_guard.hpp"
#include "support/own_process.hpp"
#include "support/temp_dir.hpp"
#include "ui/font.hpp"


namespace vanto::client {
namespace {

namespace fs = std::filesystem;

// The frame's screens as the keyboard upkeep asks them about the focused edit box.
bool has_text_focus(ClientFrame& frame) { return frame.screens().text_focus_owner() != nullptr; }
bool text_focus_shown(ClientFrame& frame) {
    const Screen* owner = frame.screens().text_focus_owner();
    return owner && owner->text_focus()->shown;
}
bool text_focus_hit(ClientFrame& frame, float scale, std::array<std::int32_t, 2> cursor) {
    const Screen* owner = frame.screens().text_focus_owner();
    return owner && owner->text_focus_hit(scale, cursor);
}
namespace gpu = platform::gpu;

using test::ScopedEnv;

// LOCALAPPDATA pointed at a folder of the test for the life of the object.
struct AppDataFolder {
    ScopedEnv env;
    explicit AppDataFolder(const fs::path& p) : env("LOCALAPPDATA", p.string()) {}
};

std::string graphics_report_text(const fs::path& app_data) {
    auto bytes = platform::read_file(app_data / "KynVastrelon" / "graphics.txt");
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

// A sample client root and its client state; the player folder (where the
// graphics report goes) is the test's own for the sample's lifetime.
struct SampleClient {
    test::TempDir dir;
    AppDataFolder app_data{dir.path() / "appdata"};
    std::optional<ClientState> client;

    explicit SampleClient(std::pair<std::uint32_t, std::uint32_t> size) {
        const fs::path root = dir.path() / "client";
        if (!sample::write_sample_client(root)) return;
        LaunchOptions options;
        options.root = root;
        options.demo = true;
        options.size = size;
        auto boot = bootstrap_client(options);
        if (!boot) return;
        client.emplace(new_client(std::move(*boot), options));
    }
};

// The sample client resumed headless at 640 x 480 with its login page shown
// and drawn once: the id box has the focus.
struct LoginPageFrame {
    SampleClient sample{{640, 480}};
    std::optional<ClientFrame> frame;
    platform::ActiveEventLoop loop;
    lobby::OuterStage* stage = nullptr;

    explicit LoginPageFrame(gpu::Device& dev) {
        if (!sample.client) return;
        frame.emplace(*sample.client);
        frame->resumed_headless(dev, 640, 480);
        stage = sample.client->outer.stage.get();
        lobby::show_login_page(*stage);
        frame->window_event(loop, platform::event::RedrawRequested{});
    }
};

TEST(ClientFrames, GraphicsReportHoldsTheAdapterBlockAndFrameLines) {
    auto* dev = test::gpu_device();
    ASSERT_NE(dev, nullptr);
    SampleClient sample({320, 240});
    ASSERT_TRUE(sample.client);
    ScopedEnv cpu_skin("VANTO_CPU_SKIN", "1");
    log::Capture cap(log::Level::info);
    ClientFrame frame(*sample.client);
    frame.resumed_headless(*dev, 320, 240);
    EXPECT_TRUE(cap.contains("no graphics driver: the picture is drawn by the CPU (software renderer)"));
    EXPECT_TRUE(cap.contains("skinning on the CPU"));
    ASSERT_TRUE(sample.client->gpu);
    ASSERT_TRUE(sample.client->pending_graphics_report);
    platform::ActiveEventLoop loop;
    for (int i = 0; i < 3; ++i) frame.window_event(loop, platform::event::RedrawRequested{});

    const std::string text = graphics_report_text(sample.dir.path() / "appdata");
    ASSERT_FALSE(text.empty());
    EXPECT_NE(text.find("s] Kyn Vastrelon client 0.1.2 graphics report\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("s] adapter: llvmpipe"), std::string::npos) << text;
    EXPECT_NE(text.find("(Gl, Cpu) vendor 0x10005"), std::string::npos) << text;
    EXPECT_NE(text.find("s] chosen format Rgba8Unorm | window 320x240 scale 1.00 | GPU skinning false\r\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("s] no graphics driver: the picture is drawn by the CPU (software renderer)\r\n"),
              std::string::npos)
        << text;
    for (int n = 1; n <= 3; ++n)
        EXPECT_NE(text.find("s] frame " + std::to_string(n) + ": surface 320x240 | window (320, 240)"),
                  std::string::npos)
            << text;
    // The login world stands behind the login pages from the first frame.
    EXPECT_NE(text.find("| 3D drawn true | interface: "), std::string::npos) << text;
}

// The window's typed text and editing keys go to the focused edit box of the
// outer pages, and the pages' quit request ends the loop.
TEST(ClientFrames, WindowTextReachesTheLoginPageAndQuitEndsTheLoop) {
    auto* dev = test::gpu_device();
    ASSERT_NE(dev, nullptr);
    LoginPageFrame login(*dev);
    ASSERT_NE(login.stage, nullptr);
    ClientFrame& frame = *login.frame;
    lobby::OuterStage& stage = *login.stage;
    platform::ActiveEventLoop& loop = login.loop;
    ASSERT_TRUE(stage.tree.editing.active);

    frame.window_event(loop, platform::event::TextInput{"teste"});
    frame.window_event(loop, platform::event::TextInput{"rs\x7f"});  // DEL is never typed
    platform::event::KeyboardInput back{};
    back.scancode = SDL_SCANCODE_BACKSPACE;
    back.state = platform::ElementState::pressed;
    frame.window_event(loop, back);
    frame.window_event(loop, platform::event::RedrawRequested{});
    EXPECT_EQ(ui::to_utf8(stage.tree.editing.characters), "tester");
    const auto box = ui::find_child_by_id(stage.tree, stage.login.edit_manager, 7);
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(ui::edit_box_payload(stage.tree, *box).text, "tester");
    EXPECT_FALSE(loop.exiting());

    stage.layers.quit_requested = true;
    frame.window_event(loop, platform::event::RedrawRequested{});
    EXPECT_TRUE(loop.exiting());
    EXPECT_FALSE(stage.layers.quit_requested);
}

// The first resume takes the skinning decision (the self-test passes on
// llvmpipe) and the report prints it; a second resume does not take it again.
TEST(ClientFrames, FirstResumeDecidesGpuSkinningOnce) {
    auto* dev = test::gpu_device();
    ASSERT_NE(dev, nullptr);
    SampleClient sample({320, 240});
    ASSERT_TRUE(sample.client);
    ScopedEnv cpu_skin("VANTO_CPU_SKIN", std::nullopt);
    render::set_gpu_skinning_enabled(false);
    ClientFrame frame(*sample.client);
    frame.resumed_headless(*dev, 320, 240);
    ASSERT_TRUE(sample.client->gpu);
    EXPECT_TRUE(render::gpu_skinning_enabled());
    const std::string text = graphics_report_text(sample.dir.path() / "appdata");
    EXPECT_NE(text.find("| GPU skinning true\r\n"), std::string::npos) << text;

    log::Capture cap(log::Level::info);
    render::set_gpu_skinning_enabled(false);
    frame.resumed_headless(*dev, 320, 240);
    platform::ActiveEventLoop loop;
    frame.resumed(loop);
    EXPECT_FALSE(render::gpu_skinning_enabled());
    EXPECT_FALSE(cap.contains("skinning on the"));
    EXPECT_EQ(graphics_report_text(sample.dir.path() / "appdata").find("GPU skinning", text.find("GPU skinning") + 1),
              std::string::npos);
}

// In touch mode on the login page: a tap that focuses the id box brings the
// on-screen keyboard up, a tap on the focused box sends the switch again (a
// keyboard the player closed comes back), and a text the program sets in the
// focused box is synced and closes the keyboard.
TEST(ClientFrames, LoginBoxesDriveTheTouchKeyboard) {
    auto* dev = test::gpu_device();
    ASSERT_NE(dev, nullptr);
    SampleClient sample({640, 480});
    ASSERT_TRUE(sample.client);
    ClientState& client = *sample.client;
    client.touch = true;
    ClientFrame frame(client);
    KeyboardSwitchWindow window;
    frame.use_window(&window);
    frame.resumed_headless(*dev, 640, 480);
    lobby::OuterStage& stage = *client.outer.stage;
    platform::ActiveEventLoop loop;
    auto redraw = [&] { frame.window_event(loop, platform::event::RedrawRequested{}); };
    std::uint64_t touch_id = 0;
    // On a touch screen the login form is drawn in its own layout: a tap on a
    // box is a tap on its field there.
    auto tap_rect = [&](const ui::UiRect& r) {
        const double m = std::max(client.ui_scale, 1.0f);
        const double x = (r.left + r.right) * 0.5 * m, y = (r.top + r.bottom) * 0.5 * m;
        ++touch_id;
        frame.window_event(loop, platform::event::Touch{platform::TouchPhase::started, x, y, touch_id});
        redraw();
        frame.window_event(loop, platform::event::Touch{platform::TouchPhase::ended, x, y, touch_id});
        redraw();
    };
    const auto size = logical_ui_size(client.screen_size[0], client.screen_size[1], client.ui_scale);
    const float lw = static_cast<float>(size[0]), lh = static_cast<float>(size[1]);
    auto tap = [&](std::size_t node) {
        tap_rect(lobby::login_page_layout(lw, lh).fields.at(stage.tree.node(node).numeric_id == 7 ? 0 : 1));
    };
    // With the keyboard up the entry sheet stands in for the page.
    auto tap_sheet_next = [&] { tap_rect(ui::entry_sheet_layout(lw, lh, lobby::kDefaultKeyboardFraction).action); };

    lobby::show_login_page(stage);  // the page's set-up focuses the id box
    redraw();
    const auto id_box = ui::find_child_by_id(stage.tree, stage.login.edit_manager, 7);
    const auto password_box = ui::find_child_by_id(stage.tree, stage.login.edit_manager, 8);
    ASSERT_TRUE(id_box && password_box);
    ASSERT_TRUE(ui::edit_box_payload(stage.tree, *id_box).focused);
    EXPECT_TRUE(has_text_focus(frame));
    EXPECT_TRUE(text_focus_shown(frame));
    // Focused by the program alone: no keyboard over the page yet.
    EXPECT_TRUE(window.switches.empty());
    EXPECT_FALSE(client.ime_allowed);

    tap(*id_box);
    EXPECT_EQ(window.switches, std::vector<bool>{true});
    EXPECT_TRUE(client.ime_allowed);
    EXPECT_TRUE(client.touch_keyboard_request);
    redraw();  // the request keeps it up without sending again
    EXPECT_EQ(window.switches.size(), 1u);

    // The player closed the keyboard; a tap on the focused box brings it back.
    tap(*id_box);
    EXPECT_EQ(window.switches, (std::vector<bool>{true, true}));
    // Moving to the password box (the sheet's Next) keeps it up.
    tap_sheet_next();
    EXPECT_TRUE(ui::edit_box_payload(stage.tree, *password_box).focused);
    EXPECT_TRUE(client.ime_allowed);
    EXPECT_FALSE(stage.tree.edit_box_focused);  // the one-frame flags were taken

    // The program fills the focused box (as the soft keyboard does): the text
    // is synced and the keyboard goes down.
    ui::edit_box_set_text(stage.tree, *password_box, "s3cret");
    ASSERT_TRUE(stage.tree.text_changed_by_program);
    redraw();
    EXPECT_FALSE(stage.tree.text_changed_by_program);
    EXPECT_FALSE(client.touch_keyboard_request);
    EXPECT_FALSE(client.ime_allowed);
    EXPECT_EQ(window.switches.back(), false);
    EXPECT_EQ(ui::edit_box_payload(stage.tree, *password_box).text, "s3cret");
    EXPECT_EQ(ui::to_utf8(stage.tree.editing.characters), "s3cret");
    EXPECT_TRUE(ui::edit_box_payload(stage.tree, *password_box).focused);

    // A focused box whose page is no longer shown is a stale focus: the
    // keyboard is asked for again.
    stage.tree.node(stage.login.page).visible = false;
    EXPECT_FALSE(text_focus_shown(frame));
    const auto sent = window.switches.size();
    redraw();
    ASSERT_EQ(window.switches.size(), sent + 1);
    EXPECT_EQ(window.switches.back(), true);
}

// A screen joins the frame by its registration alone: the frame hands it the
// frame's input, runs its update, draws its commands over the outer pages and
// takes its requests.
TEST(ClientFrames, ARegisteredScreenRunsInTheFrame) {
    auto* dev = test::gpu_device();
    ASSERT_NE(dev, nullptr);
    SampleClient sample({64, 48});
    ASSERT_TRUE(sample.client);
    ClientFrame frame(*sample.client);
    frame.resumed_headless(*dev, 64, 48);

    struct Banner final : Screen {
        std::vector<std::string> steps;
        std::array<std::int32_t, 2> cursor{};
        bool quit_next = false;
        void input(const ui::FrameInput& in) override {
            steps.push_back("input");
            cursor = in.cursor;
        }
        void update() override { steps.push_back("update"); }
        void draw(ui::UiDrawList& list) override {
            steps.push_back("draw");
            ui::push_sprite_quad(list, "", ui::UiRect::from_xywh(0, 0, 8, 8), ui::UiRect::from_xywh(0, 0, 1, 1),
                                 0xFFFF0000);
        }
        ScreenRequests take_requests() override {
            ScreenRequests r;
            r.quit = std::exchange(quit_next, false);
            return r;
        }
    };
    auto& banner = frame.screens().emplace<Banner>();
    EXPECT_EQ(frame.screens().size(), 2u);  // after the outer pages

    platform::ActiveEventLoop loop;
    frame.window_event(loop, platform::event::CursorMoved{12, 34});
    frame.window_event(loop, platform::event::RedrawRequested{});
    EXPECT_EQ(banner.steps, (std::vector<std::string>{"input", "update", "draw"}));
    EXPECT_EQ(banner.cursor, (std::array<std::int32_t, 2>{12, 34}));
    auto& g = *sample.client->gpu;
    auto tex = g.surface.get_current_texture();
    ASSERT_TRUE(tex);
    auto got = gpu::read_texture_rgba(g.device, tex->texture);
    ASSERT_TRUE(got);
    const std::size_t at = (2 * 64 + 2) * 4;  // (2, 2), inside the banner's square
    EXPECT_GT((*got)[at], 200);
    EXPECT_LT((*got)[at + 1], 40);
    EXPECT_LT((*got)[at + 2], 40);

    banner.quit_next = true;
    frame.window_event(loop, platform::event::RedrawRequested{});
    EXPECT_TRUE(loop.exiting());
}

// Outside touch mode a focused box simply allows the IME; no cursor at all
// never hits the focused box.
TEST(ClientFrames, WithoutTouchAFocusedBoxAllowsTheIme) {
    auto* dev = test::gpu_device();
    ASSERT_NE(dev, nullptr);
    SampleClient sample({640, 480});
    ASSERT_TRUE(sample.client);
    ClientFrame frame(*sample.client);
    KeyboardSwitchWindow window;
    frame.use_window(&window);
    frame.resumed_headless(*dev, 640, 480);
    lobby::OuterStage& stage = *sample.client->outer.stage;
    platform::ActiveEventLoop loop;
    frame.window_event(loop, platform::event::RedrawRequested{});
    EXPECT_FALSE(has_text_focus(frame));
    EXPECT_FALSE(text_focus_shown(frame));
    EXPECT_TRUE(window.switches.empty());
    lobby::show_login_page(stage);
    frame.window_event(loop, platform::event::RedrawRequested{});
    EXPECT_EQ(window.switches, std::vector<bool>{true});
    const auto id_box = ui::find_child_by_id(stage.tree, stage.login.edit_manager, 7);
    ASSERT_TRUE(id_box);
    const auto& r = stage.tree.node(*id_box).placed_rect;
    EXPECT_TRUE(text_focus_hit(frame, 1.0f, {static_cast<std::int32_t>(r.left), static_cast<std::int32_t>(r.top)}));
    EXPECT_FALSE(text_focus_hit(frame, 1.0f, {-1, -1}));
    EXPECT_FALSE(text_focus_hit(frame, 1.0f, {static_cast<std::int32_t>(r.left), -1}));
}

void first_frame_takes_back_the_ime() {
    test::WindowDriverAllocationsIgnored driver_allocations;
    SampleClient sample({320, 240});
    ASSERT_TRUE(sample.client);
    ClientState& client = *sample.client;
    client.touch = true;
    client.outer.settings.windowed = true;
    ScopedEnv windowed("VANTO_WINDOWED", "1");
    ScopedEnv cpu_skin("VANTO_CPU_SKIN", "1");
    auto event_loop = platform::EventLoop::create();
    ASSERT_TRUE(event_loop) << event_loop.error().message;
    struct App final : platform::ApplicationHandler {
        ClientFrame& frame;
        ClientState& client;
        bool allowed_after_resume = false;
        bool flag_after_resume = false;
        explicit App(ClientFrame& f, ClientState& c) : frame(f), client(c) {}
        void resumed(platform::ActiveEventLoop& loop) override {
            frame.resumed(loop);
            if (client.gpu && client.gpu->window) allowed_after_resume = client.gpu->window->ime_allowed();
            flag_after_resume = client.ime_allowed;
            frame.window_event(loop, platform::event::RedrawRequested{});
            loop.exit();
        }
        void window_event(platform::ActiveEventLoop&, platform::WindowId, const platform::WindowEvent&) override {}
    };
    ClientFrame frame(client);
    App app(frame, client);
    (*event_loop)->run(app);
    ASSERT_TRUE(client.gpu && client.gpu->window);
    EXPECT_TRUE(app.allowed_after_resume);
    EXPECT_TRUE(app.flag_after_resume);
    EXPECT_FALSE(has_text_focus(frame));
    EXPECT_FALSE(client.gpu->window->ime_allowed());
    EXPECT_FALSE(client.ime_allowed);
    // GPU objects go before the window whose context they live in.
    client.gpu.reset();
}

// The first resume allows text composition on the real window; the client's
// flag follows it, so on a page without an edit box the first frame of a touch
// device switches it off again and no on-screen keyboard covers the page.
TEST(ClientFrames, TheFirstFrameTakesBackTheImeTheResumeAllowed) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (!driver || std::string(driver) != "offscreen") GTEST_SKIP() << "needs SDL_VIDEODRIVER=offscreen";
    // The window brings a GL context of its own; the test process keeps its one.
    test::in_own_process(first_frame_takes_back_the_ime);
}

// The focused box's text (here a password) copied into the box leaves no
// UTF-8 copy behind in freed memory. The allocator's free hook looks at every
// block as it is freed.
TEST(ClientFrames, SyncingTheFocusedBoxLeavesNoCopyOfItsText) {
    if (!test::FreedMemoryScan::available()) GTEST_SKIP() << "needs the address sanitizer's allocator hooks";
    auto* dev = test::gpu_device();
    ASSERT_NE(dev, nullptr);
    LoginPageFrame login(*dev);
    ASSERT_NE(login.stage, nullptr);
    ClientFrame& frame = *login.frame;
    lobby::OuterStage& stage = *login.stage;
    const auto box = ui::find_child_by_id(stage.tree, stage.login.edit_manager, 7);
    ASSERT_TRUE(box && ui::edit_box_payload(stage.tree, *box).focused);

    // Fourteen characters (the box's limit) in 22 bytes: too long for a
    // string's inline buffer, so every copy is a heap block.
    static const std::string secret = "\xC5\x9D\xC3\xAB\xC3\xA7r\xC3\xAB\xC5\xA3-p\xC3\xA0\xC3\x9Fw\xC3\xB6rd";
    ASSERT_EQ(ui::char_count(secret), 14u);
    stage.tree.editing.characters = ui::to_chars(secret);
    stage.tree.editing.caret = 14;
    {
        const std::vector<std::string> patterns{secret};
        test::FreedMemoryScan scan(patterns);
        frame.screens().text_focus_owner()->sync_text_focus();
        EXPECT_EQ(scan.hits(), 0);
    }
    EXPECT_EQ(ui::edit_box_payload(stage.tree, *box).text, secret);
}

// The sample client's login page as `scripts/run.sh` shows it in a real
// window, reached by clicking the server, the channel and Connect, drawn here
// by the same frames on a headless surface of the window's size with the same
// clicks. The golden is a picture of that window, not of this test:
// scripts/window_picture.sh renews it (Xvfb display of 1280 x 800, the window
// comes up as 949 x 712). A picture that differs is written to
// A sample client with its own vanto_rs.ini, resumed on `device` and drawn once.
struct OptionsClient {
    test::TempDir dir;
    AppDataFolder app_data{dir.path() / "appdata"};
    std::optional<ClientState> client;
    std::optional<ClientFrame> frame;
    platform::ActiveEventLoop loop;

    OptionsClient(gpu::Device device, std::string_view options_text) {
        const fs::path root = dir.path() / "client";
        if (!sample::write_sample_client(root)) return;
        if (!platform::write_file_atomic(root / "vanto_rs.ini", options_text)) return;
        LaunchOptions options;
        options.root = root;
        options.demo = true;
        options.size = {64, 48};
        auto boot = bootstrap_client(options);
        if (!boot) return;
        client.emplace(new_client(std::move(*boot), options));
        frame.emplace(*client);
        frame->resumed_headless(std::move(device), 64, 48);
        redraw();
    }
    void redraw() { frame->window_event(loop, platform::event::RedrawRequested{}); }
};

// Whether a scene frame drawn now with the client's renderer has a directional
// shadow pass: one small mesh under a shadow focus.
bool scene_frame_has_shadow_pass(GraphicsState& g) {
    skin::MeshDrawRecord mesh;
    for (int i = 0; i < 3; ++i) {
        mesh.positions.push_back({float(i), 0, 0});
        mesh.normals.push_back({0, 1, 0});
    }
    mesh.uvs = std::make_shared<std::vector<math::Vec2>>(3);
    mesh.indices = std::make_shared<std::vector<std::uint32_t>>(std::vector<std::uint32_t>{0, 1, 2});
    skin::MeshSubset subset;
    subset.index_count = 3;
    mesh.subsets = std::make_shared<std::vector<skin::MeshSubset>>(std::vector<skin::MeshSubset>{subset});
    render::SceneExtras extras;
    extras.shadow_focus_flag = 1;
    auto out = g.device.create_texture({"out", {16, 16, 1}, 1, 1, gpu::TextureFormat::rgba8unorm,
                                        gpu::TextureUsage::render_attachment | gpu::TextureUsage::copy_src});
    gpu::clear_trace(g.device);
    const std::vector<skin::MeshDrawRecord> meshes{mesh};
    render::render_scene_frame(*g.scene, g.device, g.queue, out.create_view(), 16, 16, {0, 0, 0, 1},
                               math::Mat4::identity(), render::LightRecord{{0, -1, 0}, {1, 1, 1}, {0.2f, 0.2f, 0.2f}},
                               meshes, &extras, nullptr, 0.0f);
    for (const std::string& line : gpu::trace_lines(g.device))
        if (line.starts_with("begin_render_pass 'character silhouettes from the directional light'")) return true;
    return false;
}

TEST(ClientFrames, TheShadowsOptionReachesTheSceneFrameAtTheNextRedraw) {
    struct Case {
        const char* options;
        std::uint8_t quality;
        bool shadow_pass;
    } cases[] = {
        {"[Options]\r\nShadows = 0\r\n", 0, false},
        {"[Options]\r\nShadows = 2\r\n", 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        OptionsClient sample(gpu::create_trace_device(), c.options);
        ASSERT_TRUE(sample.client && sample.client->gpu && sample.client->gpu->scene);
        auto& g = *sample.client->gpu;
        EXPECT_EQ(g.scene->settings.shadow_quality, c.quality);
        EXPECT_EQ(g.scene->settings.low_end_gpu, sample.client->adaptive_resolution.low_end);
        EXPECT_EQ(scene_frame_has_shadow_pass(g), c.shadow_pass);

        // The settings window changes the option: the next redraw applies it.
        sample.client->options->shadows = c.shadow_pass ? 0 : 3;
        sample.redraw();
        EXPECT_EQ(scene_frame_has_shadow_pass(g), !c.shadow_pass);
    }
}

TEST(ClientFrames, SceneTexturesComeFromTheClientsFiles) {
    auto* dev = test::gpu_device();
    ASSERT_NE(dev, nullptr);
    OptionsClient sample(*dev, "[Options]\r\n");
    ASSERT_TRUE(sample.client && sample.client->gpu && sample.client->gpu->scene);
    auto& g = *sample.client->gpu;
    // 8 x 2 coloured squares of 32 pixels in the sample's interface folder.
    render::request_texture(*g.scene, g.device, g.queue, "sample_icons.tga");
    const render::GpuTexture& drawn = render::texture_for_draw(*g.scene, "SAMPLE_ICONS.TGA");
    EXPECT_NE(&drawn, &g.scene->white_texture);
    EXPECT_EQ(drawn.texture.width(), 256u);
    EXPECT_EQ(drawn.texture.height(), 64u);
    // A name no file has is the white stand-in.
    render::request_texture(*g.scene, g.device, g.queue, "no_such_texture.tga");
    EXPECT_EQ(&render::texture_for_draw(*g.scene, "no_such_texture.tga"), &g.scene->white_texture);
}

TEST(ClientFrames, AFontStyleChangeRewrapsTheTextBoxes) {
    if (ui::FontSystem probe; !ui::set_font_style(probe, 3)) GTEST_SKIP() << "the build has no built-in fonts";
    OptionsClient sample(gpu::create_trace_device(), "[Options]\r\nUiFont = 1\r\n");
    ASSERT_TRUE(sample.client && sample.client->gpu);
    ui::UiTree& tree = sample.client->outer.stage->tree;
    // A text box holding a text with a source: its line width tells the style it was cut with.
    std::size_t box = tree.nodes.size();
    for (std::size_t n = 0; n < tree.nodes.size() && box == tree.nodes.size(); ++n)
        if (auto* t = std::get_if<ui::TextBox>(&tree.nodes[n].kind))
            if (!t->paragraphs.empty() && t->paragraphs[0].source && !t->paragraphs[0].lines.empty() &&
                t->paragraphs[0].lines[0].width > 20)
                box = n;
    ASSERT_LT(box, tree.nodes.size()) << "no text box with text on the first page";
    const auto width_now = [&] { return ui::text_box_of(tree, box).paragraphs.at(0).lines.at(0).width; };
    const std::int32_t roboto = width_now();
    // The settings window picks another style: the next frame cuts the lines anew.
    sample.client->options->ui_font = 2;
    sample.redraw();
    EXPECT_NE(width_now(), roboto);
    sample.client->options->ui_font = 1;
    sample.redraw();
    EXPECT_EQ(width_now(), roboto);
}

// $VANTO_TEST_OUTPUT for a look.
constexpr const char* kWindowGolden = "pregame_window.png";
constexpr int kWindowTolerance = 3;
constexpr std::size_t kWindowMaxOffPixels = 64;
// Window pixels of the clicks; scripts/window_picture.sh makes the same ones.
constexpr std::array<std::array<double, 2>, 3> kWindowClicks{{{467, 345}, {810, 321}, {740, 511}}};

TEST(ClientFrames, LoginPageMatchesTheWindowPicture) {
    auto* dev = test::gpu_device();
    ASSERT_NE(dev, nullptr);
    // The page's texts are drawn with the built-in fonts.
    if (ui::FontSystem probe; !ui::set_font_style(probe, 3)) GTEST_SKIP() << "the build has no built-in fonts";
    // The window picture is renewed by its script, never by the update switch.
    const auto want = test::load_rgba_png(test::golden_path(kWindowGolden));
    ASSERT_TRUE(want) << test::golden_path(kWindowGolden);
    const std::vector<std::uint8_t>& expected = want->pixels;
    const int gw = static_cast<int>(want->width), gh = static_cast<int>(want->height);

    // The login world moves with the window's own clock: both pictures leave
    // it out (the script runs the window the same way) and compare the pages.
    ScopedEnv no_world("VANTO_NO_BG", "1");
    SampleClient sample({static_cast<std::uint32_t>(gw), static_cast<std::uint32_t>(gh)});
    ASSERT_TRUE(sample.client);
    ClientFrame frame(*sample.client);
    frame.resumed_headless(*dev, gw, gh);
    platform::ActiveEventLoop loop;
    auto redraw = [&](int n) {
        for (int i = 0; i < n; ++i) frame.window_event(loop, platform::event::RedrawRequested{});
    };
    redraw(3);
    for (const auto& [x, y] : kWindowClicks) {
        frame.window_event(loop, platform::event::CursorMoved{x, y});
        redraw(2);
        frame.window_event(loop, platform::event::MouseInput{platform::MouseButton::left, platform::ElementState::pressed});
        redraw(1);
        frame.window_event(loop, platform::event::MouseInput{platform::MouseButton::left, platform::ElementState::released});
        redraw(2);
    }
    ASSERT_TRUE(outer_page_shown(sample.client->outer, kLoginPageKind));
    auto& g = *sample.client->gpu;
    auto tex = g.surface.get_current_texture();
    ASSERT_TRUE(tex);
    auto got = gpu::read_texture_rgba(g.device, tex->texture);
    ASSERT_TRUE(got);
    ASSERT_EQ(got->size(), expected.size());

    const auto [off, worst] = test::compare_rgba(expected, *got, kWindowTolerance, /*alpha=*/false);
    if (off > kWindowMaxOffPixels) {
        if (const char* out = std::getenv("VANTO_TEST_OUTPUT"))
            test::write_rgba_png(fs::path(out) / "pregame_window_headless.png", *got, want->width, want->height);
    }
    EXPECT_LE(off, kWindowMaxOffPixels) << "pixels differing from the window picture, worst " << worst;
}

}  // namespace
}  // namespace vanto::client

namespace vanto::client {
namespace {
// The focused id box of the login page shows its caret in the frames of the
// blink's on phase: the picture of such a frame has the caret where the
// picture of an off-phase frame has the box's background.
TEST(ClientFrames, TheFocusedIdBoxShowsItsCaretInAPicture) {
    auto* dev = test::gpu_device();
    ASSERT_NE(dev, nullptr);
    LoginPageFrame page(*dev);
    ASSERT_TRUE(page.stage);
    auto& tree = page.stage->tree;
    const auto id_box = ui::find_child_by_id(tree, page.stage->login.edit_manager, 7);
    ASSERT_TRUE(id_box);
    const auto caret = std::get<ui::EditBox>(tree.node(*id_box).kind).caret;
    ASSERT_TRUE(caret);
    ClientState& client = *page.sample.client;
    // The colour at the middle of the caret's place after the next frame whose
    // blink phase is `on`; frames 50 ms apart on the client's clock.
    const auto picture_at_phase = [&](bool on) -> std::optional<std::array<std::uint8_t, 3>> {
        for (int i = 0; i < 40; ++i) {
            client.pacing.last_frame_at = PacingClock::now() - std::chrono::milliseconds(50);
            page.frame->window_event(page.loop, platform::event::RedrawRequested{});
            if (std::get<ui::CaretPayload>(tree.node(*caret).kind).phase != on) continue;
            const auto r = tree.node(*caret).placed_rect;
            EXPECT_GE(r.width, 1.0f);
            auto tex = client.gpu->surface.get_current_texture();
            if (!tex) return std::nullopt;
            auto got = gpu::read_texture_rgba(client.gpu->device, tex->texture);
            if (!got) return std::nullopt;
            const std::size_t at = (std::size_t(r.top + r.height / 2) * 640 + std::size_t(r.left + r.width / 2)) * 4;
            return std::array<std::uint8_t, 3>{(*got)[at], (*got)[at + 1], (*got)[at + 2]};
        }
        return std::nullopt;
    };
    const auto shown = picture_at_phase(true);
    const auto hidden = picture_at_phase(false);
    ASSERT_TRUE(shown && hidden);
    EXPECT_NE(*shown, *hidden) << "the caret is not drawn";
    const int brightness_shown = (*shown)[0] + (*shown)[1] + (*shown)[2];
    const int brightness_hidden = (*hidden)[0] + (*hidden)[1] + (*hidden)[2];
    EXPECT_GT(brightness_shown, brightness_hidden + 60) << "the caret is not brighter than the box";
}
}  // namespace
}  // namespace vanto::client
