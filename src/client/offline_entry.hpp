#pragma once
// The developer's road into the game without any server: run with --offline
// and --page game, the program joins the map VANTO_GAME names (by default
// 2/0, else the lowest-numbered map of the client's list) with the first
// character of the lobby fixture (VANTO_LOBBY), so the game stage is
// entered, and filled with the offline test character, as if the join had
// completed. The join record is the developer preview's (preview/game_join).
#include <string_view>

namespace vanto::client {

struct ClientState;
struct LaunchOptions;

// The --page value that asks for the offline game entry.
inline constexpr std::string_view kOfflineGamePage = "game";

// With --offline and --page game, leaves that join for the frame's hand-over;
// a VANTO_GAME or VANTO_LOBBY that leaves no join is logged and joins nothing.
void queue_offline_entry(ClientState& client, const LaunchOptions& options);

}  // namespace vanto::client
