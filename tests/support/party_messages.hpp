#pragma once
// Builders of the game server's party answers, written from their layouts in
// docs/protocol.md "Party" alone (never through the client's readers), for
// the loopback peer and the party tests.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "support/loopback_peer.hpp"

namespace vanto::test::party {

// 5982, the answer to a loot-rule change (result 0 accepted). `size` 0 is
// the layout's 28 bytes; a smaller one cuts it, a larger one pads it with zeros.
PeerBytes loot_reply(std::uint32_t party_id, std::uint32_t leader_id, std::uint32_t item_rule,
                     std::uint32_t money_rule, std::uint32_t result, std::size_t size = 0);

// One member of the party news: id, name, and the three numbers (class
// flags, map, school in the low and level in the high half).
struct PeerPartyMember {
    std::uint32_t id = 0;
    std::string name;
    std::uint32_t class_flags = 0;
    std::uint32_t map = 0;
    std::uint16_t school = 0;
    std::uint16_t level = 0;
};
// The 56-byte member entry.
PeerBytes party_member_entry(const PeerPartyMember& m);
// 3363, the party: `count` 0 names the members given; `size` 0 keeps it whole.
PeerBytes party_info(std::uint32_t party_id, std::uint32_t leader_id, std::uint32_t item_rule,
                     std::uint32_t money_rule, const std::vector<PeerPartyMember>& members, std::uint32_t count = 0,
                     std::size_t size = 0);
// 3357, a member joined (68 bytes).
PeerBytes party_member_joined(std::uint32_t party_id, const PeerPartyMember& m);
// 3359 a member left, 3361 the new leader (16 bytes each: party id, character id).
PeerBytes party_member_left(std::uint32_t party_id, std::uint32_t id);
PeerBytes party_new_leader(std::uint32_t party_id, std::uint32_t id);
// 3362, the party was disbanded (the header alone).
PeerBytes party_dissolved();
// 3364, a member's place and status (40 bytes, 42 with a level).
PeerBytes party_member_place(std::uint32_t id, float x, float y, float z, std::uint32_t hp, std::uint32_t hp_max,
                             std::uint16_t level = 0);
// 3366, a member's status (28 bytes, 30 with a level).
PeerBytes party_member_status(std::uint32_t id, std::uint32_t hp, std::uint32_t hp_max, std::uint16_t level = 0,
                              std::size_t size = 0);
// 3365, a member changed maps (20 bytes).
PeerBytes party_member_map(std::uint32_t party_id, std::uint32_t id, std::uint32_t map);
// 3370, the leader replaces a member; the entry only when given.
PeerBytes party_member_replaced(std::uint32_t party_id, std::uint32_t leader_id, std::uint32_t removed_id,
                                const PeerPartyMember* entry = nullptr);
// 3353, the answer to the own invitation (16 bytes).
PeerBytes party_invite_answer(std::uint32_t id, std::uint32_t result);
// 3368, the item a member obtained (16 bytes unless cut to `size`).
PeerBytes party_item_obtained(std::uint32_t id, std::uint32_t item_id, std::size_t size = 16);
// 3518, a member's new name (49 bytes).
PeerBytes party_member_name(std::uint32_t id, std::string_view name);

}  // namespace vanto::test::party
