#include "net/party_wire.hpp"

namespace vanto::net {

using namespace party_msg;

std::optional<PartyLootReply> decode_party_loot_reply(ByteView m) {
    // A longer 5982 is another layout than the one read here: taking its
    // first fields would apply rules the server never meant.
    if (m.size() != kLootReplySize || message_type(m) != kLootReply) return std::nullopt;
    return PartyLootReply{get_u32(m, 8), get_u32(m, 12), get_u32(m, 16), get_u32(m, 20), get_u32(m, 24)};
}

void send_party_remove_member(NetSession& session, std::uint32_t party_id, std::uint32_t member_id) {
    MessageBuilder b(kRemoveMember, kRemoveMemberSize);
    b.u32(kHeaderSize, party_id).u32(kHeaderSize + 4, member_id);
    send_agent(session, b.view());
}

void send_party_delegate(NetSession& session, std::uint32_t party_id, std::uint32_t member_id) {
    MessageBuilder b(kDelegate, kDelegateSize);
    b.u32(kHeaderSize, party_id).u32(kHeaderSize + 4, member_id);
    send_agent(session, b.view());
}

void send_party_release(NetSession& session, std::uint32_t party_id) {
    MessageBuilder b(kRelease, kReleaseSize);
    b.u32(kHeaderSize, party_id);
    send_agent(session, b.view());
}

void send_party_loot_rule(NetSession& session, std::uint32_t party_id, std::uint32_t item_rule,
                          std::uint32_t money_rule) {
    MessageBuilder b(kLootRule, kLootRuleSize);
    b.u32(kHeaderSize, party_id).u32(kHeaderSize + 4, item_rule).u32(kHeaderSize + 8, money_rule);
    send_routed(session, b.view());
}

namespace {
void loot_reply(NetSession& s, ByteView m) {
    if (auto r = decode_party_loot_reply(m)) queue_event(s, *r);
}
}  // namespace

void register_party_family(MessageRegistry& registry) {
    registry.add(kLootReply, kLootReplySize, loot_reply);
}

}  // namespace vanto::net
