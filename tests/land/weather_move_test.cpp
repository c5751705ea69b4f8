#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "audio/named_sound.hpp"
#include "land/map_move.hpp"
#include "land/weather.hpp"

namespace vanto::land {
namespace weather_move_test {

struct RecordingOutput final : audio::SoundOutput {
    std::vector<std::pair<std::uint64_t, bool>> played;
    void play_sound(std::uint64_t id, std::string_view, std::uint8_t, bool loop, float, float) override {
        played.emplace_back(id, loop);
    }
};

struct Thunder {
    audio::NamedSoundTable table;
    RecordingOutput out;
    Thunder() { table.register_named_sound("thunder", "thunder1.wav"); }
    std::function<void(std::string_view)> player() {
        return [this](std::string_view key) { audio::play_named_sound(table, out, key); };
    }
};

WeatherState thundery(std::uint32_t seed = 12345) {
    WeatherState w;
    w.active = 1;
    w.flags = kWeatherOn | kWeatherThunderAllowed;
    w.map = {2, 0};
    w.random_state = seed;
    return w;
}

TEST(Weather, ThunderNeedsTheBitAndTheMap) {
    struct Case {
        const char* what;
        std::uint32_t event_flags;
        WeatherMapCondition condition;
        std::uint32_t weather_flags;
        bool thunders;
    };
    const Case cases[] = {
        {"no thunder bit", kWeatherOn, {}, kWeatherOn | kWeatherThunderAllowed, false},
        {"weather forbids thunder", kWeatherThunderAllowed, {}, kWeatherOn, false},
        {"another map", kWeatherThunderAllowed, {kWeatherEventOneMap, {3, 0}}, kWeatherOn | kWeatherThunderAllowed, false},
        {"this map", kWeatherThunderAllowed, {kWeatherEventOneMap, {2, 0}}, kWeatherOn | kWeatherThunderAllowed, true},
        {"any map", kWeatherThunderAllowed, {0, {3, 0}}, kWeatherOn | kWeatherThunderAllowed, true},
    };
    for (const Case& c : cases) {
        Thunder t;
        WeatherState w = thundery();
        w.flags = c.weather_flags;
        const WeatherState before = w;
        play_weather_thunder(w, c.event_flags, c.condition, t.player());
        EXPECT_EQ(t.out.played.size(), c.thunders ? 1u : 0u) << c.what;
        if (c.thunders) {
            EXPECT_EQ(t.out.played[0].first, audio::hash_name("thunder"));
            EXPECT_FALSE(t.out.played[0].second);
        } else {
            EXPECT_EQ(w.random_state, before.random_state) << c.what;
            EXPECT_EQ(w.flash_count, 0u) << c.what;
        }
    }
}

TEST(Weather, SeriesHaveFiveToNineFlashes) {
    std::vector<int> seen(10, 0);
    WeatherState w = thundery(1);
    for (int i = 0; i < 2000; ++i) {
        const std::uint32_t before = w.random_state;
        play_weather_thunder(w, kWeatherThunderAllowed, {}, {});
        EXPECT_NE(w.random_state, before);  // each event draws anew
        ASSERT_GE(w.flash_count, 5u);
        ASSERT_LE(w.flash_count, 9u);
        EXPECT_EQ(w.flash_total, w.flash_count);
        ++seen[w.flash_count];
    }
    for (int n = 5; n <= 9; ++n) EXPECT_GT(seen[static_cast<std::size_t>(n)], 0) << n;
}

TEST(Weather, FirstAndLastFlashAreDim) {
    // A seed whose series has 5 flashes.
    std::uint32_t seed = 1;
    for (;; ++seed) {
        WeatherState probe = thundery(seed);
        play_weather_thunder(probe, kWeatherThunderAllowed, {}, {});
        if (probe.flash_total == 5) break;
    }
    WeatherState w = thundery(seed);
    play_weather_thunder(w, kWeatherThunderAllowed, {}, {});
    step_weather_flashes(w, 0.05f);
    EXPECT_EQ(w.flash_count, 5u);  // not yet past the interval
    for (int flash = 1; flash <= 5; ++flash) {
        const std::uint32_t next = weather_xorshift(w.random_state);
        const float r = static_cast<float>(next >> 8) / 16777216.0f * 0.2f;
        step_weather_flashes(w, 0.1f);
        const bool dim = flash == 1 || flash == 5;
        EXPECT_FLOAT_EQ(w.flash_brightness, dim ? r * 0.3f : r + 0.1f) << flash;
        EXPECT_EQ(w.flash_count, static_cast<std::uint32_t>(5 - flash));
    }
    const float last = w.flash_brightness;
    step_weather_flashes(w, 1.0f);
    EXPECT_EQ(w.flash_brightness, last);
}

struct Target final : MapMoveTarget {
    bool pending = true;
    std::optional<std::pair<MapId, math::Vec3>> placed;
    std::vector<std::pair<std::optional<std::string>, std::string>> notices;
    void clear_pending_map_move() override { pending = false; }
    void place_own_character(MapId map, math::Vec3 p) override { placed = {map, p}; }
    void push_alert_notice(std::optional<std::string_view> key, std::string text) override {
        notices.emplace_back(key ? std::optional<std::string>(std::string(*key)) : std::nullopt, std::move(text));
    }
    MapId current_map_id() const override { return MapId::from_parts(2, 0); }
};

TEST(MapMove, FailuresPushTheirNotices) {
    struct Case {
        const char* action;
        std::int32_t code;
        std::optional<std::string> key;
        std::string text;
        bool clears_pending;
    };
    const Case cases[] = {
        {"gate", 3, "REQ_GATEOUT_FB_DATA_ERR", "Map data error.", true},
        {"gate", 13, "REQ_GATEOUT_FB_FAIL", "Failed to move to the area.", true},
        {"gate", 12, "EMCHAR_GATEOUT_OTHERCLUB_NOTALLOWED_INPARTY", "Party connected cannot be enter this area.", true},
        {"instance", 17, std::nullopt, "The server rejected instance entry with an unknown result. [Instance 17]", true},
        {"instance", 9, std::nullopt, "The server has reached its instance limit. [Instance 9]", true},
        {"recall", 5, std::nullopt, "recall failed (5)", false},
        {"recall", 4, std::nullopt, "no last call position saved", false},
        {"teleport", 4, std::nullopt, "teleport failed (4)", false},
        {"teleport", 6, std::nullopt, "that map can not be entered", false},
        {"summon", 3, std::nullopt, "summon failed (3)", false},
    };
    for (const Case& c : cases) {
        Target t;
        apply_map_move_result(t, c.action, c.code, MapId::from_parts(4, 0).value, {1, 2, 3});
        ASSERT_EQ(t.notices.size(), 1u) << c.action << c.code;
        EXPECT_EQ(t.notices[0].first, c.key) << c.action << c.code;
        EXPECT_EQ(t.notices[0].second, c.text);
        EXPECT_EQ(t.pending, !c.clears_pending) << c.action << c.code;
        EXPECT_FALSE(t.placed);
    }
}

TEST(MapMove, SuccessPlacesUnlessThePositionIsNotFinite) {
    Target t;
    apply_map_move_result(t, "gate", 0, MapId::from_parts(4, 1).value,
                          {1, std::numeric_limits<float>::quiet_NaN(), 3});
    EXPECT_FALSE(t.pending);
    EXPECT_FALSE(t.placed);
    EXPECT_TRUE(t.notices.empty());
    Target s;
    apply_map_move_result(s, "summon", 0, MapId::from_parts(4, 1).value, {1, 2, 3});
    ASSERT_TRUE(s.placed);
    EXPECT_EQ(s.placed->first, MapId::from_parts(4, 1));
    EXPECT_EQ(s.placed->second, (math::Vec3{1, 2, 3}));
    EXPECT_TRUE(s.pending);  // only gate and instance answers clear it
}

}  // namespace weather_move_test
}  // namespace vanto::land
