// The sound step of the game tick: the listener over the own character and on
// the camera's orbit, the map's emitters by distance (volume, pan, range, the
// interval of silence, the environment level) and the music of the quest-item
// effect. The stage is built from a map load that carries the emitters, and
// every frame goes through tick_game_state.
#include "game/map_sound.hpp"
#include "game/world_input.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>

#include "audio/named_sound.hpp"
#include "client/sound_bridge.hpp"
#include "game/game_fixture.hpp"
#include "game/sound_listener.hpp"
#include "game/quest_item_effect.hpp"
#include "game/tick.hpp"
#include "net/session.hpp"
#include "support/stage_features.hpp"

namespace vanto::game {
namespace map_sound_test {

using test_fixture::kListedMap;

// A mixer double: what was played, stopped and moved, and which keys still sound.
struct Mixer final : audio::SoundOutput {
    struct Play {
        std::uint64_t key;
        std::string name;
        std::uint8_t channel;
        bool loop;
        float volume;
        float pan;
    };
    std::vector<Play> plays;
    std::vector<std::uint64_t> stops;
    std::vector<std::uint64_t> updates;
    std::set<std::uint64_t> playing;
    std::vector<std::string> music;
    int music_stops = 0;

    void play_sound(std::uint64_t key, std::string_view name, std::uint8_t channel, bool loop, float volume,
                    float pan) override {
        plays.push_back({key, std::string(name), channel, loop, volume, pan});
        playing.insert(key);
    }
    void stop_sound_by_id(std::uint64_t key) override {
        stops.push_back(key);
        playing.erase(key);
    }
    void update_shared_sound_entry(std::uint64_t key, float, float) override { updates.push_back(key); }
    bool sound_playing(std::uint64_t key) const override { return playing.contains(key); }
    void stop_music() override { ++music_stops; }
    void play_music(std::string_view name) override { music.emplace_back(name); }

    std::size_t plays_of(std::uint64_t key) const {
        std::size_t n = 0;
        for (const Play& p : plays) n += p.key == key;
        return n;
    }
    const Play* last_play(std::uint64_t key) const {
        for (auto it = plays.rbegin(); it != plays.rend(); ++it)
            if (it->key == key) return &*it;
        return nullptr;
    }
    void clear() {
        plays.clear();
        stops.clear();
        updates.clear();
    }
};

land::MapSound emitter(math::Vec3 at, float radius, float range, bool looped, float interval = 0,
                       std::string name = "wind.wav") {
    return {std::move(name), at, radius, range, interval, looped};
}

class MapSounds : public ::testing::Test {
protected:
    net::NetSession session = net::make_session({});
    std::unique_ptr<GameState> state;
    std::shared_ptr<Mixer> mixer = std::make_shared<Mixer>();

    void SetUp() override {
        session.demo = true;
        audio::set_sound_output(mixer);
        client::reset_sound_settings();
    }
    void TearDown() override {
        audio::set_sound_output(nullptr);
        client::reset_sound_settings();
        audio::clear_listener();
    }
    // A stage whose map load gives these emitters and this music; the own
    // character stands at the origin, so the listener's target is (0, 10, 0)
    // and, at the entry camera, the view runs along +z with +x to the right.
    void build(std::vector<land::MapSound> sounds, std::string music = "field.ogg") {
        land::LoadedMap map = land::fresh_loaded_map("test map");
        map.sounds = std::move(sounds);
        map.bgm_name = std::move(music);
        state = test_fixture::build_stage(test_fixture::join_on(kListedMap), std::move(map));
        state->own_actor.position = {0, 0, 0};
        state->own_actor.display_offset = {0, 0, 0};
    }
    void tick(float dt = 1.0f) { tick_game_state(*state, session, dt, 640, 360); }
    std::uint64_t key(std::size_t i) const { return emitter_sound_key(state->ambient_sounds.map_id, i); }
};

// Volume by distance beyond the radius, pan across the view, both from the
// camera's target; every emitter sounds on the environment channel.
TEST_F(MapSounds, VolumeAndPanFollowTheEmittersPlace) {
    struct Case {
        const char* what;
        math::Vec3 at;
        float radius;
        float volume;
        int pan;
    };
    const Case cases[] = {
        {"radius 10 at 60 ahead: raised to the least", {0, 10, 60}, 10, 0.4f, 0},
        {"radius 10 at 20 ahead", {0, 10, 20}, 10, 0.8f, 0},
        {"radius 20 at 30 behind", {0, 10, -30}, 20, 0.9f, 0},
        {"one unit right, within the radius", {1, 10, 0}, 10, 1.0f, 80},
        {"one unit left", {-1, 10, 0}, 10, 1.0f, -80},
        {"200 right, no radius", {200, 10, 0}, 0, 0.4f, 10000},
        {"200 left", {-200, 10, 0}, 0, 0.4f, -10000},
        {"no radius at the target itself", {0, 10, 0}, 0, 1.0f, 0},
        {"2.5 right and 40 up", {2.5f, 50, 0}, 50, 1.0f, 200},
    };
    std::vector<land::MapSound> sounds;
    for (const Case& c : cases) sounds.push_back(emitter(c.at, c.radius, 500, true, 0, c.what));
    build(sounds);
    tick();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        const Mixer::Play* p = mixer->last_play(key(i));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->name, cases[i].what);
        EXPECT_EQ(p->channel, audio::kSoundCategoryEnvironment);
        EXPECT_TRUE(p->loop);
        EXPECT_NEAR(p->volume, cases[i].volume, 1e-5f);
        EXPECT_EQ(p->pan, static_cast<float>(cases[i].pan));
    }
    std::set<std::uint64_t> keys;
    for (std::size_t i = 0; i < std::size(cases); ++i) keys.insert(key(i));
    EXPECT_EQ(keys.size(), std::size(cases));  // one key per emitter
}

