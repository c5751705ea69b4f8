// The inspect window's geometry case by case: the small and the full panel,
// the PC and the compact layout, the scroll limits, the figure's box, and the
// tooltip's scale and place.
#include <gtest/gtest.h>

#include <tuple>

#include "character/inspect.hpp"
#include "character/inspect_window.hpp"

namespace vanto::character {
namespace {

struct PanelCase {
    float W, H;
    bool full;
    float x, y, w, h;
    bool compact;
    float close_x, close_y, close_side;
};

class InspectPanels : public ::testing::TestWithParam<PanelCase> {};

TEST_P(InspectPanels, PlaceThePanelAndItsCloseBox) {
    const PanelCase& c = GetParam();
    const InspectLayout L = inspect_layout(c.W, c.H, c.full, 0);
    EXPECT_EQ(std::tuple(L.x, L.y, L.w, L.h), std::tuple(c.x, c.y, c.w, c.h));
    EXPECT_EQ(L.compact, c.compact);
    EXPECT_EQ(std::tuple(L.close.left, L.close.top, L.close.width, L.close.height),
              std::tuple(c.close_x, c.close_y, c.close_side, c.close_side));
}

INSTANTIATE_TEST_SUITE_P(
    Screens, InspectPanels,
    ::testing::Values(PanelCase{1024, 768, true, 122, 64, 780, 640, false, 856, 68, 42},
                      PanelCase{640, 480, true, 8, 8, 624, 464, true, 586, 12, 42},
                      // 655 wide: a 639 panel is still compact, 656 gives 640 and the PC layout.
                      PanelCase{655, 700, true, 8, 30, 639, 640, true, 601, 34, 42},
                      PanelCase{656, 700, true, 8, 30, 640, 640, false, 602, 34, 42},
                      PanelCase{1024, 768, false, 202, 272, 620, 224, false, 770, 278, 44},
                      // Odd leftovers are floored.
                      PanelCase{1025, 769, false, 202, 272, 620, 224, false, 770, 278, 44}));

TEST(InspectLayout, ThePcColumnsAt1024x768) {
    const InspectLayout L = inspect_layout(1024, 768, true, 0);
    EXPECT_FLOAT_EQ(L.mw, 425.6f);
    EXPECT_FLOAT_EQ(L.equipment_column.left, 132);
    EXPECT_FLOAT_EQ(L.equipment_column.right, 132 + 425.6f);
    EXPECT_FLOAT_EQ(L.stats_column.left, 132 + 425.6f + 10);
    EXPECT_FLOAT_EQ(L.stats_column.right, 892);
    EXPECT_FLOAT_EQ(L.stats_column.top, 116);
    EXPECT_FLOAT_EQ(L.stats_column.bottom, 694);
    EXPECT_TRUE(L.equipment_shown && L.stats_shown);
    // The stats scroll at most 640 - 578; the equipment column's 578 hold its 500.
    EXPECT_FLOAT_EQ(stats_scroll_limit(L), 62);
    EXPECT_FLOAT_EQ(equipment_scroll_limit(L), 0);
    // The panel stops at 780, so a wider screen keeps the same column.
    EXPECT_FLOAT_EQ(inspect_layout(1920, 1080, true, 0).mw, 425.6f);
}

TEST(InspectLayout, TheCompactLayoutShowsTheTabsColumnOnly) {
    const InspectLayout on_equipment = inspect_layout(640, 480, true, 0);
    EXPECT_TRUE(on_equipment.equipment_shown);
    EXPECT_FALSE(on_equipment.stats_shown);
    EXPECT_FLOAT_EQ(on_equipment.mw, 604);
    EXPECT_EQ(std::tuple(on_equipment.equipment_tab.left, on_equipment.equipment_tab.top,
                         on_equipment.equipment_tab.width, on_equipment.equipment_tab.height),
              std::tuple(332.0f, 16.0f, 120.0f, 36.0f));
    EXPECT_FLOAT_EQ(on_equipment.stats_tab.left, 456);
    const InspectLayout on_stats = inspect_layout(640, 480, true, 1);
    EXPECT_FALSE(on_stats.equipment_shown);
    EXPECT_TRUE(on_stats.stats_shown);
    // 464 - 62 = 402: the equipment column scrolls by 98, the stats by 238.
    EXPECT_FLOAT_EQ(equipment_scroll_limit(on_stats), 98);
    EXPECT_FLOAT_EQ(stats_scroll_limit(on_stats), 238);
}

TEST(InspectLayout, TheFiguresBoxFollowsTheScrolledColumn) {
    const InspectLayout L = inspect_layout(640, 480, true, 0);
    // The scrolled column is 500 tall from y + 52 - scroll: k = min(348 / 318, 584 / 226) = 1.094...
    const ui::UiRect c = scrolled_equipment_column(L, 30);
    EXPECT_FLOAT_EQ(c.top, 8 + 52 - 30);
    EXPECT_FLOAT_EQ(c.height, 500);
    const ui::UiRect box = inspect_preview_box(L, 30);
    EXPECT_FLOAT_EQ(box.left, 26);
    EXPECT_FLOAT_EQ(box.top, c.top + 80);
    EXPECT_FLOAT_EQ(box.width, 604 - 16);
    EXPECT_NEAR(box.height, 280.0f * (348.0f / 318.0f) - 4, 1e-3f);
}

TEST(InspectTooltip, ScaleAndPlace) {
    EXPECT_FLOAT_EQ(inspect_tooltip_scale(300), 0.92f);
    EXPECT_FLOAT_EQ(inspect_tooltip_scale(1024), 1.2f);
    const inven::TooltipSize size{200, 400};
    // Left of the centre: beside the slot's right edge; right of it: before its left edge.
    const ui::UiPoint right = place_inspect_tooltip(ui::xywh(100, 150, 35, 35), size, 1024, 768);
    EXPECT_EQ(std::tuple(right.x, right.y), std::tuple(143.0f, 150.0f));
    const ui::UiPoint left = place_inspect_tooltip(ui::xywh(700, 150, 35, 35), size, 1024, 768);
    EXPECT_EQ(std::tuple(left.x, left.y), std::tuple(492.0f, 150.0f));
    // On a 300 x 300 screen it is kept on the screen; too large, at 8.
    const ui::UiPoint clamped = place_inspect_tooltip(ui::xywh(100, 250, 35, 35), {200, 100}, 300, 300);
    EXPECT_EQ(std::tuple(clamped.x, clamped.y), std::tuple(92.0f, 192.0f));
    const ui::UiPoint big = place_inspect_tooltip(ui::xywh(-50, -80, 35, 35), {400, 400}, 300, 300);
    EXPECT_EQ(std::tuple(big.x, big.y), std::tuple(8.0f, 8.0f));
}

}  // namespace
}  // namespace vanto::character
