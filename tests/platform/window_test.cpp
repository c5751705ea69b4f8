// The window layer. The real-window test runs under Xvfb in a child process
// of its own (a process keeps one kind of GL context) and is skipped where
// Xvfb is not installed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/embed.hpp"
#include "platform/gpu.hpp"
#include "platform/window.hpp"
#include "support/address_sanitizer.hpp"
#include "support/own_process.hpp"
#include "support/xvfb.hpp"

extern char** environ;

namespace vanto::platform {
namespace {

TEST(Window, MessageBoxWithoutDisplayIsAnError) {
    // The tests run with SDL's offscreen video driver: there is no screen to show a box on.
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (!driver || std::string(driver) != "offscreen") GTEST_SKIP() << "needs SDL_VIDEODRIVER=offscreen";
    auto r = show_message_box("title", "text", MessageBoxKind::warning);
    ASSERT_FALSE(r);
    EXPECT_NE(r.error().message.find("no display"), std::string::npos) << r.error().message;
}

WindowAttributes attributes(const char* title, int width, int height) {
    WindowAttributes a;
    a.title = title;
    a.width = width;
    a.height = height;
    return a;
}

// The loop's own mechanics on SDL's offscreen driver: resumed once, redraws
// after a request, wake-ups at the deadline, exit.
class CountingApp final : public ApplicationHandler {
public:
    void resumed(ActiveEventLoop& loop) override {
        ++resumes;
        auto w = loop.create_window(attributes("offscreen", 32, 24));
        if (!w) {
            error = w.error().message;
            loop.exit();
            return;
        }
        window = std::move(*w);
        window->request_redraw();
    }
    void window_event(ActiveEventLoop&, WindowId id, const WindowEvent& ev) override {
        if (std::holds_alternative<event::RedrawRequested>(ev) && window && id == window->id()) ++redraws;
    }
    void about_to_wait(ActiveEventLoop& loop) override {
        ++waits;
        if (waits == 2) window->request_redraw();
        if (waits >= 4) {
            loop.exit();
            return;
        }
        loop.set_wait_until(std::chrono::steady_clock::now() + std::chrono::milliseconds(5));
    }
    std::unique_ptr<Window> window;
    std::string error;
    int resumes = 0, redraws = 0, waits = 0;
};

TEST(Window, EventLoopResumesRedrawsAndWakesAtTheDeadline) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (!driver || std::string(driver) != "offscreen") GTEST_SKIP() << "needs SDL_VIDEODRIVER=offscreen";
    test::WindowDriverAllocationsIgnored driver_allocations;
    auto loop = EventLoop::create();
    ASSERT_TRUE(loop) << loop.error().message;
    CountingApp app;
    auto started = std::chrono::steady_clock::now();
    (*loop)->run(app);
    ASSERT_TRUE(app.error.empty()) << app.error;
    EXPECT_EQ(app.resumes, 1);
    EXPECT_EQ(app.redraws, 2);
    EXPECT_EQ(app.waits, 4);
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(10));
    auto [w, h] = app.window->inner_size();
    EXPECT_EQ(w, 32);
    EXPECT_EQ(h, 24);
    // Pixel data that does not fill the size is refused, not read past.
    const std::uint8_t four[16] = {};
    EXPECT_FALSE(app.window->set_cursor_rgba(four, 4, 4, 0, 0));
    EXPECT_FALSE(app.window->set_icon_rgba(four, 4, 4));
    EXPECT_TRUE(app.window->set_icon_rgba(four, 2, 2));
    app.window.reset();
}

// The 16 x 16 window the loop's first resume opens; none when it failed.
std::unique_ptr<Window> first_window(EventLoop& loop, const char* title) {
    struct App final : ApplicationHandler {
        const char* title = nullptr;
        void resumed(ActiveEventLoop& l) override {
            auto w = l.create_window(attributes(title, 16, 16));
            if (w) window = std::move(*w);
            l.exit();
        }
        void window_event(ActiveEventLoop&, WindowId, const WindowEvent&) override {}
        std::unique_ptr<Window> window;
    } app;
    app.title = title;
    loop.run(app);
    return std::move(app.window);
}

