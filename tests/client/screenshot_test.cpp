#include "client/screenshot.hpp"

#include <gtest/gtest.h>
#include <stb_image.h>
#include <zlib.h>

#include <cerrno>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "platform/panic.hpp"
#include "support/temp_dir.hpp"
#include "support/wall_wait.hpp"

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

// Pictures of every kind of row (one pixel, odd widths, noise that defeats
// the filter, flat runs) come back from a PNG decoder pixel for pixel, and
// every chunk carries the CRC of its type and data.
TEST(Screenshot, PngRoundTripsThroughADecoder) {
    struct Case {
        std::uint32_t width, height;
        bool noise;
    };
    for (const Case& c : {Case{1, 1, false}, Case{3, 2, true}, Case{64, 33, true}, Case{257, 130, false},
                          Case{700, 300, true}}) {
        std::vector<std::uint8_t> px(std::size_t{c.width} * c.height * 4);
        std::uint32_t seed = 12345;
        for (std::size_t i = 0; i < px.size(); ++i) {
            seed = seed * 1664525u + 1013904223u;
            px[i] = c.noise ? static_cast<std::uint8_t>(seed >> 24) : static_cast<std::uint8_t>((i / 4 / 37) * 11 + i % 4);
        }
        auto png = encode_screenshot_png(px, c.width, c.height);
        ASSERT_TRUE(png.has_value()) << c.width;
        std::size_t at = 8;
        while (at + 12 <= png->size()) {
            const std::uint8_t* p = png->data() + at;
            const std::uint32_t len = (std::uint32_t{p[0]} << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
            ASSERT_LE(at + 12 + len, png->size());
            const std::uint8_t* c4 = p + 8 + len;
            const std::uint32_t stored = (std::uint32_t{c4[0]} << 24) | (c4[1] << 16) | (c4[2] << 8) | c4[3];
            EXPECT_EQ(stored, static_cast<std::uint32_t>(crc32(0, p + 4, len + 4))) << c.width << " chunk at " << at;
            at += 12 + len;
        }
        EXPECT_EQ(at, png->size());
        int w = 0, h = 0, n = 0;
        stbi_uc* back = stbi_load_from_memory(png->data(), static_cast<int>(png->size()), &w, &h, &n, 4);
        ASSERT_NE(back, nullptr) << stbi_failure_reason();
        EXPECT_EQ(w, static_cast<int>(c.width));
        EXPECT_EQ(h, static_cast<int>(c.height));
        EXPECT_EQ(n, 4);
        EXPECT_TRUE(std::equal(px.begin(), px.end(), back)) << c.width << "x" << c.height;
        stbi_image_free(back);
    }
}

// A 2 x 2 picture for the folder, answered on nothing yet.
ScreenshotJob small_job(const std::filesystem::path& folder) {
    ScreenshotJob job;
    job.pixels = std::vector<std::uint8_t>(16, 1);
    job.width = 2;
    job.height = 2;
    job.folder = folder;
    return job;
}

ScreenshotResult write_now(ScreenshotChannel& ch, std::filesystem::path folder, std::vector<std::uint8_t> px,
                           std::uint32_t w, std::uint32_t h, system_clock::time_point when) {
    ScreenshotJob job;
    job.pixels = std::move(px);
    job.width = w;
    job.height = h;
    job.reply = ch.sender;
    job.folder = std::move(folder);
    job.when = when;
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
    ASSERT_TRUE(test::wait_until([&] {
        if (!r) r = ch.try_receive();
        return r.has_value();
    }));
    ASSERT_TRUE(r.has_value());
    ASSERT_TRUE(std::holds_alternative<ScreenshotSaved>(*r));
    EXPECT_TRUE(std::filesystem::exists(std::get<ScreenshotSaved>(*r).path));
}

// The files of a folder by name, with their bytes.
std::map<std::string, std::vector<std::uint8_t>> folder_files(const std::filesystem::path& folder) {
    std::map<std::string, std::vector<std::uint8_t>> out;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        if (e.is_regular_file()) out[e.path().filename().string()] = file_bytes(e.path());
    }
    return out;
}

std::vector<std::uint8_t> bytes_of(std::string_view text) { return {text.begin(), text.end()}; }

