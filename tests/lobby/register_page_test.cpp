// The registration form's touch layout at three screen sizes.
#include "lobby/register_page.hpp"

#include <gtest/gtest.h>

namespace vanto::lobby {
namespace register_page_test {

void expect_rect(const ui::UiRect& r, float x, float y, float w, float h) {
    EXPECT_FLOAT_EQ(r.left, x);
    EXPECT_FLOAT_EQ(r.top, y);
    EXPECT_FLOAT_EQ(r.width, w);
    EXPECT_FLOAT_EQ(r.height, h);
}

TEST(RegisterPage, LayoutOnAnOrdinaryScreen) {
    const TouchFormLayout l = register_page_layout(800, 600);
    expect_rect(l.panel, 10, 65, 780, 470);
    expect_rect(l.hint, 24, 463, 752, 18);
    ASSERT_EQ(l.fields.size(), 9u);
    // Pitch 69, height clamped from 52 to 40; columns 369 wide at x 24 and 407.
    for (std::size_t i = 0; i < 5; ++i) expect_rect(l.fields[i], 24, 128 + 69.0f * static_cast<float>(i), 369, 40);
    for (std::size_t i = 5; i < 9; ++i) expect_rect(l.fields[i], 407, 128 + 69.0f * static_cast<float>(i - 5), 369, 40);
    EXPECT_FLOAT_EQ(l.fields[4].top, 404);
    expect_rect(l.buttons[0], 90, 485, 200, 40);
    expect_rect(l.buttons[1], 300, 485, 200, 40);
    expect_rect(l.buttons[2], 510, 485, 200, 40);
    EXPECT_EQ(l.save_id_row.width, 0.0f);
    // Six toggles on the secret fields: none on the user id, e-mail or captcha.
    ASSERT_EQ(l.toggles.size(), 6u);
    const std::size_t want[] = {1, 2, 3, 4, 6, 7};
    for (std::size_t t = 0; t < 6; ++t) {
        EXPECT_EQ(l.toggles[t].field, want[t]);
        const ui::UiRect& f = l.fields[want[t]];
        expect_rect(l.toggles[t].rect, f.right - 62, f.top + 3, 58, 34);
    }
}

TEST(RegisterPage, LayoutCentresAndShrinks) {
    const TouchFormLayout wide = register_page_layout(1280, 720);
    expect_rect(wide.panel, 250, 125, 780, 470);
    const TouchFormLayout small = register_page_layout(640, 480);
    expect_rect(small.panel, 8, 6, 624, 468);
    EXPECT_FLOAT_EQ(touch_form_layout(800, 600, false).panel.width, 440.0f);
    EXPECT_FLOAT_EQ(touch_form_layout(800, 600, true).panel.width, 780.0f);
}

}  // namespace register_page_test
}  // namespace vanto::lobby
