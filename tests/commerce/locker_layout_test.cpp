// The locker window's geometry: the pointer layout's scale, font and place on
// the screen (saved positions kept on screen), the touch layout's cells, rows
// and side panel, the two card dialogs and the action buttons.
#include <gtest/gtest.h>

#include <cmath>

#include "commerce/locker/view/locker_layout.hpp"

namespace vanto::commerce {
namespace locker_layout_test {

void expect_rect(const ui::UiRect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.left, x, 0.01f);
    EXPECT_NEAR(r.top, y, 0.01f);
    EXPECT_NEAR(r.width, w, 0.01f);
    EXPECT_NEAR(r.height, h, 0.01f);
    EXPECT_NEAR(r.right, x + w, 0.01f);
    EXPECT_NEAR(r.bottom, y + h, 0.01f);
}
bool absent(const ui::UiRect& r) { return r.left == 0 && r.right == 0 && r.top == 0 && r.bottom == 0 && r.width == 0 && r.height == 0; }

constexpr std::array<std::uint8_t, 5> kLockerLayoutNoCodes{kNoLockerAction, kNoLockerAction, kNoLockerAction,
                                                          kNoLockerAction, kNoLockerAction};

TEST(LockerLayout, PointerScaleAndFontFollowTheScreenHeight) {
    struct Row {
        std::uint32_t h;
        float scale;
        std::uint32_t font;
    };
    for (const Row r : {Row{480, 1, 9}, Row{620, 1, 9}, Row{768, 768.0f / 620, 9}, Row{806, 1.3f, 10},
                        Row{992, 1.6f, 10}, Row{1440, 1.6f, 10}}) {
        SCOPED_TRACE(r.h);
        const LockerLayout l = layout_locker_window(LockerState{}, false, 1920, r.h);
        EXPECT_NEAR(l.scale, r.scale, 1e-5f);
        EXPECT_EQ(l.font_size, r.font);
        EXPECT_FALSE(l.touch);
        EXPECT_EQ(l.visible_bag_rows, 6);
    }
}

TEST(LockerLayout, PointerAt1024x768IsCentredWithItsScaledParts) {
    const LockerLayout l = layout_locker_window(LockerState{}, false, 1024, 768);
    const float s = 768.0f / 620;
    EXPECT_NEAR(s, 1.2387f, 1e-4f);
    expect_rect(l.window, 220, 204, 470 * s, 290 * s);
    EXPECT_NEAR(l.window.width, 582.2f, 0.05f);
    EXPECT_NEAR(l.window.height, 359.2f, 0.05f);
    EXPECT_NEAR(l.cell, 44.6f, 0.01f);
    expect_rect(l.close_button, 220 + 452 * s, 204 + 3 * s, 14 * s, 14 * s);
    for (std::size_t i = 0; i < kLockerTabs; ++i)
        expect_rect(l.tabs[i], 220 + (7 + 43.4f * static_cast<float>(i)) * s, 204 + 24 * s, 41.4f * s, 16 * s);
    EXPECT_NEAR(l.locker_origin.x, 220 + 7 * s, 0.01f);
    EXPECT_NEAR(l.locker_origin.y, 204 + 44 * s, 0.01f);
    EXPECT_NEAR(l.bag_origin.x, 220 + 240 * s, 0.01f);
    expect_rect(l.scroll_track, 220 + 458 * s, 204 + 44 * s, 5 * s, 215 * s);
    expect_rect(l.help_line, 220 + 7 * s, 204 + 266 * s, 456 * s, 16 * s);
    expect_rect(l.action_slots[1], 220 + 117 * s, 204 + 234 * s, 106 * s, 18 * s);
    for (const ui::UiRect* r : {&l.scroll_up, &l.scroll_down, &l.side_panel, &l.action_slots[2], &l.action_slots[3],
                                &l.action_slots[4]})
        EXPECT_TRUE(absent(*r));
}

TEST(LockerLayout, ASavedPositionStaysOnTheScreen) {
    struct Row {
        std::uint32_t w, h;
        ui::UiPoint saved;
        float left, top;
    };
    const float s = 768.0f / 620;
    for (const Row r : {Row{1024, 768, {-50, -20}, 0, 0}, Row{1024, 768, {300.6f, 100.2f}, 300, 100},
                        Row{1024, 768, {900, 700}, std::floor(1024 - 470 * s), std::floor(768 - 290 * s)},
                        Row{400, 768, {120, 10}, 0, 10}, Row{400, 200, {120, 10}, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << r.w << "x" << r.h << " at " << r.saved.x << "," << r.saved.y);
        LockerState st;
        st.window_moved = 1;
        st.window_position = r.saved;
        const LockerLayout l = layout_locker_window(st, false, r.w, r.h);
        EXPECT_EQ(l.window.left, r.left);
        EXPECT_EQ(l.window.top, r.top);
    }
    // Without a saved position a screen lower than the window puts it at the top.
    EXPECT_EQ(layout_locker_window(LockerState{}, false, 1024, 200).window.top, 0);
}

TEST(LockerLayout, TouchAt1280x720) {
    LockerState st;
    st.window_moved = 1;  // a saved position means nothing to the touch layout
    st.window_position = {5, 5};
    const LockerLayout l = layout_locker_window(st, true, 1280, 720);
    EXPECT_TRUE(l.touch);
    EXPECT_EQ(l.scale, 1);
    EXPECT_EQ(l.font_size, 12u);
    EXPECT_EQ(l.cell, 72);
    expect_rect(l.window, 90, 40, 1100, 640);
    EXPECT_EQ(l.visible_bag_rows, 7);
    expect_rect(l.side_panel, 1016, 90, 162, 560);
    for (std::size_t i = 0; i < kLockerTabs; ++i)
        expect_rect(l.tabs[i], 102 + 87.2f * static_cast<float>(i), 90, 83.2f, 40);
    expect_rect(l.title_bar, 90, 40, 1100, 44);
    expect_rect(l.help_line, 220, 40, 840, 44);
    expect_rect(l.close_button, 1140, 42, 48, 40);
    expect_rect(l.locker_gold, 102, 136 + 288 + 6, 432, 20);
    expect_rect(l.withdraw, 102 + 213 + 6, 452, 213, 40);
    expect_rect(l.scroll_up, 982, 116, 26, 40);
    expect_rect(l.scroll_down, 982, 116 + 7 * 72 - 40, 26, 40);
    expect_rect(l.scroll_track, 992, 160, 6, 7 * 72 - 88);
    EXPECT_EQ(l.bag_origin.x, 548);
    for (const ui::UiRect& r : l.action_slots) EXPECT_TRUE(absent(r));
}

TEST(LockerLayout, TouchCellsRowsAndPanelOnSmallScreens) {
    struct Row {
        std::uint32_t w, h;
        float cell;
        std::uint16_t rows;
        float panel_width, panel_height;
        std::uint32_t font;
    };
    for (const Row r : {Row{1280, 420, 60, 5, 306, 328, 11}, Row{1280, 150, 36, 2, 594, 58, 11},
                        Row{600, 720, 36, 14, 120, 560, 12}}) {
        SCOPED_TRACE(testing::Message() << r.w << "x" << r.h);
        const LockerLayout l = layout_locker_window(LockerState{}, true, r.w, r.h);
        EXPECT_EQ(l.cell, r.cell);
        EXPECT_EQ(l.visible_bag_rows, r.rows) << "never fewer than 2";
        EXPECT_EQ(l.side_panel.width, r.panel_width) << "never narrower than 120";
        EXPECT_EQ(l.side_panel.height, r.panel_height);
        EXPECT_EQ(l.font_size, r.font);
    }
    // The narrow screen's panel reaches past the window's right edge.
    const LockerLayout narrow = layout_locker_window(LockerState{}, true, 600, 720);
    EXPECT_GT(narrow.side_panel.right, narrow.window.right);
}

TEST(LockerLayout, CardPromptButtonsStandEitherSideOfTheCentre) {
    struct Row {
        std::uint32_t w, h;
        bool touch;
        float width, height, bw, hg;
        std::int32_t font;
    };
    for (const Row r : {Row{1024, 620, false, 280, 96, 100, 5, 9}, Row{1920, 1080, false, 448, 153.6f, 160, 8, 10},
                        Row{1280, 720, true, 476, 163.2f, 170, 8.5f, 13}}) {
        SCOPED_TRACE(testing::Message() << r.w << "x" << r.h << (r.touch ? " touch" : ""));
        const LockerDialogLayout d = layout_locker_card_prompt(r.w, r.h, r.touch);
        expect_rect(d.dialog, std::floor((static_cast<float>(r.w) - r.width) / 2),
                    std::floor((static_cast<float>(r.h) - r.height) / 2), r.width, r.height);
        const float mid = d.dialog.left + r.width / 2;
        EXPECT_NEAR(d.first_button.right, mid - r.hg, 0.01f);
        EXPECT_NEAR(d.second_button.left, mid + r.hg, 0.01f);
        EXPECT_NEAR(d.first_button.width, r.bw, 0.01f);
        EXPECT_EQ(d.first_button.top, d.second_button.top);
        EXPECT_EQ(d.text_size, r.font);
        for (const ui::UiRect& c : d.spare) EXPECT_TRUE(absent(c));
        for (const ui::UiRect& k : d.keys) EXPECT_TRUE(absent(k));
        EXPECT_TRUE(absent(d.value_field));
    }
}

TEST(LockerLayout, ExpansionChoiceHasThreeChoicesAboveACentredCancel) {
    for (const bool touch : {false, true}) {
        SCOPED_TRACE(touch);
        const LockerDialogLayout d = layout_locker_expand_dialog(1280, 720, touch);
        EXPECT_TRUE(absent(d.first_button));
        EXPECT_NEAR(d.second_button.left - d.dialog.left, d.dialog.right - d.second_button.right, 0.01f);
        const float m = touch ? 17 : 10 * 720.0f / 620;
        EXPECT_NEAR(d.second_button.bottom, d.dialog.bottom - m, 0.01f);
        EXPECT_NEAR(d.spare[0].left, d.dialog.left + m, 0.01f);
        EXPECT_NEAR(d.spare[2].right, d.dialog.right - m, 0.01f);
        for (const ui::UiRect& c : d.spare) {
            EXPECT_NEAR(c.bottom, d.second_button.top - m, 0.01f);
            EXPECT_NEAR(c.width, d.spare[0].width, 0.01f);
        }
        EXPECT_LT(d.spare[0].right, d.spare[1].left);
    }
    EXPECT_EQ(layout_locker_expand_dialog(1280, 720, true).dialog.height, 255);
}

TEST(LockerLayout, ActionButtonsFollowTheSlotsOrTheSidePanel) {
    const std::array<std::uint8_t, 5> lock_only{kLockerActionLock, kNoLockerAction, kNoLockerAction, kNoLockerAction,
                                                kNoLockerAction};
    const LockerLayout pointer = layout_locker_window(LockerState{}, false, 1024, 768);
    auto b = layout_locker_actions(pointer, lock_only);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].code, kLockerActionLock);
    expect_rect(b[0].rect, pointer.action_slots[0].left, pointer.action_slots[0].top, pointer.action_slots[0].width,
                pointer.action_slots[0].height);
    EXPECT_TRUE(layout_locker_actions(pointer, kLockerLayoutNoCodes).empty());

