#include "net/field_requests.hpp"

#include "net/session.hpp"
#include "net/wire.hpp"

namespace vanto::net {

void send_revive_request(NetSession& session, bool use_rosary) {
    using namespace field_request;
    if (use_rosary) {
        const MessageBuilder m(kReviveWithRosary, kReviveWithRosarySize);
        send_field(session, m.view());
        return;
    }
    MessageBuilder m(kReviveAtRespawn, kReviveAtRespawnSize);
    m.u8(8, 0);
    send_agent(session, m.view());
}

void send_battlefield_respawn(NetSession& session, std::uint32_t type, std::uint32_t character_number) {
    MessageBuilder m(type, field_request::kBattlefieldRespawnSize);
    m.u32(8, character_number);
    send_field(session, m.view());
}

void send_gate_move(NetSession& session, std::uint32_t gate_id) {
    MessageBuilder m(field_request::kGateMove, field_request::kGateMoveSize);
    m.u32(8, gate_id);
    send_field(session, m.view());
}

void send_instance_gate_move(NetSession& session, std::uint32_t gate_id, std::uint32_t target_map,
                             std::uint16_t school) {
    MessageBuilder m(field_request::kInstanceGateMove, field_request::kInstanceGateMoveSize);
    m.u32(8, gate_id).u32(12, target_map).u16(16, school);
    send_field(session, m.view());
}

}  // namespace vanto::net
