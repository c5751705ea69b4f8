#include "land/navi.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <fmt/core.h>

#include "sample/sample_maps.hpp"
#include "support/result.hpp"
#include "support/serial_writer.hpp"

namespace vanto::land {
namespace navi_test {

using sample::NavSection;
using sample::NavSectionCell;
using Bytes = std::vector<std::uint8_t>;
using V3 = std::array<float, 3>;
using Tri = std::array<std::uint32_t, 3>;

// The section read the way a land file reads it: from a serial file positioned at it.
Result<std::optional<NavigationMesh>> read_section(const Bytes& section, std::size_t trailing = 0) {
    test::SerialWriter w("land", 1);
    w.bytes(section).zeros(trailing);
    data::SerialFile f = test::open_written(w, "x.lnd");
    return read_navigation_mesh_section(f);
}

NavigationMesh mesh_of(const NavSection& s) {
    auto r = read_section(sample::navmesh_section_bytes(s));
    EXPECT_TRUE(r.has_value()) << test::error_of(r);
    if (!r || !*r) return {};
    return std::move(**r);
}

// A w x h grid of `size`-unit squares at height 0, two clockwise cells per square.
// `holes` are squares left out; a `seam` column splits the vertices there, so the
// cells either side of x = seam * size share no edge (a wall), except in the rows
// listed in `gaps`.
struct GridSpec {
    int w = 4, h = 4;
    float size = 10;
    std::set<std::pair<int, int>> holes = {};
    int seam = -1;
    std::set<int> gaps = {};
    float height = 0;
};

NavSection grid_section(const GridSpec& g) {
    std::vector<V3> vertices;
    auto vertex = [&](int i, int j) {
        vertices.push_back({i * g.size, g.height, j * g.size});
        return static_cast<std::uint32_t>(vertices.size() - 1);
    };
    std::vector<std::vector<std::uint32_t>> left(g.w + 1, std::vector<std::uint32_t>(g.h + 1));
    std::vector<std::vector<std::uint32_t>> right = left;
    for (int i = 0; i <= g.w; ++i) {
        for (int j = 0; j <= g.h; ++j) left[i][j] = right[i][j] = vertex(i, j);
    }
    if (g.seam >= 0) {
        for (int j = 0; j <= g.h; ++j) right[g.seam][j] = vertex(g.seam, j);
    }
    // Corner (i, j) as seen from square column sq.
    auto at = [&](int sq, int i, int j) {
        if (i == g.seam && sq >= g.seam) {
            // A gap row keeps the shared vertices on both of its corners.
            if (g.gaps.count(j - 1) || g.gaps.count(j)) return left[i][j];
            return right[i][j];
        }
        return left[i][j];
    };
    std::vector<Tri> tris;
    for (int j = 0; j < g.h; ++j) {
        for (int i = 0; i < g.w; ++i) {
            if (g.holes.count({i, j})) continue;
            const std::uint32_t p00 = at(i, i, j), p10 = at(i, i + 1, j), p01 = at(i, i, j + 1),
                                p11 = at(i, i + 1, j + 1);
            tris.push_back({p00, p01, p11});
            tris.push_back({p00, p11, p10});
        }
    }
    return sample::navmesh_section_from_triangles(vertices, tris);
}

// ---- the section reader ----

TEST(NaviSection, CountLimitsComeBeforeTheBytesCheck) {
    struct Case {
        std::uint32_t vertices, cells;
        std::string error;
    };
    // Counts within the limits fail only because the bytes are not there.
    const Case cases[] = {
        {9'999'999, 0, "x.lnd: read past end (140 + 119999988 > 140)"},
        {10'000'000, 0, "navi vertex count 10000000"},
        {0, 10'000'000, "x.lnd: read past end (144 + 1880000000 > 144)"},
        {0, 10'000'001, "navi cell count 10000001"},
    };
    for (const Case& c : cases) {
        auto w = test::SerialWriter::raw();
        w.u32(1).u32(c.vertices);
        if (c.vertices == 0) w.u32(c.cells);
        EXPECT_EQ(test::error_of(read_section(w.take())), c.error);
    }
}

TEST(NaviSection, VertexIndexOutOfRangeNamesTheCellId) {
    NavSection s;
    s.vertices = {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}};
    s.cells.resize(2);
    s.cells[0].id = 40;
    s.cells[0].vertices = {0, 1, 2};
    s.cells[1].id = 77;
    s.cells[1].vertices = {0, 3, 2};  // 3 == vertex count
    EXPECT_EQ(test::error_of(read_section(sample::navmesh_section_bytes(s))), "navi cell 77 vertex out of range");
    s.cells[1].vertices = {0, 2, 2};
    EXPECT_TRUE(read_section(sample::navmesh_section_bytes(s)).has_value());
}

TEST(NaviSection, LinksResolveByIdAndTheLaterOfTwoIdsWins) {
    NavSection s;
    s.vertices = {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}};
    s.cells.resize(4);
    const std::uint32_t ids[] = {7, 7, 9, 3};
    for (int i = 0; i < 4; ++i) {
        s.cells[i].id = ids[i];
        s.cells[i].vertices = {0, 1, 2};
    }
    s.cells[0].links = {std::nullopt, 9u, std::nullopt};  // an absent link is only its flag
    s.cells[2].links = {7u, 1234u, 3u};                      // 1234: no such cell
    s.cells[3].links = {std::nullopt, std::nullopt, 7u};
    auto r = read_section(sample::navmesh_section_bytes(s));
    ASSERT_TRUE(r && *r) << test::error_of(r);
    const NavigationMesh& m = **r;
    auto link = [&](int cell, int j) -> std::optional<std::uint64_t> {
        const NavLink& l = m.cells[cell].links[j];
        return l.present ? std::optional<std::uint64_t>(l.neighbour) : std::nullopt;
    };
    EXPECT_EQ(link(0, 0), std::nullopt);
    EXPECT_EQ(link(0, 1), 2u);
    EXPECT_EQ(link(0, 2), std::nullopt);
    EXPECT_EQ(link(2, 0), 1u);  // the later cell with id 7
    EXPECT_EQ(link(2, 1), std::nullopt);
    EXPECT_EQ(link(2, 2), 3u);
    EXPECT_EQ(link(3, 2), 1u);
    EXPECT_EQ(m.cells[2].id, 9u);
}

