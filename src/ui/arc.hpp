#pragma once
// Rings drawn on the interface draw list (the padlock shackle, range marks).
#include <cstdint>

#include "ui/draw_list.hpp"

namespace vanto::ui {

inline constexpr int kArcSegments = 32;

// A full ring between the radii R - T and R around (cx, cy): 32 segments of
// two untextured triangles each, angle 0 along +x, turning clockwise on screen.
void append_arc_points(UiDrawList& list, float cx, float cy, float outer_radius, float thickness,
                       std::uint32_t colour);

}  // namespace vanto::ui
