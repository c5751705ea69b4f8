#include "net/npc_wire.hpp"

#include <array>

#include "net/session.hpp"

namespace vanto::net {

namespace npc_wire_detail {

void travel_result(NetSession& s, ByteView m) { queue_event(s, TravelResult{get_u32(m, 8)}); }

void put_u16(std::uint8_t* p, std::uint16_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}
void put_u32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

template <std::size_t N>
NetMessage game_msg(std::uint32_t type, const std::array<std::uint8_t, N>& body) {
    return build_game_msg(type - kGameMsgBase, body);
}

}  // namespace npc_wire_detail

void register_npc_family(MessageRegistry& r) {
    r.add(npc_msg::kTravelResult, npc_msg::kTravelResultSize, npc_wire_detail::travel_result);
}

NetMessage build_travel_request(std::uint16_t ticket_x, std::uint16_t ticket_y, std::uint32_t npc_id,
                                std::uint32_t station_id) {
    std::array<std::uint8_t, 12> body{};
    npc_wire_detail::put_u16(body.data(), ticket_x);
    npc_wire_detail::put_u16(body.data() + 2, ticket_y);
    npc_wire_detail::put_u32(body.data() + 4, npc_id);
    npc_wire_detail::put_u32(body.data() + 8, station_id);
    return npc_wire_detail::game_msg(npc_msg::kTravelRequest, body);
}

NetMessage build_restore_health_request(std::uint32_t talk_index, std::uint32_t npc_id) {
    std::array<std::uint8_t, 8> body{};
    npc_wire_detail::put_u32(body.data(), talk_index);
    npc_wire_detail::put_u32(body.data() + 4, npc_id);
    return npc_wire_detail::game_msg(npc_msg::kRestoreHealth, body);
}

NetMessage build_respawn_point_request(std::uint32_t npc_id) {
    std::array<std::uint8_t, 4> body{};
    npc_wire_detail::put_u32(body.data(), npc_id);
    return npc_wire_detail::game_msg(npc_msg::kRespawnPoint, body);
}

NetMessage build_take_flag_request(std::uint32_t flag_npc_id, std::uint32_t own_id) {
    std::array<std::uint8_t, 8> body{};
    npc_wire_detail::put_u32(body.data(), flag_npc_id);
    npc_wire_detail::put_u32(body.data() + 4, own_id);
    return npc_wire_detail::game_msg(npc_msg::kTakeFlag, body);
}

}  // namespace vanto::net
