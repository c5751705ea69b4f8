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
#include "game/auto_hunt.hpp"
#include "hud/hud_panels.hpp"
#include "social/party.hpp"
#include "support/party_messages.hpp"
#include "support/world_messages.hpp"
#include "ui/ui_text_fit.hpp"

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

// The strip's fill rectangle in its draw row (none while it is not drawn),
// and its status line's text.
std::optional<ui::UiRect> strip_drawn(const ui::UiDrawList& row) {
    for (const ui::UiDrawCmd& c : row)
        if (const auto* i = std::get_if<ui::ImageCmd>(&c); i && i->colour == 0xE00E1014)
            return ui::ltrb(i->corners[0].x, i->corners[0].y, i->corners[2].x, i->corners[2].y);
    return std::nullopt;
}
std::optional<std::string> strip_status(const ui::UiDrawList& row) {
    for (const ui::UiDrawCmd& c : row)
        if (const auto* t = std::get_if<ui::TextCmd>(&c)) {
            std::string_view v = t->text;
            if (v.starts_with(ui::kUntranslatedMark)) v.remove_prefix(ui::kUntranslatedMark.size());
            if (v.starts_with("AUTO \xC2\xB7 ")) return std::string(v);
        }
    return std::nullopt;
}

// The hunt told to leave a safe area (the own character's condition of kind
// 9, which the server sends) says so in the strip, the longest status there
// is: shortened with "…" to the room before the settings button.
TEST_F(AutomationRoad, TheStripsStatusIsShortenedWithAnEllipsis) {
    ASSERT_NO_FATAL_FAILURE(enter_game(1280, 720));
    right_click_at(425 + 25, 4 + 17);
    ASSERT_TRUE(state().auto_hunt.on);
    peer.send(test::PeerRole::field, test::PeerMessage(1112, 40)
                                         .u32(8, state().own_id)
                                         .u32(12, 1)
                                         .f32(16, -1000)
                                         .f32(20, -1000)
                                         .f32(24, 1000)
                                         .f32(28, 1000)
                                         .u32(32, 9)
                                         .f32(36, 0));
    ASSERT_TRUE(redraw_until([&] { return state().settings.auto_hunt.status == game::kHuntLeavingSafeArea; }));
    redraw();
    const std::optional<std::string> shown = strip_status(row(hud::DrawSlot::auto_hunt_low));
    ASSERT_TRUE(shown.has_value());
    EXPECT_TRUE(shown->starts_with("AUTO \xC2\xB7 Leav")) << *shown;
    EXPECT_TRUE(shown->ends_with(ui::kEllipsis)) << *shown;
    EXPECT_LT(shown->size(), std::string_view("AUTO \xC2\xB7 Leaving the safe area").size() + ui::kEllipsis.size());
}

// With a target chosen the strip goes 8 below the target panel and below the
// party display's rows: a party of three reaches lower than the panel, so
// the strip stands 16 below the lowest row (the rows from the party's own
// service, which the battle panels read too).
TEST_F(AutomationRoad, WithATargetTheStripGoesUnderThePartyDisplaysRows) {
    ASSERT_NO_FATAL_FAILURE(enter_game(1280, 720));
    game::GameState& st = state();
    right_click_at(425 + 25, 4 + 17);
    ASSERT_TRUE(st.auto_hunt.on);
    const auto size = interface_size();
    const auto strip_top = [&] {
        const auto r = strip_drawn(row(hud::DrawSlot::auto_hunt_low));
        return r ? r->top : -1.0f;
    };
    redraw();
    EXPECT_FLOAT_EQ(strip_top(), automation::auto_hunt_button_rects(size[0], size[1], std::nullopt).strip.top);
    const std::string own = st.own_actor.label;
    peer.send(test::PeerRole::game, test::party::party_info(9, st.own_id, 0, 0,
                                                            {{st.own_id, own, 1, 0, 0, 10},
                                                             {st.own_id + 7, "Cy", 1, 0, 0, 9},
                                                             {st.own_id + 8, "Dara", 1, 0, 0, 11}}));
    const social::PartyBook& party = *st.services.find<social::PartyBook>();
    ASSERT_TRUE(redraw_until([&] { return party.member_count() == 3; }));
    constexpr std::uint32_t kBob = 0x501;
    const math::Vec3 at = st.own_actor.position;
    peer.send(test::PeerRole::field, test::world::player_appear({.id = kBob, .map_id = peer.script.map_id, .name = "Bob",
                                                                 .position = {at.x + 5, at.y, at.z}}));
    ASSERT_TRUE(redraw_until([&] { return st.player_map.contains(kBob) && st.player_map.at(kBob).model; }));
    redraw();
    const auto shown = window_point_of(st.player_map.at(kBob));
    ASSERT_TRUE(shown.has_value());
    click_at(std::round((*shown)[0]) / scale(), std::round((*shown)[1]) / scale());
    ASSERT_TRUE(redraw_until([&] { return st.input.selected_target.id == kBob && st.target_marker.on != 0; }));
    redraw();
    const std::optional<ui::UiRect> panel = stage_frame()->hud_providers().target_panel_rect();
    ASSERT_TRUE(panel.has_value());
    const float rows = party.party_display_bottom(st, stage_frame()->hud_view(), size[0], size[1]);
    ASSERT_GT(rows + 8, panel->bottom);
    EXPECT_FLOAT_EQ(strip_top(), rows + 16);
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
