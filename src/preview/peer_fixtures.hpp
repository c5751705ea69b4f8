#pragma once
// The developer preview's crowd fixtures: other players in a row beside the
// own character, riding when asked (VANTO_PEERS, VANTO_PEER_MOUNTS), three
// effects on each of them (VANTO_PUBLIC_BUFF_PREVIEW), the own character on
// the map's gate (VANTO_GATE_PREVIEW) and on a vehicle (VANTO_TEST_MOUNT).
// The players and their effects arrive as the server's messages.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net/world_wire.hpp"
#include "platform/error.hpp"
#include "rules/items.hpp"

namespace vanto::preview {

struct PreviewContext;

inline constexpr std::string_view kPeersVariable = "VANTO_PEERS";
inline constexpr std::string_view kPeerMountsVariable = "VANTO_PEER_MOUNTS";
inline constexpr std::string_view kPublicBuffVariable = "VANTO_PUBLIC_BUFF_PREVIEW";
inline constexpr std::string_view kGatePreviewVariable = "VANTO_GATE_PREVIEW";
inline constexpr std::string_view kTestMountVariable = "VANTO_TEST_MOUNT";

inline constexpr std::size_t kMaxPeers = 8;
inline constexpr std::uint32_t kFirstPeerId = 500;
inline constexpr std::uint32_t kPeerPoints = 4772;
// Peer i stands (i - 0.5) x 18 to the side and 24 ahead of the own character.
inline constexpr float kPeerSpacing = 18.0f;
inline constexpr float kPeerAhead = 24.0f;
inline constexpr float kPublicBuffSeconds = 120.0f;
inline constexpr std::size_t kPublicBuffs = 3;
// The gate kind bit of the gate the character is put on, and its time on the map.
inline constexpr std::uint32_t kPreviewGateBit = 2;
inline constexpr float kGateMapSeconds = 4.0f;
inline constexpr std::size_t kVehicleSlot = 13;

// The vehicle items with a vehicle model (a ".vcf" file) for the class
// index, by item id; `word` (lower-cased) keeps those whose lower-cased name
// holds it, "1" or none keeps all.
std::vector<std::uint32_t> vehicle_candidates(const rules::ItemTable& items, std::size_t class_index,
                                              std::optional<std::string_view> word = std::nullopt);

// The record of peer i (its vehicle: none on foot).
net::PlayerRecord peer_record(std::size_t i, std::uint32_t map_id, std::array<float, 3> position,
                              std::optional<std::uint32_t> vehicle);

Result<void> peers_fixture(PreviewContext& ctx);
Result<void> public_buff_fixture(PreviewContext& ctx);
Result<void> gate_fixture(PreviewContext& ctx);
Result<void> test_mount_fixture(PreviewContext& ctx);

}  // namespace vanto::preview