// The range is a box of range + 40 around the camera's target, edges included.
TEST_F(MapSounds, AnEmitterOnTheEdgeOfItsBoxIsInRange) {
    struct Case {
        math::Vec3 at;
        bool heard;
    };
    const Case cases[] = {
        {{50, 10, 0}, true},      {{-50, 10, 49}, true},   {{0, 60, 0}, true},   {{0, 10, -50}, true},
        {{50.01f, 10, 0}, false}, {{0, -40.5f, 0}, false}, {{0, 10, 51}, false}, {{50, 60, 50}, true},
    };
    std::vector<land::MapSound> sounds;
    for (const Case& c : cases) sounds.push_back(emitter(c.at, 5, 10, true));
    build(sounds);
    tick();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(mixer->plays_of(key(i)), cases[i].heard ? 1u : 0u) << i;
        EXPECT_EQ(state->ambient_sounds.emitter_playing[i], cases[i].heard ? 1 : 0) << i;
    }
}

// An interval emitter sounds as soon as it is first in range, then after five
// seconds of in-range silence after each play has ended; time while it plays
// or while the listener is away does not count.
TEST_F(MapSounds, AnIntervalEmitterWaitsItsIntervalOfInRangeSilence) {
    build({emitter({0, 10, 30}, 10, 10, false, 5.0f, "bird.wav")});
    const std::uint64_t k = key(0);
    tick();
    ASSERT_EQ(mixer->plays_of(k), 1u);
    EXPECT_FALSE(mixer->plays.back().loop);
    EXPECT_EQ(mixer->plays.back().channel, audio::kSoundCategoryEnvironment);
    tick();
    tick();  // still sounding: only moved
    EXPECT_EQ(mixer->plays_of(k), 1u);
    EXPECT_EQ(mixer->updates, (std::vector<std::uint64_t>{k, k}));
    mixer->playing.erase(k);  // the sound ended
    for (int i = 0; i < 4; ++i) tick();
    EXPECT_EQ(mixer->plays_of(k), 1u);
    tick();
    EXPECT_EQ(mixer->plays_of(k), 2u);
    mixer->playing.erase(k);
    tick(2.0f);
    // Away for a long time: stopped once, and the timer waits.
    state->own_actor.position = {0, 0, 1000};
    mixer->stops.clear();
    for (int i = 0; i < 3; ++i) tick(10.0f);
    EXPECT_EQ(mixer->stops, (std::vector<std::uint64_t>{k}));
    EXPECT_EQ(state->ambient_sounds.emitter_playing[0], 0);
    EXPECT_EQ(state->ambient_sounds.emitter_timers[0], 2.0f);
    state->own_actor.position = {0, 0, 0};
    tick(2.0f);
    EXPECT_EQ(mixer->plays_of(k), 2u);
    tick(1.0f);
    EXPECT_EQ(mixer->plays_of(k), 3u);
    EXPECT_EQ(state->ambient_sounds.emitter_timers[0], 0.0f);
}

