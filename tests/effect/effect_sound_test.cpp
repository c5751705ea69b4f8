#include <gtest/gtest.h>

#include <set>

#include "audio/named_sound.hpp"
#include "effect/effect_sound.hpp"
#include "particle_fixture.hpp"

namespace vanto::effect {
namespace effect_sound_test {

using namespace particle_fixture;

// Records what reaches the sound interface and keeps the set of keys a mixer
// would still be playing.
class RecordingOutput : public audio::SoundOutput {
public:
    struct Play {
        std::uint64_t key;
        std::string name;
        bool loop;
        float volume;
        float pan;
    };
    std::vector<Play> plays;
    std::vector<std::uint64_t> stops;
    std::set<std::uint64_t> playing;

    void play_sound(std::uint64_t id, std::string_view file, std::uint8_t category, bool loop, float volume,
                    float pan) override {
        EXPECT_EQ(category, audio::kSoundCategoryEffect);
        plays.push_back(Play{id, std::string(file), loop, volume, pan});
        playing.insert(id);
    }
    void stop_sound_by_id(std::uint64_t id) override {
        stops.push_back(id);
        playing.erase(id);
    }
    bool sound_playing(std::uint64_t key) const override { return playing.contains(key); }
};

// Installs the double and a listener at the origin facing +z; puts the
// silent output back and clears the listener at the end.
struct SoundScene : DrawScene {
    std::shared_ptr<RecordingOutput> out = std::make_shared<RecordingOutput>();
    SoundScene() {
        audio::set_sound_output(out);
        listen({0, 0, 0});
    }
    ~SoundScene() {
        audio::set_sound_output(nullptr);
        audio::clear_listener();
    }
    void listen(math::Vec3 at, math::Vec3 forward = {0, 0, 1}) {
        audio::shared_sound_listener().place(audio::SoundListener{{at.x, at.y, at.z}, {forward.x, forward.y, forward.z}});
    }
};

EgpNode cue(float start, float duration, std::string_view name, float radius, bool loop = false) {
    EgpNode n = sample::egp_empty(start, duration);
    n.name = std::string(name);
    n.radius = radius;
    n.loop = loop;
    return n;
}

TEST(EffectSound, HearingEndsAtOneHundredUnits) {
    for (const auto& [distance, heard] : {std::pair{100.0f, true}, std::pair{100.01f, false}}) {
        SoundScene s;
        play_sound_at(7, "bang.wav", {0, 0, distance}, 10, false);
        EXPECT_EQ(s.out->plays.size(), heard ? 1u : 0u) << distance;
    }
    // No listener, no sound.
    SoundScene s;
    audio::clear_listener();
    play_sound_at(7, "bang.wav", {0, 0, 1}, 10, false);
    EXPECT_TRUE(s.out->plays.empty());
}

TEST(EffectSound, VolumeFallsBeyondTheRadiusAndPanFollowsTheSide) {
    struct Case {
        float radius;
        math::Vec3 at;
        float volume;
        float pan;
    };
    for (const Case c : {Case{5, {0, 0, 10}, 0.8f, 0}, Case{5, {0, 0, 40}, 0.4f, 0}, Case{0, {0, 0, 0.5f}, 0.4f, 0},
                         Case{0, {0, 0, 0}, 1.0f, 0}, Case{100, {10, 0, 0}, 1.0f, -800}, Case{100, {-10, 0, 0}, 1.0f, 800}}) {
        SoundScene s;
        s.root.group("s.egp", one(cue(0, 5, "hum.wav", c.radius)));
        s.make();
        s.start("s.egp", at(c.at.x, c.at.y, c.at.z));
        s.step(0.1f);
        ASSERT_EQ(s.out->plays.size(), 1u) << c.radius << " " << c.at.z;
        EXPECT_EQ(s.out->plays[0].name, "hum.wav");
        EXPECT_FLOAT_EQ(s.out->plays[0].volume, c.volume) << c.radius << " " << c.at.z;
        EXPECT_FLOAT_EQ(s.out->plays[0].pan, c.pan) << c.at.x;
    }
}

TEST(EffectSound, ALoopingCuePlaysThroughItsWindowAndStartsAgainWhenTheNodeLoops) {
    SoundScene s;
    EgpGroup g;
    g.flags = 0x10000;
    g.nodes = {cue(0, 2, "loop.wav", 50, true), sample::egp_empty(0, 3)};
    s.root.group("l.egp", g);
    s.make();
    const auto id = s.start("l.egp");
    const std::uint64_t key = effect_cue_key(id, 0);
    std::vector<char> log;  // p: played this update, s: stopped, -: neither
    for (int i = 0; i < 16; ++i) {
        const std::size_t plays = s.out->plays.size(), stops = s.out->stops.size();
        s.step(0.25f);
        log.push_back(s.out->plays.size() > plays ? 'p' : s.out->stops.size() > stops ? 's' : '-');
    }
    // Node time 0.25 .. 1.75 plays, 2.0 to 2.75 stops, the loop is back at 0 on the twelfth update.
    EXPECT_EQ(std::string(log.begin(), log.end()), "pppppppssssppppp");
    for (const auto& p : s.out->plays) {
        EXPECT_EQ(p.key, key);
        EXPECT_TRUE(p.loop);
    }
}

TEST(EffectSound, ASoundThatEndedInItsWindowIsNotRestarted) {
    SoundScene s;
    s.root.group("o.egp", one(cue(0, 5, "once.wav", 50)));
    s.make();
    const auto id = s.start("o.egp");
    s.step(0.25f);
    ASSERT_EQ(s.out->plays.size(), 1u);
    s.out->playing.erase(effect_cue_key(id, 0));  // the voice ran out
    s.step(0.25f, 4);
    EXPECT_EQ(s.out->plays.size(), 1u);
}

TEST(EffectSound, AnEffectStartedOutOfHearingStaysSilentWhenTheListenerComesNear) {
    SoundScene s;
    s.root.group("f.egp", one(cue(0, 5, "far.wav", 50)));
    s.make();
    s.listen({0, 0, 500});
    s.start("f.egp");
    s.step(0.25f);
    s.listen({0, 0, 0});
    s.step(0.25f, 4);
    EXPECT_TRUE(s.out->plays.empty());
}

TEST(EffectSound, ARemovedInstanceIsStoppedAtTheNextUpdate) {
    SoundScene s;
    EgpGroup g = one(cue(0, 5, "loop.wav", 50, true), 0x10000);
    s.root.group("r.egp", g);
    s.make();
    const auto id = s.start("r.egp");
    s.step(0.25f);
    ASSERT_TRUE(s.out->playing.contains(effect_cue_key(id, 0)));
    remove_effects_of(s.store, id);
    s.step(0.25f);
    EXPECT_FALSE(s.out->playing.contains(effect_cue_key(id, 0)));
    EXPECT_TRUE(s.store.cues.states.empty());
}

TEST(EffectSound, CueKeysAreOddAndDifferPerInstanceAndNode) {
    std::set<std::uint64_t> keys;
    for (std::uint64_t id : {1u, 2u, 3u})
        for (std::uint64_t node : {0u, 1u, 2u}) {
            const auto k = effect_cue_key(id, node);
            EXPECT_EQ(k & 1u, 1u);
            keys.insert(k);
        }
    EXPECT_EQ(keys.size(), 9u);
}

}  // namespace effect_sound_test
}  // namespace vanto::effect