// The player cannot drag a window below its minimum inner size; a request
// for less gets the minimum.
TEST(Window, MinimumInnerSizeHoldsRequestsUp) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (!driver || std::string(driver) != "offscreen") GTEST_SKIP() << "needs SDL_VIDEODRIVER=offscreen";
    test::in_own_process([] {
        auto loop = EventLoop::create();
        ASSERT_TRUE(loop) << loop.error().message;
        struct App final : ApplicationHandler {
            void resumed(ActiveEventLoop& l) override {
                WindowAttributes a = attributes("minimum", 400, 300);
                a.min_inner_size = std::pair{340, 220};
                if (auto w = l.create_window(a)) window = std::move(*w);
                l.exit();
            }
            void window_event(ActiveEventLoop&, WindowId, const WindowEvent&) override {}
            std::unique_ptr<Window> window;
        } app;
        (*loop)->run(app);
        ASSERT_TRUE(app.window);
        app.window->request_inner_size(100, 100);
        EXPECT_EQ(app.window->inner_size(), (std::pair{340, 220}));
        app.window->request_inner_size(500, 400);
        EXPECT_EQ(app.window->inner_size(), (std::pair{500, 400}));
    });
}

// Two GL devices on one thread: a window's (SDL's offscreen driver, over EGL)
// and a headless one. Each call works on its own device's context.
TEST(Window, WindowAndHeadlessDevicesTakeTurns) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (!driver || std::string(driver) != "offscreen") GTEST_SKIP() << "needs SDL_VIDEODRIVER=offscreen";
    // Two contexts are the point here: the test process keeps its one.
    test::in_own_process([] {
        auto loop = EventLoop::create();
        ASSERT_TRUE(loop) << loop.error().message;
        std::unique_ptr<Window> window = first_window(**loop, "two devices");
        ASSERT_TRUE(window);
        auto win = gpu::create_window_device(*window);
        if (!win) GTEST_SKIP() << "no GL context on the offscreen driver: " << win.error().message;
        auto headless = gpu::create_headless_device();
        ASSERT_TRUE(headless) << headless.error().message;
        win->surface.configure(win->device, {gpu::TextureUsage::render_attachment, gpu::TextureFormat::rgba8unorm, 16, 16});
        auto clear_to = [](gpu::Device& dev, const gpu::Texture& tex, gpu::Color c) {
            auto enc = dev.create_command_encoder();
            enc.begin_render_pass({"clear", {{tex.create_view(), {}, gpu::LoadOp::clear, gpu::StoreOp::store, c}}, std::nullopt}).end();
            dev.queue().submit(enc.finish());
        };
        auto other = headless->create_texture({"other", {16, 16, 1}, 1, 1, gpu::TextureFormat::rgba8unorm,
                                               gpu::TextureUsage::render_attachment | gpu::TextureUsage::copy_src});
        auto frame = win->surface.get_current_texture();
        ASSERT_TRUE(frame);
        clear_to(win->device, frame->texture, {1, 0, 0, 1});
        clear_to(*headless, other, {0, 0, 1, 1});
        win->surface.present();
        auto a = gpu::read_texture_rgba(win->device, frame->texture);
        auto b = gpu::read_texture_rgba(*headless, other);
        ASSERT_TRUE(a && b);
        EXPECT_EQ((*a)[0], 255);
        EXPECT_EQ((*a)[2], 0);
        EXPECT_EQ((*b)[0], 0);
        EXPECT_EQ((*b)[2], 255);
    });
}

