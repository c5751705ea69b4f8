// Sparkles along bone lines: emission ticks, births, ageing and the caps.
#include <gtest/gtest.h>

#include "effect/line2bone.hpp"

namespace vanto::effect {
namespace {

BoneLineParams line(std::uint32_t rate, float life, std::vector<BoneLineSegment> segments = {}) {
    BoneLineParams p;
    p.emission_rate = rate;
    p.particle_life = life;
    p.start_colour = 0xFF102030u;
    p.end_colour = 0x00F0E0D0u;
    p.colour_mode = 2;
    p.random_low = 0;
    p.random_high = 1;
    p.spin_low = 1;
    p.spin_high = 2;
    p.segments = std::move(segments);
    return p;
}

const std::vector<BoneLineSegment> kOneSegment{{{0, 0, 0}, {0, 10, 0}}};

std::size_t alive(const LineToBoneState& s) { return s.particles[0].size() + s.particles[1].size(); }

TEST(LineToBone, SixtyUpdatesASecondTickEveryOtherUpdate) {
    const BoneLineParams p = line(30, 10);  // no segments: owed particles are consumed unborn
    LineToBoneState s = create_line_to_bone("k", p);
    update_line_to_bone(s, p, 0);
    const float expected[] = {0, 0.999f, 0.999f, 0.998f, 0.998f, 0.997f};
    for (float e : expected) {
        update_line_to_bone(s, p, 1.0f / 60);
        EXPECT_NEAR(s.emission, e, 1e-4f);
    }
}

TEST(LineToBone, TenthOfASecondUpdatesTickThreeTimes) {
    const BoneLineParams p = line(30, 10, kOneSegment);
    LineToBoneState s = create_line_to_bone("k", p);
    update_line_to_bone(s, p, 0);
    float owed = 0;
    for (int i = 1; i <= 4; ++i) {
        update_line_to_bone(s, p, 0.1f);
        owed += 2.997f;
        EXPECT_EQ(alive(s), static_cast<std::size_t>(owed + 1e-3f)) << i;
    }
}

TEST(LineToBone, TheFirstUpdateChangesOnlyTheParams) {
    BoneLineParams a = line(1000, 1, kOneSegment);
    a.root = {1, 2, 3};
    BoneLineParams b = line(500, 2, {{{5, 5, 5}, {6, 6, 6}}});
    b.root = {7, 8, 9};
    LineToBoneState s = create_line_to_bone("key", a);
    const std::uint32_t seed = s.random;
    update_line_to_bone(s, b, 0);
    EXPECT_EQ(alive(s), 0u);
    EXPECT_EQ(s.emission, 0);
    EXPECT_EQ(s.tick, 0);
    EXPECT_EQ(s.random, seed);
    EXPECT_EQ(s.params.emission_rate, 500u);
    ASSERT_EQ(s.params.segments.size(), 1u);
    EXPECT_EQ(s.params.segments[0].start.x, 5);
    EXPECT_EQ(s.previous_root.y, 2);  // the root of the params held before
    EXPECT_EQ(seed, line_random_seed("key"));
    EXPECT_EQ(seed & 1u, 1u);
}

TEST(LineToBone, EqualBirthDistancesGiveOneParticleAtTheSegmentStart) {
    // One segment of length 0: every distance is 0.
    const BoneLineParams p = line(300, 10, {{{2, 3, 4}, {2, 3, 4}}});
    LineToBoneState s = create_line_to_bone("k", p);
    update_line_to_bone(s, p, 0);
    update_line_to_bone(s, p, 0.05f);  // ten owed
    ASSERT_EQ(alive(s), 1u);
    const LineParticle& q = s.particles[0].empty() ? s.particles[1][0] : s.particles[0][0];
    EXPECT_EQ(q.position.x, 2);
    EXPECT_EQ(q.position.y, 3);
    EXPECT_EQ(q.position.z, 4);
    EXPECT_EQ(q.age, 0);
    EXPECT_EQ(q.colour, 0u);  // not coloured before its next update
}

TEST(LineToBone, ParticlesAgeFadeAndLeave) {
    BoneLineParams p = line(300, 1, kOneSegment);
    LineToBoneState s = create_line_to_bone("k", p);
    update_line_to_bone(s, p, 0);
    update_line_to_bone(s, p, 0.05f);
    ASSERT_GT(alive(s), 0u);
    p.emission_rate = 0;
    p.root = {0, 1, 0};
    update_line_to_bone(s, p, 0.35f);  // f = 0.35: full alpha, the colour 35 % of its way
    for (const auto& list : s.particles)
        for (const LineParticle& q : list) {
            EXPECT_FLOAT_EQ(q.life_fraction, 0.35f);
            EXPECT_EQ(q.colour >> 24, 0xFFu);
            EXPECT_EQ((q.colour >> 16) & 0xFF, static_cast<std::uint32_t>(0x10 + 0.35f * (0xF0 - 0x10)));
            EXPECT_FLOAT_EQ(q.spin_angle, q.spin_rate * 0.35f);
        }
    update_line_to_bone(s, p, 0.35f);  // the root moved at the previous update: particles follow it
    for (const auto& list : s.particles)
        for (const LineParticle& q : list) EXPECT_FLOAT_EQ(q.position.y, q.offset.y + 1);
    update_line_to_bone(s, p, 0.4f);
    EXPECT_EQ(alive(s), 0u);

    BoneLineParams zero = line(300, 0, kOneSegment);
    LineToBoneState z = create_line_to_bone("z", zero);
    update_line_to_bone(z, zero, 0);
    update_line_to_bone(z, zero, 0.05f);
    ASSERT_GT(alive(z), 0u);
    zero.emission_rate = 0;
    update_line_to_bone(z, zero, 0);  // life 0: gone at the next update, even without time passing
    EXPECT_EQ(alive(z), 0u);
}

TEST(LineToBone, TheSameKeyReplaysTheSamePattern) {
    const BoneLineParams p = line(300, 5, {{{0, 0, 0}, {0, 10, 0}}, {{0, 10, 0}, {4, 10, 0}}});
    auto run = [&](std::string_view key) {
        LineToBoneState s = create_line_to_bone(key, p);
        update_line_to_bone(s, p, 0);
        for (int i = 0; i < 5; ++i) update_line_to_bone(s, p, 1.0f / 30);
        return s;
    };
    const LineToBoneState a = run("pc1/0/body/0"), b = run("pc1/0/body/0"), c = run("pc2/0/body/0");
    for (std::size_t l = 0; l < 2; ++l) {
        ASSERT_EQ(a.particles[l].size(), b.particles[l].size());
        for (std::size_t i = 0; i < a.particles[l].size(); ++i) {
            EXPECT_EQ(a.particles[l][i].position.x, b.particles[l][i].position.x);
            EXPECT_EQ(a.particles[l][i].position.y, b.particles[l][i].position.y);
            EXPECT_EQ(a.particles[l][i].random_value, b.particles[l][i].random_value);
        }
    }
    EXPECT_NE(a.particles[0].empty() ? 0.0f : a.particles[0][0].position.y,
              c.particles[0].empty() ? 0.0f : c.particles[0][0].position.y);
}

TEST(LineToBone, ALongLifeAtAHighRateKeepsFiveHundredPerList) {
    const BoneLineParams p = line(1000000, 1e9f, kOneSegment);
    LineToBoneState s = create_line_to_bone("k", p);
    update_line_to_bone(s, p, 0);
    for (int i = 0; i < 120; ++i) update_line_to_bone(s, p, 0.5f);  // a minute
    EXPECT_EQ(s.particles[0].size(), kMostLineParticles);
    EXPECT_EQ(s.particles[1].size(), kMostLineParticles);
    // The newest stay: the last particle was born in the last update.
    EXPECT_EQ(s.particles[0].back().age, 0);
}

}  // namespace
}  // namespace vanto::effect
