#include "net/party_wire.hpp"

#include <algorithm>
#include <utility>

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

std::optional<PartyMemberEntry> read_party_member(ByteView m, std::size_t offset) {
    if (offset > m.size() || m.size() - offset < kMemberEntrySize) return std::nullopt;
    return PartyMemberEntry{get_u32(m, offset), read_wire_text(m, offset + 4, kMemberNameWidth),
                            {get_u32(m, offset + 40), get_u32(m, offset + 48), get_u32(m, offset + 52)}};
}

namespace {

struct NewsLayout {
    std::uint32_t type;
    std::size_t least;
};
// 3362 carries nothing past its header.
constexpr NewsLayout kNewsLayouts[] = {
    {kInviteAnswer, 16}, {kMemberJoined, 12 + kMemberEntrySize}, {kMemberLeft, 16}, {kNewLeader, 16},
    {kDissolved, kHeaderSize}, {kPartyInfo, 28}, {kMemberPlace, 40}, {kMemberMap, 20}, {kMemberStatus, 28},
    {kMemberPlaceToo, 40}, {kItemObtained, 16}, {kMemberReplaced, 20}, {kMemberName, 17},
};

std::optional<std::size_t> least_of(std::uint32_t type) {
    for (const NewsLayout& l : kNewsLayouts)
        if (l.type == type) return l.least;
    return std::nullopt;
}

std::array<std::uint32_t, 4> four_u32(ByteView m, std::size_t at) {
    return {get_u32(m, at), get_u32(m, at + 4), get_u32(m, at + 8), get_u32(m, at + 12)};
}

}  // namespace

std::optional<PartyNews> decode_party_news(ByteView m) {
    if (m.size() < kHeaderSize) return std::nullopt;
    const std::uint32_t type = message_type(m);
    const auto least = least_of(type);
    if (!least || m.size() < *least) return std::nullopt;
    PartyNews n;
    n.type = type;
    switch (type) {
    case kInviteAnswer:
        n.character_id = get_u32(m, 8);
        n.other_id = get_u32(m, 12);
        break;
    case kMemberJoined:
        n.party_id = get_u32(m, 8);
        n.members.push_back(*read_party_member(m, 12));
        break;
    case kMemberLeft:
    case kNewLeader:
        n.party_id = get_u32(m, 8);
        n.character_id = get_u32(m, 12);
        break;
    case kDissolved:
        break;
    case kPartyInfo: {
        n.party_id = get_u32(m, 8);
        n.character_id = get_u32(m, 12);
        n.item_rule = get_u32(m, 16);
        n.money_rule = get_u32(m, 20);
        const std::uint32_t count = std::min<std::uint32_t>(get_u32(m, 24), kPartyInfoMembers);
        for (std::uint32_t i = 0; i < count; ++i) {
            auto entry = read_party_member(m, 28 + kMemberEntrySize * i);
            if (!entry) break;  // a record cut short and those behind it
            n.members.push_back(std::move(*entry));
        }
        break;
    }
    case kMemberPlace:
    case kMemberPlaceToo: {
        n.character_id = get_u32(m, 8);
        const auto p = get_f32x3(m, 12);
        if (finite_f32x3(p)) n.position = p;
        n.status = four_u32(m, 24);
        if (m.size() >= 42) n.level = get_u16(m, 40);
        break;
    }
    case kMemberMap:
        n.party_id = get_u32(m, 8);
        n.character_id = get_u32(m, 12);
        n.other_id = get_u32(m, 16);
        break;
    case kItemObtained:
        n.character_id = get_u32(m, 8);
        n.other_id = get_u32(m, 12);
        break;
    case kMemberStatus:
        n.character_id = get_u32(m, 8);
        n.status = four_u32(m, 12);
        if (m.size() >= 30) n.level = get_u16(m, 28);
        break;
    case kMemberReplaced:
        n.party_id = get_u32(m, 8);
        n.character_id = get_u32(m, 12);
        n.other_id = get_u32(m, 16);
        if (auto entry = read_party_member(m, 20)) n.members.push_back(std::move(*entry));
        break;
    case kMemberName:
        n.character_id = get_u32(m, 8);
        n.name = read_wire_text(m, 16, kMemberNameWidth);
        break;
    default:
        return std::nullopt;
    }
    return n;
}

namespace {
void loot_reply(NetSession& s, ByteView m) {
    if (auto r = decode_party_loot_reply(m)) queue_event(s, *r);
}
void party_news(NetSession& s, ByteView m) {
    if (auto n = decode_party_news(m)) queue_event(s, std::move(*n));
}
}  // namespace

void register_party_family(MessageRegistry& registry) {
    registry.add(kLootReply, kLootReplySize, loot_reply);
    for (const NewsLayout& l : kNewsLayouts) registry.add(l.type, l.least, party_news);
}

}  // namespace vanto::net
