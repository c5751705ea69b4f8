#include "client/gfx_report.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "platform/log.hpp"
#include "support/temp_dir.hpp"

namespace vanto::client {
namespace gfx_report_test {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

struct FakeClock : platform::Clock {
    FakeClock() { set(std::chrono::steady_clock::time_point(1000s)); }
};

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at < text.size()) {
        auto end = text.find("\r\n", at);
        out.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return out;
}

std::string file_text(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(GraphicsReport, HeaderAndTwoLineFirstTextWithTimeStamps) {
    test::TempDir dir;
    FakeClock clock;
    auto report = create_graphics_report("adapter: llvmpipe\r\nbackend: GL\n", dir.path() / "graphics.txt", clock);
    auto lines = lines_of(report.text);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "[   0.00s] Kyn Vastrelon client 0.1.2 graphics report");
    EXPECT_EQ(lines[1], "[   0.00s] adapter: llvmpipe");
    EXPECT_EQ(lines[2], "[   0.00s] backend: GL");
    EXPECT_EQ(file_text(dir.path() / "graphics.txt"), report.text);
}

TEST(GraphicsReport, LineTwelveAndAHalfSecondsLater) {
    FakeClock clock;
    auto report = create_graphics_report("x", std::nullopt, clock);
    clock.advance(12500ms);
    append_report_text(report, "late");
    EXPECT_TRUE(report.text.ends_with("[  12.50s] late\r\n")) << report.text;
    EXPECT_EQ(format_report_line(1234.5, "t"), "[1234.50s] t\r\n");
    append_report_text(report, "");
    EXPECT_TRUE(report.text.ends_with("late\r\n"));
}

TEST(GraphicsReport, WhichFramesGetLines) {
    FakeClock clock;
    auto report = create_graphics_report("x", std::nullopt, clock);
    FrameFacts facts;
    std::vector<std::uint64_t> lined;
    auto frame = [&](Clock::duration step) {
        clock.advance(step);
        if (report_frame(report, facts)) lined.push_back(report.frames);
    };
    for (int i = 0; i < 29; ++i) frame(10ms);  // frames 1..29 within 0.3 s
    frame(10ms);                               // 30
    frame(5s);                                 // 31: 5 s after frame 4's line
    frame(1s);                                 // 32: too soon
    EXPECT_EQ(lined, (std::vector<std::uint64_t>{1, 2, 3, 4, 30, 31}));
    lined.clear();
    clock.set(report.started_at + 61s);
    while (report.frames < 119) frame(0ms);
    frame(0ms);  // 120 always gets its line
    frame(10s);
    EXPECT_EQ(lined, (std::vector<std::uint64_t>{120}));
}

TEST(GraphicsReport, FrameLineCountsTheDrawList) {
    FakeClock clock;
    auto report = create_graphics_report("x", std::nullopt, clock);
    std::vector<ui::UiDrawCmd> list;
    list.push_back(ui::ImageCmd{"button.png", {}, {}, 0});
    list.push_back(ui::ImageCmd{"", {}, {}, 0});
    list.push_back(ui::TextCmd{"hi", 0, 0, 0, 0});
    list.push_back(ui::TriangleCmd{});
    FrameFacts facts;
    facts.draw_list = list;
    facts.surface_width = 1024;
    facts.surface_height = 768;
    facts.window_size = {1024, 768};
    facts.logical_size = {800, 600};
    facts.ui_scale = 1.28f;
    facts.login_page = true;
    log::Capture cap(log::Level::info);
    ASSERT_TRUE(report_frame(report, facts));
    const std::string expected =
        "frame 1: surface 1024x768 | window (1024, 768) ui (800, 600) scale 1.28 | 3D drawn false | interface: 2 "
        "quads (1 textured), 1 texts | server page false login true modal false";
    EXPECT_TRUE(report.text.ends_with("[   0.00s] " + expected + "\r\n")) << report.text;
    EXPECT_TRUE(cap.contains(expected));
}

TEST(GraphicsReport, PathFallsBackBesideTheExecutable) {
    test::TempDir dir;
    auto app = dir.path() / "app";
    EXPECT_EQ(graphics_report_path(app, dir.path() / "exe"), app / "KynVastrelon" / "graphics.txt");
    EXPECT_TRUE(std::filesystem::is_directory(app / "KynVastrelon"));
    // A file where the folder should be created: the report goes beside the executable.
    std::ofstream(dir.path() / "blocked").put('x');
    EXPECT_EQ(graphics_report_path(dir.path() / "blocked", dir.path() / "exe"), dir.path() / "exe" / "graphics.txt");
    EXPECT_EQ(graphics_report_path(std::nullopt, dir.path()), dir.path() / "graphics.txt");
    EXPECT_EQ(graphics_report_path(std::nullopt, std::nullopt), std::nullopt);
}

TEST(GraphicsReport, WarningRewritesTheFileAndWriteErrorsAreIgnored) {
    test::TempDir dir;
    FakeClock clock;
    auto report = create_graphics_report("x", dir.path() / "graphics.txt", clock);
    log::Capture cap(log::Level::warn);
    report_warning(report, "software renderer in use");
    EXPECT_TRUE(cap.contains("software renderer in use"));
    EXPECT_EQ(file_text(dir.path() / "graphics.txt"), report.text);
    report.path = dir.path() / "no" / "such" / "graphics.txt";
    report_warning(report, "second");
    EXPECT_TRUE(report.text.ends_with("second\r\n"));
}

// Timed frame lines stop after the first minute; exactly 60 s is not more than
// a minute, one nanosecond later is.
TEST(GraphicsReport, TheFirstMinuteEndsAfterSixtySecondsExactly) {
    struct Case {
        Clock::duration since_start;
        bool lined;
    };
    const Case cases[] = {
        {59s, true},
        {60s, true},
        {60s + 1ns, false},
        {61s, false},
    };
    for (const Case& c : cases) {
        FakeClock clock;
        auto report = create_graphics_report("x", std::nullopt, clock);
        FrameFacts facts;
        for (int i = 0; i < 4; ++i) ASSERT_TRUE(report_frame(report, facts));  // frames 1-3 and the first timed one
        clock.set(report.started_at + c.since_start);
        EXPECT_EQ(report_frame(report, facts), c.lined) << std::chrono::nanoseconds(c.since_start).count() << " ns";
        EXPECT_EQ(report.text.ends_with("frame 5: " + format_frame_text(facts) + "\r\n"), c.lined);
    }
}

}  // namespace gfx_report_test
}  // namespace vanto::client
