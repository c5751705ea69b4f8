#pragma once
// Sparkles along the lines between pairs of a character's bones: particles
// are born at random points of the current bone segments, drift outward and
// upward, fade in and out, and follow the root bone. One state per wanted
// bone-line effect; the character-effect update advances it every frame and
// the draw collection draws its two lists.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "effect/char_tables.hpp"

namespace vanto::effect {

// The emission clock ticks every this many seconds...
inline constexpr float kLineTickSeconds = 0.0333f;
// ...at most this many times in one update (a frame step is at most 0.5 s).
inline constexpr int kMostLineTicks = 15;
// At most this many particles are born in one update, however many are owed.
inline constexpr std::uint32_t kMostLineBirths = 2000;
// A list keeps at most this many particles, dropping its oldest first: the
// drawing shows no more than this many of each list anyway.
inline constexpr std::size_t kMostLineParticles = 500;

// A new state for the effect under `key`: the same key always replays the
// same random sequence. The caller runs one update with frame time 0 next.
LineToBoneState create_line_to_bone(std::string_view key, const BoneLineParams& params);

// Ages, colours and moves the particles, then gives birth to the owed ones
// along this frame's segments.
void update_line_to_bone(LineToBoneState& state, const BoneLineParams& params, float dt);

// 32-bit FNV-1a over `bytes` with bit 0 set: a random state that is never 0.
std::uint32_t line_random_seed(std::string_view bytes);
// One step of the 32-bit xorshift sequence.
std::uint32_t line_random_step(std::uint32_t x);

}  // namespace vanto::effect