TEST(NaviSection, AbsentAndEmptyMeshesDiffer) {
    test::SerialWriter w("land", 1);
    w.u32(0).u32(0xABCD);
    data::SerialFile f = test::open_written(w, "x.lnd");
    auto absent = read_navigation_mesh_section(f);
    ASSERT_TRUE(absent.has_value());
    EXPECT_FALSE(absent->has_value());
    EXPECT_EQ(f.position, 136u);  // what follows starts right after the flag

    auto empty = read_section(sample::navmesh_section_bytes(NavSection{}));
    ASSERT_TRUE(empty && *empty);
    EXPECT_TRUE((*empty)->cells.empty());
    EXPECT_TRUE((*empty)->grid.empty());
}

TEST(NaviSection, CellFieldsComeFromTheirOffsets) {
    NavSection s;
    s.vertices = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
    NavSectionCell c;
    c.id = 0xC0FFEE;
    c.vertices = {2, 0, 1};
    c.plane = {0.25f, 0.5f, 0.75f, -2.5f};
    c.centre = {10, 11, 12};
    c.midpoints = {V3{13, 14, 15}, V3{16, 17, 18}, V3{19, 20, 21}};
    s.cells.push_back(c);
    const NavigationMesh m = mesh_of(s);
    ASSERT_EQ(m.cells.size(), 1u);
    const NavCell& got = m.cells[0];
    EXPECT_EQ(got.id, 0xC0FFEEu);
    EXPECT_EQ(got.vertices, (std::array<std::uint64_t, 3>{2, 0, 1}));
    EXPECT_EQ(got.plane, (std::array<float, 4>{0.25f, 0.5f, 0.75f, -2.5f}));
    EXPECT_EQ(got.centre, (math::Vec3{10, 11, 12}));
    EXPECT_EQ(got.midpoints[2], (math::Vec3{19, 20, 21}));
    EXPECT_EQ(m.vertices[1], (math::Vec3{4, 5, 6}));
}

