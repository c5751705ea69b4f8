#include "skill/ground_decal.hpp"

#include <array>
#include <cmath>

#include "game/game_state.hpp"
#include "land/navi.hpp"

namespace vanto::skill {
namespace {

// Grid sizes: small decals need few cells to follow the ground.
constexpr float kFineDecalRadius = 40.0f;
constexpr float kMediumDecalRadius = 14.0f;
constexpr int kMaxGrid = 8;
// The ground query starts this far above the reference height; heights
// farther than the window from it are another floor or a roof.
constexpr float kGroundProbeLift = 20.0f;
constexpr float kGroundWindow = 60.0f;
constexpr float kMinClipW = 0.001f;
constexpr float kMinStrokeLength = 0.01f;

bool visible(std::uint32_t colour) { return (colour >> 24) != 0; }

}  // namespace

std::optional<ui::UiPoint> project_to_screen(const math::Mat4& m, float width, float height, math::Vec3 p) {
    // Row vectors, as every matrix of the renderer: clip = (x, y, z, 1) * m.
    const auto clip = [&](int c) { return p.x * m.m[0][c] + p.y * m.m[1][c] + p.z * m.m[2][c] + m.m[3][c]; };
    const float w = clip(3);
    if (!(w > kMinClipW)) return std::nullopt;
    const float x = clip(0) / w, y = clip(1) / w;
    return ui::UiPoint{(x * 0.5f + 0.5f) * width, (0.5f - y * 0.5f) * height};
}

void push_stroke(ui::UiDrawList& list, ui::UiPoint a, ui::UiPoint b, float stroke_width, std::uint32_t colour) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float len = std::hypot(dx, dy);
    if (len < kMinStrokeLength) return;
    // Corners in the rectangle's own order (top-left, top-right, bottom-right,
    // bottom-left for a segment running right): clockwise on the screen.
    const float nx = dy / len * stroke_width * 0.5f, ny = -dx / len * stroke_width * 0.5f;
    ui::ImageCmd cmd;
    cmd.corners = {ui::UiPoint{a.x + nx, a.y + ny}, ui::UiPoint{b.x + nx, b.y + ny}, ui::UiPoint{b.x - nx, b.y - ny},
                   ui::UiPoint{a.x - nx, a.y - ny}};
    cmd.uv = {ui::UiPoint{0, 0}, ui::UiPoint{1, 0}, ui::UiPoint{1, 1}, ui::UiPoint{0, 1}};
    cmd.colour = colour;
    list.emplace_back(std::move(cmd));
}

float aim_ground_height(const game::GameState& state, float x, float z, float reference_y) {
    if (!state.map.navigation_mesh) return reference_y;
    const auto h = land::query_ground_height(*state.map.navigation_mesh, x, reference_y + kGroundProbeLift, z);
    return h && std::abs(*h - reference_y) < kGroundWindow ? *h : reference_y;
}

void draw_ground_decal(const game::GameState& state, ui::UiDrawList& list, const math::Mat4& view_projection,
                       float width, float height, math::Vec3 centre, float radius, std::string_view sprite,
                       std::uint32_t colour, float rotation) {
    if (!(radius > 0.0f) || !visible(colour)) return;
    const int n = radius > kFineDecalRadius ? kMaxGrid : radius > kMediumDecalRadius ? 4 : 2;
    std::array<std::optional<ui::UiPoint>, (kMaxGrid + 1) * (kMaxGrid + 1)> grid{};
    const float c = std::cos(rotation), s = std::sin(rotation);
    const float fn = static_cast<float>(n);
    for (int i = 0; i <= n; ++i) {
        const float p = static_cast<float>(i) / fn - 0.5f;
        for (int k = 0; k <= n; ++k) {
            const float q = static_cast<float>(k) / fn - 0.5f;
            const float x = centre.x + 2.0f * radius * (q * c - p * s);
            const float z = centre.z + 2.0f * radius * (q * s + p * c);
            const float y = aim_ground_height(state, x, z, centre.y) + kDecalLift;
            grid[static_cast<std::size_t>(i * (n + 1) + k)] = project_to_screen(view_projection, width, height, {x, y, z});
        }
    }
    const auto at = [&](int i, int k) -> const std::optional<ui::UiPoint>& {
        return grid[static_cast<std::size_t>(i * (n + 1) + k)];
    };
    const auto uv = [&](int i, int k) { return ui::UiPoint{static_cast<float>(k) / fn, static_cast<float>(i) / fn}; };
    for (int i = 0; i < n; ++i) {
        for (int k = 0; k < n; ++k) {
            const auto &a = at(i, k), &b = at(i, k + 1), &d = at(i + 1, k + 1), &e = at(i + 1, k);
            if (!a || !b || !d || !e) continue;
            ui::TriangleCmd first;
            first.name = sprite;
            first.points = {*a, *b, *d};
            first.uv = {uv(i, k), uv(i, k + 1), uv(i + 1, k + 1)};
            first.colour = colour;
            ui::TriangleCmd second;
            second.name = sprite;
            second.points = {*a, *d, *e};
            second.uv = {uv(i, k), uv(i + 1, k + 1), uv(i + 1, k)};
            second.colour = colour;
            list.emplace_back(std::move(first));
            list.emplace_back(std::move(second));
        }
    }
}

void draw_ground_polygon(ui::UiDrawList& list, const math::Mat4& view_projection, float width, float height,
                         std::span<const math::Vec3> points, std::uint32_t fill, std::uint32_t edge,
                         float edge_width) {
    if (points.empty()) return;
    const auto project = [&](std::size_t i) {
        const math::Vec3 p = points[i];
        return project_to_screen(view_projection, width, height, {p.x, p.y + kPolygonLift, p.z});
    };
    if (visible(fill) && points.size() > 2) {
        if (const auto first = project(0)) {
            std::optional<ui::UiPoint> prev = project(1);
            for (std::size_t i = 1; i + 1 < points.size(); ++i) {
                const std::optional<ui::UiPoint> next = project(i + 1);
                if (prev && next) {
                    ui::TriangleCmd tri;
                    tri.points = {*first, *prev, *next};
                    tri.colour = fill;
                    list.emplace_back(std::move(tri));
                }
                prev = next;
            }
        }
    }
    if (!visible(edge)) return;
    const std::optional<ui::UiPoint> head = project(0);
    std::optional<ui::UiPoint> a = head;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const std::optional<ui::UiPoint> b = i + 1 < points.size() ? project(i + 1) : head;
        if (a && b) push_stroke(list, *a, *b, edge_width, edge);
        a = b;
    }
}

}  // namespace vanto::skill
