#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "render/camera.hpp"
#include "render/land_buffers.hpp"
#include "render/land_draw.hpp"

namespace vanto::render {
namespace land_test {

using land::DetailMesh;
using land::LandMesh;
using land::MeshDrawItem;

// A land mesh of `n` vertices and `index_count` indices cycling over them.
LandMesh land_mesh(std::size_t vertices, std::size_t index_count) {
    LandMesh m;
    for (std::size_t i = 0; i < vertices; ++i) {
        m.positions.push_back({float(i), 0, 0});
        m.normals.push_back({0, 1, 0});
        m.colours.push_back({1, 1, 1, 1});
        m.uvs.push_back({0.5f, float(i)});
    }
    for (std::size_t i = 0; i < index_count; ++i) m.indices.push_back(std::uint32_t(i % vertices));
    return m;
}

land::LandMaterialGroup group(std::string name, std::uint32_t first, std::uint32_t count, std::uint8_t kind,
                              std::uint8_t sub = 0) {
    return {std::move(name), first, count, kind, sub};
}

struct Requests {
    std::vector<std::string> keys;
    TextureRequest fn() {
        return [this](const std::string& k) { keys.push_back(k); };
    }
};

TEST(LandColourByte, ClampsRoundsAndRefusesNaN) {
    struct Case {
        float in;
        std::uint8_t out;
    };
    for (const Case c : {Case{1.2f, 255}, Case{-0.3f, 0}, Case{0.5f, 128}, Case{0.0f, 0}, Case{1.0f, 255},
                         Case{0.499f / 255.0f, 0}, Case{std::numeric_limits<float>::quiet_NaN(), 0},
                         Case{std::numeric_limits<float>::infinity(), 255}})
        EXPECT_EQ(land_colour_byte(c.in), c.out) << c.in;
}

TEST(PrepareLandMesh, VerticesPackColourBytesInRgbaOrder) {
    LandMesh m = land_mesh(2, 3);
    m.colours[1] = {1.2f, -0.3f, 0.5f, 0.25f};
    const auto data = prepare_land_mesh(m, {});
    ASSERT_TRUE(data) << data.error().message;
    ASSERT_EQ(data->vertices.size(), 2u);
    const LandVertex& v = data->vertices[1];
    EXPECT_EQ(v.position[0], 1.0f);
    EXPECT_EQ((std::vector<int>{v.colour[0], v.colour[1], v.colour[2], v.colour[3]}),
              (std::vector<int>{255, 0, 128, 64}));
    EXPECT_EQ(v.uv[1], 1.0f);
    EXPECT_EQ(data->triangle_count, 1u);
    EXPECT_EQ(data->indices, m.indices);
}

TEST(PrepareLandMesh, GroupsSortOpaqueAlphaTestedBlendedAndKeepOrderWithin) {
    LandMesh m = land_mesh(3, 60);
    m.material_groups = {group("Blend.dds", 0, 6, 5, 3), group("A.dds", 6, 6, 1), group("O1.dds", 12, 6, 0),
                         group("blend2.dds", 18, 6, 2, 1), group("O2.dds", 24, 6, 0)};
    const auto data = prepare_land_mesh(m, {});
    ASSERT_TRUE(data);
    std::vector<std::uint32_t> order;
    for (const auto& g : data->groups) order.push_back(g.first_index);
    EXPECT_EQ(order, (std::vector<std::uint32_t>{12, 24, 6, 0, 18}));
    const LandDrawGroup& kind5 = data->groups[3];
    EXPECT_TRUE(kind5.blended);
    EXPECT_FLOAT_EQ(kind5.mode, 2.0f);
    EXPECT_FLOAT_EQ(kind5.depth_bias, 0.0003f);
    EXPECT_FLOAT_EQ(data->groups[2].mode, 1.0f);
    EXPECT_FALSE(data->groups[2].blended);
    EXPECT_FLOAT_EQ(data->groups[2].depth_bias, 0.0f);
    EXPECT_EQ(data->piece_lists.size(), data->groups.size());
}

TEST(PrepareLandMesh, TextureKeysAreLowerCasedAndRequestedOncePerGroupInOrder) {
    LandMesh m = land_mesh(3, 18);
    m.material_groups = {group("Rock\xC4.DDS", 0, 6, 0), group("", 6, 6, 0), group("rock\xC4.dds", 12, 6, 2)};
    Requests req;
    const auto data = prepare_land_mesh(m, req.fn());
    ASSERT_TRUE(data);
    // Only ASCII letters fold; the empty name gives no key and no request.
    EXPECT_EQ(req.keys, (std::vector<std::string>{"rock\xC4.dds", "rock\xC4.dds"}));
    EXPECT_EQ(data->groups[0].texture_key, std::optional<std::string>("rock\xC4.dds"));
    EXPECT_FALSE(data->groups[1].texture_key.has_value());
    EXPECT_EQ(data->groups[2].texture_key, data->groups[0].texture_key);
}

TEST(PrepareLandMesh, PieceListOnlyWhenPiecesCoverTheWholeGroup) {
    LandMesh m = land_mesh(3, 36);
    m.material_groups = {group("a", 0, 18, 0), group("b", 18, 18, 0)};
    m.octree_nodes = {
        {0, 6, {0, 0, 0}, {1, 1, 1}},
        {6, 12, {2, 0, 0}, {3, 1, 1}},
        {18, 6, {4, 0, 0}, {5, 1, 1}},  // group b: only 6 of 18 covered
        {15, 6, {6, 0, 0}, {7, 1, 1}},  // straddles both groups: in neither
    };
    const auto data = prepare_land_mesh(m, {});
    ASSERT_TRUE(data);
    ASSERT_EQ(data->piece_lists.size(), 2u);
    ASSERT_EQ(data->piece_lists[0].size(), 2u);
    EXPECT_EQ(data->piece_lists[0][1], (LandPiece{6, 12, {2, 0, 0}, {3, 1, 1}}));
    EXPECT_TRUE(data->piece_lists[1].empty());
}

TEST(PrepareLandMesh, RefusesMeshesThatWouldReadPastTheirBuffers) {
    struct Case {
        const char* name;
        void (*spoil)(LandMesh&);
        const char* message;
    };
    const Case cases[] = {
        {"short colour list", [](LandMesh& m) { m.colours.pop_back(); }, "land mesh: 2 colours for 3 positions"},
        {"short uv list", [](LandMesh& m) { m.uvs.pop_back(); }, "land mesh: 2 uvs for 3 positions"},
        {"index past the vertices", [](LandMesh& m) { m.indices[4] = 3; }, "land mesh: index 3 at 4 not below 3 vertices"},
        {"group past the indices", [](LandMesh& m) { m.material_groups.push_back(group("x", 3, 4, 0)); },
         "land mesh: group 0 indices 3+4 outside 6 indices"},
        {"group range that wraps", [](LandMesh& m) { m.material_groups.push_back(group("x", 0xFFFFFFFFu, 2, 0)); },
         "land mesh: group 0 indices 4294967295+2 outside 6 indices"},
    };
    for (const Case& c : cases) {
        LandMesh m = land_mesh(3, 6);
        c.spoil(m);
        const auto data = prepare_land_mesh(m, {});
        ASSERT_FALSE(data) << c.name;
        EXPECT_EQ(data.error().message, c.message);
    }
}

DetailMesh detail_mesh(std::size_t vertices, std::size_t index_count) {
    DetailMesh d;
    std::vector<land::Vec2> uvs;
    std::vector<std::uint32_t> idx;
    for (std::size_t i = 0; i < vertices; ++i) {
        d.positions.push_back({float(i), float(i) * 2, -float(i)});
        d.normals.push_back({0, 1, 0});
        uvs.push_back({0, float(i)});
    }
    for (std::size_t i = 0; i < index_count; ++i) idx.push_back(std::uint32_t(i % vertices));
    d.uvs = uvs;
    d.indices = idx;
    return d;
}

MeshDrawItem item(std::optional<std::string> tex, std::uint32_t first, std::uint32_t count, Vec4 diffuse = {1, 1, 1, 1},
                  Vec4 emissive = {}) {
    MeshDrawItem it;
    it.texture_name = std::move(tex);
    it.first_index = first;
    it.index_count = count;
    it.base_colour = diffuse;
    it.second_colour = emissive;
    return it;
}

TEST(PrepareDetailMesh, NoIndicesMeansNoBuffersAndNoRequests) {
    DetailMesh d = detail_mesh(4, 0);
    d.draw_items = std::vector<MeshDrawItem>{item("a.dds", 0, 0)};
    Requests req;
    const auto data = prepare_detail_mesh(d, req.fn());
    ASSERT_TRUE(data);
    EXPECT_FALSE(data->has_value());
    EXPECT_TRUE(req.keys.empty());
}

TEST(PrepareDetailMesh, ConsecutiveSameMaterialMergesAndAGapKeepsGroupsApart) {
    DetailMesh d = detail_mesh(12, 48);
    d.draw_items = std::vector<MeshDrawItem>{
        item("Tree.dds", 0, 6),   // merges with the next
        item("tree.DDS", 6, 6),   // same key after folding
        item("tree.dds", 18, 6),  // gap after 12: separate
        item("tree.dds", 24, 6, {1, 1, 1, 1}, {0.5f, 0, 0, 0}),  // other emissive: separate
        item("tree.dds", 30, 6, {0.9f, 1, 1, 1}),                // other diffuse: separate
    };
    Requests req;
    const auto data = prepare_detail_mesh(d, req.fn());
    ASSERT_TRUE(data && data->has_value());
    const DetailMeshData& out = **data;
    EXPECT_EQ(req.keys.size(), 5u);
    ASSERT_EQ(out.groups.size(), 4u);
    EXPECT_EQ(out.groups[0].first_index, 0u);
    EXPECT_EQ(out.groups[0].index_count, 12u);
    ASSERT_EQ(out.piece_lists[0].size(), 2u);
    EXPECT_EQ(out.piece_lists[0][1].first_index, 6u);
    EXPECT_EQ(out.groups[1].first_index, 18u);
    EXPECT_EQ(out.groups[1].index_count, 6u);
    EXPECT_EQ(out.groups[2].emissive, (Vec3{0.5f, 0, 0}));
    EXPECT_EQ(out.groups[3].diffuse, (Vec4{0.9f, 1, 1, 1}));
    EXPECT_EQ(out.triangle_count, 16u);
}

TEST(PrepareDetailMesh, SortsUntexturedFirstThenByKeyBytesThenFirstIndex) {
    DetailMesh d = detail_mesh(6, 60);
    d.draw_items = std::vector<MeshDrawItem>{
        item("b.dds", 0, 6), item("ab.dds", 6, 6), item(std::nullopt, 12, 6), item("a", 18, 6),
        item("", 24, 6), item("b.dds", 30, 3), item(std::nullopt, 42, 6),
    };
    Requests req;
    const auto data = prepare_detail_mesh(d, req.fn());
    ASSERT_TRUE(data && data->has_value());
    // A present but empty name keeps its empty key and is requested.
    EXPECT_EQ(req.keys, (std::vector<std::string>{"b.dds", "ab.dds", "a", "", "b.dds"}));
    std::vector<std::uint32_t> order;
    for (const auto& g : (*data)->groups) order.push_back(g.first_index);
    EXPECT_EQ(order, (std::vector<std::uint32_t>{12, 42, 24, 18, 6, 0, 30}));
    EXPECT_FALSE((*data)->groups[0].texture_key.has_value());
    EXPECT_EQ((*data)->groups[2].texture_key, std::optional<std::string>(""));
}

TEST(PrepareDetailMesh, PieceBoxesCoverTheGroupSkippingNaN) {
    DetailMesh d = detail_mesh(4, 6);
    d.positions[2] = {std::numeric_limits<float>::quiet_NaN(), 50, 1};
    auto& idx = d.indices.edit();
    idx = {0, 1, 2, 3, 3, 3};
    d.draw_items = std::vector<MeshDrawItem>{item("x", 0, 3), item("y", 3, 0)};
    const auto data = prepare_detail_mesh(d, {});
    ASSERT_TRUE(data && data->has_value());
    const LandPiece& p = (*data)->piece_lists[0][0];
    EXPECT_EQ(p.box_min, (Vec3{0, 0, -1}));
    EXPECT_EQ(p.box_max, (Vec3{1, 50, 1}));
    const float big = std::numeric_limits<float>::max();
    const LandPiece& empty = (*data)->piece_lists[1][0];
    EXPECT_EQ(empty.box_min, (Vec3{big, big, big}));
    EXPECT_EQ(empty.box_max, (Vec3{-big, -big, -big}));
}

TEST(PrepareDetailMesh, RefusesBrokenMeshes) {
    DetailMesh d = detail_mesh(4, 6);
    d.draw_items = std::vector<MeshDrawItem>{item("x", 3, 6)};
    auto data = prepare_detail_mesh(d, {});
    ASSERT_FALSE(data);
    EXPECT_EQ(data.error().message, "detail mesh: group 0 indices 3+6 outside 6 indices");
    d = detail_mesh(4, 6);
    d.normals.pop_back();
    data = prepare_detail_mesh(d, {});
    ASSERT_FALSE(data);
    EXPECT_EQ(data.error().message, "detail mesh: 3 normals for 4 positions");
}

TEST(SharedList, EditCopiesWhileAnotherHolderLooks) {
    land::SharedList<int> a(std::vector<int>{1, 2});
    const land::SharedList<int> b = a;
    a.edit().push_back(3);
    EXPECT_EQ(a.size(), 3u);
    EXPECT_EQ(b.get(), (std::vector<int>{1, 2}));
}

// ---------------------------------------------------------------- culling

// A camera at the origin looking along +z with a far plane of 20000.
ViewCull camera_cull(CullMode mode, float fog_end) {
    const Mat4 view = look_at_matrix({0, 0, 0}, {0, 0, 1}, {0, 1, 0});
    const Mat4 vp = math::mul_mat4(view, math::perspective_matrix(2.4142134f, 1.0f, 5.0f, 20000.0f));
    ViewCull c;
    c.mode = mode;
    c.planes = frustum_planes(vp);
    const float r = fog_end * 1.02f + 8.0f;
    c.radius_squared = r * r;
    return c;
}

LandPiece box_piece(std::uint32_t first, std::uint32_t count, Vec3 centre, float half) {
    return {first, count, {centre.x - half, centre.y - half, centre.z - half},
            {centre.x + half, centre.y + half, centre.z + half}};
}

TEST(VisiblePieceRanges, AdjacentVisiblePiecesMergeIntoOneDraw) {
    const ViewCull cull = camera_cull(CullMode::frustum, 1500);
    const std::vector<LandPiece> pieces = {
        box_piece(0, 300, {0, 0, 100}, 10), box_piece(300, 300, {0, 0, 120}, 10),
        box_piece(600, 300, {0, 0, -500}, 10),  // behind the eye
        box_piece(900, 300, {0, 0, 140}, 10)};
    std::vector<IndexRange> ranges{{7, 7}};
    visible_piece_ranges(0, 1200, pieces, &cull, ranges);
    EXPECT_EQ(ranges, (std::vector<IndexRange>{{0, 600}, {900, 300}}));
}

TEST(VisiblePieceRanges, DistanceTestOnlyWithFog) {
    struct Case {
        CullMode mode;
        bool drawn;
    };
    const std::vector<LandPiece> pieces = {box_piece(0, 30, {0, 0, 10000}, 5)};
    for (const Case c : {Case{CullMode::frustum, true}, Case{CullMode::frustum_and_distance, false}}) {
        const ViewCull cull = camera_cull(c.mode, 1500);
        EXPECT_NEAR(std::sqrt(cull.radius_squared), 1538.0f, 1e-3);
        std::vector<IndexRange> ranges;
        visible_piece_ranges(0, 30, pieces, &cull, ranges);
        EXPECT_EQ(ranges.size(), c.drawn ? 1u : 0u) << int(c.mode);
    }
}

TEST(VisiblePieceRanges, BoxAroundTheEyeIsNeverSkippedByDistance) {
    ViewCull cull = camera_cull(CullMode::frustum_and_distance, 0);
    cull.radius_squared = 0;
    cull.eye = {3, 4, 5};
    std::vector<IndexRange> ranges;
    visible_piece_ranges(0, 30, std::vector<LandPiece>{box_piece(0, 30, {3, 4, 5}, 50)}, &cull, ranges);
    EXPECT_EQ(ranges, (std::vector<IndexRange>{{0, 30}}));
}

TEST(VisiblePieceRanges, DrawnWholeWithoutPiecesOrWithoutCulling) {
    const ViewCull cull = camera_cull(CullMode::frustum, 1500);
    const std::vector<LandPiece> outside = {box_piece(10, 20, {0, 0, -9000}, 1)};
    ViewCull none = cull;
    none.mode = CullMode::none;
    std::vector<IndexRange> ranges;
    visible_piece_ranges(10, 20, {}, &cull, ranges);
    EXPECT_EQ(ranges, (std::vector<IndexRange>{{10, 20}}));
    visible_piece_ranges(10, 20, outside, nullptr, ranges);
    EXPECT_EQ(ranges, (std::vector<IndexRange>{{10, 20}}));
    visible_piece_ranges(10, 20, outside, &none, ranges);
    EXPECT_EQ(ranges, (std::vector<IndexRange>{{10, 20}}));
    visible_piece_ranges(10, 20, outside, &cull, ranges);
    EXPECT_TRUE(ranges.empty());
}

// ---------------------------------------------------------------- group drawing

struct RecordingPass : LandPassSink {
    std::vector<std::string> calls;
    void bind_mesh_set(bool detail) override { calls.push_back(detail ? "bind detail" : "bind land"); }
    void set_land_pipeline(int layer) override { calls.push_back("land pipeline " + std::to_string(layer)); }
    void set_scene_pipeline(std::uint32_t p) override { calls.push_back("scene pipeline " + std::to_string(p)); }
    void set_material(std::uint32_t i) override { calls.push_back("material " + std::to_string(i)); }
    void set_texture(const std::optional<std::string>& key) override {
        calls.push_back("texture " + key.value_or("<white>"));
    }
    void draw_indexed(std::uint32_t first, std::uint32_t count) override {
        calls.push_back("draw " + std::to_string(first) + "+" + std::to_string(count));
    }
};

struct LandFixture {
    std::vector<LandDrawGroup> groups;
    std::vector<std::vector<LandPiece>> pieces;
    LandDrawSet set;
    LandFixture() {
        groups = {{"a.dds", 0, 600, 0, 0, false}, {std::nullopt, 600, 300, 1, 0, false},
                  {"w.dds", 900, 300, 2, 0.0001f, true}};
        pieces = {{box_piece(0, 300, {0, 0, 100}, 5), box_piece(300, 300, {0, 0, -100}, 5)},
                  {box_piece(600, 300, {0, 0, -100}, 5)},
                  {}};
        set.land_groups = &groups;
        set.piece_lists = &pieces;
        set.has_vertices = true;
    }
};

TEST(DrawLandGroups, EachLayerDrawsItsVisibleGroupsWithMaterialAndTexture) {
    LandFixture f;
    const ViewCull cull = camera_cull(CullMode::frustum, 1500);
    const std::vector<std::uint32_t> materials = {4, 5, 6};
    std::vector<IndexRange> scratch;
    RecordingPass opaque;
    draw_land_groups(opaque, 0, &f.set, materials, true, &cull, scratch);
    // The second group is entirely behind the eye: no material, no draw.
    EXPECT_EQ(opaque.calls, (std::vector<std::string>{"bind land", "land pipeline 0", "material 4", "texture a.dds",
                                                      "draw 0+300"}));
    RecordingPass blended;
    draw_land_groups(blended, 1, &f.set, materials, true, &cull, scratch);
    EXPECT_EQ(blended.calls, (std::vector<std::string>{"bind land", "land pipeline 1", "material 6", "texture w.dds",
                                                       "draw 900+300"}));
}

TEST(DrawLandGroups, NothingWithoutBuffersMaterialsOrVertices) {
    LandFixture f;
    const std::vector<std::uint32_t> materials = {0, 1, 2};
    std::vector<IndexRange> scratch;
    RecordingPass pass;
    draw_land_groups(pass, 0, nullptr, materials, true, nullptr, scratch);
    draw_land_groups(pass, 0, &f.set, materials, false, nullptr, scratch);
    f.set.has_vertices = false;
    draw_land_groups(pass, 0, &f.set, materials, true, nullptr, scratch);
    EXPECT_TRUE(pass.calls.empty());
}

TEST(DrawLandGroups, GroupWithoutItsMaterialRecordIsNotDrawn) {
    LandFixture f;
    const std::vector<std::uint32_t> materials = {4};
    std::vector<IndexRange> scratch;
    RecordingPass pass;
    draw_land_groups(pass, 0, &f.set, materials, true, nullptr, scratch);
    EXPECT_EQ(pass.calls, (std::vector<std::string>{"bind land", "land pipeline 0", "material 4", "texture a.dds",
                                                    "draw 0+600"}));
}

TEST(DrawDetailGroups, LandPassChoosesLayerAndPipeline) {
    std::vector<DetailDrawGroup> groups = {{"t.dds", {1, 1, 1, 1}, 0, 30, {}}, {std::nullopt, {1, 1, 1, 1}, 30, 30, {}},
                                           {"u.dds", {1, 1, 1, 1}, 60, 30, {}}};
    std::vector<std::vector<LandPiece>> pieces = {{box_piece(0, 30, {0, 0, 50}, 5)},
                                                  {box_piece(30, 30, {0, 0, 60}, 5)},
                                                  {box_piece(60, 30, {0, 0, 70}, 5)}};
    LandDrawSet set;
    set.detail_groups = &groups;
    set.piece_lists = &pieces;
    set.has_vertices = true;
    const std::vector<DetailMaterial> materials = {{7, 0}, {8, 1}, {9, 3}};
    const ViewCull cull = camera_cull(CullMode::frustum_and_distance, 1500);
    std::vector<IndexRange> scratch;
    RecordingPass layer0;
    draw_detail_groups(layer0, 0, &set, materials, true, &cull, scratch);
    EXPECT_EQ(layer0.calls,
              (std::vector<std::string>{"bind detail", "scene pipeline 0", "material 7", "texture t.dds", "draw 0+30",
                                        "scene pipeline 3", "material 9", "texture u.dds", "draw 60+30"}));
    RecordingPass layer1;
    draw_detail_groups(layer1, 1, &set, materials, true, &cull, scratch);
    EXPECT_EQ(layer1.calls, (std::vector<std::string>{"bind detail", "scene pipeline 1", "material 8",
                                                      "texture <white>", "draw 30+30"}));
}

}  // namespace land_test
}  // namespace vanto::render
