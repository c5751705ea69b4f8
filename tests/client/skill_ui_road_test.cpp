// The skill interface's share of the field HUD in a running program, logged in
// and joined through the window against the loopback peer: the HUD frame step
// hands the skill interface the HUD's rectangles as the player's saved layout
// places them, and on the touch layout the touch HUD draws its change-target
// button, which a finger's tap through the frame's touch input answers with
// the next target.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <SDL2/SDL_scancode.h>

#include "client/frame_road.hpp"
#include "game/auto_hunt.hpp"
#include "hud/hud.hpp"
#include "hud/hud_panel.hpp"
#include "platform/files.hpp"
#include "settings/options_file.hpp"
#include "skill/skill.hpp"
#include "net/tray_wire.hpp"
#include "net/wire.hpp"
#include "hud/hud_panels.hpp"
#include "skill/skillui/touch_hud.hpp"
#include "skill/skillui/tray.hpp"
#include "support/draw_lists.hpp"
#include "support/world_messages.hpp"

namespace vanto::client {
namespace skill_ui_road_test {

class SkillUiRoad : public FrameRoad {
protected:
    const skill::SkillUiState& ui() { return skill::skill_feature(state())->state().ui; }
    // A wolf of the sample class, `dx` east of the own character.
    void wolf(std::uint32_t id, float dx) {
        const math::Vec3 own = state().own_actor.position;
        peer.send(test::PeerRole::field, test::world::creature_appear({.id = id, .map_id = peer.script.map_id,
                                                                       .class_id = 1, .position = {own.x + dx, own.y, own.z}}));
        ASSERT_TRUE(redraw_until([&] { return state().creature_map.contains(id); }));
    }
    // The field messages of one type the peer received since `from`.
    std::vector<test::PeerBytes> field_of(std::uint32_t type, std::size_t from = 0) {
        std::vector<test::PeerBytes> out;
        const auto& all = peer.received(test::PeerRole::field);
        for (std::size_t i = from; i < all.size(); ++i)
            if (net::get_u32(all[i], 4) == type) out.push_back(all[i]);
        return out;
    }
    std::size_t field_count() { return peer.received(test::PeerRole::field).size(); }
    void touch_move(float x, float y) {
        send(platform::event::Touch{platform::TouchPhase::moved, x * scale(), y * scale(), touch_id});
        redraw();
    }
};

// On the desktop layout the number key 3 selects slot 2 (the select request
// goes out once), a click on a tray slot selects that slot and a right click
// on it empties it with the clear request.
TEST_F(SkillUiRoad, KeysAndTrayClicksSelectAndClearSlots) {
    peer.script.join_parts = test::LoopbackPeer::skill_join_parts();
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn());
    ASSERT_FALSE(state().settings.touch_layout);
    const auto& bar = state().player_state.skill_bar;
    ASSERT_NE(bar[2], game::kEmptySkillSlot);
    ASSERT_NE(bar[4], game::kEmptySkillSlot);
    std::size_t from = field_count();
    key(SDL_SCANCODE_3);
    ASSERT_TRUE(redraw_until([&] { return !field_of(net::kTraySelectType, from).empty(); }));
    redraw();
    auto selects = field_of(net::kTraySelectType, from);
    ASSERT_EQ(selects.size(), 1u);
    EXPECT_EQ(selects[0].size(), 10u);
    EXPECT_EQ(net::get_u16(selects[0], 8), 2);
    EXPECT_EQ(state().player_state.selected_skill, bar[2]);

    const ui::UiConfig none;
    const ui::UiConfig* config = stage_frame()->loan().config;
    const skill::QuickSkillTrayLayout tray = skill::quick_skill_tray_layout(config ? *config : none);
    const ui::UiRect slot = tray.slots[4];
    from = field_count();
    click(slot);
    ASSERT_TRUE(redraw_until([&] { return !field_of(net::kTraySelectType, from).empty(); }));
    selects = field_of(net::kTraySelectType, from);
    ASSERT_EQ(selects.size(), 1u);
    EXPECT_EQ(net::get_u16(selects[0], 8), 4);

