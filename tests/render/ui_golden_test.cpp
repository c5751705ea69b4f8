// Whole interface pictures against stored PNGs in tests/golden. Run with
// VANTO_UPDATE_GOLDENS=1 to write the pictures as the new goldens; a picture
// that differs is also written to $VANTO_TEST_OUTPUT for a look.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "platform/files.hpp"
#include "render/ui_renderer.hpp"
#include "ui/ui_icons.hpp"
#include "ui/ui_shapes.hpp"
#include "ui/ui_text_draw.hpp"
#include "support/golden.hpp"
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

TEST(UiGolden, PicturesMatchTheStoredPngs) {
    VANTO_NEED_UI_DEVICE();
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

        EXPECT_EQ(test::check_golden(g.file, *picture, g.width, g.height, {kChannelTolerance, kMaxOffPixels}), "");
    }
}

// The comparison catches a real change: the same picture with the text moved fails it.
TEST(UiGolden, AMovedTextIsCaught) {
    VANTO_NEED_UI_DEVICE();
    auto fonts = test::builtin_fonts();
    if (!fonts) GTEST_SKIP() << "built-in fonts missing: run scripts/setup.sh";
    const auto want = test::load_golden(kGoldens[0].file, 256, 64);
    if (!want) GTEST_SKIP() << "no golden yet";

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
    EXPECT_GT(test::compare_rgba(*want, *picture, kChannelTolerance).first, kMaxOffPixels);
}

}  // namespace ui_golden_test
}  // namespace vanto::render
