#pragma once
// What the map windows read of the game stage: the own character, the map,
// the actors in the field and the rule tables, refilled each frame into lists
// the caller keeps (so a steady frame allocates nothing), and the map's own
// part of a map change.
#include <vector>

#include "math/math.hpp"
#include "worldmap/world_map_state.hpp"

namespace vanto::game {

struct GameState;

// The lists a view points into; kept by the caller from frame to frame.
struct WorldMapLists {
    std::vector<worldmap::MapGate> gates;
    std::vector<worldmap::FieldCrow> field_crows;
    std::vector<math::Vec3> ground_items;
    std::vector<worldmap::PlayerInSight> players;
};

// The game's fields of the view: own character, current map, tables, actors
// in the field, the round trip and the clock. The interface fields, the HUD
// figures and the hand-offs are the caller's.
void fill_world_map_view(const GameState& state, WorldMapLists& lists, worldmap::WorldMapView& view);

// A new map is in place: the minimap view starts over on the new map's picture
// and spawn points (none when the map list does not know the map).
void reset_world_map_view(GameState& state);

}  // namespace vanto::game