    const LockerLayout tall = layout_locker_window(LockerState{}, true, 1280, 720);
    b = layout_locker_actions(tall, lock_only);
    ASSERT_EQ(b.size(), 1u);
    expect_rect(b[0].rect, tall.side_panel.left, tall.side_panel.bottom - 40, tall.side_panel.width, 40);
    EXPECT_TRUE(layout_locker_actions(tall, kLockerLayoutNoCodes).empty());

    // One column, 46 apart, the last at the panel bottom.
    const std::array<std::uint8_t, 5> three{kNoLockerAction, kLockerActionMove, kLockerActionSplit, kNoLockerAction,
                                            kLockerActionInfo};
    b = layout_locker_actions(tall, three);
    ASSERT_EQ(b.size(), 3u);
    EXPECT_EQ(b[0].code, kLockerActionMove);
    EXPECT_EQ(b[2].code, kLockerActionInfo);
    for (std::size_t j = 0; j < 3; ++j) expect_rect(b[j].rect, 1016, 650 + 6 - static_cast<float>(3 - j) * 46, 162, 40);

    // Five codes on a low screen: two columns, the fifth across the panel.
    const LockerLayout low = layout_locker_window(LockerState{}, true, 1280, 420);
    const std::array<std::uint8_t, 5> five{0, 1, 2, 3, 4};
    b = layout_locker_actions(low, five);
    ASSERT_EQ(b.size(), 5u);
    const ui::UiRect& p = low.side_panel;
    const float hw = (p.width - 6) / 2;
    expect_rect(b[0].rect, p.left, p.bottom + 6 - 3 * 46, hw, 40);
    expect_rect(b[1].rect, p.left + hw + 6, p.bottom + 6 - 3 * 46, hw, 40);
    expect_rect(b[3].rect, p.left + hw + 6, p.bottom + 6 - 2 * 46, hw, 40);
    expect_rect(b[4].rect, p.left, p.bottom + 6 - 46, p.width, 40);
}

}  // namespace locker_layout_test
}  // namespace vanto::commerce
