#pragma once
// Effects that live as long as something keeps asking for them: one effect
// per key, kept while the key is refreshed without a pause and started anew
// after one. This is the refresh-time rule; status effects follow their
// remaining time instead (keep_status_effect, status_visuals.hpp).
#include <cstdint>
#include <string_view>

#include "effect/play.hpp"
#include "math/math.hpp"
#include "skill/visual_state.hpp"

namespace vanto::skill {

// A refresh later than this after the previous one counts as a new start.
inline constexpr float kKeyedEffectPause = 0.5f;

// Keeps the effect of `key` alive: its refresh time becomes `now`; after a
// pause the running effect is replaced (or an ended one started again); a key
// without an effect gets one; an effect that ended during steady refreshes
// stays ended. The kept or started effect, when it takes a target point, gets
// `target_point`.
void keep_keyed_effect(effect::EffectStore& store, KeyedEffectTimes& times, std::string_view key,
                       std::string_view name, float now, const math::Mat4& world, math::Vec3 target_point);

}  // namespace vanto::skill
