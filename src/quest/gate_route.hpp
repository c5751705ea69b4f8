#pragma once
// Route search across maps: breadth-first over the maps of the quest map
// index, joined by their gates that lead out (flag bit 2). The fewest gates
// win; among equally short routes the first found (queue order, then each
// map's gate order). Runs on the main thread against the published index.
#include <cstdint>
#include <optional>

#include "land/maps_list.hpp"
#include "land/subrec_world.hpp"
#include "quest/map_index.hpp"

namespace vanto::quest {

// A gate leads out of its map (and counts for routes and for standing in it).
inline constexpr std::uint32_t kGateLeadsOut = 0x02;

struct GateRoute {
    land::LandGate first_gate;  // the gate to take on the start map
    std::uint64_t hops = 0;     // gates from the start map to the target
    land::MapId target;
};

// None from a map to itself, and when no gate chain reaches `to`. A map the
// index does not hold can be reached but leads nowhere.
std::optional<GateRoute> find_gate_route(const QuestMapIndex& index, land::MapId from, land::MapId to);

}  // namespace vanto::quest
