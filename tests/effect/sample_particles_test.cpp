// The sample client's particle effects and the hit's sound, read the way a
// scene reads them: from the root the maker writes, with its own keys.
#include <gtest/gtest.h>

#include <set>

#include "audio/named_sound.hpp"
#include "data/keys.hpp"
#include "effect/effect.hpp"
#include "effect/particles.hpp"
#include "platform/log.hpp"
#include "sample/sample_client.hpp"
#include "sample/sample_particles.hpp"
#include "support/client_root.hpp"
#include "sample_effect_root.hpp"

namespace vanto::effect {
namespace sample_particles_test {

class Recorder : public audio::SoundOutput {
public:
    struct Play {
        std::uint64_t key;
        std::string name;
        float volume;
        float pan;
    };
    std::vector<Play> plays;
    std::set<std::uint64_t> playing;
    std::vector<std::uint64_t> stops;
    void play_sound(std::uint64_t id, std::string_view file, std::uint8_t, bool, float volume, float pan) override {
        plays.push_back(Play{id, std::string(file), volume, pan});
        playing.insert(id);
    }
    void stop_sound_by_id(std::uint64_t id) override {
        stops.push_back(id);
        playing.erase(id);
    }
    bool sound_playing(std::uint64_t key) const override { return playing.contains(key); }
};

class FlatGround : public GroundQuery {
public:
    std::optional<float> ground_height(math::Vec3) const override { return 0.0f; }
};

class SampleParticles : public SampleEffectRoot {
protected:
    static math::Mat4 at(float x, float y, float z) {
        math::Mat4 m = math::Mat4::identity();
        m.m[3][0] = x, m.m[3][1] = y, m.m[3][2] = z;
        return m;
    }
};

TEST_F(SampleParticles, TheFountainFallsBackAndBouncesOffTheGround) {
    EffectStore s = store();
    const FlatGround ground;
    const math::Vec3 eye{0, 3, -20};
    const EffectView view = effect_view_from(math::look_at_matrix(eye, {0, 2, 0}, {0, 1, 0}), eye, &ground);
    EffectBatchList list;
    EffectDrawScratch scratch;
    const auto id = spawn_effect(s, sample::kSampleFountainEffect, math::Mat4::identity(), std::nullopt).id;
    std::size_t bounced = 0;
    for (int frame = 0; frame < 90; ++frame) {
        update_effects(s, 1.0f / 60);
        collect_effect_draws(s, view, list, scratch);
    }
    EXPECT_FALSE(list.vertices.empty());
    for (const auto& q : find_emitter(find_instance(s.instances, id)->nodes, 0)->particles) {
        // Launched upwards and pulled down: still rising this old only after a bounce.
        if (q.age > 1.3f && q.velocity.y > 0) ++bounced;
        EXPECT_GE(q.position.y, -0.5f);
    }
    EXPECT_GT(bounced, 0u);
}

TEST_F(SampleParticles, TheHitBurstsSparksCarryingSmokeAndSoundsItsShock) {
    EffectStore s = store();
    auto out = std::make_shared<Recorder>();
    audio::set_sound_output(out);
    audio::shared_sound_listener().place(audio::SoundListener{{0, 0, -20}, {0, 0, 1}});
    const math::Vec3 eye{0, 0, -20};
    const EffectView view = effect_view_from(math::look_at_matrix(eye, {0, 0, 0}, {0, 1, 0}), eye);
    EffectBatchList list;
    EffectDrawScratch scratch;
    const auto id = spawn_effect(s, sample::kSampleHitEffect, at(10, 0, 0), std::nullopt).id;
    std::size_t spark_vertices = 0, children = 0;
    for (int frame = 0; frame < 30; ++frame) {
        update_effects(s, 1.0f / 60);
        collect_effect_draws(s, view, list, scratch);
        for (const auto& b : list.batches)
            if (b.texture == "fx_spark.tga" && b.blend_mode == 0) spark_vertices += b.vertex_count;
        if (const auto* inst = find_instance(s.instances, id))
            for (const auto& q : find_emitter(inst->nodes, 2)->particles) children += q.child ? 1 : 0;
    }
    EXPECT_GT(spark_vertices, 0u);
    EXPECT_GT(children, 0u);
    ASSERT_FALSE(out->plays.empty());
    EXPECT_EQ(out->plays[0].name, "shock.wav");
    EXPECT_EQ(out->plays[0].key, effect_cue_key(id, 3));
    EXPECT_FLOAT_EQ(out->plays[0].volume, 1.0f);
    EXPECT_FLOAT_EQ(out->plays[0].pan, -800.0f);  // ten units to the listener's right
    // Once the instance has left, its voice is stopped in the next update.
    for (int frame = 0; frame < 600 && find_instance(s.instances, id); ++frame) update_effects(s, 1.0f / 30);
    ASSERT_EQ(find_instance(s.instances, id), nullptr);
    update_effects(s, 1.0f / 30);
    EXPECT_FALSE(out->playing.contains(effect_cue_key(id, 3)));
    audio::set_sound_output(nullptr);
    audio::clear_listener();
}

TEST_F(SampleParticles, EmbersShowSheetCellsAndRocksTheNodesTexture) {
    EffectStore s = store();
    const math::Vec3 eye{0, 0, -20};
    const EffectView view = effect_view_from(math::look_at_matrix(eye, {0, 0, 0}, {0, 1, 0}), eye);
    EffectBatchList list;
    EffectDrawScratch scratch;
    spawn_effect(s, "fire.egp", math::Mat4::identity(), std::nullopt);
    EffectStore rocks = store();
    spawn_effect(rocks, sample::kSampleRockEffect, at(5, 0, 0), std::nullopt);
    std::set<float> ember_us;
    std::size_t rock_vertices = 0;
    for (int frame = 0; frame < 40; ++frame) {
        update_effects(s, 1.0f / 30);
        collect_effect_draws(s, view, list, scratch);
        for (const auto& b : list.batches) {
            if (b.texture != "fx_ember.tga") continue;
            EXPECT_EQ(b.border_flag, 0);
            for (std::uint32_t v = b.first_vertex; v < b.first_vertex + b.vertex_count; ++v)
                ember_us.insert(list.vertices[v].uv[0]);
        }
        update_effects(rocks, 1.0f / 30);
        collect_effect_draws(rocks, view, list, scratch);
        for (const auto& b : list.batches) {
            EXPECT_EQ(b.texture, "fx_ring.tga");  // the node's texture, not the mesh's
            rock_vertices += b.vertex_count;
        }
    }
    // Two columns: every cell edge is a multiple of a half.
    ASSERT_FALSE(ember_us.empty());
    for (float u : ember_us) EXPECT_EQ(u * 2, std::floor(u * 2)) << u;
    EXPECT_GT(ember_us.size(), 2u);  // more than one frame was shown
    EXPECT_GT(rock_vertices, 0u);
    EXPECT_EQ(rock_vertices % 3, 0u);
}

}  // namespace sample_particles_test
}  // namespace vanto::effect
