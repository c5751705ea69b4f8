#include "math/decompose.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>

namespace vanto::math {
namespace decompose_test {

using math::Mat4;
using math::Quat;
using math::Vec3;

Mat4 rotation_z(float radians) {
    const float c = std::cos(radians), s = std::sin(radians);
    return Mat4::from_rows({c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
}

float axis(Vec3 v, int i) { return i == 0 ? v.x : i == 1 ? v.y : v.z; }

// Rebuilds the row-vector matrix diag(scale) x R(q) for comparison.
std::array<std::array<float, 3>, 3> rebuild(const TransformParts& p) {
    const auto [x, y, z, w] = p.rotation;
    // Row-vector rotation: the transpose of the column-vector matrix of q.
    const float r[3][3] = {{1 - 2 * (y * y + z * z), 2 * (x * y + z * w), 2 * (x * z - y * w)},
                           {2 * (x * y - z * w), 1 - 2 * (x * x + z * z), 2 * (y * z + x * w)},
                           {2 * (x * z + y * w), 2 * (y * z - x * w), 1 - 2 * (x * x + y * y)}};
    std::array<std::array<float, 3>, 3> out{};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) out[i][j] = axis(p.scale, i) * r[i][j];
    }
    return out;
}

TEST(DecomposeMatrix, RotationScaleAndTranslation) {
    const auto id = decompose_matrix(Mat4::identity());
    EXPECT_EQ(id.rotation, (Quat{0, 0, 0, 1}));
    EXPECT_EQ(id.scale, (Vec3{1, 1, 1}));

    const float a = 0.6f;
    const auto rz = decompose_matrix(rotation_z(a));
    EXPECT_NEAR(rz.rotation.z, std::sin(a / 2), 1e-6);
    EXPECT_NEAR(rz.rotation.w, std::cos(a / 2), 1e-6);

    // Scale 2, 3, 4 applied before a rotation about z, then a translation.
    Mat4 m = rotation_z(a);
    const float k[3] = {2, 3, 4};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) m.m[i][j] *= k[i];
    }
    m.m[3] = {1, 2, 3, 1};
    const auto p = decompose_matrix(m);
    EXPECT_EQ(p.translation, (Vec3{1, 2, 3}));
    EXPECT_NEAR(p.scale.x, 2, 1e-5);
    EXPECT_NEAR(p.scale.y, 3, 1e-5);
    EXPECT_NEAR(p.scale.z, 4, 1e-5);
    const auto back = rebuild(p);
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) EXPECT_NEAR(back[i][j], m.m[i][j], 1e-5);
    }

    // A mirror: the scale turns negative and the rotation stays proper.
    Mat4 mirror = Mat4::identity();
    mirror.m[0][0] = -1;
    const auto mp = decompose_matrix(mirror);
    EXPECT_LT(mp.scale.x * mp.scale.y * mp.scale.z, 0);
    const auto mb = rebuild(mp);
    EXPECT_NEAR(mb[0][0], -1, 1e-6);
    EXPECT_NEAR(mb[1][1], 1, 1e-6);
    EXPECT_NEAR(mb[2][2], 1, 1e-6);

    // A singular matrix (everything flattened onto the xy plane) still gives finite parts.
    Mat4 flat = Mat4::identity();
    flat.m[2][2] = 0;
    const auto fp = decompose_matrix(flat);
    for (float c : {fp.rotation.x, fp.rotation.y, fp.rotation.z, fp.rotation.w}) EXPECT_TRUE(std::isfinite(c));
    EXPECT_NEAR(std::fabs(fp.scale.x * fp.scale.y), 1, 1e-5);

    // Column 3 plays no part.
    Mat4 odd = m;
    odd.m[0][3] = 7, odd.m[1][3] = -2, odd.m[2][3] = 5, odd.m[3][3] = 0;
    const auto op = decompose_matrix(odd);
    EXPECT_EQ(op.rotation, p.rotation);
    EXPECT_EQ(op.scale, p.scale);
    EXPECT_EQ(op.translation, p.translation);
}

