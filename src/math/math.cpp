#include "math/math.hpp"

#include <cmath>

namespace vanto::math {

float length(Vec3 v) { return std::sqrt(dot(v, v)); }

Vec3 normalize_or_zero(Vec3 v) {
    const float sq = dot(v, v);
    if (sq == 0.0f) return v;
    return v * (1.0f / std::sqrt(sq));
}

Quat quat_from_matrix(const Mat4& m) {
    // The mix of double and single precision is kept exactly: packed animation
    // keys depend on its rounding.
    const auto r = [&m](int i, int j) -> double { return m.m[i][j]; };
    const double e15 = m.m[3][3];
    std::array<float, 4> q{};  // x, y, z, w
    const double tr = r(0, 0) + r(1, 1) + r(2, 2);
    if (tr >= 0) {
        const double s = std::sqrt(tr + e15);
        const double d = 0.5 / s;
        q[3] = static_cast<float>(0.5 * s);
        q[0] = static_cast<float>(static_cast<float>(r(1, 2) - r(2, 1)) * d);
        q[1] = static_cast<float>(static_cast<float>(r(2, 0) - r(0, 2)) * d);
        q[2] = static_cast<float>(static_cast<float>(r(0, 1) - r(1, 0)) * d);
    } else {
        int h = 0;
        if (r(1, 1) > r(0, 0)) h = 1;
        if (r(2, 2) > r(h, h)) h = 2;
        const int i = h, j = (h + 1) % 3, k = (h + 2) % 3;
        const double s = std::sqrt(static_cast<float>(r(i, i) - static_cast<float>(r(j, j) + r(k, k))) + e15);
        const double d = 0.5 / s;
        q[static_cast<std::size_t>(i)] = static_cast<float>(0.5 * s);
        q[static_cast<std::size_t>(j)] = static_cast<float>(static_cast<float>(r(i, j) + r(j, i)) * d);
        q[static_cast<std::size_t>(k)] = static_cast<float>(static_cast<float>(r(k, i) + r(i, k)) * d);
        q[3] = static_cast<float>(static_cast<float>(r(j, k) - r(k, j)) * d);
    }
    if (m.m[3][3] != 1.0f) {
        const float f = static_cast<float>(1.0 / std::sqrt(e15));
        for (float& c : q) c *= f;
    }
    return {q[0], q[1], q[2], q[3]};
}

Mat4 mul_mat4(const Mat4& a, const Mat4& b) {
    Mat4 out;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            float s = 0.0f;
            for (int k = 0; k < 4; ++k) s += a.m[r][k] * b.m[k][c];
            out.m[r][c] = s;
        }
    }
    return out;
}

Mat4 compose_vehicle_transform(Vec3 translation, Vec3 rotation_degrees, Vec3 scale) {
    constexpr float kDegrees = 0.017453292f;
    const float ax = rotation_degrees.x * kDegrees, ay = rotation_degrees.y * kDegrees,
                az = rotation_degrees.z * kDegrees;
    Mat4 s = Mat4::identity();
    s.m[0][0] = scale.x;
    s.m[1][1] = scale.y;
    s.m[2][2] = scale.z;
    Mat4 rz = Mat4::identity();
    rz.m[0][0] = std::cos(az);
    rz.m[0][1] = std::sin(az);
    rz.m[1][0] = -std::sin(az);
    rz.m[1][1] = std::cos(az);
    Mat4 rx = Mat4::identity();
    rx.m[1][1] = std::cos(ax);
    rx.m[1][2] = std::sin(ax);
    rx.m[2][1] = -std::sin(ax);
    rx.m[2][2] = std::cos(ax);
    Mat4 ry = Mat4::identity();
    ry.m[0][0] = std::cos(ay);
    ry.m[0][2] = -std::sin(ay);
    ry.m[2][0] = std::sin(ay);
    ry.m[2][2] = std::cos(ay);
    Mat4 t = Mat4::identity();
    t.m[3][0] = translation.x;
    t.m[3][1] = translation.y;
    t.m[3][2] = translation.z;
    return mul_mat4(mul_mat4(mul_mat4(mul_mat4(s, rz), rx), ry), t);
}

Vec4 transform(Vec4 p, const Mat4& m) {
    Vec4 r;
    r.x = p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + p.w * m.m[3][0];
    r.y = p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + p.w * m.m[3][1];
    r.z = p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] + p.w * m.m[3][2];
    r.w = p.x * m.m[0][3] + p.y * m.m[1][3] + p.z * m.m[2][3] + p.w * m.m[3][3];
    return r;
}

Vec3 transform_point(Vec3 p, const Mat4& m) {
    const Vec4 r = transform({p.x, p.y, p.z, 1.0f}, m);
    return {r.x, r.y, r.z};
}

Vec3 transform_direction(Vec3 v, const Mat4& m) {
    const Vec4 r = transform({v.x, v.y, v.z, 0.0f}, m);
    return {r.x, r.y, r.z};
}

Mat4 look_at_matrix(Vec3 eye, Vec3 target, Vec3 up) {
    const Vec3 f = normalize_or_zero(target - eye);
    const Vec3 s = normalize_or_zero(cross(up, f));
    const Vec3 u = cross(f, s);
    Mat4 v;
    v.m[0] = {s.x, u.x, f.x, 0.0f};
    v.m[1] = {s.y, u.y, f.y, 0.0f};
    v.m[2] = {s.z, u.z, f.z, 0.0f};
    v.m[3] = {-dot(s, eye), -dot(u, eye), -dot(f, eye), 1.0f};
    return v;
}

Mat4 perspective_matrix(float y_scale, float aspect, float near_plane, float far_plane) {
    const float depth = far_plane / (far_plane - near_plane);
    Mat4 q;
    q.m[0][0] = y_scale / aspect;
    q.m[1][1] = y_scale;
    q.m[2][2] = depth;
    q.m[2][3] = 1.0f;
    q.m[3][2] = -near_plane * depth;
    return q;
}

float round_half_away(float v) { return std::round(v); }

}  // namespace vanto::math
