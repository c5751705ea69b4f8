// The competition window's step as the battle feature registers it in the
// frame: the battlefield input snapshot, the pointer hidden from the rest of
// the frame when the window took it, the battlefield path's guard, and the
// window's rules for the pointer: a hover inside takes it, a cleared input
// (a touch frame that went to the joystick) does not, Escape closes the
// window and the three TOP 10 flags, a drag moves it.
#include <gtest/gtest.h>

#include "battle/competition_window.hpp"
#include "battle_fixture.hpp"
#include "platform/key_codes.hpp"

namespace vanto::battle {
namespace {

using test_fixture::BattleStage;

class CompetitionStep : public BattleStage {
protected:
    hud::FramePass pass;

    void SetUp() override {
        BattleStage::SetUp();
        pass.width = 1024;
        pass.height = 768;
        pass.main.left = ui::kButtonUp;
        b().window.open = 1;
    }
    CompetitionLayout layout() const {
        return competition_window_layout(pass.width, pass.height, pass.touch_layout, feature->state().window.saved_position);
    }
    void run() {
        hud::FrameStep* step = features->frame().frame().step(hud::InFrameSlot::competition);
        ASSERT_NE(step, nullptr);
        step->run(pass);
    }
    bool path_taken() const {
        const hud::ExclusiveWindow& w =
            features->frame().frame().exclusive(hud::ExclusivePath::battlefield);
        return w.guard && w.guard(pass);
    }
};

TEST_F(CompetitionStep, AHoverInsideTakesThePointerAndKeepsTheCursor) {
    const CompetitionLayout l = layout();
    pass.main.cursor = {static_cast<std::int32_t>(l.window_rect.left + 50), static_cast<std::int32_t>(l.window_rect.top + 200)};
    pass.main.keys[0x1E] = ui::kKeyPressed;
    run();
    EXPECT_EQ(pass.main.keys[0x1E], ui::kKeyUp);
    EXPECT_EQ(pass.main.cursor[0], static_cast<std::int32_t>(l.window_rect.left + 50));
    // On the pointer layout the window never owns the screen.
    EXPECT_FALSE(path_taken());
    // Outside the window the pointer is the world's.
    pass.main.cursor = {2, 2};
    pass.main.keys[0x1E] = ui::kKeyPressed;
    run();
    EXPECT_EQ(pass.main.keys[0x1E], ui::kKeyPressed);
}

TEST_F(CompetitionStep, OnTouchAnyPointerStateTakesItButACleared) {
    pass.touch_layout = true;
    pass.main.cursor = {3, 3};
    pass.main.left = ui::kButtonPressed | ui::kButtonHeld;
    run();
    EXPECT_TRUE(path_taken());
    EXPECT_EQ(pass.main.left, ui::kButtonUp);
    // A cleared input (the touches went to the joystick or the camera) takes nothing.
    pass.main = hud::cleared_input(pass.main);
    pass.main.left = 0;
    run();
    EXPECT_FALSE(path_taken());
}

TEST_F(CompetitionStep, BlockedWorldSnapshotAndEscape) {
    // A window that blocks the world: with no battlefield window up the step sees no button.
    b().window.open = 0;
    b().flags.notify = 1;
    const auto button = hud::hud_button_stack_rect(features->frame().hud_view(), pass.width, pass.height);
    ASSERT_TRUE(button.has_value());
    pass.main.cursor = {static_cast<std::int32_t>(button->left + 5), static_cast<std::int32_t>(button->top + 5)};
    pass.window_blocks_world = true;
    pass.main.left = ui::kButtonReleased;
    run();
    EXPECT_EQ(b().window.open, 0);
    EXPECT_EQ(b().flags.notify, 1);
    // The same release with the world free opens the window on Zurodiv Wars and ends the news.
    pass.window_blocks_world = false;
    b().window.tab = 2;
    run();
    EXPECT_EQ(b().window.open, 1);
    EXPECT_EQ(b().window.tab, 0u);
    EXPECT_EQ(b().flags.notify, 0);
    EXPECT_EQ(pass.main.left, ui::kButtonUp);  // taken from the world
    // Escape closes the window and every TOP 10 flag.
    b().window.open = 1;
    b().window.zurodiv_top_open = b().schoolwars.schoolwars_top_open = b().ctf.ctf_top_open = 1;
    pass.window_blocks_world = false;
    pass.main.left = ui::kButtonUp;
    pass.main.keys[platform::kKeyEscape] = ui::kKeyPressed;
    run();
    EXPECT_EQ(b().window.open, 0);
    EXPECT_EQ(b().window.zurodiv_top_open, 0);
    EXPECT_EQ(b().schoolwars.schoolwars_top_open, 0);
    EXPECT_EQ(b().ctf.ctf_top_open, 0);
}

TEST_F(CompetitionStep, TitleDragMovesTheWindowButTheCloseBoxDoesNot) {
    const CompetitionLayout l = layout();
    const auto at = [&](float x, float y, std::uint8_t left) {
        pass.main.cursor = {static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)};
        pass.main.left = left;
        run();
    };
    at(l.close_rect.left + 2, l.close_rect.top + 2, ui::kButtonPressed | ui::kButtonHeld);
    EXPECT_FALSE(b().window.drag_offset.has_value());
    at(l.close_rect.left + 2, l.close_rect.top + 2, ui::kButtonReleased);
    EXPECT_EQ(b().window.open, 0);
    b().window.open = 1;
    at(l.title_rect.left + 40, l.title_rect.top + 5, ui::kButtonPressed | ui::kButtonHeld);
    at(l.title_rect.left + 10, l.title_rect.top + 2, ui::kButtonHeld | ui::kButtonMoved);
    at(l.title_rect.left + 10, l.title_rect.top + 2, ui::kButtonReleased);
    EXPECT_FALSE(b().window.drag_offset.has_value());
    EXPECT_EQ(layout().origin_x, l.origin_x - 30);
    EXPECT_EQ(layout().origin_y, l.origin_y - 3);
}

}  // namespace
}  // namespace vanto::battle
