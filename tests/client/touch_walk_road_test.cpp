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
        ASSERT_TRUE(redraw_until([&] { return moves() > before; }, 20)) << "the tap on the map walks there";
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
        ASSERT_TRUE(redraw_until([&] { return moves() > moves_before; }, 10)) << "the stop goes out";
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
    ASSERT_TRUE(redraw_until([&] { return state().own_actor.dead != 0; }, 20));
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

}  // namespace touch_walk_road_test
}  // namespace vanto::client
