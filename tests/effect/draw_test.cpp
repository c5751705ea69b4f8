#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "draw_fixture.hpp"

namespace vanto::effect {
namespace draw_test {

using namespace draw_fixture;

math::Vec3 centre(const std::array<math::Vec3, 4>& c) { return (c[0] + c[1] + c[2] + c[3]) * 0.25f; }

void expect_near(math::Vec3 a, math::Vec3 b, const std::string& what, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

EgpNode screen_billboard(std::string_view texture, std::int32_t blend = 0, std::uint32_t flags = 0x40000) {
    return patched(sample::egp_billboard(0, 10, texture, flags), [&](sample::EgpBlock& b) {
        b.i32(bb::blend, blend).f32(bb::width, 1).f32(bb::height, 1);
    });
}

// -- Batches ----------------------------------------------------------------------------------

TEST(EffectDraw, SameTextureInAnyCaseSharesABatchAndModulationSplits) {
    DrawScene s;
    EgpGroup g;
    g.nodes = {screen_billboard("FX_A.tga", 0), screen_billboard("fx_a.TGA", 6), screen_billboard("fx_a.tga", 2),
               screen_billboard("fx_a.tga", 1)};
    s.root.group("a.egp", g);
    s.make();
    s.start("a.egp");
    s.step(0.1f);
    // Blend values 0 and 6 fall to the default blended mode; 2 doubles; 1 is additive at 1.0.
    EXPECT_EQ(batch_dump(s.draw()), (std::vector<std::string>{"fx_a.tga/1/1.0/1/0/1:12", "fx_a.tga/0/2.0/1/0/1:6",
                                                              "fx_a.tga/0/1.0/1/0/1:6"}));
}

TEST(EffectDraw, LateBatchesGoLastInOrderAndCompactionMergesTouchingEquals) {
    auto batch = [](std::string tex, std::uint32_t first, std::uint32_t count, std::uint8_t late) {
        EffectBatch b;
        b.texture = std::move(tex);
        b.first_vertex = first;
        b.vertex_count = count;
        b.extra_flag = late;
        return b;
    };
    EffectBatchList l;
    l.batches = {batch("a", 0, 6, 1), batch("b", 6, 6, 0), batch("c", 12, 6, 1), batch("d", 18, 6, 0)};
    std::vector<EffectBatch> scratch;
    order_late_batches(l, scratch);
    compact_effect_batches(l);
    EXPECT_EQ(batch_dump(l), (std::vector<std::string>{"b/0/1.0/0/0/0:6", "d/0/1.0/0/0/0:6", "a/0/1.0/0/0/1:6",
                                                       "c/0/1.0/0/0/1:6"}));
    // Empty batches go; equal neighbours that touch merge, equal ones apart do not.
    l.batches = {batch("x", 0, 6, 0), batch("y", 6, 0, 0), batch("x", 6, 6, 0), batch("z", 12, 3, 0),
                 batch("x", 18, 6, 0)};
    compact_effect_batches(l);
    EXPECT_EQ(batch_dump(l), (std::vector<std::string>{"x/0/1.0/0/0/0:12", "z/0/1.0/0/0/0:3", "x/0/1.0/0/0/0:6"}));
    EXPECT_EQ(l.batches[2].first_vertex, 18u);
}

std::shared_ptr<EffectMesh> mesh_of(std::size_t parts, std::size_t vertices_each, bool textured = true) {
    auto m = std::make_shared<EffectMesh>();
    for (std::size_t i = 0; i < parts; ++i) {
        EffectMeshPart p;
        if (textured) p.texture = "Part" + std::to_string(i) + ".TGA";
        p.vertices.assign(vertices_each, EffectMeshVertex{{1, 2, 3}, {0.25f, 0.75f}});
        m->parts.push_back(std::move(p));
    }
    return m;
}

TEST(EffectDraw, AFrameLeavesRoomForTheNextOne) {
    DrawScene s;
    s.make();
    s.store.placed_meshes[take_effect_id()] = PlacedMesh{mesh_of(10, 80), math::Mat4::identity()};
    s.draw();
    ASSERT_EQ(s.list.vertices.size(), 800u);
    ASSERT_EQ(s.list.batches.size(), 10u);
    EXPECT_EQ(s.store.vertex_hint, 900u);
    EXPECT_EQ(s.store.batch_hint, 18u);
    s.draw();
    // After the 800 placed vertices the next frame had room for 900 more.
    EXPECT_GE(s.list.vertices.capacity(), 1700u);
    EXPECT_GE(s.list.batches.capacity(), 28u);
}

TEST(EffectDraw, PlacedMeshPartsDrawWhiteInTheirMatrixEvenWithoutTexture) {
    DrawScene s;
    s.make();
    s.store.placed_meshes[take_effect_id()] = PlacedMesh{mesh_of(1, 3, false), at(10, 0, 0)};
    s.store.placed_meshes[take_effect_id()] = PlacedMesh{mesh_of(1, 3), at(0, 0, 0)};
    const auto& l = s.draw();
    EXPECT_EQ(batch_dump(l), (std::vector<std::string>{"/2/1.0/128/1/0:3", "part0.tga/2/1.0/128/1/0:3"}));
    expect_near(pos(l.vertices[0]), {11, 2, 3}, "placed");
    EXPECT_EQ(l.vertices[0].colour[3], 255);
    EXPECT_FLOAT_EQ(l.vertices[0].uv[1], 0.75f);
}

// -- Evaluation ----------------------------------------------------------------------------------

TEST(EffectDraw, ChildrenShareOneSeedDerivedFromTheParents) {
    DrawScene s;
    EgpGroup g;
    g.nodes = {with_children(attached_model(0, 5, "a.chr"),
                             {with_children(attached_model(0, 5, "b.chr"),
                                            {attached_model(0, 5, "c.chr"), attached_model(0, 5, "d.chr")}),
                              attached_model(0, 5, "e.chr")})};
    s.root.group("seeds.egp", g);
    s.make();
    const std::uint64_t id = s.start("seeds.egp");
    // The root seed is the store's own count of starts, not the process-wide id.
    const std::uint64_t seed = s.get(id).seed;
    EXPECT_EQ(seed, 1u);
    s.step(0.1f);
    const auto& m = s.draw().attached_models;
    ASSERT_EQ(m.size(), 5u);
    const std::uint64_t c = seed * 31 + 7, gc = c * 31 + 7;
    const std::pair<const char*, std::uint64_t> want[] = {{"a.chr", seed}, {"b.chr", c}, {"c.chr", gc},
                                                          {"d.chr", gc}, {"e.chr", c}};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(m[i].model, want[i].first);
        EXPECT_EQ(m[i].seed, want[i].second) << want[i].first;
        EXPECT_EQ(m[i].instance_id, id);
    }
}

TEST(EffectDraw, AttachedModelsComeBeforeTheirStartAndEmptyNodesHandOnTheirMatrix) {
    DrawScene s;
    EgpGroup g;
    g.nodes = {attached_model(2, 1, "late.chr"),
               with_children(placed(sample::egp_empty(0, 10), at(0, 5, 0)), {attached_model(0, 10, "kid.chr", at(1, 0, 0))})};
    s.root.group("m.egp", g);
    s.make();
    s.start("m.egp", at(100, 0, 0));
    s.step(0.5f);
    const auto& m = s.draw().attached_models;
    ASSERT_EQ(m.size(), 2u);
    EXPECT_FLOAT_EQ(m[0].age, 0);  // before its start
    expect_near({m[1].world.m[3][0], m[1].world.m[3][1], m[1].world.m[3][2]}, {101, 5, 0}, "under the empty node");
    EXPECT_FLOAT_EQ(m[1].age, 0.5f);
    s.step(0.5f, 10);
    EXPECT_FLOAT_EQ(s.draw().attached_models.at(0).age, 1);  // clamped to its duration
}

TEST(EffectDraw, LifeCurvesFollowTheirBreakPoints) {
    struct Case {
        LifeCurve c;
        float life;
        float want;
    };
    const Case cases[] = {
        {{{1, 3, 5, 7}, 0, 50}, 0, 3},         // T1 = 0 starts at V1
        {{{1, 3, 5, 7}, 25, 75}, 0.125f, 2},   // inside the first segment
        {{{1, 3, 5, 7}, 25, 75}, 0.5f, 4},     // the middle one
        {{{1, 3, 5, 7}, 25, 75}, 0.875f, 6},   // the last
        {{{1, 3, 5, 7}, 60, 20}, 0.6f, 5},     // T2 below T1: the last segment starts at T1
        {{{1, 3, 5, 7}, 60, 20}, 0.8f, 6},
        {{{1, 3, 5, 7}, 25, 75}, 2.0f, 7},     // life clamps
        {{{1, 3, 5, 7}, 25, 100}, 1.0f, 5},    // T2 = 100: no last segment
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(sample_life_curve(c.c, c.life), c.want) << c.c.t1 << " " << c.c.t2 << " at " << c.life;
}

TEST(EffectDraw, NodesOfNoDurationHaveLifeZero) {
    // A ground quad whose colour runs from red to blue: at duration 0 it stays red.
    DrawScene s;
    auto quad = patched(sample::egp_ground_quad(0, 0, "g.tga"), [](sample::EgpBlock& b) {
        b.colour(168, {1, 0, 0, 1}).colour(200, {0, 0, 1, 1});
    });
    EgpGroup g;
    g.nodes = {quad, sample::egp_empty(0, 10)};  // keeps the instance running
    s.root.group("z.egp", g);
    s.make();
    const auto id = s.start("z.egp");
    s.step(0.5f);
    s.get(id).nodes.tracks.clear();  // drawn without keys, as character effects are
    const auto& l = s.draw();
    ASSERT_EQ(l.vertices.size(), 6u);
    EXPECT_EQ(l.vertices[0].colour[0], 255);
    EXPECT_EQ(l.vertices[0].colour[2], 0);
}

TEST(EffectDraw, KeysAreSampledByNodeClock) {
    DrawScene s;
    s.root.group("k.egp", one(sample::egp_empty(0, 10)));
    s.make();
    const auto id = s.start("k.egp");
    s.step(0.1f, 5);
    const EffectInstance& inst = s.get(id);
    const EffectNode& node = inst.group->nodes[0];
    struct Case {
        float t;
        float time;
        bool started;
    };
    const Case cases[] = {{0.5f - 0.000005f, 0.5f, true}, {0.25f, 0.2f, true}, {0.3f, 0.3f, true},
                          {0.1f, 0.1f, true},             {0.05f, 0.0f, false}};
    for (const auto& c : cases) {
        const auto st = sample_node_keys(inst, node, 0, c.t);
        ASSERT_TRUE(st) << c.t;
        EXPECT_NEAR(st->time, c.time, 1e-5f) << c.t;
        EXPECT_EQ(st->started != 0, c.started) << c.t;
    }
    EXPECT_FALSE(sample_node_keys(inst, node, 1, 0.3f));  // no state for that place
}

TEST(EffectDraw, BasisFromDirectionPointsItsFirstAxisAlongIt) {
    auto rows = [](const math::Mat4& m) {
        return std::array<math::Vec3, 3>{math::Vec3{m.m[0][0], m.m[0][1], m.m[0][2]},
                                         math::Vec3{m.m[1][0], m.m[1][1], m.m[1][2]},
                                         math::Vec3{m.m[2][0], m.m[2][1], m.m[2][2]}};
    };
    const auto r = rows(basis_from_direction({0, 5, 0}));
    expect_near(r[0], {0, 1, 0}, "row 0");
    expect_near(r[1], {0, 0, 1}, "row 1");
    expect_near(r[2], {1, 0, 0}, "row 2");
    EXPECT_EQ(basis_from_direction({0, 0, 0}), math::Mat4::identity());
    const auto x = rows(basis_from_direction({3, 0, 0}));
    expect_near(x[0], {1, 0, 0}, "along x");
    expect_near(x[1], {0, 1, 0}, "up stays up");
}

TEST(EffectDraw, AMeshAimingStraightDownIsMirroredAndStraightUpIsNot) {
    struct Case {
        float target_y;
        float diagonal;
    };
    for (const Case c : {Case{-10, -1}, Case{10, 1}}) {
        DrawScene s;
        EgpGroup g = one(sample::egp_mesh(0, 10, "m.x", "t.tga", 0x100), kGroupMoving | kGroupEaseIn);
        s.root.group("aim.egp", g);
        s.make();
        const auto id = s.start("aim.egp", math::Mat4::identity(), math::Vec3{0, c.target_y, 0});
        const EffectInstance& inst = s.get(id);
        const auto& node = inst.group->nodes[0];
        const math::Mat4 w = oriented_node_matrix(std::get<MeshNode>(node.fields), node, math::Mat4::identity(), 0, 0,
                                                  inst, nullptr);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) EXPECT_FLOAT_EQ(w.m[i][j], i == j ? c.diagonal : 0.0f) << c.target_y;
    }
}

TEST(EffectDraw, ABillboardNodeMatrixIsAPureTranslation) {
    DrawScene s;
    math::Mat4 turned = rotation_z(0.7f);
    turned.m[0][0] *= 2;
    turned.m[3][0] = 3;
    auto moving = placed(sample::egp_moving(0, 10, {0, 0, 0}), turned);
    auto drifting = patched(placed(sample::egp_billboard(0, 10, "b.tga"), at(1, 2, 0)),
                            [](sample::EgpBlock& b) { b.vec3(bb::velocity, {1, 0, 0}); });
    s.root.group("p.egp", one(with_children(moving, {drifting})));
    s.make();
    const auto id = s.start("p.egp", at(0, 0, 4));
    s.step(0.1f, 3);
    const EffectInstance& inst = s.get(id);
    const EffectNode& node = inst.group->nodes[0].children[0];
    for (float t : {0.0f, 0.15f, 0.3f}) {
        const math::Mat4 m = node_matrix_at(node, 1, turned, t, inst);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) EXPECT_FLOAT_EQ(m.m[i][j], i == j ? 1.0f : 0.0f) << t;
    }
}

// -- Billboards and ground quads ------------------------------------------------------------------

TEST(EffectDraw, StatelessBillboardsEndAtTheirDurationAndGroundQuadsStay) {
    struct Case {
        float elapsed;
        std::size_t vertices;
    };
    // Billboard first, ground quad second; both last 1 s.
    for (const Case c : {Case{0.75f, 12}, Case{1.0f, 6}, Case{3.0f, 6}}) {
        DrawScene s;
        EgpGroup g;
        g.nodes = {sample::egp_billboard(0, 1, "b.tga", 0x40000),
                   patched(sample::egp_ground_quad(0, 1, "g.tga"),
                           [](sample::EgpBlock& b) { b.colour(168, {1, 0, 0, 1}).colour(200, {0, 0, 1, 1}); }),
                   sample::egp_empty(0, 10)};  // keeps the instance running
        s.root.group("s.egp", g);
        s.make();
        const auto id = s.start("s.egp");
        s.step(0.25f, static_cast<int>(c.elapsed / 0.25f));
        EffectInstance* inst = find_instance(s.store.instances, id);
        ASSERT_TRUE(inst) << c.elapsed;
        inst->nodes.tracks.clear();  // without keys, as character effects draw
        const auto& l = s.draw();
        ASSERT_EQ(l.vertices.size(), c.vertices) << c.elapsed;
        const auto& last = l.vertices.back();
        if (c.elapsed >= 1) { EXPECT_EQ(last.colour[2], 255) << "the ground quad at life 1"; }
        EXPECT_EQ(l.batches.back().texture, "g.tga");
    }
}

TEST(EffectDraw, TheSampleBillboardWriterGivesScreenQuadsTheirArea) {
    // Width and height factors of 1, so a camera-facing billboard is as wide as its size.
    for (std::uint32_t flags : {0x40000u, 0x80000u}) {
        DrawScene s;
        s.root.group("b.egp", one(sample::egp_billboard(0, 10, "fx.tga", flags)));
        s.make();
        s.start("b.egp");
        s.step(0.1f);
        const auto& l = s.draw();
        ASSERT_EQ(l.vertices.size(), 6u) << flags;
        const auto c = quad_corners(l, 0);
        EXPECT_NEAR(math::length(c[1] - c[0]), 0.5f, 1e-4f) << flags;
        EXPECT_NEAR(math::length(c[2] - c[0]), 0.5f, 1e-4f) << flags;
    }
}

TEST(EffectDraw, ASpinningBillboardAtAngleZeroIsADiamond) {
    DrawScene s;
    // Size 1 gives half size 0.5; width 2 and height 3.
    auto spin = patched(sample::egp_billboard(0, 10, "d.tga", 0x40000 | 0x400), [](sample::EgpBlock& b) {
        b.f32(bb::width, 2).f32(bb::height, 3);
    });
    s.root.group("d.egp", one(spin));
    s.make();
    s.start("d.egp");
    s.step(0.1f);
    const auto c = quad_corners(s.draw(), 0);
    const float ss = 0.5f;
    expect_near(c[0], {0, 3 * ss, 0}, "0");
    expect_near(c[1], {2 * ss, 0, 0}, "1");
    expect_near(c[2], {-2 * ss, 0, 0}, "2");
    expect_near(c[3], {0, -3 * ss, 0}, "3");
}

TEST(EffectDraw, ConstantScreenSizeGrowsWithDistance) {
    DrawScene s;
    auto node = patched(sample::egp_billboard(0, 10, "c.tga", 0x40000 | 0x200000), [](sample::EgpBlock& b) {
        b.curve(bb::size, {2, 2, 2, 2}, 0, 100).f32(bb::width, 1).f32(bb::height, 1);  // half size 1
    });
    s.root.group("c.egp", one(node));
    s.make();
    s.start("c.egp");
    s.step(0.1f);
    const auto c = quad_corners(s.draw(), 0);
    // 50 away: s = 1, a rectangle of half extents 0.5.
    expect_near(c[0], {-0.5f, 0.5f, 0}, "top left");
    expect_near(c[3], {0.5f, -0.5f, 0}, "bottom right");
}

TEST(EffectDraw, BlendValueFiveTestsAlphaOnGroundQuadsOnly) {
    DrawScene s;
    EgpGroup g;
    g.nodes = {patched(sample::egp_ground_quad(0, 10, "g.tga"), [](sample::EgpBlock& b) { b.i32(gq::blend, 5); }),
               screen_billboard("b.tga", 5)};
    s.root.group("f.egp", g);
    s.make();
    s.start("f.egp");
    s.step(0.1f);
    EXPECT_EQ(batch_dump(s.draw()), (std::vector<std::string>{"g.tga/2/1.0/128/0/1:6", "b.tga/2/1.0/1/0/1:6"}));
}

struct FlatGround : GroundQuery {
    std::optional<float> height;
    std::optional<float> ground_height(math::Vec3) const override { return height; }
};

TEST(EffectDraw, GroundQuadsFollowTheGroundOrTheirLift) {
    struct Case {
        std::uint32_t flags;
        bool query;
        std::optional<float> ground;
        float y;
    };
    // The node stands at y = 10 with a lift of 2.
    const Case cases[] = {
        {0x200000 | 0x8, false, std::nullopt, 10.3f},  // following without a query: no lift
        {0x200000 | 0x8, true, std::nullopt, 10.3f},   // the query finds no ground
        {0x200000 | 0x8, true, 4.0f, 4.3f},            // on the ground
        {0x8, true, 4.0f, 12.3f},                      // not following: lifted
        {0x4 | 0x8, false, std::nullopt, 12.3f},       // spinning and lifted
    };
    for (const auto& c : cases) {
        DrawScene s;
        FlatGround ground;
        ground.height = c.ground;
        s.view = front_view(c.query ? &ground : nullptr);
        auto quad = patched(sample::egp_ground_quad(0, 10, "g.tga", c.flags), [](sample::EgpBlock& b) {
            b.curve(gq::lift, {2, 2, 2, 2}, 0, 100);
        });
        s.root.group("q.egp", one(quad));
        s.make();
        s.start("q.egp", at(1, 10, 1));
        s.step(0.1f);
        const auto& l = s.draw();
        ASSERT_EQ(l.vertices.size(), 6u) << c.flags;
        const auto k = quad_corners(l, 0);
        for (const auto& p : k) EXPECT_NEAR(p.y, c.y, 1e-4f) << c.flags;
        expect_near(centre(k), {1, c.y, 1}, "centre");
        // Size 2: the quad spans 2 x half = 2 along x and z.
        EXPECT_NEAR(std::fabs(k[1].x - k[0].x) + std::fabs(k[1].z - k[0].z), 2.0f, 1e-4f);
    }
}

TEST(EffectDraw, PositionOnlyBillboardsKeepJustTheParentsPosition) {
    struct Case {
        std::uint32_t flags;
        math::Vec3 centre;
    };
    // The parent turns a quarter about z, doubles and stands at (4, 0, 0); the
    // billboard sits at (1, 0, 0) in it.
    const Case cases[] = {{0x40000 | 0x800000, {5, 0, 0}}, {0x40000, {4, 2, 0}}};
    for (const auto& c : cases) {
        DrawScene s;
        math::Mat4 parent = rotation_z(std::numbers::pi_v<float> / 2);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) parent.m[i][j] *= 2;
        parent.m[3][0] = 4;
        auto bill = placed(sample::egp_billboard(0, 10, "p.tga", c.flags), at(1, 0, 0));
        s.root.group("o.egp", one(with_children(placed(sample::egp_moving(0, 10, {0, 0, 0}), parent), {bill})));
        s.make();
        s.start("o.egp");
        s.step(0.1f);
        const auto& l = s.draw();
        ASSERT_EQ(l.vertices.size(), 6u);
        expect_near(centre(quad_corners(l, 0)), c.centre, std::to_string(c.flags));
    }
}

