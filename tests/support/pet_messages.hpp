#pragma once
// Builders of the field server's pet messages, written from their wire
// layouts alone (never through the client's readers), for the loopback
// peer's field script and the tests. Each takes the message's size so tests
// can cut it short; 0 keeps the full layout.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "support/loopback_peer.hpp"

namespace vanto::test::pet {

struct PetSpec {
    std::string name = "Biscuit";
    std::uint32_t pet_type = 0;
    std::uint32_t pet_id = 0x4242;
    std::uint32_t pet_kind = 1;
    std::int32_t skill_a = -1;
    std::int32_t skill_b = -1;
    std::uint32_t slot_b = 0;
    std::vector<std::pair<std::int32_t, std::uint16_t>> learned{};  // the summon reply only
    std::uint16_t learned_count = 0xFFFF;  // 0xFFFF: the list's size
    std::uint32_t owner_id = 0;
    std::uint16_t style = 0;
    std::uint16_t colour = 0x7C00;
    float walk = 20.0f;
    float run = 40.0f;
    std::int32_t satiety = 800;
    std::array<std::uint32_t, 2> accessories{0xFFFFFFFFu, 0xFFFFFFFFu};
    std::uint32_t map_id = 0xFFFFFFFFu;
    std::array<float, 3> position{};
    std::array<float, 3> facing{0, 0, 1};
    std::uint32_t costume_kind = 0;
    float costume_scale = 1.0f;
    std::uint8_t costume = 0;
    std::uint32_t card_id = 77;
    std::array<float, 3> target{};  // shown only
    std::uint32_t flags = 0;        // shown only
};

// 3925: the summon reply, packed (failure 0: success).
PeerBytes summon_reply(const PetSpec& spec, std::uint32_t failure = 0, std::size_t size = 0);
// 3922 (or 3923): another player's pet, aligned.
PeerBytes shown(const PetSpec& spec, std::uint32_t type = 3922, std::size_t size = 0);
// 3927: a pet removed.
PeerBytes removed(std::uint32_t pet_id, std::uint8_t resummon, std::size_t size = 0);
// 3928: a pet gone from view.
PeerBytes gone(std::uint32_t pet_id, std::size_t size = 0);
// 3948: a pet walks from `at` to `target`.
PeerBytes moves(std::uint32_t pet_id, std::array<float, 3> at, std::array<float, 3> target, std::uint32_t flags,
                std::size_t size = 0);
// 3951: the food result.
PeerBytes food_result(std::uint32_t card_id, std::int32_t satiety, std::uint32_t result, std::size_t size = 0);
// 3954: the Dual Skill Card result.
PeerBytes upgrade_result(std::uint32_t card_id, std::uint32_t success, std::uint32_t code, std::size_t size = 0);
// 4003: the skill book result.
PeerBytes skill_book_result(std::uint32_t result, std::uint16_t x, std::uint16_t y, std::size_t size = 0);
// 4036 (slot A) / 4041 (slot B): the skill change reply.
PeerBytes skill_change(std::uint8_t slot, std::int32_t skill, std::uint32_t result, std::size_t size = 0);
struct LootEntry {
    std::uint16_t kind = 3;
    std::uint32_t id = 0;
    std::array<float, 3> at{};
};
// 4046 (slot A) / 4048 (slot B): loot targets.
PeerBytes loot_targets(std::uint8_t slot, const std::vector<LootEntry>& entries, std::uint16_t count = 0xFFFF,
                       std::uint32_t error = 0, std::size_t size = 0);

}  // namespace vanto::test::pet
