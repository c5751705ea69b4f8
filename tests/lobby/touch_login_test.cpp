// The touch login page's layout, and the keyboard fraction the pre-game
// pages take from the platform's report.
#include "lobby/touch_login.hpp"

#include <gtest/gtest.h>

namespace vanto::lobby {
namespace touch_login_test {

void expect_rect(const ui::UiRect& r, float x, float y, float w, float h) {
    EXPECT_FLOAT_EQ(r.left, x);
    EXPECT_FLOAT_EQ(r.top, y);
    EXPECT_FLOAT_EQ(r.width, w);
    EXPECT_FLOAT_EQ(r.height, h);
}

TEST(TouchLogin, LayoutOnAnOrdinaryScreen) {
    const TouchFormLayout l = login_page_layout(800, 600);
    expect_rect(l.panel, 180, 128, 440, 344);
    ASSERT_EQ(l.fields.size(), 2u);
    expect_rect(l.fields[0], 198, 202, 404, 46);
    expect_rect(l.fields[1], 198, 270, 404, 46);
    expect_rect(l.save_id_row, 198, 322, 170, 28);
    expect_rect(l.buttons[0], 198, 360, 404, 48);
    expect_rect(l.buttons[1], 198, 418, 197, 40);
    expect_rect(l.buttons[2], 405, 418, 197, 40);
    EXPECT_TRUE(l.toggles.empty());
    EXPECT_EQ(l.hint.width, 0.0f);
}

TEST(TouchLogin, LayoutShrinksNoFurtherThanSevenTenths) {
    const TouchFormLayout low = login_page_layout(800, 240);
    EXPECT_FLOAT_EQ(low.panel.height, 241.0f);  // round(344 * 0.7)
    EXPECT_FLOAT_EQ(low.fields[0].height, 32.0f);  // round(46 * 0.7)
    EXPECT_FLOAT_EQ(login_page_layout(800, 356).panel.height, 344.0f);
    EXPECT_FLOAT_EQ(login_page_layout(300, 600).panel.width, 276.0f);
}

TEST(TouchLogin, KeyboardFractionFromTheReport) {
    struct Case {
        std::optional<float> report;
        float want;
    };
    for (const Case& c : {Case{std::nullopt, 0.56f}, Case{0.95f, 0.56f}, Case{0.12f, 0.56f}, Case{0.9f, 0.56f},
                          Case{0.3f, 0.3f}, Case{0.89f, 0.89f}})
        EXPECT_FLOAT_EQ(usable_keyboard_fraction(c.report), c.want);
    TouchEntry e;
    e.touch_active = true;
    e.keyboard_open = true;
    update_sheet_mode(e, true, 0.4f);
    EXPECT_TRUE(e.sheet_mode);
    EXPECT_FLOAT_EQ(e.keyboard_fraction, 0.4f);
    update_sheet_mode(e, false, 0.4f);
    EXPECT_FALSE(e.sheet_mode);
    e.keyboard_open = false;
    update_sheet_mode(e, true, 0.4f);
    EXPECT_FALSE(e.sheet_mode);
}

}  // namespace touch_login_test
}  // namespace vanto::lobby
