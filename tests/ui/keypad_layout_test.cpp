// The amount keypad's rectangles for the screens its users meet.
#include <gtest/gtest.h>

#include "ui/keypad_layout.hpp"

#include <cmath>

namespace vanto::ui {
namespace {

struct KeypadCase {
    std::uint32_t w, h;
    bool touch;
    float width;       // of the dialog
    float unit;        // the inner sizes' factor
    std::int32_t text_size;
};

TEST(KeypadLayout, ScalesWithTheScreenAndTheLayout) {
    const KeypadCase cases[] = {
        {1280, 720, false, 210 * 720.0f / 620, 720.0f / 620, 9},
        {1920, 1080, false, 336, 1.6f, 10},  // the upper clamp
        {2560, 1440, false, 336, 1.6f, 10},
        {800, 500, false, 210, 1.0f, 9},  // never below its pointer size
        {1280, 806, false, 210 * 1.3f, 1.3f, 10},
        {320, 640, true, 296, 1.7f, 13},  // narrow: the width gives way, the heights do not
        {1280, 720, true, 357, 1.7f, 13},
    };
    for (const KeypadCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << (c.touch ? " touch" : " pointer"));
        const AmountKeypadLayout l = locker_amount_dialog_layout(c.w, c.h, c.touch);
        EXPECT_NEAR(l.dialog.width, c.width, 0.05f);
        EXPECT_EQ(l.text_size, c.text_size);
        const float u = c.unit;
        EXPECT_NEAR(l.title.height, 28 * u, 0.01f);
        EXPECT_NEAR(l.value_field.height, 20 * u, 0.01f);
        EXPECT_NEAR(l.keys[0].height, 24 * u, 0.01f);
        EXPECT_NEAR(l.keys[3].top - l.keys[0].top, 28 * u, 0.01f);
        EXPECT_NEAR(l.title.left - l.dialog.left, 8 * u, 0.01f);
        EXPECT_NEAR(l.title.width, l.dialog.width - 16 * u, 0.01f);
        EXPECT_NEAR(l.first_button.top - l.keys[0].top, 116 * u, 0.01f);
        EXPECT_NEAR(l.second_button.left - l.first_button.right, 6 * u, 0.01f);
        EXPECT_NEAR(l.dialog.bottom, l.first_button.bottom + 8 * u, 0.01f);
        // Three keys fill a row with two gaps.
        EXPECT_NEAR(l.keys[2].right - l.keys[0].left, l.title.width, 0.01f);
        EXPECT_NEAR(l.keys[1].left - l.keys[0].right, 4 * u, 0.01f);
        EXPECT_FLOAT_EQ(l.keys[11].left, l.keys[2].left);
        EXPECT_FLOAT_EQ(l.keys[11].top, l.keys[9].top);
        for (const UiRect& r : l.spare) EXPECT_EQ(r.width + r.height + r.left + r.top, 0.0f);
        EXPECT_GE(l.dialog.left, 0.0f);
    }
}

TEST(KeypadLayout, TouchOnANarrowScreenKeepsItsExactHeights) {
    const AmountKeypadLayout l = locker_amount_dialog_layout(320, 640, true);
    EXPECT_FLOAT_EQ(l.dialog.width, 296);
    EXPECT_FLOAT_EQ(l.dialog.left, 12);
    EXPECT_NEAR(l.title.height, 47.6f, 1e-3f);
    EXPECT_NEAR(l.value_field.height, 34, 1e-3f);
    EXPECT_NEAR(l.keys[0].height, 40.8f, 1e-3f);
    EXPECT_NEAR(l.keys[3].top - l.keys[0].top, 47.6f, 1e-3f);
    EXPECT_NEAR(l.first_button.top - l.keys[0].top, 197.2f, 1e-3f);
    // Centred on the nominal height min(H - 16, 363.8).
    EXPECT_FLOAT_EQ(l.dialog.top, std::floor((640 - 363.8f) / 2));
}

TEST(KeypadLayout, ThePointerDialogCentresOnItsNominalHeight) {
    const AmountKeypadLayout l = locker_amount_dialog_layout(1280, 720, false);
    const float s = 720.0f / 620;
    EXPECT_FLOAT_EQ(l.dialog.left, std::floor((1280 - 210 * s) / 2));
    EXPECT_FLOAT_EQ(l.dialog.top, std::floor((720 - 214 * s) / 2));
    // The content sets the height: 6 + 28 + 2 + 20 + 6 + 116 + 20 + 8.
    EXPECT_NEAR(l.dialog.height, 206 * s, 0.01f);
}

}  // namespace
}  // namespace vanto::ui
