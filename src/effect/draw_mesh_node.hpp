#pragma once
// Mesh nodes: an effect mesh copied into the frame's vertices under the node's
// animated matrix, in one colour, morphing between three meshes and with
// scrolling or sheet-animated texture coordinates.
#include "effect/node_eval.hpp"

namespace vanto::effect {

// The batch blend mode and alpha reference of a mesh node's blend kind.
struct MeshBlend {
    std::uint8_t mode = 0;
    std::uint8_t alpha_reference = 0;
};
MeshBlend mesh_blend_of_kind(std::uint32_t kind);

// Appends the mesh and returns the matrix the node's children receive.
math::Mat4 draw_mesh_node(EvalContext& ctx, const NodeFrame& f, const MeshNode& p);

}  // namespace vanto::effect
