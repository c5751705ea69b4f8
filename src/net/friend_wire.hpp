#pragma once
// The friend and party requests and answers the client sends on the agent
// connection, and the friend replies the game server sends, each decoded into
// one FriendEvent.
// Layouts: docs/protocol.md "Friends".
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "net/event.hpp"
#include "net/registry.hpp"
#include "net/session.hpp"
#include "net/wire.hpp"

namespace vanto::net {

inline constexpr std::uint32_t kFriendAddType = 2943;
inline constexpr std::size_t kFriendAddSize = 42;
// The name field: 34 bytes, at most 33 of text (cut at a character boundary).
inline constexpr std::size_t kFriendNameField = 34;

// The answer to a friend request: u8 accepted at 8, the requester's name at 9.
inline constexpr std::uint32_t kFriendAnswerType = 2945;
inline constexpr std::size_t kFriendAnswerSize = 43;

// The answer to a party invitation: u32 answer (0 accept, 1 decline), u32 the
// invitation's party value, u32 the inviter's id, then the invitation's 8
// carried bytes. The carried bytes have a fixed length, so no server text can
// make the message longer.
inline constexpr std::uint32_t kPartyAnswerType = 3355;
inline constexpr std::size_t kPartyCarriedBytes = 8;
inline constexpr std::size_t kPartyAnswerSize = 20 + kPartyCarriedBytes;
inline constexpr std::uint32_t kPartyAccept = 0;
inline constexpr std::uint32_t kPartyDecline = 1;

// Asks to add the player of that name as a friend.
void send_friend_name_message(NetSession& session, std::string_view name);
// Accepts or declines the friend request of that player.
void send_friend_answer(NetSession& session, bool accepted, std::string_view name);
// Answers one party invitation (routed: the party answers go on the agent connection).
void send_party_answer(NetSession& session, std::uint32_t answer, std::uint32_t party_value, std::uint32_t inviter_id,
                       const std::array<std::uint8_t, kPartyCarriedBytes>& carried);

namespace friend_msg {
inline constexpr std::uint32_t kListRequest = 2942;  // header only, sent once landed
inline constexpr std::uint32_t kRequest = 2944;
inline constexpr std::size_t kRequestLeast = 42;
inline constexpr std::uint32_t kAddResult = 2946;
inline constexpr std::size_t kAddResultLeast = 46;
inline constexpr std::uint32_t kRemove = 2947;
inline constexpr std::size_t kRemoveSize = 42;
inline constexpr std::uint32_t kRemoveResult = 2948;
inline constexpr std::size_t kRemoveResultLeast = 46;
inline constexpr std::uint32_t kEntry = 2949;
inline constexpr std::size_t kEntryLeast = 72;
inline constexpr std::uint32_t kStatus = 2950;
inline constexpr std::size_t kStatusLeast = 53;
inline constexpr std::uint32_t kBlock = 2951;
inline constexpr std::size_t kBlockSize = 43;
inline constexpr std::uint32_t kBlockResult = 2952;
inline constexpr std::size_t kBlockResultLeast = 46;
inline constexpr std::uint32_t kMove = 3123;
inline constexpr std::size_t kMoveSize = 45;
inline constexpr std::uint32_t kMoveResult = 3127;
inline constexpr std::size_t kMoveResultLeast = 12;
inline constexpr std::uint32_t kRenamed = 3520;
inline constexpr std::size_t kRenamedLeast = 78;
// The move request's and the rename's name fields: 33 bytes, at most 32 of text.
inline constexpr std::size_t kShortNameField = 33;
}  // namespace friend_msg

// The relation of a friend entry: a friend, one who removed the player, one
// the player blocked; any other value is listed as not a friend.
inline constexpr std::uint32_t kRelationFriend = 1;
inline constexpr std::uint32_t kRelationRemovedYou = 2;
inline constexpr std::uint32_t kRelationBlocked = 0xFFFFFFFFu;

struct FriendInfo {
    std::uint32_t relation = 0;
    std::uint32_t channel = 0;  // counted from 0
    std::uint16_t level = 0;
    std::uint8_t online = 0;
    friend bool operator==(const FriendInfo&, const FriendInfo&) = default;
};

namespace friend_event {
struct FriendEntry {
    std::string name;
    FriendInfo info;
    friend bool operator==(const FriendEntry&, const FriendEntry&) = default;
};
struct FriendStatus {
    std::string name;
    FriendInfo info;
    friend bool operator==(const FriendStatus&, const FriendStatus&) = default;
};
struct AddResult {
    std::uint32_t code = 0;
    std::string name;
    friend bool operator==(const AddResult&, const AddResult&) = default;
};
struct FriendRequest {
    std::string name;
    friend bool operator==(const FriendRequest&, const FriendRequest&) = default;
};
struct RemoveResult {
    std::uint32_t code = 0;
    std::string name;
    friend bool operator==(const RemoveResult&, const RemoveResult&) = default;
};
struct BlockResult {
    std::uint32_t code = 0;
    std::string name;
    friend bool operator==(const BlockResult&, const BlockResult&) = default;
};
struct MoveResult {
    std::uint32_t code = 0;
    friend bool operator==(const MoveResult&, const MoveResult&) = default;
};
struct FriendRenamed {
    std::string old_name;
    std::string new_name;
    friend bool operator==(const FriendRenamed&, const FriendRenamed&) = default;
};
}  // namespace friend_event

// One friend reply.
struct FriendEvent {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 10;
    using Value = std::variant<friend_event::FriendEntry, friend_event::FriendStatus, friend_event::AddResult,
                               friend_event::FriendRequest, friend_event::RemoveResult, friend_event::BlockResult,
                               friend_event::MoveResult, friend_event::FriendRenamed>;
    Value value;
};

// A name as the friend replies carry it: read as wire text, without the
// controls that reorder or hide text. Empty for an empty field.
std::string read_friend_name(ByteView m, std::size_t offset, std::size_t width);
// The event a friend reply gives; none for another type, a short message or
// an empty name.
std::optional<FriendEvent> decode_friend_reply(ByteView m);

// Friend requests on the agent connection.
void send_friend_remove(NetSession& session, std::string_view name);
void send_friend_block(NetSession& session, std::string_view name, bool block);
void send_friend_move(NetSession& session, std::string_view name, std::uint16_t cell_x, std::uint16_t cell_y);

void register_friend_family(MessageRegistry& registry);

}  // namespace vanto::net
