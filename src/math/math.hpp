#pragma once
// Vectors and 4 x 4 matrices shared by the model code and the renderer.
//
// Matrices follow the game data's row-vector convention: a point p becomes
// (p.x, p.y, p.z, 1) x M, the translation stands in the fourth row, and the
// product A x B applies A first. Storage is row by row, so a Mat4 is the
// 64 bytes a shader's mat4x4 uniform expects.
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace vanto::math {

struct Vec2 {
    float x = 0, y = 0;
    friend bool operator==(const Vec2&, const Vec2&) = default;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    friend bool operator==(const Vec3&, const Vec3&) = default;
};

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
    friend bool operator==(const Vec4&, const Vec4&) = default;
};

constexpr Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
constexpr Vec3 operator*(float s, Vec3 a) { return a * s; }

constexpr float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
constexpr Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float length(Vec3 v);
// The three floats of a record's position as a vector.
constexpr Vec3 to_vec3(const std::array<float, 3>& a) { return {a[0], a[1], a[2]}; }
// No component is infinite or not a number.
inline bool is_finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline bool is_finite(const std::array<float, 3>& a) { return is_finite(to_vec3(a)); }
// v divided by its length; a vector whose squared length is exactly 0 is
// returned unchanged, so a degenerate direction never becomes NaN.
Vec3 normalize_or_zero(Vec3 v);

struct Mat4 {
    // m[row][column]
    std::array<std::array<float, 4>, 4> m{};

    static constexpr Mat4 identity() {
        Mat4 r;
        for (int i = 0; i < 4; ++i) r.m[i][i] = 1.0f;
        return r;
    }
    // Column j as (m[0][j], m[1][j], m[2][j], m[3][j]).
    constexpr Vec4 column(int j) const { return {m[0][j], m[1][j], m[2][j], m[3][j]}; }
    constexpr Vec4 row(int i) const { return {m[i][0], m[i][1], m[i][2], m[i][3]}; }
    // Sixteen floats row by row, as the game data stores a matrix.
    static constexpr Mat4 from_rows(const std::array<float, 16>& e) {
        Mat4 r;
        for (int i = 0; i < 4; ++i) {
            for (int j = 0; j < 4; ++j) r.m[i][j] = e[static_cast<std::size_t>(4 * i + j)];
        }
        return r;
    }

    friend bool operator==(const Mat4&, const Mat4&) = default;
};
static_assert(sizeof(Mat4) == 64);

// The move by `p`: the identity with `p` in the fourth row.
constexpr Mat4 translation_matrix(Vec3 p) {
    Mat4 r = Mat4::identity();
    r.m[3][0] = p.x;
    r.m[3][1] = p.y;
    r.m[3][2] = p.z;
    return r;
}

// The move a matrix makes (its fourth row), and that move set in place.
constexpr Vec3 translation_of(const Mat4& m) { return {m.m[3][0], m.m[3][1], m.m[3][2]}; }
constexpr void set_translation(Mat4& m, Vec3 t) {
    m.m[3][0] = t.x;
    m.m[3][1] = t.y;
    m.m[3][2] = t.z;
}

// A rotation quaternion, stored x, y, z, w like the game data. The quaternion
// of a row-vector rotation matrix about z by angle a is (0, 0, sin a/2, cos a/2).
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    friend bool operator==(const Quat&, const Quat&) = default;
};

// The Hamilton product a b.
constexpr Quat operator*(Quat a, Quat b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// The quaternion of the rotation in the 3x3 part of `m`, read as a row-vector
// rotation; element (3, 3) scales the result by 1 / sqrt(element (3, 3)) unless
// it is 1.
Quat quat_from_matrix(const Mat4& m);

// A x B: element (r, c) = sum over k of A(r, k) x B(k, c); p x (A x B) = (p x A) x B.
Mat4 mul_mat4(const Mat4& a, const Mat4& b);

// scale x Rz x Rx x Ry x translation, the angles in degrees: how placed
// objects, vehicles and riders are put into the world.
Mat4 compose_vehicle_transform(Vec3 translation, Vec3 rotation_degrees, Vec3 scale);

// (p, 1) x M, all four components.
Vec4 transform(Vec4 p, const Mat4& m);
// (p, 1) x M with the fourth component dropped (no perspective divide).
Vec3 transform_point(Vec3 p, const Mat4& m);
// (v, 0) x M: the rotation and scale part only.
Vec3 transform_direction(Vec3 v, const Mat4& m);

// A left-handed view matrix (x right, y up, z forward) looking from `eye` at
// `target`. Forward and side are normalised unless they have length 0; the up
// axis is their cross product, not normalised again.
Mat4 look_at_matrix(Vec3 eye, Vec3 target, Vec3 up);

// A left-handed perspective projection with depth 0 at `near_plane` and 1 at
// `far_plane`. `y_scale` is 1 / tan(vertical field of view / 2).
Mat4 perspective_matrix(float y_scale, float aspect, float near_plane, float far_plane);

// Rounds halves away from zero (2.5 -> 3, -2.5 -> -3).
float round_half_away(float v);

}  // namespace vanto::math