// Without hard links or a move that refuses to replace (FAT, exFAT, some
// FUSE and network mounts), the picture is still saved, still under the
// first free name, and an existing picture is never overwritten.
TEST(Screenshot, SavesWhereTheFileSystemCannotMoveWithoutReplacing) {
    struct Case {
        const char* name;
        std::optional<int> move_error;  // none: the system's own move
        std::vector<std::string> taken;  // files there before
        bool folder_at_first_name = false;
        std::string saved_as;
    };
    const std::string base = "KynVastrelon_2026-12-31_23-59-59";
    const Case cases[] = {
        {"system move, free name", std::nullopt, {}, false, base + ".png"},
        {"system move, two taken", std::nullopt, {base + ".png", base + "_2.png"}, false, base + "_3.png"},
        {"system move, folder in the way", std::nullopt, {}, true, base + "_2.png"},
        {"no flag support, free name", EINVAL, {}, false, base + ".png"},
        {"no flag support, two taken", EINVAL, {base + ".png", base + "_2.png"}, false, base + "_3.png"},
        {"old kernel", ENOSYS, {base + ".png"}, false, base + "_2.png"},
        {"not supported", ENOTSUP, {base + ".png"}, false, base + "_2.png"},
        {"refused", EPERM, {base + ".png"}, false, base + "_2.png"},
        {"across devices", EXDEV, {}, true, base + "_2.png"},
    };
    const auto when = utc(2026, 12, 31, 23, 59, 59);
    const std::vector<std::uint8_t> pixels(16, 7);
    const auto png = *encode_screenshot_png(pixels, 2, 2);
    for (const Case& c : cases) {
        test::TempDir dir;
        const auto folder = dir.path() / "ScreenShot";
        std::filesystem::create_directories(folder);
        std::map<std::string, std::vector<std::uint8_t>> want;
        for (const auto& name : c.taken) {
            std::ofstream(folder / name, std::ios::binary) << "old " << name;
            want[name] = bytes_of("old " + name);
        }
        if (c.folder_at_first_name) std::filesystem::create_directory(folder / (base + ".png"));
        want[c.saved_as] = png;
        int moves = 0;
        ScreenshotChannel ch;
        ScreenshotJob job = small_job(folder);
        job.pixels = pixels;
        job.reply = ch.sender;
        job.when = when;
        if (c.move_error) {
            job.move = [&moves, e = *c.move_error](const std::filesystem::path&, const std::filesystem::path&) {
                ++moves;
                return e;
            };
        }
        write_screenshot(std::move(job));
        auto r = ch.try_receive();
        ASSERT_TRUE(r.has_value()) << c.name;
        EXPECT_EQ(*r, ScreenshotResult(ScreenshotSaved{(folder / c.saved_as).string()})) << c.name;
        EXPECT_FALSE(ch.try_receive().has_value()) << c.name;
        // Earlier pictures untouched, the new one whole, no temporary file left.
        EXPECT_EQ(folder_files(folder), want) << c.name;
        if (c.move_error) {
            EXPECT_EQ(moves, 1) << c.name;  // one try, then written in place
        }
    }
}

TEST(Screenshot, EveryNameTakenKeepsEverythingAndSaysSo) {
    test::TempDir dir;
    ScreenshotChannel ch;
    ScreenshotJob job = small_job(dir.path());
    job.reply = ch.sender;
    job.when = utc(2026, 1, 1, 0, 0, 0);
    std::vector<std::string> tried;
    job.move = [&](const std::filesystem::path&, const std::filesystem::path& to) {
        tried.push_back(to.filename().string());
        return EEXIST;
    };
    write_screenshot(std::move(job));
    EXPECT_EQ(ch.try_receive(), std::optional<ScreenshotResult>(ScreenshotFailed{"too many pictures with the same name"}));
    ASSERT_EQ(tried.size(), kMaxScreenshotSuffix);
    EXPECT_EQ(tried.front(), "KynVastrelon_2026-01-01_00-00-00.png");
    EXPECT_EQ(tried[1], "KynVastrelon_2026-01-01_00-00-00_2.png");
    EXPECT_EQ(tried.back(), "KynVastrelon_2026-01-01_00-00-00_1000.png");
    EXPECT_TRUE(folder_files(dir.path()).empty());  // the temporary file is gone too
}

