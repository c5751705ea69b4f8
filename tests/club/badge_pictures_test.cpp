// Badge pictures: the header check ahead of any decoding, the decoders with
// our icon reader, the centred crop and the Lanczos resampler against a plain
// double-precision reference, the path names, the gallery's listing, the
// typed name's candidates and the picker's reply from its child process.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "club/badge_pictures.hpp"
#include "sample/picture_out.hpp"
#include "support/env_guard.hpp"
#include "support/temp_dir.hpp"

namespace vanto::club {
namespace {

namespace fs = std::filesystem;

// An RGBA picture whose texels differ in every channel.
render::RgbaImage badge_test_picture(std::uint32_t w, std::uint32_t h) {
    render::RgbaImage p;
    p.width = w;
    p.height = h;
    p.pixels.resize(std::size_t(w) * h * 4);
    for (std::uint32_t y = 0; y < h; ++y)
        for (std::uint32_t x = 0; x < w; ++x) {
            std::uint8_t* t = p.pixels.data() + (std::size_t(y) * w + x) * 4;
            t[0] = std::uint8_t((x * 37 + y * 11) % 256);
            t[1] = std::uint8_t((x * x + 3 * y) % 256);
            t[2] = std::uint8_t(((x ^ y) * 29) % 256);
            t[3] = std::uint8_t(255 - (x * 7 + y * 13) % 200);
        }
    return p;
}

// The resampler written the plain way, in double precision.
double badge_ref_kernel(double x, bool lanczos) {
    x = std::fabs(x);
    if (!lanczos) return x < 1 ? 1 - x : 0;
    if (x < 1e-9) return 1;
    if (x >= 3) return 0;
    const double px = std::numbers::pi * x;
    return 3 * std::sin(px) * std::sin(px / 3) / (px * px);
}

std::vector<double> badge_ref_pass(const std::vector<double>& src, std::uint32_t sw, std::uint32_t sh,
                                   std::uint32_t dw, bool lanczos, bool across) {
    const std::uint32_t n_src = across ? sw : sh, n_dst = dw;
    const std::uint32_t other = across ? sh : sw;
    std::vector<double> out(std::size_t(across ? dw * sh : sw * dw) * 4);
    const double scale = double(n_src) / n_dst, widen = std::max(1.0, scale), radius = (lanczos ? 3 : 1) * widen;
    for (std::uint32_t o = 0; o < other; ++o)
        for (std::uint32_t i = 0; i < n_dst; ++i) {
            const double centre = (i + 0.5) * scale;
            double sum = 0, acc[4] = {0, 0, 0, 0};
            for (long j = long(std::floor(centre - radius)); j <= long(std::ceil(centre + radius)); ++j) {
                const double w = badge_ref_kernel((j + 0.5 - centre) / widen, lanczos);
                const long k = std::clamp(j, 0L, long(n_src) - 1);
                const std::size_t at = across ? (std::size_t(o) * sw + k) * 4 : (std::size_t(k) * sw + o) * 4;
                for (int c = 0; c < 4; ++c) acc[c] += w * src[at + c];
                sum += w;
            }
            const std::size_t to = across ? (std::size_t(o) * dw + i) * 4 : (std::size_t(i) * sw + o) * 4;
            for (int c = 0; c < 4; ++c) out[to + c] = acc[c] / sum;
        }
    return out;
}

std::vector<std::uint8_t> badge_ref_resample(const render::RgbaImage& p, std::uint32_t w, std::uint32_t h,
                                             bool lanczos) {
    std::vector<double> src(p.pixels.begin(), p.pixels.end());
    const std::vector<double> across = badge_ref_pass(src, p.width, p.height, w, lanczos, true);
    const std::vector<double> down = badge_ref_pass(across, w, p.height, h, lanczos, false);
    std::vector<std::uint8_t> out(down.size());
    for (std::size_t i = 0; i < down.size(); ++i) out[i] = std::uint8_t(std::clamp(std::round(down[i]), 0.0, 255.0));
    return out;
}

int badge_worst_difference(const render::PixelBuffer& got, const std::vector<std::uint8_t>& want) {
    int worst = got.size() == want.size() ? 0 : 256;
    for (std::size_t i = 0; i < std::min(got.size(), want.size()); ++i)
        worst = std::max(worst, std::abs(int(got[i]) - int(want[i])));
    return worst;
}

TEST(BadgePictures, TheResamplerMatchesAPlainReferenceWithinOne) {
    struct Case {
        std::uint32_t sw, sh, dw, dh;
        ResampleFilter filter;
    };
    const Case cases[] = {
        {37, 23, 16, 11, ResampleFilter::lanczos3},   // shrinking
        {5, 4, 16, 11, ResampleFilter::lanczos3},     // growing
        {200, 7, 16, 11, ResampleFilter::lanczos3},   // wide taps across, growing down
        {150, 150, 64, 64, ResampleFilter::triangle}, // the pre-pass
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sw << "x" << c.sh << " to " << c.dw << "x" << c.dh);
        const render::RgbaImage p = badge_test_picture(c.sw, c.sh);
        const render::RgbaImage got = resample_picture(p, c.dw, c.dh, c.filter);
        ASSERT_EQ(got.width, c.dw);
        ASSERT_EQ(got.height, c.dh);
        EXPECT_LE(badge_worst_difference(got.pixels, badge_ref_resample(p, c.dw, c.dh, c.filter == ResampleFilter::lanczos3)), 1);
    }
    // A crop more than 8 times the target's width goes through the triangle
    // pass to 4 times the target first.
    const render::RgbaImage wide = badge_test_picture(400, 275);
    const render::RgbaImage near = resample_picture(wide, 64, 44, ResampleFilter::triangle);
    EXPECT_EQ(fit_picture(wide, 16, 11).pixels, resample_picture(near, 16, 11, ResampleFilter::lanczos3).pixels);
}

TEST(BadgePictures, TheBadgeComesFromTheCentredCrop) {
    struct Case {
        std::uint32_t w, h;
        PictureCrop crop;
    };
    const Case cases[] = {{320, 110, {80, 0, 160, 110}}, {100, 200, {0, 65, 100, 69}}, {16, 11, {0, 0, 16, 11}},
                          {1, 1000, {0, 499, 1, 1}}};
    for (const Case& c : cases) {
        const PictureCrop got = centred_crop(c.w, c.h, 16, 11);
        EXPECT_EQ(std::tie(got.left, got.top, got.width, got.height),
                  std::tie(c.crop.left, c.crop.top, c.crop.width, c.crop.height))
            << c.w << "x" << c.h;
    }
    // Red outside the centred 160 columns, blue inside: the badge is all blue.
    render::RgbaImage p;
    p.width = 320;
    p.height = 110;
    p.pixels.resize(320 * 110 * 4);
    for (std::uint32_t y = 0; y < 110; ++y)
        for (std::uint32_t x = 0; x < 320; ++x) {
            std::uint8_t* t = p.pixels.data() + (y * 320 + x) * 4;
            const bool inside = x >= 80 && x < 240;
            t[0] = inside ? 0 : 255;
            t[2] = inside ? 255 : 0;
            t[3] = 255;
        }
    const std::vector<std::uint32_t> badge = badge_picture_pixels(p);
    ASSERT_EQ(badge.size(), 176u);
    for (std::uint32_t v : badge) EXPECT_EQ(v, 0xFF0000FFu);
    // The target size is copied as it is; an empty picture gives transparent black.
    const render::RgbaImage exact = badge_test_picture(16, 11);
    EXPECT_EQ(fit_picture(exact, 16, 11).pixels, exact.pixels);
    const render::RgbaImage none = fit_picture(render::RgbaImage{}, 16, 11);
    EXPECT_EQ(none.pixels, std::vector<std::uint8_t>(16 * 11 * 4, 0));
}

// -- Headers and decoders -----------------------------------------------------------

std::vector<std::uint8_t> badge_png_header(std::uint32_t w, std::uint32_t h) {
    std::vector<std::uint8_t> b{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (std::uint32_t v : {w, h})
        for (int s = 24; s >= 0; s -= 8) b.push_back(std::uint8_t(v >> s));
    b.insert(b.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});
    return b;
}

std::vector<std::uint8_t> badge_jpeg_header(std::uint16_t w, std::uint16_t h) {
    return {0xFF, 0xD8, 0xFF, 0xE0, 0, 4, 0, 0, 0xFF, 0xC0, 0, 11, 8, std::uint8_t(h >> 8), std::uint8_t(h),
            std::uint8_t(w >> 8), std::uint8_t(w), 1, 1, 0x11, 0};
}

void badge_put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = std::uint8_t(v >> (8 * i));
}

