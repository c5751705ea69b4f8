#pragma once
// The party finder's messages: the three requests on the agent connection
// (the party list, asking to join a party, the leader's answer to a join
// request) and the server's three replies (the party list by slots, a join
// request to the own party, the result of the own join request).
// Layouts: docs/protocol.md "Party finder".
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "net/event.hpp"
#include "net/registry.hpp"
#include "net/session.hpp"
#include "net/wire.hpp"

namespace vanto::net {

namespace finder_msg {
// Header only.
inline constexpr std::uint32_t kListRequest = 4784;
inline constexpr std::size_t kListRequestSize = 8;
// u32 sub-code at 8; sub-codes 1 and 2 carry one listing and are 88 bytes.
inline constexpr std::uint32_t kListReply = 4785;
inline constexpr std::size_t kListReplyLeast = 12;
inline constexpr std::size_t kListingSize = 88;
// u32 leader id at 8, u32 party id at 12.
inline constexpr std::uint32_t kJoinRequest = 4786;
inline constexpr std::size_t kJoinRequestSize = 16;
// u32 request id at 8, name (33) at 12, u32 class mask at 45, u32 level and school at 49.
inline constexpr std::uint32_t kJoinAsked = 4787;
inline constexpr std::size_t kJoinAskedLeast = 53;
// u32 at 8 unread, u32 other side's character id at 12, name (33) at 16, u32 result at 49.
inline constexpr std::uint32_t kJoinResult = 4788;
inline constexpr std::size_t kJoinResultLeast = 53;
// u32 0 accept / 1 refuse at 8, i32 -1 at 12, i32 request id at 16,
// u32 item rule at 20, u32 money rule at 24 (zeros when refusing).
inline constexpr std::uint32_t kJoinReply = 4789;
inline constexpr std::size_t kJoinReplySize = 28;
inline constexpr std::size_t kNameField = 33;
}  // namespace finder_msg

// The list reply's sub-codes.
inline constexpr std::uint32_t kFinderListDone = 0;
inline constexpr std::uint32_t kFinderListStore = 1;
inline constexpr std::uint32_t kFinderListUpdate = 2;
inline constexpr std::uint32_t kFinderListClear = 3;
inline constexpr std::uint32_t kFinderListCooldown = 6;
// Listings at slots from here on are dropped.
inline constexpr std::uint32_t kFinderSlotLimit = 4096;

// One party that looks for members, as the list reply carries it.
struct PartyListing {
    std::string leader_name;  // display text only
    std::uint32_t item_option = 0;
    std::uint32_t money_option = 0;
    std::uint32_t party_id = 0;
    std::uint32_t leader_id = 0;
    std::uint32_t class_mask = 0;
    std::uint32_t map_id = 0;  // its low 16 bits are the map number
    std::uint16_t carried = 0;  // kept, never read
    std::uint16_t school = 0;
    std::uint16_t member_count = 0;
    bool flag = false;
    friend bool operator==(const PartyListing&, const PartyListing&) = default;
};

// 4785: a sub-code, with a listing for sub-codes 1 and 2.
struct PartyListReply {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 171;
    std::uint32_t sub_code = 0;
    std::uint32_t slot = 0;
    std::optional<PartyListing> listing;
};

// 4787: another player asks to join the own party.
struct PartyJoinAsked {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 172;
    std::int32_t request_id = 0;
    std::string name;  // display text only
    std::uint32_t class_mask = 0;
    std::uint16_t level = 0;
    std::uint16_t school = 0;
};

// 4788: the answer to the own join request.
struct PartyJoinResult {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 173;
    std::uint32_t character_id = 0;
    std::string name;  // display text only
    std::uint32_t code = 0;
};

// None for another type or a message shorter than its least size; sub-codes
// 1 and 2 shorter than a listing give the sub-code without a listing.
std::optional<PartyListReply> decode_party_list_reply(ByteView m);
std::optional<PartyJoinAsked> decode_party_join_asked(ByteView m);
std::optional<PartyJoinResult> decode_party_join_result(ByteView m);

NetMessage party_list_request();
NetMessage party_join_request(std::uint32_t leader_id, std::uint32_t party_id);
// Accepting carries the own party's item and money rules; refusing carries zeros.
NetMessage party_join_reply(std::int32_t request_id, bool accept, std::uint32_t item_rule, std::uint32_t money_rule);

void register_party_finder_family(MessageRegistry& registry);

}  // namespace vanto::net
