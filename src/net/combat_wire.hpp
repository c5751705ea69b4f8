#pragma once
// The combat family of the field server: hits, misses, swings of other
// players and monsters, quest-item effects, and the own attack requests. Every received type
// reads at its fixed offsets; a field a shorter message lacks reads 0.
// Each record names its field-event number (`kVariant`).
#include <cstddef>
#include <cstdint>

#include "net/event.hpp"
#include "net/registry.hpp"
#include "net/wire.hpp"

namespace vanto::net {

struct NetSession;

namespace combat_msg {
// Received.
inline constexpr std::uint32_t kPlayerAttack = 3037;
inline constexpr std::uint32_t kMissOwn = 3041;
inline constexpr std::uint32_t kMiss = 3042;
inline constexpr std::uint32_t kDamageOwn = 3043;
inline constexpr std::uint32_t kDamage = 3044;
inline constexpr std::uint32_t kCreatureAttack = 3504;
inline constexpr std::uint32_t kCreatureMiss = 3505;
inline constexpr std::uint32_t kDamageWithPoints = 3506;
inline constexpr std::uint32_t kMissShort = 4415;
inline constexpr std::uint32_t kDamageShort = 4416;
inline constexpr std::uint32_t kQuestItemEffect = 3437;
inline constexpr std::uint32_t kQuestItemEffectEnded = 3438;
// Least sizes: the two short forms carry their fields whole; the others may
// end anywhere after the header.
inline constexpr std::size_t kMissShortMin = 16;
inline constexpr std::size_t kDamageShortMin = 24;
inline constexpr std::size_t kQuestItemEffectMin = 28;
inline constexpr std::size_t kQuestItemEffectEndedMin = 12;
// Sent.
inline constexpr std::uint32_t kAttackRequest = 3036;
inline constexpr std::size_t kAttackRequestSize = 24;
inline constexpr std::uint32_t kAttackEnd = 3038;
inline constexpr std::size_t kAttackEndSize = 8;
}  // namespace combat_msg

// A hit: lowers the target's points by `damage`.
struct DamageEvent {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 119;
    std::uint32_t target_kind = 0;
    std::uint32_t target_id = 0;
    std::int32_t damage = 0;
    std::uint32_t hit_flags = 0;
    std::uint8_t own_skill_result = 0;  // 1 for the answer to the own request
};

struct MissEvent {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 120;
    std::uint32_t target_kind = 0;
    std::uint32_t target_id = 0;
    std::uint8_t own_skill_result = 0;
};

// Another player swings at a target.
struct PlayerAttackEvent {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 121;
    std::uint32_t attacker_id = 0;
    std::uint32_t target_kind = 0;
    std::uint32_t target_id = 0;
    std::uint32_t motion_index = 0;
};

// A monster or NPC swings at a target.
struct CreatureAttackEvent {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 122;
    std::uint32_t attacker_id = 0;
    std::uint32_t target_kind = 0;
    std::uint32_t target_id = 0;
    std::uint32_t motion_index = 0;
};

// A hit that also sets the target's points outright.
struct DamageWithPointsEvent {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 123;
    std::uint32_t target_kind = 0;
    std::uint32_t target_id = 0;
    std::int32_t damage = 0;
    std::uint32_t points = 0;
    std::uint32_t hit_flags = 0;
};

// A quest item's effect on a player starts; effect 0 (and the ended
// message, which carries the player alone) ends it.
struct QuestItemEffectEvent {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 135;
    std::uint32_t actor_id = 0;
    std::uint32_t effect = 0;
    float duration = 0;
    std::uint32_t value = 0;
};

void register_combat_family(MessageRegistry& registry);

// The own swing at a target (24 bytes on the field connection).
void send_attack_request(NetSession& session, std::uint32_t target_kind, std::uint32_t target_id,
                         std::uint32_t attack_number);
// The end of the own attack (the header alone).
void send_attack_end(NetSession& session);

}  // namespace vanto::net
