#pragma once
// What a drawn beam keeps between frames: its points, rebuilt at a steady
// rate of the instance's clock so a jagged beam flickers evenly.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "math/math.hpp"

namespace vanto::effect {

struct BeamState {
    std::size_t node = 0;  // the beam node's place in its group's tree
    std::vector<math::Vec3> points{};
    std::vector<math::Vec3> sides{};  // unit vectors, one per point
    bool built = false;
    float built_at = 0;  // node clock of the last rebuild
    std::uint32_t random = 0;
};

}  // namespace vanto::effect
