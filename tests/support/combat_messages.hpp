#pragma once
// Builders of the field server's combat messages, written from their wire
// layouts alone (never through the client's readers), for the loopback
// peer's field script and the combat tests. Each takes the message's size so
// tests can cut it short; the default is the full layout.
#include <cstddef>
#include <cstdint>

#include "support/loopback_peer.hpp"

namespace vanto::test::combat {

// A hit. Type 3043 (the answer to the own request), 3044 or 4416.
PeerBytes damage(std::uint32_t type, std::uint32_t kind, std::uint32_t id, std::int32_t amount, std::uint32_t flags,
                 std::size_t size = 0);
// A miss. Type 3041 (the answer to the own request), 3042, 3505 or 4415.
PeerBytes miss(std::uint32_t type, std::uint32_t kind, std::uint32_t id, std::size_t size = 0);
// A swing: type 3037 (a player) or 3504 (a monster or NPC).
PeerBytes attack(std::uint32_t type, std::uint32_t attacker, std::uint32_t kind, std::uint32_t id,
                 std::uint32_t motion, std::size_t size = 24);
// A hit with the target's new points (3506).
PeerBytes damage_with_points(std::uint32_t kind, std::uint32_t id, std::int32_t amount, std::uint32_t points,
                             std::uint32_t flags, std::size_t size = 32);

// A quest-item effect on a player (3437); `ended` writes the 12-byte 3438 instead.
PeerBytes quest_item_effect(std::uint32_t player, std::uint32_t effect, float duration, std::uint32_t value,
                            std::size_t size = 28);
PeerBytes quest_item_effect_ended(std::uint32_t player, std::size_t size = 12);

}  // namespace vanto::test::combat
