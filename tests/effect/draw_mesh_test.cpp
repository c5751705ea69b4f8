#include <gtest/gtest.h>

#include <cmath>

#include "draw_fixture.hpp"
#include "effect/draw_mesh_node.hpp"
#include "support/effect_writer.hpp"

namespace vanto::effect {
namespace draw_mesh_test {

using namespace draw_fixture;

// Mesh node field offsets.
namespace mn {
inline constexpr std::size_t flags = 76, columns = 84, rows = 88, period = 92, second = 352, third = 608,
                             blend = 1124, morph = 1132, scroll = 1228;
}

// One triangle (0,0,0) (1,0,0) (0,1,0) raised by `lift`, in a container.
std::vector<std::uint8_t> raised_triangle(float lift) {
    auto x = sample::x_triangles_text(1, 0);
    std::string s(x.begin(), x.end());
    const std::string from = "0,0,0,1;; }";
    s.replace(s.find(from), from.size(), "0," + std::to_string(lift) + ",0,1;; }");
    return test::mxf_test_file(std::vector<std::uint8_t>(s.begin(), s.end()));
}

struct MeshScene : DrawScene {
    MeshScene() {
        root.object("main.mxf", raised_triangle(0));
        root.object("second.mxf", raised_triangle(10));
        root.object("third.mxf", raised_triangle(20));
    }
};

EgpNode mesh(float start, float duration, std::uint32_t flags, const std::function<void(sample::EgpBlock&)>& more = {}) {
    return patched(sample::egp_mesh(start, duration, "main.x", "m.tga", flags), [&](sample::EgpBlock& b) {
        b.text(mn::second, "second.x").text(mn::third, "third.x");
        if (more) more(b);
    });
}

TEST(EffectMeshDraw, MorphRunsMainThenSecondThenThirdOverTheLife) {
    struct Case {
        int steps;  // of 0.25 s
        float y;    // of the first vertex
    };
    // Duration 2, frequency 1: the weight is cos(pi t / 2).
    const Case cases[] = {{2, 10 * (1 - std::sqrt(0.5f))}, {4, 10}, {6, 10 * (1 - std::sqrt(0.5f)) + 20 * std::sqrt(0.5f)}};
    for (const auto& c : cases) {
        MeshScene s;
        EgpGroup g;
        g.nodes = {mesh(0, 2, kMeshMorphFlag, [](sample::EgpBlock& b) { b.f32(mn::morph, 1); }), sample::egp_empty(0, 5)};
        s.root.group("morph.egp", g);
        s.make();
        s.start("morph.egp");
        s.step(0.25f, c.steps);
        const auto& l = s.draw();
        ASSERT_EQ(l.vertices.size(), 3u) << c.steps;
        EXPECT_NEAR(l.vertices[0].position[1], c.y, 1e-3f) << c.steps;
        EXPECT_FLOAT_EQ(l.vertices[1].uv[0], 1);  // from the main mesh
    }
}

// Partners shorter than the main mesh: the main vertices without one are left
// out, and the batches count only the vertices written, so what follows
// (here a plain mesh node in the same state) lines up behind them.
TEST(EffectMeshDraw, MainVerticesWithoutMorphPartnersAreLeftOut) {
    DrawScene s;
    s.root.object("main.mxf", test::mxf_test_file(sample::x_triangles_text(2, 0)));
    s.root.object("second.mxf", raised_triangle(10));
    s.root.object("third.mxf", raised_triangle(20));
    EgpGroup g;
    g.nodes = {mesh(0, 2, kMeshMorphFlag, [](sample::EgpBlock& b) { b.f32(mn::morph, 1); }), mesh(0, 2, 0)};
    s.root.group("short.egp", g);
    s.make();
    s.start("short.egp");
    s.step(0.25f, 2);
    const auto& l = s.draw();
    ASSERT_EQ(l.vertices.size(), 3u + 6u);  // one morphed triangle, then the plain mesh's two
    std::uint32_t counted = 0;
    for (const auto& b : l.batches) {
        EXPECT_EQ(b.first_vertex, counted);
        counted += b.vertex_count;
    }
    EXPECT_EQ(counted, l.vertices.size());
    EXPECT_GT(l.vertices[0].position[1], 0.5f);  // on its way to the raised partner
    EXPECT_EQ(l.vertices[3].position[1], 0.0f);  // the plain mesh as it is
}

TEST(EffectMeshDraw, BlendKindsPickModeAndOnlyKindSixTestsAlpha) {
    const std::pair<std::uint32_t, MeshBlend> want[] = {{0, {0, 0}}, {1, {3, 0}}, {2, {4, 0}}, {3, {5, 0}},
                                                        {4, {6, 0}}, {5, {1, 0}}, {6, {2, 1}}, {7, {0, 0}}};
    for (const auto& [kind, b] : want) {
        MeshScene s;
        s.root.group("b.egp", one(mesh(0, 5, 0, [&](sample::EgpBlock& blk) { blk.u32(mn::blend, kind); })));
        s.make();
        s.start("b.egp");
        s.step(0.1f);
        const auto& l = s.draw();
        ASSERT_EQ(l.batches.size(), 1u) << kind;
        EXPECT_EQ(l.batches[0].blend_mode, b.mode) << kind;
        EXPECT_EQ(l.batches[0].alpha_reference, b.alpha_reference) << kind;
        EXPECT_EQ(l.batches[0].extra_flag, 0) << kind;
        EXPECT_EQ(l.batches[0].texture, "m.tga");  // the part has none: the node's
    }
}

TEST(EffectMeshDraw, TheSheetGridWinsOverScrolling) {
    struct Case {
        std::uint32_t flags;
        float u;  // of the vertex with u = 1
    };
    // Two columns; scrolling 0.5 per second for 0.4 s.
    const Case cases[] = {{0x800, 1.2f}, {0x10000, 0.5f}, {0x10000 | 0x800, 0.5f}, {0, 1}};
    for (const auto& c : cases) {
        MeshScene s;
        s.root.group("u.egp", one(mesh(0, 5, c.flags, [](sample::EgpBlock& b) {
                         b.i32(mn::columns, 2).i32(mn::rows, 1).f32(mn::period, 100).vec3(mn::scroll, {0.5f, 0, 0});
                     })));
        s.make();
        s.start("u.egp");
        s.step(0.1f, 4);
        const auto& l = s.draw();
        ASSERT_EQ(l.vertices.size(), 3u);
        EXPECT_NEAR(l.vertices[1].uv[0], c.u, 1e-5f) << c.flags;
    }
}

TEST(EffectMeshDraw, AnInactiveMeshDrawsNothingButPlacesItsChildren) {
    MeshScene s;
    EgpGroup g;
    g.nodes = {with_children(placed(mesh(5, 1, 0), at(0, 3, 0)), {attached_model(0, 10, "kid.chr")})};
    s.root.group("i.egp", g);
    s.make();
    s.start("i.egp", at(2, 0, 0));
    s.step(0.1f);
    const auto& l = s.draw();
    EXPECT_TRUE(l.vertices.empty());
    ASSERT_EQ(l.attached_models.size(), 1u);
    EXPECT_FLOAT_EQ(l.attached_models[0].world.m[3][0], 2);
    EXPECT_FLOAT_EQ(l.attached_models[0].world.m[3][1], 3);
}

}  // namespace draw_mesh_test
}  // namespace vanto::effect