TEST(DecomposeMatrix, EdgeCases) {
    struct Case {
        std::array<float, 9> rows;
        Quat rotation;
        Vec3 scale;
    };
    const Case cases[] = {
        {{2, 0, 0, 0, 0, 3, 0, -4, 0}, {0.70710677f, 0, 0, 0.70710677f}, {2, 3, 4}},
        {{-1, 0, 0, 0, 1, 0, 0, 0, 1}, {1, 0, 0, 0}, {-1, -1, -1}},
        {{1, 0, 0, 0.5f, 1, 0, 0, 0, 1}, {0, 0, -0.12218f, 0.99251f}, {0.78078f, 1.28078f, 1}},
        {{0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 1}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        const auto& r = c.rows;
        const Mat4 m = Mat4::from_rows({r[0], r[1], r[2], 0, r[3], r[4], r[5], 0, r[6], r[7], r[8], 0, 1, 2, 3, 1});
        const TransformParts p = decompose_matrix(m);
        EXPECT_NEAR(p.rotation.x, c.rotation.x, 1e-5f) << r[0] << r[3];
        EXPECT_NEAR(p.rotation.y, c.rotation.y, 1e-5f);
        EXPECT_NEAR(p.rotation.z, c.rotation.z, 1e-5f);
        EXPECT_NEAR(p.rotation.w, c.rotation.w, 1e-5f);
        EXPECT_NEAR(p.scale.x, c.scale.x, 1e-5f);
        EXPECT_NEAR(p.scale.y, c.scale.y, 1e-5f);
        EXPECT_NEAR(p.scale.z, c.scale.z, 1e-5f);
        EXPECT_EQ(p.translation, (Vec3{1, 2, 3}));
    }
}

TEST(DecomposeMatrix, PolarPassesNanAndRankOne) {
    int passes = 0;
    decompose_matrix(rotation_z(0.7f), passes);
    EXPECT_EQ(passes, 1);

    Mat4 nan = Mat4::identity();
    nan.m[1][2] = std::nanf("");
    nan.m[3] = {4, 5, 6, 1};
    const TransformParts n = decompose_matrix(nan, passes);
    EXPECT_EQ(passes, 1);
    EXPECT_TRUE(std::isnan(n.rotation.w));
    EXPECT_TRUE(std::isnan(n.scale.x));
    EXPECT_EQ(n.translation, (Vec3{4, 5, 6}));

    // A rank-1 input: the rotation is returned as computed, not of unit length.
    const TransformParts r1 = decompose_matrix(Mat4::from_rows({0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 1}));
    const float len = std::sqrt(r1.rotation.x * r1.rotation.x + r1.rotation.y * r1.rotation.y +
                                r1.rotation.z * r1.rotation.z + r1.rotation.w * r1.rotation.w);
    EXPECT_GT(std::fabs(len - 1.0f), 0.1f);
    EXPECT_NEAR(std::fabs(r1.scale.z), 3.0f, 1e-5f);

    // Badly conditioned inputs still end within the cap.
    decompose_matrix(Mat4::from_rows({1e30f, 1e-30f, 0, 0, 1e-30f, 1e-30f, 0, 0, 0, 0, 1e-20f, 0, 0, 0, 0, 1}), passes);
    EXPECT_LE(passes, kMaxPolarPasses);
}

TEST(DecomposeMatrix, RecoversScaleAndRotationOfScaledRotations) {
    // diag(k) x R for random rotations and scales (some of them equal, which
    // takes the other branches of the axis ordering) comes back as k and q.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> unit(-1, 1), size(0.2f, 5);
    for (int t = 0; t < 3000; ++t) {
        Quat q{unit(rng), unit(rng), unit(rng), unit(rng)};
        const float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
        q = {q.x / n, q.y / n, q.z / n, q.w / n};
        Vec3 k{size(rng), size(rng), size(rng)};
        if (t % 3 == 1) k.y = k.x;
        if (t % 5 == 2) k.z = k.y;
        TransformParts expected;
        expected.rotation = q;
        const auto r = rebuild(expected);
        Mat4 m;
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) m.m[i][j] = axis(k, i) * r[i][j];
        }
        m.m[3][3] = 1;
        const auto p = decompose_matrix(m);
        for (int i = 0; i < 3; ++i) ASSERT_NEAR(axis(p.scale, i), axis(k, i), 1e-3f * axis(k, i)) << t;
        const Quat g = p.rotation;
        const float same = std::fabs(g.x - q.x) + std::fabs(g.y - q.y) + std::fabs(g.z - q.z) + std::fabs(g.w - q.w);
        const float flipped = std::fabs(g.x + q.x) + std::fabs(g.y + q.y) + std::fabs(g.z + q.z) + std::fabs(g.w + q.w);
        ASSERT_LT(std::min(same, flipped), 1e-3f) << t;
    }
}

TEST(QuatFromMatrix, RowVectorRotationsAndTheScaleElement) {
    // About z by a: (0, 0, sin a/2, cos a/2); the negative-trace branch too.
    for (float a : {0.3f, 2.5f, 3.1f}) {
        const Quat q = math::quat_from_matrix(rotation_z(a));
        EXPECT_NEAR(q.x, 0, 1e-6) << a;
        EXPECT_NEAR(q.y, 0, 1e-6) << a;
        EXPECT_NEAR(q.z, std::sin(a / 2), 1e-5) << a;
        EXPECT_NEAR(q.w, std::cos(a / 2), 1e-5) << a;
    }
    // Element (3, 3) of 4 halves the result.
    Mat4 m = Mat4::identity();
    m.m[3][3] = 4;
    const Quat q = math::quat_from_matrix(m);
    EXPECT_FLOAT_EQ(q.w, std::sqrt(7.0f) * 0.5f / 2);
}

TEST(QuatProduct, HamiltonOrder) {
    const float r = std::sqrt(0.5f);
    const Quat x90{r, 0, 0, r}, y90{0, r, 0, r};
    const Quat xy = x90 * y90, yx = y90 * x90;
    EXPECT_NEAR(xy.x, 0.5f, 1e-6);
    EXPECT_NEAR(xy.y, 0.5f, 1e-6);
    EXPECT_NEAR(xy.z, 0.5f, 1e-6);
    EXPECT_NEAR(xy.w, 0.5f, 1e-6);
    EXPECT_NEAR(yx.z, -0.5f, 1e-6);
    EXPECT_EQ(Quat{} * x90, x90);
}

}  // namespace decompose_test
}  // namespace vanto::math
