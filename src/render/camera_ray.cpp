#include "render/camera_ray.hpp"

#include <algorithm>
#include <cmath>

namespace vanto::render {

namespace camera_ray_detail {
// Divides only by a length that is not zero (or not a number).
Vec3 normalised(Vec3 v) {
    const float len = math::length(v);
    if (!(len > 0.0f)) return v;
    return {v.x / len, v.y / len, v.z / len};
}
}  // namespace camera_ray_detail

land::PickRay camera_pick_ray(const CameraInputs& in, std::int32_t x, std::int32_t y, std::uint32_t width,
                              std::uint32_t height) {
    using camera_ray_detail::normalised;
    const CameraPose pose = camera_pose(in);
    const float w = static_cast<float>(std::max<std::uint32_t>(width, 1));
    const float h = static_cast<float>(std::max<std::uint32_t>(height, 1));
    const Vec3 f = normalised(pose.target - pose.eye);
    const Vec3 r = normalised({f.z, 0.0f, -f.x});
    const Vec3 u = math::cross(f, r);
    const float aspect = w / h;
    const float px = 2.0f * static_cast<float>(x) / w - 1.0f;
    const float py = 1.0f - 2.0f * static_cast<float>(y) / h;
    const float sx = px * kHalfFovTan * aspect;
    const float sy = py * kHalfFovTan;
    const Vec3 d{f.x + sx * r.x + sy * u.x, f.y + sx * r.y + sy * u.y, f.z + sx * r.z + sy * u.z};
    return {pose.eye, normalised(d)};
}

}  // namespace vanto::render
