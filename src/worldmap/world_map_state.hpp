#pragma once
// The world map's records: the map-view state the game stage holds, the
// minimap information of the current map, the wear-preview state, and the
// narrow view of the game that the map windows read, with the hand-offs to the
// features that own movement, windows, clubs, item tooltips and the HUD
// figures. Whoever owns a value fills its field; a hand-off left empty does
// nothing (or answers "none").
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "land/level.hpp"
#include "land/maps_list.hpp"
#include "math/math.hpp"
#include "rules/crows.hpp"
#include "rules/items.hpp"
#include "ui/cfg.hpp"
#include "ui/draw_list.hpp"
#include "ui/dynamic_image.hpp"
#include "ui/hud_layouts.hpp"

namespace vanto::data {
struct DataKeys;
struct TextureIndex;
}
namespace vanto::land {
struct NavigationMesh;
}
namespace vanto::platform {
class DeviceStatusMonitor;
}
namespace vanto::settings {
struct HudSettings;
}

namespace vanto::worldmap {

using SteadyInstant = std::chrono::steady_clock::time_point;

// Where a map's world rectangle lies in its minimap picture.
struct MinimapInfo {
    std::string texture;  // the picture, as the file names it
    float origin_x = 0, origin_z = 0;
    float size_x = 0, size_z = 0;
    ui::UiRect uv_rect;                 // the map's rectangle in texture coordinates
    float pixel_width = 0, pixel_height = 0;  // the same in texture pixels
};

struct MapUv {
    float u = 0, v = 0;
};

inline constexpr float kZoomMin = 1.0f;
inline constexpr float kZoomMax = 6.0f;
inline constexpr std::uint8_t kDragPressed = 0;
inline constexpr std::uint8_t kDragging = 1;
inline constexpr std::uint8_t kDragIdle = 2;

// The world map's and the minimap widget's part of the game-stage state.
struct WorldMapState {
    std::optional<SteadyInstant> owner_badge_tapped_at;
    std::vector<land::SpawnPoint> spawn_points;
    std::vector<std::uint32_t> drop_items;
    std::optional<MinimapInfo> minimap;
    std::uint32_t pinch_active = 0;
    float pinch_distance = 0;
    std::uint32_t route_mark_set = 0;
    MapUv route_mark_uv;
    math::Vec3 route_mark_point;
    std::optional<std::uint32_t> selected_monster;
    std::optional<std::uint32_t> selected_drop;
    MapUv view_centre{0.5f, 0.5f};
    std::uint64_t monster_page = 0;
    std::uint64_t drop_page = 0;
    std::set<std::uint32_t> checked_monsters;
    bool show_npcs_and_gates = true;
    bool show_monsters = true;
    bool show_ground_drops = true;
    bool show_party_members = true;
    ui::UiPoint drag_start_cursor;
    MapUv drag_start_centre;
    std::uint8_t drag_state = kDragIdle;
    float zoom = 1.0f;
    bool open = false;
    std::uint8_t panel_tab = 0;  // 0 "Display", 1 "Monsters"
    bool drop_popup_open = false;
    bool minimap_pressed = false;
    bool panel_shown = true;
};

// The wear preview's state: the item windows open and turn it, the off-screen
// renderer draws its picture; the panel only reads it.
inline constexpr std::uint32_t kWearPreviewLoading = 2;
inline constexpr std::uint32_t kEmptySlotItem = 0xFFFFFFFFu;

struct PreviewLook {
    // One item id per equipment slot number; kEmptySlotItem is an empty slot.
    std::vector<std::uint32_t> equipment;
};

struct WearPreviewState {
    bool open = false;
    std::uint32_t item_id = 0;
    std::uint32_t render_state = kWearPreviewLoading;
    std::optional<PreviewLook> look;
};

// ---- The game as the map windows see it ----

// A gate of the current level: bit 0 of `flags` an arrival point, bit 1 an exit gate.
struct MapGate {
    std::string name;
    math::Vec3 corner_a, corner_b;
    std::uint32_t flags = 0;
    land::MapId destination;
};

// A monster or NPC present in the field.
struct FieldCrow {
    std::uint32_t crow_id = 0;
    std::uint32_t kind = 0;  // 1 NPC, 2 monster
    bool defeated = false;
    math::Vec3 position;
};

struct PlayerInSight {
    std::uint32_t id = 0;
    std::string name;
    math::Vec3 position;
};

// A row of the party table.
struct PartyPlace {
    std::uint32_t member_id = 0;
    land::MapId map_id;
    std::uint32_t position_known = 0;  // 1: the position is current
    math::Vec3 position;
};

// An item tooltip as the items feature builds it: measured and drawn at a scale.
struct ItemTooltip {
    std::function<ui::UiPoint(float scale)> measure;  // width, height
    std::function<void(ui::UiDrawList&, float x, float y, float scale)> draw;
};

struct WorldMapHandoffs {
    // Stops an attack, drops the queued skill action and asks to walk to the
    // ground point; gives the movement target the character now holds when its
    // action state and the interaction lock were free, else none.
    std::function<std::optional<math::Vec3>(math::Vec3 ground)> walk_to_point;
    // Closes the in-game windows (the touch layout also drops the path).
    std::function<void()> close_game_windows;
    // The tooltip of an item with no random options; none when it has no lines.
    std::function<std::optional<ItemTooltip>(std::uint32_t item_id)> item_tooltip;
};

struct WorldMapView {
    // The own character.
    std::uint32_t own_id = 0;
    math::Vec3 position;
    std::uint16_t own_level = 0;
    std::uint32_t own_class_bit = 0;
    std::uint32_t user_level = 0;  // 20 and above: a GM account
    land::MapId map_id;
    std::optional<math::Vec3> movement_target;
    bool touch_layout = false;

    // The current map and the rule tables.
    std::filesystem::path client_root;  // generated-item files are read under it
    const data::DataKeys* data_keys = nullptr;  // the shell's keys; none: nothing enciphered is read
    const land::MapList* maps = nullptr;
    std::string loaded_map_name;
    const land::NavigationMesh* navmesh = nullptr;
    const rules::CrowTable* crows = nullptr;
    const rules::ItemTable* items = nullptr;
    std::span<const float> exp_rate_table;  // fEXP_RATE_TABLE, index = level gap + 30
    std::span<const MapGate> gates;
    std::span<const FieldCrow> field_crows;
    std::span<const math::Vec3> ground_items;
    std::span<const std::uint32_t> party_ids;
    std::span<const PlayerInSight> players;
    std::span<const PartyPlace> party_table;

    // Interface.
    const ui::UiConfig* ui_config = nullptr;
    ui::HudInput hud;  // the HUD's own values; the minimap fields are filled here
    settings::HudSettings* hud_settings = nullptr;  // MiniMapSmall, the HUD layout, the options file
    bool* screenshot_requested = nullptr;

    // Region owner (clubs).
    std::int32_t region_owner_club = 0;
    std::string region_owner_name;
    const ui::ClubBadgeRegistry* club_badges = nullptr;

    // HUD figures.
    std::uint32_t frames_per_second = 0;
    float hud_clock = 0;
    std::optional<std::uint32_t> round_trip_ms;
    platform::DeviceStatusMonitor* device_status = nullptr;
    float elapsed_seconds = 0;  // drives scrolling texts
    SteadyInstant now{};

    WorldMapHandoffs handoffs;
};

}  // namespace vanto::worldmap
