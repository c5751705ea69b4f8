#include "ui/window_layouts.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace vanto::ui {
namespace {

TEST(WindowLayouts, ModalDialogOnAPointerScreen) {
    const ModalDialogLayout l = compute_modal_dialog_rect(1024, 768, false, 280, 130, true);
    EXPECT_NEAR(l.scale, 1.2387f, 1e-4f);
    EXPECT_NEAR(l.dialog.width, 346.8f, 0.05f);
    EXPECT_NEAR(l.dialog.height, 161.0f, 0.05f);
    EXPECT_EQ(l.dialog.left, 338.0f);
    EXPECT_EQ(l.dialog.top, 303.0f);
    // The two buttons sit side by side around the centre, inside the dialog.
    EXPECT_NEAR(l.left_button.right + 2 * 5 * l.scale, l.right_button.left, 1e-3f);
    EXPECT_LE(l.right_button.bottom, l.dialog.bottom);
    // The touch layout anchored to the top starts 8 pixels down.
    const ModalDialogLayout t = compute_modal_dialog_rect(1024, 768, true, 280, 130, true);
    EXPECT_EQ(t.dialog.top, 8.0f);
    EXPECT_FLOAT_EQ(t.dialog.width, 532.0f);
}

TEST(WindowLayouts, CodexTouchLayoutSwitchesToTabsBelow700ScaledUnits) {
    struct Case {
        std::uint32_t w, h;
        bool narrow;
    };
    for (const Case c : {Case{1024, 600, false}, Case{960, 600, true}}) {
        const TwoPaneLayout l = compute_two_pane_layout(c.w, c.h, true);
        EXPECT_NEAR(l.scale, 1.4286f, 1e-4f);
        EXPECT_EQ(l.narrow, c.narrow) << c.w;
        if (c.narrow) {
            EXPECT_GT(l.tabs[0].width, 0.0f);
            EXPECT_EQ(l.list.left, l.detail.left);  // the tabs switch between them
        } else {
            EXPECT_LT(l.tabs[0].width, 0.0f);  // not used
            EXPECT_GT(l.detail.left, l.list.right);
        }
    }
}

TEST(WindowLayouts, CodexPointerTopNeverAboveZeroButLeftMayBeNegative) {
    const TwoPaneLayout l = compute_two_pane_layout(400, 200, false);
    EXPECT_EQ(l.window.top, 0.0f);
    EXPECT_LT(l.window.left, 0.0f);
}

TEST(WindowLayouts, StyleCardDropsAPreviewWithoutRoomAndCentres) {
    const WindowColumnsLayout with = layout_window_columns(1280, 720, false, 0, true);
    EXPECT_TRUE(with.preview_shown);
    EXPECT_EQ(with.preview.width, 260.0f);
    // 600 pixels leave 600 - 16 - 440 - 12 = 132 for the preview: dropped.
    const WindowColumnsLayout without = layout_window_columns(600, 720, false, 0, true);
    EXPECT_FALSE(without.preview_shown);
    EXPECT_EQ(without.preview.width, 0.0f);
    EXPECT_EQ(without.window.width, 440.0f);
    EXPECT_EQ(without.window.left, 80.0f);
    EXPECT_EQ(without.content.left, 96.0f);
}

TEST(WindowLayouts, ItemCardTextSize) {
    EXPECT_EQ(compute_dialog_layout(1280, 1000, false).text_size, 14u);  // 9 x 1.6
    EXPECT_EQ(compute_dialog_layout(1280, 775, false).text_size, 11u);   // 9 x 1.25
    EXPECT_EQ(compute_dialog_layout(1280, 775, true).text_size, 12u);
}

TEST(WindowLayouts, ItemMallKeepsAColumnAndTheBankCellItsMinimum) {
    for (std::uint32_t w : {200u, 320u, 899u}) {
        const SplitPanelLayout l = compute_split_panel_layout(w, 400);
        EXPECT_GE(l.columns, 1) << w;
    }
    const SplitPanelLayout wide = compute_split_panel_layout(1920, 1080);
    EXPECT_TRUE(wide.wide);
    EXPECT_EQ(wide.columns, static_cast<int>(std::floor((1920 - 400 - 256 + 8) / 238.0f)));
    for (std::uint32_t h : {200u, 300u}) {
        const ListPanelLayout l = compute_list_panel_layout(800, h, false);
        EXPECT_EQ(l.cell, 26.0f) << h;
    }
    EXPECT_EQ(compute_list_panel_layout(800, 300, true).cell, 44.0f);
}

}  // namespace
}  // namespace vanto::ui
