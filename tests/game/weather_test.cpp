// The weather step: ticks by gathered time, the fade of the rain with its
// sounds, the drops, the rain list, the lightning flicker, the weather
// messages through the program's dispatcher, and what the scene reads.
#include "game/weather.hpp"

#include <gtest/gtest.h>

#include "audio/named_sound.hpp"
#include "game/dispatch.hpp"
#include "game_fixture.hpp"
#include "land/weather.hpp"
#include "net/session.hpp"
#include "support/world_messages.hpp"

namespace vanto::game {
namespace weather_test {

using test_fixture::kListedMap;
namespace w = test::world;

struct StoppedSounds final : audio::SoundOutput {
    std::vector<std::uint64_t> stopped;
    void play_sound(std::uint64_t, std::string_view, std::uint8_t, bool, float, float) override {}
    void stop_sound_by_id(std::uint64_t id) override { stopped.push_back(id); }
    void stop_all_effects() override {}
};

class Weather : public ::testing::Test {
protected:
    std::unique_ptr<GameState> state = test_fixture::build_stage(test_fixture::join_on(kListedMap));
    land::WeatherState& weather = state->weather;
    std::shared_ptr<StoppedSounds> sounds = std::make_shared<StoppedSounds>();

    void SetUp() override {
        audio::set_sound_output(sounds);
        weather = {};
        weather.active = 1;
        weather.flags = land::kWeatherOn | land::kWeatherThunderAllowed;
        weather.random_state = 0x12345678u;
        weather.map = {2, 1};
        weather.radius = 600;
        weather.height = 150;
        weather.speed = 2;
        weather.direction = {1, 0, 0};
        weather.time_step = 0.5f;
        weather.ground_offset = -50;
    }
    void TearDown() override { audio::set_sound_output(nullptr); }
};

// At 20 frames a second each frame ticks with e = 0.05; at 120 every fourth
// frame ticks with e = 4/120 (the fade timer grows by e per tick).
TEST_F(Weather, TicksGatherTime) {
    struct Case {
        float dt;
        int frames_per_tick;
    };
    for (const Case c : {Case{0.05f, 1}, Case{1.0f / 120.0f, 4}}) {
        SetUp();
        weather.default_rain = 1;
        for (int i = 0; i < c.frames_per_tick; ++i) step_weather(*state, c.dt);
        ASSERT_EQ(weather.fade_state, 1);  // the first tick starts the fade
        EXPECT_EQ(weather.fade_timer, 0.0f);
        for (int tick = 1; tick <= 3; ++tick) {
            for (int i = 0; i < c.frames_per_tick - 1; ++i) step_weather(*state, c.dt);
            const float before = weather.fade_timer;
            step_weather(*state, c.dt);
            EXPECT_NEAR(weather.fade_timer - before, c.dt * static_cast<float>(c.frames_per_tick), 1e-5f) << c.dt;
            EXPECT_NEAR(weather.intensity, weather.fade_timer / 40.0f, 1e-6f);
        }
    }
}

// The fade: in over 40 s, raining, out over 40 s when it stops.
TEST_F(Weather, RainFadesInAndOut) {
    weather.default_rain = 1;
    for (int i = 0; i < 790; ++i) step_weather(*state, 0.05f);  // 39.45 s after the start
    EXPECT_EQ(weather.fade_state, 1);
    int more = 0;  // 40 s of summed ticks, give or take the sum's rounding
    while (weather.fade_state == 1 && more < 20) {
        step_weather(*state, 0.05f);
        ++more;
    }
    EXPECT_EQ(weather.fade_state, 2);
    EXPECT_GE(more, 10);
    EXPECT_LE(more, 13);
    step_weather(*state, 0.05f);
    EXPECT_EQ(weather.intensity, 1.0f);
    weather.default_rain = 0;
    step_weather(*state, 0.05f);
    EXPECT_EQ(weather.fade_state, 3);
    for (int i = 0; i < 400; ++i) step_weather(*state, 0.05f);
    EXPECT_NEAR(weather.intensity, 0.5f, 0.01f);
    for (int i = 0; i < 401; ++i) step_weather(*state, 0.05f);
    EXPECT_EQ(weather.fade_state, 0);
}

// Off and dry: every tick stops "rain" and "thunder", and the drops stay.
TEST_F(Weather, OffAndDryStopsTheSoundsEveryTick) {
    weather.drop_count = 10;
    weather.default_rain = 0;
    step_weather(*state, 0.05f);
    ASSERT_EQ(weather.drops.size(), 10u);
    const auto drops = weather.drops;
    step_weather(*state, 0.05f);
    step_weather(*state, 0.05f);
    const std::vector<std::uint64_t> three_ticks{audio::hash_name("rain"), audio::hash_name("thunder"),
                                                 audio::hash_name("rain"), audio::hash_name("thunder"),
                                                 audio::hash_name("rain"), audio::hash_name("thunder")};
    EXPECT_EQ(sounds->stopped, three_ticks);
    for (std::size_t i = 0; i < drops.size(); ++i) EXPECT_EQ(weather.drops[i].position, drops[i].position);
    EXPECT_EQ(weather.intensity, 0.0f);
}

TEST_F(Weather, TheRainListDefaultAndEverywhere) {
    struct Case {
        std::vector<land::WeatherState::RainEntry> list;
        std::uint8_t default_rain;
        std::uint32_t extra_flags;
        bool rains;
    };
    const Case cases[] = {
        {{}, 1, 0, true},
        {{{2, 1, 0}}, 1, 0, false},            // the map's own entry says dry
        {{{3, 1, 1}}, 0, 0, false},            // another map's entry: the default
        {{{3, 1, 0}, {2, 1, 1}}, 0, 0, true},  // the first matching entry
        {{{2, 1, 0}}, 0, kRainEverywhere, true},
    };
    for (const Case& c : cases) {
        SetUp();
        weather.rain_list = c.list;
        weather.default_rain = c.default_rain;
        weather.flags |= c.extra_flags;
        step_weather(*state, 0.05f);
        EXPECT_EQ(weather.fade_state == 1, c.rains) << c.list.size() << " " << int(c.default_rain);
    }
}

// A count of 0 clears the drops; a new count rebuilds every drop; drops at or
// below the ground start again at the top.
TEST_F(Weather, DropsFollowTheCount) {
    weather.default_rain = 1;
    weather.drop_count = 100;
    step_weather(*state, 0.05f);
    ASSERT_EQ(weather.drops.size(), 100u);
    const auto old = weather.drops;
    weather.drop_count = 120;
    step_weather(*state, 0.05f);
    ASSERT_EQ(weather.drops.size(), 120u);
    for (std::size_t i = 0; i < old.size(); ++i) EXPECT_NE(weather.drops[i].position, old[i].position) << i;
    weather.drop_count = 0;
    step_weather(*state, 0.05f);
    EXPECT_TRUE(weather.drops.empty());
    // A drop on the ground goes back to the top of the column.
    weather.drop_count = 1;
    step_weather(*state, 0.05f);
    const float top = state->own_actor.position.y + 10.0f + 150.0f;
    weather.drops[0].position.y = state->own_actor.position.y + 10.0f - 50.0f;
    step_weather(*state, 0.05f);
    EXPECT_GE(weather.drops[0].position.y, top);
    EXPECT_LE(weather.drops[0].position.y, top + 150.0f);
}

TEST_F(Weather, LightningFlicker) {
    struct Case {
        std::uint32_t flashes;
    };
    for (std::uint32_t flashes : {1u, 3u}) {
        SetUp();
        weather.flags = 0;  // no rain: only the flicker
        weather.flash_count = flashes;
        weather.flash_total = flashes;
        std::uint32_t x = weather.random_state;
        std::vector<float> got, want;
        for (std::uint32_t k = 0; k < flashes; ++k) {
            step_weather(*state, 0.05f);  // not past 0.09 yet
            EXPECT_EQ(weather.flash_count, flashes - k);
            step_weather(*state, 0.05f);
            got.push_back(weather.flash_brightness);
            x = land::weather_xorshift(x);
            const float v = static_cast<float>(x >> 8) / 16777216.0f * 0.2f;
            want.push_back(k == 0 || k + 1 == flashes ? 0.3f * v : v + 0.1f);
        }
        EXPECT_EQ(got, want) << flashes;
        EXPECT_EQ(weather.flash_count, 0u);
    }
}

// The weather messages through the network layer and the program's
// dispatcher: the default flag, the rain list, and thunder on a map whose
// weather allows it (5 to 9 flashes).
TEST_F(Weather, MessagesSetTheRecordAndArmTheThunder) {
    net::NetSession session = net::make_session({});
    const auto feed = [&](const test::PeerBytes& m) {
        session.decoders.decode(session, m);
        for (net::Event& e : net::take_events(session)) dispatch_game_event(*state, std::move(e));
    };
    feed(w::default_rain(0x101));
    EXPECT_EQ(weather.default_rain, 1);
    feed(w::rain_list({{2, 1, 1}, {7, 0, 0}}));
    ASSERT_EQ(weather.rain_list.size(), 2u);
    EXPECT_EQ(weather.rain_list[1], (land::WeatherState::RainEntry{7, 0, 0}));
    feed(w::weather_thunder(land::kWeatherThunderAllowed, 0, 0, 0));
    EXPECT_GE(weather.flash_count, 5u);
    EXPECT_LE(weather.flash_count, 9u);
    EXPECT_EQ(weather.flash_total, weather.flash_count);
    // Not for this map: nothing.
    weather.flash_count = 0;
    feed(w::weather_thunder(land::kWeatherThunderAllowed, 1, 9, 9));
    EXPECT_EQ(weather.flash_count, 0u);
}

// What the scene reads: visible while fading, drift as velocity.
TEST_F(Weather, TheScenesNames) {
    weather.default_rain = 1;
    weather.drop_count = 4;
    weather.drop_colour = 0x46102030;
    weather.drop_length = 35;
    std::vector<scene::RainDrop> drops;
    EXPECT_EQ(world_weather(*state, drops).rain_visible, 0);
    step_weather(*state, 0.05f);
    const scene::WorldWeather v = world_weather(*state, drops);
    EXPECT_EQ(v.rain_kind, scene::kRainKind);
    EXPECT_EQ(v.rain_visible, 1);
    EXPECT_EQ(v.rain_colour, 0x102030u);
    EXPECT_EQ(v.streak_length, 35.0f);
    EXPECT_EQ(v.rain_scale, 0.5f);
    EXPECT_EQ(v.wind_speed, 2.0f);
    ASSERT_EQ(v.drops.size(), 4u);
    EXPECT_EQ(v.drops[2].velocity, weather.drops[2].drift);
}

}  // namespace weather_test
}  // namespace vanto::game
