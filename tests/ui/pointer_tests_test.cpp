// The shared click tests of the in-game windows, fed by the click record's own
// per-frame step from the frame's button bits.
#include "ui/pointer_tests.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace vanto::ui {
namespace pointer_tests_test {

// One gesture through update_click_record: pressed at `from`, released at `to`
// on a later frame; without `from` the record never saw the press.
ClickRecord pointer_gesture(std::optional<UiPoint> from, UiPoint to) {
    ClickRecord click;
    FrameInput frame;
    if (from) {
        frame.cursor = {static_cast<std::int32_t>(from->x), static_cast<std::int32_t>(from->y)};
        frame.left = kButtonPressed | kButtonHeld;
        update_click_record(click, frame);
    }
    frame.cursor = {static_cast<std::int32_t>(to.x), static_cast<std::int32_t>(to.y)};
    frame.left = kButtonReleased;
    update_click_record(click, frame);
    return click;
}

TEST(PointerTests, ButtonFamilies) {
    const UiRect button = ltrb(10, 10, 50, 30);
    const UiRect empty = ltrb(10, 10, 10, 30);  // width 0
    struct Case {
        const char* what;
        std::optional<UiPoint> press;
        UiPoint release;
        UiRect rect;
        bool quest, battlefield, gm_tool;
    } cases[] = {
        {"inside", UiPoint{20, 20}, {30, 20}, button, true, true, true},
        {"on the right and bottom edges", UiPoint{50, 30}, {50, 30}, button, true, true, true},
        {"on the left and top edges", UiPoint{10, 10}, {10, 10}, button, true, true, true},
        {"just past the right edge", UiPoint{20, 20}, {51, 20}, button, false, false, false},
        {"pressed outside, released inside", UiPoint{5, 20}, {20, 20}, button, false, false, false},
        {"pressed inside, released outside", UiPoint{20, 20}, {60, 20}, button, false, false, false},
        {"no recorded press", std::nullopt, {20, 20}, button, true, true, false},
        {"a button of width 0", UiPoint{10, 20}, {10, 20}, empty, false, false, true},
    };
    for (const Case& c : cases) {
        const ClickRecord click = pointer_gesture(c.press, c.release);
        EXPECT_EQ(quest_button_clicked(click, true, false, c.rect), c.quest) << c.what;
        EXPECT_EQ(battlefield_button_clicked(click, true, c.rect), c.battlefield) << c.what;
        EXPECT_EQ(gm_tool_button_clicked(click, false, c.rect), c.gm_tool) << c.what;
    }
}

TEST(PointerTests, GateFlagsAndReleaseHoldButtonsBack) {
    const UiRect button = ltrb(10, 10, 50, 30);
    const ClickRecord click = pointer_gesture(UiPoint{20, 20}, {20, 20});
    EXPECT_FALSE(quest_button_clicked(click, false, false, button));
    EXPECT_FALSE(quest_button_clicked(click, true, true, button));
    EXPECT_FALSE(battlefield_button_clicked(click, false, button));
    EXPECT_FALSE(gm_tool_button_clicked(click, true, button));
    // Still held: no release this frame, no click.
    ClickRecord held;
    FrameInput frame;
    frame.cursor = {20, 20};
    frame.left = kButtonPressed | kButtonHeld;
    update_click_record(held, frame);
    EXPECT_FALSE(quest_button_clicked(held, true, false, button));
    EXPECT_FALSE(gm_tool_button_clicked(held, false, button));
}

TEST(PointerTests, GmCommandRows) {
    const UiRect area = ltrb(100, 200, 300, 420);  // rows 0..4 shown at scroll 0
    const UiRect row4_cut_1 = ltrb(100, 200, 300, 415);  // row 4 spans 376..416
    const UiRect row4_cut_2 = ltrb(100, 200, 300, 414);
    struct Case {
        const char* what;
        UiRect area;
        float scroll;
        UiPoint press, release;
        std::optional<std::size_t> row;
    } cases[] = {
        {"first row", area, 0, {150, 210}, {150, 220}, 0},
        {"second row's bottom edge", area, 0, {150, 284}, {150, 284}, 1},
        {"the gap between rows", area, 0, {150, 242}, {150, 242}, std::nullopt},
        {"released on another row", area, 0, {150, 210}, {150, 250}, std::nullopt},
        {"right edge of the list", area, 0, {300, 210}, {300, 210}, 0},
        {"scrolled: row 1 at the top", area, 44, {150, 210}, {150, 210}, 1},
        {"cut by 1 px at the top", area, 45, {150, 230}, {150, 230}, 1},
        {"cut by 2 px at the top", area, 46, {150, 230}, {150, 230}, std::nullopt},
        {"cut by 1 px at the bottom", row4_cut_1, 0, {150, 400}, {150, 400}, 4},
        {"cut by 2 px at the bottom", row4_cut_2, 0, {150, 400}, {150, 400}, std::nullopt},
    };
    for (const Case& c : cases) {
        const ClickRecord click = pointer_gesture(c.press, c.release);
        EXPECT_EQ(gm_command_row_clicked(click, c.area, c.scroll, false), c.row) << c.what;
    }
    const ClickRecord click = pointer_gesture(UiPoint{150, 210}, {150, 210});
    EXPECT_EQ(gm_command_row_clicked(click, area, 0, true), std::nullopt);
    EXPECT_EQ(gm_command_row_clicked(pointer_gesture(std::nullopt, {150, 210}), area, 0, false), std::nullopt);
    // Past the last command nothing is hit, however far the list scrolls.
    EXPECT_EQ(gm_command_row_clicked(click, area, 46 * kGmCommandRowPitch, false), std::nullopt);
}

}  // namespace pointer_tests_test
}  // namespace vanto::ui
