#pragma once
// The math folder's point transform, matrix product and vector length, inline
// for the effect drawing, which places every vertex and particle of the frame
// with them: out of line they were a call each. The operations and their
// order are the math folder's, so every result is the same to the bit.
#include <cmath>

#include "math/math.hpp"

namespace vanto::effect {

// math::transform_point: (p, 1) x M, the w term adding the fourth row as it is.
inline math::Vec3 place_point(math::Vec3 p, const math::Mat4& m) {
    const auto& e = m.m;
    return {p.x * e[0][0] + p.y * e[1][0] + p.z * e[2][0] + e[3][0],
            p.x * e[0][1] + p.y * e[1][1] + p.z * e[2][1] + e[3][1],
            p.x * e[0][2] + p.y * e[1][2] + p.z * e[2][2] + e[3][2]};
}

// math::mul_mat4: every sum starts from zero, as there (a product of -0 then
// sums to +0).
inline math::Mat4 mul_placed(const math::Mat4& a, const math::Mat4& b) {
    math::Mat4 out;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            float s = 0.0f;
            for (int k = 0; k < 4; ++k) s += a.m[r][k] * b.m[k][c];
            out.m[r][c] = s;
        }
    }
    return out;
}

// math::length.
inline float length_of(math::Vec3 v) { return std::sqrt(math::dot(v, v)); }

}  // namespace vanto::effect
