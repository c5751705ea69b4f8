#pragma once
// Small window and renderer helpers of the frame: interface hit tests, the
// logical interface size, and the renderer's off-screen target and
// full-screen pass.
#include <array>
#include <cstddef>
#include <cstdint>

#include "render/post_chain.hpp"
#include "ui/control_tree.hpp"

namespace vanto::client {

// Whether the cursor (physical pixels) lies on the node's rectangle, edges
// included, once divided by the interface scale (at least 1). An index
// outside the arena is a broken invariant.
bool node_contains_cursor(const ui::UiTree& tree, float ui_scale, std::uint32_t cursor_x, std::uint32_t cursor_y,
                          std::size_t node);

// The logical interface size: the window size at scale 1 or less, else each
// side divided by the scale, rounded, at least 1.
std::array<std::uint32_t, 2> interface_screen_size(std::uint32_t width, std::uint32_t height, float ui_scale);

using render::create_offscreen_target;
using render::encode_fullscreen_pass;

}  // namespace vanto::client
