#pragma once
// The party requests the client sends on the agent connection (remove a
// member, hand the leadership over, disband, change the loot rules) and the
// server's answer to a loot-rule change.
// Layouts: docs/protocol.md "Party".
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "net/event.hpp"
#include "net/registry.hpp"
#include "net/session.hpp"
#include "net/wire.hpp"

namespace vanto::net {

namespace party_msg {
// u32 party id at 8, u32 the member's character id at 12 (kick, or leave with the own id).
inline constexpr std::uint32_t kRemoveMember = 3356;
inline constexpr std::size_t kRemoveMemberSize = 16;
// u32 party id at 8, u32 the new leader's character id at 12.
inline constexpr std::uint32_t kDelegate = 3361;
inline constexpr std::size_t kDelegateSize = 16;
// u32 party id at 8.
inline constexpr std::uint32_t kRelease = 3362;
inline constexpr std::size_t kReleaseSize = 12;
// u32 party id at 8, u32 item rule at 12, u32 money rule at 16.
inline constexpr std::uint32_t kLootRule = 5981;
inline constexpr std::size_t kLootRuleSize = 20;
// u32 party id at 8, u32 leader id at 12, u32 item rule at 16, u32 money rule
// at 20, u32 result at 24 (0 accepted). Only this exact size is a reply.
inline constexpr std::uint32_t kLootReply = 5982;
inline constexpr std::size_t kLootReplySize = 28;

// The server's party news (layouts: docs/protocol.md "Party").
inline constexpr std::uint32_t kInviteAnswer = 3353;
inline constexpr std::uint32_t kMemberJoined = 3357;
inline constexpr std::uint32_t kMemberLeft = 3359;
inline constexpr std::uint32_t kNewLeader = 3361;   // the same type as the delegate request
inline constexpr std::uint32_t kDissolved = 3362;   // the same type as the disband request
inline constexpr std::uint32_t kPartyInfo = 3363;
inline constexpr std::uint32_t kMemberPlace = 3364;
inline constexpr std::uint32_t kMemberMap = 3365;
inline constexpr std::uint32_t kMemberStatus = 3366;
inline constexpr std::uint32_t kMemberPlaceToo = 3367;  // read as 3364
inline constexpr std::uint32_t kItemObtained = 3368;  // u32 character id at 8, u32 item id at 12
inline constexpr std::uint32_t kMemberReplaced = 3370;
inline constexpr std::uint32_t kMemberName = 3518;
// One member as the party news carry it.
inline constexpr std::size_t kMemberEntrySize = 56;
inline constexpr std::size_t kMemberNameWidth = 33;
inline constexpr std::size_t kPartyInfoMembers = 8;  // read at most
}  // namespace party_msg

// The server's answer to a loot-rule change.
struct PartyLootReply {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 160;
    std::uint32_t party_id = 0;
    std::uint32_t leader_id = 0;
    std::uint32_t item_rule = 0;
    std::uint32_t money_rule = 0;
    std::uint32_t result = 0;
    friend bool operator==(const PartyLootReply&, const PartyLootReply&) = default;
};

// One member entry of the party news: u32 character id @0, its name in 33
// bytes @4, three numbers @40, @48, @52 (the rest unread).
struct PartyMemberEntry {
    std::uint32_t character_id = 0;
    std::string name;  // display text only
    std::array<std::uint32_t, 3> numbers{};
    friend bool operator==(const PartyMemberEntry&, const PartyMemberEntry&) = default;
};

// The server's news of the own party: one record for the family, `type` says
// which message it was and which fields it fills.
struct PartyNews {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 174;
    std::uint32_t type = 0;
    std::uint32_t party_id = 0;      // 3357, 3359, 3361, 3363, 3365, 3370
    std::uint32_t character_id = 0;  // the member the news is about (3363, 3370: the leader)
    std::uint32_t other_id = 0;      // 3353 the result, 3365 the second number, 3368 the item, 3370 the removed id
    std::uint32_t item_rule = 0, money_rule = 0;  // 3363
    std::vector<PartyMemberEntry> members;        // 3357 and 3370 (one), 3363 (the whole ones, at most 8)
    std::optional<std::array<float, 3>> position;  // 3364 when every value is finite
    std::optional<std::array<std::uint32_t, 4>> status;  // 3364, 3366
    std::uint16_t level = 0;                       // 3364, 3366 when present; 0 none
    std::string name;                              // 3518, display text only
};

// The entry at `offset`, none when the message does not hold all 56 bytes.
std::optional<PartyMemberEntry> read_party_member(ByteView m, std::size_t offset);
// None for another type or a message shorter than its least size.
std::optional<PartyNews> decode_party_news(ByteView m);

// None unless the message is a 5982 of exactly its size.
std::optional<PartyLootReply> decode_party_loot_reply(ByteView m);

void send_party_remove_member(NetSession& session, std::uint32_t party_id, std::uint32_t member_id);
void send_party_delegate(NetSession& session, std::uint32_t party_id, std::uint32_t member_id);
void send_party_release(NetSession& session, std::uint32_t party_id);
// Routed: 5981 goes on the agent connection.
void send_party_loot_rule(NetSession& session, std::uint32_t party_id, std::uint32_t item_rule,
                          std::uint32_t money_rule);

void register_party_family(MessageRegistry& registry);

}  // namespace vanto::net
