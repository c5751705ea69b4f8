#include "net/party_finder_wire.hpp"

#include <utility>

#include "net/friend_wire.hpp"

namespace vanto::net {

using namespace finder_msg;

std::optional<PartyListReply> decode_party_list_reply(ByteView m) {
    if (m.size() < kListReplyLeast || message_type(m) != kListReply) return std::nullopt;
    PartyListReply r;
    r.sub_code = get_u32(m, 8);
    if (r.sub_code != kFinderListStore && r.sub_code != kFinderListUpdate) return r;
    if (m.size() < kListingSize) return r;
    r.slot = get_u32(m, 12);
    PartyListing l;
    l.party_id = get_u32(m, 16);
    l.leader_id = get_u32(m, 20);
    l.leader_name = read_friend_name(m, 24, finder_msg::kNameField);
    l.class_mask = get_u32(m, 60);
    l.flag = get_u8(m, 64) != 0;
    l.map_id = get_u32(m, 68);
    l.carried = get_u16(m, 72);
    l.school = get_u16(m, 74);
    l.member_count = get_u16(m, 76);
    l.item_option = get_u32(m, 80);
    l.money_option = get_u32(m, 84);
    r.listing = std::move(l);
    return r;
}

std::optional<PartyJoinAsked> decode_party_join_asked(ByteView m) {
    if (m.size() < kJoinAskedLeast || message_type(m) != kJoinAsked) return std::nullopt;
    // The level is the low half of the value at 49, the school its high half.
    return PartyJoinAsked{get_i32(m, 8), read_friend_name(m, 12, finder_msg::kNameField), get_u32(m, 45), get_u16(m, 49),
                          get_u16(m, 51)};
}

std::optional<PartyJoinResult> decode_party_join_result(ByteView m) {
    if (m.size() < kJoinResultLeast || message_type(m) != kJoinResult) return std::nullopt;
    return PartyJoinResult{get_u32(m, 12), read_friend_name(m, 16, finder_msg::kNameField), get_u32(m, 49)};
}

NetMessage party_list_request() { return MessageBuilder(kListRequest, kListRequestSize).take(); }

NetMessage party_join_request(std::uint32_t leader_id, std::uint32_t party_id) {
    MessageBuilder b(kJoinRequest, kJoinRequestSize);
    b.u32(kHeaderSize, leader_id).u32(kHeaderSize + 4, party_id);
    return b.take();
}

NetMessage party_join_reply(std::int32_t request_id, bool accept, std::uint32_t item_rule, std::uint32_t money_rule) {
    MessageBuilder b(kJoinReply, kJoinReplySize);
    b.u32(8, accept ? 0 : 1).i32(12, -1).i32(16, request_id);
    if (accept) b.u32(20, item_rule).u32(24, money_rule);
    return b.take();
}

namespace {
void list_reply(NetSession& s, ByteView m) {
    if (auto r = decode_party_list_reply(m)) queue_event(s, std::move(*r));
}
void join_asked(NetSession& s, ByteView m) {
    if (auto r = decode_party_join_asked(m)) queue_event(s, std::move(*r));
}
void join_result(NetSession& s, ByteView m) {
    if (auto r = decode_party_join_result(m)) queue_event(s, std::move(*r));
}
}  // namespace

void register_party_finder_family(MessageRegistry& registry) {
    registry.add(kListReply, kListReplyLeast, list_reply);
    registry.add(kJoinAsked, kJoinAskedLeast, join_asked);
    registry.add(kJoinResult, kJoinResultLeast, join_result);
}

}  // namespace vanto::net
