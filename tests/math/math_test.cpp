#include "math/math.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

namespace vanto::math {
namespace math_test {

Mat4 translation(float x, float y, float z) {
    Mat4 m = Mat4::identity();
    m.m[3] = {x, y, z, 1};
    return m;
}

Mat4 scaling(float s) {
    Mat4 m = Mat4::identity();
    m.m[0][0] = m.m[1][1] = m.m[2][2] = s;
    return m;
}

void expect_vec3_near(Vec3 a, Vec3 b, float tol = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST(MulMat4, LeftOperandAppliesFirst) {
    const Vec3 p{1, 2, 3};
    // Translate then scale: (p + t) x 2.
    const Mat4 ts = mul_mat4(translation(10, 0, 0), scaling(2));
    expect_vec3_near(transform_point(p, ts), {22, 4, 6});
    // Scale then translate: p x 2 + t.
    const Mat4 st = mul_mat4(scaling(2), translation(10, 0, 0));
    expect_vec3_near(transform_point(p, st), {12, 4, 6});
    // p x (A x B) = (p x A) x B for a full matrix.
    Mat4 a;
    Mat4 b;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            a.m[r][c] = static_cast<float>(r * 4 + c + 1);
            b.m[r][c] = static_cast<float>((r + 2) * (c + 1) % 7) - 3.0f;
        }
    const Vec4 q{0.5f, -1.0f, 2.0f, 1.0f};
    const Vec4 lhs = transform(q, mul_mat4(a, b));
    const Vec4 rhs = transform(transform(q, a), b);
    EXPECT_FLOAT_EQ(lhs.x, rhs.x);
    EXPECT_FLOAT_EQ(lhs.y, rhs.y);
    EXPECT_FLOAT_EQ(lhs.z, rhs.z);
    EXPECT_FLOAT_EQ(lhs.w, rhs.w);
}

TEST(MulMat4, ElementIsRowTimesColumn) {
    Mat4 a;
    Mat4 b;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            a.m[r][c] = static_cast<float>(r + 1);
            b.m[r][c] = static_cast<float>(c + 1) * (r == 0 ? 1.0f : 0.0f);
        }
    const Mat4 p = mul_mat4(a, b);
    // Only row 0 of b is non-zero: (r, c) = a(r, 0) x b(0, c) = (r + 1)(c + 1).
    EXPECT_FLOAT_EQ(p.m[2][3], 12.0f);
    EXPECT_FLOAT_EQ(p.m[0][1], 2.0f);
}

TEST(ComposeVehicleTransform, AxesTurnBeforeTheTranslation) {
    struct Case {
        Vec3 rotation, scale, axis, expect;
    };
    const Case cases[] = {
        {{0, 90, 0}, {1, 1, 1}, {1, 0, 0}, {0, 0, -1}},
        {{0, 90, 0}, {1, 1, 1}, {0, 0, 1}, {1, 0, 0}},
        {{0, 0, 90}, {2, 1, 1}, {1, 0, 0}, {0, 2, 0}},
        {{90, 0, 0}, {1, 1, 1}, {0, 1, 0}, {0, 0, 1}},
    };
    for (const auto& c : cases) {
        const Mat4 m = compose_vehicle_transform({10, 20, 30}, c.rotation, c.scale);
        const Vec3 d = transform_direction(c.axis, m);
        EXPECT_NEAR(d.x, c.expect.x, 1e-6f);
        EXPECT_NEAR(d.y, c.expect.y, 1e-6f);
        EXPECT_NEAR(d.z, c.expect.z, 1e-6f);
        const Vec3 p = transform_point(c.axis, m);
        EXPECT_NEAR(p.x, c.expect.x + 10, 1e-5f);
        EXPECT_NEAR(p.y, c.expect.y + 20, 1e-5f);
        EXPECT_NEAR(p.z, c.expect.z + 30, 1e-5f);
    }
    // Rotations about z, then x, then y: the order shows with two angles.
    const Mat4 zy = compose_vehicle_transform({}, {0, 90, 90}, {1, 1, 1});
    const Vec3 x = transform_direction({1, 0, 0}, zy);  // z turns x to y; y leaves y
    EXPECT_NEAR(x.y, 1.0f, 1e-6f);
}

TEST(LookAtMatrix, EyeBehindOriginGivesIdentityRotationAndTranslationRow) {
    const Mat4 v = look_at_matrix({0, 0, -10}, {0, 0, 0}, {0, 1, 0});
    Mat4 expected = Mat4::identity();
    expected.m[3] = {0, 0, 10, 1};
    EXPECT_EQ(v, expected);
}

TEST(LookAtMatrix, TargetLandsOnForwardAxisAndViewIsLeftHanded) {
    const Vec3 eye{3, 4, 5};
    const Vec3 target{-7, 2, 11};
    const Mat4 v = look_at_matrix(eye, target, {0, 1, 0});
    const Vec3 t = transform_point(target, v);
    EXPECT_NEAR(t.x, 0, 1e-4);
    EXPECT_NEAR(t.y, 0, 1e-4);
    EXPECT_NEAR(t.z, length(target - eye), 1e-4);
    expect_vec3_near(transform_point(eye, v), {0, 0, 0}, 1e-4f);
    // Looking along +z with y up, +x is to the right.
    const Mat4 straight = look_at_matrix({0, 0, 0}, {0, 0, 1}, {0, 1, 0});
    expect_vec3_near(transform_point({1, 0, 5}, straight), {1, 0, 5});
}

TEST(LookAtMatrix, EyeEqualToTargetStaysFinite) {
    const Mat4 v = look_at_matrix({2, 3, 4}, {2, 3, 4}, {0, 1, 0});
    for (const auto& row : v.m)
        for (float x : row) EXPECT_TRUE(std::isfinite(x));
    EXPECT_EQ(v.m[3][3], 1.0f);
    EXPECT_EQ(v.m[0][2], 0.0f);  // zero forward axis
}

TEST(PerspectiveMatrix, DepthRunsFromZeroAtNearToOneAtFar) {
    const Mat4 q = perspective_matrix(2.4142134f, 2.0f, 5.0f, 1000.0f);
    const Vec4 n = transform({0, 0, 5, 1}, q);
    const Vec4 f = transform({0, 0, 1000, 1}, q);
    EXPECT_NEAR(n.z / n.w, 0.0f, 1e-6);
    EXPECT_NEAR(f.z / f.w, 1.0f, 1e-6);
    // A point at 22.5 degrees above the axis reaches the top edge; x is
    // divided by the aspect.
    const float t = std::tan(22.5f * 3.14159265f / 180.0f);
    const Vec4 top = transform({0, 100 * t, 100, 1}, q);
    EXPECT_NEAR(top.y / top.w, 1.0f, 1e-5);
    const Vec4 side = transform({2 * 100 * t, 0, 100, 1}, q);
    EXPECT_NEAR(side.x / side.w, 1.0f, 1e-5);
}

TEST(NormalizeOrZero, ZeroStaysZeroOthersGetUnitLength) {
    EXPECT_EQ(normalize_or_zero({0, 0, 0}), (Vec3{0, 0, 0}));
    expect_vec3_near(normalize_or_zero({3, 0, 4}), {0.6f, 0, 0.8f});
}

TEST(RoundHalfAway, HalvesMoveAwayFromZero) {
    struct Case {
        float in, out;
    };
    for (const Case c : {Case{2.5f, 3}, Case{-2.5f, -3}, Case{0.49f, 0}, Case{-0.5f, -1}, Case{1.2f, 1}, Case{-1.7f, -2}})
        EXPECT_EQ(round_half_away(c.in), c.out) << c.in;
}

TEST(TranslationMatrix, MovesPointsAndLeavesDirections) {
    const Mat4 t = translation_matrix({1, -2, 3});
    EXPECT_EQ(transform_point({4, 5, 6}, t), (Vec3{5, 3, 9}));
    EXPECT_EQ(transform_direction({4, 5, 6}, t), (Vec3{4, 5, 6}));
}

TEST(IsFinite, AnyInfiniteOrNanComponentFails) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(is_finite(Vec3{1, -2, 3e38f}));
    for (const Vec3 v : {Vec3{inf, 0, 0}, Vec3{0, -inf, 0}, Vec3{0, 0, nan}}) {
        EXPECT_FALSE(is_finite(v));
        EXPECT_FALSE(is_finite(std::array<float, 3>{v.x, v.y, v.z}));
    }
}

}  // namespace math_test
}  // namespace vanto::math