    from = field_count();
    right_click_at(slot.left + slot.width / 2, slot.top + slot.height / 2);
    ASSERT_TRUE(redraw_until([&] { return !field_of(net::kTrayClearType, from).empty(); }));
    const auto clears = field_of(net::kTrayClearType, from);
    ASSERT_EQ(clears.size(), 1u);
    EXPECT_EQ(clears[0].size(), 10u);
    EXPECT_EQ(net::get_u16(clears[0], 8), 4);
    EXPECT_EQ(bar[4], game::kEmptySkillSlot);
}

// Escape as a player expects it: with the skill window open it only closes
// that window and the target stays; with a current target and no window open
// it lets the target go and leaves the game menu folded; the next Escape, with
// no target, unfolds the menu and a third folds it.
TEST_F(SkillUiRoad, EscapeLetsTheTargetGoBeforeItOpensTheMenu) {
    peer.script.join_parts = test::LoopbackPeer::skill_join_parts();
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn());
    ASSERT_NO_FATAL_FAILURE(wolf(0x6C2, 10));
    redraw();
    const hud::GameMenuState& menu = stage_frame()->find<hud::GameMenu>()->state();
    const auto target_on_wolf = [&] {
        const auto p = window_point_of(state().creature_map.at(0x6C2));
        ASSERT_TRUE(p.has_value());
        click_at((*p)[0] / scale(), (*p)[1] / scale());
        ASSERT_EQ(state().input.selected_target.flags & 1u, 1u);
        ASSERT_EQ(state().input.selected_target.id, 0x6C2u);
    };
    const auto escape = [&] {
        key(SDL_SCANCODE_ESCAPE);
        redraw();
    };
    ASSERT_NO_FATAL_FAILURE(target_on_wolf());
    key(SDL_SCANCODE_K);
    redraw();
    ASSERT_EQ(ui().skill_window_open, 1);
    escape();
    EXPECT_EQ(ui().skill_window_open, 0);
    EXPECT_EQ(state().input.selected_target.flags & 1u, 1u) << "the window alone closes";
    EXPECT_FALSE(menu.open);

    escape();
    EXPECT_EQ(state().input.selected_target.flags & 1u, 0u);
    EXPECT_FALSE(menu.open);
    escape();
    EXPECT_TRUE(menu.open);
    escape();
    EXPECT_FALSE(menu.open);
}

// On the touch layout a tap on skill button 0 uses Strike on the wolf beside
// the character; a press dragged into the aim cancel zone and released there
// sends nothing.
TEST_F(SkillUiRoad, ATapOnASkillButtonUsesItAndADragIntoTheCancelZoneDoesNot) {
    peer.script.join_parts = test::LoopbackPeer::skill_join_parts();
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn(true, 1280, 720));
    ASSERT_TRUE(state().settings.touch_layout);
    ASSERT_NO_FATAL_FAILURE(wolf(0x6C1, 10));
    redraw();
    const auto [w, h] = interface_size();
    const skill::TouchHudLayout l = skill::touch_hud_layout(ui(), state(), w, h);
    const ui::UiPoint b = l.skills[0];
    std::size_t from = field_count();
    touch_down(b.x, b.y);
    EXPECT_EQ(ui().pressed_button.kind, skill::kSkillButton);
    touch_up(b.x, b.y);
    ASSERT_TRUE(redraw_until([&] { return !field_of(3303, from).empty(); }));
    EXPECT_EQ(net::get_u32(field_of(3303, from)[0], 8), state().player_state.skill_bar[0]);

    // Held, dragged towards the cancel target and released on it.
    ASSERT_TRUE(redraw_until([&] { return !skill::cooldown_of(state(), state().player_state.skill_bar[0]); }));
    const skill::CancelZone z = skill::aim_cancel_zone(w, h);
    from = field_count();
    touch_down(b.x, b.y);
    touch_move((b.x + z.x) / 2, (b.y + z.y) / 2);
    EXPECT_TRUE(ui().touch_press.aiming);
    // The aim pad is drawn while the press aims.
    const auto rings = test::images_named(list(), "@hud-ring.png");
    EXPECT_FALSE(rings.empty());
    touch_move(z.x, z.y);
    EXPECT_TRUE(ui().touch_press.in_cancel_zone);
    touch_up(z.x, z.y);
    for (int i = 0; i < 10; ++i) redraw();
    EXPECT_TRUE(field_of(3303, from).empty());
    EXPECT_EQ(ui().touch_press.preview.state, skill::kPressIdle);
}

