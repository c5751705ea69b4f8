#include "render/frame_uniforms.hpp"

#include <algorithm>
#include <cmath>

namespace vanto::render {

namespace frame_uniforms_detail {

Vec4 add4(Vec4 a, Vec4 b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
Vec4 sub4(Vec4 a, Vec4 b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }

// Shadow depth runs from the light eye (0) to 2400 units along the light (1).
constexpr float shadow_depth_range = 2400.0f;
constexpr float shadow_eye_distance = 1000.0f;
constexpr float shadow_max_light_y = -0.62f;

ViewCull frustum_cull(CullMode mode, const Mat4& vp) {
    ViewCull c;
    c.mode = mode;
    c.planes = frustum_planes(vp);
    return c;
}

}  // namespace frame_uniforms_detail

std::array<Vec4, 6> frustum_planes(const Mat4& m) {
    using namespace frame_uniforms_detail;
    const Vec4 c0 = m.column(0), c1 = m.column(1), c2 = m.column(2), c3 = m.column(3);
    return {add4(c3, c0), sub4(c3, c0), add4(c3, c1), sub4(c3, c1), c2, sub4(c3, c2)};
}

Vec3 shadow_light_direction(Vec3 light_direction) {
    Vec3 d = light_direction;
    d.y = std::min(d.y, frame_uniforms_detail::shadow_max_light_y);
    return math::normalize_or_zero(d);
}

Mat4 shadow_view_matrix(Vec3 light_direction, Vec3 focus, float extent, std::uint32_t map_size) {
    using namespace frame_uniforms_detail;
    const Vec3 d = shadow_light_direction(light_direction);
    const Vec3 eye = focus - d * shadow_eye_distance;
    const Vec3 up = std::fabs(d.y) > 0.995f ? Vec3{0, 0, 1} : Vec3{0, 1, 0};
    Mat4 view = math::look_at_matrix(eye, focus, up);
    const float texel = extent / static_cast<float>(map_size);
    for (int j = 0; j < 2; ++j) view.m[3][j] = math::round_half_away(view.m[3][j] / texel) * texel;
    return view;
}

Mat4 shadow_view_projection(Vec3 light_direction, Vec3 focus, float extent, std::uint32_t map_size) {
    using namespace frame_uniforms_detail;
    const Mat4 view = shadow_view_matrix(light_direction, focus, extent, map_size);
    Mat4 proj = Mat4::identity();
    proj.m[0][0] = 2.0f / extent;
    proj.m[1][1] = 2.0f / extent;
    proj.m[2][2] = 1.0f / shadow_depth_range;
    return math::mul_mat4(view, proj);
}

FrameUniforms compute_frame_uniforms(const RendererSettings& settings, std::uint32_t current_shadow_map_size,
                                     const Mat4& view_projection, const LightRecord& light,
                                     const SceneExtras* extras) {
    using namespace frame_uniforms_detail;
    FrameUniforms out;
    out.shadow = shadow_settings_for(settings.shadow_quality, settings.low_end_gpu);
    out.shadow_map_size = wanted_shadow_map_size(out.shadow, current_shadow_map_size);
    out.shadow_on = settings.shadow_quality != 0 && extras && extras->shadow_focus_flag == 1;

    const Mat4 shadow_vp =
        out.shadow_on ? shadow_view_projection(light.direction, extras->shadow_focus, out.shadow.extent,
                                               out.shadow_map_size)
                      : Mat4::identity();

    Globals& g = out.globals;
    g.viewproj = view_projection;
    g.light_dir = {light.direction.x, light.direction.y, light.direction.z, 0.0f};
    g.light_diffuse = {light.diffuse.x, light.diffuse.y, light.diffuse.z, 1.0f};
    g.ambient = {light.ambient.x, light.ambient.y, light.ambient.z, 1.0f};
    g.eye = extras ? Vec4{extras->eye.x, extras->eye.y, extras->eye.z, 1.0f} : Vec4{};
    const bool fog_on = extras && (extras->fog_switch & 1u) != 0;
    if (fog_on) {
        g.fog_color = {extras->fog_colour.x, extras->fog_colour.y, extras->fog_colour.z, 1.0f};
        g.fog_range = {extras->fog_start, extras->fog_end, out.shadow.filter_taps, 0.0f};
    } else {
        g.fog_color = {};
        g.fog_range = {0.0f, 0.0f, out.shadow.filter_taps, 0.0f};
    }
    g.shadow_viewproj = shadow_vp;

    // The blobs are copied whenever there are extras; the shader reads them
    // only through the count, which is 0 while the projected shadow is off.
    std::size_t blobs = 0;
    if (extras) {
        blobs = std::min(extras->contact_shadows.size(), max_contact_shadows);
        std::copy_n(extras->contact_shadows.begin(), blobs, g.blobs.begin());
    }
    if (out.shadow_on)
        g.shadow_strength = {out.shadow.strength, out.shadow.radius, static_cast<float>(blobs),
                             out.shadow.contact_strength};
    else
        g.shadow_strength = {0.0f, out.shadow.radius, 0.0f, out.shadow.contact_strength};

    if (extras) {
        out.camera_cull = frustum_cull(fog_on ? CullMode::frustum_and_distance : CullMode::frustum, view_projection);
        const float r = extras->fog_end * 1.02f + 8.0f;
        out.camera_cull.radius_squared = r * r;
        out.camera_cull.eye = extras->eye;
    }
    if (out.shadow_on) out.shadow_cull = frustum_cull(CullMode::frustum, shadow_vp);
    return out;
}

std::span<const std::uint8_t> globals_bytes(const Globals& g) {
    return {reinterpret_cast<const std::uint8_t*>(&g), sizeof(Globals)};
}

}  // namespace vanto::render
