#pragma once
// Particle systems without kept state: every frame works out from the node,
// its age, a seed and the instance's transform history which particles are
// alive and where; each random value of a particle is a hash of its emission
// number, so it looks the same in every frame. Character effects build such
// nodes.
#include <cstdint>

#include "effect/node_eval.hpp"

namespace vanto::effect {

// At most this many particles per second...
inline constexpr std::uint32_t kMostStatelessRate = 400;
// ...and this many indices past the oldest live one are visited per call.
inline constexpr std::int64_t kMostStatelessIndices = 600;
// A particle lives at least this long.
inline constexpr float kLeastStatelessLife = 0.05f;
// An emitter that moved farther than this (squared) over its history draws
// each particle as this many sub-particles along the way.
inline constexpr float kSubParticleMove = 1.0f;
inline constexpr std::int64_t kSubParticles = 3;

// A value in [0, 1) from (seed, particle, sub-particle, value slot).
float particle_hash(std::uint64_t seed, std::uint64_t index, std::uint64_t sub, std::uint64_t slot);

// Draws the live particles of a particle node whose keeps-state flag is clear.
void draw_stateless_particles(EvalContext& ctx, const NodeFrame& f, const ParticleSystemNode& p);

}  // namespace vanto::effect
