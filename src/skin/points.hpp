#pragma once
// Named points of a posed model: where a spot of a piece (the tip an arrow
// leaves, a weapon's strike points) is this frame, and which way it points.
// A slot with an attached model is searched there first.
#include <cstddef>
#include <string_view>

#include "math/math.hpp"
#include "skin/char.hpp"

namespace vanto::skin {

struct PointMatrix {
    bool found = false;
    math::Mat4 matrix = math::Mat4::identity();  // row 3: the point's world position
};

struct PointDirection {
    bool found = false;
    math::Vec3 direction;
};

// Names compare without regard to ASCII letter case; the first match counts.
PointMatrix find_bone_matrix(const SkinnedModel& model, std::size_t slot, std::string_view name);
// The same in the model's own piece of that slot only, never an attached model.
PointMatrix find_piece_bone_matrix(const SkinnedModel& model, std::size_t slot, std::string_view name);
PointDirection find_point_direction(const SkinnedModel& model, std::size_t slot, std::string_view name);

}  // namespace vanto::skin
