#pragma once
// Rings, rounded rectangles, toggle chips and vertical shades on the interface
// draw list: the rounded panels and pills of the map windows, the labelled
// button, the padlock shackle and range marks. Pure functions of their
// arguments; each call appends and keeps nothing.
#include <array>
#include <cstdint>
#include <string_view>

#include "ui/draw_list.hpp"

namespace vanto::ui {

inline constexpr int kArcSegments = 32;
// Points of a rounded outline: four corners of seven points (15-degree steps).
inline constexpr int kRoundedCornerPoints = 7;
inline constexpr int kRoundedRectPoints = 4 * kRoundedCornerPoints;
// The texture rectangle untextured fills pass.
inline constexpr UiRect kFullTextureRect{0, 1, 0, 1, 1, 1};

// A full ring between the radii R - T and R around (cx, cy): 32 segments of
// two untextured triangles each, angle 0 along +x, turning clockwise on screen.
void append_arc_points(UiDrawList& list, float cx, float cy, float outer_radius, float thickness,
                       std::uint32_t colour);

// The 28 outline points, clockwise on screen from the top-left corner's left
// end. The radius is clamped to 0 .. half the smaller side (a NaN side does not
// count), so a large radius gives a pill and 0 or below a square corner.
std::array<UiPoint, kRoundedRectPoints> rounded_rect_points(const UiRect& rect, float radius);

// A fan of 28 triangles from the centre; texture points map the rectangle over
// `texture_rect` (left, top, width, height). An empty name draws untextured.
void fill_rounded_rect(UiDrawList& list, std::string_view texture, const UiRect& rect, const UiRect& texture_rect,
                       float radius, std::uint32_t colour);
// A band of 56 untextured triangles between the outline and the outline of the
// rectangle shrunk by the width (inner radius radius - width, at least 0).
void stroke_rounded_rect(UiDrawList& list, const UiRect& rect, float radius, float line_width, std::uint32_t colour);
// Shadow, body and outline of a pill; the caller writes the label.
void draw_toggle_chip(UiDrawList& list, const UiRect& rect, bool on);
// Horizontal bands about two pixels high, from alpha `top_alpha` to
// `bottom_alpha` (0..1, clamped per band), in a near-black colour.
void fill_vertical_shade(UiDrawList& list, const UiRect& rect, float top_alpha, float bottom_alpha);

}  // namespace vanto::ui
