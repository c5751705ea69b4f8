#pragma once
// Requests the in-game screens send on their own: the revive requests of the
// death screen, the battlefield respawn requests and the map-move requests of
// a move gate. Layouts in docs/protocol.md "Game world (ours)".
#include <cstddef>
#include <cstdint>

namespace vanto::net {

struct NetSession;

namespace field_request {
// Revive at the respawn point (agent connection, one body byte 0).
inline constexpr std::uint32_t kReviveAtRespawn = 3272;
inline constexpr std::size_t kReviveAtRespawnSize = 9;
// Revive with the rosary (field connection, header only).
inline constexpr std::uint32_t kReviveWithRosary = 3466;
inline constexpr std::size_t kReviveWithRosarySize = 8;
// Battlefield respawns (field connection, the character's database number @8).
inline constexpr std::uint32_t kZurodivRespawn = 4547;
inline constexpr std::uint32_t kSchoolWarsRespawn = 4654;
inline constexpr std::uint32_t kCaptureFlagRespawn = 4690;
inline constexpr std::size_t kBattlefieldRespawnSize = 12;
// A move gate's map move (field connection, the gate id @8).
inline constexpr std::uint32_t kGateMove = 3022;
inline constexpr std::size_t kGateMoveSize = 12;
// A gate's move into an instance map (field connection; ours: gate id u32 @8,
// target map u32 @12, school u16 @16, three zero bytes @18).
inline constexpr std::uint32_t kInstanceGateMove = 4453;
inline constexpr std::size_t kInstanceGateMoveSize = 21;
}  // namespace field_request

// The death screen's revive: with the rosary the 8-byte 3466 on the field
// connection, else the 9-byte 3272 on the agent connection.
void send_revive_request(NetSession& session, bool use_rosary);
// One battlefield respawn request of `type` naming the character.
void send_battlefield_respawn(NetSession& session, std::uint32_t type, std::uint32_t character_number);
// The gate's map move.
void send_gate_move(NetSession& session, std::uint32_t gate_id);
// The gate's move into an instance map.
void send_instance_gate_move(NetSession& session, std::uint32_t gate_id, std::uint32_t target_map,
                             std::uint16_t school);

}  // namespace vanto::net
