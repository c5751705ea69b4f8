#pragma once
// Particle emitters: the live particles of one particle-system node of a
// running instance, the emitter's own small motion, its burst clock and its
// own random sequence. The update ages and moves the particles and works out
// how many may be born; the drawing (particles.hpp) spawns and shows them.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "effect/effect_nodes.hpp"
#include "math/math.hpp"

namespace vanto::effect {

struct EffectInstance;
class NodeStateBlock;

// The C library's rand(): every emitter keeps its own copy, so an effect looks
// the same each time it plays.
struct EmitterRand {
    std::uint32_t state = 1;
    // 0 to 32767.
    std::uint32_t next() {
        state = state * 214013u + 2531011u;
        return (state >> 16) & 0x7FFFu;
    }
    static constexpr float kMax = 32767.0f;
};

// A new emitter's generator has drawn twice from seed 1; these are the values.
inline constexpr std::uint32_t kFirstBurstDraw = 41;
inline constexpr std::uint32_t kFirstPauseDraw = 18467;

struct Particle {
    float r = 0, g = 0, b = 0, a = 0;
    // The effect riding on the particle; shares its parent's id and never enters
    // the store's list. Dropping it frees its place under the store's cap.
    std::shared_ptr<EffectInstance> child;
    std::array<float, 2> quad_scale{};
    std::array<float, 2> quad_scale_rate{};
    float age = 0;
    float life = 0;
    math::Vec3 position{};
    math::Vec3 previous_position{};
    math::Vec3 velocity{};
    math::Vec3 inherited_motion{};
    float size = 0;
    float size_rate = 0;
    float gravity = 0;
    float gravity_rate = 0;
    float r_rate = 0, g_rate = 0, b_rate = 0;
    float alpha = 0;
    float angle = 0;
    float spin_rate = 0;
    std::int32_t frame = 0;
    float mesh_yaw = 0;
    std::uint8_t child_running = 0;
    std::uint8_t frame_direction = 0;  // 1 forwards, 0 backwards
};

struct EmitterState {
    std::size_t node = 0;  // the node's place in its group's tree
    std::vector<Particle> particles;  // newest first
    std::uint64_t live_count = 0;
    math::Mat4 previous_frame = math::Mat4::identity();
    math::Mat4 orientation = math::Mat4::identity();
    math::Mat4 attachment = math::Mat4::identity();
    float time = 0;
    float step = 0;
    math::Vec3 position{};
    math::Vec3 previous_position{};
    math::Vec3 velocity{};
    math::Vec3 acceleration{};
    float angle = 0;         // degrees
    float spiral_angle = 0;  // degrees
    float start_value = 0;   // the spiral radius
    float moving_time = 0;
    float emission_carry = 0;
    std::uint32_t pending = 0;
    float age = 0;  // also the texture-sheet clock
    EmitterRand rand;
    float burst_clock = 0;
    float burst_length = 0;
    float pause_length = 0;
    std::uint8_t emitting = 0;
    std::uint8_t stopped = 0;
    std::uint8_t in_burst = 0;
    std::uint8_t turn_axis = 0;  // 0 x, 1 y, 2 z
};

// Particle flags read by the update.
inline constexpr std::uint32_t kEmitterTurnFlag = 0x4;
inline constexpr std::uint32_t kChildHoldsParticleFlag = 0x10;
inline constexpr std::uint32_t kHomingFlag = 0x40;
inline constexpr std::uint32_t kLocalSpaceFlag = 0x2000;
inline constexpr std::uint32_t kTravelToTargetFlag = 0x800000;
inline constexpr std::uint32_t kBurstFlag = 0x10000000;
inline constexpr std::uint32_t kBurstTurnFlag = 0x20000000;

// Homing starts after the particle is this old...
inline constexpr float kHomingDelay = 0.03f;
// ...and pulls this hard, per second.
inline constexpr float kHomingPull = 25.0f;
// A size driven to or below zero stays this small.
inline constexpr float kLeastParticleSize = 0.01f;

// A random value in [lo, hi] from one draw.
inline float rand_between(std::uint32_t value, float lo, float hi) {
    return lo + static_cast<float>(value) / EmitterRand::kMax * (hi - lo);
}

// A fresh emitter for a particle node at tree place `index`.
EmitterState new_emitter(const ParticleSystemNode& p, std::size_t index);

// The emitter of the node at tree place `index`, or null.
EmitterState* find_emitter(NodeStateBlock& block, std::size_t index);
const EmitterState* find_emitter(const NodeStateBlock& block, std::size_t index);

struct ParticleContext {
    float step = 0;
    const ParticleSystemNode& payload;
    math::Vec3 gravity{};
    math::Vec3 effect_position{};
    std::optional<math::Vec3> target;
};

// Ages and moves one particle; false when it is gone.
bool update_particle(const ParticleContext& ctx, Particle& particle);

// Advances the emitters of every particle node, each node before its
// children. The caller holds the block whole.
void update_emitters(NodeStateBlock& block, std::span<const EffectNode> nodes, float step, bool looping,
                     float loop_length, math::Vec3 effect_position, std::optional<math::Vec3> target);

// The finished test of a non-looping instance: every node done, a node with an
// emitter when it has stopped and its particles are gone. The caller reads the block.
bool instance_nodes_done(const NodeStateBlock& block);

}  // namespace vanto::effect
