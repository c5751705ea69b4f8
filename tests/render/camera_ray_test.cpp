#include "render/camera_ray.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace vanto::render {
namespace camera_ray_test {

// The pixel a world point lands on under camera_view_projection.
std::array<float, 2> pixel_of(const CameraInputs& in, Vec3 p, std::uint32_t w, std::uint32_t h) {
    const math::Vec4 c = math::transform({p.x, p.y, p.z, 1.0f}, camera_view_projection(in, w, h));
    const float fw = static_cast<float>(std::max<std::uint32_t>(w, 1));
    const float fh = static_cast<float>(std::max<std::uint32_t>(h, 1));
    return {fw * (0.5f + 0.5f * c.x / c.w), fh * (0.5f - 0.5f * c.y / c.w)};
}

// A point along the ray projects back onto the pixel it was cast through, for
// turned, tilted and far cameras and for views of any shape.
TEST(CameraPickRay, PointsAlongTheRayLandOnTheirPixel) {
    struct Case {
        const char* name;
        float yaw, pitch, distance;
        std::uint32_t w, h;
        std::int32_t x, y;
    };
    const Case cases[] = {
        {"centre, looking north", 0.0f, 0.785f, 99.0f, 1024, 768, 512, 384},
        {"top-left corner", 0.0f, 0.785f, 99.0f, 1024, 768, 0, 0},
        {"turned and tilted, off centre", 2.1f, 0.3f, 150.0f, 800, 600, 700, 520},
        {"low pitch, wide view", -1.0f, -0.1f, 40.0f, 1920, 600, 100, 300},
        {"tall view", 0.5f, 1.2f, 250.0f, 300, 900, 250, 30},
    };
    for (const Case& c : cases) {
        CameraInputs in;
        in.position = {300, 12, -40};
        in.yaw = c.yaw;
        in.pitch = c.pitch;
        in.distance = c.distance;
        const land::PickRay ray = camera_pick_ray(in, c.x, c.y, c.w, c.h);
        EXPECT_EQ(ray.origin, camera_pose(in).eye) << c.name;
        EXPECT_NEAR(math::length(ray.direction), 1.0f, 1e-5f) << c.name;
        for (float t : {20.0f, 300.0f}) {
            const Vec3 p = ray.origin + ray.direction * t;
            const auto px = pixel_of(in, p, c.w, c.h);
            EXPECT_NEAR(px[0], static_cast<float>(c.x), 0.05f) << c.name << " at " << t;
            EXPECT_NEAR(px[1], static_cast<float>(c.y), 0.05f) << c.name << " at " << t;
        }
    }
}

// The eye the ray starts from is the drawn eye: lifted over high ground and
// pulled back while the overview widening applies.
TEST(CameraPickRay, StartsFromTheLiftedOrWidenedEye) {
    CameraInputs in;
    in.position = {0, 0, 0};
    in.pitch = 0.2f;
    in.distance = 100.0f;
    const float plain_y = camera_pick_ray(in, 10, 10, 64, 64).origin.y;
    in.ground_height = [](Vec3) { return std::optional<float>(200.0f); };
    EXPECT_FLOAT_EQ(camera_pick_ray(in, 10, 10, 64, 64).origin.y, 206.0f);
    EXPECT_LT(plain_y, 206.0f);
    in.ground_height = {};
    in.overview_mode = 1;
    in.overview_active = 1;
    in.overview_count = 100;  // distance at least 320, pitch at least 0.95
    const land::PickRay wide = camera_pick_ray(in, 32, 32, 64, 64);
    EXPECT_NEAR(wide.origin.y, 10.0f + std::sin(0.95f) * 320.0f, 1e-3f);
}

// A zero-sized view counts as 1 x 1: no division by zero, a unit ray.
TEST(CameraPickRay, ZeroSizedViewGivesAFiniteUnitRay) {
    CameraInputs in;
    in.pitch = 0.7f;
    in.distance = 90.0f;
    for (auto [w, h] : {std::pair<std::uint32_t, std::uint32_t>{0, 0}, {0, 480}, {640, 0}}) {
        const land::PickRay ray = camera_pick_ray(in, 5, 7, w, h);
        EXPECT_TRUE(std::isfinite(ray.direction.x) && std::isfinite(ray.direction.y) && std::isfinite(ray.direction.z));
        EXPECT_NEAR(math::length(ray.direction), 1.0f, 1e-5f) << w << "x" << h;
    }
}

}  // namespace camera_ray_test
}  // namespace vanto::render
