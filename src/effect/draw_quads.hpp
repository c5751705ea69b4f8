#pragma once
// Billboards (sprites that face the camera, turn upright or lie flat) and
// ground quads (horizontal quads at or just above the node).
#include "effect/node_eval.hpp"

namespace vanto::effect {

// Each appends its quad and returns the matrix the node's children receive.
math::Mat4 draw_billboard(EvalContext& ctx, const NodeFrame& f, const BillboardNode& p);
math::Mat4 draw_ground_quad(EvalContext& ctx, const NodeFrame& f, const GroundQuadNode& p);

}  // namespace vanto::effect
