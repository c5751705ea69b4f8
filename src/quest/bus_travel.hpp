#pragma once
// Bus travel: the game-wide station table (busstation.ini) and an NPC's own
// travel file (the "Bus / travel" service's parameter text) give the
// destinations of the window's travel page; the server's answer to a travel
// request becomes its status line.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/error.hpp"
#include "quest/npc_service_window.hpp"

namespace vanto::data {
struct DataKeys;
}
namespace vanto::game {
struct GameState;
}
namespace vanto::net {
struct ItemRecord;
}

namespace vanto::quest {

// An item of this type in the bag pays for a trip.
inline constexpr std::uint32_t kBusTicketItemType = 8;
inline constexpr std::string_view kBusStationFile = "busstation.ini";
// Passes of the weighted random pick before it gives up.
inline constexpr std::uint32_t kRandomPickPasses = 10000;

// Every line of `key` inside `section` of data/glogic/<file>, each split into
// its fields. Names are compared in ASCII letter case; values are split at
// commas, brackets and tabs, each field trimmed and stripped of quotes.
using IniFieldLines = std::vector<std::vector<std::string>>;
Result<IniFieldLines> read_glogic_ini_values(const std::filesystem::path& root, const data::DataKeys& keys,
                                             std::string_view file, std::string_view section, std::string_view key);
// The same over a file's text (after deciphering).
IniFieldLines parse_glogic_ini_values(std::string_view text, std::string_view section, std::string_view key);

// One map of a destination list, in the order the maps first appear.
struct TravelMapGroup {
    std::uint32_t map_id = 0;
    std::string map_name;
};
std::vector<TravelMapGroup> travel_map_groups(const std::vector<TravelDestination>& destinations);
// The indices of the destinations on the chosen map (none past the last map).
std::vector<std::uint64_t> travel_group_destinations(const NpcServiceWindow& w);

// Builds the destination list of the travel file (random mode picks a
// weighted subset seeded by `seed`) or gives the error text.
Result<std::vector<TravelDestination>> build_bus_destinations(const std::filesystem::path& root,
                                                              const data::DataKeys& keys, std::string_view file,
                                                              std::uint32_t seed);
// Installs the destinations of `file` as the travel page, or writes
// "Unable to load travel destinations: <error>" in the status line.
void load_bus_stations(NpcServiceWindow& w, game::GameState& state, std::string_view file);

// The first bag item (in bag order) whose item record is a bus ticket.
const net::ItemRecord* find_bus_ticket(const game::GameState& state);

// The server's answer to a travel request (code 1 accepted: the window closes).
void show_travel_result(NpcServiceWindow& w, game::GameState& state, std::uint32_t code);

}  // namespace vanto::quest
