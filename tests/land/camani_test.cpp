#include "land/camani.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace vanto::land {
namespace camani_test {

// A track whose matrix keys are the identity moved to x = the key's time.
CameraTrack matrix_track(std::vector<std::uint32_t> times) {
    CameraTrack t;
    for (auto time : times) {
        data::MatrixKey k;
        k.time = time;
        k.matrix = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, static_cast<float>(time), 0, 0, 1};
        t.matrix_keys.push_back(k);
    }
    return t;
}

float shown(const CameraTrack& track, float t, TrackMode mode) { return sample_camera_track(track, t, mode).m[3][0]; }

TEST(CameraPlayback, MatrixKeysPickTheNearerKey) {
    struct Case {
        std::vector<std::uint32_t> times;
        float t;
        TrackMode mode;
        float key;
    };
    const Case cases[] = {
        {{0, 10, 20, 30}, 30, TrackMode::loop, 0},   {{0, 10, 20, 30}, 44, TrackMode::loop, 10},
        {{0, 10, 20, 25}, 24, TrackMode::loop, 0},   {{0, 10, 20, 25}, 19, TrackMode::loop, 20},
        {{0, 10}, 5, TrackMode::clamp, 0},           {{0, 10}, 5.1f, TrackMode::clamp, 10},
        {{0, 10, 20, 30}, 1000, TrackMode::clamp, 30}, {{5, 10}, -3, TrackMode::clamp, 5},
    };
    for (const Case& c : cases) EXPECT_EQ(shown(matrix_track(c.times), c.t, c.mode), c.key) << c.t;
    // The closing key of the 0, 10, 20, 25 loop never shows.
    const CameraTrack closing = matrix_track({0, 10, 20, 25});
    for (float t = 0; t < 200; t += 0.5f) ASSERT_NE(shown(closing, t, TrackMode::loop), 25.0f) << t;
}

bool near(const math::Mat4& a, const math::Mat4& b) {
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            if (std::fabs(a.m[i][j] - b.m[i][j]) > 1e-4f) return false;
        }
    }
    return true;
}

TEST(CameraPlayback, ScaleRotationTranslationTrack) {
    const float h = std::sqrt(0.5f);
    CameraTrack track;
    track.scale_keys = {{0, {1, 1, 1}}, {100, {3, 3, 3}}};
    track.rotation_keys = {{0, {0, 0, 0, 1}}, {100, {0, h, 0, h}}};
    track.translation_keys = {{0, {0, 0, 0}}, {100, {10, 20, 30}}};
    // Scale 2, a 45-degree turn about y, then the move (5, 10, 15).
    const float c = std::cos(0.25f * 3.14159265f);
    const math::Mat4 expected = math::Mat4::from_rows({2 * c, 0, 2 * c, 0, 0, 2, 0, 0, -2 * c, 0, 2 * c, 0, 5, 10, 15, 1});
    EXPECT_TRUE(near(sample_camera_track(track, 50, TrackMode::clamp), expected));
    EXPECT_TRUE(near(sample_camera_track(track, 250, TrackMode::loop), expected));
    // Exactly at the last key counts as 99, in the last segment.
    const math::Mat4 end = sample_camera_track(track, 100, TrackMode::clamp);
    EXPECT_NEAR(end.m[3][0], 9.9f, 1e-4);
    EXPECT_NEAR(end.m[3][1], 19.8f, 1e-4);
    // Before the first key: the first key.
    CameraTrack later;
    later.translation_keys = {{10, {1, 2, 3}}, {20, {5, 5, 5}}};
    EXPECT_EQ(sample_camera_track(later, 2, TrackMode::clamp).m[3][0], 1.0f);
    // Equal quaternions blend linearly, without dividing by sin 0.
    CameraTrack same;
    same.rotation_keys = {{0, {0, h, 0, h}}, {10, {0, h, 0, h}}};
    const math::Mat4 r = sample_camera_track(same, 5, TrackMode::clamp);
    EXPECT_TRUE(std::isfinite(r.m[0][0]));
    EXPECT_NEAR(r.m[0][2], 1.0f, 1e-5);
}

TEST(CameraPlayback, StoredQuaternionTurnsWithItsWNegated) {
    CameraTrack track;
    track.rotation_keys = {{0, {0, 0, 0.7071f, 0.7071f}}};
    const math::Mat4 m = sample_camera_track(track, 0, TrackMode::clamp);
    EXPECT_NEAR(m.m[0][0], 0.0f, 1e-4);
    EXPECT_NEAR(m.m[0][1], -1.0f, 1e-4);
    EXPECT_NEAR(m.m[0][2], 0.0f, 1e-4);
}

TEST(CameraPlayback, PosesAndLookup) {
    CameraAnimation transform;
    transform.name = "login";
    transform.kind = kCameraKindTransform;
    transform.camera_track = CameraTrack{};
    const CameraPose p = play_scene_camera_animation(transform, 0);
    EXPECT_TRUE(p.valid);
    EXPECT_EQ(p.eye, (math::Vec3{0, 0, 0}));
    EXPECT_EQ(p.target, (math::Vec3{0, -40, 0}));

    CameraAnimation points;
    points.name = "login";
    points.kind = kCameraKindPoints;
    points.camera_track = matrix_track({0, 10});
    EXPECT_FALSE(play_scene_camera_animation(points, 0).valid);
    points.target_track = matrix_track({0, 10});
    EXPECT_TRUE(play_scene_camera_animation(points, 0).valid);
    CameraAnimation other = transform;
    other.kind = 4;
    EXPECT_FALSE(play_scene_camera_animation(other, 0).valid);

    CameraAnimation moving = transform;
    moving.name = "LogIn";
    moving.start_time = 7;
    moving.camera_track = matrix_track({0, 7, 20});
    const std::vector<CameraAnimation> list{other, moving, transform};
    other.name = "x";
    auto found = find_camera_animation({other, moving, transform}, "LOGIN");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->index, 1u);
    EXPECT_EQ(found->pose.eye.x, 7.0f);  // a transform camera starts at its start time
    EXPECT_FALSE(find_camera_animation(list, "logi"));
    EXPECT_FALSE(find_camera_animation(list, "l\xD6gin"));
}

}  // namespace camani_test
}  // namespace vanto::land
