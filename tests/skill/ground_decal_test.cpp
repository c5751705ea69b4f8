// Flat shapes laid on the ground through the interface list: the decal's grid
// by radius, what is left out, cells behind the camera, and the polygon's
// fan and edges.
#include "game/game_state.hpp"
#include "skill/ground_decal.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <variant>
#include <vector>

namespace vanto::skill {
namespace ground_decal_test {

// Row vectors as the renderer's: x and z straight to the screen, clip w 1.
math::Mat4 flat_view() {
    math::Mat4 m;
    m.m[0][0] = 0.01f;
    m.m[2][1] = 0.01f;
    m.m[3][3] = 1.0f;
    return m;
}

// Clip w = x: points at x <= 0.001 lie behind the camera.
math::Mat4 behind_below_x() {
    math::Mat4 m;
    m.m[2][0] = 0.01f;
    m.m[1][1] = 0.01f;
    m.m[0][3] = 1.0f;
    return m;
}

struct Counts {
    std::size_t triangles = 0, textured = 0, quads = 0;
};
Counts count(const ui::UiDrawList& list) {
    Counts c;
    for (const ui::UiDrawCmd& cmd : list) {
        if (const auto* t = std::get_if<ui::TriangleCmd>(&cmd)) {
            ++c.triangles;
            if (!t->name.empty()) ++c.textured;
        } else if (std::holds_alternative<ui::ImageCmd>(cmd)) {
            ++c.quads;
        }
    }
    return c;
}

class Decal : public testing::Test {
protected:
    game::GameState state;  // no navigation mesh: the ground is the reference height
    ui::UiDrawList list;
};

TEST_F(Decal, GridGrowsWithTheRadius) {
    struct Case {
        float radius;
        std::size_t cells;
    };
    for (const Case c : {Case{14, 4}, Case{15, 16}, Case{40, 16}, Case{41, 64}, Case{0.5f, 4}}) {
        SCOPED_TRACE(c.radius);
        list.clear();
        draw_ground_decal(state, list, flat_view(), 800, 600, {0, 0, 0}, c.radius, "@aim-range.png", 0xFFFFFFFF, 0);
        EXPECT_EQ(count(list).textured, 2 * c.cells);
        EXPECT_EQ(list.size(), 2 * c.cells);
    }
}

TEST_F(Decal, CoversTheSquareOnceWithTheSprite) {
    draw_ground_decal(state, list, flat_view(), 800, 600, {10, 0, 20}, 14, "@aim-lock.png", 0x80FF0000, 0);
    ASSERT_EQ(list.size(), 8u);
    const auto& first = std::get<ui::TriangleCmd>(list.front());
    EXPECT_EQ(first.name, "@aim-lock.png");
    EXPECT_EQ(first.colour, 0x80FF0000u);
    // Row 0, column 0 at (cx - r, cz - r); texture corner (0, 0) then (0.5, 0) and (0.5, 0.5).
    EXPECT_FLOAT_EQ(first.points[0].x, (-0.04f * 0.5f + 0.5f) * 800);
    EXPECT_FLOAT_EQ(first.points[0].y, (0.5f - 0.06f * 0.5f) * 600);
    EXPECT_EQ(first.uv[0], (ui::UiPoint{0, 0}));
    EXPECT_EQ(first.uv[1], (ui::UiPoint{0.5f, 0}));
    EXPECT_EQ(first.uv[2], (ui::UiPoint{0.5f, 0.5f}));
    const auto& last = std::get<ui::TriangleCmd>(list.back());
    EXPECT_EQ(last.uv[1], (ui::UiPoint{1, 1}));
    // A quarter turn puts row 0, column 0 at (cx + r, cz - r).
    list.clear();
    draw_ground_decal(state, list, flat_view(), 800, 600, {10, 0, 20}, 14, "@aim-lock.png", 0x80FF0000,
                      std::numbers::pi_v<float> / 2.0f);
    EXPECT_NEAR(std::get<ui::TriangleCmd>(list.front()).points[0].x, (0.24f * 0.5f + 0.5f) * 800, 1e-3);
}

TEST_F(Decal, TransparentOrEmptyDrawsNothing) {
    draw_ground_decal(state, list, flat_view(), 800, 600, {0, 0, 0}, 20, "@aim-range.png", 0x00FFFFFF, 0);
    draw_ground_decal(state, list, flat_view(), 800, 600, {0, 0, 0}, 0, "@aim-range.png", 0xFFFFFFFF, 0);
    draw_ground_decal(state, list, flat_view(), 800, 600, {0, 0, 0}, -3, "@aim-range.png", 0xFFFFFFFF, 0);
    draw_ground_decal(state, list, flat_view(), 800, 600, {0, 0, 0}, std::nanf(""), "@aim-range.png", 0xFFFFFFFF, 0);
    EXPECT_TRUE(list.empty());
}

TEST_F(Decal, KeepsOnlyCellsWhollyInFront) {
    // Radius 14 around x 5: columns at x -9, 5 and 19; only the cells between 5 and 19 are in front.
    draw_ground_decal(state, list, behind_below_x(), 800, 600, {5, 0, 0}, 14, "@aim-range.png", 0xFFFFFFFF, 0);
    EXPECT_EQ(list.size(), 4u);
    for (const ui::UiDrawCmd& cmd : list)
        for (const ui::UiPoint& p : std::get<ui::TriangleCmd>(cmd).points) EXPECT_TRUE(std::isfinite(p.x));
}

TEST_F(Decal, PolygonFanAndEdges) {
    const std::vector<math::Vec3> square{{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};
    const std::vector<math::Vec3> two{{0, 0, 0}, {10, 0, 0}};
    struct Case {
        const char* what;
        const std::vector<math::Vec3>* points;
        std::uint32_t fill, edge;
        std::size_t triangles, quads;
    };
    const Case cases[] = {
        {"fill and edges", &square, 0x40FFFFFF, 0xFF000000, 2, 4},
        {"fill alpha 0: edges only", &square, 0x00FFFFFF, 0xFF000000, 0, 4},
        {"edge alpha 0: the fan only", &square, 0x40FFFFFF, 0x00000000, 2, 0},
        {"two points: both edges, no fill", &two, 0x40FFFFFF, 0xFF000000, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        list.clear();
        draw_ground_polygon(list, flat_view(), 800, 600, *c.points, c.fill, c.edge, 4);
        const Counts n = count(list);
        EXPECT_EQ(n.triangles, c.triangles);
        EXPECT_EQ(n.textured, 0u);
        EXPECT_EQ(n.quads, c.quads);
    }
}

TEST_F(Decal, EdgeIsAQuadOfTheWidthAcrossTheSegment) {
    const std::vector<math::Vec3> two{{0, 0, 0}, {10, 0, 0}};
    draw_ground_polygon(list, flat_view(), 800, 600, two, 0, 0xFF112233, 4);
    ASSERT_EQ(list.size(), 2u);
    const auto& q = std::get<ui::ImageCmd>(list.front());
    EXPECT_TRUE(q.name.empty());
    EXPECT_EQ(q.colour, 0xFF112233u);
    // A horizontal segment on screen: its corners 2 pixels above and below.
    EXPECT_FLOAT_EQ(std::abs(q.corners[0].y - q.corners[3].y), 4.0f);
    // In the rectangle's own corner order (top-left first, clockwise on the
    // screen): the renderer drops quads wound the other way.
    EXPECT_LT(q.corners[0].y, q.corners[3].y);
    EXPECT_LT(q.corners[1].y, q.corners[2].y);
    EXPECT_FLOAT_EQ(q.corners[1].x - q.corners[0].x, 0.05f * 800);
}

TEST_F(Decal, PolygonSkipsPointsBehindTheCamera) {
    // x 0 lies behind: the first point invalid means no fan, and no edge touching it.
    const std::vector<math::Vec3> tri{{0, 0, 0}, {10, 0, 0}, {10, 0, 10}};
    draw_ground_polygon(list, behind_below_x(), 800, 600, tri, 0x40FFFFFF, 0xFF000000, 2);
    const Counts n = count(list);
    EXPECT_EQ(n.triangles, 0u);
    EXPECT_EQ(n.quads, 1u);
    // Coincident points on screen give no edge.
    list.clear();
    const std::vector<math::Vec3> same{{1, 0, 1}, {1, 0, 1}};
    draw_ground_polygon(list, flat_view(), 800, 600, same, 0, 0xFF000000, 2);
    EXPECT_TRUE(list.empty());
}

}  // namespace ground_decal_test
}  // namespace vanto::skill
