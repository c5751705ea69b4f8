#pragma once
// The NPC service window's messages: the travel answer from the field
// server, and the window's requests (travel, restore health, respawn point,
// take the flag) built beside it so their layouts live in one place.
#include <cstdint>

#include "net/event.hpp"
#include "net/registry.hpp"
#include "net/wire.hpp"

namespace vanto::net {

namespace npc_msg {
inline constexpr std::uint32_t kTravelRequest = 3300;   // 20 bytes, field
inline constexpr std::uint32_t kTravelResult = 3301;    // at least 12 bytes
inline constexpr std::uint32_t kRespawnPoint = 3395;    // 12 bytes, agent
inline constexpr std::uint32_t kRestoreHealth = 3397;   // 16 bytes, field
inline constexpr std::uint32_t kTakeFlag = 4704;        // 16 bytes, field
inline constexpr std::size_t kTravelResultSize = 12;
}  // namespace npc_msg

// 3301: u32 result code at 8 (1 accepted).
struct TravelResult {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 34;
    std::uint32_t code = 0;
};

void register_npc_family(MessageRegistry& registry);

// u16 ticket bag x, u16 bag y, u32 NPC id, u32 station id.
NetMessage build_travel_request(std::uint16_t ticket_x, std::uint16_t ticket_y, std::uint32_t npc_id,
                                std::uint32_t station_id);
// u32 talk index of the healer's talk, u32 NPC id.
NetMessage build_restore_health_request(std::uint32_t talk_index, std::uint32_t npc_id);
// u32 NPC id.
NetMessage build_respawn_point_request(std::uint32_t npc_id);
// u32 flag NPC id, u32 own id.
NetMessage build_take_flag_request(std::uint32_t flag_npc_id, std::uint32_t own_id);

}  // namespace vanto::net
