#pragma once
// One frame of a store's effects: every instance advances, moves by its
// group's motion rule, records where it was, and leaves when it has ended,
// starting its end spawns where it finished.
#include "effect/play.hpp"
#include "math/math.hpp"

namespace vanto::effect {

// A frame longer than this advances the instances by kLongFrameStep only.
inline constexpr float kLongFrame = 0.5f;
inline constexpr float kLongFrameStep = 0.03f;

void update_effects(EffectStore& store, float dt);
void update_instance(EffectInstance& instance, float step);
// Where the instance is now: the start point, the target, or between them.
math::Vec3 effect_position(const EffectInstance& instance);
math::Mat4 instance_world_matrix(const EffectInstance& instance);

}  // namespace vanto::effect
