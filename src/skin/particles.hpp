#pragma once
// The animated side of effect skins: each frame their running time advances,
// timed ones expire, trail and tint records whose moment has passed switch
// off, and type-6 emitters throw particles from the piece's point "ARROW01";
// the particles are then handed to the effects code as draw items.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "math/math.hpp"
#include "skin/char.hpp"
#include "skin/points.hpp"

namespace vanto::skin {

inline constexpr std::string_view kEmitterPoint = "ARROW01";
// Emitter flags.
inline constexpr std::uint32_t kEmitContinuousA = 0x10;
inline constexpr std::uint32_t kEmitContinuousB = 0x80;
inline constexpr std::uint32_t kEmitScaled = 0x20;
inline constexpr std::uint32_t kEmitTurned = 0x40;
inline constexpr std::uint32_t kEmitExtraNames = 0x100;

// Counts down the lifetimes of timed states and removes the spent ones that
// have no live emitter.
void expire_effect_skins(SkinnedModel& model, float dt);
// Advances every state's running time, switches off spent trail and tint
// records and runs the emitters. `filter` is the clip the trails belong to.
void animate_effect_skins(SkinnedModel& model, float dt, std::optional<std::pair<std::uint32_t, std::uint32_t>> filter);

std::uint32_t xorshift32(std::uint32_t x);
// The random seed of emitter (slot, ordinal) of the state with `key`; always odd.
std::uint32_t emitter_seed(std::uint64_t slot, std::uint64_t ordinal, std::string_view key);
// Appends one particle in direction `d` (kept in the point's frame); nothing
// without an origin.
void emit_particle(ParticleEmitter& emitter, std::uint32_t flags, math::Vec3 d, const PointMatrix* origin);

struct ParticleInstance {
    math::Mat4 transform = math::Mat4::identity();
    float alpha = 0;
    math::Vec3 point_a;
    math::Vec3 point_b;
};

struct ParticleDrawItem {
    std::string name;
    std::string texture;
    std::vector<ParticleInstance> instances;
    std::optional<std::pair<std::string, std::string>> extra_names;
    std::uint32_t value2 = 0;
};

// One item per live emitter of the model's effect skins, then those of the
// attached models under "<prefix>/abl<slot>".
std::vector<ParticleDrawItem> collect_particle_draw_items(const SkinnedModel& model, std::string_view prefix);

}  // namespace vanto::skin
