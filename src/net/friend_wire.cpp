#include "net/friend_wire.hpp"

#include "net/wire.hpp"

namespace vanto::net {

void send_friend_name_message(NetSession& session, std::string_view name) {
    MessageBuilder b(kFriendAddType, kFriendAddSize);
    b.text(kHeaderSize, name, kFriendNameField - 1);
    send_agent(session, b.view());
}

void send_friend_answer(NetSession& session, bool accepted, std::string_view name) {
    MessageBuilder b(kFriendAnswerType, kFriendAnswerSize);
    b.u8(kHeaderSize, accepted ? 1 : 0);
    b.text(kHeaderSize + 1, name, kFriendNameField - 1);
    send_agent(session, b.view());
}

void send_party_answer(NetSession& session, std::uint32_t answer, std::uint32_t party_value, std::uint32_t inviter_id,
                       const std::array<std::uint8_t, kPartyCarriedBytes>& carried) {
    MessageBuilder b(kPartyAnswerType, kPartyAnswerSize);
    b.u32(kHeaderSize, answer).u32(kHeaderSize + 4, party_value).u32(kHeaderSize + 8, inviter_id);
    b.bytes(kHeaderSize + 12, ByteView(carried));
    send_routed(session, b.view());
}

}  // namespace vanto::net
