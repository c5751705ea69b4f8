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

#include "client/frame_road.hpp"
#include "game/auto_hunt.hpp"
#include "hud/hud.hpp"
#include "hud/hud_panel.hpp"
#include "platform/files.hpp"
#include "settings/options_file.hpp"
#include "skill/skill.hpp"
#include "skill/skillui/touch_hud.hpp"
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
};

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
    EXPECT_TRUE(redraw_until([&] { return (target.flags & 1u) != 0; }, 10));
    EXPECT_EQ(target.id, near[0].id);
    tap(box);
    EXPECT_TRUE(redraw_until([&] { return target.id == near[1].id; }, 10));
}

}  // namespace skill_ui_road_test
}  // namespace vanto::client
