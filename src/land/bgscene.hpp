#pragma once
// The background scenes of the login and character screens: a world assembled
// like a game map's (without a level file) and a camera moving along one of
// the world's named camera animations. The lobby creates, steps and draws them.
#include <cstdint>
#include <string>
#include <string_view>

#include "land/loaded_map.hpp"
#include "land/map_load.hpp"
#include "math/math.hpp"

namespace vanto::land {

inline constexpr std::uint32_t kSceneCameraStill = 0;
inline constexpr std::uint32_t kSceneCameraPlaying = 1;
inline constexpr std::uint32_t kSceneNotCreated = 2;
// Camera animation ticks per second.
inline constexpr float kSceneTicksPerSecond = 4800.0f;
// Where a scene without its camera animation looks from, towards the origin.
inline constexpr math::Vec3 kSceneDefaultEye{0, 60, -200};

struct SceneCameraState {
    std::uint32_t mode = kSceneNotCreated;
    std::uint64_t animation_index = 0;
    float clock = 0;  // ticks
    math::Vec3 eye;
    math::Vec3 target;
};

struct BackgroundScene {
    SceneCameraState camera;
    LoadedMap world;
    std::string camera_name;   // as last asked for
    math::Vec3 camera_offset;  // added to the eye by the lobby's view
};

// Assembles data/map/<world> on a "map load" thread and starts its camera
// animation `camera`. Never fails: a failed load leaves an empty world (logged).
BackgroundScene create_background_scene(const MapLoadEnv& env, std::string_view world, std::string_view camera);

// Stores the offset; a name that differs byte for byte from the current one
// selects that animation from its start.
void set_scene_camera(BackgroundScene& scene, std::string_view name, math::Vec3 offset);

// Advances a playing camera by `dt` seconds.
void step_scene_camera(BackgroundScene& scene, float dt);

}  // namespace vanto::land
