// The store's character effects following the frame's wanted list.
#include <gtest/gtest.h>

#include "char_model_fixture.hpp"
#include "effect/effect_update.hpp"
#include "effect_fixture.hpp"

namespace vanto::effect {
namespace {

using namespace fixture;

CharEffectDesc group_desc(std::string key, std::string group) {
    CharEffectDesc d;
    d.key = std::move(key);
    d.group = std::move(group);
    return d;
}

struct Scene {
    EffectRoot root;
    EffectStore store;
    Scene() {
        root.group("once.egp", one(sample::egp_empty(0, 1)));
        root.group("loop.egp", one(sample::egp_empty(0, 1), kGroupLooping));
        root.group("long.egp", one(sample::egp_empty(0, 100)));
        store = root.store();
    }
    // One frame: the store advances, then the list is applied.
    void frame(float dt, const std::vector<CharEffectDesc>& list) {
        update_effects(store, dt);
        update_character_effects(store, list);
    }
    std::uint64_t id_of(const std::string& key) const { return store.char_groups.at(key).id; }
    bool runs(const std::string& key) const {
        auto it = store.char_groups.find(key);
        return it != store.char_groups.end() && it->second.alive && find_instance(store.instances, it->second.id);
    }
};

TEST(CharEffectUpdate, ATokenPlaysANonLoopingGroupOnceAndANewTokenAgain) {
    Scene s;
    CharEffectDesc d = group_desc("pc1/animation/attack/0", "once.egp");
    d.restart_token = 4;
    s.frame(0, {d});
    const std::uint64_t first = s.id_of(d.key);
    ASSERT_TRUE(s.runs(d.key));
    for (int i = 0; i < 30; ++i) s.frame(0.1f, {d});
    EXPECT_FALSE(s.runs(d.key));  // ended after its second, not started again
    EXPECT_EQ(s.store.instances.size(), 0u);
    d.restart_token = 5;
    s.frame(0.1f, {d});
    ASSERT_TRUE(s.runs(d.key));
    EXPECT_NE(s.id_of(d.key), first);
}

TEST(CharEffectUpdate, TimedRestartsFollowTheStoreClock) {
    Scene s;
    CharEffectDesc d = group_desc("pc1/4/sword.cps/0/long.egp", "long.egp");
    d.timed_restart = 1;
    d.life = 2.0f;
    std::vector<std::uint64_t> ids;
    for (int i = 0; i <= 50; ++i) {
        s.frame(i == 0 ? 0 : 0.1f, {d});
        const std::uint64_t id = s.id_of(d.key);
        if (ids.empty() || ids.back() != id) ids.push_back(id);
    }
    EXPECT_EQ(ids.size(), 3u);  // at 0, about 2 and about 4 seconds
    EXPECT_EQ(s.store.instances.size(), 1u);
}

TEST(CharEffectUpdate, ALoopingGroupIgnoresANewToken) {
    Scene s;
    CharEffectDesc d = group_desc("k", "loop.egp");
    s.frame(0, {d});
    const std::uint64_t id = s.id_of("k");
    d.restart_token = 8;
    s.frame(0.5f, {d});
    EXPECT_EQ(s.id_of("k"), id);
    EXPECT_EQ(s.store.instances.size(), 1u);
}

TEST(CharEffectUpdate, AFailedStartIsNotRetriedWhileTheKeyStays) {
    Scene s;
    const CharEffectDesc d = group_desc("k", "missing.egp");
    s.frame(0, {d});
    s.frame(0.1f, {d});
    ASSERT_TRUE(s.store.char_groups.contains("k"));
    EXPECT_FALSE(s.store.char_groups.at("k").alive);
    EXPECT_TRUE(s.store.instances.empty());
}

TEST(CharEffectUpdate, FollowingEffectsTakeTheirWorldAndScaleEveryFrame) {
    Scene s;
    CharEffectDesc d = group_desc("k", "long.egp");
    d.world = at(1, 2, 3);
    d.scale = 2;
    CharEffectDesc still = group_desc("s", "long.egp");
    still.follow = false;
    still.world = at(5, 5, 5);
    s.frame(0, {d, still});
    d.world = at(4, 5, 6);
    d.target = math::Vec3{1, 1, 1};
    still.world = at(9, 9, 9);
    still.scale = 3;
    s.frame(0.1f, {d, still});
    const EffectInstance* a = find_instance(s.store.instances, s.id_of("k"));
    const EffectInstance* b = find_instance(s.store.instances, s.id_of("s"));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->world, at(4, 5, 6));
    EXPECT_TRUE(a->target);
    EXPECT_EQ(a->scale, 2);
    EXPECT_EQ(b->world, at(5, 5, 5));
    EXPECT_EQ(b->scale, 3);
}

TEST(CharEffectUpdate, LineParamsWinOverTrailParams) {
    Scene s;
    CharEffectDesc d;
    d.key = "pc1/1/body.cps/0";
    d.line = BoneLineParams{};
    d.trail = BoneTrailParams{};
    s.frame(0, {d});
    EXPECT_TRUE(s.store.line_to_bone.contains(d.key));
    EXPECT_TRUE(s.store.bone_trails.empty());
    EXPECT_TRUE(s.store.char_groups.empty());
}

TEST(CharEffectUpdate, AMissingKeyStopsItsEffectInThatFrameWhileItsTrailFades) {
    Scene s;
    CharEffectDesc group = group_desc("pc1/4/sword.cps/0/long.egp", "long.egp");
    CharEffectDesc trail;
    trail.key = group.key;
    trail.trail = BoneTrailParams{"fx_trail.tga", {}, {}, {0, 1, 0}, {0, 2, 0}, 0.3f, 0};
    CharEffectDesc line;
    line.key = "pc1/1/body.cps/2";
    line.line = BoneLineParams{};
    s.frame(0, {group, trail, line});
    s.frame(0.1f, {group, trail, line});
    ASSERT_EQ(s.store.instances.size(), 1u);
    ASSERT_EQ(s.store.bone_trails.at(trail.key).samples.size(), 2u);
    s.frame(0.1f, {});
    EXPECT_TRUE(s.store.instances.empty());
    EXPECT_TRUE(s.store.char_groups.empty());
    EXPECT_TRUE(s.store.line_to_bone.empty());
    EXPECT_TRUE(s.store.bone_trails.contains(trail.key));
    s.frame(0.35f, {});
    EXPECT_FALSE(s.store.bone_trails.contains(trail.key));
}

TEST(CharEffectUpdate, TrailSamplesAreAtLeastAHundredAndTwentiethApart) {
    Scene s;
    CharEffectDesc trail;
    trail.key = "t";
    trail.trail = BoneTrailParams{"fx_trail.tga", {}, {}, {0, 1, 0}, {0, 2, 0}, 1, 0};
    s.frame(0, {trail});
    s.frame(0.005f, {trail});
    EXPECT_EQ(s.store.bone_trails.at("t").samples.size(), 1u);
    trail.trail->bone_a = {7, 7, 7};
    s.frame(0.005f, {trail});
    const auto& e = s.store.bone_trails.at("t");
    ASSERT_EQ(e.samples.size(), 2u);
    EXPECT_EQ(e.samples.back().bone_a.x, 7);
    EXPECT_EQ(e.bone_a.x, 7);
}

CharEffectDesc arrow_desc(std::size_t segments) {
    CharEffectDesc d;
    d.key = "pc1/arrow/sample_sword.effskin/4/0";
    ArrowParams a;
    for (std::size_t i = 0; i < segments; ++i)
        a.segments.push_back({math::Mat4::identity(), 1, {static_cast<float>(i), 0, 0}, {static_cast<float>(i), 10, 0}});
    a.effects = std::array<std::string, 2>{"long.egp", "long.egp"};
    d.arrow = std::move(a);
    return d;
}

TEST(CharEffectUpdate, ArrowSegmentsCarryElevenEffectsEach) {
    Scene s;
    s.frame(0, {arrow_desc(5)});
    EXPECT_EQ(s.store.instances.size(), 55u);
    const auto& spawns = s.store.arrows.at(arrow_desc(0).key).spawns;
    ASSERT_EQ(spawns.size(), 5u);
    // The path effects lie one in each tenth of their segment.
    for (std::size_t j = 0; j < 10; ++j) {
        const EffectInstance* p = find_instance(s.store.instances, spawns[2].path[j].id);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->world.m[3][0], 2);
        EXPECT_GE(p->world.m[3][1], static_cast<float>(j));
        EXPECT_LE(p->world.m[3][1], static_cast<float>(j + 1));
    }
    const std::uint64_t last_kept = spawns[2].main.id;
    s.frame(0.1f, {arrow_desc(3)});
    EXPECT_EQ(s.store.instances.size(), 33u);
    EXPECT_TRUE(find_instance(s.store.instances, last_kept));
    s.frame(0.1f, {});
    EXPECT_TRUE(s.store.instances.empty());
    EXPECT_TRUE(s.store.arrows.empty());
}

