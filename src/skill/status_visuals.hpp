#pragma once
// Buffs, debuffs and ailments seen on the characters that carry them: their
// timers run down here, the buff icons keep the order in which the own
// effects first appeared, and every actor keeps exactly the effect skins and
// keyed effects its current status effects, pet skills and blows call for.
// The skill update runs these steps once a frame.
#include <cstdint>
#include <string_view>

#include "effect/play.hpp"
#include "math/math.hpp"
#include "skill/visual_state.hpp"

namespace vanto::game {
struct GameState;
}
namespace vanto::skill {

// A keyed effect restarts when its remaining time jumps up by more than this.
inline constexpr float kStatusRenewJump = 0.5f;
// Slot groups of the buff icons: 0..13, 14..17, 18 and up.
inline constexpr std::uint16_t kSecondIconGroupSlot = 14;
inline constexpr std::uint16_t kThirdIconGroupSlot = 18;
// Own effects with an entry of this kind stay out of the first icon group.
inline constexpr std::uint32_t kHiddenIconEffectKind = 34;
// The pet's skills stand in the status slots 23 (A) and 24 (B), lasting.
inline constexpr std::uint16_t kPetSkillASlot = 23;
inline constexpr std::uint16_t kPetSkillBSlot = 24;
inline constexpr float kLastingStatus = 3.4028235e38f;
// Blow kinds 0..8 show; each has a name in the game constants' two tables.
inline constexpr std::uint32_t kLastShownBlow = 8;

inline constexpr std::string_view kOwnStatusPrefix = "buff/";
inline constexpr std::string_view kPublicStatusPrefix = "public/";

// Keeps one keyed effect: restarted when renewed (its remaining time jumped
// up by more than 0.5 s), started when the key has none, left ended when it
// ended and was not renewed; a running one that sits on its target follows P.
void keep_status_effect(effect::EffectStore& store, KeyedEffects& keyed, std::string_view key, std::string_view name,
                        float remaining, const math::Mat4& world, math::Vec3 target_point);

// The own status effects' timers (the game state's own map).
void count_down_own_statuses(game::GameState& state, float dt);
// The three buff icon lists follow the own status effects.
void update_buff_icon_order(game::GameState& state, VisualState& visuals);
// The own character's "buff/" effect skins and keyed effects.
void update_own_status_visuals(game::GameState& state, VisualState& visuals);
// The status timers of every actor record, the own one included.
void count_down_actor_statuses(game::GameState& state, float dt);
// Every actor's blows run down, and its "public/" effect skins and keyed
// effects follow its status effects, pet skills and blows; actors gone from
// view lose theirs.
void update_actor_status_visuals(game::GameState& state, VisualState& visuals, float dt);

}  // namespace vanto::skill