TEST(NaviSection, GridListsEveryCoveredSquareInCellOrder) {
    NavSection s;
    s.vertices = {{-0.5f, 0, 1}, {63.9f, 0, 2}, {10, 0, 5}, {0, 0, 70}};
    s.cells.resize(2);
    s.cells[0].vertices = {0, 1, 2};  // x -0.5 .. 63.9, z 1 .. 5
    s.cells[1].vertices = {0, 2, 3};  // x -0.5 .. 10, z 1 .. 70
    const NavigationMesh m = mesh_of(s);
    std::map<std::pair<int, int>, std::vector<std::uint32_t>> got;
    for (const auto& [k, list] : m.grid) got[{k.gx, k.gz}] = list;
    const std::map<std::pair<int, int>, std::vector<std::uint32_t>> want{
        {{-1, 0}, {0, 1}}, {{0, 0}, {0, 1}}, {{-1, 1}, {1}}, {{0, 1}, {1}}};
    EXPECT_EQ(got, want);
}

TEST(NaviSection, CellCoveringTooManySquaresFailsTheMesh) {
    NavSection s;
    s.vertices = {{-1e30f, 0, 0}, {1e30f, 0, 0}, {0, 0, 1e30f}};
    s.cells.resize(1);
    s.cells[0].id = 5;
    s.cells[0].vertices = {0, 1, 2};
    const std::string error = test::error_of(read_section(sample::navmesh_section_bytes(s)));
    EXPECT_EQ(error.rfind("navi cell 5 covers ", 0), 0u) << error;
}

// `count` cells over one 16,383-unit triangle: each covers 256 x 256 squares,
// the most one cell may.
NavSection widest_cells(std::uint32_t count) {
    NavSection s;
    s.vertices = {{0, 0, 0}, {16383, 0, 0}, {0, 0, 16383}};
    s.cells.resize(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        s.cells[i].id = 100 + i;
        s.cells[i].vertices = {0, 1, 2};
    }
    return s;
}

TEST(NaviSection, GridAsAWholeStaysWithinItsAllowance) {
    // Room for four cells of the largest size beside 16 entries a cell: four
    // such cells fit, a fifth passes the allowance and names itself and its bytes.
    static_assert(nav_grid_entry_allowance(5) == 4 * 65536 + 80);
    struct Case {
        std::uint32_t cells;
        std::string error;
    };
    const std::size_t cells_at = data::kSerialHeaderSize + 4 + 4 + 3 * 12 + 4;
    const std::vector<Case> cases = {
        {4, ""},
        {5, fmt::format("x.lnd: navi grid of 327680 entries passes the 262224 allowed for 5 cells (cell 104 at byte {})",
                        cells_at + 4 * 188)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cells);
        auto r = read_section(sample::navmesh_section_bytes(widest_cells(c.cells)));
        if (c.error.empty()) {
            ASSERT_TRUE(r && *r) << test::error_of(r);
            EXPECT_EQ((*r)->grid.size(), 65536u);
            EXPECT_EQ((*r)->grid.at(NavGridKey{255, 255}).size(), c.cells);
        } else {
            EXPECT_EQ(test::error_of(r), c.error);
        }
    }
}

TEST(NaviSection, CutLinkBlockIsAReadError) {
    const NavSection s = grid_section({.w = 1, .h = 1});
    Bytes bytes = sample::navmesh_section_bytes(s);
    bytes.resize(bytes.size() - 2);
    // The last link value starts two bytes before the cut end of the file.
    const std::size_t file_size = data::kSerialHeaderSize + bytes.size();
    EXPECT_EQ(test::error_of(read_section(bytes)),
              "x.lnd: read past end (" + std::to_string(file_size - 2) + " + 4 > " + std::to_string(file_size) + ")");
}

// ---- cell and ground queries ----

TEST(NaviQueries, EmptyAndOneCellMeshes) {
    const NavigationMesh empty = mesh_of(NavSection{});
    EXPECT_EQ(find_nav_cell(empty, 0, 0, 0), std::nullopt);
    EXPECT_EQ(navmesh_ground_height(empty, 0, 0, 0), std::nullopt);
    EXPECT_TRUE(can_walk_straight(empty, {1, 0, 1}, {0, 0, 0}));
    EXPECT_EQ(find_path(empty, {0, 0, 0}, {1, 0, 1}), std::nullopt);

    NavSection one;
    one.vertices = {{0, 0, 0}, {0, 0, 10}, {10, 0, 10}};
    one.cells.resize(1);
    one.cells[0].vertices = {0, 1, 2};
    const NavigationMesh m = mesh_of(one);
    for (auto p : {V3{2, 0, 5}, V3{5000, 3, -9000}, V3{-1, 100, 0}}) {
        EXPECT_EQ(find_nav_cell(m, p[0], p[1], p[2]), 0u);
    }
}

