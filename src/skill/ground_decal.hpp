#pragma once
// Flat shapes on the 3-D ground drawn through the 2-D interface list: a
// textured square that follows the terrain, and a polygon with an optional
// fill and an outline. World points are projected with the camera's
// view-projection; nothing enters the 3-D scene.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "math/math.hpp"
#include "ui/draw_list.hpp"

namespace vanto::game {
struct GameState;
}
namespace vanto::skill {

// Decals ride this far above the ground so the terrain does not cover them;
// outlines a little less, so a decal's edge stays under them.
inline constexpr float kDecalLift = 0.8f;
inline constexpr float kPolygonLift = 0.6f;

// A world point on a width x height screen, when it lies in front of the camera.
std::optional<ui::UiPoint> project_to_screen(const math::Mat4& view_projection, float width, float height,
                                             math::Vec3 point);
// A solid quad `stroke_width` pixels wide along the segment; nothing for a
// segment shorter than 0.01 pixels.
void push_stroke(ui::UiDrawList& list, ui::UiPoint a, ui::UiPoint b, float stroke_width, std::uint32_t colour);

// The ground under (x, z) near the reference height: the mesh's height when
// the map has one and it lies within 60 of the reference, else the reference.
float aim_ground_height(const game::GameState& state, float x, float z, float reference_y);

// A square of side 2 * radius around `centre`, turned by `rotation` radians
// about the vertical axis, laid on the ground as a grid of triangles.
void draw_ground_decal(const game::GameState& state, ui::UiDrawList& list, const math::Mat4& view_projection,
                       float width, float height, math::Vec3 centre, float radius, std::string_view sprite,
                       std::uint32_t colour, float rotation);
// A closed polygon: a fan fill from the first point, then its edges as quads
// `edge_width` pixels wide. Either part is left out when its alpha is 0.
void draw_ground_polygon(ui::UiDrawList& list, const math::Mat4& view_projection, float width, float height,
                         std::span<const math::Vec3> points, std::uint32_t fill, std::uint32_t edge,
                         float edge_width);

}  // namespace vanto::skill
