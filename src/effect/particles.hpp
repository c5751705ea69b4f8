#pragma once
// Particle systems at draw time: the emitter's frame in the world, the birth
// of the particles the update asked for, the effects riding on particles, and
// every live particle as a camera-facing, stretched, upright or flat quad or
// as a small mesh.
#include <cstdint>
#include <string>
#include <string_view>

#include "effect/emitter.hpp"
#include "effect/node_eval.hpp"

namespace vanto::effect {

// At most this many particles of one node are drawn, the newest.
inline constexpr std::size_t kMaxDrawnParticles = 500;
// A moving emitter spreads one frame's births over at most this many steps.
inline constexpr std::uint32_t kMaxSpawnSteps = 8;
// With flag 0x200000 a step gives this many particles instead of one.
inline constexpr int kParticlesPerWideStep = 5;
// Effects riding on particles, over all instances of a store.
inline constexpr std::size_t kMaxChildInstances = 1024;
// A particle lives within these bounds, seconds.
inline constexpr float kLeastParticleLife = 0.1f;
inline constexpr float kMostParticleLife = 10.0f;
// Birth size and gravity bounds.
inline constexpr float kLeastBirthSize = 0.5f;
inline constexpr float kMostBirthSize = 100.0f;
inline constexpr float kMostBirthGravity = 49.0f;
// Launch speed bound, units per second.
inline constexpr float kMostLaunchSpeed = 250.0f;

// Particle flags read by the drawing.
inline constexpr std::uint32_t kParticleBoxAreaFlag = 0x1;
inline constexpr std::uint32_t kParticleCircularAreaFlag = 0x2;
inline constexpr std::uint32_t kParticleSpiralFlag = 0x8;
inline constexpr std::uint32_t kParticleGroundBounceFlag = 0x20;
inline constexpr std::uint32_t kParticleConvergeToEffectFlag = 0x80;
inline constexpr std::uint32_t kParticleAlignedFlag = 0x100;
inline constexpr std::uint32_t kParticleStretchedFlag = 0x200;
inline constexpr std::uint32_t kParticleRotatingFlag = 0x400;
inline constexpr std::uint32_t kParticleOrientedFlag = 0x1000;
inline constexpr std::uint32_t kParticleConvergeOffsetFlag = 0x4000;
inline constexpr std::uint32_t kParticleSpawnTurnedFlag = 0x8000;
inline constexpr std::uint32_t kParticleSheetFlag = 0x10000;
inline constexpr std::uint32_t kParticleSheetPingPongFlag = 0x20000;
inline constexpr std::uint32_t kParticleUprightFlag = 0x80000;
inline constexpr std::uint32_t kParticleMeshTextureFlag = 0x100000;
inline constexpr std::uint32_t kParticleWideStepFlag = 0x200000;
inline constexpr std::uint32_t kParticleFlatFlag = 0x400000;
inline constexpr std::uint32_t kParticleRingFlag = 0x2000000;
inline constexpr std::uint32_t kParticleDrawChildrenFlag = 0x40000000;
inline constexpr std::uint32_t kParticleChildWaitsFlag = 0x80000000;

// A particle node's blend value as the batch's blend mode, and its
// modulation selector as the colour factor.
std::uint8_t particle_blend_mode(std::int32_t blend);
float particle_modulation(std::int32_t selector);

// Spawns, places and draws the particles of a kept-state particle node;
// returns the matrix its children are evaluated under.
// The store's loaded mesh of a particle node, by its lower-cased name (`key`
// is the caller's scratch); none when the name is empty or the mesh is not loaded.
const EffectMesh* cached_particle_mesh(EffectStore& store, std::string& key, std::string_view name);

math::Mat4 draw_particle_system(EvalContext& ctx, const NodeFrame& f, const ParticleSystemNode& p);

}  // namespace vanto::effect
