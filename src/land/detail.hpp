#pragma once
// The land details: the decoration meshes of a land's frame tree and of the
// pieces placed in it, merged into one world-space `DetailMesh` (one vertex
// set, one index list, one draw item per material range) that the renderer
// draws item by item.
#include <string>
#include <utility>
#include <vector>

#include "land/frame_mesh_reader.hpp"
#include "land/land_records.hpp"
#include "land/subrec_frame.hpp"
#include "math/math.hpp"

namespace vanto::land {

// A transformed normal shorter than this becomes (0, 1, 0).
inline constexpr float kDetailMinNormalLength = 1e-8f;

// A named frame of a land's frame tree and the world-space box of its meshes;
// a frame without meshes has an empty box (min = max) at its world origin.
struct NamedBox {
    std::string name;
    math::Vec3 min;
    math::Vec3 max;
};

// Appends the meshes of a frame tree placed under `matrix`, depth first; a
// frame's world matrix is its local matrix times its parent's. When `named_boxes`
// is given, every named frame adds its box to it.
void build_land_detail(DetailMesh& detail, const std::vector<FrameNode>& frames, const math::Mat4& matrix,
                       std::vector<NamedBox>* named_boxes = nullptr);

// Appends a static mesh placed by `matrix`, one draw item per material group.
void transform_detail_mesh(DetailMesh& detail, const LandMesh& mesh, const math::Mat4& matrix);

}  // namespace vanto::land
