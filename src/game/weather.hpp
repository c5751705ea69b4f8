#pragma once
// The map's weather in the game stage: the lightning flicker, the rain drops
// around the own character and the rain fading in and out with its sound.
// The step only computes state; the game world scene reads it through
// `world_weather`, the one place where the weather record's fields take the
// scene's names.
#include <cstdint>
#include <span>
#include <vector>

#include "scene/world_scene.hpp"
#include "net/event.hpp"

namespace vanto::game {

struct GameState;

class GameEvents;

// A weather tick runs once this much time has gathered (at most one a frame).
inline constexpr float kWeatherTickSeconds = 0.03f;
inline constexpr float kRainFadeSeconds = 40.0f;
inline constexpr float kRainGravity = 9.8f;
// The weather's anchor is this far above the own character.
inline constexpr float kWeatherAnchorHeight = 10.0f;
inline constexpr std::uint32_t kRainEverywhere = 0x100;
// At most this many rain entries of one list message.
inline constexpr std::size_t kMaxRainEntries = 1024;

// The weather record from the loaded map's description (the flicker and the
// rain list kept): called when the stage is built.
void reset_weather(GameState& state);
// One frame of the weather (the in-game step's slot 10).
void step_weather(GameState& state, float dt);
// The scene's weather: thunder flash, rain kind, visibility, intensity,
// colour, wind, scale, streak length and drops (drift as their velocity).
scene::WorldWeather world_weather(const GameState& state, std::vector<scene::RainDrop>& drops);

// Rows of the weather records: the default rain flag (its low byte), the
// map rain list, and thunder, which arms the flicker on a map whose weather
// allows it and plays "thunder".
void register_weather_events(GameEvents& events);

}  // namespace vanto::game
