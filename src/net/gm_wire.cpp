#include "net/gm_wire.hpp"

#include "net/session.hpp"

namespace vanto::net {

namespace gm_wire_detail {
void reply(NetSession& s, ByteView m) {
    queue_event(s, GmReply{message_type(m) - kGameMsgBase, Bytes(m.begin(), m.end())});
}
}  // namespace gm_wire_detail

void register_gm_family(MessageRegistry& r) {
    for (std::uint32_t type : gm_msg::kReplyTypes) r.add(type, kHeaderSize, gm_wire_detail::reply);
}

}  // namespace vanto::net
