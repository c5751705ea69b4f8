#pragma once
// Thunder of a map's weather: a weather event arms a series of lightning
// flashes on the weather state and plays the "thunder" sound; the frame step
// plays the flashes out.
#include <array>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "math/math.hpp"

namespace vanto::land {

inline constexpr std::uint32_t kWeatherOn = 0x01;
inline constexpr std::uint32_t kWeatherThunderAllowed = 0x10;
// Bit 0 of a weather event's map tag: the event is for one map only.
inline constexpr std::uint16_t kWeatherEventOneMap = 0x01;
inline constexpr std::uint32_t kMinThunderFlashes = 5;
inline constexpr std::uint32_t kThunderFlashSpread = 5;  // 5 to 9 flashes
inline constexpr float kThunderFlashInterval = 0.09f;    // seconds
inline constexpr float kThunderFlashRange = 0.2f;
inline constexpr float kThunderDimFactor = 0.3f;
inline constexpr float kThunderBrightBoost = 0.1f;

// The game state's weather record.
struct WeatherState {
    std::uint8_t active = 0;
    std::uint32_t flags = 0;
    std::array<std::uint16_t, 2> map{};  // main, sub of the weather's map
    std::uint32_t random_state = 0;
    std::uint32_t flash_count = 0;
    std::uint32_t flash_total = 0;
    float flash_timer = 0;
    float flash_brightness = 0;
    // Rain (the game stage's weather step moves it; the flags above say
    // whether it runs: both kWeatherOn and kWeatherThunderAllowed).
    struct RainEntry {
        std::uint16_t main = 0, sub = 0;
        std::uint8_t rain = 0;
        friend bool operator==(const RainEntry&, const RainEntry&) = default;
    };
    struct Drop {
        math::Vec3 position;
        math::Vec3 drift;
    };
    float speed = 0;
    math::Vec3 direction;
    std::uint32_t drop_count = 0;
    std::uint32_t height = 0;
    float time_step = 0;
    std::uint32_t radius = 0;
    float ground_offset = 0;
    std::vector<RainEntry> rain_list;
    std::uint8_t default_rain = 0;
    float fade_timer = 0;
    float tick_timer = 0;
    float intensity = 0;
    std::uint8_t fade_state = 0;  // 0 off, 1 fading in, 2 raining, 3 fading out
    std::vector<Drop> drops;
    // What the scene shows of it, kept from the map's description.
    std::uint32_t drop_colour = 0;
    float drop_length = 0;
};

// The event's map condition: a tag (bit 0: one map only) and that map's halves.
struct WeatherMapCondition {
    std::uint16_t tag = 0;
    std::array<std::uint16_t, 2> map{};
};

// One xorshift step (13, 17, 5) of the weather's generator.
std::uint32_t weather_xorshift(std::uint32_t x);

// Arms a thunder series when the event carries the thunder bit and applies to
// the current weather; `play_named_sound` then gets "thunder".
void play_weather_thunder(WeatherState& weather, std::uint32_t event_flags, const WeatherMapCondition& condition,
                          const std::function<void(std::string_view key)>& play_named_sound);

// The frame step of a series: past each interval the next flash's brightness
// (dim for the first and last flash, bright between).
void step_weather_flashes(WeatherState& weather, float dt);

}  // namespace vanto::land
