#pragma once
// Shape primitives on the interface draw list: gradients, discs, rounded
// rectangles, rotated sprites and the nine-slice frame. Pure functions of their
// arguments; none reads the interface scale.
#include <cstdint>
#include <optional>
#include <string_view>

#include "ui/draw_list.hpp"

namespace vanto::ui {

inline constexpr std::uint32_t kMaxGradientBands = 24;
inline constexpr int kCircleSegments = 28;

// 1 to 24 horizontal bands from the top colour to the bottom colour.
void push_gradient_rect(UiDrawList& list, const UiRect& rect, std::uint32_t top_colour, std::uint32_t bottom_colour);
// A filled disc of 28 triangles; the texture rectangle's inscribed ellipse is mapped on it.
void push_circle_segments(UiDrawList& list, std::string_view name, float cx, float cy, float radius,
                          const std::optional<UiRect>& uv, std::uint32_t colour);
inline constexpr int kRingSegments = 32;
// A ring of 32 segments, two triangles each, from the outer radius inwards by
// the thickness (to the centre when thicker than the radius).
void push_ring(UiDrawList& list, float cx, float cy, float outer_radius, float thickness, std::uint32_t colour);
// One quad when the corner is under a pixel, else 3 quads and 4 fans of 6 triangles.
void push_rounded_rect(UiDrawList& list, const UiRect& rect, float radius, std::uint32_t colour);
// A quad of the size centred on (cx, cy), turned by the angle (radians, clockwise on screen).
void push_rotated_sprite(UiDrawList& list, std::string_view name, float cx, float cy, float width, float height,
                         float angle, const UiRect& uv, std::uint32_t colour);
// At each corner of the rectangle a 12 x 2 bar along its horizontal edge and
// a 2 x 12 bar along its vertical edge, both reaching inward (eight quads):
// the frame of a drop target.
void draw_corner_brackets(UiDrawList& list, const UiRect& rect, std::uint32_t colour);
// The nine-slice frame of "@inventory-frame.png" with the given top and bottom caps.
void draw_frame_panel(UiDrawList& list, const UiRect& rect, float top_cap, float bottom_cap);

}  // namespace vanto::ui
