#include "client/offline_entry.hpp"

#include <algorithm>
#include <array>

#include "client/client_state.hpp"
#include "client/launch_options.hpp"
#include "platform/log.hpp"

namespace vanto::client {

namespace offline_entry_detail {
constexpr std::uint32_t kNoItem = 0xFFFFFFFFu;
constexpr std::uint32_t kOfflineLevel = 1;

// A worn-slot record: the item, no costume, a stack of one.
std::array<std::uint8_t, 72> worn_record(std::uint32_t item) {
    std::array<std::uint8_t, 72> r{};
    for (std::size_t i = 0; i < 4; ++i) {
        r[i] = static_cast<std::uint8_t>(item >> (8 * i));
        r[4 + i] = 0xFF;
    }
    if (item != kNoItem) r[32] = 1;
    return r;
}
}  // namespace offline_entry_detail

std::unique_ptr<net::JoinRecord> offline_join_record(const preview::LobbyCharacter& character,
                                                     const land::MapList& maps) {
    using namespace offline_entry_detail;
    auto j = std::make_unique<net::JoinRecord>();
    j->character_id = character.id;
    j->name = character.name;
    j->class_bits = character.class_number < 32 ? 1u << character.class_number : 0;
    j->styles = character.looks;
    j->level = kOfflineLevel;
    j->points.fill(kOfflinePoints);
    std::uint32_t map = 0;
    bool any = false;
    for (const auto& [id, entry] : maps)
        if (!any || id.value < map) map = id.value, any = true;
    j->map_id = map;
    std::size_t worn = 0;
    for (std::size_t slot = 0; slot < character.equipment.size(); ++slot)
        if (character.equipment[slot]) worn = slot + 1;
    for (std::size_t slot = 0; slot < worn; ++slot) {
        const auto& item = character.equipment[slot];
        j->equipment.push_back(
            worn_record(item ? std::uint32_t{item->main} | std::uint32_t{item->sub} << 16 : kNoItem));
    }
    return j;
}

void queue_offline_entry(ClientState& client, const LaunchOptions& options) {
    if (!options.offline || options.page != kOfflineGamePage) return;
    std::vector<preview::LobbyCharacter> fixture = preview::read_lobby_fixture();
    const auto character = preview::pop_front_record(fixture);
    if (!character) {
        log::warn(log::kRootTarget, "offline game: the lobby fixture names no character");
        return;
    }
    const land::MapList maps = land::load_maps_list(client.root(), client.shell->keys);
    auto join = offline_join_record(*character, maps);
    log::info(log::kRootTarget, "offline game: '{}' joins map {} without a server", join->name,
              land::format_map_id(land::MapId{join->map_id}));
    client.outer.stage->select.game_join = std::move(join);
}

}  // namespace vanto::client
