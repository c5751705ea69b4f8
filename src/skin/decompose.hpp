#pragma once
// Splits an affine transform of the game data's row-vector convention (rows 0-2
// are the images of the axes, row 3 the translation) into a rotation, a signed
// scale and a translation. Used while models and animation keys load.
#include <array>

namespace vanto::skin {

// The matrix as sixteen floats, row by row as stored.
using StoredMatrix4 = std::array<float, 16>;

struct TransformParts {
    std::array<float, 4> rotation{0, 0, 0, 1};  // unit quaternion x, y, z, w
    std::array<float, 3> scale{1, 1, 1};        // negative on a mirroring transform
    std::array<float, 3> translation{0, 0, 0};  // elements 12, 13, 14
};

// Polar decomposition (Shoemake and Duff) of the 3x3 part; elements 3, 7, 11 and
// 15 are ignored. Never fails and allocates nothing.
TransformParts decompose_matrix(const StoredMatrix4& m);

// The quaternion of the rotation in the 3x3 part of `m`, read as a row-vector
// rotation; element 15 scales the result by 1 / sqrt(element 15) unless it is 1.
std::array<float, 4> quat_from_matrix(const StoredMatrix4& m);

}  // namespace vanto::skin
