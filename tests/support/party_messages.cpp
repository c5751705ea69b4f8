#include "support/party_messages.hpp"

#include <algorithm>

namespace vanto::test::party {

PeerBytes loot_reply(std::uint32_t party_id, std::uint32_t leader_id, std::uint32_t item_rule,
                     std::uint32_t money_rule, std::uint32_t result, std::size_t size) {
    constexpr std::size_t kLayout = 28;
    PeerMessage m(5982, std::max(size, kLayout));
    m.u32(8, party_id).u32(12, leader_id).u32(16, item_rule).u32(20, money_rule).u32(24, result);
    return size != 0 && size < kLayout ? m.cut(size) : m.cut(0);
}

}  // namespace vanto::test::party
