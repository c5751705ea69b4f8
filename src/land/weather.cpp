#include "land/weather.hpp"

namespace vanto::land {

std::uint32_t weather_xorshift(std::uint32_t x) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return x;
}

void play_weather_thunder(WeatherState& weather, std::uint32_t event_flags, const WeatherMapCondition& condition,
                          const std::function<void(std::string_view key)>& play_named_sound) {
    if ((condition.tag & kWeatherEventOneMap) != 0 && condition.map != weather.map) return;
    if (weather.active == 0 || (weather.flags & kWeatherOn) == 0) return;
    if ((event_flags & weather.flags & kWeatherThunderAllowed) == 0) return;
    weather.random_state = weather_xorshift(weather.random_state);
    const double unit = static_cast<double>(weather.random_state >> 8) / 16777216.0;
    const auto flashes = kMinThunderFlashes + static_cast<std::uint32_t>(unit * kThunderFlashSpread);
    weather.flash_count = flashes;
    weather.flash_total = flashes;
    weather.flash_timer = 0;
    weather.flash_brightness = 0;
    if (play_named_sound) play_named_sound("thunder");
}

void step_weather_flashes(WeatherState& weather, float dt) {
    if (weather.flash_count == 0) return;
    weather.flash_timer += dt;
    if (!(weather.flash_timer > kThunderFlashInterval)) return;
    weather.random_state = weather_xorshift(weather.random_state);
    const float r = static_cast<float>(weather.random_state >> 8) / 16777216.0f * kThunderFlashRange;
    const bool first = weather.flash_count == weather.flash_total;
    const bool last = weather.flash_count == 1;
    weather.flash_brightness = first || last ? r * kThunderDimFactor : r + kThunderBrightBoost;
    --weather.flash_count;
    weather.flash_timer = 0;
}

}  // namespace vanto::land
