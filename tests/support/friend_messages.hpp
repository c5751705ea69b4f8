#pragma once
// Builders of the game server's friend replies, written from their layouts
// in docs/protocol.md "Friends" alone (never through the client's readers),
// for the loopback peer, the sample server and the friend tests. Each takes
// the message's size so tests can cut it short; 0 is the full layout.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "support/loopback_peer.hpp"

namespace vanto::test::friends {

inline constexpr std::uint32_t kBlocked = 0xFFFFFFFFu;

PeerBytes friend_entry(std::string_view name, std::uint32_t relation, std::uint16_t level, bool online,
                       std::uint32_t channel, std::size_t size = 0);
PeerBytes friend_status(std::string_view name, std::uint32_t relation, bool online, std::uint32_t channel,
                        std::uint16_t level, std::size_t size = 0);
PeerBytes friend_request(std::string_view name, std::size_t size = 0);
PeerBytes add_result(std::uint32_t code, std::string_view name, std::size_t size = 0);
PeerBytes remove_result(std::uint32_t code, std::string_view name, std::size_t size = 0);
PeerBytes block_result(std::uint32_t code, std::string_view name, std::size_t size = 0);
PeerBytes move_result(std::uint32_t code, std::size_t size = 0);
PeerBytes friend_renamed(std::string_view old_name, std::string_view new_name, std::size_t size = 0);

}  // namespace vanto::test::friends
