#pragma once
// Splits an affine transform of the game data's row-vector convention (rows 0-2
// are the images of the axes, row 3 the translation) into a rotation, a signed
// scale and a translation. Used while models and animation keys load.
#include "math/math.hpp"

namespace vanto::math {

// Scale, then rotation, then translation rebuild the transform.
struct TransformParts {
    Quat rotation;              // as computed: a rank-1 input gives a non-unit one
    Vec3 scale{1, 1, 1};        // negative on a mirroring transform
    Vec3 translation{0, 0, 0};  // row 3
};

// The polar iteration stops after this many passes at the latest.
inline constexpr int kMaxPolarPasses = 64;

// Polar decomposition (Shoemake and Duff) of the 3x3 part; column 3 is
// ignored. Never fails and allocates nothing.
TransformParts decompose_matrix(const Mat4& m);
// The same, telling how many passes the polar iteration took.
TransformParts decompose_matrix(const Mat4& m, int& polar_passes);

}  // namespace vanto::math
