// The sample client's effects, read the way a scene reads them: from the
// root the maker writes, with the keys of its own key file.
#include <gtest/gtest.h>

#include "data/keys.hpp"
#include "effect/effect.hpp"
#include "platform/log.hpp"
#include "sample/sample_client.hpp"
#include "sample/sample_effects.hpp"
#include "support/client_root.hpp"
#include "sample_effect_root.hpp"

namespace vanto::effect {
namespace sample_effects_test {

class SampleEffects : public SampleEffectRoot {
protected:
};

TEST_F(SampleEffects, EveryGroupStartsAndItsMeshesLoad) {
    EffectStore s = store();
    log::Capture cap(log::Level::warn);
    for (std::string_view name : {"fire.egp", "power_shock08.egp", "shock_ring.egp", "fireball.egp",
                                  "sword_glow.egp", "SLASH.EGP", "beam.egp"}) {
        EXPECT_TRUE(spawn_effect(s, name, math::Mat4::identity(), math::Vec3{0, 0, 5}).started) << name;
    }
    EXPECT_TRUE(cap.lines().empty()) << cap.lines().front();
    auto ring = load_effect_group(s, "Shock_Ring.EGP");
    EXPECT_EQ(ring->offset, (math::Vec3{0, 2, 0}));  // read through the Egp table
    auto fire = load_effect_group(s, "fire.egp");
    const auto& cues = *s.cue_lists.at(fire.get());
    ASSERT_EQ(cues.size(), 1u);
    EXPECT_EQ(cues[0].name, "fire_loop.wav");
    EXPECT_TRUE(cues[0].loop);
    const auto& flame = std::get<BillboardNode>(fire->nodes.at(0).fields);
    EXPECT_EQ(flame.columns * flame.rows, 8);
    auto ball = load_effect_group(s, "fireball.egp");
    EXPECT_EQ(ball->flags, kGroupMoving | kGroupEaseLinear);
    EXPECT_EQ(ball->window_start, 0.0f);
    EXPECT_FLOAT_EQ(ball->window_length, 0.6f);
    EXPECT_EQ(ball->nodes.at(0).children.at(0).kind(), EffectNodeKind::trail);
    auto slash = s.mesh_cache.at("fx/slash.x");
    ASSERT_TRUE(slash);  // the scrambled container, opened with the sample keys
    EXPECT_EQ(slash->parts.at(0).vertices.size(), 6u);
    // The slash morphs through two more shapes of the same vertices.
    for (const char* name : {"fx/slash_b.x", "fx/slash_c.x"}) {
        auto shape = s.mesh_cache.at(name);
        ASSERT_TRUE(shape) << name;
        EXPECT_EQ(shape->parts.at(0).vertices.size(), 6u) << name;
        EXPECT_NE(shape->parts[0].vertices, slash->parts[0].vertices) << name;
    }
    // The map's placed effects run until stopped; the beam hangs 20 above its origin.
    EXPECT_TRUE(fire->flags & kGroupLooping);
    EXPECT_TRUE(ring->flags & kGroupLooping);
    auto beam = load_effect_group(s, "beam.egp");
    ASSERT_EQ(beam->nodes.size(), 1u);
    EXPECT_TRUE(beam->flags & kGroupLooping);
    EXPECT_EQ(beam->nodes[0].local.m[3][1], 20.0f);
    const auto& strands = std::get<BeamNode>(beam->nodes[0].fields);
    EXPECT_EQ(strands.strands, 4);
    EXPECT_EQ(strands.texture, "fx_beam.tga");
    auto ring_mesh = load_mxf_effect_mesh(s, "ring.x");
    ASSERT_TRUE(ring_mesh);
    EXPECT_EQ(ring_mesh->parts.at(0).vertices.size(), 3u);
}

TEST_F(SampleEffects, TheHitBurstEndsWithinItsEndTime) {
    EffectStore s = store();
    const auto hit = spawn_effect(s, sample::kSampleHitEffect, math::Mat4::identity(), std::nullopt);
    ASSERT_TRUE(hit.started);
    const float end = find_instance(s.instances, hit.id)->group->end_time;
    ASSERT_GT(end, 0.0f);
    float t = 0;
    while (find_instance(s.instances, hit.id) && t < 10) {
        update_effects(s, 1.0f / 60);
        t += 1.0f / 60;
    }
    EXPECT_EQ(find_instance(s.instances, hit.id), nullptr);
    EXPECT_LE(t, end + 1.0f / 30);
    // The ball flies to its target within its window.
    const auto ball_id = spawn_effect(s, "fireball.egp", math::Mat4::identity(), math::Vec3{0, 0, 6}).id;
    for (int i = 0; i < 18; ++i) update_effects(s, 1.0f / 60);
    EXPECT_NEAR(effect_position(*find_instance(s.instances, ball_id)).z, 3.0f, 1e-3f);
    // The looping glow stays.
    const auto glow = spawn_effect(s, "sword_glow.egp", math::Mat4::identity(), std::nullopt);
    for (int i = 0; i < 600; ++i) update_effects(s, 1.0f / 60);
    EXPECT_NE(find_instance(s.instances, glow.id), nullptr);
}

}  // namespace sample_effects_test
}  // namespace vanto::effect