TEST(CharEffectUpdate, ArrowEffectsStopAtSixtyFourSegments) {
    Scene s;
    s.frame(0, {arrow_desc(70)});
    EXPECT_EQ(s.store.instances.size(), 64u * 11u);
    EXPECT_EQ(s.store.arrows.begin()->second.params.segments.size(), 70u);  // all drawn
}

TEST(CharEffectUpdate, ParticleEffectsPlayTheirOwnGroupAndTakeNewPayloadsInPlace) {
    Scene s;
    PosedModel p;
    p.records({particles_body(0, 20, 1, 2, {{0, 0, 0}, {0, 1, 0}}).record(22, 0x102)});
    s.frame(0, p.attach());
    ASSERT_EQ(s.store.instances.size(), 1u);
    const EffectInstance& inst = s.store.instances[0];
    ASSERT_TRUE(inst.group);
    EXPECT_EQ(inst.group->name, "pc7/4/sword.cps/0");
    ASSERT_EQ(inst.group->nodes.size(), 1u);
    const auto* node = std::get_if<ParticleSystemNode>(&inst.group->nodes[0].fields);
    ASSERT_TRUE(node);
    EXPECT_FALSE(node->keeps_state);
    EXPECT_EQ(inst.world, piece_attach_matrix(p.m, kSwordSlot));
    const EffectGroup* group = inst.group.get();
    const std::uint64_t id = inst.id;

    p.records({particles_body(0, 40, 1, 2, {{0, 0, 0}, {0, 1, 0}}).record(22, 0x102)});
    p.m.skeleton.bones[kHandBone].world.m[3][0] = 9;
    s.frame(0.1f, p.attach());
    ASSERT_EQ(s.store.instances.size(), 1u);
    EXPECT_EQ(s.store.instances[0].id, id);
    EXPECT_EQ(s.store.instances[0].group.get(), group);
    EXPECT_EQ(std::get<ParticleSystemNode>(group->nodes[0].fields).emission_rate, 40u);
    EXPECT_EQ(s.store.instances[0].world.m[3][0], 9);
}

}  // namespace
}  // namespace vanto::effect
