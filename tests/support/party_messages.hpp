#pragma once
// Builders of the game server's party answers, written from their layouts in
// docs/protocol.md "Party" alone (never through the client's readers), for
// the loopback peer and the party tests.
#include <cstddef>
#include <cstdint>

#include "support/loopback_peer.hpp"

namespace vanto::test::party {

// 5982, the answer to a loot-rule change (result 0 accepted). `size` 0 is
// the layout's 28 bytes; a smaller one cuts it, a larger one pads it with zeros.
PeerBytes loot_reply(std::uint32_t party_id, std::uint32_t leader_id, std::uint32_t item_rule,
                     std::uint32_t money_rule, std::uint32_t result, std::size_t size = 0);

}  // namespace vanto::test::party
