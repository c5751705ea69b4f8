#include "game/player_names.hpp"

#include <algorithm>
#include <tuple>

#include "game/game_state.hpp"

namespace vanto::game {

void PlayerNameIndex::rebuild(const IdMap<FieldPlayer>& players) {
    entries_.clear();
    std::uint32_t order = 0;
    for (const auto& [id, player] : players) {
        if (player.hidden == 0 && !player.label.empty()) entries_.push_back(Entry{player.label, order, id});
        ++order;
    }
    // The map's order breaks ties, so no stable sort's buffer is needed.
    std::sort(entries_.begin(), entries_.end(),
              [](const Entry& a, const Entry& b) { return std::tie(a.name, a.order) < std::tie(b.name, b.order); });
}

std::optional<std::uint32_t> PlayerNameIndex::find(std::string_view name) const {
    const auto it = std::lower_bound(entries_.begin(), entries_.end(), name,
                                     [](const Entry& e, std::string_view n) { return e.name < n; });
    if (it == entries_.end() || it->name != name) return std::nullopt;
    return it->id;
}

}  // namespace vanto::game