// A looping emitter is stopped when the listener leaves and starts again when
// it comes back. Environment level 0 stops every emitter that sounds, starts
// none and leaves the interval timers as they are.
TEST_F(MapSounds, LeavingTheRangeOrTheEnvironmentLevelZeroStopsTheEmitters) {
    build({emitter({0, 10, 30}, 10, 10, true), emitter({0, 10, -30}, 10, 10, false, 5.0f),
           emitter({0, 10, 45}, 10, 10, false, 5.0f)});
    tick();
    EXPECT_EQ(mixer->plays_of(key(0)), 1u);
    EXPECT_EQ(mixer->plays_of(key(1)), 1u);
    EXPECT_EQ(mixer->plays_of(key(2)), 1u);
    mixer->playing.erase(key(2));
    tick(2.0f);  // emitter 2 gathers two seconds
    ASSERT_EQ(state->ambient_sounds.emitter_timers[2], 2.0f);

    settings::ClientOptions quiet;
    quiet.sound_environment = 0;
    client::apply_sound_options(quiet);
    mixer->clear();
    tick();
    EXPECT_TRUE(mixer->plays.empty());
    EXPECT_EQ(std::set<std::uint64_t>(mixer->stops.begin(), mixer->stops.end()),
              (std::set<std::uint64_t>{key(0), key(1), key(2)}));
    tick(3.0f);
    EXPECT_EQ(mixer->stops.size(), 3u);  // stopped once
    EXPECT_EQ(state->ambient_sounds.emitter_timers[2], 2.0f);

    client::apply_sound_options(settings::ClientOptions{});
    mixer->clear();
    tick(1.0f);
    EXPECT_EQ(mixer->plays_of(key(0)), 1u);
    EXPECT_EQ(mixer->plays_of(key(2)), 0u);  // 3 of its 5 seconds
    state->own_actor.position = {500, 0, 0};
    mixer->clear();
    tick();
    EXPECT_EQ(mixer->stops.size(), 3u);
    EXPECT_TRUE(mixer->plays.empty());
    state->own_actor.position = {0, 0, 0};
    tick();
    EXPECT_EQ(mixer->plays_of(key(0)), 1u);
}

// The tick takes the listener's lock twice a frame: once to place it and once
// to read it back with the environment level, however many emitters there are.
TEST_F(MapSounds, TheTickTakesTheListenerLockTwiceAFrame) {
    for (std::size_t n : {0u, 1u, 40u}) {
        std::vector<land::MapSound> sounds;
        for (std::size_t i = 0; i < n; ++i)
            sounds.push_back(emitter({static_cast<float>(i), 10, 20}, 10, 50, i % 2 == 0, 3.0f));
        build(sounds);
        tick();
        const std::uint64_t before = audio::shared_sound_listener().lock_count();
        tick(0.1f);
        EXPECT_EQ(audio::shared_sound_listener().lock_count() - before, 2u) << n;
    }
}

// The listener's target stands 10 above the own character; its eye orbits at
// the camera's yaw, pitch and distance and never sinks below 2 above the feet.
TEST_F(MapSounds, TheListenersEyeFollowsTheCameraOrbit) {
    build({});
    struct Case {
        float yaw, pitch, distance;
        math::Vec3 eye;
    };
    const float q = std::numbers::pi_v<float> / 4;
    const float d = std::sqrt(70.0f * 70.0f * 2);
    const Case cases[] = {
        {0, q, d, {0, 80, -70}},
        {std::numbers::pi_v<float> / 2, 0, 50, {-50, 10, 0}},
        {0, -std::numbers::pi_v<float> / 2 + 0.1f, 100, {0, 2, -100 * std::sin(0.1f)}},
    };
    state->own_actor.position = {5, 3, 7};
    for (const Case& c : cases) {
        state->camera_yaw = c.yaw;
        state->camera_pitch = c.pitch;
        state->camera_distance = c.distance;
        tick();
        const auto l = audio::shared_sound_listener().get();
        ASSERT_TRUE(l.has_value());
        EXPECT_EQ(l->position, (std::array<float, 3>{5, 13, 7}));
        EXPECT_NEAR(l->eye[0], 5 + c.eye.x, 1e-3f) << c.yaw;
        EXPECT_NEAR(l->eye[1], 3 + c.eye.y, 1e-3f) << c.pitch;
        EXPECT_NEAR(l->eye[2], 7 + c.eye.z, 1e-3f) << c.distance;
    }
}

