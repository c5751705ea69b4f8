// The first resume with a real window on SDL's offscreen video driver (the
// tests' driver): window, full-screen policy, game cursor, GL surface and the
// adapter report, then a second resume that only regains focus.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "client/window_setup.hpp"
#include "platform/log.hpp"
#include "platform/window.hpp"
#include "render/skinning_selftest.hpp"
#include "support/own_process.hpp"
#include "support/address_sanitizer.hpp"

namespace vanto::client {
namespace {

namespace gpu = platform::gpu;

// One 2 x 2 cursor of 32-bit pixels, all opaque red, hot spot (1, 1).
std::vector<std::uint8_t> red_cursor_file() {
    std::vector<std::uint8_t> f{0, 0, 2, 0, 1, 0, 2, 2, 0, 0, 1, 0, 1, 0};
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) f.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    u32(40 + 16 + 8);  // image bytes
    u32(22);           // image offset
    const std::uint32_t header[] = {40, 2, 4};
    for (auto v : header) u32(v);
    f.push_back(1), f.push_back(0), f.push_back(32), f.push_back(0);  // planes, bits
    for (int i = 0; i < 6; ++i) u32(0);
    for (int i = 0; i < 4; ++i) u32(0xFFFF0000u);  // BGRA red, alpha 255
    u32(0), u32(0);                                 // mask rows
    return f;
}

class ResumeApp final : public platform::ApplicationHandler {
public:
    ResumeState state;
    int focus_regained = 0;
    int cursor_reads = 0;
    std::vector<ReportEntry> report;

    ResumeApp() {
        state.title = "Vastrelon Kyn";
        state.window_size = {200, 150};
        state.windowed = true;
        state.game_cursor = true;
        state.env = [](std::string_view name) -> std::optional<std::string> {
            if (name == "VANTO_WINDOWED") return "1";
            return std::nullopt;
        };
        state.regain_focus = [this] { ++focus_regained; };
        state.read_cursor_file = [this] {
            ++cursor_reads;
            return std::optional<std::vector<std::uint8_t>>(red_cursor_file());
        };
        state.report = [this](const ReportEntry& e) { report.push_back(e); };
    }
    void resumed(platform::ActiveEventLoop& loop) override {
        on_resumed(state, loop);
        on_resumed(state, loop);  // a later resume only regains focus
        loop.exit();
    }
    void window_event(platform::ActiveEventLoop&, platform::WindowId, const platform::WindowEvent&) override {}
};

void opens_the_window_the_surface_and_the_report() {
    test::WindowDriverAllocationsIgnored driver_allocations;
    auto loop = platform::EventLoop::create();
    ASSERT_TRUE(loop) << loop.error().message;
    ResumeApp app;
    render::set_gpu_skinning_enabled(false);
    log::Capture cap(log::Level::info);
    const auto before = std::chrono::steady_clock::now();
    (*loop)->run(app);

    auto& s = app.state;
    ASSERT_TRUE(s.gpu);
    ASSERT_TRUE(s.gpu->window);
    EXPECT_EQ(app.focus_regained, 2);
    EXPECT_EQ(app.cursor_reads, 1);
    // VANTO_WINDOWED=1 with the windowed setting: no full screen.
    EXPECT_FALSE(s.fullscreen_wanted);
    EXPECT_FALSE(s.gpu->window->is_fullscreen());
    EXPECT_EQ(s.fullscreen_retries, 0u);
    EXPECT_GE(s.next_fullscreen_check_at, before + kFirstFullscreenCheck);
    EXPECT_GE(s.refresh_rate, 30.0f);
    EXPECT_LE(s.refresh_rate, 360.0f);
    EXPECT_GE(s.last_frame_at, before);
    // Text composition is allowed on the new window; the frame's IME upkeep
    // starts from there.
    EXPECT_TRUE(s.gpu->window->ime_allowed());

    auto [w, h] = s.gpu->window->inner_size();
    EXPECT_EQ(s.gpu->surface_config.width, static_cast<std::uint32_t>(std::max(w, 1)));
    EXPECT_EQ(s.gpu->surface_config.height, static_cast<std::uint32_t>(std::max(h, 1)));
    EXPECT_EQ(s.gpu->surface_config.format, gpu::TextureFormat::rgba8unorm);
    EXPECT_FALSE(s.gpu->surface.is_headless());
    {
        auto frame = s.gpu->surface.get_current_texture();
        ASSERT_TRUE(frame) << frame.error().message;
        EXPECT_EQ(frame->texture.width(), s.gpu->surface_config.width);
        s.gpu->surface.present();
    }

    ASSERT_FALSE(app.report.empty());
    EXPECT_EQ(app.report[0].text.rfind("adapter: ", 0), 0u) << app.report[0].text;
    EXPECT_NE(app.report[0].text.find("window " + std::to_string(w) + "x" + std::to_string(h) + " scale"), std::string::npos) << app.report[0].text;
    // The skinning decision was taken once, on the window's device; the report prints it.
    const auto lines = cap.lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("skinning on the") != std::string::npos; }),
              1);
    EXPECT_EQ(s.gpu_skinning_enabled, render::gpu_skinning_enabled());
    EXPECT_NE(app.report[0].text.find(s.gpu_skinning_enabled ? "| GPU skinning true\n" : "| GPU skinning false\n"),
              std::string::npos)
        << app.report[0].text;
    render::set_gpu_skinning_enabled(false);
    // GPU objects go before the window whose context they live in.
    s.gpu.reset();
}

TEST(WindowResume, OpensTheWindowTheSurfaceAndTheReport) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (!driver || std::string(driver) != "offscreen") GTEST_SKIP() << "needs SDL_VIDEODRIVER=offscreen";
    // The window brings a GL context of its own; the test process keeps its one.
    test::in_own_process(opens_the_window_the_surface_and_the_report);
}

}  // namespace
}  // namespace vanto::client
