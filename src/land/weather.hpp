#pragma once
// Thunder of a map's weather: a weather event arms a series of lightning
// flashes on the weather state and plays the "thunder" sound; the frame step
// plays the flashes out.
#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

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