// On the touch layout a skill button held and dragged halfway towards the wolf
// aims: the frame's interface list holds the reach and lock rings laid on the
// ground and the lock's name tag with its distance and reach, beside the touch
// HUD's aim pad.
TEST_F(SkillUiRoad, ASkillButtonHeldAndDraggedShowsTheAimOverlay) {
    peer.script.join_parts = test::LoopbackPeer::skill_join_parts();
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn(true, 1280, 720));
    ASSERT_NO_FATAL_FAILURE(wolf(0x6C1, 10));
    redraw();
    const auto [w, h] = interface_size();
    const skill::TouchHudLayout l = skill::touch_hud_layout(ui(), state(), w, h);
    const ui::UiPoint b = l.skills[0];
    const std::size_t from = field_count();
    touch_down(b.x, b.y);
    for (int i = 0; i < 10; ++i) redraw();  // held 0.2 s: the press aims
    touch_move(b.x + 0.5f * l.skill_radius[0], b.y);
    ASSERT_TRUE(ui().touch_press.aiming);
    const ui::UiDrawList& drawn = list();
    const auto triangles_of = [&](std::string_view name) {
        return std::count_if(drawn.begin(), drawn.end(), [&](const ui::UiDrawCmd& c) {
            const auto* t = std::get_if<ui::TriangleCmd>(&c);
            return t && t->name == name;
        });
    };
    EXPECT_GT(triangles_of("@aim-range.png"), 0);
    EXPECT_GT(triangles_of("@aim-lock.png"), 0);
    const bool tag = std::ranges::any_of(test::texts_of(drawn), [](const std::string& t) {
        return t.find(" / ") != std::string::npos && !t.empty() && std::isdigit(static_cast<unsigned char>(t[0]));
    });
    EXPECT_TRUE(tag) << testing::PrintToString(test::texts_of(drawn));
    EXPECT_FALSE(test::images_named(drawn, "@hud-ring.png").empty());
    EXPECT_TRUE(field_of(3303, from).empty());  // nothing is used while the press aims
}

// A finger on the joystick walks the character; lifting it stops the walk
// with the move request at the character's place.
TEST_F(SkillUiRoad, TheJoystickWalksAndItsReleaseStops) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn(true, 1280, 720));
    const auto [w, h] = interface_size();
    const skill::TouchHudLayout l = skill::touch_hud_layout(ui(), state(), w, h);
    touch_down(l.joystick.x, l.joystick.y);
    touch_move(l.joystick.x + 0.8f * l.joystick_radius, l.joystick.y);
    EXPECT_EQ(state().key_move.active, 1u);
    const math::Vec3 before = state().own_actor.position;
    ASSERT_TRUE(redraw_until([&] { return state().own_actor.position.x != before.x; }));
    std::size_t from = field_count();
    touch_up(l.joystick.x + 0.8f * l.joystick_radius, l.joystick.y);
    EXPECT_EQ(state().key_move.active, 0u);
    ASSERT_TRUE(redraw_until([&] { return !field_of(3034, from).empty(); }));
}

