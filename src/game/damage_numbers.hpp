#pragma once
// The floating damage figures over actors: pushed by combat code with the
// world point where they start, placed on the screen once by the game tick,
// then aged and lifted until they fade after a second. The HUD draws them.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "math/math.hpp"

namespace vanto::game {

inline constexpr std::size_t kMaxDamageNumbers = 100;
inline constexpr float kDamageNumberLife = 1.0f;
inline constexpr float kDamageNumberRiseStart = 20.0f;
// Projected w at or below this is behind the camera.
inline constexpr float kDamageNumberMinW = 0.001f;

struct DamageNumber {
    std::uint32_t placed = 0;
    float screen_x = 0;
    float screen_y = 0;
    math::Vec3 world;
    std::int32_t amount = 0;
    std::uint32_t flags = 0;
    float age = 0;
    float rise_speed = kDamageNumberRiseStart;
    float rise = 0;
    float jitter_x = 0;
    float jitter_y = 0;
    std::uint8_t red = 0;
};

struct DamageNumberList {
    std::vector<DamageNumber> entries;  // oldest first
    std::uint32_t seed = 0;
};

// Appends one figure: two steps of the seed give its jitter; at the limit the
// oldest figure goes first.
void push_damage_number(DamageNumberList& list, math::Vec3 world, std::int32_t amount, std::uint32_t flags,
                        std::uint8_t red);

// One frame: places new figures with the view-projection `vp` for a view of
// width x height (dropping those behind the camera or not finite), ages and
// lifts placed ones, and removes those whose age reached the life.
void advance_damage_numbers(DamageNumberList& list, const math::Mat4& vp, std::int32_t width, std::int32_t height,
                            float dt);

}  // namespace vanto::game
