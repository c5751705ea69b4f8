// The automatic hunt's AUTO button, status strip and ring on the pointer
// layout, through the game screen's input pass and draw pass.
#include <gtest/gtest.h>

#include <variant>

#include "automation/hunt_panel.hpp"
#include "automation/potion_panel.hpp"
#include "client/game_screen.hpp"
#include "game/auto_hunt.hpp"
#include "game/automation_stage.hpp"
#include "game/movement.hpp"

namespace vanto::automation {
namespace hunt_panel_road_test {

using namespace game::automation_stage;

TEST(HuntButtonPlace, CellsFollowTheScreenWidth) {
    struct Case {
        std::uint32_t w;
        ui::UiRect auto_button, pk;
    };
    const Case cases[] = {
        {1280, ui::UiRect::from_xywh(425, 4, 51, 34), ui::UiRect::from_xywh(482, 4, 34, 34)},
        {1279, ui::UiRect::from_xywh(407, 4, 46.5f, 31), ui::UiRect::from_xywh(459.5f, 4, 31, 31)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w);
        const HuntButtons b = auto_hunt_buttons(c.w);
        for (const auto& [got, want] : {std::pair{b.auto_button, c.auto_button}, std::pair{b.pk_button, c.pk}}) {
            EXPECT_FLOAT_EQ(got.left, want.left);
            EXPECT_FLOAT_EQ(got.top, want.top);
            EXPECT_FLOAT_EQ(got.width, want.width);
            EXPECT_FLOAT_EQ(got.height, want.height);
        }
    }
    const HuntStrip s = auto_hunt_button_rects(1280, 720, std::nullopt);
    EXPECT_FLOAT_EQ(s.strip.left, 516);
    EXPECT_FLOAT_EQ(s.strip.top, 82.8f);
    EXPECT_FLOAT_EQ(s.strip.width, 248);
    EXPECT_FLOAT_EQ(s.stop.left, 726);
    EXPECT_FLOAT_EQ(s.stop.top, 86.8f);
}

class HuntPanelRoad : public AutomationStage {
protected:
    void enter_wide() {
        ASSERT_NO_FATAL_FAILURE(enter_stage());
        screen->set_view_size(1280, 720);
        steps(2, 0.02f);
    }
    std::size_t ring_commands() {
        ui::UiDrawList list;
        screen->draw(list);
        std::size_t n = 0;
        for (const auto& cmd : list)
            if (const auto* t = std::get_if<ui::TriangleCmd>(&cmd); t && t->name == "@auto-radius.png") ++n;
        return n;
    }
    static constexpr float kAutoX = 425 + 25;
    static constexpr float kAutoY = 4 + 17;
};

TEST_F(HuntPanelRoad, AShortClickOnAutoOpensTheSettingsWindow) {
    ASSERT_NO_FATAL_FAILURE(enter_wide());
    click(kAutoX, kAutoY);
    EXPECT_FALSE(st->auto_hunt.on);
    EXPECT_TRUE(st->auto_hunt.window_open);
}

TEST_F(HuntPanelRoad, HoldingAutoSwitchesTheHuntWithoutOpeningTheWindow) {
    ASSERT_NO_FATAL_FAILURE(enter_wide());
    mouse(kAutoX, kAutoY, ui::kButtonPressed | ui::kButtonHeld);
    // Held until the hunt switches, for at most two seconds of frames.
    float held = 0;
    while (!st->auto_hunt.on && held < 2.0f) {
        mouse(kAutoX, kAutoY, ui::kButtonHeld, ui::kButtonUp, 0.05f);
        held += 0.05f;
    }
    EXPECT_TRUE(st->auto_hunt.on);
    EXPECT_GE(held, kAutoHoldSeconds - 0.05f);
    EXPECT_FALSE(st->auto_hunt.window_open);
    mouse(kAutoX, kAutoY, ui::kButtonReleased);
    EXPECT_TRUE(st->auto_hunt.on);
    EXPECT_EQ(notices("Auto hunt ON"), 1u);
}

TEST_F(HuntPanelRoad, ARightClickSwitchesAtOnce) {
    ASSERT_NO_FATAL_FAILURE(enter_wide());
    mouse(kAutoX, kAutoY, ui::kButtonUp, ui::kButtonReleased);
    EXPECT_TRUE(st->auto_hunt.on);
    mouse(kAutoX, kAutoY, ui::kButtonUp, ui::kButtonReleased);
    EXPECT_FALSE(st->auto_hunt.on);
    EXPECT_EQ(notices("Auto hunt OFF"), 1u);
}

TEST_F(HuntPanelRoad, APressThatBeganElsewhereSwitchesNothing) {
    ASSERT_NO_FATAL_FAILURE(enter_wide());
    mouse(700, 400, ui::kButtonPressed | ui::kButtonHeld);
    for (int i = 0; i < 15; ++i) mouse(kAutoX, kAutoY, ui::kButtonHeld, ui::kButtonUp, 0.05f);
    mouse(kAutoX, kAutoY, ui::kButtonReleased);
    EXPECT_FALSE(st->auto_hunt.on);
    EXPECT_FALSE(st->auto_hunt.window_open);
}

TEST_F(HuntPanelRoad, TheStripsStopButtonStopsTheHuntWithoutAWorldClick) {
    ASSERT_NO_FATAL_FAILURE(enter_wide());
    mouse(kAutoX, kAutoY, ui::kButtonUp, ui::kButtonReleased);
    ASSERT_TRUE(st->auto_hunt.on);
    new_field();
    // A click on the strip beside its buttons opens the settings window.
    click(530, 100);
    EXPECT_TRUE(st->auto_hunt.window_open);
    EXPECT_TRUE(st->auto_hunt.on);
    press_key(kEscapeScanCode);
    ASSERT_FALSE(st->auto_hunt.window_open);
    click(726 + 17, 86.8f + 17);
    EXPECT_FALSE(st->auto_hunt.on);
    EXPECT_FALSE(st->auto_hunt.window_open);
    EXPECT_TRUE(new_field_of(3034).empty());
}

TEST_F(HuntPanelRoad, TheRingIsOnTheGroundWhileTheHuntStaysInItsArea) {
    ASSERT_NO_FATAL_FAILURE(enter_wide());
    EXPECT_EQ(ring_commands(), 0u);
    mouse(kAutoX, kAutoY, ui::kButtonUp, ui::kButtonReleased);
    ASSERT_TRUE(st->auto_hunt.on);
    EXPECT_GT(ring_commands(), 0u);
    // The frame builds its list in its update.
    st->settings.auto_hunt.settings.stay = false;
    steps(1, 0.02f);
    EXPECT_EQ(ring_commands(), 0u);
}

}  // namespace hunt_panel_road_test
}  // namespace vanto::automation
