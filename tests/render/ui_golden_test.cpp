// Whole interface pictures against stored PNGs in tests/golden. Run with
// VANTO_UPDATE_GOLDENS=1 to write the pictures as the new goldens; a picture
// that differs is also written to $VANTO_TEST_OUTPUT for a look.
#include <gtest/gtest.h>

#include <stb_image.h>
#include <stb_image_write.h>

#include <filesystem>
#include <functional>

#include "platform/files.hpp"
#include "render/ui_renderer.hpp"
#include "ui/ui_icons.hpp"
#include "ui/ui_shapes.hpp"
#include "ui/ui_text_draw.hpp"
#include "ui_gpu_fixture.hpp"

namespace vanto::render {
namespace ui_golden_test {

namespace gpu = platform::gpu;

// Channels may differ by this much (rasteriser rounding); only a few pixels
// may differ by more.
constexpr int kChannelTolerance = 3;
constexpr std::size_t kMaxOffPixels = 16;

struct GoldenCase {
    const char* file;  // below tests/golden
    std::uint32_t width, height;
    std::function<void(ui::UiDrawList&, ui::FontCell&)> draw;
};

const GoldenCase kGoldens[] = {
    {"ui_quad_and_outlined_text.png", 256, 64,
     [](ui::UiDrawList& list, ui::FontCell& fonts) {
         ui::push_quad_command(list, ui::UiRect::from_xywh(8, 8, 240, 48), 0xFF2A5A8A);
         ui::push_text_at(list, fonts, 12, 18.4f, 22.6f, 0xFFFFD758, "Kyn Vastrelon 0123");
     }},
    {"ui_shapes_and_icons.png", 256, 64,
     [](ui::UiDrawList& list, ui::FontCell& fonts) {
         ui::push_gradient_rect(list, ui::UiRect::from_xywh(0, 0, 256, 64), 0xFF303848, 0xFF101418);
         ui::push_rounded_rect(list, ui::UiRect::from_xywh(6, 6, 60, 52), 12, 0xFF4A7A3A);
         ui::push_circle_segments(list, "", 96, 32, 22, std::nullopt, 0xC0C04040);
         ui::draw_lock_icon(list, ui::UiRect::from_xywh(124, 8, 40, 48), 0xFFE0C060);
         ui::draw_notify_icon(list, ui::UiRect::from_xywh(168, 8, 40, 48), 0xFF3080E0);
         ui::push_bordered_rect(list, ui::UiRect::from_xywh(212, 8, 38, 48), 0x80000000, 0xFFFFFFFF);
         ui::push_text_shrink_to_fit(list, fonts, 12, ui::UiRect::from_xywh(212, 8, 38, 46), "+12", 0xFFFFFFFF);
     }},
};

std::filesystem::path golden_path(const char* file) {
    return std::filesystem::path(VANTO_SOURCE_DIR) / "tests" / "golden" / file;
}

bool write_png(const std::filesystem::path& path, std::uint32_t w, std::uint32_t h, const std::vector<std::uint8_t>& rgba) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    return stbi_write_png(path.c_str(), static_cast<int>(w), static_cast<int>(h), 4, rgba.data(), static_cast<int>(w * 4)) != 0;
}

TEST(UiGolden, PicturesMatchTheStoredPngs) {
    VANTO_NEED_UI_DEVICE();
    const bool update = platform::env_var("VANTO_UPDATE_GOLDENS").value_or("") == "1";
    for (const GoldenCase& g : kGoldens) {
        SCOPED_TRACE(g.file);
        auto fonts = test::builtin_fonts();
        if (!fonts) GTEST_SKIP() << "built-in fonts missing: run scripts/setup.sh";
        ui::FontCell cell(std::move(*fonts));
        ui::UiDrawList list;
        g.draw(list, cell);

        UiRenderer r = create_ui_renderer(dev, queue, gpu::TextureFormat::rgba8unorm);
        auto target = test::ui_target(dev, g.width, g.height);
        {
            auto held = cell.hold();
            build_ui_text_geometry(r, dev, queue, target.create_view(), g.width, g.height, list, {}, *held);
        }
        auto picture = read_back_texture(dev, queue, target, g.width, g.height, target.format());
        ASSERT_TRUE(picture.has_value()) << picture.error().full();

        const auto path = golden_path(g.file);
        if (update) {
            ASSERT_TRUE(write_png(path, g.width, g.height, *picture)) << path;
            continue;
        }
        int w = 0, h = 0, channels = 0;
        stbi_uc* stored = stbi_load(path.c_str(), &w, &h, &channels, 4);
        ASSERT_NE(stored, nullptr) << path << " is missing: run with VANTO_UPDATE_GOLDENS=1";
        std::vector<std::uint8_t> want(stored, stored + std::size_t(w) * std::size_t(h) * 4);
        stbi_image_free(stored);
        ASSERT_EQ(w, static_cast<int>(g.width));
        ASSERT_EQ(h, static_cast<int>(g.height));

        std::size_t off = 0;
        int worst = 0;
        for (std::size_t p = 0; p < want.size(); p += 4) {
            int d = 0;
            for (int c = 0; c < 4; ++c) d = std::max(d, std::abs(int(want[p + c]) - int((*picture)[p + c])));
            worst = std::max(worst, d);
            if (d > kChannelTolerance) ++off;
        }
        if (off > kMaxOffPixels) {
            if (auto out = platform::env_var("VANTO_TEST_OUTPUT"))
                write_png(std::filesystem::path(*out) / g.file, g.width, g.height, *picture);
        }
        EXPECT_LE(off, kMaxOffPixels) << "pixels off by more than " << kChannelTolerance << ", worst " << worst;
    }
}

// The comparison catches a real change: the same picture with the text moved fails it.
TEST(UiGolden, AMovedTextIsCaught) {
    VANTO_NEED_UI_DEVICE();
    auto fonts = test::builtin_fonts();
    if (!fonts) GTEST_SKIP() << "built-in fonts missing: run scripts/setup.sh";
    const auto path = golden_path(kGoldens[0].file);
    int w = 0, h = 0, channels = 0;
    stbi_uc* stored = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!stored) GTEST_SKIP() << "no golden yet";
    std::vector<std::uint8_t> want(stored, stored + std::size_t(w) * std::size_t(h) * 4);
    stbi_image_free(stored);

    ui::FontCell cell(std::move(*fonts));
    ui::UiDrawList list;
    ui::push_quad_command(list, ui::UiRect::from_xywh(8, 8, 240, 48), 0xFF2A5A8A);
    ui::push_text_at(list, cell, 12, 20.4f, 22.6f, 0xFFFFD758, "Kyn Vastrelon 0123");
    UiRenderer r = create_ui_renderer(dev, queue, gpu::TextureFormat::rgba8unorm);
    auto target = test::ui_target(dev, 256, 64);
    {
        auto held = cell.hold();
        build_ui_text_geometry(r, dev, queue, target.create_view(), 256, 64, list, {}, *held);
    }
    auto picture = read_back_texture(dev, queue, target, 256, 64, target.format());
    ASSERT_TRUE(picture.has_value());
    std::size_t off = 0;
    for (std::size_t p = 0; p < want.size(); p += 4)
        for (int c = 0; c < 3; ++c)
            if (std::abs(int(want[p + c]) - int((*picture)[p + c])) > kChannelTolerance) {
                ++off;
                break;
            }
    EXPECT_GT(off, kMaxOffPixels);
}

}  // namespace ui_golden_test
}  // namespace vanto::render
