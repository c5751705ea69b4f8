#pragma once
// The minimap: each map's data/map/<level stem>.mmp names the map's picture and
// where the map's world rectangle lies in it; the coordinate chain between
// world, map and picture; the view reset on map entry; and the HUD widget that
// shows the part of the picture around the character with its header, collapse
// toggle and status row.
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/draw_list.hpp"
#include "ui/frame_input.hpp"
#include "ui/hud_layouts.hpp"
#include "worldmap/world_map_state.hpp"

namespace vanto::ui {
class FontCell;
}

namespace vanto::worldmap {

// A map coordinate shown to players is a whole cell of this many world units.
inline constexpr float kMapCellUnits = 50.0f;

// The client data the minimap reads: the root, its texture index and the
// shell's data keys (none: nothing enciphered is read).
struct MinimapSource {
    std::filesystem::path root;
    const data::TextureIndex* textures = nullptr;
    const data::DataKeys* keys = nullptr;
};

// The minimap information of the map whose level file is `level_file`; none when
// the name has no '.', the file is missing, a value is missing or not finite, a
// size is not above 0, or the texture index does not know the picture.
std::optional<MinimapInfo> load_minimap_info(const MinimapSource& source, std::string_view level_file);
// The same over the file's bytes (enciphered or plain).
std::optional<MinimapInfo> parse_minimap_info(std::span<const std::uint8_t> bytes, const data::TextureIndex* textures,
                                              const data::DataKeys* keys = nullptr);

// Map entry: the new map's information and spawn points; the view, zoom, route
// mark, selection and checked monsters are reset, the Display flags, the tab,
// the panel flag and the badge tap are kept.
void reset_minimap_view(WorldMapState& state, const MinimapSource& source, std::string_view level_file,
                        std::vector<land::SpawnPoint> spawn_points);

// World (x, z) to normalised map space (u east, v down the screen) and back.
MapUv world_to_map(const MinimapInfo& info, float x, float z);
math::Vec3 map_to_world(const MinimapInfo& info, MapUv p, float y);
// A normalised map point to a texture coordinate of the picture.
ui::UiPoint map_to_texture(const MinimapInfo& info, MapUv p);

// Whole cells from the origin, truncated toward zero (NaN 0, saturating).
struct MapCell {
    std::int32_t x = 0, z = 0;
};
MapCell map_cell_of(const MinimapInfo& info, float x, float z);
// "{x}, {z}" of the own character's cell.
ui::DrawString map_coordinate_text(const MinimapInfo& info, float x, float z);
// The map-list name of the current map, else the loaded map's name.
// A view into the map list or the view, valid while they are.
std::string_view map_title(const WorldMapView& view);

// The widget placement of `hud_side_panel_rect` for the view's HUD values, the
// minimap information and the MiniMapSmall option.
ui::SidePanelLayout minimap_widget_layout(const WorldMapState& state, const WorldMapView& view, std::uint32_t w,
                                          std::uint32_t h);
// A pointer in the placed minimap's coordinates back in the widget's own, when the
// player's HUD layout moved or scaled the minimap (HUD panel 27).
ui::UiPoint minimap_pointer(const WorldMapView& view, const ui::UiRect& panel, ui::UiPoint pointer, std::uint32_t w,
                            std::uint32_t h);
// A copy of the frame input with the pointer and touches mapped as above: what
// the world map controller takes while the window is closed.
ui::FrameInput minimap_frame_input(const WorldMapState& state, const WorldMapView& view, const ui::FrameInput& input,
                                   std::uint32_t w, std::uint32_t h);

// The minimap widget's draw commands, appended; `pointer` is the frame's pointer.
void draw_minimap_widget(ui::UiDrawList& list, const WorldMapState& state, const WorldMapView& view,
                         ui::FontCell& fonts, std::uint32_t w, std::uint32_t h, ui::UiPoint pointer);

// The status row is drawn every frame: its items and their icons are held in
// place, at most N of them.
template <class T, std::size_t N>
struct FixedList {
    std::array<T, N> slots{};
    std::size_t count = 0;

    // Past N the item is left out.
    void push_back(T item) {
        if (count < N) slots[count++] = std::move(item);
    }
    std::size_t size() const { return count; }
    bool empty() const { return count == 0; }
    const T* begin() const { return slots.data(); }
    const T* end() const { return slots.data() + count; }
    const T& operator[](std::size_t i) const { return slots[i]; }
};

// One item of the status row: icons (at most the network's bars and its
// generation), texts, colour.
struct StatusIcon {
    std::string_view sprite;
    ui::UiRect uv;
    float size = 0;
};
struct StatusItem {
    FixedList<StatusIcon, 2> icons;
    std::optional<ui::DrawString> long_text;
    std::optional<ui::DrawString> compact_text;
    std::uint32_t colour = 0;
};
// Frame rate, network, and the battery when its state calls for one.
inline constexpr std::size_t kMaxStatusItems = 3;
using StatusItems = FixedList<StatusItem, kMaxStatusItems>;
StatusItems minimap_status_items(const WorldMapView& view);
// Signal bars for a round trip: 3 under 81 ms, 2 under 151, 1 under 301, else 0.
int signal_bars(std::optional<std::uint32_t> round_trip_ms);

}  // namespace vanto::worldmap
