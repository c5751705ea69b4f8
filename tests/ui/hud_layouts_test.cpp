#include "ui/hud_layouts.hpp"

#include <gtest/gtest.h>

namespace vanto::ui {
namespace {

TEST(HudLayouts, DockIsWideOnFullHd) {
    const WidePanelLayout l = compute_wide_panel_scale(1920, 1080);
    EXPECT_EQ(l.kind, 1);
    EXPECT_NEAR(l.scale, 1.456f, 1e-4f);
    EXPECT_NEAR(l.slot_size, 67.0f, 0.05f);
    // Left column above the right column's order: left top is two pitches up.
    EXPECT_LT(l.buttons[0].x, l.first_slot.x);
    EXPECT_GT(l.buttons[3].x, l.first_slot.x + 5 * l.pitch);
    EXPECT_FLOAT_EQ(l.buttons[0].y, l.first_slot.y - 2 * 54.0f * l.scale);
    EXPECT_FLOAT_EQ(l.buttons[5].y, l.buttons[0].y);
}

TEST(HudLayouts, DockCentresOnSmallScreens) {
    const WidePanelLayout l = compute_wide_panel_scale(800, 600);
    EXPECT_EQ(l.kind, 0);
    EXPECT_NEAR(l.first_slot.y, 176.2f, 0.05f);
    EXPECT_NEAR(l.first_slot.x, 400.0f - 316.0f * l.scale / 2 + 23.0f * l.scale, 1e-3f);
    EXPECT_NEAR((l.buttons[2].x + l.buttons[3].x) / 2, 400.0f, 1e-3f);  // the button row centred at W/2
}

TEST(HudLayouts, AutoHuntCellSwitchesAt1280) {
    EXPECT_EQ(auto_hunt_panel_layout(1280).width, 34.0f);
    EXPECT_EQ(auto_hunt_panel_layout(1279).width, 31.0f);
}

TEST(HudLayouts, SidePanel) {
    HudInput in;
    EXPECT_EQ(hud_side_panel_rect(in, 1280, 720).kind, 2);  // no minimap information

    in.minimap_present = true;
    const SidePanelLayout narrow = hud_side_panel_rect(in, 200, 600);
    EXPECT_EQ(narrow.panel.width, 136.0f);
    EXPECT_EQ(narrow.panel.left, 56.0f);
    EXPECT_EQ(narrow.menu_button.left, 8.0f);

    in.minimap_collapsed = true;
    const SidePanelLayout c = hud_side_panel_rect(in, 1280, 720);
    EXPECT_EQ(c.kind, 1);
    EXPECT_EQ(c.panel.height, 2 * 4.0f + 21.0f);

    // A buff row reaching under the panel pushes it down.
    in.minimap_collapsed = false;
    in.buff_row = UiRect::from_xywh(900, 10, 300, 30);
    EXPECT_EQ(hud_side_panel_rect(in, 1280, 720).panel.top, 48.0f);
}

TEST(HudLayouts, NotifyButton) {
    HudInput in;
    in.buff_row = UiRect::from_xywh(10, 10, 200, 30);
    EXPECT_EQ(hud_block_layout(in, 1280, 820).kind, 0);
    in.war_registration = true;
    const HudBlockLayout reg = hud_block_layout(in, 1280, 820);
    EXPECT_EQ(reg.kind, 1);
    EXPECT_EQ(reg.rect.width, 196.0f);
    EXPECT_EQ(reg.rect.top, 40.0f + 8.0f + 42.0f + 6.0f);
    in.war_notice = true;
    EXPECT_EQ(hud_block_layout(in, 1280, 820).rect.height, 46.0f);
}

TEST(HudLayouts, OverlayBottomCountsTheTargetMenuOnlyWithATarget) {
    HudInput in;
    const UiRect menu[] = {UiRect::from_xywh(0, 0, 10, 300), UiRect::from_xywh(0, 0, 10, 50)};
    EXPECT_EQ(hud_overlay_bottom(in, 120.0f, menu), 120.0f);
    in.target_id = 7;
    EXPECT_EQ(hud_overlay_bottom(in, 120.0f, menu), 300.0f);
}

}  // namespace
}  // namespace vanto::ui

namespace vanto::ui {
namespace {

TEST(HudLayouts, ActionRingTakesFourButtonsFromTheDock) {
    const CompactPanelLayout ring = compute_compact_panel_scale(1280, 720);
    const WidePanelLayout dock = compute_wide_panel_scale(1280, 720);
    EXPECT_NEAR(ring.scale, 1.456f, 1e-4f);
    EXPECT_NEAR(ring.centre.x, 1280 - 74 * 1.456f, 1e-3f);
    EXPECT_NEAR(ring.skills[0].x, ring.centre.x - 74.6f * 1.456f, 1e-3f);
    const int kinds[] = {3, 2, 4, 5, 6, 7};
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(ring.buttons[i].kind, kinds[i]);
    EXPECT_EQ(ring.buttons[0].centre, dock.buttons[0]);  // left top
    EXPECT_EQ(ring.buttons[2].centre, dock.buttons[2]);  // left bottom
    EXPECT_EQ(ring.buttons[3].centre, dock.buttons[1]);  // left middle
    EXPECT_EQ(ring.buttons[5].centre, dock.buttons[3]);  // right middle
    EXPECT_FLOAT_EQ(ring.buttons[0].radius, dock.radius);
    EXPECT_FLOAT_EQ(ring.buttons[4].radius, 14 * 1.456f);
}

}  // namespace
}  // namespace vanto::ui
