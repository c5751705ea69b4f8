#include "client/offline_entry.hpp"

#include "client/client_state.hpp"
#include "client/launch_options.hpp"
#include "land/maps_list.hpp"
#include "platform/log.hpp"
#include "preview/game_join.hpp"

namespace vanto::client {

void queue_offline_entry(ClientState& client, const LaunchOptions& options) {
    if (!options.offline || options.page != kOfflineGamePage) return;
    const land::MapList maps = land::load_maps_list(client.root(), client.shell->keys);
    auto join = preview::read_offline_join(maps);
    if (!join) {
        log::warn(log::kRootTarget, "offline game: {}", join.error().message);
        return;
    }
    log::info(log::kRootTarget, "offline game: '{}' joins map {} without a server", (*join)->name,
              land::format_map_id(land::MapId{(*join)->map_id}));
    client.outer.stage->select.game_join = std::move(*join);
}

}  // namespace vanto::client
