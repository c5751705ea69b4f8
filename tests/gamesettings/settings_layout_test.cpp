// The settings window's geometry, option buttons and hit test.
#include <gtest/gtest.h>

#include "gamesettings/settings_layout.hpp"

namespace vanto::gamesettings {
namespace {

TEST(SettingsLayout, WindowSizesFollowTheScreen) {
    struct Case {
        float w, h;
        float left, top, width, height, nav, header, pitch;
        bool tall;
    };
    const Case cases[] = {
        {1280, 720, 200, 70, 880, 580, 210, 60, 66, true},
        {800, 480, 12, 10, 776, 460, 210, 60, 66, true},
        {640, 480, 12, 10, 616, 460, 168, 60, 66, true},
        {640, 400, 12, 10, 616, 380, 168, 50, 58, false},
        {320, 240, 10, 0, 300, 240, 128, 50, 58, false},
        {200, 100, -50, -70, 300, 240, 128, 50, 58, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        const SettingsLayout l = settings_window_layout(c.w, c.h, kTabInterface, 0);
        EXPECT_EQ(l.window.left, c.left);
        EXPECT_EQ(l.window.top, c.top);
        EXPECT_EQ(l.window.width, c.width);
        EXPECT_EQ(l.window.height, c.height);
        EXPECT_EQ(l.nav.width, c.nav);
        EXPECT_EQ(l.header.height, c.header);
        EXPECT_EQ(l.row_pitch, c.pitch);
        EXPECT_EQ(l.tall, c.tall);
    }
}

TEST(SettingsLayout, PiecesOfTheLargeWindow) {
    const SettingsLayout l = settings_window_layout(1280, 720, kTabGraphics, 0);
    EXPECT_EQ(l.list.left, 432);
    EXPECT_EQ(l.list.width, 626);
    EXPECT_EQ(l.list.top, 184);
    EXPECT_EQ(l.list.height, 454);
    EXPECT_EQ(l.close_button.left, 1080 - 60 + 4);
    EXPECT_EQ(l.close_button.top, 74);
    EXPECT_EQ(l.close_button.width, 52);
    // Tab pitch 54: tab 2 starts at 70 + 60 + 10 + 108.
    EXPECT_EQ(l.tabs[2].top, 248);
    EXPECT_EQ(l.tabs[2].height, 48);
    EXPECT_EQ(l.tabs[2].left, 210);
    EXPECT_EQ(l.tabs[2].width, 190);
    EXPECT_EQ(l.max_scroll, 272);  // 11 rows of 66 in 454
}

TEST(SettingsLayout, GraphicsScrollsWhereItsRowsOverflowAndControlsNever) {
    for (float w = 300; w <= 1920; w += 97) {
        for (float h = 200; h <= 1200; h += 61) {
            const SettingsLayout g = settings_window_layout(w, h, kTabGraphics, 1e6f);
            EXPECT_EQ(g.max_scroll > 0, 11 * g.row_pitch > g.list.height) << w << "x" << h;
            EXPECT_EQ(g.scroll, g.max_scroll);
            const SettingsLayout c = settings_window_layout(w, h, kTabControls, 1e6f);
            EXPECT_EQ(c.max_scroll, 0) << w << "x" << h;
            EXPECT_EQ(c.scroll, 0);
        }
    }
    EXPECT_EQ(settings_window_layout(1280, 720, kTabGraphics, -40).scroll, 0);
    EXPECT_EQ(settings_window_layout(1280, 720, kTabGraphics, 100).scroll, 100);
}

TEST(SettingsLayout, OptionButtonsSitAtTheRowsRightEnd) {
    const SettingsLayout l = settings_window_layout(1280, 720, kTabInterface, 0);
    struct Case {
        std::size_t row, options;
        float width;
    };
    for (const Case c : {Case{6, 1, 170}, Case{4, 5, 62}, Case{0, 2, 84}, Case{1, 4, 84}}) {
        const auto rects = settings_option_rects(l, c.row, c.options);
        ASSERT_EQ(rects.size(), c.options);
        EXPECT_FLOAT_EQ(rects.back().right, l.list.right);
        for (std::size_t i = 0; i < rects.size(); ++i) {
            EXPECT_FLOAT_EQ(rects[i].width, c.width) << c.row;
            EXPECT_EQ(rects[i].height, 40);
            EXPECT_FLOAT_EQ(rects[i].top, 184 + 66.0f * static_cast<float>(c.row) + 13);
            if (i > 0) {
                EXPECT_FLOAT_EQ(rects[i].left, rects[i - 1].right);
            }
        }
    }
    // A narrow list caps the strip at 0.58 of its width; a one-option button at 110.
    const SettingsLayout small = settings_window_layout(320, 240, kTabInterface, 0);
    const auto five = settings_option_rects(small, 0, 5);
    EXPECT_FLOAT_EQ(five.back().right - five.front().left, 0.58f * small.list.width);
    EXPECT_FLOAT_EQ(settings_option_rects(small, 0, 1).front().width, 110);
    // Scrolling moves the rows up.
    const auto scrolled = settings_option_rects(settings_window_layout(1280, 720, kTabGraphics, 30), 1, 5);
    EXPECT_FLOAT_EQ(scrolled.front().top, 184 + 66 + 13 - 30);
}

TEST(SettingsLayout, HitTestFindsTheFirstButtonWithInclusiveEdges) {
    const SettingsLayout l = settings_window_layout(1280, 720, kTabSound, 0);
    const auto music = settings_option_rects(l, 2, 5);
    EXPECT_EQ(settings_hit_test(l, kTabSound, music[2].left + 3, music[2].top + 3), (SettingsHit{2, 2}));
    // The shared edge of two buttons belongs to the first.
    EXPECT_EQ(settings_hit_test(l, kTabSound, music[1].right, music[1].top), (SettingsHit{2, 1}));
    EXPECT_EQ(settings_hit_test(l, kTabSound, music[4].right, music[4].bottom), (SettingsHit{2, 4}));
    // The gap left of the buttons, the gap between rows and the outside hit nothing.
    EXPECT_FALSE(settings_hit_test(l, kTabSound, music[0].left - 1, music[0].top + 5));
    EXPECT_FALSE(settings_hit_test(l, kTabSound, music[0].left + 5, music[0].top - 1));
    EXPECT_FALSE(settings_hit_test(l, kTabSound, l.list.right + 1, music[4].top + 5));
    // A button scrolled above the list is not hit outside the list.
    const SettingsLayout g = settings_window_layout(1280, 720, kTabGraphics, 66);
    const auto quality = settings_option_rects(g, 0, 2);
    EXPECT_LT(quality[0].bottom, g.list.top);
    EXPECT_FALSE(settings_hit_test(g, kTabGraphics, quality[0].left + 5, quality[0].bottom));
}

TEST(SettingsLayout, TabsHoldTheirRows) {
    const std::size_t counts[] = {10, 2, 11, 3, 2};
    for (std::size_t t = 0; t < 5; ++t) EXPECT_EQ(settings_tab(t).rows.size(), counts[t]);
    EXPECT_EQ(settings_tab(9).title, "Chat");
    EXPECT_EQ(settings_tab(0).rows[6].label, "Key bindings");
    EXPECT_EQ(settings_tab(0).rows[6].id, kRowKeyBindings);
    EXPECT_EQ(settings_tab(2).rows[6].label, "Shadows");
}

}  // namespace
}  // namespace vanto::gamesettings