// While the hunt's settings window shows its radius popup, the camera and
// with it the listener pull back over the hunt area: at least the radius ×
// 3.2 away, at pitch 0.95 or steeper. With either one closed, or an orbit
// already wider and steeper, the camera's own orbit stands.
TEST_F(MapSounds, TheHuntRadiusPopupPullsTheListenerBackOverTheHuntArea) {
    build({});
    state->settings.auto_hunt.settings.radius = 100;
    struct Case {
        bool window, popup;
        float pitch, distance;     // the camera's
        float want_pitch, want_distance;
    };
    const Case cases[] = {
        {false, false, 0.2f, 50, 0.2f, 50}, {true, false, 0.2f, 50, 0.2f, 50},  {false, true, 0.2f, 50, 0.2f, 50},
        {true, true, 0.2f, 50, 0.95f, 320}, {true, true, 1.1f, 400, 1.1f, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.window << c.popup << " " << c.pitch << " " << c.distance);
        state->auto_hunt.window_open = c.window;
        state->auto_hunt.radius_popup_open = c.popup;
        state->camera_yaw = 0;
        state->camera_pitch = c.pitch;
        state->camera_distance = c.distance;
        tick();
        const auto l = audio::shared_sound_listener().get();
        ASSERT_TRUE(l.has_value());
        const math::Vec3 d{l->eye[0] - l->position[0], l->eye[1] - l->position[1], l->eye[2] - l->position[2]};
        EXPECT_NEAR(math::length(d), c.want_distance, 1e-2f);
        EXPECT_NEAR(std::atan2(d.y, -d.z), c.want_pitch, 1e-4f);
        // The picture's camera stands where the listener hears from.
        const render::CameraPose pose = render::camera_pose(game_camera_inputs(*state));
        EXPECT_NEAR(pose.eye.y, l->eye[1], 1e-3f);
        EXPECT_NEAR(pose.eye.z, l->eye[2], 1e-3f);
    }
}

// The music follows the own character's quest-item effect kind: kinds of the
// music set with a name in the effect music list change it, names equal but
// for letter case do not restart it, and the effect's end brings back the
// map's music only when it differs from the one playing.
TEST_F(MapSounds, TheQuestItemEffectChangesTheMusic) {
    build({}, "Field.ogg");
    auto logic = std::make_shared<rules::GameLogicData>(*state->logic);
    logic->constants.effect_music = {"", "Quest_Theme.ogg", "quest_theme.OGG", "null", "", "five.ogg", "other.ogg"};
    state->logic = logic;
    // The quests feature counts the effect's time before the music is chosen.
    test::StageFeatures features(*state, session, {"quests"});
    QuestItemEffect* quest_item = state->services.find<QuestItemEffect>();
    ASSERT_NE(quest_item, nullptr);
    audio::play_bgm("field.OGG");
    mixer->music.clear();
    struct Step {
        std::uint32_t kind;
        std::vector<std::string> music;  // started by this step
        int stops;
        const char* playing;
    };
    const Step steps[] = {
        {5, {}, 0, "field.OGG"},                                  // kind 5 has no music of its own
        {0, {}, 0, "field.OGG"},                                  // the map's, but for case
        {1, {"Quest_Theme.ogg"}, 1, "Quest_Theme.ogg"},           //
        {2, {}, 0, "Quest_Theme.ogg"},                            // the same but for case
        {3, {}, 0, "Quest_Theme.ogg"},                            // "null"
        {4, {}, 0, "Quest_Theme.ogg"},                            // empty
        {6, {"other.ogg"}, 1, "other.ogg"},                       //
        {9, {}, 0, "other.ogg"},                                  // beyond the list
        {40, {}, 0, "other.ogg"},                                 // beyond any kind
        {0, {"Field.ogg"}, 1, "Field.ogg"},                       // the effect ended
        {0, {}, 0, "Field.ogg"},                                  // no change, nothing to do
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.kind);
        mixer->music.clear();
        mixer->music_stops = 0;
        state->own_actor.quest_effect_kind = s.kind;
        quest_item->remaining = 60;  // the effect lasts beyond the step
        tick(0.1f);
        EXPECT_EQ(mixer->music, s.music);
        EXPECT_EQ(mixer->music_stops, s.stops);
        EXPECT_EQ(audio::current_bgm_name(), s.playing);
        EXPECT_EQ(state->effect_music_kind, s.kind);
    }
}

}  // namespace map_sound_test
}  // namespace vanto::game
