// The automatic hunt's AUTO button, status strip and ring on the pointer
// layout, through the game screen's input pass and draw pass.
#include <gtest/gtest.h>

#include <variant>

#include "automation/automation_panels.hpp"
#include "automation/hunt_panel.hpp"
#include "automation/potion_panel.hpp"
#include "client/game_screen.hpp"
#include "game/auto_hunt.hpp"
#include "game/automation_stage.hpp"
#include "game/movement.hpp"
#include "game/step.hpp"
#include "hud/client.hpp"
#include "net/wire.hpp"
#include "platform/key_codes.hpp"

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

// The PK button (pointer layout, right of AUTO) flips the player's PK switch
// by a click that never reaches the world; held Z shows PK on without
// flipping it. Shown on: the slot atlas's lit cell in the PK red.
TEST_F(HuntPanelRoad, ThePkButtonFlipsThePkSwitchAndHeldZShowsIt) {
    ASSERT_NO_FATAL_FAILURE(enter_wide());
    const AutomationPanels* panels = screen->stage_frame()->find<AutomationPanels>();
    ASSERT_NE(panels, nullptr);
    const auto shown_on = [&] {
        ui::UiDrawList list;
        screen->draw(list);
        for (const auto& cmd : list)
            if (const auto* i = std::get_if<ui::ImageCmd>(&cmd);
                i && i->name == "@inventory-slots.png" && i->colour == 0xFFFF6A60 && i->corners[0].x == 482.0f &&
                i->corners[0].y == 4.0f)
                return true;
        return false;
    };
    EXPECT_FALSE(shown_on());
    new_field();
    click(482 + 17, 4 + 17);
    EXPECT_TRUE(panels->pk_mode());
    EXPECT_EQ(notices("PK mode ON"), 1u);
    steps(1, 0.02f);
    EXPECT_TRUE(shown_on());
    // With the hunt on, a click on PK is no click of the player's on the
    // world: the hunt does not pause for it.
    mouse(kAutoX, kAutoY, ui::kButtonUp, ui::kButtonReleased);
    ASSERT_TRUE(st->auto_hunt.on);
    steps(1, 0.02f);
    click(482 + 17, 4 + 17);
    EXPECT_NE(st->settings.auto_hunt.status, game::kHuntPaused);
    EXPECT_FLOAT_EQ(st->auto_hunt.pause_timer, 0.0f);
    click(482 + 17, 4 + 17);
    mouse(kAutoX, kAutoY, ui::kButtonUp, ui::kButtonReleased);
    ASSERT_FALSE(st->auto_hunt.on);
    // A press on PK held there is taken, and only the release flips.
    mouse(482 + 2, 4 + 2, ui::kButtonPressed | ui::kButtonHeld);
    mouse(482 + 2, 4 + 2, ui::kButtonHeld);
    EXPECT_TRUE(panels->pk_mode());
    mouse(482 + 2, 4 + 2, ui::kButtonReleased);
    EXPECT_FALSE(panels->pk_mode());
    EXPECT_EQ(notices("PK mode OFF"), 2u);
    EXPECT_TRUE(new_field_of(3034).empty());
    EXPECT_FALSE(st->auto_hunt.on);
    EXPECT_FALSE(st->auto_hunt.window_open);
    steps(1, 0.02f);
    EXPECT_FALSE(shown_on());
    // Z held: PK shows on while the switch stays off.
    ui::FrameInput z = idle_input(0.02f);
    z.keys[hud::kPkHoldKey] = ui::kKeyPressed | ui::kKeyHeld;
    step(z);
    z.keys[hud::kPkHoldKey] = ui::kKeyHeld;
    step(z);
    EXPECT_TRUE(shown_on());
    EXPECT_FALSE(panels->pk_mode());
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

// Touch layout: a tap on the stance button flips the stance and sends the
// action-state word (3031, 12 bytes, agent connection) with the visibility
// bits, the run flag and, idle, bit value 4; the X key sends the same word.
TEST_F(HuntPanelRoad, TheStanceButtonSendsTheActionStateWord) {
    ASSERT_NO_FATAL_FAILURE(enter_wide());
    st->settings.touch_layout = true;
    st->visibility_word = 0x3000;  // as "/visible none" sets it
    st->own_actor.run_mode = 0;    // the battle stance
    st->own_actor.running = 1;
    steps(1, 0.02f);
    std::size_t seen = peer.action_states().size();
    // The words the peer read since the last call.
    const auto words = [&] {
        test::pump(s, peer, 10);
        const std::vector<std::uint32_t> all = peer.action_states();
        std::vector<std::uint32_t> out(all.begin() + static_cast<std::ptrdiff_t>(seen), all.end());
        seen = all.size();
        return out;
    };
    const RoundPlace stance = stance_button_circle(nullptr, 1280, 720);
    click(stance.cx, stance.cy);
    EXPECT_EQ(words(), (std::vector<std::uint32_t>{0x3000u | 1u | 4u}));
    EXPECT_EQ(notices("Idle stance"), 1u);
    click(stance.cx + stance.r, stance.cy);  // within 1.1 r
    EXPECT_EQ(words(), (std::vector<std::uint32_t>{0x3000u | 1u}));
    EXPECT_EQ(notices("Battle stance"), 1u);
    // The X key composes the same word.
    press_key(platform::kKeyX);
    ui::FrameInput up = idle_input(0.02f);
    up.keys[platform::kKeyX] = ui::kKeyReleased;
    step(up);
    EXPECT_EQ(words(), (std::vector<std::uint32_t>{0x3000u | 1u | 4u}));
    // Dead: the tap is taken and nothing is sent.
    st->own_actor.dead = 1;
    click(stance.cx, stance.cy);
    EXPECT_TRUE(words().empty());
    EXPECT_EQ(st->own_actor.run_mode, 1u);
}

// Touch layout: holding the AUTO circle 0.5 s switches the hunt, a short tap
// opens the settings window.
TEST_F(HuntPanelRoad, TheTouchAutoButtonHoldsAndTaps) {
    ASSERT_NO_FATAL_FAILURE(enter_wide());
    st->settings.touch_layout = true;
    steps(1, 0.02f);
    const RoundPlace a = auto_button_circle(nullptr, 1280, 720);
    mouse(a.cx, a.cy, ui::kButtonPressed | ui::kButtonHeld);
    float held = 0;
    while (!st->auto_hunt.on && held < 2.0f) {
        mouse(a.cx, a.cy, ui::kButtonHeld, ui::kButtonUp, 0.05f);
        held += 0.05f;
    }
    EXPECT_TRUE(st->auto_hunt.on);
    mouse(a.cx, a.cy, ui::kButtonReleased);
    EXPECT_FALSE(st->auto_hunt.window_open);
    click(a.cx + 1.2f * a.r, a.cy);
    EXPECT_TRUE(st->auto_hunt.window_open);
}

}  // namespace hunt_panel_road_test
}  // namespace vanto::automation
