#pragma once
// Builders of the field server's crafting answers and readers of the
// crafting requests, written from their wire layouts alone (docs/protocol.md
// "Crafting"), never through the client's readers or builders.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "support/loopback_peer.hpp"

namespace vanto::test::product {

// 4567, cut to `size` (12 to 28; 28 holds every field).
PeerBytes answer(std::uint32_t code, bool running, std::uint32_t recipe, float duration, float elapsed,
                 std::size_t size = 28);
// 4568.
PeerBytes outcome(std::uint32_t code);

struct Request {
    std::uint32_t recipe = 0;
    std::uint32_t amount = 0;
};
// 4566 of exactly 16 bytes.
std::optional<Request> read_request(const PeerBytes& m);
// 4793 of exactly 8 bytes.
bool is_cancel(const PeerBytes& m);

}  // namespace vanto::test::product
