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

PeerBytes party_member_entry(const PeerPartyMember& m) {
    PeerMessage e(0, 56);
    PeerBytes b = e.u32(0, m.id).text(4, m.name.substr(0, 33)).u32(40, m.class_flags).u32(48, m.map)
                      .u16(52, m.school).u16(54, m.level);
    return b;
}

PeerBytes party_info(std::uint32_t party_id, std::uint32_t leader_id, std::uint32_t item_rule,
                     std::uint32_t money_rule, const std::vector<PeerPartyMember>& members, std::uint32_t count,
                     std::size_t size) {
    PeerMessage m(3363, 28 + 56 * members.size());
    m.u32(8, party_id).u32(12, leader_id).u32(16, item_rule).u32(20, money_rule)
        .u32(24, count != 0 ? count : static_cast<std::uint32_t>(members.size()));
    for (std::size_t i = 0; i < members.size(); ++i) m.raw(28 + 56 * i, party_member_entry(members[i]));
    return m.cut(size);
}

PeerBytes party_member_joined(std::uint32_t party_id, const PeerPartyMember& member) {
    return PeerMessage(3357, 68).u32(8, party_id).raw(12, party_member_entry(member));
}

PeerBytes party_member_left(std::uint32_t party_id, std::uint32_t id) {
    return PeerMessage(3359, 16).u32(8, party_id).u32(12, id);
}

PeerBytes party_new_leader(std::uint32_t party_id, std::uint32_t id) {
    return PeerMessage(3361, 16).u32(8, party_id).u32(12, id);
}

PeerBytes party_dissolved() { return PeerMessage(3362, 8); }

PeerBytes party_member_place(std::uint32_t id, float x, float y, float z, std::uint32_t hp, std::uint32_t hp_max,
                             std::uint16_t level) {
    PeerMessage m(3364, level != 0 ? 42 : 40);
    m.u32(8, id).f32(12, x).f32(16, y).f32(20, z).u32(24, hp).u32(28, hp_max);
    if (level != 0) m.u16(40, level);
    return m;
}

PeerBytes party_member_status(std::uint32_t id, std::uint32_t hp, std::uint32_t hp_max, std::uint16_t level,
                              std::size_t size) {
    PeerMessage m(3366, 30);
    m.u32(8, id).u32(12, hp).u32(16, hp_max).u16(28, level);
    return m.cut(size != 0 ? size : (level != 0 ? 30 : 28));
}

PeerBytes party_member_map(std::uint32_t party_id, std::uint32_t id, std::uint32_t map) {
    return PeerMessage(3365, 20).u32(8, party_id).u32(12, id).u32(16, map);
}

PeerBytes party_member_replaced(std::uint32_t party_id, std::uint32_t leader_id, std::uint32_t removed_id,
                                const PeerPartyMember* entry) {
    PeerMessage m(3370, entry ? 76 : 20);
    m.u32(8, party_id).u32(12, leader_id).u32(16, removed_id);
    if (entry) m.raw(20, party_member_entry(*entry));
    return m;
}

PeerBytes party_invite_answer(std::uint32_t id, std::uint32_t result) {
    return PeerMessage(3353, 16).u32(8, id).u32(12, result);
}

PeerBytes party_item_obtained(std::uint32_t id, std::uint32_t item_id, std::size_t size) {
    return PeerMessage(3368, 16).u32(8, id).u32(12, item_id).cut(size);
}

PeerBytes party_member_name(std::uint32_t id, std::string_view name) {
    return PeerMessage(3518, 49).u32(8, id).text(16, name.substr(0, 33));
}

}  // namespace vanto::test::party
