// The minimap and the world map through the program's own road: log in,
// join the sample field, and the minimap stands in the HUD; M, a click on the
// minimap and the game menu's "Map" entry open the window, Escape, M and its
// close button close it, a click on the map walks there, and a map change
// starts the map view over. Keys and clicks go through the window events.
#include <gtest/gtest.h>

#include <algorithm>
#include <variant>

#include "client/frame_road.hpp"
#include "client/stage_worldmap.hpp"
#include "game/game_fixture.hpp"
#include "game/movement.hpp"
#include "game/purchase.hpp"
#include "hud/client.hpp"
#include "hud/hud.hpp"
#include "hud/hud_panels.hpp"
#include "rules/items.hpp"
#include "sample/sample_worldmap.hpp"
#include "support/draw_lists.hpp"
#include "support/motion_messages.hpp"
#include "support/stage_features.hpp"
#include "worldmap/minimap.hpp"
#include "worldmap/world_map.hpp"

namespace vanto::client {
namespace worldmap_road_test {


class WorldMapRoad : public FrameRoad {
protected:
    worldmap::WorldMapState& map() { return state().minimap; }
    std::uint32_t W() const { return interface_size()[0]; }
    std::uint32_t H() const { return interface_size()[1]; }
    // The field's picture in the frame's list (the map windows cut it with rounded corners).
    bool pictured() {
        return std::any_of(list().begin(), list().end(), [](const ui::UiDrawCmd& c) {
            const auto* t = std::get_if<ui::TriangleCmd>(&c);
            const auto* i = std::get_if<ui::ImageCmd>(&c);
            return (t && t->name == sample::kSampleFieldMinimap) || (i && i->name == sample::kSampleFieldMinimap);
        });
    }
    bool minimap_drawn() { return pictured() && !window_shown(); }
    bool window_shown() {
        const hud::FrameResult& r = stage_frame()->last_result();
        return r.end == hud::FrameEnd::exclusive && r.path == hud::ExclusivePath::world_map;
    }
    // The minimap widget where the frame shows it (the sample layout keeps panel 27 in place).
    ui::SidePanelLayout widget() {
        ui::HudInput in;
        in.minimap_present = true;
        in.minimap_collapsed = state().settings.options->mini_map_small;
        return ui::hud_side_panel_rect(in, W(), H());
    }
    worldmap::WorldMapLayout window() {
        return worldmap::world_map_layout(static_cast<float>(W()), static_cast<float>(H()), 1, map().panel_shown);
    }
    // In the game on the sample field, its first whole frame drawn, the map's picture known.
    void enter_field() {
        ASSERT_NO_FATAL_FAILURE(enter_game_drawn());
        redraw();
        ASSERT_TRUE(map().minimap.has_value());
        ASSERT_FALSE(map().open);
    }
};

// M opens the window over the field and Escape closes it; while it is up the
// frame draws the window alone and the minimap is back once it is closed.
TEST_F(WorldMapRoad, MOpensTheWindowAndEscapeClosesIt) {
    ASSERT_NO_FATAL_FAILURE(enter_field());
    EXPECT_TRUE(minimap_drawn());
    EXPECT_FALSE(window_shown());
    key(SDL_SCANCODE_M);
    redraw();
    EXPECT_TRUE(map().open);
    EXPECT_TRUE(window_shown());
    EXPECT_TRUE(stage_frame()->frame().gate().is_open(ui::GateEntry::world_map));
    // The window's map picture covers the screen; its title names the field.
    EXPECT_TRUE(pictured());
    EXPECT_TRUE(test::has_text_starting(list(), state().current_map.map_name));
    key(SDL_SCANCODE_ESCAPE);
    redraw();
    EXPECT_FALSE(map().open);
    EXPECT_FALSE(window_shown());
    EXPECT_TRUE(minimap_drawn());
    // M closes it again too.
    key(SDL_SCANCODE_M);
    redraw();
    ASSERT_TRUE(map().open);
    key(SDL_SCANCODE_M);
    redraw();
    EXPECT_FALSE(map().open);
}

// The window's round close button closes it; a click on the minimap opens it.
TEST_F(WorldMapRoad, TheMinimapsClickOpensAndTheCloseButtonCloses) {
    ASSERT_NO_FATAL_FAILURE(enter_field());
    const ui::SidePanelLayout w = widget();
    ASSERT_EQ(w.kind, 0);
    click_at(w.panel.left + w.panel.width / 2, w.panel.bottom - 10);
    ASSERT_TRUE(map().open);
    redraw();
    EXPECT_TRUE(window_shown());
    click(window().close_button);
    EXPECT_FALSE(map().open);
    redraw();
    EXPECT_TRUE(minimap_drawn());
}

// The game menu's "Map" entry opens the window through the world map's opener.
TEST_F(WorldMapRoad, TheGameMenusMapEntryOpensTheWindow) {
    ASSERT_NO_FATAL_FAILURE(enter_field());
    ASSERT_NE(stage_frame()->find<WorldMapFeature>(), nullptr);
    click(hud::menu_button_rect(stage_frame()->hud_view(), W(), H()));
    ASSERT_TRUE(stage_frame()->find<hud::GameMenu>()->state().open);
    std::size_t cell = hud::kMenuEntryCount;
    for (std::size_t i = 0; i < hud::kMenuEntryCount; ++i)
        if (hud::kMenuEntries[i].action == hud::MenuAction::map) cell = i;
    ASSERT_LT(cell, hud::kMenuEntryCount);
    click(hud::menu_cell_rect(W(), H(), cell, stage_frame()->find<hud::GameMenu>()->state().scroll));
    redraw();
    EXPECT_TRUE(map().open);
    EXPECT_TRUE(window_shown());
}

// A click on the open map walks the character there: the move request goes
// out and the route mark stands on the movement target.
TEST_F(WorldMapRoad, AClickOnTheMapWalksThere) {
    ASSERT_NO_FATAL_FAILURE(enter_field());
    key(SDL_SCANCODE_M);
    redraw();
    ASSERT_TRUE(map().open);
    const std::size_t moves = received(game::kMoveRequestType, test::PeerRole::field);
    const ui::UiRect m = window().map_rect;
    click_at(m.left + m.width / 2 + 30, m.top + m.height / 2);
    ASSERT_TRUE(redraw_until([&] { return received(game::kMoveRequestType, test::PeerRole::field) > moves; }));
    EXPECT_EQ(map().route_mark_set, 1u);
    ASSERT_EQ(state().move_target.active, 1u);
    EXPECT_EQ(map().route_mark_point.x, state().move_target.point.x);
}

// The "Monsters" tab lists the field's wolf; choosing it lists its drops, and a
// drop's cell opens the item popup with the item's tooltip; a click closes it.
// The sample folder holds every picture the window draws.
TEST_F(WorldMapRoad, ADropsCellOpensTheItemPopup) {
    ASSERT_NO_FATAL_FAILURE(enter_field());
    game::test_fixture::LogCapture log("warn");
    key(SDL_SCANCODE_M);
    redraw();
    ASSERT_TRUE(map().open);
    ASSERT_TRUE(map().panel_shown);
    const worldmap::WorldMapLayout l = window();
    const ui::UiRect& in = l.panel_inner;
    click_at(in.left + in.width * 0.75f, in.top + 16);
    ASSERT_EQ(map().panel_tab, 1);
    click_at(in.left + in.width / 2, in.top + 39 + 15);
    ASSERT_TRUE(map().selected_monster.has_value());
    ASSERT_FALSE(map().drop_items.empty());
    std::optional<ui::UiPoint> cell;
    for (float y = in.top; y < in.bottom && !cell; y += 2) {
        const ui::UiPoint p{in.left + 7 + l.drop_cell / 2, y};
        if (worldmap::drop_cell_at(l, p) == 0u) cell = ui::UiPoint{p.x, y + l.drop_cell / 3};
    }
    ASSERT_TRUE(cell.has_value());
    click_at(cell->x, cell->y);
    ASSERT_TRUE(map().drop_popup_open);
    redraw();
    const rules::ItemData* item = rules::find_item_data(state().logic->items, map().drop_items.front());
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(test::has_text(list(), item->name));
    // The popup is the items feature's tooltip: its requirement line is there too.
    EXPECT_TRUE(test::has_text(list(), "All schools"));
    click_at(10, 10);
    EXPECT_FALSE(map().drop_popup_open);
    EXPECT_TRUE(map().open);
    // The interface's pictures (the world's effects have their own).
    EXPECT_EQ(log.count("drawn untextured"), 0) << testing::PrintToString(log.lines);
    EXPECT_EQ(log.count("not configured"), 0);
}

// A move to another map starts the map view over: the town has no picture, so
// the minimap leaves the HUD, the zoom is back at 1 and M opens nothing.
TEST_F(WorldMapRoad, AMapChangeStartsTheMapViewOver) {
    constexpr std::uint32_t kTown = 0x00000003;
    ASSERT_NO_FATAL_FAILURE(enter_field());
    key(SDL_SCANCODE_M);
    redraw();
    ASSERT_TRUE(map().open);
    const ui::UiRect m = window().map_rect;
    send(platform::event::CursorMoved{(m.left + m.width / 2) * scale(), (m.top + m.height / 2) * scale()});
    send(platform::event::MouseWheel{0.0f, 1.0f});
    redraw();
    ASSERT_GT(map().zoom, 1.0f);
    key(SDL_SCANCODE_ESCAPE);
    redraw();
    ASSERT_FALSE(map().open);

    peer.send(test::PeerRole::field, test::motion::own_reposition(kTown, {4, 0, 6}, {50, 20, 30}));
    ASSERT_TRUE(redraw_until([&] { return state().map_id == kTown; }));
    ASSERT_TRUE(redraw_until([&] { return !controller().loading(); }));
    redraw();
    EXPECT_FALSE(map().minimap.has_value());
    EXPECT_EQ(map().zoom, 1.0f);
    EXPECT_FALSE(minimap_drawn());
    key(SDL_SCANCODE_M);
    redraw();
    EXPECT_FALSE(window_shown());
    EXPECT_FALSE(stage_frame()->frame().gate().is_open(ui::GateEntry::world_map));
}

// The locker closes with the map: a move under way, its message and the open
// request are gone once the new map is in place, while a purchase under way
// is not the map's and goes on.
TEST_F(WorldMapRoad, AMapChangeClosesTheLockerMoveUnderWay) {
    constexpr std::uint32_t kTown = 0x00000003;
    ASSERT_NO_FATAL_FAILURE(enter_field());
    game::PurchaseFeature& shop = test::feature_of<game::PurchaseFeature>(state());
    // As the locker and shop windows start them.
    game::LockerMove& move = shop.locker_move();
    move.since = platform::SteadyClock::time_point{};
    move.stage = game::kLockerPutDown;
    move.open_request = 3;
    move.message = "moving";
    move.message_shown = 1;
    shop.purchase().running = 1;
    shop.purchase().item_id = 0x300;
    redraw();
    ASSERT_TRUE(shop.locker_move().since.has_value());

    peer.send(test::PeerRole::field, test::motion::own_reposition(kTown, {4, 0, 6}, {50, 20, 30}));
    ASSERT_TRUE(redraw_until([&] { return state().map_id == kTown; }));
    ASSERT_TRUE(redraw_until([&] { return !controller().loading(); }));
    redraw();
    EXPECT_FALSE(shop.locker_move().since.has_value());
    EXPECT_EQ(shop.locker_move().open_request, game::kNoLockerOpenRequest);
    EXPECT_EQ(shop.locker_move().message_shown, 0);
    EXPECT_EQ(shop.purchase().running, 1u);
}

}  // namespace worldmap_road_test
}  // namespace vanto::client
