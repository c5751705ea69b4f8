#pragma once
// Beams: a band of quads from the node to the instance's position or target,
// a steady core and jittered strands, rebuilt at a steady rate.
#include "effect/node_eval.hpp"

namespace vanto::effect {

// A beam has at most this many points along it and strands across it...
inline constexpr std::uint32_t kBeamMaxPoints = 4096;
inline constexpr std::uint32_t kBeamMaxStrands = 4096;
// ...and draws at most this many quads in a frame: strand strips past it are
// left out, from the last one back.
inline constexpr std::uint64_t kBeamQuadCap = 65536;
// Its points are rebuilt when the node clock has moved on by more than this.
inline constexpr float kBeamRebuildInterval = 0.04f;

inline constexpr std::string_view kDrawLogTarget = "VantoClient::effect::draw";

// Appends the beam; returns the matrix the node's children receive.
math::Mat4 draw_beam(EvalContext& ctx, const NodeFrame& f, const BeamNode& p);

}  // namespace vanto::effect