TEST(NaviQueries, GridColumnsUseFloorAndSaturate) {
    EXPECT_EQ(nav_grid_coord(128.0f), 2);
    EXPECT_EQ(nav_grid_coord(127.99f), 1);
    EXPECT_EQ(nav_grid_coord(-0.5f), -1);
    EXPECT_EQ(nav_grid_coord(-64.0f), -1);
    EXPECT_EQ(nav_grid_coord(std::nanf("")), 0);
    EXPECT_EQ(nav_grid_coord(1e30f), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(nav_grid_coord(-1e30f), std::numeric_limits<std::int32_t>::min());
}

// Two cells sharing the edge x = 10 (z 0..10): cell 0 flat at y 0, cell 1 flat at y 2;
// cell 2 is a bridge over cell 0 at y 10.
NavigationMesh edge_and_bridge() {
    NavSection s;
    s.vertices = {{0, 0, 0}, {10, 0, 10}, {10, 0, 0}, {20, 0, 5}};
    s.cells.resize(3);
    s.cells[0].vertices = {0, 1, 2};
    s.cells[0].plane = {0, 1, 0, 0};
    s.cells[1].vertices = {2, 1, 3};
    s.cells[1].plane = {0, 1, 0, -2};
    s.cells[2].vertices = {0, 1, 2};
    s.cells[2].plane = {0, 1, 0, -10};
    return mesh_of(s);
}

TEST(NaviQueries, NearestPlaneWinsAndTiesKeepTheLowerIndex) {
    const NavigationMesh m = edge_and_bridge();
    struct Case {
        float x, y, z;
        std::uint64_t cell;
    };
    const Case cases[] = {
        {10, 1.5f, 5, 1},  // on the shared edge, nearer y 2
        {10, 0.2f, 5, 0},  // on the shared edge, nearer y 0
        {10, 1.0f, 5, 0},  // equally near both: the lower index
        {8, 9.0f, 3, 2},   // under the bridge, nearer the bridge
        {8, 1.0f, 3, 0},   // under the bridge, nearer the ground
        {8, 5.0f, 3, 0},   // halfway: the lower index
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << "," << c.z);
        EXPECT_EQ(find_nav_cell(m, c.x, c.y, c.z), c.cell);
        auto hit = navmesh_ground_height(m, c.x, c.y, c.z);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->cell, c.cell);
        EXPECT_EQ(hit->x, c.x);
        EXPECT_EQ(hit->z, c.z);
    }
}

TEST(NaviQueries, OffMeshPointsComeBackOnTheNearestCentresBoundary) {
    // Cell 0: (0,0) (0,10) (10,10), sloped y = x/10 + 1; cell 1 far away.
    NavSection s;
    s.vertices = {{0, 1, 0}, {0, 1, 10}, {10, 2, 10}, {100, 0, 100}, {100, 0, 110}, {110, 0, 110}};
    s.cells.resize(2);
    s.cells[0].vertices = {0, 1, 2};
    s.cells[0].plane = {0.1f, -1, 0, 1};  // y = 0.1 x + 1
    s.cells[0].centre = {10.0f / 3, 4.0f / 3, 20.0f / 3};
    s.cells[1].vertices = {3, 4, 5};
    s.cells[1].centre = {103, 0, 107};
    const NavigationMesh m = mesh_of(s);
    const float cx = 10.0f / 3, cz = 20.0f / 3;

    // 3 units left of edge A->B (x = 0): the foot is (0, 4).
    auto left = navmesh_ground_height(m, -3, 0, 4);
    ASSERT_TRUE(left);
    EXPECT_EQ(left->cell, 0u);
    EXPECT_FLOAT_EQ(left->x, 0 * 0.999f + cx * 0.001f);
    EXPECT_FLOAT_EQ(left->z, 4 * 0.999f + cz * 0.001f);
    EXPECT_FLOAT_EQ(left->y, 0.1f * left->x + 1);

    // Beyond corner A: both A->B and C->A end at A; A->B comes first.
    auto corner = navmesh_ground_height(m, -2, 0, -3);
    ASSERT_TRUE(corner);
    EXPECT_FLOAT_EQ(corner->x, cx * 0.001f);
    EXPECT_FLOAT_EQ(corner->z, cz * 0.001f);
    EXPECT_FALSE(point_in_nav_cell(m, 0, -2, -3));
}

