#pragma once
// Builders of the game server's party finder replies, written from their
// layouts in docs/protocol.md "Party finder" alone (never through the
// client's readers), for the loopback peer and the finder's tests. `size` 0
// is the layout's own length; a smaller one cuts the message, a larger one
// pads it with zeros.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "support/loopback_peer.hpp"

namespace vanto::test::finder {

struct Listing {
    std::uint32_t slot = 0;
    std::uint32_t party_id = 0;
    std::uint32_t leader_id = 0;
    std::string_view leader = "Leader";
    std::uint32_t class_mask = 1;
    std::uint32_t map_id = 22;
    std::uint16_t school = 0;
    std::uint16_t members = 2;
    std::uint32_t item = 0;
    std::uint32_t money = 0;
};

// 4785 with sub-code 1 (store) or 2 (update) and one listing.
PeerBytes listing(const Listing& l, std::uint32_t sub_code = 1, std::size_t size = 0);
// 4785 with another sub-code (0 done, 3 clear, 6 cool-down ...).
PeerBytes list_code(std::uint32_t sub_code, std::size_t size = 0);
// 4787: a player asks to join the own party.
PeerBytes join_asked(std::int32_t request_id, std::string_view name, std::uint32_t class_mask, std::uint16_t level,
                     std::uint16_t school, std::size_t size = 0);
// 4788: the result of the own join request.
PeerBytes join_result(std::uint32_t character_id, std::string_view name, std::uint32_t code, std::size_t size = 0);

}  // namespace vanto::test::finder
