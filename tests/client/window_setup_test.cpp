// The first resume: window geometry, refresh rate, full-screen policy, the
// game cursor, and a headless resume on llvmpipe.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "client/window_setup.hpp"
#include "platform/log.hpp"
#include "render/skinning_selftest.hpp"
#include "support/gpu_device.hpp"

namespace vanto::client {
namespace {

namespace gpu = platform::gpu;

platform::MonitorInfo monitor_1920x1080() { return {0, 0, 1920, 1080, 1.0, 60.0}; }

TEST(WindowGeometry, FitsOrShrinksOnThePrimaryMonitor) {
    struct Case {
        std::uint32_t w, h;
        WindowGeometry want;
    };
    const Case cases[] = {
        {1920, 1080, {1763, 992, 78, 4, true}},
        {1280, 720, {1280, 720, 320, 140, false}},
        {100, 100, {320, 240, 800, 380, false}},
        {0, 0, {320, 240, 800, 380, false}},
        // Too tall but not covering the monitor: shrunk, not maximized.
        {1000, 1080, {918, 992, 501, 4, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        auto g = window_geometry(c.w, c.h, monitor_1920x1080());
        EXPECT_EQ(g.width, c.want.width);
        EXPECT_EQ(g.height, c.want.height);
        EXPECT_EQ(g.x, c.want.x);
        EXPECT_EQ(g.y, c.want.y);
        EXPECT_EQ(g.maximized, c.want.maximized);
    }
}

TEST(WindowGeometry, MonitorPositionScaleAndAbsence) {
    platform::MonitorInfo m{1920, -200, 2560, 1440, 2.0, std::nullopt};
    // Available 2528 x 1264 at scale 2; 1280 x 720 fits.
    auto g = window_geometry(1280, 720, m);
    EXPECT_EQ(g.x, 1920 + (2560 - 1280) / 2);
    EXPECT_EQ(g.y, -200 + ((1440 - 96) - (64 + 720)) / 2);
    // A window taller than the room left under the title bar is not pushed above the top.
    g = window_geometry(2560, 1440, m);
    EXPECT_TRUE(g.maximized);
    EXPECT_EQ(g.y, -200 + std::max(0, (1440 - 96) - (64 + static_cast<int>(g.height))) / 2);

    auto none = window_geometry(100, 100, std::nullopt);
    EXPECT_EQ(none, (WindowGeometry{320, 240, std::nullopt, std::nullopt, false}));
}

TEST(RefreshRate, StoredWithinThirtyAndThreeSixty) {
    EXPECT_EQ(stored_refresh_rate(24.0), 30.0f);
    EXPECT_EQ(stored_refresh_rate(500.0), 360.0f);
    EXPECT_EQ(stored_refresh_rate(143.9), 143.9f);
    EXPECT_EQ(stored_refresh_rate(std::nullopt), 60.0f);
    EXPECT_EQ(stored_refresh_rate(std::nan("")), 60.0f);
}

TEST(FullscreenPolicy, OnlyExactlyOneLetsTheSettingDecide) {
    struct Case {
        std::optional<std::string_view> var;
        bool windowed;
        FullscreenPolicy want;
    };
    const Case cases[] = {
        {"1", true, {false, false}}, {"1", false, {true, true}},     {"true", true, {true, true}},
        {"0", true, {true, true}},   {"", true, {true, true}},       {std::nullopt, true, {true, true}},
        {"1 ", true, {true, true}},
    };
    for (const auto& c : cases) EXPECT_EQ(fullscreen_policy(c.var, c.windowed), c.want) << c.var.value_or("(unset)");
}

// A cursor file with one 2 x 2 image of `bits` bits per pixel, hot spot (1, 2).
std::vector<std::uint8_t> sample_cursor_file(std::uint16_t bits, bool with_alpha) {
    std::vector<std::uint8_t> f;
    auto u16 = [&](std::uint16_t v) { f.push_back(v & 0xFF), f.push_back(v >> 8); };
    auto u32 = [&](std::uint32_t v) { u16(v & 0xFFFF), u16(v >> 16); };
    u16(0), u16(2), u16(1);                            // directory: cursor, one image
    f.push_back(2), f.push_back(2), f.push_back(0), f.push_back(0);
    u16(1), u16(2);                                    // hot spot
    std::vector<std::uint8_t> dib;
    auto d16 = [&](std::uint16_t v) { dib.push_back(v & 0xFF), dib.push_back(v >> 8); };
    auto d32 = [&](std::uint32_t v) { d16(v & 0xFFFF), d16(v >> 16); };
    d32(40), d32(2), d32(4), d16(1), d16(bits), d32(0), d32(0), d32(0), d32(0), d32(bits == 1 ? 2 : 0), d32(0);
    if (bits == 32) {
        // Bottom row first: blue, green; then top row: red, white.
        for (std::uint32_t px : {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0xFFFFFFFFu}) {
            if (!with_alpha) px &= 0x00FFFFFFu;
            d32(px);
        }
    } else {  // 1 bit: palette black, white; rows of 4 bytes
        d32(0x00000000), d32(0x00FFFFFF);
        d32(0x40);  // bottom row: black, white
        d32(0x80);  // top row: white, black
    }
    d32(0x40);  // mask bottom row: right pixel transparent
    d32(0x00);  // mask top row: all shown
    u32(static_cast<std::uint32_t>(dib.size()));
    u32(22);
    f.insert(f.end(), dib.begin(), dib.end());
    return f;
}

TEST(GameCursor, DecodedWithItsHotSpot) {
    auto c = decode_cursor_file(sample_cursor_file(32, true));
    ASSERT_TRUE(c);
    EXPECT_EQ(c->width, 2u);
    EXPECT_EQ(c->height, 2u);
    EXPECT_EQ(c->hot_x, 1);
    EXPECT_EQ(c->hot_y, 2);
    const std::vector<std::uint8_t> want{255, 0, 0, 255, 255, 255, 255, 255, 0, 0, 255, 255, 0, 255, 0, 255};
    EXPECT_EQ(c->rgba, want);

    // Without alpha the mask decides.
    auto masked = decode_cursor_file(sample_cursor_file(32, false));
    ASSERT_TRUE(masked);
    EXPECT_EQ(masked->rgba[3], 255);
    EXPECT_EQ(masked->rgba[15], 0);

    auto mono = decode_cursor_file(sample_cursor_file(1, false));
    ASSERT_TRUE(mono);
    const std::vector<std::uint8_t> mono_want{255, 255, 255, 255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, 0};
    EXPECT_EQ(mono->rgba, mono_want);
}

TEST(GameCursor, NotACursorLeavesTheSystemCursor) {
    auto good = sample_cursor_file(32, true);
    EXPECT_FALSE(decode_cursor_file(std::span(good).first(21)));
    auto icon = good;
    icon[2] = 1;
    EXPECT_FALSE(decode_cursor_file(icon));
    auto cut = good;
    cut.resize(good.size() - 20);  // the image runs past the end
    EXPECT_FALSE(decode_cursor_file(cut));
    auto huge = good;
    huge[22 + 4] = 0, huge[22 + 5] = 0x10;  // 4096 pixels wide
    EXPECT_FALSE(decode_cursor_file(huge));
    EXPECT_FALSE(decode_cursor_file({}));
}

TEST(GameCursor, DamagedFilesNeverReadPastTheirEnd) {
    for (auto bits : {std::uint16_t{1}, std::uint16_t{32}}) {
        const auto good = sample_cursor_file(bits, false);
        for (std::size_t n = 0; n < good.size(); ++n) {
            // Every cut is refused or decoded from the bytes that are there (ASan watches).
            std::vector<std::uint8_t> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
            (void)decode_cursor_file(cut);
        }
        // Every byte of the headers set to its extremes.
        for (std::size_t at = 0; at < 22 + 40; ++at)
            for (std::uint8_t v : {std::uint8_t{0}, std::uint8_t{0x7F}, std::uint8_t{0xFF}}) {
                auto bad = good;
                bad[at] = v;
                if (auto c = decode_cursor_file(bad)) {
                    EXPECT_EQ(c->rgba.size(), std::size_t{c->width} * c->height * 4);
                }
            }
    }
}

// An environment holding only VANTO_CPU_SKIN (none: unset).
std::function<std::optional<std::string>(std::string_view)> cpu_skin_env(std::optional<std::string> value) {
    return [value](std::string_view name) -> std::optional<std::string> {
        if (name == "VANTO_CPU_SKIN") return value;
        return std::nullopt;
    };
}

std::size_t lines_containing(const log::Capture& cap, std::string_view text) {
    const auto lines = cap.lines();
    return static_cast<std::size_t>(
        std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; }));
}

TEST(HeadlessResume, SoftwareAdapterIsReportedWithoutABox) {
    auto* dev = test::gpu_device();
    ASSERT_NE(dev, nullptr);
    log::Capture cap(log::Level::info);
    AdaptiveResolution adaptive;
    std::vector<ReportEntry> report;
    int focus = 0;
    std::array<std::uint32_t, 2> scaled{};
    ResumeState s;
    s.adaptive = &adaptive;
    s.touch_mode = true;
    s.client_root = "/root/client";
    s.interface_controls = 7;
    s.regain_focus = [&] { ++focus; };
    s.report = [&](const ReportEntry& e) { report.push_back(e); };
    s.update_ui_scale = [&](std::uint32_t w, std::uint32_t h) { scaled = {w, h}; };
    s.env = cpu_skin_env("1");
    resume_headless(s, *dev, 64, 0);

    ASSERT_TRUE(s.gpu);
    EXPECT_EQ(focus, 1);
    EXPECT_EQ(s.gpu->surface_config.width, 64u);
    EXPECT_EQ(s.gpu->surface_config.height, 1u);
    EXPECT_EQ(s.gpu->surface_config.format, gpu::TextureFormat::rgba8unorm);
    EXPECT_EQ(s.gpu->post.surface_format, gpu::TextureFormat::rgba8unorm);
    EXPECT_EQ(scaled, (std::array<std::uint32_t, 2>{64, 1}));
    EXPECT_EQ(s.refresh_rate, 60.0f);
    EXPECT_FALSE(s.gpu_skinning_enabled);
    EXPECT_FALSE(render::gpu_skinning_enabled());
    EXPECT_EQ(lines_containing(cap, "skinning on the CPU"), 1u);
    EXPECT_FALSE(adaptive.low_end);

    ASSERT_EQ(report.size(), 2u);
    EXPECT_EQ(report[0].text.rfind("adapter: llvmpipe", 0), 0u) << report[0].text;
    EXPECT_NE(report[0].text.find("(Gl, Cpu)"), std::string::npos);
    EXPECT_NE(report[0].text.find("window 64x0 scale 1.00 | GPU skinning false\n"), std::string::npos);
    EXPECT_NE(report[0].text.find("client root: /root/client | interface controls 7"), std::string::npos);
    EXPECT_TRUE(report[1].warning);
    EXPECT_EQ(report[1].text, kSoftwareRendererWarning);

    // A second resume only regains focus: the skinning decision is not taken again.
    auto* before = &s.gpu->device;
    s.env = cpu_skin_env(std::nullopt);
    render::set_gpu_skinning_enabled(true);
    resume_headless(s, *dev, 32, 32);
    EXPECT_EQ(focus, 2);
    EXPECT_EQ(&s.gpu->device, before);
    EXPECT_EQ(s.gpu->surface_config.width, 64u);
    EXPECT_EQ(report.size(), 2u);
    EXPECT_TRUE(render::gpu_skinning_enabled());
    EXPECT_EQ(lines_containing(cap, "skinning on the"), 1u);
    render::set_gpu_skinning_enabled(false);
}

// The resume takes the skinning decision: the self-test passes on llvmpipe
// unless VANTO_CPU_SKIN asks for the processor; the report prints the decision.
TEST(HeadlessResume, DecidesGpuSkinningOnce) {
    auto* dev = test::gpu_device();
    ASSERT_NE(dev, nullptr);
    struct Case {
        std::optional<std::string> cpu_skin;
        bool gpu;
    };
    for (const Case& c : {Case{std::nullopt, true}, Case{"0", true}, Case{"1", false}, Case{"", false}}) {
        SCOPED_TRACE(c.cpu_skin.value_or("<unset>"));
        render::set_gpu_skinning_enabled(!c.gpu);
        log::Capture cap(log::Level::info);
        std::vector<ReportEntry> report;
        ResumeState s;
        s.env = cpu_skin_env(c.cpu_skin);
        s.report = [&](const ReportEntry& e) { report.push_back(e); };
        resume_headless(s, *dev, 16, 16);
        ASSERT_TRUE(s.gpu);
        EXPECT_EQ(s.gpu_skinning_enabled, c.gpu);
        EXPECT_EQ(render::gpu_skinning_enabled(), c.gpu);
        EXPECT_EQ(lines_containing(cap, c.gpu ? "skinning on the GPU" : "skinning on the CPU"), 1u);
        ASSERT_FALSE(report.empty());
        EXPECT_NE(report[0].text.find(c.gpu ? "| GPU skinning true\n" : "| GPU skinning false\n"), std::string::npos)
            << report[0].text;
        // No self-test warning: the test passed or was not run.
        EXPECT_FALSE(cap.contains("self-test"));
    }
    render::set_gpu_skinning_enabled(false);
}

}  // namespace
}  // namespace vanto::client
