#include "hud/debug_line.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace vanto::hud {

std::string format_debug_hud_line(const DebugHudStatus& s) {
    std::string exp;
    if (s.experience_need > 0)
        exp = fmt::format("  EXP {:.2f}%", static_cast<double>(s.experience) * 100.0 / static_cast<double>(s.experience_need));
    std::string health;
    if (s.health_max != 0) health = fmt::format("  |  HP {}/{}  MP {}/{}", s.health, s.health_max, s.mana, s.mana_max);
    std::string land;
    if (s.land) land = fmt::format("  |  land: {}", *s.land);
    return fmt::format("{}  Lv.{}{}  |  {}  |  ({:.0f}, {:.0f}, {:.0f})  |  monsters/NPCs {}  players {}{}{}", s.name,
                       s.level, exp, s.stage, s.position[0], s.position[1], s.position[2], s.creatures, s.players,
                       health, land);
}

std::vector<std::uint32_t> collect_keys_listing(const KeyedEntries& lists, std::uint32_t id) {
    std::vector<std::uint32_t> keys;
    for (const auto& [key, entries] : lists) {
        if (std::any_of(entries.begin(), entries.end(), [id](const KeyedEntry& e) { return e.id == id; }))
            keys.push_back(key);
    }
    std::sort(keys.begin(), keys.end());
    return keys;
}

}  // namespace vanto::hud
