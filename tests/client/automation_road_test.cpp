// The automation's HUD pieces in the drawn program: the settings window's
// "Auto Potion" row opens the potion window, and the pictures of the potion
// button, the potion window and the hunt's strip.
#include <gtest/gtest.h>

#include <array>
#include <string_view>

#include <SDL2/SDL_scancode.h>

#include "automation/automation_panels.hpp"
#include "automation/hunt_panel.hpp"
#include "automation/hunt_window.hpp"
#include "client/frame_road.hpp"
#include "client/game_screen.hpp"
#include "client/stage_settings.hpp"
#include "game/game_state.hpp"
#include "gamesettings/settings_layout.hpp"
#include "gamesettings/settings_windows.hpp"
#include "hud/hud_panels.hpp"

namespace vanto::client {
namespace automation_road_test {

class AutomationRoad : public FrameRoad {
protected:
    void enter_game(std::uint32_t w, std::uint32_t h) {
        ASSERT_NO_FATAL_FAILURE(enter_game_drawn(false, w, h));
        ASSERT_NE(stage_frame(), nullptr);
    }
    std::uint32_t W() const { return interface_size()[0]; }
    std::uint32_t H() const { return interface_size()[1]; }
    const automation::PotionPanelState& potion() {
        return stage_frame()->find<automation::AutomationPanels>()->potion_panel();
    }
    const gamesettings::SettingsWindows& windows() { return stage_frame()->find<StageSettings>()->windows(); }
    hud::GameMenuState& menu() { return stage_frame()->find<hud::GameMenu>()->state(); }
    void open_menu_entry(std::string_view label) {
        click(hud::menu_button_rect(stage_frame()->hud_view(), W(), H()));
        ASSERT_TRUE(menu().open);
        for (std::size_t i = 0; i < hud::kMenuEntryCount; ++i)
            if (hud::kMenuEntries[i].label == label) click(hud::menu_cell_rect(W(), H(), i, menu().scroll));
    }
    void menu_takes_clicks_over_buttons(std::uint32_t w, std::uint32_t h, std::size_t covered_buttons);
    void open_settings() {
        ASSERT_NO_FATAL_FAILURE(open_menu_entry("Settings"));
        ASSERT_TRUE(windows().settings.settings_open);
    }
    gamesettings::SettingsLayout layout() {
        const auto& s = windows().settings;
        return gamesettings::settings_window_layout(static_cast<float>(W()), static_cast<float>(H()), s.settings_tab,
                                                    s.settings_scroll);
    }
};

TEST_F(AutomationRoad, TheSettingsWindowsAutoPotionRowOpensThePotionWindow) {
    ASSERT_NO_FATAL_FAILURE(enter_game(1280, 720));
    ASSERT_NO_FATAL_FAILURE(open_settings());
    const gamesettings::SettingsTab& tab = gamesettings::settings_tab(gamesettings::kTabInterface);
    std::size_t row = tab.rows.size();
    for (std::size_t i = 0; i < tab.rows.size(); ++i)
        if (tab.rows[i].label == std::string_view("Auto Potion")) row = i;
    ASSERT_LT(row, tab.rows.size());
    // Wheeled down, one notch a frame, until the row is in the list.
    const auto row_rect = [&] { return gamesettings::settings_option_rects(layout(), row, 1)[0]; };
    for (int notch = 0; notch < 20 && row_rect().bottom > layout().list.bottom; ++notch) {
        const ui::UiRect l = layout().list;
        send(platform::event::CursorMoved{(l.left + l.width / 2) * scale(), (l.top + l.height / 2) * scale()});
        send(platform::event::MouseWheel{0.0f, -1.0f});
        redraw();
    }
    ASSERT_LE(row_rect().bottom, layout().list.bottom);
    click(row_rect());
    EXPECT_FALSE(windows().settings.settings_open);
    EXPECT_TRUE(potion().window_open);
    EXPECT_TRUE(shows("Auto Potion"));
    EXPECT_TRUE(shows("Drinks from your bag when a bar drops under its mark"));
}

TEST_F(AutomationRoad, PicturesOfThePotionButtonWindowAndHuntStrip) {
    ASSERT_NO_FATAL_FAILURE(enter_game(1280, 720));
    ASSERT_NO_FATAL_FAILURE(expect_frame_picture("automation_potion_button_1280x720.png"));
    click_at(539, 21);
    ASSERT_TRUE(potion().window_open);
    ASSERT_NO_FATAL_FAILURE(expect_frame_picture("automation_potion_window_1280x720.png"));
    click(automation::auto_potion_window_layout(W(), H(), false).close);
    ASSERT_FALSE(potion().window_open);
    right_click_at(425 + 25, 4 + 17);
    ASSERT_TRUE(state().auto_hunt.on);
    // PK on beside it (the pointer moves off so no tooltip shows).
    click_at(482 + 17, 4 + 17);
    ASSERT_TRUE(stage_frame()->find<automation::AutomationPanels>()->pk_mode());
    move_to(900, 500);
    ASSERT_NO_FATAL_FAILURE(expect_frame_picture("automation_hunt_on_1280x720.png"));
}

// The game menu's "Auto" entry opens the hunt's settings window; START
// closes it and the menu then shows the hunt running; pictures of the window
// with the picker open on the Skills tab and of the radius popup.
TEST_F(AutomationRoad, TheGameMenusAutoEntryOpensTheHuntWindow) {
    ASSERT_NO_FATAL_FAILURE(enter_game(1280, 720));
    ASSERT_NO_FATAL_FAILURE(open_menu_entry("Auto"));
    ASSERT_TRUE(state().auto_hunt.window_open);
    EXPECT_TRUE(shows("Auto Hunt"));
    // The tip, shortened with an ellipsis to the status box.
    EXPECT_TRUE(shows("Stopped. Tip: right-click AUTO", true));
    const automation::HuntWindowLayout l = automation::auto_hunt_window_layout(W(), H(), false);
    click(l.slots[0]);
    ASSERT_TRUE(state().auto_hunt.picker_open);
    ASSERT_NO_FATAL_FAILURE(expect_frame_picture("automation_hunt_picker_1280x720.png"));
    key(SDL_SCANCODE_ESCAPE);
    ASSERT_FALSE(state().auto_hunt.picker_open);
    click(l.radius_value);
    ASSERT_TRUE(state().auto_hunt.radius_popup_open);
    ASSERT_NO_FATAL_FAILURE(expect_frame_picture("automation_radius_popup_1280x720.png"));
    click(automation::radius_popup_layout(W(), H()).back);
    ASSERT_FALSE(state().auto_hunt.radius_popup_open);
    click(l.start);
    EXPECT_TRUE(state().auto_hunt.on);
    EXPECT_FALSE(state().auto_hunt.window_open);
    EXPECT_TRUE(stage_frame()->find<hud::GameMenu>()->host().auto_hunt_running());
}

// The top bar at a small pointer screen: the game menu's button keeps clear
// of the potion, AUTO and PK buttons, and a click on it opens the menu.
TEST_F(AutomationRoad, TheTopBarAt800x360KeepsTheMenuButtonClear) {
    ASSERT_NO_FATAL_FAILURE(enter_game(800, 360));
    const ui::UiRect menu_button = hud::menu_button_rect(stage_frame()->hud_view(), W(), H());
    const automation::PotionButtonPlace b = automation::auto_potion_button_rect(automation::PotionView{}, W(), H());
    const automation::HuntButtons hunt = automation::auto_hunt_buttons(W());
    EXPECT_TRUE(menu_button.top > b.cy + b.r || menu_button.left > b.cx + 1.3f * b.r);
    EXPECT_GT(menu_button.left, hunt.pk_button.right);
    ASSERT_NO_FATAL_FAILURE(expect_frame_picture("automation_top_bar_800x360.png"));
    click(menu_button);
    EXPECT_TRUE(menu().open);
    EXPECT_FALSE(potion().window_open);
}

// With the game menu open its panel lies over the top bar's right part: a
// click on any of the automation's buttons that the panel covers (the potion
// button at 800 x 360) is the menu's, never the button's, and the entry
// clicked there ("Pass" among them) is what opens.
void AutomationRoad::menu_takes_clicks_over_buttons(std::uint32_t w, std::uint32_t h, std::size_t covered_buttons) {
    ASSERT_NO_FATAL_FAILURE(enter_game(w, h));
    const ui::UiRect panel = hud::menu_panel_rect(W(), H());
    const automation::PotionButtonPlace b = automation::auto_potion_button_rect(automation::PotionView{}, W(), H());
    const automation::HuntButtons hunt = automation::auto_hunt_buttons(W());
    const automation::AutomationPanels* panels = stage_frame()->find<automation::AutomationPanels>();
    const std::array<ui::UiPoint, 3> centres{{{b.cx, b.cy},
                                              {hunt.auto_button.left + hunt.auto_button.width / 2,
                                               hunt.auto_button.top + hunt.auto_button.height / 2},
                                              {hunt.pk_button.left + hunt.pk_button.width / 2,
                                               hunt.pk_button.top + hunt.pk_button.height / 2}}};
    std::size_t covered = 0;
    for (const ui::UiPoint c : centres) {
        if (!ui::rect_contains_inclusive(panel, c.x, c.y)) continue;
        ++covered;
        click(hud::menu_button_rect(stage_frame()->hud_view(), W(), H()));
        ASSERT_TRUE(menu().open);
        click(ui::UiRect::from_xywh(c.x - 1, c.y - 1, 2, 2));
        EXPECT_FALSE(potion().window_open);
        EXPECT_FALSE(state().auto_hunt.window_open);
        EXPECT_FALSE(state().auto_hunt.on);
        EXPECT_FALSE(panels->pk_mode());
        if (menu().open) key(SDL_SCANCODE_ESCAPE);
    }
    EXPECT_EQ(covered, covered_buttons);
    // "Pass" opens the pass and nothing of the automation.
    ASSERT_NO_FATAL_FAILURE(open_menu_entry("Pass"));
    EXPECT_TRUE(stage_frame()->frame().gate().is_open(ui::GateEntry::battle_pass));
    EXPECT_FALSE(potion().window_open);
    EXPECT_FALSE(state().auto_hunt.window_open);
    EXPECT_FALSE(panels->pk_mode());
}

TEST_F(AutomationRoad, TheOpenGameMenuTakesTheClicksOverTheButtonsAt1024x768) {
    menu_takes_clicks_over_buttons(1024, 768, 0);
}

TEST_F(AutomationRoad, TheOpenGameMenuTakesTheClicksOverTheButtonsAt800x360) {
    menu_takes_clicks_over_buttons(800, 360, 1);
}

// The touch layout's stance and AUTO buttons, AUTO held for 0.3 s with its ring.
TEST_F(AutomationRoad, PictureOfTheTouchButtonsWithTheHoldRing) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn(true, 1280, 720));
    ASSERT_TRUE(state().settings.touch_layout);
    const automation::RoundPlace a =
        automation::auto_button_circle(hud::active_layout(stage_frame()->hud_view()), W(), H());
    touch_down(a.cx, a.cy);
    redraw_for(std::chrono::milliseconds(300));
    ASSERT_EQ(state().auto_hunt.button_state, automation::kPressOnAuto);
    ASSERT_FALSE(state().auto_hunt.on);
    ASSERT_NO_FATAL_FAILURE(expect_frame_picture("automation_touch_hold_1280x720.png"));
    touch_up(a.cx, a.cy);
    EXPECT_TRUE(state().auto_hunt.window_open);
}

}  // namespace automation_road_test
}  // namespace vanto::client