// The status panel (25) moved to the middle by the saved desktop layout: the
// skill interface's rectangle follows it, at its default size; the menu
// button is the HUD's; the touch buttons 33..36 have no rectangle on the
// desktop layout.
TEST_F(SkillUiRoad, TheHudFrameStepHandsOnThePanelsWhereTheSavedLayoutPutsThem) {
    const std::string ini = "[UI]\r\nSkillSlotMode = PC\r\n\r\n[HUD]\r\nVersion = 3\r\nSkillScale = 1.000\r\n"
                            "PcPanel25 = 0.50000,0.50000,1.000\r\n";
    ASSERT_TRUE(platform::write_file_atomic(dir.path() / settings::kOptionsFileName, std::string_view(ini)).has_value());
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn());
    ASSERT_FALSE(state().settings.touch_layout);
    redraw();
    const auto [w, h] = interface_size();
    const hud::HudView view = stage_frame()->hud_view();
    const std::optional<ui::UiRect> d = hud::default_hud_element_rect(view, 25, w, h);
    ASSERT_TRUE(d.has_value());
    const ui::UiRect& status = ui().panels[0];
    EXPECT_NEAR(status.left + status.width / 2, static_cast<float>(w) / 2, 0.01f);
    EXPECT_NEAR(status.top + status.height / 2, static_cast<float>(h) / 2, 0.01f);
    EXPECT_NEAR(status.width, d->width, 0.01f);
    EXPECT_NEAR(status.height, d->height, 0.01f);
    EXPECT_NE(status.left, d->left);  // moved, not the default place
    const ui::UiRect menu = hud::menu_button_rect(view, w, h);
    EXPECT_EQ(ui().menu_button.left, menu.left);
    EXPECT_EQ(ui().menu_button.top, menu.top);
    EXPECT_GT(ui().menu_button.width, 0.0f);
    for (std::size_t i = 8; i < skill::kSkillBarPanels; ++i) EXPECT_EQ(ui().panels[i].width, 0.0f) << i;
}

// On the touch layout the change-target button is drawn where the touch
// layout puts it (cell 8 of the flat button strip, 1.95 radii across), and a
// tap on it steps the target through the wolves near the character, nearest
// first. The round buttons 33 and 34 have their rectangles there.
TEST_F(SkillUiRoad, TheChangeTargetButtonIsDrawnAndATapOnItTakesTheNextTarget) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn(true));
    ASSERT_TRUE(state().settings.touch_layout);
    ASSERT_NO_FATAL_FAILURE(wolf(0x6B1, 12));
    ASSERT_NO_FATAL_FAILURE(wolf(0x6B2, 24));
    redraw();
    const auto [w, h] = interface_size();
    const hud::RoundButton b = skill::change_target_button(&state().settings.hud_layout, w, h);
    ASSERT_GT(b.radius, 0.0f);
    const auto drawn = test::images_named(list(), skill::kFlatButtonImage);
    const auto at_button = std::count_if(drawn.begin(), drawn.end(), [&](const ui::ImageCmd* i) {
        const float cx = (i->corners[0].x + i->corners[2].x) / 2, cy = (i->corners[0].y + i->corners[2].y) / 2;
        return std::fabs(cx - b.centre.x) < 0.01f && std::fabs(cy - b.centre.y) < 0.01f &&
               std::fabs(i->corners[1].x - i->corners[0].x - 1.95f * b.radius) < 0.01f &&
               std::fabs(i->uv[0].x - 0.8f) < 1e-6f && std::fabs(i->uv[1].x - 0.9f) < 1e-6f;
    });
    EXPECT_EQ(at_button, 1);
    EXPECT_GT(ui().panels[8].width, 0.0f);  // auto hunt
    EXPECT_GT(ui().panels[9].width, 0.0f);  // battle / idle

    // The order the taps go through: the attackable actors near the
    // character, nearest first (the two wolves among them, the nearer first).
    const std::vector<game::NearbyTarget> near = game::list_nearby_targets(state());
    ASSERT_GE(near.size(), 2u);
    const auto place = [&](std::uint32_t id) {
        return std::find_if(near.begin(), near.end(), [&](const game::NearbyTarget& t) { return t.id == id; });
    };
    ASSERT_NE(place(0x6B1), near.end());
    EXPECT_LT(place(0x6B1), place(0x6B2));
    const ui::UiRect box = hud::round_button_box(b);
    const auto& target = state().input.selected_target;
    ASSERT_EQ(target.flags & 1u, 0u);
    tap(box);
    EXPECT_TRUE(redraw_until([&] { return (target.flags & 1u) != 0; }));
    EXPECT_EQ(target.id, near[0].id);
    tap(box);
    EXPECT_TRUE(redraw_until([&] { return target.id == near[1].id; }));
}

}  // namespace skill_ui_road_test
}  // namespace vanto::client
