#pragma once
// What a skill request asks before it goes out: which actors an area skill
// takes, which of the chosen targets are still in reach, how near the own
// character must come to a target before it may use the skill, and whether
// the skill is still cooling down. Pure functions over the small view of the
// game state they read; the game state's owner fills the view and passes its
// own actor lookup and interaction test.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "land/ground.hpp"
#include "land/navi.hpp"
#include "math/math.hpp"
#include "rules/skills.hpp"

namespace vanto::skill {

// Never more area targets than this, whatever the skill's own maximum.
inline constexpr std::size_t kMaxAreaTargets = 24;
// Players are kind 0; the creature map keeps each actor's own kind.
inline constexpr std::uint16_t kPlayerKind = 0;
// A skill record's target modes.
inline constexpr std::uint32_t kModeAround = 0;  // around the caster
inline constexpr std::uint32_t kModeActor = 1;
inline constexpr std::uint32_t kModeLine = 2;
inline constexpr std::uint32_t kModeSpot = 3;  // a chosen point on the ground

// Whether its caster turns to its first target when the skill is used: modes 1
// and 2, and mode 0 with target area 1. (Mode 3 turns it to the chosen spot.)
inline bool skill_faces_first_target(const rules::SkillData& skill) {
    return skill.target_mode == kModeActor || skill.target_mode == kModeLine ||
           (skill.target_mode == kModeAround && skill.target_area == 1);
}

// The side filter: 0 friendly, 1 hostile, anything else any side.
inline constexpr std::uint32_t kFriendlySide = 0;
inline constexpr std::uint32_t kHostileSide = 1;

// One actor as targeting reads it.
struct ActorView {
    std::uint32_t id = 0;
    std::uint16_t kind = kPlayerKind;
    math::Vec3 position;
    std::uint16_t body_radius = 0;
    bool hidden_from_targeting = false;  // players only: never a target
};

// An actor's address: id and kind.
struct ActorKey {
    std::uint32_t id = 0;
    std::uint16_t kind = 0;
    friend bool operator==(const ActorKey&, const ActorKey&) = default;
};

// The game state's answer to "is this actor a target for this side?".
using InteractionTest = std::function<bool(std::uint32_t id, std::uint16_t kind, std::uint32_t side)>;
// The game state's actor lookup: the actor, or none once it has left.
using ActorLookup = std::function<std::optional<ActorView>(std::uint32_t id, std::uint16_t kind)>;

// The game state as the area search sees it.
struct TargetScene {
    std::span<const ActorView> creatures;  // monsters and NPCs, each with its kind
    std::span<const ActorView> players;    // other players, kind 0
    ActorView own;                         // the own character, kind 0
    const land::NavigationMesh* navigation = nullptr;  // the map's mesh, when it has one
};

// A horizontal cone: apex and direction in the XZ plane, full opening in degrees.
using TargetCone = land::AreaCone;

// The actors an area skill takes around `centre`: each creature and visible
// player, and the own character unless only hostile targets count, whose
// distance from the centre is at most its body radius plus `radius`, which the
// interaction test accepts for the side, to which a straight walk from the
// centre leads (on a map with a mesh) and which lies inside the cone. Nearest
// first, ties in collection order, at most min(max_count, kMaxAreaTargets).
std::vector<ActorKey> collect_area_targets(const TargetScene& scene, const InteractionTest& interaction,
                                           math::Vec3 centre, float radius, std::uint32_t side,
                                           std::size_t max_count, const std::optional<TargetCone>& cone);

// Drops, in place and keeping the order, the targets that have left or whose
// distance from the own character is above its body radius + range + 1.
void retain_targets_in_reach(std::vector<ActorKey>& targets, const ActorLookup& find_actor, const ActorView& own,
                             std::uint16_t skill_range);

// ---- Use distance ----

// Equipment slots of the two main weapons (first and second weapon set).
inline constexpr std::uint32_t kFirstMainWeaponSlot = 5;
inline constexpr std::uint32_t kSecondMainWeaponSlot = 11;
// A worn weapon lengthens the reach when its flag bit 0 is set and its type is above this.
inline constexpr std::uint32_t kReachWeaponMinType = 6;
// Melee reach is never taken below this base range.
inline constexpr std::uint16_t kMinBaseReach = 20;
// Aim kinds and area kinds the use distance knows.
inline constexpr std::uint32_t kAimTarget = 1, kAimLine = 2;
inline constexpr std::uint32_t kAreaSingle = 0, kAreaAroundTarget = 1, kAreaCone = 3;

// The worn item's fields the reach rule reads.
struct WornItemView {
    std::uint32_t flags = 0;
    std::uint32_t type = 0;
};
using WornItemLookup = std::function<std::optional<WornItemView>(std::uint32_t slot)>;

// The own character as the use distance reads it: the equipment summary's
// third to fifth values, the active weapon set and the worn-item lookup.
struct ReachState {
    std::uint16_t body_radius = 0;
    float ranged_range_bonus = 0;  // E1
    float enemy_range_bonus = 0;   // E2
    float enemy_area_bonus = 0;    // E3
    bool second_weapon_set = false;
    WornItemLookup worn_item_in_slot;
};

// How near the own character must be to a target of `target_body_radius` to
// use the skill at `level_index` (clamped to 0..8); the largest finite float
// for an aim and area kind without a distance limit.
float skill_use_distance(const ReachState& own, const rules::SkillData& skill, std::uint32_t level_index,
                         float target_body_radius);

// ---- Delays ----

// A skill's delay entry: the first value is the delay still running while above 0.
struct SkillDelay {
    float remaining = 0;
    std::uint32_t value = 0;
    friend bool operator==(const SkillDelay&, const SkillDelay&) = default;
};
// The skill state's delays by skill id.
using SkillDelayMap = std::unordered_map<std::uint32_t, SkillDelay>;

// The delay entry of a skill, or none.
std::optional<SkillDelay> find_by_id(const SkillDelayMap& delays, std::uint32_t skill_id);

}  // namespace vanto::skill
