// The skill window's rectangles at the sizes the worked cases name: the wide
// arrangement, the scale bounds, the narrow one and very short screens.
#include "skill/skillui/layout.hpp"

#include <gtest/gtest.h>

namespace vanto::skill {
namespace skill_window_layout_test {

void expect_rect(const ui::UiRect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.left, x, 1e-3);
    EXPECT_NEAR(r.top, y, 1e-3);
    EXPECT_NEAR(r.width, w, 1e-3);
    EXPECT_NEAR(r.height, h, 1e-3);
    EXPECT_NEAR(r.right, x + w, 1e-3);
    EXPECT_NEAR(r.bottom, y + h, 1e-3);
}

TEST(SkillWindowLayout, WideAt1280x800) {
    const SkillWindowLayout l = skill_window_layout(1280, 800, false);
    EXPECT_FLOAT_EQ(l.scale, 1.0f);
    EXPECT_FALSE(l.narrow);
    expect_rect(l.list, 83.2f, 140, 373.76f, 582);
    expect_rect(l.info, 505.6f, 160, 704, 546);
    EXPECT_EQ(l.visible_rows, 5u);
    EXPECT_FLOAT_EQ(l.row_height, 98.0f);
    for (std::size_t k = 0; k < 10; ++k) expect_rect(l.slots[k], 24.0f + 60.0f * static_cast<float>(k), 730, 52, 52);
    expect_rect(l.assign, 708, 738, 270, 46);
    expect_rect(l.remove, 994, 738, 270, 46);
    expect_rect(l.tabs[3], 960, 72, 320, 54);
    expect_rect(l.close, 1216, 12, 44, 44);
    expect_rect(l.learn_bar, 505.6f, 638, 704, 54);
    expect_rect(l.page_up, 83.2f, 699, 30, 22);
    expect_rect(l.page_down, 426.96f, 699, 30, 22);
    expect_rect(l.pages[2], 140, 692, 50, 28);
    expect_rect(l.remove_toggle, 1040, 688, 104, 34);
    expect_rect(l.done, 1152, 688, 104, 34);
    // The editing strip takes a fixed 136 at the bottom.
    const SkillWindowLayout e = skill_window_layout(1280, 800, true);
    expect_rect(e.list, 83.2f, 140, 373.76f, 524);
}

TEST(SkillWindowLayout, ScaleStaysWithinItsBounds) {
    struct Case {
        std::uint32_t w, h;
        float g;
    };
    for (const Case c : {Case{2560, 1600, 1.2f}, Case{640, 400, 0.65f}, Case{1600, 900, 1.125f}, Case{1920, 600, 0.75f}}) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        EXPECT_FLOAT_EQ(skill_window_layout(c.w, c.h, false).scale, c.g);
    }
}

TEST(SkillWindowLayout, NarrowStacksPanelsAndSplitsTheSlots) {
    EXPECT_FALSE(skill_window_layout(760, 800, false).narrow);
    const SkillWindowLayout l = skill_window_layout(759, 800, false);
    ASSERT_TRUE(l.narrow);
    const float g = 759.0f / 1280.0f < 0.65f ? 0.65f : 759.0f / 1280.0f;
    const float list_h = 0.53f * (800.0f - 78.0f * g - 140.0f * g);
    expect_rect(l.list, 16, 140 * g, 727, list_h);
    expect_rect(l.info, 18, 140 * g + list_h + 8, 723, 800 - 78 * g - 140 * g - list_h - 16);
    const float s = 52.0f;  // min((759 - 80) / 5, 52)
    for (std::size_t k = 0; k < 5; ++k) {
        expect_rect(l.slots[k], 24 + static_cast<float>(k) * (s + 8), 674, s, s);
        expect_rect(l.slots[k + 5], 24 + static_cast<float>(k) * (s + 8), 674 + s + 6, s, s);
    }
    expect_rect(l.assign, 16, 800 - 62 * g, 355.5f, 46 * g);
    expect_rect(l.remove, 387.5f, 800 - 62 * g, 355.5f, 46 * g);
}

TEST(SkillWindowLayout, ShortScreensKeepTheMinimumHeights) {
    for (bool editing : {false, true}) {
        for (std::uint32_t w : {1280u, 500u}) {
            SCOPED_TRACE(testing::Message() << w << (editing ? " editing" : ""));
            const SkillWindowLayout l = skill_window_layout(w, 120, editing);
            EXPECT_FLOAT_EQ(l.list.height, 85.0f);
            EXPECT_FLOAT_EQ(l.info.height, 40.0f);
            EXPECT_EQ(l.visible_rows, 1u);
        }
    }
}

}  // namespace skill_window_layout_test
}  // namespace vanto::skill
