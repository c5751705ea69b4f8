#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "draw_fixture.hpp"
#include "effect/draw_beam.hpp"
#include "effect/draw_trail.hpp"

namespace vanto::effect {
namespace draw_ribbon_test {

using namespace draw_fixture;

// -- Trails ----------------------------------------------------------------------------------------

// A trail riding on a point that moves 3 units a second along x.
EgpGroup moving_trail(float trail_start, float length) {
    auto trail = patched(sample::egp_trail(trail_start, 10, "t.tga"), [&](sample::EgpBlock& b) { b.f32(88, length); });
    return one(with_children(sample::egp_moving(0, 10, {3, 0, 0}), {trail}));
}

TEST(EffectTrailDraw, ATrailOfOneSecondReachesBackAboutTwoSeconds) {
    DrawScene s;
    s.root.group("t.egp", moving_trail(0, 1));
    s.make();
    s.start("t.egp");
    s.step(0.05f, 60);
    const auto& l = s.draw();
    ASSERT_FALSE(l.vertices.empty());
    float lo = 1e9f, hi = -1e9f;
    for (const auto& v : l.vertices) {
        lo = std::min(lo, v.position[0]);
        hi = std::max(hi, v.position[0]);
    }
    // Now at x = 9; ages up to 2.0 s count (steps of 1/30 s, fractions of 1/60 s).
    EXPECT_NEAR(hi, 9, 0.01f);
    EXPECT_NEAR(lo, 3, 0.01f);
    // A straight path: the 41 sampled points and nothing between them.
    const std::size_t n = 41;
    ASSERT_EQ(l.vertices.size(), (n - 1) * 6);
    EXPECT_FLOAT_EQ(l.vertices.front().uv[1], 1.0f / n);  // v from 1/n at the head...
    EXPECT_FLOAT_EQ(l.vertices.back().uv[1], 1.0f);        // ...to 1 at the tail
    EXPECT_EQ(l.vertices.front().colour[3], 0);            // the newest point is transparent
    EXPECT_GT(l.vertices[2].colour[3], 0);
    EXPECT_EQ(batch_dump(l), (std::vector<std::string>{"t.tga/1/1.0/0/1/0:240"}));
}

TEST(EffectTrailDraw, ATrailBeforeItsStartDrawsNothing) {
    DrawScene s;
    s.root.group("t.egp", moving_trail(1, 1));
    s.make();
    s.start("t.egp");
    s.step(0.05f, 19);
    EXPECT_TRUE(s.draw().vertices.empty());
    s.step(0.05f, 4);
    EXPECT_FALSE(s.draw().vertices.empty());
}

TEST(EffectTrailDraw, BendsAreRoundedByHowFarThePathTurns) {
    struct Case {
        math::Vec3 p0, p1, p2, p3;
        int count;
    };
    const Case cases[] = {
        {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, 0},     // straight
        {{0, 0, 0}, {2, 0, 0}, {1, 0, 0}, {-1, 0, 0}, 15},   // a reversal
        {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 2, 0}, 5},     // a right-angle corner: cosine 0.71
        {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 0},     // standing still
    };
    for (const auto& c : cases) EXPECT_EQ(trail_inserted_points(c.p0, c.p1, c.p2, c.p3), c.count) << c.count;
}

// -- Beams ----------------------------------------------------------------------------------------

EgpNode beam(std::uint32_t flags, std::int32_t strands, std::int32_t segments, float jitter = 0, float bend = 0) {
    sample::EgpBlock b(676);
    b.matrix(at(0, 20, 0)).times(0, 10);
    b.u32(76, flags).i32(80, strands).i32(84, segments).f32(88, 0.5f).f32(92, 0.2f).f32(96, jitter).f32(100, bend);
    b.curve(104, {1, 1, 1, 1}, 0, 100).colour(128, {1, 1, 1, 1}).colour(144, {1, 1, 1, 1}).i32(160, 1);
    b.text(164, "core.tga").text(420, "strand.tga");
    return EgpNode{9, 258, std::move(b.bytes)};
}

struct BeamScene : DrawScene {
    void run(const EgpGroup& g) {
        root.group("beam.egp", g);
        make();
        start("beam.egp");
        step(0.1f);
    }
};

TEST(EffectBeamDraw, StripCountsFollowStrandsAndSegments) {
    struct Case {
        std::uint32_t flags;
        std::int32_t strands, segments;
        std::size_t quads;
    };
    const Case cases[] = {
        {0x3, 2, 0, 3},        // two points: one quad per strip
        {0x3, 2, 3, 3 * 4},    // five points
        {0x3, 5000, 0, 4097},  // strands beyond 4096 are not drawn
        {0x1, 7, 2, 3},        // the core alone
        {0x0, 7, 2, 0},        // no pass
    };
    for (const auto& c : cases) {
        BeamScene s;
        s.run(one(beam(c.flags, c.strands, c.segments)));
        EXPECT_EQ(s.draw().vertices.size(), c.quads * 6) << c.strands << " x " << c.segments;
    }
}

TEST(EffectBeamDraw, ABeamIsCappedAndSaysSo) {
    BeamScene s;
    s.run(one(beam(0x3, 4096, 4096)));
    const auto& l = s.draw();
    // 4095 quads a strip: the core and 15 strands fit under the cap.
    EXPECT_EQ(l.vertices.size(), 16u * 4095 * 6);
    EXPECT_LE(l.vertices.size() / 6, kBeamQuadCap);
}

TEST(EffectBeamDraw, AStraightBeamRisesOnlyOnItsLastSegment) {
    BeamScene s;
    EgpGroup g = one(beam(0x1, 0, 3));
    g.offset = {0, 2, 0};
    s.run(g);
    const auto& l = s.draw();
    ASSERT_EQ(l.vertices.size(), 4u * 6);
    // From 22 (20 above the instance, lifted by 2) straight down to the
    // instance's position, and up by 2 for the last point.
    const float want[] = {22, 16.5f, 11, 5.5f, 2};
    for (std::size_t q = 0; q < 4; ++q) {
        const auto c = quad_corners(l, q);
        EXPECT_NEAR((c[0].y + c[1].y) / 2, want[q], 1e-4f) << q;
        EXPECT_NEAR((c[2].y + c[3].y) / 2, want[q + 1], 1e-4f) << q;
    }
}

TEST(EffectBeamDraw, PointsAreRebuiltAtASteadyRateAndTheCoreNeverJitters) {
    BeamScene s;
    s.run(one(beam(0x1 | 0x2 | 0x4, 2, 4, 3.0f, 6.0f)));
    auto core = [&]() {
        const auto& l = s.draw();
        return std::vector<EffectVertex>(l.vertices.begin(), l.vertices.begin() + 5 * 6);
    };
    auto same = [](const std::vector<EffectVertex>& a, const std::vector<EffectVertex>& b) {
        for (std::size_t i = 0; i < a.size(); ++i)
            if (pos(a[i]) != pos(b[i])) return false;
        return true;
    };
    const auto first = core();
    s.step(0.01f, 3);
    EXPECT_TRUE(same(first, core())) << "0.03 s later the points stay";
    s.step(0.02f);
    EXPECT_FALSE(same(first, core())) << "0.05 s later they are bent anew";
    // The core strip runs through the points themselves: each quad's two
    // corner pairs are centred on consecutive points, whatever the jitter.
    const auto c = core();
    for (std::size_t q = 0; q + 1 < 5; ++q) {
        const math::Vec3 end_of_q = (pos(c[q * 6 + 2]) + pos(c[q * 6 + 5])) * 0.5f;
        const math::Vec3 start_of_next = (pos(c[(q + 1) * 6]) + pos(c[(q + 1) * 6 + 1])) * 0.5f;
        EXPECT_NEAR(math::length(end_of_q - start_of_next), 0, 1e-4f) << q;
    }
}

TEST(EffectBeamDraw, AnActiveBeamHandsItsChildrenTheIdentity) {
    BeamScene s;
    s.run(one(with_children(beam(0x0, 0, 0), {attached_model(0, 10, "kid.chr", at(1, 0, 0))})));
    const auto& m = s.draw().attached_models;
    ASSERT_EQ(m.size(), 1u);
    EXPECT_FLOAT_EQ(m[0].world.m[3][0], 1);
    EXPECT_FLOAT_EQ(m[0].world.m[3][1], 0);
}

}  // namespace draw_ribbon_test
}  // namespace vanto::effect
