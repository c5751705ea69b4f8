#include "render/camera.hpp"

#include <algorithm>
#include <cmath>

namespace vanto::render {

namespace camera_detail {

// max(current, floor) that keeps `current` when either side is NaN, so a bad
// ground answer never moves the eye.
float raise_to(float current, float floor) {
    if (std::isnan(current) || std::isnan(floor)) return current;
    return std::max(current, floor);
}

}  // namespace camera_detail

float camera_far_distance(const std::optional<land::LandFog>& fog) {
    float base = 2180.0f;
    if (fog) {
        if (fog->enabled)
            base = fog->end - 20.0f;
        else
            base = fog->end > 0.0f ? 2180.0f : 1080.0f;
    }
    return std::max(base + 20.0f, camera_min_far_plane);
}

CameraPose camera_pose(const CameraInputs& in) {
    const Vec3 p = in.position + in.display_offset;
    CameraPose pose;
    pose.target = {p.x, p.y + 10.0f, p.z};
    pose.pitch = in.pitch;
    pose.distance = in.distance;
    if (in.overview_mode == 1 && in.overview_active != 0) {
        pose.pitch = std::max(pose.pitch, 0.95f);
        pose.distance = std::max(pose.distance, 3.2f * static_cast<float>(in.overview_count));
    }
    const float cp = std::cos(pose.pitch);
    Vec3 e;
    e.x = p.x - std::sin(in.yaw) * cp * pose.distance;
    e.y = p.y + 10.0f + std::sin(pose.pitch) * pose.distance;
    e.z = p.z - std::cos(in.yaw) * cp * pose.distance;
    if (in.ground_height) {
        const float probe_y = std::isnan(e.y) || e.y < p.y ? p.y : e.y;
        if (const auto h = in.ground_height({e.x, probe_y, e.z})) e.y = camera_detail::raise_to(e.y, *h + 6.0f);
    }
    e.y = camera_detail::raise_to(e.y, p.y + 2.0f);
    pose.eye = e;
    return pose;
}

Mat4 camera_view_projection(const CameraInputs& in, std::uint32_t width, std::uint32_t height) {
    const CameraPose pose = camera_pose(in);
    const Mat4 view = look_at_matrix(pose.eye, pose.target, {0.0f, 1.0f, 0.0f});
    const float aspect = static_cast<float>(width) / static_cast<float>(std::max<std::uint32_t>(height, 1));
    const Mat4 proj =
        math::perspective_matrix(camera_y_scale, aspect, camera_near_plane, camera_far_distance(in.fog));
    return math::mul_mat4(view, proj);
}

}  // namespace vanto::render