TEST(NaviQueries, NearVerticalPlaneAnswersTheCentreHeight) {
    NavSection s;
    s.vertices = {{0, 0, 0}, {0, 0, 10}, {10, 0, 10}};
    s.cells.resize(1);
    s.cells[0].vertices = {0, 1, 2};
    s.cells[0].plane = {1, 0.000001f, 0, -3};
    s.cells[0].centre = {3, 4.25f, 7};
    const NavigationMesh m = mesh_of(s);
    for (auto p : {V3{1, 0, 5}, V3{3, 50, 8}, V3{-4, 0, 20}}) {
        auto hit = navmesh_ground_height(m, p[0], p[1], p[2]);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->y, 4.25f);
    }
    s.cells[0].plane = {0, 0.0000011f, 0, -0.0000011f};  // just above the bound: y = 1
    const NavigationMesh tilted = mesh_of(s);
    EXPECT_FLOAT_EQ(navmesh_ground_height(tilted, 1, 0, 5)->y, 1.0f);
}

// ---- the ground under a point ----

// Flat cells given as (x0, z0, x1, z1) rectangles of two triangles each, at a
// height; a plane's b of 0 leaves the centre's y as the answer.
struct Floor {
    float x0, z0, x1, z1, y;
    std::array<float, 4> plane;
};
NavigationMesh floors(const std::vector<Floor>& list) {
    NavSection s;
    for (const Floor& f : list) {
        const auto base = static_cast<std::uint32_t>(s.vertices.size());
        s.vertices.push_back({f.x0, f.y, f.z0});
        s.vertices.push_back({f.x0, f.y, f.z1});
        s.vertices.push_back({f.x1, f.y, f.z1});
        s.vertices.push_back({f.x1, f.y, f.z0});
        for (const Tri& t : {Tri{base, base + 1, base + 2}, Tri{base, base + 2, base + 3}}) {
            NavSectionCell c;
            c.id = static_cast<std::uint32_t>(s.cells.size());
            c.vertices = t;
            c.plane = f.plane;
            c.centre = {(f.x0 + f.x1) / 2, f.y, (f.z0 + f.z1) / 2};
            s.cells.push_back(c);
        }
    }
    return mesh_of(s);
}
Floor flat(float x0, float z0, float x1, float z1, float y) { return {x0, z0, x1, z1, y, {0, 1, 0, -y}}; }

