#pragma once
// Builders of the field server's movement messages (types 1140-1151),
// written from the layouts of docs/protocol.md "Game world (ours)" alone,
// for the loopback peer's field script and the movement tests. Each takes
// the message's size so tests can cut it short.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "support/loopback_peer.hpp"

namespace vanto::test::motion {

using Point = std::array<float, 3>;

PeerBytes own_reposition(std::uint32_t map_id, Point position, std::array<std::uint32_t, 3> points,
                         std::size_t size = 36);
PeerBytes killed_in_pk(std::string_view killer, std::size_t size = 41);
PeerBytes timed_motion(std::uint32_t id, std::uint32_t sub_kind, std::size_t size = 16);
PeerBytes status_add(std::uint32_t actor_kind, std::uint32_t actor_id, std::uint32_t status, std::uint32_t value_bits,
                     std::size_t size = 32);
PeerBytes status_remove(std::uint32_t actor_kind, std::uint32_t actor_id, std::uint32_t status, std::size_t size = 20);
PeerBytes correction(std::uint32_t other, std::uint32_t id, Point position, std::size_t size = 28);
PeerBytes placement(std::uint32_t kind, std::uint32_t id, Point position, std::size_t size = 28);
struct ActionSpec {
    std::uint32_t kind = 0;
    std::uint32_t id = 0;
    Point point{};
    float f = 0;
    std::uint16_t w = 0;
    std::uint8_t a = 0, b = 0, c = 0;
};
PeerBytes action_at_point(const ActionSpec& spec, std::size_t size = 37);
PeerBytes creature_move(std::uint32_t id, std::uint32_t flags, Point current, Point target, std::uint32_t cell,
                        std::uint8_t no_correction, std::size_t size = 45);
PeerBytes player_move(std::uint32_t id, std::uint32_t flags, Point current, Point target, std::size_t size = 40);
PeerBytes actor_motion(std::uint32_t kind, std::uint32_t id, std::uint32_t action, std::size_t size = 20);
// Pairs of (current, maximum): CP, HP, MP, SP.
PeerBytes own_points(std::uint32_t flags, std::array<std::array<std::uint32_t, 2>, 4> pairs, std::uint8_t event_byte,
                     std::size_t size = 45);

}  // namespace vanto::test::motion
