#pragma once
// The party requests the client sends on the agent connection (remove a
// member, hand the leadership over, disband, change the loot rules) and the
// server's answer to a loot-rule change.
// Layouts: docs/protocol.md "Party".
#include <cstddef>
#include <cstdint>
#include <optional>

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