TEST(NaviGround, HighestFloorAtMostFortyAboveInTheFlooredSquare) {
    const NavigationMesh m = floors({
        flat(-64, 0, -0.5f, 10, 5),   // square x -1 only
        flat(0.5f, 0, 63, 10, 9),     // square x 0 only
        flat(64, 20, 100, 30, 3),     // square x 1 only
        flat(10, 40, 50, 60, 0),      // two floors over one another
        flat(10, 40, 50, 60, 60),
        {10, 100, 50, 120, 7.5f, {1, 0, 0, -30}},  // a vertical plane: its centre's y
        {10, 130, 50, 150, 6.5f, {0, 0.000001f, 0, 1}},  // |b| at the bound counts as vertical
    });
    struct Case {
        const char* name;
        float x, y, z;
        std::optional<float> height;
    };
    const Case cases[] = {
        {"x -1 looks in square -1 (floor, not truncation)", -1, 0, 5, 5.0f},
        {"x 64 looks in square 1", 64, 0, 25, 3.0f},
        {"x 63.9 looks in square 0, which lists no floor there", 63.9f, 0, 25, std::nullopt},
        {"50 below the upper floor and 10 above the lower: the lower", 20, 10, 50, 0.0f},
        {"30 below the upper floor: the upper", 20, 30, 50, 60.0f},
        {"exactly 40 below the upper floor: the upper", 20, 20, 50, 60.0f},
        {"below both floors by more than 40", 20, -41, 50, std::nullopt},
        {"a vertical cell gives its fallback height", 20, 0, 110, 7.5f},
        {"a plane at the vertical bound too", 20, 0, 140, 6.5f},
        {"a square without cells", 500, 0, 500, std::nullopt},
        {"a listed square the point lies outside of every cell", 5, 0, 35, std::nullopt},
        {"a NaN height counts nothing", 20, std::nanf(""), 50, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(query_ground_height(m, c.x, c.y, c.z), c.height);
    }
    // NaN coordinates look in square 0, never out of range.
    EXPECT_EQ(query_ground_height(m, std::nanf(""), 0, std::nanf("")), std::nullopt);
}

// ---- straight walk ----

TEST(NaviWalk, StraightWalkCases) {
    // 6 x 2 squares of 10; a wall along x = 30 with no gap.
    const NavigationMesh m = mesh_of(grid_section({.w = 6, .h = 2, .seam = 3}));
    struct Case {
        const char* what;
        math::Vec3 from, to;
        bool walkable;
    };
    const Case cases[] = {
        {"open ground", {2, 0, 2}, {28, 0, 17}, true},
        {"through the wall", {25, 0, 5}, {35, 0, 5}, false},
        {"start outside the mesh", {-20, 0, 5}, {35, 0, 5}, true},
        {"start 6 above its cell", {25, 6, 5}, {35, 0, 5}, true},
        {"start 5 above its cell", {25, 5, 5}, {35, 0, 5}, false},
        {"goal 6 below its cell", {2, 0, 2}, {8, -6, 8}, false},
        {"goal outside the mesh", {2, 0, 2}, {-8, 0, 8}, false},
        {"0.5 apart across the wall", {29.75f, 0, 5}, {30.25f, 0, 5}, true},
        {"1.5 apart across the wall", {29.25f, 0, 5}, {30.75f, 0, 5}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(can_walk_straight(m, c.to, c.from), c.walkable) << c.what;
    }
}

TEST(NaviWalk, SegmentClassesAgainstOneCell) {
    NavSection s;
    s.vertices = {{0, 0, 0}, {0, 0, 10}, {10, 0, 10}};
    s.cells.resize(1);
    s.cells[0].vertices = {0, 1, 2};
    s.cells[0].links = {std::nullopt, 0u, std::nullopt};
    const NavigationMesh m = mesh_of(s);
    auto ends = classify_segment_in_cell(m, 0, {1, 5}, {2, 6});
    EXPECT_EQ(ends.kind, SegmentKind::EndsInCell);
    auto exits = classify_segment_in_cell(m, 0, {2, 6}, {2, 12});  // leaves through z = 10 (edge 1)
    EXPECT_EQ(exits.kind, SegmentKind::ExitsCell);
    EXPECT_EQ(exits.edge, 1);
    EXPECT_TRUE(exits.link.present);
    EXPECT_FLOAT_EQ(exits.point.x, 2);
    EXPECT_FLOAT_EQ(exits.point.z, 10);
    auto apart = classify_segment_in_cell(m, 0, {20, 0}, {30, 5});
    EXPECT_EQ(apart.kind, SegmentKind::NoRelation);
    // Ending exactly on an edge is not "in the cell".
    EXPECT_NE(classify_segment_in_cell(m, 0, {2, 6}, {2, 10}).kind, SegmentKind::EndsInCell);
    EXPECT_TRUE(point_inside_cell_edges(m, 0, {0, 5}));
    EXPECT_FALSE(point_inside_cell_edges(m, 0, {-0.001f, 5}));
}

// ---- path search ----

std::string dump(std::span<const math::Vec3> path) {
    std::string out;
    for (const auto& p : path) out += fmt::format("({:.4f},{:.4f},{:.4f}) ", p.x, p.y, p.z);
    return out;
}

TEST(NaviPath, ShortCutsAndNoRoute) {
    const NavigationMesh m = mesh_of(grid_section({.w = 4, .h = 4, .height = 1}));
    // One cell: the goal's ground point alone.
    auto same = find_path(m, {1, 5, 8}, {2, 0, 9});
    ASSERT_TRUE(same);
    EXPECT_EQ(*same, (std::vector<math::Vec3>{{2, 1, 9}}));
    // Visible across linked cells.
    auto across = find_path(m, {1, 1, 2}, {38, 1, 37});
    ASSERT_TRUE(across);
    EXPECT_EQ(*across, (std::vector<math::Vec3>{{38, 1, 37}}));

    // Two islands.
    const NavigationMesh islands = mesh_of(grid_section({.w = 5, .h = 2, .holes = {{2, 0}, {2, 1}}}));
    EXPECT_EQ(find_path(islands, {5, 0, 5}, {45, 0, 5}), std::nullopt);
    EXPECT_FALSE(can_walk_straight(islands, {45, 0, 5}, {5, 0, 5}));
}

TEST(NaviPath, GoesRoundAWallThroughItsGap) {
    // A wall along x = 30 with a gap in row 3 (z 30..40).
    const NavigationMesh m = mesh_of(grid_section({.w = 6, .h = 4, .seam = 3, .gaps = {3}}));
    NavPathScratch scratch;
    auto path = find_path(m, {25, 0, 5}, {35, 0, 5}, scratch);
    ASSERT_TRUE(path);
    ASSERT_GE(path->size(), 2u) << dump(*path);
    EXPECT_EQ(path->back(), (math::Vec3{35, 0, 5}));
    // Every leg is walkable and the route passes through the gap.
    math::Vec3 at{25, 0, 5};
    bool through_gap = false;
    for (const auto& p : *path) {
        EXPECT_TRUE(can_walk_straight(m, p, at)) << dump(*path);
        if (p.z >= 30 && std::fabs(p.x - 30) <= 10) through_gap = true;
        at = p;
    }
    EXPECT_TRUE(through_gap) << dump(*path);
    // A second search on the same scratch gives the same answer.
    const std::vector<math::Vec3> first(path->begin(), path->end());
    auto again = find_path(m, {25, 0, 5}, {35, 0, 5}, scratch);
    ASSERT_TRUE(again);
    EXPECT_EQ(std::vector<math::Vec3>(again->begin(), again->end()), first);
}

TEST(NaviPath, EqualKeysExpandInTheHeapsOrder) {
    // A pillar in a 3 x 4 field of 10-unit squares. Every stored centre sits 1000
    // above the ground, so every cell's estimate is the same and the open list holds
    // equal keys wherever two routes cost the same: the pop rule (the right child on
    // equal keys) and the sift rule (equal keys stay below) choose the way round.
    NavSection s = grid_section({.w = 3, .h = 4, .holes = {{1, 1}}});
    for (NavSectionCell& c : s.cells) c.centre[1] = 1000;
    const NavigationMesh m = mesh_of(s);
    NavPathScratch scratch;
    auto path = find_path(m, {2, 0, 32}, {23, 0, 13}, scratch);
    ASSERT_TRUE(path);
    EXPECT_EQ(dump(*path), "(25.0000,-0.0000,20.0000) (23.0000,-0.0000,13.0000) ");
    std::string raw;
    for (const auto& w : scratch.raw) raw += fmt::format("({},{},c{}) ", w.x, w.z, w.cell);
    EXPECT_EQ(raw,
              "(2,32,c16) (5,35,c16) (5,30,c17) (5,25,c10) (10,25,c11) (15,25,c12) (20,25,c13) (25,25,c14) "
              "(25,20,c15) (23,13,c8) ");
}

// Costs through cells whose stored midpoints have no height are not numbers
// (a damaged file): the open list still orders them by the float comparison's
// rule (the right child, and no rise, whenever a key is NaN), never by the
// integer order the search uses while every key is a number. The route below
// is that rule's: a wall along x = 30 with its gap in the top row, and a row
// and a column of cells with heightless midpoints.
TEST(NaviPath, KeysThatAreNotNumbersKeepTheComparisonsRule) {
    NavSection s = grid_section({.w = 6, .h = 4, .seam = 3, .gaps = {3}});
    for (NavSectionCell& c : s.cells) {
        if ((c.centre[0] > 10 && c.centre[0] < 20) || (c.centre[2] > 10 && c.centre[2] < 20)) {
            for (auto& mp : c.midpoints) mp[1] = std::nanf("");
        }
    }
    const NavigationMesh m = mesh_of(s);
    NavPathScratch scratch;
    auto path = find_path(m, {25, 0, 5}, {45, 0, 5}, scratch);
    ASSERT_TRUE(path);
    std::string raw;
    for (const auto& w : scratch.raw) raw += fmt::format("({},{},c{}) ", w.x, w.z, w.cell);
    // Ordered as if the NaN keys were the largest, the route would turn down at
    // x = 35 straight after the gap.
    EXPECT_EQ(raw,
              "(25,5,c4) (25,10,c4) (25,15,c17) (25,20,c16) (25,25,c29) (25,30,c28) (30,35,c41) (35,35,c42) "
              "(40,35,c43) (45,35,c44) (45,30,c45) (45,25,c32) (45,20,c33) (40,15,c20) (35,10,c19) (35,5,c6) "
              "(40,5,c7) (45,5,c8) ")
        << dump(*path);
}

TEST(NaviPath, MidpointOutsideItsEdgeIsPulledBackTowardTheCentre) {
    NavSection s = grid_section({.w = 6, .h = 4, .seam = 3, .gaps = {3}});
    // Every stored midpoint lies a fifth beyond its edge, as rounding might put it.
    std::vector<std::array<V3, 3>> true_mid;
    for (NavSectionCell& c : s.cells) {
        true_mid.push_back(c.midpoints);
        for (auto& mp : c.midpoints) {
            for (int k = 0; k < 3; ++k) mp[k] = c.centre[k] + 1.2f * (mp[k] - c.centre[k]);
        }
    }
    const NavigationMesh m = mesh_of(s);
    NavPathScratch scratch;
    auto path = find_path(m, {25, 0, 5}, {35, 0, 5}, scratch);
    ASSERT_TRUE(path);
    ASSERT_GE(scratch.raw.size(), 3u);
    for (std::size_t i = 1; i + 1 < scratch.raw.size(); ++i) {
        const auto& wp = scratch.raw[i];
        const NavSectionCell& c = s.cells[wp.cell];
        bool matched = false;
        for (int k = 0; k < 3; ++k) {
            // Where centre -> stored midpoint crosses the edge: the true midpoint.
            const float x = c.centre[0] + 0.98f * (true_mid[wp.cell][k][0] - c.centre[0]);
            const float z = c.centre[2] + 0.98f * (true_mid[wp.cell][k][2] - c.centre[2]);
            if (std::fabs(wp.x - x) < 1e-3f && std::fabs(wp.z - z) < 1e-3f) matched = true;
        }
        EXPECT_TRUE(matched) << "waypoint " << i << " at " << wp.x << "," << wp.z;
        EXPECT_TRUE(point_inside_cell_edges(m, wp.cell, {wp.x, wp.z}));
    }
}

TEST(NaviPath, OneWayLinkIsSkippedAndTheOtherRouteFound) {
    // A pillar in a 3 x 4 field; the cells either side of the pillar connect the ends.
    NavSection s = grid_section({.w = 3, .h = 4, .holes = {{1, 1}, {1, 2}}});
    const math::Vec3 from{15, 0, 2}, to{15, 0, 38};
    auto baseline = find_path(mesh_of(s), from, to);
    ASSERT_TRUE(baseline);
    const bool went_left = std::any_of(baseline->begin(), baseline->end(), [](auto& p) { return p.x < 10; });

    // Cut the links back out of the chosen side's cells: a cell reached through such
    // a link cannot lead back, so the search must go round the other side.
    for (NavSectionCell& c : s.cells) {
        const float cx = c.centre[0], cz = c.centre[2];
        const bool chosen_side = went_left ? cx < 10 : cx > 20;
        if (!chosen_side || cz < 10 || cz > 30) continue;
        for (auto& link : c.links) link.reset();
    }
    const NavigationMesh cut = mesh_of(s);
    auto other = find_path(cut, from, to);
    ASSERT_TRUE(other) << "the search gave up at the one-way link";
    for (const auto& p : *other) {
        if (p.z > 10 && p.z < 30) {
            EXPECT_EQ(p.x < 10, !went_left) << dump(*other);
        }
    }
    // When the start's own cell can only be reached that way, there is no path.
    NavSection lone = grid_section({.w = 3, .h = 1});
    for (auto& link : lone.cells[0].links) link.reset();
    const NavigationMesh one_way = mesh_of(lone);
    EXPECT_EQ(find_path(one_way, {1, 0, 8}, {28, 0, 2}), std::nullopt);
}

}  // namespace navi_test
}  // namespace vanto::land
