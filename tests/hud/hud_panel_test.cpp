#include "hud/hud_panel.hpp"

#include <gtest/gtest.h>

#include "ui/hud_layouts.hpp"

namespace vanto::hud {
namespace {

using ui::UiRect;

void expect_rect(const UiRect& got, const UiRect& want, const char* what) {
    EXPECT_FLOAT_EQ(got.left, want.left) << what;
    EXPECT_FLOAT_EQ(got.right, want.right) << what;
    EXPECT_FLOAT_EQ(got.top, want.top) << what;
    EXPECT_FLOAT_EQ(got.bottom, want.bottom) << what;
    EXPECT_FLOAT_EQ(got.width, want.width) << what;
    EXPECT_FLOAT_EQ(got.height, want.height) << what;
}

settings::ElementPlacement placed(float x, float y, float scale, std::uint32_t set = 1) { return {set, x, y, scale}; }

TEST(LayoutHudPanel, PlacementsCapsAndRows) {
    const UiRect d = UiRect::from_xywh(100, 50, 80, 40);
    settings::HudLayout layout;
    layout.elements[3] = placed(0.5f, 0.5f, 1.5f);       // centre (500, 300), 120 x 60
    layout.elements[4] = placed(0.5f, 0.5f, 2.0f, 2);    // set word 2: not placed
    layout.elements[5] = placed(0.99f, 0.0f, 2.0f);      // pushed back inside the screen
    layout.elements[6] = placed(0.5f, 0.5f, 20.0f);      // never larger than the screen
    layout.elements[26] = placed(0.1f, 0.1f, 1.0f);      // touch row of the chat panel
    layout.pc_panels[1] = placed(0.9f, 0.9f, 0.5f);      // its pointer row
    struct Case {
        const char* what;
        std::uint32_t element;
        UiRect default_rect;
        bool pointer_rows;
        UiRect want;
    } const cases[] = {
        {"default row", 0, d, false, d},
        {"placed", 3, d, false, UiRect::from_xywh(440, 270, 120, 60)},
        {"set word 2", 4, d, false, d},
        {"inside the screen", 5, d, false, UiRect::from_xywh(840, 0, 160, 80)},
        {"capped at the screen", 6, d, false, UiRect::from_xywh(0, 0, 1000, 600)},
        {"default moved inside", 1, UiRect::from_xywh(-30, 590, 80, 40), false, UiRect::from_xywh(0, 560, 80, 40)},
        {"touch row of a panel", 26, d, false, UiRect::from_xywh(60, 40, 80, 40)},
        {"pointer row of a panel", 26, d, true, UiRect::from_xywh(880, 530, 40, 20)},
        {"pointer flag outside the panels", 3, d, true, UiRect::from_xywh(440, 270, 120, 60)},
        // Beyond the 37 elements: the default as it is, not even moved on screen.
        {"element 37", 37, UiRect::from_xywh(-30, 590, 80, 40), true, UiRect::from_xywh(-30, 590, 80, 40)},
        {"element 1000", 1000, d, false, d},
    };
    for (const Case& c : cases) expect_rect(layout_hud_panel(layout, c.element, c.default_rect, 1000, 600, c.pointer_rows), c.want, c.what);
}

TEST(TouchButtonBoxes, OffGivesZeros) {
    settings::HudLayout layout;
    layout.elements[kAutoHuntElement] = placed(0.5f, 0.5f, 1.0f);
    TouchButtonSources s{false, &layout, {{10, 10}, 5}, {{20, 20}, 6}};
    for (const UiRect& box : touch_button_boxes(s, 1280, 720)) {
        for (float v : {box.left, box.right, box.top, box.bottom, box.width, box.height}) EXPECT_EQ(v, 0.0f);
    }
}

TEST(TouchButtonBoxes, CircleFollowsTheWidthOfItsRectangle) {
    // A stored rectangle 100 wide and 60 high at (200, 300).
    const RoundButton b = round_button_in(UiRect::from_xywh(200, 300, 100, 60));
    expect_rect(round_button_box(b), {200, 300, 280, 380, 100, 100}, "100 x 60 at (200, 300)");
}

TEST(TouchButtonBoxes, DefaultAndPlacedActionButtonsAndTheTwoOthers) {
    const std::uint32_t W = 1280, H = 720;
    const ui::WidePanelLayout dock = ui::compute_wide_panel_scale(W, H);
    const float r = dock.radius;
    auto around = [](ui::UiPoint c, float radius) {
        return UiRect{c.x - radius, c.x + radius, c.y - radius, c.y + radius, 2 * radius, 2 * radius};
    };
    TouchButtonSources s{true, nullptr, {{900, 400}, 30}, {{60, 500}, 25}};
    // No layout of the player's own: the default places of the right column.
    auto boxes = touch_button_boxes(s, W, H);
    expect_rect(boxes[0], around(dock.buttons[kAutoHuntDockButton], r), "auto hunt");
    expect_rect(boxes[1], around(dock.buttons[kBattleIdleDockButton], r), "battle / idle");
    expect_rect(boxes[2], {870, 930, 370, 430, 60, 60}, "auto potion");
    expect_rect(boxes[3], {35, 85, 475, 525, 50, 50}, "quick chat");

    // The player moved auto hunt to the screen's centre at twice its size.
    settings::HudLayout own;
    own.elements[kAutoHuntElement] = placed(0.5f, 0.5f, 2.0f);
    s.own_layout = &own;
    boxes = touch_button_boxes(s, W, H);
    expect_rect(boxes[0], around({640, 360}, 2 * r), "placed auto hunt");
    expect_rect(boxes[1], around(dock.buttons[kBattleIdleDockButton], r), "battle / idle unmoved");
}

}  // namespace
}  // namespace vanto::hud