TEST(EffectDraw, SheetFramesPickTheirCell) {
    struct Case {
        std::int64_t frame;
        math::Vec2 top_left;
    };
    // A 4 x 2 sheet.
    const TextureGrid grid{true, false, 0.1f, 4, 2};
    for (const Case c : {Case{0, {0, 0}}, Case{5, {1.25f, 0.5f}}, Case{3, {0.75f, 0}}}) {
        NodeState st;
        st.frame = static_cast<std::int32_t>(c.frame);
        const QuadUvs uv = texture_grid_uvs(grid, 0, &st);
        EXPECT_FLOAT_EQ(uv[0].x, c.top_left.x) << c.frame;
        EXPECT_FLOAT_EQ(uv[0].y, c.top_left.y) << c.frame;
        EXPECT_FLOAT_EQ(uv[3].x - uv[0].x, 0.25f);
        EXPECT_FLOAT_EQ(uv[3].y - uv[0].y, 0.5f);
    }
    // Without a state the age picks the frame; ping-pong runs back.
    EXPECT_EQ(stateless_frame(grid, 0.55f), 5);
    EXPECT_EQ(stateless_frame(TextureGrid{true, true, 0.1f, 2, 2}, 0.45f), 2);
    EXPECT_EQ(stateless_frame(TextureGrid{true, true, 0.1f, 2, 2}, 0.55f), 1);
}

}  // namespace draw_test
}  // namespace vanto::effect