// An icon file of the given entries' bytes; the directory names them with
// their sizes (0 meaning 256).
std::vector<std::uint8_t> badge_icon(const std::vector<std::pair<std::uint8_t, std::vector<std::uint8_t>>>& entries) {
    std::vector<std::uint8_t> b{0, 0, 1, 0, std::uint8_t(entries.size()), 0};
    std::size_t offset = 6 + 16 * entries.size();
    for (const auto& [side, data] : entries) {
        std::vector<std::uint8_t> e(16, 0);
        e[0] = side;
        e[1] = side;
        e[6] = 32;
        badge_put32(e, 8, std::uint32_t(data.size()));
        badge_put32(e, 12, std::uint32_t(offset));
        b.insert(b.end(), e.begin(), e.end());
        offset += data.size();
    }
    for (const auto& e : entries) b.insert(b.end(), e.second.begin(), e.second.end());
    return b;
}

// A bottom-up icon bitmap of w x h: 24 bits with an AND mask whose first
// texel (top-left) is clear, or 32 bits with the given alpha.
std::vector<std::uint8_t> badge_icon_dib(std::uint32_t w, std::uint32_t h, std::uint16_t bits, std::uint8_t alpha) {
    std::vector<std::uint8_t> b(40, 0);
    badge_put32(b, 0, 40);
    badge_put32(b, 4, w);
    badge_put32(b, 8, h * 2);
    b[12] = 1;
    b[14] = std::uint8_t(bits);
    const std::size_t stride = (w * bits + 31) / 32 * 4, mask_stride = (w + 31) / 32 * 4;
    for (std::uint32_t y = 0; y < h; ++y) {
        std::vector<std::uint8_t> row(stride, 0);
        for (std::uint32_t x = 0; x < w; ++x) {
            std::uint8_t* t = row.data() + x * (bits / 8);
            t[0] = 10;  // blue
            t[1] = 20;
            t[2] = std::uint8_t(y);  // red: the row as stored, bottom first
            if (bits == 32) t[3] = alpha;
        }
        b.insert(b.end(), row.begin(), row.end());
    }
    for (std::uint32_t y = 0; y < h; ++y) {
        std::vector<std::uint8_t> row(mask_stride, 0);
        if (y == h - 1) row[0] = 0x80;  // the top row's first texel
        b.insert(b.end(), row.begin(), row.end());
    }
    return b;
}

