#pragma once
// The per-frame uniform record of the scene shader, the shadow camera and the
// cull records that the land and detail drawing tests pieces against.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "render/shadow_settings.hpp"
#include "math/math.hpp"

namespace vanto::render {

using math::Mat4;
using math::Vec3;
using math::Vec4;

struct LandBuffers;

// The frame's directional light.
struct LightRecord {
    Vec3 direction;  // where the light travels (down for a sun), not necessarily unit length
    Vec3 diffuse;
    Vec3 ambient;
};

// Per-frame extras of a scene with a map: fog, shadows, land and eye.
struct SceneExtras {
    std::vector<Vec4> contact_shadows;  // x, y, z of the feet and radius
    std::uint32_t fog_switch = 0;       // bit 0: fog on
    Vec3 fog_colour;
    float fog_start = 0;
    float fog_end = 0;                  // also the base of distance culling
    std::uint32_t shadow_focus_flag = 0;  // 1: a directional shadow around the focus
    Vec3 shadow_focus;
    const LandBuffers* land = nullptr;
    const LandBuffers* detail = nullptr;
    Vec3 eye;
};

inline constexpr std::size_t max_contact_shadows = 32;

// The scene shader's per-frame uniform record, byte for byte.
struct Globals {
    Mat4 viewproj;
    Vec4 light_dir;
    Vec4 light_diffuse;
    Vec4 ambient;
    Vec4 eye;
    Vec4 fog_color;
    Vec4 fog_range;
    Mat4 shadow_viewproj;
    Vec4 shadow_strength;
    std::array<Vec4, max_contact_shadows> blobs{};
};
static_assert(sizeof(Globals) == 752);
static_assert(offsetof(Globals, shadow_viewproj) == 160);
static_assert(offsetof(Globals, blobs) == 240);

enum class CullMode : std::uint32_t {
    frustum = 0,               // frustum test only
    frustum_and_distance = 1,  // frustum test and distance test
    none = 2,                  // no culling
};

// A point (x, y, z) is inside a plane (a, b, c, d) when a·x + b·y + c·z + d >= 0.
struct ViewCull {
    CullMode mode = CullMode::none;
    float radius_squared = 0;
    std::array<Vec4, 6> planes{};
    Vec3 eye;
};

// The six unnormalised planes of a view-projection, in the order left, right,
// bottom, top, near (depth 0), far.
std::array<Vec4, 6> frustum_planes(const Mat4& view_projection);

// The light direction the shadow camera uses: y no higher than -0.62, then
// normalised.
Vec3 shadow_light_direction(Vec3 light_direction);

// The light's view-projection around the focus, snapped to whole shadow-map
// texels so the shadow does not shimmer as the focus moves.
Mat4 shadow_view_projection(Vec3 light_direction, Vec3 focus, float extent, std::uint32_t map_size);

// The snapped light view alone (the first half of shadow_view_projection).
Mat4 shadow_view_matrix(Vec3 light_direction, Vec3 focus, float extent, std::uint32_t map_size);

// What one scene frame derives before any drawing.
struct FrameUniforms {
    ShadowSettings shadow;
    bool shadow_on = false;
    std::uint32_t shadow_map_size = 0;  // the size the shadow map must have this frame
    Globals globals{};
    ViewCull camera_cull;
    ViewCull shadow_cull;
};

FrameUniforms compute_frame_uniforms(const RendererSettings& settings, std::uint32_t current_shadow_map_size,
                                     const Mat4& view_projection, const LightRecord& light,
                                     const SceneExtras* extras);

// The record's bytes as the uniform buffer takes them.
std::span<const std::uint8_t> globals_bytes(const Globals& g);

}  // namespace vanto::render
