// What the map windows draw: marks, the world map window, the minimap widget,
// the field-art icons and the wear preview.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/device_status.hpp"
#include "settings/options_file.hpp"
#include "ui/arc_map_pieces.hpp"
#include "ui/field_art.hpp"
#include "worldmap/map_marks.hpp"
#include "worldmap/minimap.hpp"
#include "worldmap/wear_preview.hpp"
#include "worldmap/world_map.hpp"
#include "worldmap_fixture.hpp"

namespace vanto::worldmap {
namespace {

using test::MapWorld;

std::vector<std::string> texts_of(const ui::UiDrawList& list) {
    std::vector<std::string> out;
    for (const auto& c : list)
        if (const auto* t = std::get_if<ui::TextCmd>(&c)) out.emplace_back(t->text);
    return out;
}
bool has_text(const ui::UiDrawList& list, std::string_view text) {
    const auto t = texts_of(list);
    return std::find(t.begin(), t.end(), text) != t.end();
}
const ui::TextCmd* find_text(const ui::UiDrawList& list, std::string_view text) {
    for (const auto& c : list)
        if (const auto* t = std::get_if<ui::TextCmd>(&c); t && t->text == text) return t;
    return nullptr;
}
std::size_t count_colour(const ui::UiDrawList& list, std::uint32_t colour) {
    std::size_t n = 0;
    for (const auto& c : list)
        std::visit([&](const auto& cmd) { n += cmd.colour == colour; }, c);
    return n;
}
std::size_t count_triangles(const ui::UiDrawList& list, std::uint32_t colour) {
    std::size_t n = 0;
    for (const auto& c : list)
        if (const auto* t = std::get_if<ui::TriangleCmd>(&c); t && t->colour == colour) ++n;
    return n;
}
std::size_t count_named(const ui::UiDrawList& list, std::string_view name, bool triangles) {
    std::size_t n = 0;
    for (const auto& c : list) {
        if (triangles) {
            if (const auto* t = std::get_if<ui::TriangleCmd>(&c); t && t->name == name) ++n;
        } else if (const auto* i = std::get_if<ui::ImageCmd>(&c); i && i->name == name) {
            ++n;
        }
    }
    return n;
}

class MapDraw : public ::testing::Test {
protected:
    MapWorld w;
    void SetUp() override { w.enter({{10, 0, 0, 600}, {12, -30, 0, 640}}); }
    ui::UiDrawList draw(std::uint32_t W = 1280, std::uint32_t H = 720, ui::UiPoint pointer = {-1, -1}) {
        return draw_world_map_window(w.state, w.view, w.fonts, W, H, pointer);
    }
};

// ---- Marks ----

TEST_F(MapDraw, GateLabels) {
    land::MapEntry town;
    town.id = data::NativeId{8};
    town.map_name = "Old Town";
    w.maps.emplace(town.id, town);
    const std::vector<MapGate> gates{
        {"GATE_x", {-400, 0, 300}, {-400, 0, 300}, 2, data::NativeId{8}},
        {"North Road", {-200, 0, 300}, {-200, 0, 300}, 2, data::NativeId{8}},
        {"Gate\xE9", {0, 0, 300}, {0, 0, 300}, 2, data::NativeId{8}},
        {"Anything", {200, 0, 300}, {200, 0, 300}, 2, data::NativeId{7}},
        {"NoName1", {400, 0, 300}, {400, 0, 300}, 2, data::NativeId{99}},
        {"", {-300, 0, 900}, {-300, 0, 900}, 1, data::NativeId{7}},
    };
    w.view.gates = gates;
    w.state.open = true;
    const auto list = draw();
    const auto texts = texts_of(list);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Old Town"), 2);
    EXPECT_TRUE(has_text(list, "North Road"));
    EXPECT_TRUE(has_text(list, "Teleport"));
    EXPECT_TRUE(has_text(list, "Gate"));  // destination unknown to the map list
    EXPECT_TRUE(has_text(list, "Arrival point"));
    EXPECT_FALSE(has_text(list, "Anything"));
    // The minimap widget shows the gates without names.
    w.state.open = false;
    w.view.position = {-200, 0, 300};
    const auto widget = draw();
    EXPECT_FALSE(has_text(widget, "Old Town"));
    EXPECT_GT(count_colour(widget, ui::kMarkGate), 0u);
}

TEST_F(MapDraw, CheckedMonsterColourFollowsTheLevelGap) {
    std::vector<float> rates(61, 1.0f);
    rates[0] = 0.0f;
    w.view.exp_rate_table = rates;
    w.state.checked_monsters = {10, 11};
    w.state.open = true;
    w.view.own_level = 40;  // the wolf (5) is 35 below: index 0, no experience
    EXPECT_EQ(monster_mark_colour(w.view, 5), ui::kMarkLowMonster);
    auto list = draw();
    EXPECT_GT(count_colour(list, ui::kMarkLowMonster), 0u);
    EXPECT_EQ(count_colour(list, ui::kMarkMonster), 0u);
    // 39 above: index 60, which gives experience here.
    w.view.own_level = 1;
    EXPECT_EQ(monster_mark_colour(w.view, 40), ui::kMarkMonster);
    rates[60] = 0.0f;
    EXPECT_EQ(monster_mark_colour(w.view, 40), ui::kMarkLowMonster);
    // A short table gives the ordinary colour.
    w.view.exp_rate_table = std::span<const float>(rates).first(10);
    EXPECT_EQ(monster_mark_colour(w.view, 40), ui::kMarkMonster);
    list = draw();
    EXPECT_GT(count_colour(list, ui::kMarkMonster), 0u);
}

TEST_F(MapDraw, MarksNearTheEdges) {
    // A 100 x 100 target showing the whole map: u = (x + 500) / 1000.
    const ui::UiRect target = ui::UiRect::from_xywh(0, 0, 100, 100);
    const ui::UiRect whole{0, 1, 0, 1, 1, 1};
    auto items_drawn = [&](float x) {
        const std::vector<math::Vec3> items{{x, 0, 600}};
        w.view.ground_items = items;
        w.view.position = {-9999, 0, -9999};  // the own mark stays out
        ui::UiDrawList list;
        draw_world_map_marks(list, w.state, w.view, w.fonts, target, whole, true);
        return count_colour(list, kMarkGround);
    };
    EXPECT_EQ(items_drawn(-500 + 940), 0u);  // 6 px from the right edge
    EXPECT_EQ(items_drawn(-500 + 60), 1u);   // 6 px from the left edge
    EXPECT_EQ(items_drawn(-500 + 939), 1u);
    EXPECT_EQ(items_drawn(-500 + 59), 0u);
}

TEST_F(MapDraw, RouteMarkHidesWhenTheTargetChanges) {
    w.state.open = true;
    w.state.route_mark_set = 1;
    w.state.route_mark_uv = {0.8f, 0.2f};
    w.state.route_mark_point = {300, 0, 840};
    w.view.movement_target = math::Vec3{300, 0, 840};
    EXPECT_EQ(count_triangles(draw(), kRouteRing), 64u);
    w.view.movement_target = math::Vec3{301, 0, 840};
    EXPECT_EQ(count_triangles(draw(), kRouteRing), 0u);
    EXPECT_EQ(w.state.route_mark_set, 1u);
    // Too near the character (under 18 texture pixels on both axes): hidden too.
    w.view.movement_target = math::Vec3{300, 0, 840};
    w.view.position = {305, 0, 845};
    EXPECT_EQ(count_triangles(draw(), kRouteRing), 0u);
}

TEST_F(MapDraw, TheWidgetNeverShowsMonstersDropsLabelsOrTheRoute) {
    const std::vector<math::Vec3> items{{10, 0, 610}};
    const std::vector<FieldCrow> field{{10, 2, false, {5, 0, 605}}};
    const std::vector<std::uint32_t> party{1, 2};
    const std::vector<PlayerInSight> players{{2, "Mate", {-5, 0, 600}}};
    w.view.ground_items = items;
    w.view.field_crows = field;
    w.view.party_ids = party;
    w.view.players = players;
    w.view.own_id = 1;
    w.state.checked_monsters = {10};
    w.state.route_mark_set = 1;
    w.state.route_mark_point = {300, 0, 840};
    w.state.route_mark_uv = world_to_map(*w.state.minimap, 300, 840);
    w.view.movement_target = w.state.route_mark_point;
    w.view.position = {0, 0, 600};
    const auto widget = draw();
    EXPECT_EQ(count_colour(widget, ui::kMarkMonster), 0u);
    EXPECT_EQ(count_colour(widget, kMarkGround), 0u);
    EXPECT_EQ(count_triangles(widget, kRouteRing), 0u);
    EXPECT_FALSE(has_text(widget, "Mate"));
    EXPECT_FALSE(has_text(widget, "Guide"));
    EXPECT_GT(count_colour(widget, kMarkParty), 0u);
    EXPECT_GT(count_colour(widget, ui::kMarkNpc), 0u);
    // The window shows them all.
    w.state.open = true;
    const auto window = draw();
    EXPECT_GT(count_colour(window, ui::kMarkMonster), 0u);
    EXPECT_GT(count_colour(window, kMarkGround), 0u);
    EXPECT_TRUE(has_text(window, "Mate"));
    EXPECT_TRUE(has_text(window, "Guide"));
}

// ---- The window ----

TEST_F(MapDraw, NoMinimapDrawsNothing) {
    w.state.minimap.reset();
    EXPECT_TRUE(draw().empty());
    w.state.open = true;
    EXPECT_TRUE(draw().empty());
}

TEST_F(MapDraw, PictureRoundedWithShadowUntilItFillsTheWindow) {
    w.state.open = true;
    auto list = draw(1280, 720);
    EXPECT_EQ(count_named(list, "mini_ab.png", true), 28u);
    EXPECT_EQ(count_colour(list, 0x70000000), 28u);
    EXPECT_EQ(count_named(list, "mini_ab.png", false), 0u);
    w.state.zoom = 16.0f / 9.0f;
    list = draw(1280, 720);
    EXPECT_EQ(count_named(list, "mini_ab.png", true), 0u);
    EXPECT_EQ(count_named(list, "mini_ab.png", false), 1u);
}

TEST_F(MapDraw, AViewNearAnEdgeSamplesOnlyThePicture) {
    w.state.open = true;
    w.state.minimap->uv_rect = {0.25f, 0.75f, 0.1f, 0.6f, 0.5f, 0.5f};
    for (MapUv c : {MapUv{0.02f, 0.5f}, MapUv{0.98f, 0.97f}, MapUv{0.5f, 0.01f}}) {
        w.state.view_centre = c;
        w.state.zoom = 3;
        for (const auto& cmd : draw(1280, 720)) {
            if (const auto* i = std::get_if<ui::ImageCmd>(&cmd); i && i->name == "mini_ab.png")
                for (const auto& uv : i->uv) {
                    EXPECT_GE(uv.x, 0.25f - 1e-6f);
                    EXPECT_LE(uv.x, 0.75f + 1e-6f);
                    EXPECT_GE(uv.y, 0.1f - 1e-6f);
                    EXPECT_LE(uv.y, 0.6f + 1e-6f);
                }
        }
    }
}

TEST_F(MapDraw, MonstersTabTexts) {
    w.enter({});
    w.state.open = true;
    w.state.panel_tab = 1;
    auto list = draw();
    EXPECT_TRUE(has_text(list, "Drops"));
    EXPECT_TRUE(has_text(list, "Select a monster to view drops."));
    EXPECT_FALSE(has_text(list, "<"));
    w.state.selected_monster = 11;
    list = draw();
    EXPECT_TRUE(has_text(list, "No drops listed in client data."));
    // A selected drop names the header.
    w.state.drop_items = {2};
    w.state.selected_drop = 2;
    list = draw();
    EXPECT_TRUE(has_text(list, "Sword"));
    EXPECT_FALSE(has_text(list, "Drops"));
}

TEST_F(MapDraw, LongTitleEndsInAnEllipsisAndNarrowWindowsShowThePinchHint) {
    w.maps.begin()->second.map_name = std::string(200, 'W');
    w.state.open = true;
    const auto list = draw(1280, 720);
    const auto t = texts_of(list);
    const auto title = std::find_if(t.begin(), t.end(), [](const std::string& s) { return s.starts_with("WWW"); });
    ASSERT_NE(title, t.end());
    EXPECT_TRUE(title->ends_with("\xE2\x80\xA6"));
    EXPECT_TRUE(has_text(list, "Scroll to zoom  \xC2\xB7  Drag to pan  \xC2\xB7  Click to move"));
    EXPECT_TRUE(has_text(draw(480, 720), "Pinch to zoom  \xC2\xB7  Drag to pan  \xC2\xB7  Tap to move"));
}

TEST_F(MapDraw, PopupScaleAndTop) {
    float drawn_scale = 0, drawn_y = 0;
    ui::UiPoint size1{100, 40};
    w.view.handoffs.item_tooltip = [&](std::uint32_t) -> std::optional<ItemTooltip> {
        ItemTooltip t;
        t.measure = [&](float s) { return ui::UiPoint{size1.x * s, size1.y * s}; };
        t.draw = [&](ui::UiDrawList&, float, float y, float s) { drawn_scale = s, drawn_y = y; };
        return t;
    };
    w.state.open = true;
    w.state.drop_popup_open = true;
    w.state.selected_drop = 1;
    auto list = draw(1280, 720);
    EXPECT_FLOAT_EQ(drawn_scale, 1.35f);
    EXPECT_FLOAT_EQ(drawn_y, (720 - 54) / 2.0f);
    EXPECT_TRUE(has_text(list, "Item details \xC2\xB7 tap anywhere to close"));
    size1 = {100, 700};
    list = draw(1280, 720);
    EXPECT_FLOAT_EQ(drawn_scale, 655.0f / 700);
    EXPECT_FLOAT_EQ(drawn_y, 50);
}

// ---- The widget ----

TEST_F(MapDraw, WidgetStopsScrollingAtTheMapEdge) {
    w.view.position = {-500, 0, 1000};  // the map's top-left corner
    const auto list = draw();
    const ui::SidePanelLayout p = minimap_widget_layout(w.state, w.view, 1280, 720);
    // The picture's texture rectangle starts at the map's corner.
    const ui::TriangleCmd* pic = nullptr;
    for (const auto& c : list)
        if (const auto* t = std::get_if<ui::TriangleCmd>(&c); t && t->name == "mini_ab.png") pic = pic ? pic : t;
    ASSERT_TRUE(pic);
    float umin = 9, vmin = 9;
    for (const auto& c : list)
        if (const auto* t = std::get_if<ui::TriangleCmd>(&c); t && t->name == "mini_ab.png")
            for (const auto& uv : t->uv) umin = std::min(umin, uv.x), vmin = std::min(vmin, uv.y);
    EXPECT_NEAR(umin, 0.0f, 1e-5);  // uL held at 0
    EXPECT_NEAR(vmin, 0.0f, 1e-5);  // vT held at 0
    // At the opposite corner: uL at 0.68, vT at 1 - vs.
    w.view.position = {500, 0, 200};
    float umax = -9, vmax = -9;
    for (const auto& c : draw())
        if (const auto* t = std::get_if<ui::TriangleCmd>(&c); t && t->name == "mini_ab.png")
            for (const auto& uv : t->uv) umax = std::max(umax, uv.x), vmax = std::max(vmax, uv.y);
    EXPECT_NEAR(umax, 1.0f, 1e-5);
    EXPECT_NEAR(vmax, 1.0f, 1e-5);
    w.view.position = {-500, 0, 1000};
    // The character's ring sits left of the panel's centre.
    for (const auto& c : list) {
        if (const auto* t = std::get_if<ui::TriangleCmd>(&c); t && t->colour == kOwnRing) {
            EXPECT_LT(t->points[1].x, p.panel.left + p.panel.width / 2 - 20);
        }
    }
    // In the middle of the map it is centred.
    w.view.position = {0, 0, 600};
    const auto mid = draw();
    float x = 0;
    int n = 0;
    for (const auto& c : mid)
        if (const auto* t = std::get_if<ui::TriangleCmd>(&c); t && t->colour == kOwnRing) x += t->points[1].x, ++n;
    ASSERT_GT(n, 0);
    EXPECT_NEAR(x / n, p.panel.left + p.panel.width / 2, 1.0f);
}

TEST_F(MapDraw, CollapsedWidgetKeepsHeaderToggleAndStatusRow) {
    settings::HudSettings hud;
    hud.options.mini_map_small = true;
    w.view.hud_settings = &hud;
    const auto list = draw();
    EXPECT_EQ(count_named(list, "mini_ab.png", true), 0u);
    EXPECT_EQ(count_colour(list, kOwnRing), 0u);
    EXPECT_TRUE(has_text(list, "Test Field"));
    EXPECT_TRUE(has_text(list, "10, 8"));
    bool collapsed_icon = false;
    for (const auto& c : list)
        if (const auto* i = std::get_if<ui::ImageCmd>(&c); i && i->name == "@hud-mini.png")
            collapsed_icon = i->uv[0].x == 0.4f;
    EXPECT_TRUE(collapsed_icon);
    EXPECT_EQ(count_named(list, "@screenshot.png", false), 1u);
}

TEST_F(MapDraw, HeaderNameAndBadge) {
    const auto plain = draw();
    const ui::SidePanelLayout p = minimap_widget_layout(w.state, w.view, 1280, 720);
    const ui::TextCmd* name = find_text(plain, "Test Field");
    ASSERT_TRUE(name);
    EXPECT_FLOAT_EQ(name->x, p.title_bar.left + 0.45f * p.title_bar.height);
    // A region owner whose badge image is not registered: the dark brown placeholder.
    ui::ClubBadgeRegistry badges;
    w.view.club_badges = &badges;
    w.view.region_owner_club = 42;
    w.view.region_owner_name = "Owls";
    const auto with_badge = draw();
    EXPECT_EQ(count_colour(with_badge, 0xFF3A3024), 1u);
    const ui::TextCmd* moved = find_text(with_badge, "Test Field");
    ASSERT_TRUE(moved);
    EXPECT_FLOAT_EQ(moved->x, p.title_bar.left + 0.4f * p.title_bar.height + 16 + 5);
    // Hovering the badge shows the owner's name.
    EXPECT_FALSE(has_text(with_badge, "Owls"));
    const float bx = p.title_bar.left + 0.4f * p.title_bar.height;
    EXPECT_TRUE(has_text(draw(1280, 720, {bx + 3, p.title_bar.top + p.title_bar.height / 2}), "Owls"));
}

TEST_F(MapDraw, StatusRowTexts) {
    const auto list = draw();
    EXPECT_TRUE(has_text(list, "\xE2\x80\x94 FPS"));
    EXPECT_TRUE(has_text(list, "\xE2\x80\x94 ms"));
    w.view.frames_per_second = 60;
    w.view.round_trip_ms = 45;
    EXPECT_TRUE(has_text(draw(), "60 FPS"));
    EXPECT_TRUE(has_text(draw(), "45 ms"));
    EXPECT_EQ(signal_bars(std::nullopt), 0);
    EXPECT_EQ(signal_bars(80), 3);
    EXPECT_EQ(signal_bars(150), 2);
    EXPECT_EQ(signal_bars(300), 1);
    EXPECT_EQ(signal_bars(301), 0);
    // The screenshot button is left out of the captured frame only.
    bool captured = true;
    w.view.screenshot_requested = &captured;
    EXPECT_EQ(count_named(draw(), "@screenshot.png", false), 0u);
    captured = false;
    EXPECT_EQ(count_named(draw(), "@screenshot.png", false), 1u);
}

TEST_F(MapDraw, WirelessLinkAndBatteryFromTheDeviceStatus) {
    platform::DeviceQueries queries;
    queries.route_interface = [](std::uint32_t) { return std::optional<std::string>("wlan0"); };
    queries.interface_kind = [](const std::string&) { return std::optional(platform::InterfaceKind::wireless); };
    platform::DeviceStatusMonitor monitor({2, 0, platform::kLinkOffline}, queries);
    w.view.device_status = &monitor;
    w.view.round_trip_ms = 120;  // two bars
    (void)draw();  // starts the monitor
    ASSERT_TRUE(monitor.wait_for_polls(1, std::chrono::seconds(10)));
    const auto items = minimap_status_items(w.view);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_FLOAT_EQ(items[1].icons[0].uv.left, 6.0f / 8);
    // This platform reads no battery: the no-battery icon alone.
    EXPECT_FALSE(items[2].long_text);
    EXPECT_FLOAT_EQ(items[2].icons[0].uv.left, 0.75f);
    EXPECT_FLOAT_EQ(items[2].icons[0].size, 18);
}

TEST_F(MapDraw, NarrowPanelsUseCompactTextsAndKeepGaps) {
    w.view.frames_per_second = 144;
    w.view.round_trip_ms = 999;
    const auto wide = draw(1280, 720);
    EXPECT_TRUE(has_text(wide, "144 FPS"));
    const auto narrow = draw(200, 720);
    EXPECT_TRUE(has_text(narrow, "144"));
    EXPECT_TRUE(has_text(narrow, "999ms"));
    // Items never closer than 4 px: the network icon starts at least 4 px after the frame-rate text ends.
    const ui::TextCmd* fps = find_text(narrow, "144");
    ASSERT_TRUE(fps);
    float net_icon = 0;
    for (const auto& c : narrow)
        if (const auto* i = std::get_if<ui::ImageCmd>(&c); i && i->name == "@map-performance.png" && i->uv[0].x == 0.5f)
            net_icon = i->corners[0].x;
    const float fps_width = [&] {
        auto held = w.fonts.hold();
        return static_cast<float>(ui::measure_ui_text(*held, fps->style, "144").width);
    }();
    EXPECT_GE(net_icon - (fps->x + fps_width), 4.0f - 1e-3f);
}

// ---- Field art ----

TEST(FieldArt, IconRectanglesAndSizes) {
    struct Case {
        std::uint32_t n;
        float left, top;
    } cases[] = {{0, 44, 44}, {24, 1001, 1001}, {4, 1001, 44}, {6, 285, 285}};
    for (const Case& c : cases) {
        const ui::UiRect uv = ui::field_icon_uv(c.n);
        EXPECT_FLOAT_EQ(uv.left, c.left / 1254) << c.n;
        EXPECT_FLOAT_EQ(uv.top, c.top / 1254) << c.n;
        EXPECT_FLOAT_EQ(uv.width, 208.0f / 1254) << c.n;
    }
    ui::FontCell fonts{test::builtin_font_system()};
    struct Size {
        float height;
        bool caption;
        float side;
    } sizes[] = {{30, true, 22}, {30, false, 23}, {12, true, 12}, {12, false, 12}};
    for (const Size& s : sizes) {
        ui::UiDrawList list;
        ui::draw_field_icon_label(list, fonts, ui::UiRect::from_xywh(10, 10, 200, s.height), 3, s.caption ? "Revive" : "",
                              0xFFFFFFFF);
        const auto& icon = std::get<ui::ImageCmd>(list.at(0));
        EXPECT_FLOAT_EQ(icon.corners[1].x - icon.corners[0].x, s.side);
        EXPECT_EQ(list.size(), s.caption ? 2u : 1u);
    }
}

// ---- Wear preview ----

TEST(WearPreview, Layouts) {
    const WearPreviewLayout l = wear_preview_layout(1280, 720, false);
    EXPECT_FLOAT_EQ(l.panel.left, 320);
    EXPECT_FLOAT_EQ(l.panel.top, 100);
    EXPECT_FLOAT_EQ(l.panel.width, 640);
    EXPECT_FLOAT_EQ(l.panel.height, 520);
    EXPECT_FLOAT_EQ(l.close_button.left, 916);
    EXPECT_FLOAT_EQ(l.close_button.top, 105);
    EXPECT_FLOAT_EQ(l.close_button.width, 38);
    EXPECT_FLOAT_EQ(l.close_button.height, 36);
    EXPECT_NEAR(l.slots[1].top - l.slots[0].top, 41.636f, 1e-3);
    EXPECT_FLOAT_EQ(l.slots[0].width, 268.8f);
    EXPECT_FLOAT_EQ(l.slots[0].left, 681.2f);
    EXPECT_FLOAT_EQ(l.slots[0].top, 152);
    EXPECT_FLOAT_EQ(l.preview.left, 330);
    EXPECT_FLOAT_EQ(l.preview.top, 152);
    EXPECT_FLOAT_EQ(l.preview.width, 341.2f);
    EXPECT_FLOAT_EQ(l.preview.height, 406);
    EXPECT_FLOAT_EQ(l.turn_left.top, 564);
    EXPECT_FLOAT_EQ(l.turn_left.width, 44);
    EXPECT_FLOAT_EQ(l.turn_left.left, 426.6f);
    EXPECT_FLOAT_EQ(l.turn_right.left, 530.6f);
    EXPECT_EQ(l.text_size, 10u);

    const WearPreviewLayout t = wear_preview_layout(1280, 720, true);
    EXPECT_FLOAT_EQ(t.panel.left, 256);
    EXPECT_FLOAT_EQ(t.panel.top, 48);
    EXPECT_FLOAT_EQ(t.panel.width, 768);
    EXPECT_FLOAT_EQ(t.panel.height, 624);
    EXPECT_NEAR(t.slots[1].top - t.slots[0].top, 50.25f, 0.01f);
    EXPECT_FLOAT_EQ(t.turn_left.width, 52.8f);
    EXPECT_EQ(t.text_size, 12u);

    const WearPreviewLayout s = wear_preview_layout(1024, 400, false);
    EXPECT_FLOAT_EQ(s.panel.left, 192);
    EXPECT_FLOAT_EQ(s.panel.top, 8);
    EXPECT_FLOAT_EQ(s.panel.width, 640);
    EXPECT_FLOAT_EQ(s.panel.height, 384);
    EXPECT_NEAR(s.slots[1].top - s.slots[0].top, 29.27f, 1e-2);
}

TEST(WearPreview, SetsMarkTheSlotsTheirMembersFill) {
    rules::ItemTable items;
    auto add = [&](std::uint32_t id, std::uint32_t type, std::uint32_t part, std::uint32_t class_mask, std::string name) {
        rules::ItemData d;
        d.id = id;
        d.item_type = type;
        d.is_equipment = 1;
        d.equip_kind = part;
        d.class_mask = class_mask;
        d.wear_item_id = id + 1000;
        d.name = std::move(name);
        return &items.insert(id, d);
    };
    add(1, 0, 0, 0x1, "Helmet");
    add(2, 0, 5, 0x1, "Sword");
    add(3, 0, 0, 0x2, "Other class helmet");
    add(4, 0, 8, 0x1, "Part 8");
    add(50, kSetItemType, 0, 0, "Set")->box_items = {{1, 1}, {2, 1}, {99, 1}};
    add(51, kSetItemType, 0, 0, "Empty set")->box_items = {{3, 1}, {4, 1}};
    WearPreviewView view;
    view.items = &items;
    view.own_class_bit = 0x1;
    using Pairs = std::vector<std::pair<std::uint64_t, std::uint32_t>>;
    EXPECT_EQ(item_wear_slots(view, 50), (Pairs{{0, 1001}, {5, 1002}}));
    EXPECT_TRUE(item_wear_slots(view, 51).empty());
    EXPECT_TRUE(item_wear_slots(view, 3).empty());
    EXPECT_TRUE(item_wear_slots(view, 4).empty());
    EXPECT_TRUE(item_wear_slots(view, 777).empty());
    EXPECT_EQ(item_wear_slots(view, 2), (Pairs{{5, 1002}}));
    // The same slots as bits.
    EXPECT_EQ(item_wear_slot_mask(view, 50), (std::uint64_t{1} << 0) | (std::uint64_t{1} << 5));
    EXPECT_EQ(item_wear_slot_mask(view, 2), std::uint64_t{1} << 5);
    EXPECT_EQ(item_wear_slot_mask(view, 51), 0u);
    EXPECT_EQ(item_wear_slot_mask(view, 777), 0u);

    // Drawn: Head and Weapon are marked in gold, the others not; the box says "Loading…".
    ui::FontCell fonts{test::builtin_font_system()};
    WearPreviewState state;
    EXPECT_TRUE(draw_wear_preview(state, view, fonts, 1280, 720).empty());
    state.open = true;
    state.item_id = 50;
    const auto list = draw_wear_preview(state, view, fonts, 1280, 720);
    std::vector<std::string> marked;
    for (const auto& c : list)
        if (const auto* t = std::get_if<ui::TextCmd>(&c); t && t->colour == 0xFFD5B479) marked.emplace_back(t->text);
    EXPECT_EQ(marked, (std::vector<std::string>{"ITEM PREVIEW", "Head", "Weapon"}));
    EXPECT_TRUE(has_text(list, "Loading\xE2\x80\xA6"));
    EXPECT_EQ(count_named(list, "@wear-preview", false), 0u);
    state.render_state = 1;
    EXPECT_EQ(count_named(draw_wear_preview(state, view, fonts, 1280, 720), "@wear-preview", false), 1u);
}

}  // namespace
}  // namespace vanto::worldmap
