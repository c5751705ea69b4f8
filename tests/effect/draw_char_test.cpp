#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "draw_fixture.hpp"
#include "effect/draw_char_effects.hpp"

namespace vanto::effect {
namespace draw_char_test {

using namespace draw_fixture;

void expect_near(math::Vec3 a, math::Vec3 b, const std::string& what, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

math::Vec3 centre(const std::array<math::Vec3, 4>& c) { return (c[0] + c[1] + c[2] + c[3]) * 0.25f; }

std::vector<int> alphas(const EffectBatchList& l) {
    std::vector<int> out;
    for (const auto& v : l.vertices) out.push_back(v.colour[3]);
    return out;
}

BoneTrailEntry trail(float duration, std::initializer_list<float> clocks) {
    BoneTrailEntry e;
    e.texture = "FX_Trail.tga";
    e.colour_a = {1, 0, 0, 1};
    e.colour_b = {0, 0, 1, 0.5f};
    e.duration = duration;
    e.extra = 2;  // additive, doubled
    float x = 0;
    for (float c : clocks) {
        e.samples.push_back(BoneTrailSample{c, {x, 0, 0}, {x, 10, 0}});
        x += 1;
    }
    return e;
}

// -- Bone trails -----------------------------------------------------------------------------------

TEST(EffectCharDraw, ABoneTrailOfThreeSamplesIsTwoQuadsFadingTowardsTheOldest) {
    DrawScene s;
    s.make();
    s.step(0.25f, 4);  // the store clock reaches 1.0
    s.store.bone_trails["one"] = trail(1, {0.75f});
    s.store.bone_trails["three"] = trail(1, {0.25f, 0.5f, 1.0f});
    const auto& l = s.draw();
    // The single sample draws nothing; ages 0.75, 0.5 and 0 keep a quarter, half and all of the alpha.
    EXPECT_EQ(batch_dump(l), (std::vector<std::string>{"fx_trail.tga/0/2.0/0/1/0:12"}));
    EXPECT_EQ(alphas(l), (std::vector<int>{63, 31, 127, 127, 31, 63, 127, 63, 255, 255, 63, 127}));
    // Corners: older bone A, older bone B, newer bone A, newer bone B; colours A, B, A, B.
    expect_near(pos(l.vertices[0]), {0, 0, 0}, "older A");
    expect_near(pos(l.vertices[1]), {0, 10, 0}, "older B");
    expect_near(pos(l.vertices[2]), {1, 0, 0}, "newer A");
    expect_near(pos(l.vertices[5]), {1, 10, 0}, "newer B");
    EXPECT_EQ(l.vertices[0].colour[0], 255);
    EXPECT_EQ(l.vertices[1].colour[2], 255);
    EXPECT_EQ(l.vertices[1].colour[0], 0);
    // u is the sample's age in durations, v the bone.
    EXPECT_FLOAT_EQ(l.vertices[0].uv[0], 0.75f);
    EXPECT_FLOAT_EQ(l.vertices[1].uv[1], 1.0f);
    EXPECT_FLOAT_EQ(l.vertices[11].uv[0], 0.0f);
}

TEST(EffectCharDraw, BoneTrailSamplesOlderThanTheDurationAreTransparentThenAgedOut) {
    DrawScene s;
    s.make();
    s.step(0.25f, 4);
    s.store.bone_trails["k"] = trail(0.5f, {0.25f, 0.75f, 1.0f});
    // Age 0.75 is past the half-second duration.
    EXPECT_EQ(alphas(s.draw()).front(), 0);
    // The next update drops the too old sample, and a trail left without samples goes.
    s.step(0.25f);
    ASSERT_EQ(s.store.bone_trails.at("k").samples.size(), 2u);
    EXPECT_EQ(s.draw().vertices.size(), 6u);
    s.step(0.25f);
    ASSERT_EQ(s.store.bone_trails.at("k").samples.size(), 1u);
    EXPECT_TRUE(s.draw().vertices.empty());
    s.step(0.25f);
    EXPECT_TRUE(s.store.bone_trails.empty());
}

// -- Arrows ------------------------------------------------------------------------------------------

TEST(EffectCharDraw, ArrowMeshesDrawPerSegmentWithTheirAlpha) {
    DrawScene s;
    s.make();
    auto mesh = std::make_shared<EffectMesh>();
    EffectMeshPart part;
    part.texture = "Arrow.TGA";
    part.vertices = {{{0, 0, 0}, {0, 0}}, {{1, 0, 0}, {1, 0}}, {{0, 1, 0}, {0, 1}}};
    mesh->parts = {part, EffectMeshPart{std::nullopt, part.vertices}};
    ArrowEffectState a;
    a.mesh = mesh;
    a.params.blend = 5;
    a.params.segments = {ArrowSegment{at(10, 0, 0), 0.5f}, ArrowSegment{at(0, 20, 0), 2.0f}};
    s.store.arrows["bow"] = a;
    ArrowEffectState without = a;
    without.mesh = nullptr;
    s.store.arrows["no mesh"] = without;
    const auto& l = s.draw();
    // Blend value 5 tests alpha at 128; the untextured part keeps an empty name.
    EXPECT_EQ(batch_dump(l), (std::vector<std::string>{"arrow.tga/2/1.0/128/1/0:3", "/2/1.0/128/1/0:3",
                                                       "arrow.tga/2/1.0/128/1/0:3", "/2/1.0/128/1/0:3"}));
    EXPECT_EQ(alphas(l), (std::vector<int>{127, 127, 127, 127, 127, 127, 255, 255, 255, 255, 255, 255}));
    expect_near(pos(l.vertices[1]), {11, 0, 0}, "first segment");
    expect_near(pos(l.vertices[8]), {0, 21, 0}, "second segment");
    EXPECT_FLOAT_EQ(l.vertices[2].uv[1], 1.0f);

    s.store.arrows["bow"].params.blend = 2;
    EXPECT_EQ(batch_dump(s.draw()).front(), "arrow.tga/0/2.0/0/1/0:3");
}

// -- Line particles ----------------------------------------------------------------------------------

LineToBoneEntry line_entry(std::vector<LineParticle> particles, bool fixed_spin) {
    LineToBoneEntry e;
    e.state.params.texture_a = "FX_Spark.tga";
    e.state.params.width_birth = e.state.params.width_death = 1;
    e.state.params.model_scale = 1;
    e.state.params.fixed_spin = fixed_spin;
    e.state.particles[0] = std::move(particles);
    return e;
}

LineParticle particle(math::Vec3 at, math::Vec3 direction, float life_fraction = 0) {
    LineParticle p;
    p.position = at;
    p.direction = direction;
    p.size_value = 1;
    p.life_fraction = life_fraction;
    p.colour = 0x80FF4020;
    return p;
}

TEST(EffectCharDraw, LineParticleCornersFollowTheOrientationMode) {
    const math::Vec3 c{3, 4, 5};
    const EffectView front = front_view();
    const math::Vec3 r = front.right, u = front.up;
    const EffectView identity = effect_view_from(math::Mat4::identity(), {0, 0, 0});
    struct Case {
        const char* what;
        const EffectView& view;
        bool fixed_spin;
        math::Vec3 direction;
        std::array<math::Vec3, 4> corners;
    };
    const Case cases[] = {
        {"spinning, angle 0", front, false, {0, 1, 0}, {c - r + u, c + r + u, c - r - u, c + r - u}},
        {"leaning, moving up", identity, true, {0, 1, 0},
         {c + math::Vec3{-1, 1, 0}, c + math::Vec3{1, 1, 0}, c + math::Vec3{-1, -1, 0}, c + math::Vec3{1, -1, 0}}},
        // The lean always points to the upper half of the screen.
        {"leaning, moving down", identity, true, {0, -1, 0},
         {c + math::Vec3{-1, 1, 0}, c + math::Vec3{1, 1, 0}, c + math::Vec3{-1, -1, 0}, c + math::Vec3{1, -1, 0}}},
    };
    for (const Case& k : cases) {
        DrawScene s;
        s.view = k.view;
        s.make();
        s.store.line_to_bone["line"] = line_entry({particle(c, k.direction)}, k.fixed_spin);
        const auto& l = s.draw();
        ASSERT_EQ(l.vertices.size(), 6u) << k.what;
        const auto got = quad_corners(l, 0);
        for (std::size_t i = 0; i < 4; ++i) expect_near(got[i], k.corners[i], std::string(k.what) + " corner " + std::to_string(i));
    }
}

TEST(EffectCharDraw, LineParticlesPlayTheirSheetAndCarryTheirColour) {
    struct Case {
        float life;
        bool drawn;
        math::Vec2 uv0, uv3;
    };
    // A 2 x 2 sheet: 0.8 of the life is frame 3; the end of the life is past the sheet.
    const Case cases[] = {{0.8f, true, {0.5f, 0.5f}, {1, 1}},
                          {0.3f, true, {0.5f, 0}, {1, 0.5f}},
                          {-0.2f, true, {0, 0}, {0.5f, 0.5f}},
                          {1.0f, false, {}, {}}};
    for (const Case& k : cases) {
        DrawScene s;
        s.make();
        auto e = line_entry({particle({0, 0, 0}, {0, 1, 0}, k.life)}, false);
        e.state.params.flags = kLineSheetFlag;
        e.state.params.sheet_columns = 2;
        e.state.params.sheet_rows = 2;
        s.store.line_to_bone["line"] = e;
        const auto& l = s.draw();
        ASSERT_EQ(l.vertices.size(), k.drawn ? 6u : 0u) << k.life;
        if (!k.drawn) continue;
        EXPECT_FLOAT_EQ(l.vertices[0].uv[0], k.uv0.x) << k.life;
        EXPECT_FLOAT_EQ(l.vertices[0].uv[1], k.uv0.y) << k.life;
        EXPECT_FLOAT_EQ(l.vertices[5].uv[0], k.uv3.x) << k.life;
        EXPECT_FLOAT_EQ(l.vertices[5].uv[1], k.uv3.y) << k.life;
        EXPECT_EQ(batch_dump(l), (std::vector<std::string>{"fx_spark.tga/0/1.0/0/1/0:6"}));
        const std::array<std::uint8_t, 4> rgba{0xFF, 0x40, 0x20, 0x80};
        EXPECT_TRUE(std::equal(rgba.begin(), rgba.end(), l.vertices[3].colour));
    }
}

TEST(EffectCharDraw, ALineListDrawsItsNewest500AndSkipsAListWithoutTexture) {
    DrawScene s;
    s.make();
    std::vector<LineParticle> many;
    for (int i = 0; i < 600; ++i) many.push_back(particle({static_cast<float>(i), 0, 0}, {0, 1, 0}, 0.5f));
    auto e = line_entry(many, false);
    // The newest particle is past the sheet: it is not drawn but still counts.
    e.state.params.flags = kLineSheetFlag;
    e.state.particles[0].back().life_fraction = 1.5f;
    e.state.particles[1] = many;  // texture B is empty
    s.store.line_to_bone["line"] = e;
    const auto& l = s.draw();
    ASSERT_EQ(l.vertices.size(), 499u * 6);
    // Drawn newest first: particle 598, down to particle 100.
    EXPECT_NEAR(centre(quad_corners(l, 0)).x, 598, 1e-3);
    EXPECT_NEAR(centre(quad_corners(l, 498)).x, 100, 1e-3);
}

TEST(EffectCharDraw, LineParticleWidthAndOffsetsFollowTheLife) {
    DrawScene s;
    s.view = effect_view_from(math::Mat4::identity(), {0, 0, 0});
    s.make();
    auto e = line_entry({particle({0, 0, 0}, {0, 1, 0}, 0.5f)}, true);
    e.state.params.width_birth = 1;
    e.state.params.width_death = 3;  // 2 at half the life
    e.state.params.offset_a = 2;     // 1 at half the life, top only
    e.state.params.offset_b = 4;     // 2 at half the life, bottom only
    e.state.params.offset_c = 0.5f;  // both, not scaled
    e.state.params.model_scale = 2;
    e.state.particles[0][0].random_value = 3;  // pushed along the view
    s.store.line_to_bone["line"] = e;
    const auto corners = quad_corners(s.draw(), 0);
    // L = (0, 2, 0), W = (-4, 0, 0); top = C + 2.5 L, bottom = C + 1.5 L; C = (0, 0, 3).
    expect_near(corners[0], {-4, 5, 3}, "top +W");
    expect_near(corners[1], {4, 5, 3}, "top -W");
    expect_near(corners[2], {-4, 3, 3}, "bottom +W");
    expect_near(corners[3], {4, 3, 3}, "bottom -W");
}

}  // namespace draw_char_test
}  // namespace vanto::effect
