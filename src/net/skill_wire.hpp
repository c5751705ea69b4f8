#pragma once
// The skills family of the field server: the answer to a learn or raise
// request (ours), and the skill results: a refused use, a skill used by any
// actor, hit-point changes, the own point consumption, motion ends, skill-bar
// slots, status effects set and removed, food and system effects and the
// actor flags. Every received type has its least size; a field a shorter
// message lacks reads 0. Records keep their lists inline, so queueing one
// allocates nothing. The variant numbers other than 132 are ours
// (docs/protocol.md "Skills (ours)").
#include <array>
#include <cstddef>
#include <cstdint>

#include "net/event.hpp"
#include "net/registry.hpp"

namespace vanto::net {

namespace skill_msg {
// Received, ours.
inline constexpr std::uint32_t kSkillLevelResult = 1300;
inline constexpr std::size_t kSkillLevelResultSize = 18;

// Received: the skill results, with their least sizes.
inline constexpr std::uint32_t kSkillFail = 3304;
inline constexpr std::size_t kSkillFailMin = 8;
inline constexpr std::uint32_t kSkillUsed = 3305;
inline constexpr std::size_t kSkillUsedMin = 36;
inline constexpr std::size_t kSkillUsedTargetsAt = 36;
inline constexpr std::uint32_t kHitResult = 3306;
inline constexpr std::size_t kHitResultMin = 32;
inline constexpr std::uint32_t kStatusSetShort = 3307;
inline constexpr std::size_t kStatusSetShortMin = 34;
inline constexpr std::uint32_t kSkillConsume = 3308;
inline constexpr std::size_t kSkillConsumeMin = 26;
inline constexpr std::uint32_t kMotionEnd = 3310;
inline constexpr std::size_t kMotionEndMin = 8;
inline constexpr std::uint32_t kStatusClear = 3311;
inline constexpr std::size_t kStatusClearMin = 30;
inline constexpr std::uint32_t kStatusSet = 3312;
inline constexpr std::size_t kStatusSetMin = 194;
inline constexpr std::uint32_t kSkillSlot = 3325;
inline constexpr std::size_t kSkillSlotMin = 8;
inline constexpr std::uint32_t kStatusClearOne = 4424;
inline constexpr std::size_t kStatusClearOneMin = 17;
inline constexpr std::uint32_t kFoodEffect = 4490;
inline constexpr std::size_t kFoodEffectMin = 182;
inline constexpr std::uint32_t kSystemEffects = 4515;
inline constexpr std::size_t kSystemEffectsMin = 52;
inline constexpr std::uint32_t kStatusRemove = 5943;
inline constexpr std::uint32_t kStatusRemoveExtra = 5946;
inline constexpr std::size_t kStatusRemoveMin = 16;
inline constexpr std::uint32_t kOwnStatusRemove = 5944;
inline constexpr std::uint32_t kOwnStatusRemoveExtra = 5947;
inline constexpr std::size_t kOwnStatusRemoveMin = 12;
inline constexpr std::uint32_t kFlagSet = 3439;
inline constexpr std::size_t kFlagSetMin = 18;
inline constexpr std::uint32_t kFlagClear = 3440;
inline constexpr std::size_t kFlagClearMin = 16;
inline constexpr std::uint32_t kFlagsReplace = 3441;
inline constexpr std::size_t kFlagsReplaceMin = 20;
}  // namespace skill_msg

// The server's answer to a learn (4774) or raise (3295) request.
struct SkillLevelResult {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 61;
    std::uint32_t skill_id = 0;
    std::uint32_t result = 0;  // 0 done, else the refusal code
    std::uint16_t level = 0;   // the new level, counted from 0
};

// Targets a skill use carries at most; the rest of a longer list is not read.
inline constexpr std::size_t kMaxSkillUsedTargets = 24;
// The regular status slots (0..13), the extra ones (14..17 by index 0..3),
// the five effect pairs of a status record and the five system entries.
inline constexpr std::size_t kRegularStatusSlots = 14;
inline constexpr std::size_t kExtraStatusSlots = 4;
inline constexpr std::size_t kStatusPairs = 5;
inline constexpr std::size_t kSystemEntries = 5;

// The own skill request was refused (code 0: nothing to tell).
struct SkillFailEvent {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 45;
    std::uint32_t code = 0;
};

struct SkillUsedTarget {
    std::uint16_t kind = 0;
    std::uint16_t id = 0;  // the low 16 bits of the actor's id
};

// An actor in sight used a skill.
struct SkillUsedEvent {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 46;
    std::uint32_t caster_kind = 0;
    std::uint32_t caster_id = 0;
    std::uint32_t skill_id = 0;
    std::uint16_t level = 0;
    float point_x = 0;
    float point_y = 0;
    float point_z = 0;
    std::uint16_t count = 0;  // entries of `targets` in use
    std::array<SkillUsedTarget, kMaxSkillUsedTargets> targets{};
};

// A hit-point change with its number (negative: damage).
struct HitResultEvent {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 132;
    std::uint32_t target_kind = 0;
    std::uint32_t target_id = 0;
    std::uint16_t attacker_kind = 0;
    std::uint16_t attacker_id = 0;  // the low 16 bits of the attacker's id
    std::uint32_t flags = 0;
    std::int32_t hp_change = 0;
};

// The own points after a confirmed strike.
struct SkillConsumeEvent {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 131;
    std::uint32_t hp = 0;
    std::uint32_t mp = 0;
    std::uint32_t sp = 0;
    std::uint32_t cp = 0;
};

// An actor's motion ended.
struct MotionEndEvent {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 133;
    std::uint32_t actor_kind = 0;
    std::uint32_t actor_id = 0;
};

// A skill-bar slot changed.
struct SkillSlotEvent {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 81;
    std::uint16_t slot = 0;
    std::uint32_t skill_id = 0;
};

struct StatusEffectPair {
    std::uint32_t kind = 0;
    float value = 0;
};

// A status effect set on an actor's slot. Without a duration the skill's
// level gives it; without a list the skill's effects do.
struct StatusEffectSetEvent {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 72;
    std::uint32_t actor_kind = 0;
    std::uint32_t actor_id = 0;
    std::uint32_t skill_id = 0;
    std::uint16_t level = 0;
    std::uint16_t slot = 0;
    std::uint8_t has_duration = 0;
    float duration = 0;
    std::uint8_t has_effects = 0;
    std::uint8_t effect_count = 0;
    std::array<StatusEffectPair, kStatusPairs> effects{};
};

// Status slots emptied on an actor.
struct StatusEffectsClearEvent {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 73;
    std::uint32_t actor_kind = 0;
    std::uint32_t actor_id = 0;
    std::uint8_t count = 0;
    std::array<std::uint16_t, kRegularStatusSlots> slots{};
};

// A food effect on a player (slots 14..17 by index); absent: the slot ends.
struct FoodEffectEvent {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 84;
    std::uint32_t player_id = 0;
    std::uint16_t index = 0;
    std::uint8_t present = 0;  // a record that holds an effect
    std::uint32_t skill_id = 0;
    std::uint16_t level = 0;
    float duration = 0;
    std::array<StatusEffectPair, kStatusPairs> effects{};
};

struct SystemEffectEntry {
    std::uint32_t skill_id = 0;
    std::uint16_t index = 0;
    std::uint16_t level = 0;
};

// A player's system effects (slots 18..22 by index).
struct SystemEffectsEvent {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 85;
    std::uint32_t player_id = 0;
    std::array<SystemEffectEntry, kSystemEntries> entries{};
};

// One status slot removed: a player's (other_player 1) or the own.
struct StatusEffectRemoveEvent {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 86;
    std::uint8_t other_player = 0;  // the message names a player
    std::uint32_t player_id = 0;
    std::uint32_t index = 0;
    std::uint8_t extra = 0;  // index counts the extra slots (14 + index)
};

// The actor flags: one actor's set or cleared, or everyone's replaced.
enum class ActorFlagsMode : std::uint8_t { set, clear, replace };
struct ActorFlagsEvent {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 134;
    ActorFlagsMode mode = ActorFlagsMode::set;
    std::uint32_t actor_id = 0;
    std::uint32_t flags = 0;
    std::uint16_t value = 0;                  // set: the flag's value
    std::array<std::uint16_t, 3> values{};  // replace: values 1, 2 and 3
};

void register_skill_family(MessageRegistry& registry);

// The message that puts a status effect on an actor (kStatusSet) as a server
// sends it: the fields of `e` at the places the decoder reads them (its
// duration and its effect pairs are always present there).
NetMessage status_effect_set_message(const StatusEffectSetEvent& e);
// The hit-point change of an actor (kHitResult) as a server sends it.
NetMessage hit_result_message(const HitResultEvent& e);

}  // namespace vanto::net
