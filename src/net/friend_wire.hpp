#pragma once
// The friend requests the client sends on the agent connection.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "net/session.hpp"

namespace vanto::net {

inline constexpr std::uint32_t kFriendAddType = 2943;
inline constexpr std::size_t kFriendAddSize = 42;
// The name field: 34 bytes, at most 33 of text (cut at a character boundary).
inline constexpr std::size_t kFriendNameField = 34;

// Asks to add the player of that name as a friend.
void send_friend_name_message(NetSession& session, std::string_view name);

}  // namespace vanto::net
