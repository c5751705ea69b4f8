#pragma once
// The field server's answers about skills and combat: a refused own use, a
// skill another actor used (its caster turns, plays its clip and effects, and
// its strikes wait for the clip's strike frames), hit-point changes with their
// numbers, the own point consumption, motion ends, skill-bar slots, status
// effects set and removed on any actor, food and system effects, quest-item
// effects and the actor flags. The rows are the skills feature's; everything
// runs on the main thread inside the in-game frame.
#include <cstdint>
#include <map>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "net/skill_wire.hpp"
#include "rules/skills.hpp"
#include "skill/skill_state.hpp"

namespace vanto::hud {
struct EffectRecord;
}
namespace vanto::game {
struct ActorBuff;
class GameEvents;
struct GameState;
using OwnBuff = hud::EffectRecord;
}  // namespace vanto::game

namespace vanto::skill {

// A refusal's game-text key and its built-in text (first letter as shown).
struct SkillFailText {
    std::string_view key;
    std::string_view text;
};
SkillFailText skill_fail_text(std::uint32_t code);

// Colour of a heal's "+N" text.
inline constexpr std::uint32_t kHealTextColour = 0xFF60FF60u;
// A skill's strike delay at or below 0 reads as this.
inline constexpr float kDefaultStrikeDelay = 0.3f;
// Status slots: 0..13 regular, 14..17 food, 18..22 system.
inline constexpr std::uint16_t kFoodStatusSlot = 14;
inline constexpr std::uint16_t kSystemStatusSlot = 18;
inline constexpr std::uint16_t kLastStatusSlot = 22;
inline constexpr std::uint16_t kFoodIndexes = 4;
inline constexpr std::uint16_t kSystemIndexes = 5;
// A system effect lasts as long as a float can say.
inline constexpr float kSystemEffectDuration = 3.4028235e38f;

using EffectPairs = std::vector<std::pair<std::uint32_t, float>>;

// The status effects of one actor: the own table the buff HUD draws, or
// another player's or a monster's. Empty when the actor has none here.
class ActorEffects {
public:
    ActorEffects() = default;
    explicit ActorEffects(std::map<std::uint16_t, game::OwnBuff>* own) : own_(own) {}
    explicit ActorEffects(std::map<std::uint16_t, game::ActorBuff>* other) : other_(other) {}
    explicit operator bool() const { return own_ || other_; }
    bool is_own() const { return own_ != nullptr; }
    // Inserts or replaces the slot's effect, its time left its whole duration.
    void set(std::uint16_t slot, std::span<const std::pair<std::uint32_t, float>> effects, std::uint32_t skill_id,
             float duration, std::uint16_t level);
    void remove(std::uint16_t slot);

private:
    std::map<std::uint16_t, game::OwnBuff>* own_ = nullptr;
    std::map<std::uint16_t, game::ActorBuff>* other_ = nullptr;
};

// The own character's table (kind 0, own id), a player's (kind 0) or a
// monster's (kind 2); none for any other kind or an actor not in sight.
ActorEffects find_actor_effects(game::GameState& state, std::uint16_t kind, std::uint32_t id);
// A skill's effect pairs at `level` (entry min(level, 8)); empty without a skill.
EffectPairs skill_default_effects(const rules::SkillData* skill, std::uint16_t level);

// The applied forms of each event, for the rows below.
void apply_skill_fail(SkillState& skills, game::GameState& state, const net::SkillFailEvent& e);
void apply_skill_used(SkillState& skills, game::GameState& state, const net::SkillUsedEvent& e);
void apply_hit_result(SkillState& skills, game::GameState& state, const net::HitResultEvent& e);
void apply_skill_consume(game::GameState& state, const net::SkillConsumeEvent& e);
void apply_motion_end(game::GameState& state, const net::MotionEndEvent& e);
void apply_skill_slot(game::GameState& state, const net::SkillSlotEvent& e);
void apply_status_set(game::GameState& state, const net::StatusEffectSetEvent& e);
void apply_status_clear(game::GameState& state, const net::StatusEffectsClearEvent& e);
void apply_food_effect(game::GameState& state, const net::FoodEffectEvent& e);
void apply_system_effects(game::GameState& state, const net::SystemEffectsEvent& e);
void apply_status_remove(game::GameState& state, const net::StatusEffectRemoveEvent& e);
void apply_actor_flags(game::GameState& state, const net::ActorFlagsEvent& e);

// The rows of the skill results (the quest-item effect's is below), and the gate of those that name a player
// who may not be in sight yet (status set and clear for actor kind 0, food,
// system effects, a removal that names a player). The quest-item effect, the
// thirteenth kind, keeps the game folder's own row (apply_quest_item_effect).
// A row of the three kinds that need the skills' state does nothing on a
// stage without the skills feature.
void register_skill_result_rows(game::GameEvents& events);

// Appends one strike; at the bound the oldest goes first.
void queue_pending_strike(SkillState& skills, const PendingStrike& strike);
// One frame of the queue: each strike's time falls by the animation time its
// caster advanced; a strike whose caster is gone or dead is dropped; a due
// one leaves the queue and plays through play_skill_visuals.
void advance_pending_strikes(SkillState& skills, game::GameState& state, float dt);

}  // namespace vanto::skill