// A window's device can outlive its window: holders let it go after the
// window closed, or after the video system's shutdown at the program's exit.
// The context's end freed what the device made on it (the linked programs it
// keeps for pipelines made again among them); letting the device go then must
// make no GL call, since one with no context current ends the process.
TEST(Window, ADeviceLetGoAfterItsWindowEndsCleanly) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (!driver || std::string(driver) != "offscreen") GTEST_SKIP() << "needs SDL_VIDEODRIVER=offscreen";
    for (const bool video_down : {false, true}) {
        SCOPED_TRACE(video_down ? "after the video system's shutdown" : "after the window closed");
        // A window device brings a GL context of its own: the test process keeps its one.
        test::in_own_process([video_down] {
            auto loop = EventLoop::create();
            ASSERT_TRUE(loop) << loop.error().message;
            std::unique_ptr<Window> window = first_window(**loop, "device after window");
            ASSERT_TRUE(window);
            auto made = gpu::create_window_device(*window);
            if (!made) GTEST_SKIP() << "no GL context on the offscreen driver: " << made.error().message;
            std::optional<gpu::WindowGpu> g(std::move(*made));
            gpu::Device& dev = g->device;
            // A pipeline drawn with and let go: its program stays with the device.
            auto layout = dev.create_bind_group_layout(
                {"record", {gpu::BindGroupLayoutEntry::uniform_buffer(0, gpu::ShaderStage::fragment, true)}});
            const auto text = embedded_text("shaders/gpu_selftest.glsl");
            ASSERT_TRUE(text);
            auto module = dev.create_shader_module({"selftest", std::string(*text)});
            gpu::RenderPipelineDescriptor d;
            d.label = "record";
            d.layout = dev.create_pipeline_layout({"record", {layout}});
            d.vertex.module = module;
            d.vertex.entry_point = "vs_fullscreen";
            d.fragment = gpu::FragmentState{module, "fs_record", {{gpu::TextureFormat::rgba8unorm, std::nullopt, gpu::ColorWrite::all}}};
            dev.push_error_scope(gpu::ErrorFilter::validation);
            auto pipeline = dev.create_render_pipeline(d);
            std::vector<std::uint8_t> record(256, 0);
            const float green[4] = {0, 1, 0, 1};
            std::memcpy(record.data(), green, sizeof green);
            auto records = dev.create_buffer_init({"records", 0, gpu::BufferUsage::uniform}, record);
            auto group = dev.create_bind_group({"record", layout, {gpu::BindGroupEntry::of_buffer(0, records, 0, 16)}});
            auto target = dev.create_texture({"target", {4, 4, 1}, 1, 1, gpu::TextureFormat::rgba8unorm,
                                              gpu::TextureUsage::render_attachment | gpu::TextureUsage::copy_src});
            auto enc = dev.create_command_encoder();
            auto pass = enc.begin_render_pass(
                {"record", {{target.create_view(), {}, gpu::LoadOp::clear, gpu::StoreOp::store, {}}}, std::nullopt});
            pass.set_pipeline(pipeline);
            pass.set_bind_group(0, group, {0});
            pass.draw(3);
            pass.end();
            dev.queue().submit(enc.finish());
            auto px = gpu::read_texture_rgba(dev, target);
            ASSERT_TRUE(px);
            EXPECT_EQ((*px)[1], 255);
            EXPECT_FALSE(dev.pop_error_scope());
            pipeline = {};
            group = {};

            // The context goes first; the target and the buffer are let go after it, then the device.
            window.reset();
            if (video_down) loop->reset();
            records = {};
            target = {};
            g.reset();
        });
    }
}

std::string find_program(const char* name) {
    for (const char* dir : {"/usr/bin", "/usr/local/bin", "/bin"}) {
        auto p = std::filesystem::path(dir) / name;
        if (std::filesystem::exists(p)) return p.string();
    }
    return {};
}

