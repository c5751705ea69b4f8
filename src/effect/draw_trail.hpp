#pragma once
// Trails: a camera-facing ribbon along the path the node travelled, found by
// placing the node again at the time of each recent transform sample of its
// instance, thinned, and rounded where the path bends.
#include "effect/node_eval.hpp"

namespace vanto::effect {

// A trail keeps at most this many sampled points...
inline constexpr std::size_t kTrailPoints = 64;

// Appends the ribbon; the children receive the node's world matrix.
void draw_trail(EvalContext& ctx, const NodeFrame& f, const TrailNode& p);

// ...and rounds a bend with this many points between two of them, by the
// cosine of the angle the path turns through.
int trail_inserted_points(math::Vec3 p0, math::Vec3 p1, math::Vec3 p2, math::Vec3 p3);

}  // namespace vanto::effect
