#pragma once
// What a strike looks like: the caster's flare at its weapon, projectiles to
// each target with their impacts chained to the arrival, effects on the
// targets or at the chosen spot, and short "cast" effect skins on the bodies.
// Only effects and effect skins start here; no game rule changes and nothing
// is sent. Missing pieces (an unknown skill, a gone actor, an unloaded model,
// a group that cannot load) are passed over silently.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "effect/play.hpp"
#include "game/input_state.hpp"
#include "game/strike.hpp"
#include "math/math.hpp"
#include "rules/skills.hpp"
#include "skill/skill_state.hpp"
#include "skill/visual_state.hpp"
#include "skin/char.hpp"

namespace vanto::game {
struct FieldPlayer;
struct GameState;
}  // namespace vanto::game

namespace vanto::skill {

// Visual variants of a skill (index 0..8); the variant kind that follows the weapon.
inline constexpr std::uint8_t kVisualVariants = 9;
inline constexpr std::uint32_t kWeaponVariantKind = 9;

// Entry kinds of a skill's visual slots (the slot's placement word).
inline constexpr std::uint32_t kVisualAtUse = 0;      // started when the skill is used
inline constexpr std::uint32_t kVisualOnActor = 1;    // on the caster / each target / cast skin
inline constexpr std::uint32_t kVisualOnArrival = 2;  // started when the projectile ends
inline constexpr std::uint32_t kVisualStatus = 3;     // status visuals
inline constexpr std::uint32_t kVisualCompanion = 5;  // beside a kind-1 effect
// The entry flag (the slot's placement kind) that puts an entry at a bone.
inline constexpr std::uint32_t kVisualAtBone = 1;
// Target shapes that change the playback.
inline constexpr std::uint32_t kVisualShapeActor = 1;
inline constexpr std::uint32_t kVisualShapeLine = 2;
inline constexpr std::uint32_t kVisualShapeSpot = 3;

// Group flags the followers read.
inline constexpr std::uint32_t kFollowFlag = effect::kGroupOnTarget;
inline constexpr std::uint32_t kFollowMask = effect::kGroupOnTarget | effect::kGroupMoving;

// How far ahead of the caster the strike-bone search looks, and how high the
// chest of a target is taken above its feet.
inline constexpr float kCasterReach = 60.0f;
inline constexpr float kProjectileAimStretch = 10.0f;
inline constexpr float kChestHeight = 15.0f;
// Horizontal lengths up to this give no direction.
inline constexpr float kMinDirectionLength = 0.0001f;

inline constexpr std::string_view kCastSkinPrefix = "cast/";

// One visual slot chosen for a variant; the name views the skill table.
struct SkillVisualEntry {
    std::string_view name;
    std::uint32_t kind = 0;
    std::uint32_t flag = 0;
};
struct SkillVisualSet {
    std::array<SkillVisualEntry, 3> caster;
    std::string_view projectile;
    std::array<SkillVisualEntry, 3> target;
    std::array<SkillVisualEntry, 3> skin;
    std::uint32_t spot_flag = 0;
    std::uint32_t aimed_launch = 0;
    std::uint32_t hit_point = 0;
    std::uint8_t first_target_only = 0;
};

// The horizontal direction a target was struck from; tag 0: none.
struct StrikeDirection {
    std::uint32_t tag = 0;
    float dx = 0;
    float dz = 0;
};

// A slot's name for a variant: its own name for that variant, else the base name.
std::string_view visual_name(const rules::SkillVisual& slot, std::uint8_t variant);
// The skill's visual set with every slot's name chosen for `variant`.
SkillVisualSet skill_visual_set_for(const rules::SkillData& skill, std::uint8_t variant);

// The fixed quarter turn every effect laid on an actor's orientation gets first.
math::Mat4 quarter_turn_matrix();
// The identity with translation `p`.
math::Mat4 matrix_at(math::Vec3 p);
// Where an actor is drawn: its position plus its display offset.
math::Vec3 drawn_position(const game::FieldPlayer& actor);

// The variant index an actor's weapon gives a skill of `variant_kind`: 0
// unless the kind is 9; then the main hand's weapon type (else the off
// hand's) of the active weapon set, mapped through the weapon table.
std::uint8_t skill_visual_variant(const game::GameState& state, std::uint32_t actor_id, std::uint16_t actor_kind,
                                  std::uint32_t variant_kind);

// Starts the group at `world` with the actor's position as its target point,
// and makes it follow the actor when its group sits on its target. Not
// started when the actor is gone or the group cannot start.
effect::SpawnResult spawn_effect_on_actor(game::GameState& state, VisualState& visuals, std::string_view name,
                                          const math::Mat4& world, std::uint32_t actor_id, std::uint16_t actor_kind);

// A named effect on an actor: an ".effskin" (any letter case) is registered
// on its model under "cast/<name>" and started again from its beginning with
// the direction; anything else starts as a group at the actor's position.
void show_actor_effect(game::GameState& state, std::uint32_t actor_id, std::uint16_t actor_kind,
                       std::string_view name, StrikeDirection direction);

// Plays one strike of a skill: caster effects, spot effects or each chosen
// target's projectile or direct effects, and the cast skins. Nothing plays
// for a caster whose effects the display options hide.
void play_skill_visuals(game::GameState& state, VisualState& visuals, std::uint32_t caster_id,
                        std::uint16_t caster_kind, std::span<const TargetEntry> targets, std::uint32_t skill_id,
                        math::Vec3 ground_point, std::uint64_t strike_slot);

// The effects a skill starts on its caster when it is used (the own request,
// another actor's use, a summon's): every caster entry whose kind is
// kVisualAtUse, at the strike bone of the main-hand weapon (else of the bare
// hand, piece slot 3) when the entry sits at a bone and the bone is there,
// else with the caster's turned orientation at its centre; then the aura
// entry (the first skin entry) when it is an at-use one. Under the display
// options of skill_effects_shown.
void skill_caster_effects(game::GameState& state, VisualState& visuals, std::uint32_t caster_id,
                          std::uint16_t caster_kind, std::uint32_t skill_id);
// The effects a skill of target mode 1 starts on each target when it is used:
// every target entry whose kind is kVisualAtUse, at the target's centre, or
// for an entry at a bone at the target's ARROW01 nearest the caster's chest
// (of its own pieces, else of the first attached model that has one). An
// effect that sits on its target follows it.
void skill_hit_effects(game::GameState& state, VisualState& visuals, std::uint32_t caster_id,
                       std::uint16_t caster_kind, std::span<const TargetEntry> targets, std::uint32_t skill_id);
// A skill's aura file on an actor: an ".effskin" becomes an effect skin on a
// player's model (other kinds get none), started again from its beginning;
// any other name starts its group at the actor's position. An empty name
// starts nothing.
void start_skill_aura_effect(game::GameState& state, std::uint32_t actor_id, std::uint16_t actor_kind,
                             std::string_view name);
// The summons' name for skill_caster_effects.
void play_skill_use_effects(game::GameState& state, VisualState& visuals, std::uint32_t caster_id,
                            std::uint16_t caster_kind, std::uint32_t skill_id);

// Whether a caster's skill effects show under the display options.
bool skill_effects_shown(const game::GameState& state, const VisualState& visuals, std::uint32_t caster_id,
                         std::uint16_t caster_kind);

// Starts the effect skin of `key` on the model (and its attached models)
// again from its beginning; a direction with tag 1 becomes its target offset.
void restart_effect_skin(skin::SkinnedModel& model, std::string_view key, StrikeDirection direction);

// Removes from the model and its attached models every effect skin whose key
// starts with `prefix` and is not wanted; the record lists are rebuilt once
// for each model that lost one.
void drop_unwanted_effect_skins(skin::SkinnedModel& model, std::string_view prefix,
                                std::span<const std::string_view> wanted);

// The frame's follower step: followers whose effect has gone are dropped; the
// others' effects that sit on their target take the actor's drawn position.
void update_effect_followers(game::GameState& state, VisualState& visuals);
// The frame's chained-effect step: every chained effect whose watched effect
// has gone leaves the list and starts on its actor (when still there).
void start_chained_effects(game::GameState& state, VisualState& visuals);

// The strikes' side of these visuals: the strike point is the weapon's
// strike bone, the hit effect is show_actor_effect. It keeps no state; the
// skills feature holds one and offers it as the stage's StrikeSkills.
class StrikeVisuals final : public game::StrikeSkills {
public:
    std::optional<math::Vec3> find_strike_point(const game::FieldPlayer& attacker, std::uint64_t slot,
                                                math::Vec3 reference) override;
    void play_target_hit_effect(game::GameState& state, std::uint32_t id, std::uint16_t kind, std::string_view name,
                                math::Vec3 direction) override;
};

}  // namespace vanto::skill