// Starts a program with its output sent to /dev/null, so that it never holds
// the test's own output pipes open. Other descriptors without close-on-exec
// stay open in it.
pid_t spawn(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

// How long the typed text may take to arrive; a 2-core machine under load
// needs seconds for xdotool to start, find the window and type.
constexpr std::chrono::seconds kTextLimit{30};

// Opens a window, clears it, presents, and collects typed text until "hi"
// arrived or the limit passed.
class XvfbApp final : public ApplicationHandler {
public:
    void resumed(ActiveEventLoop& loop) override {
        auto w = loop.create_window(attributes("vanto xvfb test", 64, 48));
        if (!w) return fail_with("window: " + w.error().message, loop);
        window = std::move(*w);
        auto g = gpu::create_window_device(*window);
        if (!g) return fail_with("gpu: " + g.error().message, loop);
        gpu = *g;
        gpu.surface.configure(gpu.device, {gpu::TextureUsage::render_attachment, gpu::TextureFormat::rgba8unorm, 64, 48});
        window->set_ime_allowed(true);
        window->request_redraw();
        deadline = std::chrono::steady_clock::now() + kTextLimit;
    }
    void window_event(ActiveEventLoop& loop, WindowId, const WindowEvent& ev) override {
        if (std::holds_alternative<event::RedrawRequested>(ev)) {
            draw();
            if (!typed_started) {
                typed_started = true;
                // Only a viewable window can take the focus: a window found by
                // name before it is mapped makes the focus request fail.
                typer = spawn({find_program("xdotool"), "search", "--sync", "--onlyvisible", "--name",
                               "vanto xvfb test", "windowfocus", "--sync", "type", "--delay", "30", "hi"});
            }
        } else if (auto* t = std::get_if<event::TextInput>(&ev)) {
            text += t->text;
            if (text.find("hi") != std::string::npos) loop.exit();
        } else if (std::holds_alternative<event::KeyboardInput>(ev)) {
            ++keys;
        }
    }
    void about_to_wait(ActiveEventLoop& loop) override {
        if (std::chrono::steady_clock::now() > deadline) {
            problem = "no text arrived within " + std::to_string(kTextLimit.count()) + " s (keys " + std::to_string(keys) + ")";
            loop.exit();
            return;
        }
        loop.set_wait_until(std::chrono::steady_clock::now() + std::chrono::milliseconds(50));
    }

    void draw() {
        auto frame = gpu.surface.get_current_texture();
        if (!frame) return;
        auto enc = gpu.device.create_command_encoder("frame");
        enc.begin_render_pass({"clear", {{frame->view, {}, gpu::LoadOp::clear, gpu::StoreOp::store, {0.2, 0.4, 0.6, 1}}}, std::nullopt})
            .end();
        gpu.device.queue().submit(enc.finish());
        gpu.surface.present();
        auto px = gpu::read_texture_rgba(gpu.device, frame->texture);
        if (px && (*px)[0] == 51 && (*px)[1] == 102 && (*px)[2] == 153) cleared = true;
        ++frames;
    }

    void fail_with(std::string why, ActiveEventLoop& loop) {
        problem = std::move(why);
        loop.exit();
    }

    std::unique_ptr<Window> window;
    gpu::WindowGpu gpu;
    std::string text, problem;
    int keys = 0, frames = 0;
    bool cleared = false, typed_started = false;
    pid_t typer = -1;
    std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::now() + kTextLimit;
};

int run_window_child(const std::string& display) {
    setenv("DISPLAY", display.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    auto loop = EventLoop::create();
    if (!loop) {
        std::fprintf(stderr, "event loop: %s\n", loop.error().message.c_str());
        return 2;
    }
    XvfbApp app;
    (*loop)->run(app);
    if (app.typer > 0) {
        kill(app.typer, SIGTERM);
        waitpid(app.typer, nullptr, 0);
    }
    if (!app.problem.empty()) {
        std::fprintf(stderr, "problem: %s\n", app.problem.c_str());
        return 3;
    }
    if (!app.cleared) {
        std::fprintf(stderr, "the frame was not cleared\n");
        return 4;
    }
    std::fprintf(stderr, "frames %d text '%s' keys %d\n", app.frames, app.text.c_str(), app.keys);
    return app.keys > 0 ? 0 : 5;
}

constexpr const char* kDisplayVariable = "VANTO_TEST_XVFB_DISPLAY";
// How long a loaded machine may take to bring the X server up.

TEST(WindowXvfb, OpensClearsPresentsAndReceivesText) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::string display;
    test::XvfbServer xserver;
    if (const char* inherited = std::getenv(kDisplayVariable)) {
        // The death-test child runs this body again: it uses the parent's server.
        display = inherited;
    } else {
        std::string xvfb = find_program("Xvfb");
        if (xvfb.empty() || find_program("xdotool").empty()) GTEST_SKIP() << "Xvfb or xdotool is not installed";
        auto started = test::start_xvfb(xvfb, "320x240x24");
        ASSERT_TRUE(started.has_value()) << started.error();
        xserver = std::move(*started);
        display = xserver.display;
        setenv(kDisplayVariable, display.c_str(), 1);
    }
    EXPECT_EXIT(std::_Exit(run_window_child(display)), testing::ExitedWithCode(0), "text 'hi");
    if (xserver.pid > 0) unsetenv(kDisplayVariable);
}

}  // namespace
}  // namespace vanto::platform
