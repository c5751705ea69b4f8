// The walk along a path ends on the touch layout when the player's hands
// lose the field: the game menu unfolds, the own character falls, or the map
// changes. The
// walk is started as a player on a touch screen starts it (the menu's "Map"
// entry, a tap on the map, the map's close button), through the window's own
// touch events; the fall comes from the field server through the loopback peer.
#include <gtest/gtest.h>

#include "client/frame_road.hpp"
#include "game/movement.hpp"
#include "hud/client.hpp"
#include "hud/hud_panels.hpp"
#include "skill/skill.hpp"
#include "skill/skillui/touch_hud.hpp"
#include "support/motion_messages.hpp"
#include "support/world_messages.hpp"
#include "worldmap/world_map.hpp"

namespace vanto::client {
namespace touch_walk_road_test {

class TouchWalkRoad : public FrameRoad {
protected:
    hud::GameMenuState& menu() { return stage_frame()->find<hud::GameMenu>()->state(); }
    std::uint32_t W() const { return interface_size()[0]; }
    std::uint32_t H() const { return interface_size()[1]; }
    ui::UiRect button() { return hud::menu_button_rect(stage_frame()->hud_view(), W(), H()); }
    std::size_t moves() { return received(game::kMoveRequestType, test::PeerRole::field); }

