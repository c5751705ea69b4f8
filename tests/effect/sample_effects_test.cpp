// The sample client's effects, read the way a scene reads them: from the
// root the maker writes, with the keys of its own key file.
#include <gtest/gtest.h>

#include <cmath>
#include <mutex>
#include <vector>

#include "audio/mixer.hpp"
#include "audio/named_sound.hpp"
#include "audio/sound_library.hpp"
#include "data/keys.hpp"
#include "effect/effect.hpp"
#include "effect/effect_sound.hpp"
#include "platform/log.hpp"
#include "sample/sample_client.hpp"
#include "sample/sample_effects.hpp"
#include "sample/sample_sounds.hpp"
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
                                  "sword_glow.egp", "SLASH.EGP", "beam.egp", "duel_post.egp", "summon_appear.egp"}) {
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
    // The duel ring's posts and the summon's flash are silent: the ring stands
    // many posts at once, and each one's sound would add to the others'.
    for (std::string_view silent : {"duel_post.egp", "summon_appear.egp"}) {
        auto g = load_effect_group(s, silent);
        ASSERT_TRUE(g) << silent;
        EXPECT_TRUE(s.cue_lists.at(g.get())->empty()) << silent;
    }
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


// The campfire's loop on the program's own mixer, frame by frame at 60 a
// second: one voice under the cue's key all along (its node loops back to 0
// every two seconds, and that renews the voice's place and volume without a
// second start); walking out of hearing ends it, and coming back, it starts
// again once, when its node begins its next pass.
TEST_F(SampleEffects, TheCampfiresLoopIsOneVoiceOfTheMixer) {
    struct Sound {
        Sound(const std::filesystem::path& root) {
            audio::reset_sound_library();
            audio::set_sound_root(root);
            audio::stop_all_sounds(audio::sound_mixer());
            audio::set_sound_output(audio::mixer_sound_output());
        }
        ~Sound() {
            audio::stop_all_sounds(audio::sound_mixer());
            audio::set_sound_output(nullptr);
            audio::clear_listener();
            audio::reset_sound_library();
        }
        static void listen(float z) { audio::shared_sound_listener().place(audio::SoundListener{{0, 0, z}, {0, 0, 1}}); }
        // The mixer's voices: how many, and how many under `key`.
        static std::pair<std::size_t, std::size_t> voices(std::uint64_t key) {
            audio::MixerCell& cell = audio::sound_mixer();
            std::lock_guard lock(cell.mutex);
            std::size_t keyed = 0;
            for (const audio::PlayingSound& v : cell.mixer.sounds) keyed += v.key == key;
            return {cell.mixer.sounds.size(), keyed};
        }
        // Where the voice under `key` is in its clip, and the clip's length.
        static std::pair<double, std::size_t> place(std::uint64_t key) {
            audio::MixerCell& cell = audio::sound_mixer();
            std::lock_guard lock(cell.mutex);
            for (const audio::PlayingSound& v : cell.mixer.sounds)
                if (v.key == key) return {v.position, v.clip->frames()};
            return {-1, 0};
        }
        // What the device would take in one frame at 48 kHz stereo; its loudest sample.
        static float pull() {
            std::vector<float> buffer(800 * 2);
            audio::mix_output(audio::sound_mixer(), buffer.data(), buffer.size(), 2);
            float loudest = 0;
            for (float v : buffer) loudest = std::max(loudest, std::fabs(v));
            return loudest;
        }
    } sound(root_->path());
    audio::set_output_rate(audio::sound_mixer(), 48000);
    EffectStore s = store();
    Sound::listen(0);
    const SpawnResult fire = spawn_effect(s, "fire.egp", math::Mat4::identity(), std::nullopt);
    ASSERT_TRUE(fire.started);
    const auto& cues = *s.cue_lists.at(load_effect_group(s, "fire.egp").get());
    ASSERT_EQ(cues.size(), 1u);
    const std::uint64_t key = effect_cue_key(fire.id, 2);  // the third node carries the sound
    constexpr float kFrame = 1.0f / 60;
    double played = 0;  // clip frames since the start
    float loudest = 0;
    for (int frame = 0; frame < 300; ++frame) {
        update_effects(s, kFrame);
        ASSERT_EQ(Sound::voices(key), (std::pair<std::size_t, std::size_t>{1, 1})) << "frame " << frame;
        // Never started again: the voice goes on where the last pull left it.
        const auto [at, length] = Sound::place(key);
        const double off = std::fabs(at - std::fmod(played, static_cast<double>(length)));
        ASSERT_LT(std::min(off, static_cast<double>(length) - off), 1.0) << "frame " << frame << " at " << at;
        loudest = std::max(loudest, Sound::pull());
        played += 800.0 * 22050 / 48000;
    }
    // Heard at its full-volume radius: the tone's own level, far from full scale.
    EXPECT_NEAR(loudest, sample::kSampleEffectToneLevel, 0.02);
    Sound::listen(150);  // out of hearing
    update_effects(s, kFrame);
    EXPECT_EQ(Sound::voices(key).first, 0u);
    Sound::listen(0);
    bool back = false;
    for (int frame = 0; frame < 300; ++frame) {
        update_effects(s, kFrame);
        const auto [all, keyed] = Sound::voices(key);
        ASSERT_LE(all, 1u) << "frame " << frame;
        back = back || keyed == 1;
        if (back) ASSERT_EQ(keyed, 1u) << "frame " << frame;
    }
    EXPECT_TRUE(back);
}

}  // namespace sample_effects_test
}  // namespace vanto::effect
