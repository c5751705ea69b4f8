#include "render/camera.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vanto::render {
namespace camera_test {

using math::transform;
using math::Vec4;

land::LandFog fog_of(float end, bool custom) {
    land::LandFog f;
    f.end = end;
    f.enabled = custom;
    return f;
}

TEST(CameraFarDistance, FollowsTheFogBlock) {
    struct Case {
        const char* name;
        std::optional<land::LandFog> fog;
        float far;
    };
    const Case cases[] = {
        {"custom fog ending at 300 still gets the minimum", fog_of(300, true), 500},
        {"no fog block", std::nullopt, 2200},
        {"stored end 0 without custom fog", fog_of(0, false), 1100},
        {"stored end above 0 without custom fog", fog_of(800, false), 2200},
        {"custom fog ending at 1500", fog_of(1500, true), 1500},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(camera_far_distance(c.fog), c.far) << c.name;
}

CameraInputs behind_target(float distance) {
    CameraInputs in;
    in.position = {100, 50, 200};
    in.yaw = 0;
    in.pitch = 0;
    in.distance = distance;
    return in;
}

TEST(CameraPose, PitchZeroPutsEyeBehindTargetAtTargetHeight) {
    const CameraPose pose = camera_pose(behind_target(100));
    EXPECT_FLOAT_EQ(pose.eye.x, 100);
    EXPECT_FLOAT_EQ(pose.eye.y, 60);
    EXPECT_FLOAT_EQ(pose.eye.z, 100);
    EXPECT_EQ(pose.target, (Vec3{100, 60, 200}));
}

TEST(CameraPose, DisplayOffsetMovesEyeAndTarget) {
    CameraInputs in = behind_target(100);
    in.display_offset = {1, 2, 3};
    const CameraPose pose = camera_pose(in);
    EXPECT_EQ(pose.target, (Vec3{101, 62, 203}));
    EXPECT_FLOAT_EQ(pose.eye.z, 103);
}

TEST(CameraPose, GroundClearanceRaisesEyeOnlyAboveItsHeight) {
    struct Case {
        const char* name;
        std::optional<float> ground;
        float eye_y;
    };
    const Case cases[] = {
        {"ground higher than P.y + 4 lifts the eye 6 above it", 70.0f, 76.0f},
        {"ground lower keeps the eye", 20.0f, 60.0f},
        {"no ground found keeps the eye", std::nullopt, 60.0f},
        {"a NaN height keeps the eye", std::numeric_limits<float>::quiet_NaN(), 60.0f},
    };
    for (const Case& c : cases) {
        CameraInputs in = behind_target(100);
        Vec3 probed{-1, -1, -1};
        in.ground_height = [&](Vec3 p) {
            probed = p;
            return c.ground;
        };
        EXPECT_FLOAT_EQ(camera_pose(in).eye.y, c.eye_y) << c.name;
        EXPECT_EQ(probed, (Vec3{100, 60, 100})) << c.name;
    }
}

TEST(CameraPose, EyeNeverBelowTwoAboveCharacterAndProbeStartsAtCharacter) {
    CameraInputs in = behind_target(100);
    in.pitch = -1.2f;  // far below the character
    Vec3 probed;
    in.ground_height = [&](Vec3 p) {
        probed = p;
        return std::optional<float>{};
    };
    const CameraPose pose = camera_pose(in);
    EXPECT_FLOAT_EQ(probed.y, 50.0f);
    EXPECT_FLOAT_EQ(pose.eye.y, 52.0f);
}

TEST(CameraPose, OverviewRaisesDistanceAndPitchOnlyWhenItsConditionHolds) {
    struct Case {
        std::uint8_t mode, active;
        float pitch, distance;
    };
    const Case cases[] = {
        {1, 1, 0.95f, 160.0f},  // count 50: 3.2 x 50
        {1, 0, 0.3f, 40.0f},
        {2, 1, 0.3f, 40.0f},
    };
    for (const Case& c : cases) {
        CameraInputs in = behind_target(40);
        in.pitch = 0.3f;
        in.overview_mode = c.mode;
        in.overview_active = c.active;
        in.overview_count = 50;
        const CameraPose pose = camera_pose(in);
        EXPECT_FLOAT_EQ(pose.pitch, c.pitch) << int(c.mode) << int(c.active);
        EXPECT_FLOAT_EQ(pose.distance, c.distance) << int(c.mode) << int(c.active);
        EXPECT_FLOAT_EQ(in.pitch, 0.3f);  // the stored value is unchanged
    }
    // The overview minimum never lowers a larger distance or pitch.
    CameraInputs in = behind_target(400);
    in.pitch = 1.1f;
    in.overview_mode = 1;
    in.overview_active = 1;
    in.overview_count = 50;
    EXPECT_FLOAT_EQ(camera_pose(in).distance, 400.0f);
    EXPECT_FLOAT_EQ(camera_pose(in).pitch, 1.1f);
}

TEST(CameraViewProjection, TargetProjectsToScreenCentreWithDepthInsideRange) {
    CameraInputs in = behind_target(100);
    in.yaw = 0.7f;
    in.pitch = 0.4f;
    const Mat4 vp = camera_view_projection(in, 800, 600);
    const CameraPose pose = camera_pose(in);
    const Vec4 c = transform({pose.target.x, pose.target.y, pose.target.z, 1}, vp);
    EXPECT_NEAR(c.x / c.w, 0.0f, 1e-4);
    EXPECT_NEAR(c.y / c.w, 0.0f, 1e-4);
    EXPECT_GT(c.z / c.w, 0.0f);
    EXPECT_LT(c.z / c.w, 1.0f);
    EXPECT_NEAR(c.w, 100.0f, 1e-3);  // w is the view depth
}

TEST(CameraViewProjection, ProjectionUsesFogFarPlaneAndAspect) {
    CameraInputs in = behind_target(100);
    in.fog = fog_of(1500, true);
    const Mat4 vp = camera_view_projection(in, 800, 400);
    const Mat4 v = look_at_matrix(camera_pose(in).eye, camera_pose(in).target, {0, 1, 0});
    // The eye looks along +z (yaw 0, pitch 0): view = translation only.
    EXPECT_FLOAT_EQ(v.m[0][0], 1.0f);
    EXPECT_NEAR(vp.m[0][0], 2.4142134f / 2.0f, 1e-6);
    EXPECT_NEAR(vp.m[1][1], 2.4142134f, 1e-6);
    EXPECT_NEAR(vp.m[2][2], 1500.0f / 1495.0f, 1e-6);
    EXPECT_EQ(vp.m[2][3], 1.0f);
}

TEST(CameraViewProjection, HeightZeroCountsAsOne) {
    const CameraInputs in = behind_target(100);
    EXPECT_EQ(camera_view_projection(in, 4, 0), camera_view_projection(in, 4, 1));
}

}  // namespace camera_test
}  // namespace vanto::render
