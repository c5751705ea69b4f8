#pragma once
// The skill tray's slot operations, which the skill bar, the number keys and
// the automation call: filling and emptying a slot, making one the selected
// one, pressing one (target and aim chosen, the skill used), the enemy
// lookups the bar and the aim overlay use, ending a click walk, and the
// summoned pet's two skill slots. The server hears of every change.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "game/auto_hunt.hpp"
#include "game/input_state.hpp"
#include "game/slot_counts.hpp"
#include "net/session.hpp"
#include "skill/skill_state.hpp"

namespace vanto::game {
struct GameState;
}

namespace vanto::skill {

inline constexpr std::size_t kTraySlots = game::kSkillBarSlots;
inline constexpr std::uint32_t kPetSlotA = 0;
inline constexpr std::uint32_t kPetSlotB = 1;
// Spot skills with an add-on of this kind aim at the nearest enemy, else
// this far ahead of the own character.
inline constexpr std::uint32_t kAimAheadAddonKind = 58;
inline constexpr float kAimAheadDistance = 1000.0f;
inline constexpr std::uint32_t kShapeSingle = 1;
inline constexpr std::uint32_t kShapeStraightLine = 2;
inline constexpr std::uint32_t kShapeArea = 3;
inline constexpr std::uint32_t kShapeChosenSpot = 4;

inline constexpr std::string_view kPassiveToTray = "passive skills can not go to the tray";
inline constexpr std::string_view kPassiveAlwaysActive = "passive skill: always active";
inline constexpr std::string_view kEmptySlotNotice = "empty slot: open the skill list and drop a skill here";
inline constexpr std::string_view kPetSkillBLocked = "Use a Pet Dual Skill Card to unlock skill B";
inline constexpr std::string_view kPetMustLearn = "Your pet must learn this skill first";
inline constexpr std::string_view kPetSkillInOtherSlot = "That skill is already active in the other slot";

void assign_skill_slot(game::GameState& state, net::NetSession& session, std::uint64_t slot, std::uint32_t skill_id);
void clear_skill_slot(game::GameState& state, net::NetSession& session, std::uint64_t slot);
// False for a slot outside the tray, an empty slot, an unlearned or a
// passive skill (the last with its notice).
bool select_skill_slot(game::GameState& state, net::NetSession& session, std::uint64_t slot);
// Presses a slot: selects it, chooses target and aim by the skill's side and
// shape and hands them to try_use_skill; its answer, false when it never got there.
bool use_skill_slot(game::GameState& state, SkillState& skills, net::NetSession& session, std::uint64_t slot);

// Enemies within reach of the own character, nearest first.
std::vector<game::NearbyTarget> nearby_enemies(const game::GameState& state);
std::optional<game::ActorRef> valid_enemy_target(std::optional<game::ActorRef> target, const game::GameState& state);
std::optional<game::ActorRef> target_or_nearest_enemy(std::optional<game::ActorRef> target,
                                                      const game::GameState& state);

// Ends a walk that a ground click started, telling the server where the own
// character stops.
void stop_click_walk(game::GameState& state, SkillState& skills, net::NetSession& session);

// Sets the pet's skill slot A (0) or B (1); 0xFFFFFFFF empties it.
void set_pet_skill_slot(game::GameState& state, net::NetSession& session, std::uint32_t slot, std::uint32_t skill_id);

}  // namespace vanto::skill
