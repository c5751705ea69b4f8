// The configured widget kit drawn from the sample client's interface
// configuration and textures, against a stored sheet. Run with
// VANTO_UPDATE_GOLDENS=1 to write a new sheet.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/fsys.hpp"
#include "data/keys.hpp"
#include "render/mtf.hpp"
#include "render/texture_files.hpp"
#include "render/ui_renderer.hpp"
#include "sample/sample_client.hpp"
#include "support/crypt_helpers.hpp"
#include "support/golden.hpp"
#include "support/temp_dir.hpp"
#include "ui/cfg.hpp"
#include "ui/cfg_widgets.hpp"
#include "cfg_sheet_fixture.hpp"
#include "ui_gpu_fixture.hpp"

namespace vanto::render {
namespace widgets_golden_test {

namespace gpu = platform::gpu;

constexpr const char* kSheet = "ui_cfg_widgets.png";
constexpr std::uint32_t kWidth = 256, kHeight = 160;
constexpr int kChannelTolerance = 3;
constexpr std::size_t kMaxOffPixels = 16;

using cfg_sheet::SampleRoot;
using cfg_sheet::sample_root;

std::vector<std::string> items(int n) {
    std::vector<std::string> v;
    for (int i = 0; i < n; ++i) v.push_back("Item " + std::to_string(i));
    return v;
}

std::size_t image_count(const ui::UiDrawList& list) {
    std::size_t n = 0;
    for (const auto& c : list)
        if (auto* i = std::get_if<ui::ImageCmd>(&c); i && !i->name.empty()) ++n;
    return n;
}

// The sample configuration carries every piece the kit names: each widget
// draws its images, none falls back.
TEST(CfgWidgetsSample, TheSampleConfigurationHoldsTheKit) {
    SampleRoot& root = sample_root();
    ASSERT_TRUE(root.written);
    const ui::UiConfig cfg = ui::load_ui_config(root.dir.path(), "English", root.keys);
    ASSERT_FALSE(cfg.empty());
    ui::FontCell fonts{ui::FontSystem{}};
    const ui::UiRect r = ui::UiRect::from_xywh(0, 0, 120, 82);
    for (std::string_view style : {"COMBO", "BUTTON", "MODAL"}) {
        ui::UiDrawList list;
        ui::draw_line_box(list, cfg, style, r, 1.0f, true);
        EXPECT_EQ(image_count(list), 5u) << style;
    }
    const auto v = items(10);
    ui::UiDrawList combo;
    ui::draw_combo_list(combo, cfg, fonts, r, 1.0f, 0, v, 4, 6, -1, -1);
    EXPECT_EQ(image_count(combo), 4u + 5u + 5u) << "frame, bar frame, arrows and thumb";
    for (bool lit : {false, true}) {
        ui::UiDrawList box;
        ui::draw_combo_box(box, cfg, fonts, r, 1.0f, 0, "x", lit);
        EXPECT_EQ(image_count(box), 11u);
        ui::UiDrawList button;
        ui::draw_cfg_text_button(button, cfg, fonts, r, 1.0f, 0, "OK", lit);
        EXPECT_EQ(image_count(button), 3u);
    }
    struct Toggle {
        const char* id;
        std::string drawn;
    };
    for (const Toggle& t : {Toggle{"KN_PET_AUTO_FEED", "KN_PET_AUTO_FEED_FLIP"}, Toggle{"KN_PET_AUTO_LOOT", "KN_PET_AUTO_LOOT"}}) {
        ui::UiDrawList list;
        ui::draw_cfg_image_button(list, cfg, fonts, 9, r, t.id, true);
        ASSERT_EQ(list.size(), 1u) << t.id;
        EXPECT_EQ(std::get<ui::ImageCmd>(list[0]).uv, std::get<ui::ImageCmd>([&] {
                      ui::UiDrawList one;
                      ui::draw_cfg_image(one, cfg, t.drawn, r);
                      return one;
                  }()[0]).uv);
    }
    ui::UiDrawList bar;
    ui::draw_progress_bar_cfg(bar, cfg, r, 500);
    ASSERT_EQ(bar.size(), 2u);
    EXPECT_EQ(std::get<ui::ImageCmd>(bar[1]).name, cfg.at("KN_PET_SATIETY_PROGRESSBAR_OVERIMAGE").texture);
}

void draw_sheet(ui::UiDrawList& list, const ui::UiConfig& cfg, ui::FontCell& fonts) {
    using ui::UiRect;
    std::size_t style;
    {
        auto held = fonts.hold();
        style = ui::get_text_style(*held, "GameText", 9, ui::kStandardStyleWord);
    }
    ui::push_quad_command(list, UiRect::from_xywh(0, 0, kWidth, kHeight), 0xFF283038);
    ui::draw_line_box(list, cfg, "MODAL", UiRect::from_xywh(4, 4, 60, 30), 2.0f, true);
    ui::draw_line_box(list, cfg, "MODAL", UiRect::from_xywh(68, 4, 60, 30), 2.0f, false);
    ui::draw_combo_box(list, cfg, fonts, UiRect::from_xywh(134, 4, 90, 16), 1.0f, style, "Long sword of the north", false);
    // Ten items in six rows from item 4, the pointer on the third row.
    const auto v = items(10);
    ui::draw_combo_list(list, cfg, fonts, UiRect::from_xywh(4, 40, 100, 82), 1.0f, style, v, 4, 6, 50.0f, 40 + 1 + 26 + 5);
    ui::draw_cfg_text_button(list, cfg, fonts, UiRect::from_xywh(110, 40, 64, 18), 1.0f, style, "Accept", true);
    ui::draw_cfg_image_button(list, cfg, fonts, 9, UiRect::from_xywh(180, 40, 16, 16), "KN_PET_AUTO_FEED", false);
    ui::draw_cfg_image_button(list, cfg, fonts, 9, UiRect::from_xywh(200, 40, 16, 16), "KN_PET_AUTO_FEED", true);
    ui::draw_cfg_image_button(list, cfg, fonts, 9, UiRect::from_xywh(220, 40, 14, 16), "KN_PET_NOTHING", false);
    ui::draw_cfg_image_button(list, cfg, fonts, 9, UiRect::from_xywh(238, 40, 14, 16), "KN_PET_NOTHING", true);
    ui::draw_themed_button(list, fonts, 9, UiRect::from_xywh(110, 64, 64, 18), "Auto", false);
    ui::draw_pet_gauge(list, fonts, UiRect::from_xywh(180, 64, 60, 18), "A caption too long to fit");
    ui::draw_progress_bar_cfg(list, cfg, UiRect::from_xywh(110, 92, 120, 8), -5);
    ui::draw_progress_bar_cfg(list, cfg, UiRect::from_xywh(110, 106, 120, 8), 500);
    ui::draw_progress_bar_cfg(list, cfg, UiRect::from_xywh(110, 120, 120, 8), 1500);
}

TEST(CfgWidgetsSample, SheetMatchesTheStoredPng) {
    VANTO_NEED_UI_DEVICE();
    cfg_sheet::expect_sheet_matches(dev, queue, {kSheet, kWidth, kHeight, kChannelTolerance, kMaxOffPixels}, draw_sheet);
}

}  // namespace widgets_golden_test
}  // namespace vanto::render
