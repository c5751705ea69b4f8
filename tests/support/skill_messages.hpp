#pragma once
// Builders of the field server's skill-result messages, written from their
// wire layouts in docs/protocol.md alone (never through the client's
// readers), for the loopback peer's field script and the skill tests. Each
// takes the message's size so tests can cut it short; 0 keeps the layout whole.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "support/loopback_peer.hpp"

namespace vanto::test::skill_msgs {

struct Target {
    std::uint16_t kind = 0;
    std::uint16_t id = 0;
};
struct Pair {
    std::uint32_t kind = 0;
    float value = 0;
};

// 3304: the own use refused with `code`.
PeerBytes skill_fail(std::uint32_t code, std::size_t size = 12);
// 3305: a skill used; `count` is written as given (it may promise more
// targets than follow), the listed targets follow from byte 36.
PeerBytes skill_used(std::uint32_t caster_kind, std::uint32_t caster_id, std::uint32_t skill_id, std::uint16_t level,
                     std::array<float, 3> point, const std::vector<Target>& targets, int count = -1,
                     std::size_t size = 0);
// 3306: a hit-point change.
PeerBytes hit_result(std::uint32_t target_kind, std::uint32_t target_id, std::uint16_t attacker_kind,
                     std::uint16_t attacker_id, std::uint32_t flags, std::int32_t change, std::size_t size = 32);
// 3308: the own points after a strike.
PeerBytes skill_consume(std::uint32_t hp, std::uint32_t mp, std::uint32_t sp, std::uint32_t cp, std::size_t size = 26);
// 3310: an actor's motion ended.
PeerBytes motion_end(std::uint32_t kind, std::uint32_t id, std::size_t size = 16);
// 3325: a skill-bar slot.
PeerBytes skill_slot(std::uint16_t slot, std::uint32_t skill_id, std::size_t size = 14);
// 3307: a status effect without duration or list.
PeerBytes status_set_short(std::uint32_t kind, std::uint32_t id, std::uint32_t skill_id, std::uint16_t level,
                           std::uint16_t slot, std::size_t size = 34);
// 3312: a status effect with its duration and five pairs.
PeerBytes status_set(std::uint32_t kind, std::uint32_t id, std::uint16_t slot, std::uint32_t skill_id,
                     std::uint16_t level, float duration, const std::vector<Pair>& pairs, std::size_t size = 194);
// 3311: the regular slots whose bytes are set.
PeerBytes status_clear(std::uint32_t kind, std::uint32_t id, const std::vector<std::uint16_t>& slots,
                       std::size_t size = 30);
// 4424: one slot of a player, regular or extra.
PeerBytes status_clear_one(std::uint32_t player, std::uint32_t index, std::uint8_t extra, std::size_t size = 17);
// 4490: a food effect; `present` 0 writes an absent record.
PeerBytes food_effect(std::uint32_t player, std::uint16_t index, std::uint32_t present, std::uint32_t skill_id,
                      std::uint16_t level, float duration, const std::vector<Pair>& pairs, std::size_t size = 182);
// 4515: up to five system entries {skill, index, level}.
struct SystemEntry {
    std::uint32_t skill_id = 0;
    std::uint16_t index = 0;
    std::uint16_t level = 0;
};
PeerBytes system_effects(std::uint32_t player, const std::vector<SystemEntry>& entries, std::size_t size = 52);
// 5943 / 5946: a player's slot removed (regular / extra).
PeerBytes status_remove(std::uint32_t type, std::uint32_t player, std::uint32_t index, std::size_t size = 16);
// 5944 / 5947: an own slot removed (regular / extra).
PeerBytes own_status_remove(std::uint32_t type, std::uint32_t index, std::size_t size = 12);
// 3439, 3440 and 3441: the actor flags.
PeerBytes flag_set(std::uint32_t actor, std::uint32_t flag, std::uint16_t value, std::size_t size = 18);
PeerBytes flag_clear(std::uint32_t actor, std::uint32_t flags, std::size_t size = 16);
PeerBytes flags_replace(std::uint32_t flags, std::array<std::uint16_t, 3> values, std::size_t size = 20);

}  // namespace vanto::test::skill_msgs
