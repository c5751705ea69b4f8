#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "effect_fixture.hpp"
#include "platform/panic.hpp"

namespace vanto::effect {
namespace update_test {

using namespace fixture;

struct Scene {
    EffectRoot root;
    EffectStore store;
    void make() { store = root.store(); }
    std::uint64_t start(std::string_view name, const math::Mat4& world = math::Mat4::identity(),
                        std::optional<math::Vec3> target = std::nullopt) {
        auto s = spawn_effect(store, name, world, target);
        EXPECT_TRUE(s.started) << name;
        return s.id;
    }
    EffectInstance& get(std::uint64_t id) {
        EffectInstance* i = find_instance(store.instances, id);
        if (!i) ADD_FAILURE() << "no instance " << id;
        return *i;
    }
};

math::Vec3 translation(const math::Mat4& m) { return {m.m[3][0], m.m[3][1], m.m[3][2]}; }

TEST(EffectUpdate, LongFramesStepShortAndBadFramesDoNotStep) {
    Scene s;
    s.root.group("a.egp", one(sample::egp_empty(0, 10)));
    s.make();
    const auto id = s.start("a.egp");
    update_effects(s.store, 0.6f);
    EXPECT_FLOAT_EQ(s.get(id).elapsed, 0.03f);
    EXPECT_FLOAT_EQ(s.get(id).nodes.tracks[0].state.time, 0.03f);
    EXPECT_FLOAT_EQ(s.store.clock, 0.6f);
    update_effects(s.store, 0.5f);  // not above the limit: a whole step
    EXPECT_FLOAT_EQ(s.get(id).elapsed, 0.53f);
    for (float bad : {-1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        update_effects(s.store, bad);
        EXPECT_FLOAT_EQ(s.get(id).elapsed, 0.53f);
        EXPECT_FLOAT_EQ(s.store.clock, 1.1f);
    }
}

TEST(EffectUpdate, MovingGroupsTravelDuringTheirWindow) {
    struct Case {
        std::uint32_t ease;
        float e;
        float x;
    };
    // Window start 1, length 2; start point x = 0, target x = 10.
    const Case cases[] = {
        {kGroupEaseLinear, 0.5f, 0},  {kGroupEaseLinear, 1.5f, 2.5f}, {kGroupEaseLinear, 2.0f, 5},
        {kGroupEaseLinear, 3.5f, 0},  {kGroupEaseIn, 1.5f, 4.21875f}, {kGroupEaseOut, 1.5f, 9.84375f},
        {0, 2.0f, 0},
    };
    for (const auto& c : cases) {
        Scene s;
        EgpGroup g;
        g.flags = kGroupMoving | c.ease;
        g.offset = {0, 2, 0};
        g.nodes = {sample::egp_empty(1, 2, true), sample::egp_empty(0, 10)};
        s.root.group("move.egp", g);
        s.make();
        math::Mat4 turned = at(0, 0, 0);
        turned.m[0][0] = 0;
        turned.m[0][2] = 1;  // a rotated start: the moving group ignores it
        const auto id = s.start("move.egp", turned, math::Vec3{10, 0, 0});
        for (float t = 0; t < c.e - 1e-4f; t += 0.5f) update_effects(s.store, std::min(0.5f, c.e - t));
        const EffectInstance& inst = s.get(id);
        ASSERT_FLOAT_EQ(inst.elapsed, c.e);
        EXPECT_NEAR(effect_position(inst).x, c.x, 1e-4f) << c.ease << " at " << c.e;
        const math::Mat4 w = instance_world_matrix(inst);
        EXPECT_NEAR(w.m[3][0], c.x, 1e-4f);
        EXPECT_EQ(w.m[3][1], 2.0f);  // the group's height offset
        EXPECT_EQ(w.m[0][0], 1.0f);
        EXPECT_EQ(w.m[0][2], 0.0f);
        // The transform history holds what the update saw.
        EXPECT_EQ(inst.trail.back().world, w);
    }
}

TEST(EffectUpdate, GroupsOnTheTargetSitThereFromTheirFirstUpdate) {
    Scene s;
    s.root.group("on.egp", one(sample::egp_empty(0, 10), kGroupOnTarget));
    s.root.group("both.egp", one(sample::egp_empty(0, 10), kGroupOnTarget | kGroupMoving | kGroupEaseLinear));
    s.make();
    const auto on = s.start("on.egp", at(1, 1, 1), math::Vec3{5, 6, 7});
    const auto loose = s.start("on.egp", at(1, 1, 1));
    const auto both = s.start("both.egp", at(1, 1, 1), math::Vec3{5, 6, 7});
    update_effects(s.store, 0.1f);
    EXPECT_EQ(translation(instance_world_matrix(s.get(on))), (math::Vec3{5, 6, 7}));
    EXPECT_EQ(translation(instance_world_matrix(s.get(loose))), (math::Vec3{1, 1, 1}));
    // With the moving flag too, the motion rule applies (no window: the start point).
    EXPECT_EQ(translation(instance_world_matrix(s.get(both))), (math::Vec3{1, 1, 1}));
}

TEST(EffectUpdate, TheTransformHistoryKeepsThreeSecondsAndAtMost512Samples) {
    struct Case {
        float step;
        int updates;
    };
    for (const Case c : {Case{1.0f / 60, 600}, Case{1.0f / 300, 600}}) {
        Scene s;
        s.root.group("long.egp", one(sample::egp_empty(0, 100)));
        s.make();
        const auto id = s.start("long.egp");
        for (int i = 0; i < c.updates; ++i) update_effects(s.store, c.step);
        const auto& trail = s.get(id).trail;
        EXPECT_LE(trail.back().elapsed - trail.front().elapsed, kTrailSeconds) << c.step;
        EXPECT_FLOAT_EQ(trail.back().elapsed, s.get(id).elapsed);
        if (c.step < 0.01f) {
            EXPECT_EQ(trail.size(), kTrailSamples);
        } else {
            EXPECT_GE(trail.size(), 180u);
            EXPECT_LE(trail.size(), 181u);
        }
    }
}

TEST(EffectUpdate, EndedInstancesLeaveAndStartTheirEndSpawnsWhereTheyEnded) {
    Scene s;
    s.root.group("blank.egp", EgpGroup{});
    s.root.group("next.egp", one(sample::egp_empty(0, 10)));
    s.make();
    const auto gone = s.start("blank.egp", at(1, 2, 3));
    const auto aimed = s.start("blank.egp", at(1, 2, 3), math::Vec3{9, 9, 9});
    const auto stays = s.start("next.egp");
    add_end_spawn(s.store.instances, gone, "next.egp");
    add_end_spawn(s.store.instances, gone, "missing.egp");
    add_end_spawn(s.store.instances, aimed, "NEXT.EGP");
    update_effects(s.store, 0.1f);
    ASSERT_EQ(s.store.instances.size(), 3u);
    EXPECT_EQ(s.store.instances[0].id, stays);
    const EffectInstance& first = s.store.instances[1];
    const EffectInstance& second = s.store.instances[2];
    EXPECT_GT(first.id, stays);
    EXPECT_EQ(translation(first.world), (math::Vec3{1, 2, 3}));
    EXPECT_EQ(translation(second.world), (math::Vec3{9, 9, 9}));
    EXPECT_FALSE(second.target.has_value());
    EXPECT_EQ(first.elapsed, 0.0f);  // first advanced by the next call
    EXPECT_FLOAT_EQ(s.store.instances[0].elapsed, 0.1f);
    update_effects(s.store, 0.1f);
    EXPECT_FLOAT_EQ(s.store.instances[1].elapsed, 0.1f);
}

TEST(EffectUpdate, ASecondPassOnTheNodeStatesIsABrokenInvariant) {
    Scene s;
    s.root.group("a.egp", one(sample::egp_empty(0, 10)));
    s.make();
    const auto id = s.start("a.egp");
    {
        NodeStateBlock::Shared reading(s.get(id).nodes);
        EXPECT_THROW(update_instance(s.get(id), 0.1f), PanicUnwind);
    }
    // Given back, the block serves the next pass.
    EXPECT_FALSE(s.get(id).nodes.in_use());
    update_effects(s.store, 0.1f);
    EXPECT_GT(s.get(id).elapsed, 0.1f);
}

}  // namespace update_test
}  // namespace vanto::effect