TEST(Screenshot, FolderBesideTheExecutableOrHere) {
    EXPECT_EQ(screenshot_folder_in("/opt/vanto"), std::filesystem::path("/opt/vanto/ScreenShot"));
    EXPECT_EQ(screenshot_folder_in(""), std::filesystem::path("./ScreenShot"));
}

std::optional<ScreenshotResult> wait_for_answer(ScreenshotChannel& ch) {
    std::optional<ScreenshotResult> r;
    test::wait_until([&] {
        if (!r) r = ch.try_receive();
        return r.has_value();
    });
    return r;
}

TEST(Screenshot, AWriterThatCannotStartAnswersWithAFailure) {
    test::TempDir dir;
    ScreenshotChannel ch;
    ScreenshotJob job = small_job(dir.path());
    spawn_screenshot_job(ch, std::move(job), [&](std::function<void()>) {
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    });
    EXPECT_TRUE(ch.in_progress);  // until the frame receives the answer
    auto r = ch.try_receive();
    ASSERT_TRUE(r.has_value());
    ASSERT_TRUE(std::holds_alternative<ScreenshotFailed>(*r));
    EXPECT_TRUE(std::get<ScreenshotFailed>(*r).message.starts_with("the picture writer could not start ("))
        << std::get<ScreenshotFailed>(*r).message;
    EXPECT_FALSE(ch.try_receive().has_value());
    EXPECT_TRUE(folder_files(dir.path()).empty());
}

TEST(Screenshot, AWorkerThatEndsWithoutAnAnswerStillAnswers) {
    // The worker body breaks before it can answer: by an exception or a panic.
    struct Case {
        const char* name;
        NoReplaceMove move;
    };
    const Case cases[] = {
        {"exception", [](const std::filesystem::path&, const std::filesystem::path&) -> int { throw std::runtime_error("move broke"); }},
        {"panic", [](const std::filesystem::path&, const std::filesystem::path&) -> int { vanto::panic("move broke"); }},
    };
    struct QuietPanics {
        PanicHook old = set_panic_hook([](std::string_view, std::string_view) {});
        ~QuietPanics() { set_panic_hook(std::move(old)); }
    } quiet;
    for (const Case& c : cases) {
        test::TempDir dir;
        ScreenshotChannel ch;
        ScreenshotJob job = small_job(dir.path());
        job.move = c.move;
        spawn_screenshot_job(ch, std::move(job));
        auto r = wait_for_answer(ch);
        ASSERT_TRUE(r.has_value()) << c.name;
        EXPECT_EQ(*r, ScreenshotResult(ScreenshotFailed{"the picture writer stopped unexpectedly"})) << c.name;
        std::this_thread::sleep_for(milliseconds(20));
        EXPECT_FALSE(ch.try_receive().has_value()) << c.name;  // one answer only
    }
}

// The channel never blocks: empty, it answers "nothing yet" and stays usable,
// also once every writer has ended; results come out one a poll, in the order
// sent; a picture handed to a gallery is reported as failed, its text unread.
TEST(Screenshot, TheChannelGivesResultsInOrderAndAGalleryResultFails) {
    ScreenshotChannel ch;
    EXPECT_FALSE(ch.try_receive().has_value());
    std::thread([reply = ch.sender] { (void)reply; }).join();  // a writer that ended without a word
    EXPECT_FALSE(ch.try_receive().has_value());
    ch.sender.send(ScreenshotToGallery{"content://gallery/12"});
    ch.sender.send(ScreenshotSaved{"ScreenShot/a.png"});
    const auto first = ch.try_receive();
    const auto second = ch.try_receive();
    EXPECT_FALSE(ch.try_receive().has_value());
    ASSERT_TRUE(first.has_value());
    ASSERT_TRUE(second.has_value());
    const Result<std::string> gallery = screenshot_outcome(*first);
    ASSERT_FALSE(gallery.has_value());
    EXPECT_EQ(gallery.error().full(), "no gallery on this system");
    EXPECT_EQ(gallery.error().full().size(), 25u);
    const Result<std::string> saved = screenshot_outcome(*second);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(*saved, "ScreenShot/a.png");
    const Result<std::string> failed = screenshot_outcome(ScreenshotFailed{"disk full"});
    ASSERT_FALSE(failed.has_value());
    EXPECT_EQ(failed.error().full(), "disk full");
}

}  // namespace screenshot_test
}  // namespace vanto::client
