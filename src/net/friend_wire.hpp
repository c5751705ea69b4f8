#pragma once
// The friend and party requests and answers the client sends on the agent
// connection.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "net/session.hpp"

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

}  // namespace vanto::net