TEST(BadgePictures, HeadersAboveTheLimitsAreRefusedBeforeDecoding) {
    struct Case {
        std::string name;
        std::vector<std::uint8_t> bytes;
        std::uint32_t w, h;
        bool allowed;
    };
    std::vector<std::uint8_t> bmp(54, 0);
    bmp[0] = 'B';
    bmp[1] = 'M';
    badge_put32(bmp, 14, 40);
    badge_put32(bmp, 18, 8192);
    badge_put32(bmp, 22, std::uint32_t(-4096));  // top-down
    std::vector<std::uint8_t> tga(18, 0);
    tga[2] = 2;
    tga[12] = 0x20;  // 20000 = 0x4E20
    tga[13] = 0x4E;
    tga[14] = 1;
    tga[16] = 32;
    const std::vector<Case> cases = {
        {"png 20000", badge_png_header(20000, 20000), 20000, 20000, false},
        {"png 8192 x 4096", badge_png_header(8192, 4096), 8192, 4096, true},
        {"png 8192 x 8192", badge_png_header(8192, 8192), 8192, 8192, false},
        {"png 8193 x 1", badge_png_header(8193, 1), 8193, 1, false},
        {"jpeg", badge_jpeg_header(9000, 10), 9000, 10, false},
        {"bmp top-down", bmp, 8192, 4096, true},
        {"tga", tga, 20000, 1, false},
        {"icon", badge_icon({{0, badge_png_header(20000, 20000)}}), 20000, 20000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<PictureHeader> h = read_picture_header(c.bytes);
        ASSERT_TRUE(h);
        EXPECT_EQ(h->width, c.w);
        EXPECT_EQ(h->height, c.h);
        EXPECT_EQ(picture_size_allowed(h->width, h->height), c.allowed);
        if (!c.allowed) {
            EXPECT_FALSE(decode_badge_picture(c.bytes, c.name));
        }
    }
    EXPECT_FALSE(read_picture_header(std::vector<std::uint8_t>{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0}));
}

TEST(BadgePictures, EachFormatDecodesAndTheIconReaderTakesTheLargestEntry) {
    std::vector<std::uint8_t> rgb(6 * 4 * 3);
    for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = std::uint8_t(i * 5);
    struct Case {
        std::string name;
        std::vector<std::uint8_t> bytes;
    };
    const std::vector<Case> files = {{"png", sample::png_bytes(6, 4, 3, rgb.data())},
                                     {"bmp", sample::bmp_bytes(6, 4, 3, rgb.data())},
                                     {"tga", sample::tga_bytes(6, 4, 3, rgb.data())}};
    for (const Case& f : files) {
        SCOPED_TRACE(f.name);
        const auto p = decode_badge_picture(f.bytes, f.name);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->width, 6u);
        EXPECT_EQ(p->height, 4u);
        EXPECT_EQ(p->pixels[0], rgb[0]);
        EXPECT_EQ(p->pixels[4 * 5 + 2], rgb[3 * 5 + 2]);
    }
    // 24 bits with its mask, beside a smaller 32-bit entry: the larger is read,
    // its rows turned top first and its masked texel transparent.
    const auto icon24 = decode_badge_picture(badge_icon({{2, badge_icon_dib(2, 2, 32, 255)}, {4, badge_icon_dib(4, 3, 24, 0)}}), "i");
    ASSERT_TRUE(icon24);
    EXPECT_EQ(icon24->width, 4u);
    EXPECT_EQ(icon24->height, 3u);
    EXPECT_EQ(icon24->pixels[0], 2);  // the top row was stored last
    EXPECT_EQ(icon24->pixels[2], 10);
    EXPECT_EQ(icon24->pixels[3], 0);
    EXPECT_EQ(icon24->pixels[7], 255);
    // 32 bits keep their own alpha; an all-zero alpha takes the mask's.
    const auto icon32 = decode_badge_picture(badge_icon({{4, badge_icon_dib(4, 3, 32, 128)}}), "i");
    ASSERT_TRUE(icon32);
    EXPECT_EQ(icon32->pixels[3], 128);
    const auto icon32_clear = decode_badge_picture(badge_icon({{4, badge_icon_dib(4, 3, 32, 0)}}), "i");
    ASSERT_TRUE(icon32_clear);
    EXPECT_EQ(icon32_clear->pixels[3], 0);
    EXPECT_EQ(icon32_clear->pixels[7], 255);
    // An embedded PNG goes to the PNG decoder.
    const auto icon_png = decode_badge_picture(badge_icon({{6, sample::png_bytes(6, 4, 3, rgb.data())}}), "i");
    ASSERT_TRUE(icon_png);
    EXPECT_EQ(icon_png->width, 6u);
    // Refused: 8 bits, an entry past the file's end, more than 64 entries, a cut bitmap.
    std::vector<std::uint8_t> eight = badge_icon_dib(4, 3, 24, 0);
    eight[14] = 8;
    std::vector<std::uint8_t> past = badge_icon({{4, badge_icon_dib(4, 3, 24, 0)}});
    badge_put32(past, 6 + 12, 100000);
    std::vector<std::uint8_t> many(6 + 16 * 65, 0);
    many[2] = 1;
    many[4] = 65;
    std::vector<std::uint8_t> cut = badge_icon_dib(4, 3, 24, 0);
    cut.resize(50);
    for (const auto& bad : {badge_icon({{4, eight}}), past, many, badge_icon({{4, cut}})})
        EXPECT_FALSE(decode_badge_picture(bad, "bad"));
}

