#pragma once
// The game camera's ray through a point of the screen: what the pointer or a
// finger points at in the world. It is the ray that camera_view_projection
// maps onto that pixel, so picking matches the drawn picture.
#include <cstdint>

#include "land/ground.hpp"
#include "render/camera.hpp"

namespace vanto::render {

// tan(22.5 degrees): half of the 45-degree vertical field of view.
inline constexpr float kHalfFovTan = 0.41421357f;

// Origin at the eye (camera_pose, ground probe and overview widening
// included), unit direction through pixel (x, y) of a width x height view; a
// width or height of 0 counts as 1. The direction is zero only when the
// inputs are not numbers.
land::PickRay camera_pick_ray(const CameraInputs& in, std::int32_t x, std::int32_t y, std::uint32_t width,
                              std::uint32_t height);

}  // namespace vanto::render
