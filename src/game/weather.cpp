#include "game/weather.hpp"

#include <algorithm>

#include "audio/named_sound.hpp"
#include "game/dispatch.hpp"
#include "game/game_state.hpp"
#include "land/weather.hpp"

namespace vanto::game {

namespace weather_detail {

float unit(std::uint32_t& state) {
    state = land::weather_xorshift(state);
    return static_cast<float>(state >> 8) * (1.0f / 16777216.0f);
}

bool raining(const land::WeatherState& w) {
    if (w.flags & kRainEverywhere) return true;
    for (const auto& e : w.rain_list)
        if (e.main == w.map[0] && e.sub == w.map[1]) return e.rain != 0;
    return w.default_rain != 0;
}

math::Vec3 anchor_of(const GameState& state) {
    const FieldPlayer& own = state.own_actor;
    const math::Vec3 p = own.position + own.display_offset;
    return {p.x, p.y + kWeatherAnchorHeight, p.z};
}

void refill_drops(land::WeatherState& w, math::Vec3 a) {
    w.drops.clear();
    const float r = static_cast<float>(w.radius);
    const float h = static_cast<float>(std::max<std::uint32_t>(w.height, 1));
    w.drops.reserve(w.drop_count);
    for (std::uint32_t i = 0; i < w.drop_count; ++i) {
        float u[8];
        for (float& x : u) x = unit(w.random_state);
        w.drops.push_back({{a.x + (u[0] - 0.5f) * r + (u[1] - 0.5f) * r, a.y + u[2] * 2.0f * h,
                            a.z + (u[3] - 0.5f) * r + (u[4] - 0.5f) * r},
                           {u[5] - 0.5f, -u[6], u[7] - 0.5f}});
    }
}

void stop_sounds() {
    auto out = audio::sound_output();
    out->stop_sound_by_id(audio::hash_name("rain"));
    out->stop_sound_by_id(audio::hash_name("thunder"));
}

void weather_tick(GameState& state, float e) {
    land::WeatherState& w = state.weather;
    const bool rain = raining(w);
    const math::Vec3 a = anchor_of(state);
    if (w.drops.size() != w.drop_count) refill_drops(w, a);
    w.fade_timer += e;
    switch (w.fade_state) {
    case 0:
        if (!rain) {
            w.intensity = 0;
            stop_sounds();
            return;
        }
        w.fade_timer = 0;
        w.fade_state = 1;
        break;
    case 1:
        if (w.fade_timer >= kRainFadeSeconds) w.fade_timer = 0, w.fade_state = 2;
        break;
    case 2:
        if (!rain) w.fade_timer = 0, w.fade_state = 3;
        break;
    default:
        if (w.fade_timer >= kRainFadeSeconds) w.fade_timer = 0, w.fade_state = 0;
        break;
    }
    auto out = audio::sound_output();
    audio::play_named_sound(audio::named_sound_table(), *out, "rain");
    float i = 0;
    if (w.fade_state == 1) i = w.fade_timer / kRainFadeSeconds;
    else if (w.fade_state == 2) i = 1;
    else if (w.fade_state == 3) i = 1 - w.fade_timer / kRainFadeSeconds;
    w.intensity = std::clamp(i, 0.0f, 1.0f);
    if (w.drops.empty()) return;
    const math::Vec3 d = w.direction;
    const math::Vec3 fall = math::Vec3{d.x * w.speed, d.y * w.speed - kRainGravity, d.z * w.speed} * w.time_step;
    const float floor = a.y + w.ground_offset;
    const float r = static_cast<float>(w.radius);
    const float h = static_cast<float>(w.height);
    const float spread = static_cast<float>(std::max<std::uint32_t>(w.height, 1));
    for (auto& drop : w.drops) {
        if (drop.position.y <= floor) {
            float u[5];
            for (float& x : u) x = unit(w.random_state);
            drop.position = {a.x + (u[0] - 0.5f) * r + (u[1] - 0.5f) * r, a.y + h + u[2] * spread,
                             a.z + (u[3] - 0.5f) * r + (u[4] - 0.5f) * r};
        } else {
            drop.position = drop.position + drop.drift + fall;
        }
    }
}

void on_default_rain(GameState& state, net::DefaultRain& e) {
    state.weather.default_rain = static_cast<std::uint8_t>(e.value & 0xFFu);
}
void on_rain_list(GameState& state, net::RainList& e) {
    state.weather.rain_list.clear();
    for (const auto& r : e.entries) state.weather.rain_list.push_back({r.main, r.sub, r.rain});
}
void on_thunder(GameState& state, net::WeatherThunder& e) {
    land::play_weather_thunder(state.weather, e.flags, {e.tag, {e.main, e.sub}}, [](std::string_view key) {
        auto out = audio::sound_output();
        audio::play_named_sound(audio::named_sound_table(), *out, key);
    });
}

}  // namespace weather_detail

void register_weather_events(GameEvents& events) {
    using namespace weather_detail;
    events.rows.on<net::DefaultRain>(on_default_rain);
    events.rows.on<net::RainList>(on_rain_list);
    events.rows.on<net::WeatherThunder>(on_thunder);
}

void reset_weather(GameState& state) {
    land::WeatherState& w = state.weather;
    const std::vector<land::WeatherState::RainEntry> list = std::move(w.rain_list);
    const std::uint8_t default_rain = w.default_rain;
    w = {};
    w.rain_list = list;
    w.default_rain = default_rain;
    w.random_state = state.weather_seed;
    w.map = {static_cast<std::uint16_t>(state.map_id & 0xFFFFu), static_cast<std::uint16_t>(state.map_id >> 16)};
    if (!state.map.weather) return;
    const land::LandWeather& m = *state.map.weather;
    w.active = 1;
    w.flags = m.flags;
    w.speed = m.wind_strength;
    w.direction = m.wind_direction;
    w.drop_count = m.rain.drop_count;
    w.height = m.rain.spawn_height;
    w.time_step = m.rain.speed_scale;
    w.radius = m.rain.spawn_spread;
    w.ground_offset = m.rain.respawn_floor;
    w.drop_colour = m.rain.drop_colour;
    w.drop_length = m.rain.drop_length;
}

void step_weather(GameState& state, float dt) {
    land::WeatherState& w = state.weather;
    land::step_weather_flashes(w, dt);
    if (w.active == 0 || (w.flags & land::kWeatherOn) == 0 || (w.flags & land::kWeatherThunderAllowed) == 0) return;
    w.tick_timer += dt;
    if (!(w.tick_timer > kWeatherTickSeconds)) return;
    const float e = w.tick_timer;
    w.tick_timer = 0;
    weather_detail::weather_tick(state, e);
}

scene::WorldWeather world_weather(const GameState& state, std::vector<scene::RainDrop>& drops) {
    const land::WeatherState& w = state.weather;
    scene::WorldWeather out;
    out.thunder_flash = w.flash_count;
    out.flash_brightness = w.flash_brightness;
    out.rain_kind = w.active ? scene::kRainKind : 0;
    out.rain_visible = w.fade_state != 0 ? 1 : 0;
    out.rain_intensity = w.intensity;
    out.rain_colour = w.drop_colour & 0x00FFFFFFu;
    out.wind_speed = w.speed;
    out.wind_direction = w.direction;
    out.rain_scale = w.time_step;
    out.streak_length = w.drop_length;
    // Written over in place, member by member: a rain's thousands of drops
    // are copied every frame, and a push of a whole drop each was a call to
    // the sanitizer's copy in the checked builds.
    drops.resize(w.drops.size());
    for (std::size_t i = 0; i < drops.size(); ++i) {
        const land::WeatherState::Drop& d = w.drops[i];
        scene::RainDrop& to = drops[i];
        to.position.x = d.position.x;
        to.position.y = d.position.y;
        to.position.z = d.position.z;
        to.velocity.x = d.drift.x;
        to.velocity.y = d.drift.y;
        to.velocity.z = d.drift.z;
    }
    out.drops = drops;
    return out;
}

}  // namespace vanto::game