// -- Names ------------------------------------------------------------------------------

TEST(BadgePictures, NamesAreOnePerPathUpToSeparatorsAndDots) {
    const std::string name = dynamic_image_name("/pics/a.png");
    EXPECT_TRUE(name.starts_with("@dyn/badge/"));
    EXPECT_EQ(name.size(), 11u + 16u);
    EXPECT_EQ(name.find_first_not_of("0123456789abcdef", 11), std::string::npos);
    for (const char* same : {"/pics/./a.png", "/pics//a.png", "/pics/a.png/"}) EXPECT_EQ(dynamic_image_name(same), name) << same;
    for (const char* other : {"/pics/b.png", "pics/a.png", "/pic/sa.png", "/pics/a.png/x"})
        EXPECT_NE(dynamic_image_name(other), name) << other;
    EXPECT_EQ(gallery_image_name("/pics/a.png").substr(13), name.substr(11));
    EXPECT_TRUE(gallery_image_name("/pics/a.png").starts_with("@dyn/gallery/"));
    EXPECT_TRUE(same_picture_path("/pics/./a.png", "/pics//a.png"));
    EXPECT_FALSE(same_picture_path("/pics/a.png", "pics/a.png"));
}

// -- The gallery's listing --------------------------------------------------------------

void badge_write_file(const fs::path& p, std::uintmax_t size, int age_seconds) {
    fs::create_directories(p.parent_path());
    { std::ofstream(p, std::ios::binary).put('x'); }
    fs::resize_file(p, size);
    fs::last_write_time(p, fs::file_time_type::clock::now() - std::chrono::seconds(age_seconds));
}

