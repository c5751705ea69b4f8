#pragma once
// The game camera: where the eye sits behind the own character and the
// view-projection of the world for a target size.
#include <cstdint>
#include <functional>
#include <optional>

#include "land/land_records.hpp"
#include "math/math.hpp"

namespace vanto::render {

using math::Mat4;
using math::Vec3;
using math::look_at_matrix;

// Ground height under a point (x, y, z) of the current map's navigation mesh,
// or none where it finds no ground. Empty when no navigation mesh is loaded.
using GroundHeightQuery = std::function<std::optional<float>(Vec3)>;

// What the camera reads of the client state.
struct CameraInputs {
    Vec3 position;        // the own character
    Vec3 display_offset;  // added to the position for display
    float yaw = 0;        // radians
    float pitch = 0;      // radians, kept in -0.15..1.25 by the camera input
    float distance = 0;   // from the target
    // The overview minimum applies when the first byte is 1 and the second is not 0.
    std::uint8_t overview_mode = 0;
    std::uint8_t overview_active = 0;
    std::uint32_t overview_count = 0;
    GroundHeightQuery ground_height;
    std::optional<land::LandFog> fog;  // none: the map has no fog block
};

// Vertical field of view 45 degrees: 1 / tan(22.5 degrees).
inline constexpr float camera_y_scale = 2.4142134f;
inline constexpr float camera_near_plane = 5.0f;
inline constexpr float camera_min_far_plane = 500.0f;

// The far plane for a map's fog block.
float camera_far_distance(const std::optional<land::LandFog>& fog);

// Eye, target and the pitch and distance actually used for one frame.
struct CameraPose {
    Vec3 eye;
    Vec3 target;
    float pitch = 0;
    float distance = 0;
};
CameraPose camera_pose(const CameraInputs& in);

// View x projection for a target of width x height (a height of 0 counts as 1).
Mat4 camera_view_projection(const CameraInputs& in, std::uint32_t width, std::uint32_t height);

}  // namespace vanto::render
