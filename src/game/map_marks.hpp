#pragma once
// The own character's two saved map marks as short texts: the recall mark (a
// map and a position) and the respawn mark (a map and one of its gates) read
// as a map name with the grid cell in parentheses, or "Not saved". The item
// tooltip shows them for the items that use a saved location.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "game/status_state.hpp"
#include "land/maps_list.hpp"
#include "math/math.hpp"
#include "net/join_wire.hpp"

namespace vanto::game {

struct GameState;

inline constexpr std::string_view kMarkNotSaved = "Not saved";
// A grid cell of the mark texts is this many world units.
inline constexpr float kMarkCellUnits = 50.0f;

// The map's name with the grid cell of the position, the name alone when no
// position is given or the map has no minimap information, "Map {low}/{high}"
// for a map the list lacks.
std::string describe_map_location(const MapMarkSource& source, const land::MapList& maps, std::uint32_t map_id,
                                  std::optional<math::Vec3> position);

// (recall text, respawn text).
std::array<std::string, 2> build_map_mark_texts(const MapMarkSource& source, const land::MapList& maps,
                                                const net::JoinRecord::MapMarks& marks);

// Rebuilds the state's texts from its join record's marks ("Not saved" twice
// without a record).
void rebuild_map_mark_texts(GameState& state);

}  // namespace vanto::game
