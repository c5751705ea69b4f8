#pragma once
// The developer's road into the game without any server: run with --offline
// and --page game, the program joins the lowest-numbered map of the client's
// map list with the first character of the lobby fixture (VANTO_LOBBY), so
// the game stage is entered, and filled with the offline test character,
// as if the join had completed.
#include <cstdint>
#include <memory>
#include <string_view>

#include "land/maps_list.hpp"
#include "net/join_wire.hpp"
#include "preview/lobby_fixture.hpp"

namespace vanto::client {

struct ClientState;
struct LaunchOptions;

// The --page value that asks for the offline game entry.
inline constexpr std::string_view kOfflineGamePage = "game";
// The points the made-up character joins with (current and maximum, each kind).
inline constexpr std::uint32_t kOfflinePoints = 100;

// The join record of a fixture character on the lowest-numbered map of the
// list (map 0 when the list is empty), at the map's origin: the entry puts
// it on the ground.
std::unique_ptr<net::JoinRecord> offline_join_record(const preview::LobbyCharacter& character,
                                                     const land::MapList& maps);

// With --offline and --page game, leaves that join for the frame's hand-over.
void queue_offline_entry(ClientState& client, const LaunchOptions& options);

}  // namespace vanto::client
