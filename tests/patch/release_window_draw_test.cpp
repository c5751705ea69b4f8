// The release window's draw list, field by field at the worked sizes, and as
// pictures (VANTO_UPDATE_GOLDENS=1 writes them anew; look at them).
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cmath>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "patch/release_window_draw.hpp"
#include "support/golden.hpp"
#include "support/gpu_device.hpp"
#include "support/ui_picture.hpp"
#include "ui/draw_list.hpp"
#include "ui/font.hpp"

namespace vanto::patch {
namespace {

constexpr float kNear = 0.01f;

ui::FontSystem builtin_fonts() {
    ui::FontSystem f;
    ui::set_font_style(f, 3);
    return f;
}

const ui::ImageCmd& image(const ui::UiDrawList& list, std::size_t i) { return std::get<ui::ImageCmd>(list.at(i)); }
const ui::TextCmd& text(const ui::UiDrawList& list, std::size_t i) { return std::get<ui::TextCmd>(list.at(i)); }

void expect_rect(const ui::ImageCmd& cmd, float l, float t, float r, float b, std::uint32_t colour) {
    EXPECT_NEAR(cmd.corners[0].x, l, kNear);
    EXPECT_NEAR(cmd.corners[0].y, t, kNear);
    EXPECT_NEAR(cmd.corners[2].x, r, kNear);
    EXPECT_NEAR(cmd.corners[2].y, b, kNear);
    EXPECT_EQ(cmd.colour, colour);
}

std::vector<const ui::TextCmd*> texts(const ui::UiDrawList& list) {
    std::vector<const ui::TextCmd*> out;
    for (const auto& c : list)
        if (auto* t = std::get_if<ui::TextCmd>(&c)) out.push_back(t);
    return out;
}

TEST(ReleaseLayout, FollowsTheWindowSize) {
    struct Case {
        float w, h;
        float s, m, cw, y0, retry_x, retry_y, retry_w, retry_h;
        std::uint32_t a, b;
    };
    const Case cases[] = {
        {620, 620, 1, 49.6f, 520.8f, 574, 446.4f, 550, 124, 46, 17, 11},
        {960, 700, 700.0f / 620.0f, 76.8f, 806.4f, 648.06f, 743.2f, 620.97f, 140, 51.94f, 19, 12},
        {340, 220, 0.82f, 27.2f, 285.6f, 182.28f, 211.12f, 162.6f, 101.68f, 37.72f, 14, 9},
        {507, 900, 0.82f, 40.56f, 425.88f, 862.28f, 364.76f, 842.6f, 101.68f, 37.72f, 14, 9},
        {1860, 1860, 3, 148.8f, 1562.4f, 1722, 1339.2f, 1650, 372, 138, 51, 33},
        {4000, 3000, 3, 320, 3360, 2862, 3308, 2790, 372, 138, 51, 33},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        const ReleaseLayout l = release_layout(c.w, c.h);
        EXPECT_NEAR(l.s, c.s, 1e-4);
        EXPECT_NEAR(l.m, c.m, kNear);
        EXPECT_NEAR(l.cw, c.cw, kNear);
        EXPECT_NEAR(l.y0, c.y0, kNear);
        EXPECT_NEAR(l.retry.left, c.retry_x, kNear);
        EXPECT_NEAR(l.retry.top, c.retry_y, kNear);
        EXPECT_NEAR(l.retry.width, c.retry_w, kNear);
        EXPECT_NEAR(l.retry.height, c.retry_h, kNear);
        EXPECT_NEAR(l.retry.right, c.w - c.m, kNear);
        EXPECT_EQ(l.heading_points, c.a);
        EXPECT_EQ(l.detail_points, c.b);
    }
}

TEST(ReleaseSizeText, PicksTheUnitByTheTotal) {
    struct Case {
        std::uint64_t done, total;
        const char* shown;
    };
    const Case cases[] = {
        {512, 1023, "512 B / 1023 B"},
        {512, 1024, "0.5 KiB / 1.0 KiB"},
        {2000, 1023, "1023 B / 1023 B"},
        {3 << 20, 10 << 20, "3.0 MiB / 10.0 MiB"},
        {std::uint64_t{1} << 29, std::uint64_t{1} << 30, "0.5 GiB / 1.0 GiB"},
        {0, 1048575, "0.0 KiB / 1024.0 KiB"},
    };
    for (const Case& c : cases) EXPECT_EQ(release_size_text(c.done, c.total), c.shown);
}

// The window keeps its picture between frames: whatever differs from the
// last frame (the progress, the error, the size) shows in the next one, and a
// frame with nothing new gives the kept list itself.
TEST(ReleaseWindowPicture, KeptUntilWhatItShowsChanges) {
    ui::FontCell fonts{builtin_fonts()};
    ReleaseWindowPicture picture;
    const std::optional<ReleaseProgress> p = ReleaseProgress{kDownloadingLabel, 1, 2, 512, 1023};
    const ui::UiDrawList* first = &picture.draw(fonts, std::nullopt, p, 620, 620);
    const ui::UiDrawList kept = *first;
    const ui::UiDrawList* again = &picture.draw(fonts, std::nullopt, p, 620, 620);
    EXPECT_EQ(again, first);
    ASSERT_EQ(again->size(), kept.size());
    // What a list shows: its texts and the right edges of its quads.
    const auto shown_by = [](const ui::UiDrawList& list) {
        std::vector<std::string> out;
        for (const auto& cmd : list) {
            if (const auto* t = std::get_if<ui::TextCmd>(&cmd)) out.push_back(std::string(t->text.view()));
            if (const auto* i = std::get_if<ui::ImageCmd>(&cmd)) out.push_back(fmt::format("{:.2f}", i->corners[2].x));
        }
        return out;
    };
    struct Case {
        const char* what;
        std::optional<std::string> error;
        std::optional<ReleaseProgress> progress;
        float w, h;
    };
    const std::vector<Case> cases = {
        {"more bytes", std::nullopt, ReleaseProgress{kDownloadingLabel, 1, 2, 600, 1023}, 620, 620},
        {"next package", std::nullopt, ReleaseProgress{kDownloadingLabel, 2, 2, 600, 1023}, 620, 620},
        {"an error", std::string("Download was interrupted for assets-002.zip"), std::nullopt, 620, 620},
        {"another error", std::string("Checking the CDN for patches"), std::nullopt, 620, 620},
        {"resized", std::string("Checking the CDN for patches"), std::nullopt, 960, 700},
        {"a status", std::nullopt, ReleaseProgress{kApplyingLabel, 0, 0, 0, 0}, 960, 700},
    };
    for (const Case& c : cases) {
        const ui::UiDrawList& shown = picture.draw(fonts, c.error, c.progress, c.w, c.h);
        EXPECT_EQ(shown_by(shown), shown_by(draw_release_window(fonts, c.error, c.progress, c.w, c.h))) << c.what;
    }
}

// The worked 620 x 620 frame while downloading.
TEST(DrawReleaseWindow, DownloadingAt620) {
    ui::FontCell fonts{builtin_fonts()};
    const ReleaseProgress p{kDownloadingLabel, 1, 2, 512, 1023};
    const ui::UiDrawList list = draw_release_window(fonts, std::nullopt, p, 620, 620);
    expect_rect(image(list, 0), 0, 0, 620, 620, 0xFF070609);
    EXPECT_EQ(image(list, 0).name, "");
    const ui::ImageCmd& splash = image(list, 1);
    EXPECT_EQ(splash.name, "@release-splash.png");
    expect_rect(splash, -103.33f, 0, 723.33f, 620, 0xFFFFFFFF);
    EXPECT_EQ(splash.uv[2], (ui::UiPoint{1, 1}));
    // Bands from y 341 down, alpha rising to 235.
    expect_rect(image(list, 2), 0, 341, 620, 347, 0x00070609);
    EXPECT_EQ(image(list, 2 + 20).colour >> 24, 122u);
    EXPECT_EQ(image(list, 2 + 38).colour >> 24, 235u);
    EXPECT_EQ(image(list, 2 + 39).colour >> 24, 235u);
    EXPECT_NEAR(image(list, 2 + 39).corners[2].y, 620, kNear);

    // Heading, then percentage, each over its shadow.
    EXPECT_EQ(text(list, 42).text, "Downloading");
    EXPECT_EQ(text(list, 42).colour, 0xC0000000u);
    EXPECT_NEAR(text(list, 42).x, 50.6f, kNear);
    EXPECT_NEAR(text(list, 42).y, 523, kNear);
    EXPECT_NEAR(text(list, 43).x, 49.6f, kNear);
    EXPECT_NEAR(text(list, 43).y, 522, kNear);
    EXPECT_EQ(text(list, 43).colour, 0xFFFFEEF6u);
    EXPECT_EQ(text(list, 45).text, "50%");
    EXPECT_EQ(text(list, 45).colour, 0xFFFFB5D6u);
    {
        auto held = fonts.hold();
        EXPECT_EQ(held->style(text(list, 43).style).point_size, 17u);
        EXPECT_EQ(held->style(text(list, 43).style).face_name, "Segoe UI");
        const float w = static_cast<float>(ui::measure_ui_text(*held, text(list, 45).style, "50%").width);
        EXPECT_NEAR(text(list, 45).x + w, 49.6f + 520.8f, kNear);
    }
    expect_rect(image(list, 46), 48.6f, 573, 571.4f, 583, 0x90000000);
    expect_rect(image(list, 47), 49.6f, 574, 570.4f, 582, 0xFF2A1E29);
    const float f = 512.0f / 1023.0f * 520.8f;
    expect_rect(image(list, 48), 49.6f, 572, 49.6f + f, 584, 0x40E868A0);
    expect_rect(image(list, 49), 49.6f, 574, 49.6f + f, 582, 0xFFE868A0);
    expect_rect(image(list, 50), 49.6f, 574, 49.6f + f, 577.2f, 0xFFFF9CC8);
    EXPECT_EQ(text(list, 52).text, "512 B / 1023 B   \u00b7   Package 1 of 2");
    EXPECT_NEAR(text(list, 52).x, 49.6f, kNear);
    EXPECT_NEAR(text(list, 52).y, 592, kNear);
    EXPECT_EQ(text(list, 52).colour, 0xFFDDC5D2u);
    {
        auto held = fonts.hold();
        EXPECT_EQ(held->style(text(list, 52).style).point_size, 11u);
    }
    EXPECT_EQ(list.size(), 53u);
}

TEST(DrawReleaseWindow, BarFillFollowsTheFraction) {
    ui::FontCell fonts{builtin_fonts()};
    // Nothing done: outline and background only.
    auto none = draw_release_window(fonts, std::nullopt, ReleaseProgress{kExtractingLabel, 1, 1, 0, 1000}, 620, 620);
    EXPECT_EQ(none.size(), 53u - 3u);
    EXPECT_EQ(text(none, 45).text, "0%");
    // A sliver is at least 2 pixels wide.
    auto sliver = draw_release_window(fonts, std::nullopt, ReleaseProgress{kExtractingLabel, 1, 1, 1, 1u << 30}, 620, 620);
    expect_rect(image(sliver, 49), 49.6f, 574, 51.6f, 582, 0xFFE868A0);
    // More done than the total: a full bar and the total shown as done.
    auto over = draw_release_window(fonts, std::nullopt, ReleaseProgress{kExtractingLabel, 2, 2, 1500, 1000}, 620, 620);
    expect_rect(image(over, 49), 49.6f, 574, 570.4f, 582, 0xFFE868A0);
    EXPECT_EQ(text(over, 45).text, "100%");
    EXPECT_EQ(text(over, 52).text, "1000 B / 1000 B   \u00b7   Package 2 of 2");
}

TEST(DrawReleaseWindow, StatusRecordsShowOnlyTheirLabel) {
    ui::FontCell fonts{builtin_fonts()};
    for (const std::optional<ReleaseProgress>& p :
         {std::optional<ReleaseProgress>(), std::optional<ReleaseProgress>(ReleaseProgress{kApplyingLabel})}) {
        const auto list = draw_release_window(fonts, std::nullopt, p, 620, 620);
        ASSERT_EQ(list.size(), 44u);
        EXPECT_EQ(text(list, 43).text, p ? kApplyingLabel : kCheckingLabel);
    }
}

TEST(DrawReleaseWindow, ErrorShowsRetryAndAShortenedText) {
    ui::FontCell fonts{builtin_fonts()};
    const std::string error =
        "Checking the CDN for patches: could not connect to the release server because the connection was refused "
        "by every address the host name gave";
    const ReleaseProgress p{kDownloadingLabel, 1, 2, 512, 1023};
    const auto list = draw_release_window(fonts, error, p, 620, 620);
    const ReleaseLayout l = release_layout(620, 620);
    expect_rect(image(list, 42), 446.4f, 550, 570.4f, 596, 0xFF67374F);  // fill, then the border's four sides
    EXPECT_EQ(image(list, 43).colour, 0xFFB9698C);
    const auto t = texts(list);
    ASSERT_EQ(t.size(), 5u);  // Retry, heading and its shadow, error and its shadow
    EXPECT_EQ(t[0]->text, "Retry");
    EXPECT_EQ(t[0]->colour, 0xFFFFE9F3u);
    EXPECT_EQ(t[0]->x, std::floor(t[0]->x));
    EXPECT_GT(t[0]->x, l.retry.left);
    EXPECT_EQ(t[2]->text, "Could not prepare the game");
    EXPECT_NEAR(t[4]->y, 552, kNear);
    const std::string shown = t[4]->text.str();
    ASSERT_TRUE(shown.ends_with("\u2026")) << shown;
    EXPECT_TRUE(error.starts_with(shown.substr(0, shown.size() - 3)));
    auto held = fonts.hold();
    EXPECT_LE(ui::measure_ui_text(*held, t[4]->style, shown.substr(0, shown.size() - 3)).width + 16.0f,
              l.cw - 124 - 16);
}

TEST(TruncateReleaseText, FitsOrEndsInAnEllipsis) {
    ui::FontCell fonts{builtin_fonts()};
    std::size_t style = 0;
    float wide = 0;
    {
        auto held = fonts.hold();
        style = ui::get_text_style(*held, kReleaseFace, 11, 0);
        wide = static_cast<float>(ui::measure_ui_text(*held, style, "abcdef").width);
    }
    EXPECT_EQ(truncate_release_text(fonts, style, "abcdef", wide), "abcdef");
    const std::string cut = truncate_release_text(fonts, style, "abcdef", wide - 1);
    EXPECT_TRUE(cut.ends_with("\u2026"));
    EXPECT_LT(cut.size(), std::string("abcdef\u2026").size());
    EXPECT_EQ(truncate_release_text(fonts, style, "abcdef", 10), "\u2026");
    // A character is never cut in half.
    const std::string accented = truncate_release_text(fonts, style, "\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9", 30);
    EXPECT_TRUE(accented.ends_with("\u2026"));
    EXPECT_EQ(accented.size() % 2, 1u);
}

// The longest prefix that fits with the ellipsis, found the slow way: one
// character back from the end at a time.
std::string longest_fitting_prefix(ui::FontCell& fonts, std::size_t style, std::string_view text, float max_width) {
    auto held = fonts.hold();
    const auto width = [&](std::string_view s) { return static_cast<float>(ui::measure_ui_text(*held, style, s).width); };
    if (width(text) <= max_width) return std::string(text);
    std::size_t end = text.size();
    while (end > 0) {
        do {
            --end;
        } while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80);
        if (width(text.substr(0, end)) + 16.0f <= max_width) return std::string(text.substr(0, end)) + "\u2026";
    }
    return "\u2026";
}

TEST(TruncateReleaseText, CutsWhereTheCharacterByCharacterScanCuts) {
    ui::FontCell fonts{builtin_fonts()};
    std::size_t style = 0;
    {
        auto held = fonts.hold();
        style = ui::get_text_style(*held, kReleaseFace, 11, 0);
    }
    std::string long_ascii;
    for (int i = 0; i < 300; ++i) long_ascii += static_cast<char>('a' + i % 26);
    std::string mixed;
    for (int i = 0; i < 90; ++i) mixed += (i % 3 == 0) ? "\u00e9" : (i % 3 == 1) ? "\u4e2d" : "x";
    const std::string texts[] = {"", "a", "Could not open textures/a.dds", long_ascii, mixed,
                                 std::string(63, 'w') + "\u00e9\u00e9\u00e9" + std::string(100, 'i')};
    const float widths[] = {0.0f, 15.0f, 17.0f, 40.0f, 120.5f, 333.0f, 700.0f, 5000.0f};
    for (const std::string& text : texts) {
        for (const float w : widths) {
            SCOPED_TRACE(testing::Message() << "text of " << text.size() << " bytes, width " << w);
            EXPECT_EQ(truncate_release_text(fonts, style, text, w), longest_fitting_prefix(fonts, style, text, w));
        }
    }
}

TEST(TruncateReleaseText, AHugeErrorIsCutToWhatTheLineShows) {
    // The size of a manifest's error chain with an unterminated string in it.
    ui::FontCell fonts{builtin_fonts()};
    std::size_t style = 0;
    {
        auto held = fonts.hold();
        style = ui::get_text_style(*held, kReleaseFace, 11, 0);
    }
    std::string error = "release manifest: unterminated string: \"";
    while (error.size() < 262152) error += "textures/\u00e9t\u00e9/a.dds ";
    const std::string cut = truncate_release_text(fonts, style, error, 600.0f);
    ASSERT_TRUE(cut.ends_with("\u2026"));
    const std::string_view kept = std::string_view(cut).substr(0, cut.size() - 3);
    EXPECT_TRUE(error.starts_with(kept));
    auto held = fonts.hold();
    EXPECT_LE(ui::measure_ui_text(*held, style, kept).width + 16.0f, 600.0f);
    // One more character would not fit.
    std::size_t next = kept.size() + 1;
    while ((static_cast<unsigned char>(error[next]) & 0xC0) == 0x80) ++next;
    EXPECT_GT(ui::measure_ui_text(*held, style, std::string_view(error).substr(0, next)).width + 16.0f, 600.0f);
}

struct PictureCase {
    const char* file;
    std::uint32_t w, h;
    std::optional<std::string> error;
    std::optional<ReleaseProgress> progress;
};

TEST(ReleaseWindowPictures, MatchTheirGoldens) {
    ASSERT_NE(test::gpu_device(), nullptr) << "no headless GL device: " << test::gpu_device_error();
    const PictureCase cases[] = {
        {"release_window_downloading_620x620.png", 620, 620, std::nullopt, ReleaseProgress{kDownloadingLabel, 1, 2, 512, 1023}},
        {"release_window_error_960x700.png", 960, 700,
         "Downloading assets-002.zip: Download was interrupted for assets-002.zip after the server closed the "
         "connection without finishing the body it announced",
         std::nullopt},
        {"release_window_checking_340x220.png", 340, 220, std::nullopt, ReleaseProgress{kCheckingLabel}},
    };
    for (const PictureCase& c : cases) {
        SCOPED_TRACE(c.file);
        ui::FontCell fonts{builtin_fonts()};
        const auto list = draw_release_window(fonts, c.error, c.progress, static_cast<float>(c.w), static_cast<float>(c.h));
        const auto picture = test::ui_picture(list, c.w, c.h, render::UiTextureSource{}, fonts);
        EXPECT_EQ(test::check_golden(c.file, picture, c.w, c.h), "");
    }
}

}  // namespace
}  // namespace vanto::patch