TEST(BadgePictures, TheGalleryListsPicturesNewestFirstAndEachOnce) {
    test::TempDir home;
    const fs::path pics = home.path() / "Pictures";
    badge_write_file(pics / "empty.png", 0, 10);
    badge_write_file(pics / "huge.png", 41'943'040, 10);
    badge_write_file(pics / "limit.png", 41'943'039, 30);
    badge_write_file(pics / "photo.JPEG", 10, 20);
    badge_write_file(pics / ".hidden.png", 10, 40);
    badge_write_file(pics / "photo.gif", 10, 10);
    badge_write_file(pics / ".png", 10, 10);
    badge_write_file(pics / ".cache" / "inside.png", 10, 10);
    badge_write_file(home.path() / "Desktop" / "desk.bmp", 10, 5);
    const test::ScopedEnv user("USERPROFILE", home.path().string());
    const test::ScopedEnv own("HOME", home.path().string());
    const std::vector<fs::path> listed = list_gallery_pictures(gallery_folders());
    std::vector<std::string> names;
    for (const fs::path& p : listed) names.push_back(p.filename().string());
    EXPECT_EQ(names, (std::vector<std::string>{"desk.bmp", "photo.JPEG", "limit.png", ".hidden.png"}));
}

TEST(BadgePictures, ATypedNameIsCleanedAndLookedForInTheUsualFolders) {
    const test::ScopedEnv user("USERPROFILE", std::string("/u"));
    const test::ScopedEnv own("HOME", std::string("/h"));
    const std::string cleaned = clean_badge_path("  \"mark.bmp\"  ");
    EXPECT_EQ(cleaned, "mark.bmp");
    std::vector<fs::path> want;
    for (const char* root : {"/u", "/h"})
        for (const char* f : {"Documents", "OneDrive/Documents", "My Documents", "Pictures", "Desktop"})
            want.push_back(fs::path(root) / f / "mark.bmp");
    want.push_back(fs::current_path() / "mark.bmp");
    EXPECT_EQ(badge_path_candidates(cleaned), want);
    EXPECT_EQ(badge_path_candidates("/abs/mark.bmp"), std::vector<fs::path>{"/abs/mark.bmp"});
    EXPECT_TRUE(badge_path_candidates("").empty());
}

// -- The picker ---------------------------------------------------

TEST(BadgePictures, ThePickerRepliesOnceWithTheTrimmedPathOrNone) {
    struct Case {
        std::string name;
        PickerCommand command;
        PickerReply want;
    };
    const std::vector<Case> cases = {
        {"path", {{"printf", "%s", "  /pics/a b.png \n"}}, "/pics/a b.png"},
        {"next dialog", {{"/no/such/dialog"}, {"printf", "/x.png"}}, "/x.png"},
        {"cancelled", {{"false"}, {"printf", "/never.png"}}, std::nullopt},
        {"no dialog", {{"/no/such/dialog"}}, std::nullopt},
        {"invalid bytes", {{"printf", "/p\\377.png"}}, "/p\xEF\xBF\xBD.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PickerChannel ch = make_picker_channel();
        run_badge_picker(std::move(ch.sender), c.command);
        PickerReply got{"unset"};
        EXPECT_EQ(ch.receiver.poll(got), PickerPoll::replied);
        EXPECT_EQ(got, c.want);
        EXPECT_EQ(ch.receiver.poll(got), PickerPoll::closed);
    }
    // A sender dropped without a reply closes the channel.
    PickerChannel open = make_picker_channel();
    PickerReply none;
    EXPECT_EQ(open.receiver.poll(none), PickerPoll::waiting);
    { PickerSender gone = std::move(open.sender); }
    EXPECT_EQ(open.receiver.poll(none), PickerPoll::closed);
}

}  // namespace
}  // namespace vanto::club
