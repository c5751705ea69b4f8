#pragma once
// The friend requests waiting for an answer, offered as a service by the
// friends' owner: the request box lists them oldest first, answers one and
// takes it out by its index.
#include <cstddef>
#include <string_view>

namespace vanto::game {

class FriendRequestQueue {
public:
    virtual ~FriendRequestQueue() = default;
    virtual std::size_t friend_request_count() const = 0;
    virtual std::string_view friend_requester(std::size_t index) const = 0;
    // An index past the end removes nothing.
    virtual void remove_friend_request(std::size_t index) = 0;
};

}  // namespace vanto::game
