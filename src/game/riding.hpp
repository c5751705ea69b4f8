#pragma once
// The own character's riding: the ride answer to a mount or dismount request,
// the vehicle the server refuses or sends, the vehicle's removal, the own
// weapon set, mounted flag and vehicle booster. Each ends the ride request
// where it should, schedules the confirmation and the remount the in-game
// step sends, and rebuilds the own model (with its vehicle).
#include <cstdint>
#include <string_view>

#include "net/session.hpp"
#include "net/world_wire.hpp"

namespace vanto::game {

struct GameState;

class GameEvents;

// Ride answer codes that change the mounted state; the rest are refusals.
inline constexpr std::uint32_t kRideDone = 1;
inline constexpr std::uint32_t kRideDoneQuiet = 5;  // without the vehicle effect and remount
inline constexpr std::string_view kRideNoFuelText = "Mount needs fuel";
inline constexpr std::string_view kRideNotHereText = "Mounts are not allowed on this map";
inline constexpr std::string_view kRideNoMountText = "Equip a mount in the vehicle slot";
inline constexpr std::string_view kRideFailedText = "Unable to change mount state";
inline constexpr std::string_view kRideRefusedText = "You can't ride here";

// The own model rebuilt after its equipment or vehicle changed. The items
// feature offers the real one; none offered, the model is built again
// from the own look and its vehicle from the riding fields.
class OwnModelRebuild {
public:
    virtual ~OwnModelRebuild() = default;
    virtual void rebuild_player_model(GameState& state) = 0;
};
void rebuild_player_model(GameState& state);

// The mount key (V), the remount after a map move and the skill bar: mounts
// or dismounts the own character. Offline the flag flips here; online the
// request goes to the field server and its answer flips it. Dismounting is
// never refused by the map.
inline constexpr std::uint32_t kDismountRequestType = 4312;
inline constexpr std::uint32_t kMountRequestType = 4315;
inline constexpr std::size_t kMountRequestSize = 12;
inline constexpr std::size_t kMountVehicleSlot = 13;
inline constexpr std::string_view kMountSlotEmptyText = "Equip a mount in the vehicle slot first";
inline constexpr std::string_view kMountForbiddenText = "Mounts are unavailable here";
void toggle_mount(GameState& state, net::NetSession& session);

void apply_ride_answer(GameState& state, const net::RideAnswer& answer);
void apply_vehicle_refused(GameState& state, const net::VehicleRefused& refused);
// The own vehicle data (1105 with the other-player flag 0).
void apply_own_vehicle(GameState& state, net::VehicleChange& change);
void apply_vehicle_removed(GameState& state);
// The own booster (1104 with the other-player flag 0): on only while mounted.
void apply_own_booster(GameState& state, std::uint8_t booster);

// Rows of the riding records (own weapon set, mounted flag, vehicle removed,
// ride answer, vehicle refused).
void register_riding_events(GameEvents& events);

}  // namespace vanto::game
