#include "net/friend_wire.hpp"

#include "net/wire.hpp"

namespace vanto::net {

void send_friend_name_message(NetSession& session, std::string_view name) {
    MessageBuilder b(kFriendAddType, kFriendAddSize);
    b.text(kHeaderSize, name, kFriendNameField - 1);
    send_agent(session, b.view());
}

}  // namespace vanto::net
