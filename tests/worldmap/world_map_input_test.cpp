// The world map's input, driven by frame-input records made from raw events:
// opening and closing, pan and zoom, clicks that walk, the side panel, the
// minimap widget's buttons, and the GM move on the agent connection.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "net/session.hpp"
#include "settings/options_file.hpp"
#include "support/loopback_peer.hpp"
#include "support/net_pump.hpp"
#include "worldmap/minimap.hpp"
#include "worldmap/world_map.hpp"
#include "worldmap/world_map_lists.hpp"
#include "worldmap_fixture.hpp"

namespace vanto::worldmap {
namespace {

using test::InputScript;
using test::MapWorld;

class WorldMapInput : public ::testing::Test {
protected:
    MapWorld w;
    net::NetSession session;
    InputScript in;
    std::uint32_t W = 1600, H = 900;

    void SetUp() override { w.enter({{10, 0, 0, 600}, {11, 100, 0, 500}}); }

    bool frame(const ui::FrameInput& f) { return update_world_map_window(w.state, w.view, session, f, W, H, false); }
    bool frame() { return frame(in.frame()); }
    void open_with_m() {
        in.key(kKeyM);
        frame();
        in.key_up(kKeyM);
        frame();
        ASSERT_TRUE(w.state.open);
    }
    void click(int x, int y) {
        in.click(x, y, [&](const ui::FrameInput& f) { frame(f); });
    }
    // The screen point of a map point for the current view.
    ui::UiPoint screen_of(MapUv p) {
        const ui::UiRect map = ui::UiRect::from_xywh(0, 0, static_cast<float>(W), static_cast<float>(H));
        const ui::UiRect vr = world_map_view_rect(w.state, map);
        return {(p.u - vr.left) / vr.width * map.width, (p.v - vr.top) / vr.height * map.height};
    }
};

TEST_F(WorldMapInput, AtZoomOneOnAWideWindowTheViewIsCentredAndDoesNotPan) {
    w.view.position = {-400, 0, 300};  // near the map's corner
    open_with_m();
    EXPECT_EQ(w.state.zoom, 1.0f);
    EXPECT_FLOAT_EQ(w.state.view_centre.u, 0.5f);
    EXPECT_FLOAT_EQ(w.state.view_centre.v, 0.5f);
    in.move(600, 400).press();
    frame();
    in.move(700, 480);
    frame();
    in.release();
    frame();
    EXPECT_FLOAT_EQ(w.state.view_centre.u, 0.5f);
    EXPECT_FLOAT_EQ(w.state.view_centre.v, 0.5f);
    EXPECT_TRUE(w.walks.empty());
    EXPECT_EQ(w.state.drag_state, kDragIdle);
}

TEST_F(WorldMapInput, ZoomedInTheCentreStaysInsideTheMap) {
    W = H = 900;
    open_with_m();
    // A pinch from 100 px apart to 400 px apart: zoom 4.
    in.touch(0, 1, 300, 450).touch(1, 2, 400, 450);
    frame();
    EXPECT_EQ(w.state.zoom, 1.0f);  // the first frame only records the distance
    in.touch(0, 1, 150, 450).touch(1, 2, 550, 450);
    frame();
    EXPECT_FLOAT_EQ(w.state.zoom, 4.0f);
    in = InputScript{};
    for (auto [dx, dy] : {std::pair{3000, 3000}, std::pair{-3000, -3000}}) {
        in.move(450, 450).press();
        frame();
        in.move(450 + dx, 450 + dy);
        frame();
        in.release();
        frame();
        EXPECT_GE(w.state.view_centre.u, 0.125f);
        EXPECT_LE(w.state.view_centre.u, 0.875f);
        EXPECT_GE(w.state.view_centre.v, 0.125f);
        EXPECT_LE(w.state.view_centre.v, 0.875f);
    }
    EXPECT_FLOAT_EQ(w.state.view_centre.u, 0.875f);  // dragged toward the top-left: the view went bottom-right
}

TEST_F(WorldMapInput, AShortMoveIsAClickThatWalksAndADiagonalIsADrag) {
    open_with_m();
    // 5 px: a click where the pointer is released.
    in.move(800, 450).press();
    frame();
    in.move(805, 450);
    frame();
    in.release();
    frame();
    ASSERT_EQ(w.walks.size(), 1u);
    const MapUv at{0.5f - 1.7777778f / 2 + 1.7777778f * 805 / 1600, 0.5f};
    const math::Vec3 want = map_to_world(*w.state.minimap, at, 0);
    EXPECT_NEAR(w.walks[0].x, want.x, 0.01f);
    EXPECT_NEAR(w.walks[0].z, want.z, 0.01f);
    EXPECT_EQ(w.state.route_mark_set, 1u);
    EXPECT_NEAR(w.state.route_mark_uv.u, at.u, 1e-5);
    EXPECT_EQ(w.state.route_mark_point, w.walks[0]);
    // 4 + 4 px diagonally: a drag, no walk.
    in.move(800, 450).press();
    frame();
    in.move(804, 454);
    frame();
    in.release();
    frame();
    EXPECT_EQ(w.walks.size(), 1u);
}

TEST_F(WorldMapInput, ClicksOffThePictureOrOffTheGroundDoNothing) {
    open_with_m();
    w.state.route_mark_set = 1;
    click(40, 450);  // left of the picture: u below 0
    EXPECT_TRUE(w.walks.empty());
    EXPECT_EQ(w.state.route_mark_set, 1u);
    // A mesh without cells has no ground anywhere.
    const land::NavigationMesh empty;
    w.view.navmesh = &empty;
    click(1000, 450);
    EXPECT_TRUE(w.walks.empty());
    EXPECT_EQ(w.state.route_mark_set, 0u);
    w.view.navmesh = &w.mesh;
    click(700, 450);
    EXPECT_EQ(w.walks.size(), 1u);
    // Without a mesh nothing walks either.
    w.view.navmesh = nullptr;
    click(700, 450);
    EXPECT_EQ(w.walks.size(), 1u);
}

TEST_F(WorldMapInput, WheelAndPinchZoom) {
    open_with_m();
    in.move(800, 450).wheel(-1);
    frame();
    EXPECT_EQ(w.state.zoom, 1.0f);  // a negative wheel at zoom 1 leaves 1
    in.move(800, 450).wheel(1);
    frame();
    in.wheel(1);
    frame();
    EXPECT_NEAR(w.state.zoom, 1.4884f, 1e-5);
    in.wheel(-1);
    frame();
    EXPECT_NEAR(w.state.zoom, 1.4884f * 0.82f, 1e-5);
    in.wheel(-1);
    frame();
    in.wheel(-1);
    frame();
    EXPECT_EQ(w.state.zoom, 1.0f);  // clamped
    // A pinch whose previous distance was 5 px or less only records the new one.
    in.touch(0, 1, 800, 450).touch(1, 2, 805, 450);
    frame();
    in.touch(0, 1, 700, 450).touch(1, 2, 900, 450);
    frame();
    EXPECT_EQ(w.state.zoom, 1.0f);
    EXPECT_FLOAT_EQ(w.state.pinch_distance, 200);
    in.touch(0, 1, 600, 450).touch(1, 2, 1000, 450);
    frame();
    EXPECT_FLOAT_EQ(w.state.zoom, 2.0f);
}

TEST_F(WorldMapInput, MAndEscapeClose) {
    for (std::size_t key : {kKeyM, kKeyEscape}) {
        open_with_m();
        in.key(key);
        EXPECT_TRUE(frame());
        in.key_up(key);
        EXPECT_FALSE(w.state.open);
        frame();
    }
    // The close button too.
    open_with_m();
    const WorldMapLayout l = world_map_layout(W, H, 2, true);
    click(static_cast<int>(l.close_button.left + 5), static_cast<int>(l.close_button.top + 5));
    EXPECT_FALSE(w.state.open);
}

TEST_F(WorldMapInput, MonsterPagerChecksAndSelection) {
    // Twelve monsters and a window whose list has five rows.
    std::vector<land::SpawnPoint> spawns;
    for (std::uint32_t id = 100; id < 112; ++id) {
        rules::CrowData c;
        c.id = id;
        c.kind = 2;
        c.name = "Mob";
        w.crows.insert(id, c);
        spawns.push_back({id, 0, 0, 600});
    }
    w.enter(spawns);
    W = 1280, H = 560;
    open_with_m();
    const WorldMapLayout l = world_map_layout(W, H, 12, true);
    ASSERT_EQ(l.monster_rows, 5u);
    const ui::UiRect& in_rect = l.panel_inner;
    click(static_cast<int>(in_rect.right - 10), static_cast<int>(in_rect.top + 10));  // "Monsters" tab
    EXPECT_EQ(w.state.panel_tab, 1);
    const ui::UiRect next = monster_page_button_rect(l, true);
    for (int i = 0; i < 4; ++i) click(static_cast<int>(next.left + 5), static_cast<int>(next.top + 5));
    EXPECT_EQ(w.state.monster_page, 2u);
    // Back to the first page; a row's check box twice leaves the set as it was.
    const ui::UiRect prev = monster_page_button_rect(l, false);
    for (int i = 0; i < 3; ++i) click(static_cast<int>(prev.left + 5), static_cast<int>(prev.top + 5));
    EXPECT_EQ(w.state.monster_page, 0u);
    const auto before = w.state.checked_monsters;
    const int row_y = static_cast<int>(in_rect.top + 39 + 34 + 15);  // the second row
    click(static_cast<int>(in_rect.left + 10), row_y);
    EXPECT_TRUE(w.state.checked_monsters.contains(101));
    click(static_cast<int>(in_rect.left + 10), row_y);
    EXPECT_EQ(w.state.checked_monsters, before);
    // The row itself selects and checks; clicking it again never unchecks.
    click(static_cast<int>(in_rect.left + 100), row_y);
    click(static_cast<int>(in_rect.left + 100), row_y);
    EXPECT_EQ(w.state.selected_monster, 101u);
    EXPECT_TRUE(w.state.checked_monsters.contains(101));
    // The wheel over the list pages too.
    in.move(static_cast<int>(in_rect.left + 100), row_y).wheel(-1);
    frame();
    EXPECT_EQ(w.state.monster_page, 1u);
}

TEST_F(WorldMapInput, PagingAnEmptyListStaysOnTheFirstPage) {
    w.enter({});
    W = 1280, H = 720;
    open_with_m();
    const WorldMapLayout l = world_map_layout(W, H, 0, true);
    click(static_cast<int>(l.panel_inner.right - 10), static_cast<int>(l.panel_inner.top + 10));
    const ui::UiRect next = monster_page_button_rect(l, true);
    click(static_cast<int>(next.left + 5), static_cast<int>(next.top + 5));
    in.move(static_cast<int>(l.panel_inner.left + 50), static_cast<int>(l.panel_inner.top + 50)).wheel(-1);
    frame();
    EXPECT_EQ(w.state.monster_page, 0u);
    EXPECT_EQ(w.state.drop_page, 0u);
}

TEST_F(WorldMapInput, DisplayRowsAndChips) {
    W = 1280, H = 720;
    open_with_m();
    const WorldMapLayout l = world_map_layout(W, H, 2, true);
    click(static_cast<int>(l.panel_inner.left + 20), static_cast<int>(l.panel_inner.top + 39 + 34 * 2 + 10));
    EXPECT_FALSE(w.state.show_ground_drops);
    click(static_cast<int>(l.monsters_chip.left + 20), static_cast<int>(l.monsters_chip.top + 10));
    EXPECT_FALSE(w.state.show_monsters);
    click(static_cast<int>(l.panel_chip.left + 20), static_cast<int>(l.panel_chip.top + 10));
    EXPECT_FALSE(w.state.panel_shown);
    EXPECT_TRUE(w.walks.empty());
}

TEST_F(WorldMapInput, TheDropPopupIsModal) {
    W = 1280, H = 720;
    rules::CrowData& wolf = const_cast<rules::CrowData&>(*rules::find_crow_data(w.crows, 10));
    wolf.single_item = 2;
    open_with_m();
    const WorldMapLayout l = world_map_layout(W, H, 2, true);
    click(static_cast<int>(l.panel_inner.right - 10), static_cast<int>(l.panel_inner.top + 10));
    click(static_cast<int>(l.panel_inner.left + 100), static_cast<int>(l.panel_inner.top + 39 + 15));
    EXPECT_EQ(w.state.drop_items, (std::vector<std::uint32_t>{2}));
    const float cell_top = l.panel_inner.top + 39 + 34 * static_cast<float>(l.monster_rows) + 55;
    click(static_cast<int>(l.panel_inner.left + 7 + 10), static_cast<int>(cell_top + 10));
    EXPECT_TRUE(w.state.drop_popup_open);
    EXPECT_EQ(w.state.selected_drop, 2u);
    // Escape closes only the popup.
    in.key(kKeyEscape);
    frame();
    in.key_up(kKeyEscape);
    EXPECT_FALSE(w.state.drop_popup_open);
    EXPECT_TRUE(w.state.open);
}

TEST(WorldMapLayoutGeometry, PortraitWindowPutsThePanelBelow) {
    const WorldMapLayout l = world_map_layout(600, 1000, 3, true);
    EXPECT_FLOAT_EQ(l.panel.width, 580);
    EXPECT_FLOAT_EQ(l.panel.top, 500);
    EXPECT_FLOAT_EQ(l.panel.height, 458);
    EXPECT_FLOAT_EQ(l.panel.left, 10);
    const WorldMapLayout wide = world_map_layout(1280, 720, 3, true);
    EXPECT_FLOAT_EQ(wide.panel.width, 272);
    EXPECT_FLOAT_EQ(wide.panel.left, 998);
    EXPECT_EQ(wide.drop_columns, 5u);
    EXPECT_EQ(wide.drop_rows, 4u);
    EXPECT_EQ(wide.monster_rows, 3u);  // capped by the list
}

// ---- The minimap widget while the window is closed ----

class MinimapInput : public WorldMapInput {
protected:
    settings::HudSettings hud;
    bool screenshot = false;
    void SetUp() override {
        WorldMapInput::SetUp();
        W = 1280, H = 720;
        hud.path = w.root.path() / "vanto_rs.ini";
        w.view.hud_settings = &hud;
        w.view.screenshot_requested = &screenshot;
    }
    ui::SidePanelLayout place() { return minimap_widget_layout(w.state, w.view, W, H); }
};

TEST_F(MinimapInput, ReleaseOnTheToggleFlipsTheOptionAndRewritesTheFile) {
    const ui::UiRect t = place().title_button;
    click(static_cast<int>(t.left + 3), static_cast<int>(t.top + 3));
    EXPECT_TRUE(hud.options.mini_map_small);
    EXPECT_FALSE(w.state.open);
    std::ifstream file(*hud.path);
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_NE(text.str().find("MiniMapSmall = 1"), std::string::npos) << text.str();
    EXPECT_EQ(place().kind, 1);  // collapsed
    click(static_cast<int>(t.left + 3), static_cast<int>(t.top + 3));
    EXPECT_FALSE(hud.options.mini_map_small);
}

TEST_F(MinimapInput, PanelClickOpensAndTheScreenshotButtonAsks) {
    const ui::SidePanelLayout p = place();
    click(static_cast<int>(p.round_button.left + 5), static_cast<int>(p.round_button.top + 5));
    EXPECT_TRUE(screenshot);
    EXPECT_FALSE(w.state.open);
    // A press that began elsewhere does not open on release.
    in.move(10, 10).press();
    frame();
    in.move(static_cast<int>(p.panel.left + 50), static_cast<int>(p.panel.top + 60)).release();
    frame();
    EXPECT_FALSE(w.state.open);
    click(static_cast<int>(p.panel.left + 50), static_cast<int>(p.panel.top + 60));
    EXPECT_TRUE(w.state.open);
    EXPECT_TRUE(w.state.panel_shown);
    // Without minimap information the widget takes nothing.
    w.state.open = false;
    w.state.minimap.reset();
    in.move(static_cast<int>(p.panel.left + 50), static_cast<int>(p.panel.top + 60));
    EXPECT_FALSE(frame());
}

TEST_F(MinimapInput, AMovedMinimapTakesInputMappedBackToItsDefaultPlace) {
    // The player moved the minimap (pointer-layout panel 27) to the screen's centre at half size.
    settings::ElementPlacement& placed = hud.layout.pc_panels[27 - 25];
    placed = {1, 0.5f, 0.5f, 0.5f};
    const ui::SidePanelLayout p = place();
    const ui::UiRect q = ui::UiRect::from_xywh(640 - p.panel.width / 4, 360 - p.panel.height / 4, p.panel.width / 2,
                                               p.panel.height / 2);
    // A click in the middle of the placed panel is a click on the widget's panel.
    auto mapped = [&](int x, int y) {
        in.move(x, y);
        return minimap_frame_input(w.state, w.view, in.frame(), W, H);
    };
    const ui::FrameInput f = mapped(static_cast<int>(q.left + q.width / 2), static_cast<int>(q.top + q.height / 2));
    EXPECT_NEAR(f.cursor[0], p.panel.left + p.panel.width / 2, 2);
    EXPECT_NEAR(f.cursor[1], p.panel.top + p.panel.height / 2, 2);
    in.press();
    frame(minimap_frame_input(w.state, w.view, in.frame(), W, H));
    in.release();
    frame(minimap_frame_input(w.state, w.view, in.frame(), W, H));
    EXPECT_TRUE(w.state.open);
}

TEST_F(MinimapInput, TouchBadgeTapsToggleTheTooltipTime) {
    w.view.touch_layout = true;
    w.view.region_owner_club = 5;
    w.view.now = std::chrono::steady_clock::time_point(std::chrono::hours(2));
    const ui::UiRect header = place().title_bar;
    const int x = static_cast<int>(header.left + 0.4f * header.height + 4);
    const int y = static_cast<int>(header.top + header.height / 2);
    click(x, y);
    EXPECT_EQ(w.state.owner_badge_tapped_at, w.view.now);
    click(x, y);
    EXPECT_FALSE(w.state.owner_badge_tapped_at);
}

// ---- GM move ----

TEST_F(WorldMapInput, GmClickSendsTheMoveToTheAgentConnectionAndCloses) {
    test::LoopbackPeer peer{"TestSessionKey16"};
    test::ManualClock clock;
    session = test::peer_login_session(peer, "TestSessionKey16", &clock);
    ASSERT_TRUE(test::open_login_session(session, peer));
    const std::size_t before = peer.received(test::PeerRole::login).size();

    w.view.user_level = 20;
    w.view.map_id = data::NativeId{0x00020007};
    open_with_m();
    const ui::UiPoint p = screen_of(world_to_map(*w.state.minimap, 26, 649));
    click(static_cast<int>(std::round(p.x)), static_cast<int>(std::round(p.y)));
    EXPECT_FALSE(w.state.open);
    EXPECT_TRUE(w.walks.empty());
    ASSERT_TRUE(test::pump_until(session, peer, [&] { return peer.received(test::PeerRole::login).size() > before; }));
    const test::PeerBytes got = peer.received(test::PeerRole::login).back();
    ASSERT_EQ(got.size(), 20u);
    // Size, type and map id, then the cells of 50 units from the origin (-500, 200).
    test::PeerBytes want = test::PeerMessage(3836, 20).u32(8, 0x00020007);
    EXPECT_EQ(std::vector<std::uint8_t>(got.begin(), got.begin() + 12), std::vector<std::uint8_t>(want.begin(), want.begin() + 12));
    const std::int32_t cx = static_cast<std::int32_t>(got[12] | got[13] << 8 | got[14] << 16 | got[15] << 24);
    const std::int32_t cz = static_cast<std::int32_t>(got[16] | got[17] << 8 | got[18] << 16 | got[19] << 24);
    EXPECT_EQ(cx, 10);  // (26 + 500) / 50, near the clicked pixel
    EXPECT_EQ(cz, 8);   // (649 - 200) / 50
}

TEST_F(WorldMapInput, GmClickOfflineClosesWithoutWalkingAndSendsNothing) {
    session.offline = true;
    w.view.user_level = 25;
    open_with_m();
    click(800, 450);
    EXPECT_FALSE(w.state.open);
    EXPECT_TRUE(w.walks.empty());
    // Neither offline nor connected: the GM walks like anyone.
    session.offline = false;
    open_with_m();
    click(800, 450);
    EXPECT_TRUE(w.state.open);
    EXPECT_EQ(w.walks.size(), 1u);
}

}  // namespace
}  // namespace vanto::worldmap
