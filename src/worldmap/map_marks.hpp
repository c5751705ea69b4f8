#pragma once
// The marks of one map view: gates and arrival points, NPCs, checked monsters,
// items on the ground, party members, the own character and the route mark.
// The world map window draws them detailed (with names, monsters, drops and
// the route mark); the minimap widget draws the plain set.
#include <string>
#include <string_view>

#include "ui/draw_list.hpp"
#include "worldmap/world_map_state.hpp"

namespace vanto::ui {
class FontCell;
}

namespace vanto::worldmap {

inline constexpr std::uint32_t kMarkGround = 0xFFFFDA75;
inline constexpr std::uint32_t kMarkParty = 0xFF8FEDAA;
inline constexpr std::uint32_t kMarkArrival = 0xFF6FE3D2;
inline constexpr std::uint32_t kOwnRing = 0xFF458FCA;
inline constexpr std::uint32_t kRouteRing = 0xFFD5B479;
// A mark closer than this to the target's edge is not drawn.
inline constexpr float kMarkEdgeMargin = 6.0f;
// The route mark shows only this many texture pixels away from the character.
inline constexpr float kRouteMarkMinPixels = 18.0f;

// A gate name that says nothing: empty, not 7-bit ASCII, "NoName..." or "GATE_...".
bool is_placeholder_gate_name(std::string_view name);
// The label of an exit gate.
std::string gate_label(const WorldMapView& view, const MapGate& gate);
// The colour of a checked monster's spawn mark by the level gap.
std::uint32_t monster_mark_colour(const WorldMapView& view, std::uint16_t crow_level);

// `target` is the rectangle on screen, `view_rect` the part of the map shown
// (normalised map space). Nothing without minimap information.
void draw_world_map_marks(ui::UiDrawList& list, const WorldMapState& state, const WorldMapView& view,
                          ui::FontCell& fonts, const ui::UiRect& target, const ui::UiRect& view_rect, bool detailed);

}  // namespace vanto::worldmap
