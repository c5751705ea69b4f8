#pragma once
// The world map window: a full-window view of the current map's picture with
// its marks, title, coordinates, two chips, a close button, the side panel
// ("Display" filters, the monster list and the drop grid), a hint line and the
// item-details popup. This module owns the window's geometry, all of its input
// (open and close, chips, panel, pan and zoom by drag, wheel and pinch, the
// click that walks there or, for GM accounts, asks the server to move there)
// and its drawing. While the window is closed the same entry points serve the
// minimap widget.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "ui/draw_list.hpp"
#include "ui/frame_input.hpp"
#include "worldmap/world_map_state.hpp"

namespace vanto::net {
struct NetSession;
}
namespace vanto::ui {
class FontCell;
}

namespace vanto::worldmap {

// DirectInput scan codes.
using platform::kKeyEscape;
using platform::kKeyM;
// The GM move request and the user level that may send it.
inline constexpr std::uint32_t kGmMapMoveType = 3836;
inline constexpr std::uint32_t kGmMapMoveSize = 20;
inline constexpr std::uint32_t kGmUserLevel = 20;
// Manhattan pixels a press must move to become a drag.
inline constexpr float kDragThreshold = 7.0f;
inline constexpr float kWheelZoomIn = 1.22f;
inline constexpr float kWheelZoomOut = 0.82f;
// A pinch whose previous distance is this or less only records the distance.
inline constexpr float kPinchMinDistance = 5.0f;
inline constexpr float kRowPitch = 34.0f;
inline constexpr std::uint64_t kMaxMonsterRows = 13;

struct WorldMapLayout {
    ui::UiRect screen, map_rect, panel_inner, panel, close_button, monsters_chip, panel_chip;
    std::uint64_t drop_columns = 5;
    std::uint64_t drop_rows = 1;
    std::uint64_t monster_rows = 1;
    float drop_cell = 0;
    bool panel_shown = false;
};

WorldMapLayout world_map_layout(float w, float h, std::size_t monster_count, bool panel_shown);
// The point lies on the shown panel, the close button or a chip.
bool world_map_ui_hit(const WorldMapLayout& layout, ui::UiPoint p);
// The monster row under the point, and whether it is on the row's check box.
struct MonsterRowHit {
    std::uint64_t row = 0;
    bool check_box = false;
};
std::optional<MonsterRowHit> monster_row_at(const WorldMapLayout& layout, ui::UiPoint p);
std::optional<std::uint64_t> drop_cell_at(const WorldMapLayout& layout, ui::UiPoint p);
ui::UiRect drop_page_button_rect(const WorldMapLayout& layout, bool next);
ui::UiRect monster_page_button_rect(const WorldMapLayout& layout, bool next);

// The part of the map shown: fractions (w/s)/zoom and (h/s)/zoom around the centre.
ui::UiRect world_map_view_rect(const WorldMapState& state, const ui::UiRect& map_rect);

void clamp_world_map_view(WorldMapState& state, float map_w, float map_h);
void open_world_map(WorldMapState& state, const WorldMapView& view, float w, float h);
void handle_world_map_panel_input(WorldMapState& state, const WorldMapView& view, const ui::FrameInput& input,
                                  const WorldMapLayout& layout, std::span<const std::uint32_t> monsters);
// The frame's input on the window, or on the minimap widget while it is closed
// (then `input` is minimap_frame_input's copy); whether the map took the pointer.
bool update_world_map_window(WorldMapState& state, const WorldMapView& view, net::NetSession& session,
                             const ui::FrameInput& input, std::uint32_t w, std::uint32_t h, bool pointer_taken);
// Asks the server to move the GM character to the map point of world (x, z).
// Only the user level is checked here: the server must check the right itself.
// Offline it counts as sent though nothing goes out.
bool send_gm_map_move(const WorldMapState& state, const WorldMapView& view, net::NetSession& session, float x, float z);

// The map view's commands: nothing without minimap information, the window
// when open, else the minimap widget.
ui::UiDrawList draw_world_map_window(const WorldMapState& state, const WorldMapView& view, ui::FontCell& fonts,
                                     std::uint32_t w, std::uint32_t h, ui::UiPoint pointer);

}  // namespace vanto::worldmap
