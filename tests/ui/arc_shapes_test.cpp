// Rounded rectangles, chips, shades, rings and the world map's drawing pieces.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "ui/arc.hpp"
#include "ui/arc_map_pieces.hpp"
#include "ui_draw_fixture.hpp"

namespace vanto::ui {
namespace {

std::size_t count_of_triangles(const UiDrawList& list) {
    return static_cast<std::size_t>(
        std::ranges::count_if(list, [](const UiDrawCmd& c) { return std::holds_alternative<TriangleCmd>(c); }));
}

bool any_nan(const UiDrawList& list) {
    for (const UiDrawCmd& c : list)
        if (const auto* t = std::get_if<TriangleCmd>(&c))
            for (int i = 0; i < 3; ++i)
                if (std::isnan(t->points[i].x) || std::isnan(t->points[i].y) || std::isnan(t->uv[i].x) ||
                    std::isnan(t->uv[i].y))
                    return true;
    return false;
}

TEST(RoundedShapes, OutlineHasTwentyEightPointsWhateverTheRadius) {
    const UiRect r = UiRect::from_xywh(10, 20, 40, 20);
    struct Case {
        float radius;
        float effective;  // the clamped radius: distance of the first point from the left edge's corner
    } cases[] = {{0, 0}, {-5, 0}, {4, 4}, {10, 10}, {100, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radius);
        const auto p = rounded_rect_points(r, c.radius);
        ASSERT_EQ(p.size(), 28u);
        // The first point lies on the left edge, r below the top; the seventh on the top edge.
        EXPECT_NEAR(p[0].x, 10, 1e-4);
        EXPECT_NEAR(p[0].y, 20 + c.effective, 1e-4);
        EXPECT_NEAR(p[6].y, 20, 1e-4);
        EXPECT_NEAR(p[6].x, 10 + c.effective, 1e-4);
        // The last point of the outline closes on the left edge above the bottom-left corner.
        EXPECT_NEAR(p[27].x, 10, 1e-4);
        EXPECT_NEAR(p[27].y, 40 - c.effective, 1e-4);
    }
    // A radius above half the smaller side makes a pill: both ends are half circles.
    const auto pill = rounded_rect_points(r, 50);
    EXPECT_NEAR(pill[7].x - pill[6].x, 20, 1e-4);   // the top edge between the half circles
    EXPECT_NEAR(pill[14].y - pill[13].y, 0, 1e-4);  // no straight right edge left
}

TEST(RoundedShapes, TriangleCounts) {
    UiDrawList fill, stroke, ring, chip;
    fill_rounded_rect(fill, "tex.png", UiRect::from_xywh(0, 0, 50, 30), kFullTextureRect, 6, 0xFFFFFFFF);
    stroke_rounded_rect(stroke, UiRect::from_xywh(0, 0, 50, 30), 6, 1, 0xFFFFFFFF);
    append_arc_points(ring, 10, 10, 8, 2, 0xFFFFFFFF);
    draw_toggle_chip(chip, UiRect::from_xywh(0, 0, 100, 30), true);
    EXPECT_EQ(count_of_triangles(fill), 28u);
    EXPECT_EQ(count_of_triangles(stroke), 56u);
    EXPECT_EQ(count_of_triangles(ring), 64u);
    EXPECT_EQ(count_of_triangles(chip), 28u + 28u + 56u);
    // Every triangle of a textured fan carries the name; strokes are untextured.
    for (const auto& c : fill) EXPECT_EQ(std::get<TriangleCmd>(c).name, "tex.png");
    for (const auto& c : stroke) EXPECT_TRUE(std::get<TriangleCmd>(c).name.empty());
    // The chip: shadow 1.5 px lower, then the body colour for "on".
    EXPECT_EQ(std::get<TriangleCmd>(chip[0]).colour, 0x50000000u);
    EXPECT_EQ(std::get<TriangleCmd>(chip[28]).colour, 0xE83B3020u);
    EXPECT_FLOAT_EQ(std::get<TriangleCmd>(chip[0]).points[0].y, std::get<TriangleCmd>(chip[28]).points[0].y + 1.5f);
}

TEST(RoundedShapes, StrokeAsWideAsTheRadiusHasSquareInnerCorners) {
    UiDrawList list;
    stroke_rounded_rect(list, UiRect::from_xywh(0, 0, 40, 40), 4, 5, 0xFFFFFFFF);
    // The inner point of each band's second triangle: all seven of the top-left corner are (5, 5).
    for (int i = 1; i <= 6; ++i) {
        const auto& t = std::get<TriangleCmd>(list[2 * (i - 1) + 1]);
        EXPECT_NEAR(t.points[1].x, 5, 1e-4);
        EXPECT_NEAR(t.points[1].y, 5, 1e-4);
    }
}

TEST(RoundedShapes, ZeroSizedFillsGiveNoNaN) {
    UiDrawList list;
    fill_rounded_rect(list, "t", UiRect::from_xywh(5, 5, 0, 10), kFullTextureRect, 4, 0xFFFFFFFF);
    fill_rounded_rect(list, "t", UiRect::from_xywh(5, 5, 10, 0), kFullTextureRect, 4, 0xFFFFFFFF);
    EXPECT_EQ(list.size(), 56u);
    EXPECT_FALSE(any_nan(list));
}

TEST(RoundedShapes, FillMapsTheTextureRectangle) {
    UiDrawList list;
    fill_rounded_rect(list, "t", UiRect::from_xywh(100, 100, 200, 100), UiRect{0.25f, 0.75f, 0.5f, 1.0f, 0.5f, 0.5f}, 0,
                      0xFFFFFFFF);
    float umin = 9, umax = -9, vmin = 9, vmax = -9;
    for (const auto& c : list)
        for (const auto& uv : std::get<TriangleCmd>(c).uv) {
            umin = std::min(umin, uv.x), umax = std::max(umax, uv.x);
            vmin = std::min(vmin, uv.y), vmax = std::max(vmax, uv.y);
        }
    EXPECT_NEAR(umin, 0.25f, 1e-5);
    EXPECT_NEAR(umax, 0.75f, 1e-5);
    EXPECT_NEAR(vmin, 0.5f, 1e-5);
    EXPECT_NEAR(vmax, 1.0f, 1e-5);
}

TEST(RoundedShapes, VerticalShadeBands) {
    struct Case {
        float top, bottom, a0, a1;
        std::vector<std::uint32_t> alphas;
    } cases[] = {
        {10, 11, 0, 1, {127}},                   // under 2 px: one band at the middle alpha
        {0, 8, 0, 1, {31, 95, 159, 223}},        // four 2-px bands
        {0, 8, -1, 2, {0, 31, 223, 255}},        // clamped band by band
        {0.5f, 4.4f, 1, 0, {127}},               // edges rounded half away from zero: 1..4, one band
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bottom);
        UiDrawList list;
        fill_vertical_shade(list, UiRect{0, 30, c.top, c.bottom, 30, c.bottom - c.top}, c.a0, c.a1);
        ASSERT_EQ(list.size(), c.alphas.size());
        for (std::size_t i = 0; i < list.size(); ++i) {
            const auto& q = std::get<ImageCmd>(list[i]);
            EXPECT_EQ(q.colour >> 24, c.alphas[i]);
            EXPECT_EQ(q.colour & 0xFFFFFF, 0x06080Bu);
        }
    }
    UiDrawList list;
    fill_vertical_shade(list, UiRect{0, 30, 0.5f, 4.4f, 30, 3.9f}, 1, 0);
    EXPECT_EQ(std::get<ImageCmd>(list.front()).corners[0].y, 1.0f);
    EXPECT_EQ(std::get<ImageCmd>(list.back()).corners[2].y, 4.0f);
}

class MapPieces : public ::testing::Test {
protected:
    test::TenPxFonts fonts;
    UiConfig config;
    std::vector<UiRect> placed;
    const UiRect view = UiRect::from_xywh(0, 0, 400, 300);
};

TEST_F(MapPieces, PillButtonCentresShortLabelsAndInsetsLongRooms) {
    UiDrawList narrow, wide;
    draw_pill_button(narrow, fonts.cell, UiRect::from_xywh(0, 0, 60, 30), "ab", true);
    draw_pill_button(wide, fonts.cell, UiRect::from_xywh(0, 0, 200, 30), "ab", false);
    const auto& t1 = test::text_at(narrow, narrow.size() - 1);
    const auto& t2 = test::text_at(wide, wide.size() - 1);
    const std::size_t style = fonts.style(10);
    const float lw = [&] {
        auto held = fonts.cell.hold();
        return static_cast<float>(measure_ui_text(*held, style, "ab").width);
    }();
    EXPECT_EQ(t1.x, std::floor((60 - lw) / 2));
    EXPECT_EQ(t2.x, 10.0f);
    EXPECT_EQ(t1.y, 9.0f);  // floor((30 - 12) / 2)
    EXPECT_EQ(t1.colour, 0xFFD5B479u);
    EXPECT_EQ(t2.colour, 0xFFE9E4D8u);
    EXPECT_EQ(std::get<TriangleCmd>(narrow[0]).colour, 0xF03A2F20u);
    EXPECT_EQ(std::get<TriangleCmd>(wide[0]).colour, 0xE01D232Bu);
}

TEST_F(MapPieces, TwoLabelsAtOnePlaceDrawOnlyTheFirst) {
    UiDrawList list;
    const MapMarkContext client{config, fonts.cell};
    draw_map_monster_icons(list, client, 100, 100, kMarkNpc, 5, "Alpha", placed, view);
    draw_map_monster_icons(list, client, 100, 100, kMarkNpc, 5, "Beta", placed, view);
    std::vector<std::string> texts;
    for (const auto& c : list)
        if (const auto* t = std::get_if<TextCmd>(&c)) texts.emplace_back(t->text);
    EXPECT_EQ(texts, std::vector<std::string>{"Alpha"});
    EXPECT_EQ(placed.size(), 1u);
    // Far enough apart, both stand.
    draw_map_monster_icons(list, client, 300, 200, kMarkNpc, 5, "Gamma", placed, view);
    EXPECT_EQ(placed.size(), 2u);
}

TEST_F(MapPieces, MarksWithoutAnIconFallBackToShapes) {
    UiDrawList small, large, none;
    const MapMarkContext client{config, fonts.cell};
    draw_map_monster_icons(small, client, 50, 50, 0xFFFFDA75, 2.8f, std::nullopt, placed, view);
    draw_map_monster_icons(large, client, 50, 50, kMarkGate, 5, std::nullopt, placed, view);
    draw_map_monster_icons(none, client, 50, 50, kMarkGate, 0, std::nullopt, placed, view);
    EXPECT_EQ(std::get<ImageCmd>(small.at(0)).colour, 0xFFFFDA75u);  // bordered square
    EXPECT_EQ(count_of_triangles(large), 2u * 28u);                 // two discs
    EXPECT_EQ(std::get<TriangleCmd>(large.back()).colour, kMarkGate);
    EXPECT_TRUE(none.empty());
    // With the control configured the icon is its sprite, white.
    ControlCfg gate;
    gate.texture = "icons.png";
    gate.rect = UiRect::from_xywh(0, 0, 16, 16);
    config["MAP_WINDOW_MONSTER_ICON_GATE"] = gate;
    UiDrawList icon;
    draw_map_monster_icons(icon, client, 50, 50, kMarkGate, 5, std::nullopt, placed, view);
    ASSERT_EQ(icon.size(), 1u);
    EXPECT_EQ(test::image_at(icon, 0).name, "icons.png");
    EXPECT_FLOAT_EQ(test::image_at(icon, 0).corners[0].x, 50 - 7.25f);
}

TEST_F(MapPieces, RowWidths) {
    const std::vector<MapRow> rows = {{{10, 20}, std::nullopt, std::nullopt},
                                      {{10}, std::string("abcd"), std::string("ab")},
                                      {{}, std::string("abcd"), std::nullopt}};
    const std::size_t style = fonts.style(9);
    const auto full = measure_map_rows(rows, fonts.cell, style, false);
    const auto shortened = measure_map_rows(rows, fonts.cell, style, true);
    EXPECT_FLOAT_EQ(full[0], 32);
    EXPECT_FLOAT_EQ(full[1], 10 + 40 + 4);
    EXPECT_FLOAT_EQ(shortened[1], 10 + 20 + 4);
    EXPECT_FLOAT_EQ(full[2], 44);
}

}  // namespace
}  // namespace vanto::ui
