#include <gtest/gtest.h>

#include <cmath>

#include "particle_fixture.hpp"

namespace vanto::effect {
namespace emitter_test {

using namespace particle_fixture;

TEST(Emitter, PendingCarriesTheFractionAndNeverPassesTheRate) {
    DrawScene s;
    s.root.group("p.egp", one(particle_node({.rate = 10})));
    s.make();
    const auto id = s.start("p.egp");
    std::vector<std::uint32_t> pending;
    for (int i = 0; i < 4; ++i) {
        s.step(0.25f);
        pending.push_back(emitter_of(s.get(id)).pending);
    }
    EXPECT_EQ(pending, (std::vector<std::uint32_t>{2, 3, 2, 3}));

    // One long step straight through the instance (the store cuts its frames
    // to 0.03 s): one second's worth, the rest carried.
    const auto other = s.start("p.egp");
    update_instance(s.get(other), 3.0f);
    EXPECT_EQ(emitter_of(s.get(other)).pending, 10u);
    EXPECT_FLOAT_EQ(emitter_of(s.get(other)).emission_carry, 20.0f);
}

TEST(Emitter, FirstBurstAndPauseUseTheSameTwoDrawsForEveryEmitter) {
    DrawScene s;
    const auto node = particle_node({.duration = 100, .flags = kBurstFlag | kBurstTurnFlag}, [](sample::EgpBlock& b) {
        b.f32(ps::burst, 0.1f).f32(ps::burst + 4, 0.5f).f32(ps::pause, 0.2f).f32(ps::pause + 4, 1.2f);
    });
    s.root.group("b.egp", one(node));
    s.make();
    const auto a = s.start("b.egp");
    const auto b = s.start("b.egp");
    s.step(0.01f);
    const EmitterState& ea = emitter_of(s.get(a));
    EXPECT_EQ(emitter_of(s.get(b)).rand.state, ea.rand.state);
    EXPECT_FLOAT_EQ(ea.burst_length, 0.1f + 41.0f / 32767.0f * 0.4f);
    EXPECT_FLOAT_EQ(ea.pause_length, 0.2f + 18467.0f / 32767.0f * 1.0f);
    for (int i = 0; i < 300; ++i) s.step(0.05f);
    const EmitterState& x = emitter_of(s.get(a));
    const EmitterState& y = emitter_of(s.get(b));
    EXPECT_EQ(x.rand.state, y.rand.state);
    EXPECT_EQ(x.attachment, y.attachment);
    // Bursts have come and gone, each turning the attachment.
    EXPECT_NE(x.attachment, math::Mat4::identity());
}

// One particle: 4 per second for the first quarter second only.
Emission single(float life, std::uint32_t flags = 0, std::string_view child = {}) {
    return {.duration = 0.3f, .rate = 4, .life = life, .flags = flags, .child = child};
}

TEST(Emitter, AParticleWithoutAChildGoesInTheUpdateThatReachesItsLife) {
    DrawScene s;
    s.root.group("one.egp", one(particle_node(single(1))));
    s.make();
    const auto id = s.start("one.egp");
    s.step(0.25f);
    s.draw();
    ASSERT_EQ(emitter_of(s.get(id)).particles.size(), 1u);
    std::vector<std::size_t> counts;
    for (int i = 0; i < 4; ++i) {
        s.step(0.25f);
        counts.push_back(s.store.instances.empty() ? 0 : emitter_of(s.get(id)).particles.size());
    }
    EXPECT_EQ(counts, (std::vector<std::size_t>{1, 1, 1, 0}));
    // Stopped and empty: the instance has finished and left.
    EXPECT_TRUE(s.store.instances.empty());
}

EgpGroup child_group(float duration) {
    EgpGroup g;
    g.nodes = {sample::egp_billboard(0, duration, "fx_smoke.tga")};
    return g;
}

TEST(Emitter, AParticleCarryingAChildOutlivesItsLife) {
    DrawScene s;
    s.root.group("kid.egp", child_group(1.1f));
    s.root.group("carry.egp", one(particle_node(single(0.5f, 0, "kid.egp"))));
    s.make();
    const auto id = s.start("carry.egp");
    s.step(0.25f);
    s.draw();
    auto& e = emitter_of(s.get(id));
    ASSERT_EQ(e.particles.size(), 1u);
    ASSERT_TRUE(e.particles[0].child);
    EXPECT_EQ(e.particles[0].child->id, id);
    EXPECT_EQ(e.particles[0].child_running, 1);
    EXPECT_EQ(*s.store.child_instances, 1u);
    s.step(0.25f, 4);  // age 1.0 > life 0.5, the child still runs
    ASSERT_EQ(emitter_of(s.get(id)).particles.size(), 1u);
    EXPECT_FLOAT_EQ(emitter_of(s.get(id)).particles[0].age, 1.0f);
    // The child finishes with its 1.1 s billboard and takes the particle along.
    s.step(0.25f);
    EXPECT_TRUE(s.store.instances.empty());
    EXPECT_EQ(*s.store.child_instances, 0u);
}

TEST(Emitter, FlagTenFreezesAnEndedParticleUntilItsChildEnds) {
    DrawScene s;
    s.root.group("kid.egp", child_group(0.6f));
    s.root.group("hold.egp", one(particle_node(single(0.5f, kChildHoldsParticleFlag, "kid.egp"))));
    s.make();
    const auto id = s.start("hold.egp");
    s.step(0.25f);
    s.draw();
    auto& q = emitter_of(s.get(id)).particles.at(0);
    // The child waits while the particle lives.
    EXPECT_EQ(q.child_running, 0);
    s.step(0.25f, 2);  // life over: the child starts, the particle stops ageing
    Particle& held = emitter_of(s.get(id)).particles.at(0);
    EXPECT_EQ(held.child_running, 1);
    const math::Vec3 frozen = held.position;
    const float age = held.age;
    s.step(0.25f, 2);
    const Particle& still = emitter_of(s.get(id)).particles.at(0);
    EXPECT_EQ(still.position, frozen);
    EXPECT_EQ(still.age, age);
    // 0.6 s of child time: gone in the update in which the child finishes.
    s.step(0.25f);
    EXPECT_TRUE(s.store.instances.empty());
}

TEST(Emitter, TravelReachesHalfwayAtHalfLifeWhateverTheVelocity) {
    DrawScene s;
    s.root.group("go.egp", one(particle_node(single(1, kTravelToTargetFlag), [](sample::EgpBlock& b) {
        b.f32(ps::speed, 40);
    })));
    s.make();
    const auto id = s.start("go.egp", at(2, 0, 0), math::Vec3{2, 0, 10});
    s.step(0.25f);
    s.draw();
    s.step(0.25f, 2);
    const Particle& q = emitter_of(s.get(id)).particles.at(0);
    ASSERT_FLOAT_EQ(q.age, 0.5f);
    EXPECT_NEAR(q.position.x, 2, 1e-5f);
    EXPECT_NEAR(q.position.z, 5, 1e-5f);
}

TEST(Emitter, ASizeDrivenBelowZeroStaysAtOneHundredth) {
    DrawScene s;
    s.root.group("shrink.egp", one(particle_node(single(1), [](sample::EgpBlock& b) { b.f32(ps::size + 8, -100); })));
    s.make();
    const auto id = s.start("shrink.egp");
    s.step(0.25f);
    s.draw();
    s.step(0.25f);
    EXPECT_FLOAT_EQ(emitter_of(s.get(id)).particles.at(0).size, kLeastParticleSize);
}

TEST(Emitter, ALoopingRestartWaitsForTheStartAgainAndKeepsTheParticles) {
    DrawScene s;
    EgpGroup g = one(particle_node({.start = 0.3f, .duration = 1, .rate = 8, .life = 5}), 0x10000);
    s.root.group("loop.egp", g);
    s.make();
    const auto id = s.start("loop.egp");
    s.step(0.25f);
    EXPECT_EQ(emitter_of(s.get(id)).emitting, 0);
    s.step(0.25f);
    EXPECT_EQ(emitter_of(s.get(id)).emitting, 1);
    s.draw();
    const std::size_t born = emitter_of(s.get(id)).particles.size();
    EXPECT_GT(born, 0u);
    s.step(0.25f, 2);  // time 1.0: the loop restarts
    EXPECT_EQ(emitter_of(s.get(id)).emitting, 0);
    EXPECT_EQ(emitter_of(s.get(id)).particles.size(), born);
    EXPECT_FALSE(s.store.instances.empty());
}

}  // namespace emitter_test
}  // namespace vanto::effect
