#include "client/screenshot.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "support/temp_dir.hpp"

namespace vanto::client {
namespace screenshot_test {

using namespace std::chrono;

system_clock::time_point utc(int y, int mo, int d, int h, int mi, int s) {
    return sys_days(year(y) / month(static_cast<unsigned>(mo)) / day(static_cast<unsigned>(d))) + hours(h) +
           minutes(mi) + seconds(s);
}

// The chunk types of a PNG, in order.
std::vector<std::string> chunk_types(const std::vector<std::uint8_t>& png) {
    std::vector<std::string> types;
    std::size_t at = 8;
    while (at + 8 <= png.size()) {
        std::uint32_t len = (png[at] << 24) | (png[at + 1] << 16) | (png[at + 2] << 8) | png[at + 3];
        types.emplace_back(reinterpret_cast<const char*>(&png[at + 4]), 4);
        at += 12 + len;
    }
    return types;
}

std::vector<std::uint8_t> file_bytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(Screenshot, FileNameIsUtc) {
    EXPECT_EQ(screenshot_file_name(utc(2026, 12, 31, 23, 59, 59)), "KynVastrelon_2026-12-31_23-59-59.png");
    EXPECT_EQ(screenshot_file_name(utc(2027, 1, 1, 0, 0, 0)), "KynVastrelon_2027-01-01_00-00-00.png");
    EXPECT_EQ(screenshot_file_name(utc(2026, 12, 13, 5, 41, 7) + milliseconds(999)),
              "KynVastrelon_2026-12-13_05-41-07.png");
    EXPECT_EQ(screenshot_file_name(utc(2024, 2, 29, 12, 0, 0)), "KynVastrelon_2024-02-29_12-00-00.png");
    EXPECT_EQ(screenshot_file_name(system_clock::time_point(-seconds(5))), "KynVastrelon_1970-01-01_00-00-00.png");
}

TEST(Screenshot, FrameSizes) {
    std::vector<std::uint8_t> px(20, 0x80);
    auto full = encode_screenshot_png(std::span(px).first(16), 2, 2);
    ASSERT_TRUE(full.has_value());
    EXPECT_EQ(chunk_types(*full), (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
    EXPECT_EQ((*full)[24], 8);  // bit depth
    EXPECT_EQ((*full)[25], 6);  // colour type RGBA
    EXPECT_EQ((*full)[28], 0);  // no interlace
    auto longer = encode_screenshot_png(px, 2, 2);
    ASSERT_TRUE(longer.has_value());
    EXPECT_EQ(*longer, *full);  // bytes past the picture are ignored
    auto short_buffer = encode_screenshot_png(std::span(px).first(15), 2, 2);
    ASSERT_FALSE(short_buffer.has_value());
    EXPECT_EQ(short_buffer.error().full(), "bad frame size");
    auto overflow = encode_screenshot_png(px, 0xFFFFFFFFu, 0xFFFFFFFFu);
    ASSERT_FALSE(overflow.has_value());
    EXPECT_EQ(overflow.error().full(), "bad frame size");
    EXPECT_FALSE(encode_screenshot_png(px, 0, 2).has_value());
}

ScreenshotResult write_now(ScreenshotChannel& ch, std::filesystem::path folder, std::vector<std::uint8_t> px,
                           std::uint32_t w, std::uint32_t h, system_clock::time_point when) {
    ScreenshotJob job;
    job.pixels = std::move(px);
    job.width = w;
    job.height = h;
    job.reply = ch.sender;
    job.folder = std::move(folder);
    job.clock = [when] { return when; };
    write_screenshot(std::move(job));
    auto r = ch.try_receive();
    EXPECT_TRUE(r.has_value());
    EXPECT_FALSE(ch.try_receive().has_value());  // exactly one answer
    return r.value_or(ScreenshotFailed{"no answer"});
}

TEST(Screenshot, SavesAndNeverReplacesAnEarlierPicture) {
    test::TempDir dir;
    ScreenshotChannel ch;
    auto when = utc(2026, 12, 31, 23, 59, 59);
    auto first = write_now(ch, dir.path() / "ScreenShot", std::vector<std::uint8_t>(16, 1), 2, 2, when);
    auto second = write_now(ch, dir.path() / "ScreenShot", std::vector<std::uint8_t>(16, 2), 2, 2, when);
    auto p1 = dir.path() / "ScreenShot" / "KynVastrelon_2026-12-31_23-59-59.png";
    auto p2 = dir.path() / "ScreenShot" / "KynVastrelon_2026-12-31_23-59-59_2.png";
    EXPECT_EQ(first, ScreenshotResult(ScreenshotSaved{p1.string()}));
    EXPECT_EQ(second, ScreenshotResult(ScreenshotSaved{p2.string()}));
    EXPECT_EQ(file_bytes(p1), *encode_screenshot_png(std::vector<std::uint8_t>(16, 1), 2, 2));
    EXPECT_EQ(file_bytes(p2), *encode_screenshot_png(std::vector<std::uint8_t>(16, 2), 2, 2));
    // Nothing but the two pictures: no temporary file is left behind.
    std::size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path() / "ScreenShot")) files += e.is_regular_file();
    EXPECT_EQ(files, 2u);
}

TEST(Screenshot, Failures) {
    test::TempDir dir;
    ScreenshotChannel ch;
    auto when = utc(2026, 1, 2, 3, 4, 5);
    EXPECT_EQ(write_now(ch, dir.path(), std::vector<std::uint8_t>(15), 2, 2, when),
              ScreenshotResult(ScreenshotFailed{"bad frame size"}));
    std::ofstream(dir.path() / "ScreenShot").put('x');  // a file where the folder should be
    auto blocked = write_now(ch, dir.path() / "ScreenShot", std::vector<std::uint8_t>(16), 2, 2, when);
    ASSERT_TRUE(std::holds_alternative<ScreenshotFailed>(blocked));
    EXPECT_FALSE(std::get<ScreenshotFailed>(blocked).message.empty());
}

TEST(Screenshot, WriterThreadAnswersOverTheChannel) {
    test::TempDir dir;
    ScreenshotChannel ch;
    ScreenshotJob job;
    job.pixels = std::vector<std::uint8_t>(4 * 3 * 2, 0xFF);
    job.width = 3;
    job.height = 2;
    job.folder = dir.path();
    spawn_screenshot_job(ch, std::move(job));
    EXPECT_TRUE(ch.in_progress);
    std::optional<ScreenshotResult> r;
    for (int i = 0; i < 500 && !r; ++i) {
        r = ch.try_receive();
        if (!r) std::this_thread::sleep_for(milliseconds(10));
    }
    ASSERT_TRUE(r.has_value());
    ASSERT_TRUE(std::holds_alternative<ScreenshotSaved>(*r));
    EXPECT_TRUE(std::filesystem::exists(std::get<ScreenshotSaved>(*r).path));
}

}  // namespace screenshot_test
}  // namespace vanto::client