    // On the touch layout, walking towards a point of the world map picked by
    // a tap, the map closed again.
    void walk_by_touch() {
        ASSERT_NO_FATAL_FAILURE(enter_game_drawn(true, 1280, 720));
        ASSERT_TRUE(state().settings.touch_layout);
        tap(button());
        ASSERT_TRUE(menu().open);
        std::size_t cell = hud::kMenuEntryCount;
        for (std::size_t i = 0; i < hud::kMenuEntryCount; ++i)
            if (hud::kMenuEntries[i].action == hud::MenuAction::map) cell = i;
        ASSERT_LT(cell, hud::kMenuEntryCount);
        tap(hud::menu_cell_rect(W(), H(), cell, menu().scroll));
        redraw();
        worldmap::WorldMapState& map = state().minimap;
        ASSERT_TRUE(map.open);
        const worldmap::WorldMapLayout window =
            worldmap::world_map_layout(static_cast<float>(W()), static_cast<float>(H()), 1, map.panel_shown);
        const std::size_t before = moves();
        const ui::UiRect& m = window.map_rect;
        tap(ui::UiRect::from_xywh(m.left + m.width / 2 + 30, m.top + m.height / 2, 1, 1));
        ASSERT_TRUE(redraw_until([&] { return moves() > before; })) << "the tap on the map walks there";
        tap(window.close_button);
        ASSERT_FALSE(map.open);
        ASSERT_FALSE(menu().open);
        redraw();
        ASSERT_FALSE(state().own_actor.path.empty()) << "closing the map leaves the walk going";
        ASSERT_EQ(state().move_target.active, 1u);
    }
    // The walk is over: no path, no target, and the one stop the skill code
    // sends for it goes out once.
    void expect_walk_ended(std::size_t moves_before) {
        EXPECT_TRUE(state().own_actor.path.empty());
        EXPECT_EQ(state().move_target.active, 0u);
        ASSERT_TRUE(redraw_until([&] { return moves() > moves_before; })) << "the stop goes out";
        for (int i = 0; i < 5; ++i) redraw();
        EXPECT_EQ(moves(), moves_before + 1);
        EXPECT_EQ(state().movement_stopped, 0);
        EXPECT_TRUE(state().own_actor.path.empty());
    }
};

TEST_F(TouchWalkRoad, OpeningTheMenuEndsTheWalk) {
    ASSERT_NO_FATAL_FAILURE(walk_by_touch());
    const std::size_t before = moves();
    tap(button());
    ASSERT_TRUE(menu().open);
    expect_walk_ended(before);
}

TEST_F(TouchWalkRoad, TheOwnDeathEndsTheWalk) {
    ASSERT_NO_FATAL_FAILURE(walk_by_touch());
    peer.send(test::PeerRole::field, test::world::points(state().own_id, 0, 100, 0));
    ASSERT_TRUE(redraw_until([&] { return state().own_actor.dead != 0; }));
    redraw();
    EXPECT_TRUE(state().own_actor.path.empty());
    EXPECT_EQ(state().move_target.active, 0u);
}

// The field server moves the character to the sample town: the walk on the
// old map does not go on there.
TEST_F(TouchWalkRoad, AMapChangeEndsTheWalk) {
    constexpr std::uint32_t kTown = 0x00000003;
    ASSERT_NO_FATAL_FAILURE(walk_by_touch());
    peer.send(test::PeerRole::field, test::motion::own_reposition(kTown, {4, 0, 6}, {50, 20, 30}));
    ASSERT_TRUE(redraw_until([&] { return state().map_id == kTown; }));
    ASSERT_TRUE(redraw_until([&] { return !controller().loading(); }));
    redraw();
    EXPECT_TRUE(state().own_actor.path.empty());
    EXPECT_EQ(state().move_target.active, 0u);
}

// The stick follows the finger that walks by it: the knob stands off the
// ring's centre towards the push while the finger holds it, and goes back
// when the finger lifts. Both ways of the joystick, through the window's
// touch events.
TEST_F(TouchWalkRoad, TheDrawnStickFollowsTheFinger) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn(true, 1280, 720));
    const skill::SkillUiState& ui = skill::skill_feature(state())->state().ui;
    // The centre of the knob: the mean corner of the discs of its colour.
    const auto knob = [&](std::uint32_t colour) -> std::optional<ui::UiPoint> {
        float x = 0, y = 0;
        std::size_t n = 0;
        for (const ui::UiDrawCmd& c : list())
            if (const auto* t = std::get_if<ui::TriangleCmd>(&c); t && t->colour == colour)
                for (const ui::UiPoint& p : t->points) x += p.x, y += p.y, ++n;
        if (n == 0) return std::nullopt;
        return ui::UiPoint{x / static_cast<float>(n), y / static_cast<float>(n)};
    };
    constexpr std::uint32_t kHeldKnob = 0xD0E0E0E0u;
    constexpr std::uint64_t kStickFinger = 720;
    struct Case {
        bool floating;
        float at;  // where the finger goes down, in radii right of the fixed ring's centre
    };
    for (const Case c : {Case{false, 0.0f}, Case{true, -0.5f}}) {
        SCOPED_TRACE(c.floating ? "floating" : "fixed");
        state().settings.options->joystick_floating = c.floating;
        redraw();
        const hud::RoundButton ring = skill::touch_joystick(ui, state(), W(), H());
        const float x = ring.centre.x + c.at * ring.radius, y = ring.centre.y - 0.3f * ring.radius;
        const float push = 0.8f * ring.radius;
        send(platform::event::Touch{platform::TouchPhase::started, x * scale(), y * scale(), kStickFinger});
        redraw();
        send(platform::event::Touch{platform::TouchPhase::moved, (x + push) * scale(), y * scale(), kStickFinger});
        redraw();
        ASSERT_EQ(state().key_move.active, 1u) << "the push walks";
        const std::optional<ui::UiPoint> held = knob(kHeldKnob);
        ASSERT_TRUE(held.has_value()) << "the knob is drawn held";
        // The knob stands 0.7 of the finger's offset from the stick's centre:
        // the fixed ring's, or where the finger put the floating one down.
        const float from_x = c.floating ? x : ring.centre.x, from_y = c.floating ? y : ring.centre.y;
        EXPECT_NEAR(held->x, from_x + 0.7f * (x + push - from_x), 2.0f);
        EXPECT_NEAR(held->y, from_y + 0.7f * (y - from_y), 2.0f);
        send(platform::event::Touch{platform::TouchPhase::ended, (x + push) * scale(), y * scale(), kStickFinger});
        redraw();
        EXPECT_FALSE(knob(kHeldKnob).has_value()) << "the knob is let go";
    }
}

}  // namespace touch_walk_road_test
}  // namespace vanto::client
