#pragma once
// Small services of the in-game frame: the debug status line it draws while
// VANTO_DEBUG_HUD is set, and the keys of a keyed list that hold an id (the
// hunting goal asks which maps hold its creature).
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace vanto::hud {

// What the status line reads of the game state.
struct DebugHudStatus {
    std::string name;
    std::uint32_t level = 0;
    std::uint64_t experience = 0;
    std::uint64_t experience_need = 0;  // 0: no percentage
    std::string stage;                   // the game-stage text
    std::array<float, 3> position{};
    std::size_t creatures = 0;  // monsters and NPCs
    std::size_t players = 0;
    std::uint32_t health = 0, health_max = 0;  // health_max 0: no health part
    std::uint32_t mana = 0, mana_max = 0;
    std::optional<std::string> land;  // the loaded land's name
};

// Where and how the frame draws the line.
inline constexpr float kDebugLineX = 50.0f;
inline constexpr float kDebugLineY = 8.0f;
inline constexpr std::uint32_t kDebugLineColour = 0xFFFFFFFFu;
inline constexpr std::uint32_t kDebugLinePoints = 9;

// "Name  Lv.5  EXP 12.50%  |  stage  |  (1, 2, 3)  |  monsters/NPCs 4  players 2
// |  HP 10/20  MP 5/8  |  land: name", the optional parts only when present.
std::string format_debug_hud_line(const DebugHudStatus& status);

// One entry of a keyed list: an id and three values (16 bytes).
struct KeyedEntry {
    std::uint32_t id = 0;
    std::array<std::uint32_t, 3> values{};
};
using KeyedEntries = std::unordered_map<std::uint32_t, std::vector<KeyedEntry>>;

// The keys whose list holds an entry with `id`, ascending.
std::vector<std::uint32_t> collect_keys_listing(const KeyedEntries& lists, std::uint32_t id);

}  // namespace vanto::hud
