#pragma once
// The window that shows another player: its geometry and its input step.
// The request, the reply and the figure stay the game's inspect state
// (game::InspectPreview); the window keeps only what it shows of them here
// (tab, scrolls, drag, turn, the tooltip's slot). While open it is modal: the
// frame clears its input after this step, so nothing under it sees a click.
#include <cstdint>
#include <optional>

#include "character/equip_slots.hpp"
#include "ui/draw_list.hpp"
#include "ui/frame_input.hpp"

namespace vanto::game {
struct GameState;
struct InspectPreview;
}  // namespace vanto::game

namespace vanto::net {
struct CharacterInfoRecord;
struct ItemRecord;
}  // namespace vanto::net

namespace vanto::character {

inline constexpr std::uint8_t kInspectPressed = 0;
inline constexpr std::uint8_t kInspectDragging = 1;
inline constexpr std::uint8_t kInspectNoDrag = 2;
inline constexpr std::uint8_t kInspectDragEquipment = 0;
inline constexpr std::uint8_t kInspectDragStats = 1;
inline constexpr std::uint8_t kInspectDragTurn = 10;
inline constexpr float kInspectDragThreshold = 6.0f;  // |dx| + |dy| above it makes a drag
inline constexpr float kInspectWheelStep = 40.0f;
inline constexpr float kInspectEquipmentHeight = 500.0f;  // the equipment column's least virtual height
inline constexpr float kInspectStatsHeight = 640.0f;

// What the window shows of the inspect state.
struct InspectView {
    std::optional<std::uint64_t> selected_slot;  // the slot whose tooltip is open
    std::uint64_t tab = 0;                       // compact layout: 0 Equipment, 1 Stats
    float equipment_scroll = 0, stats_scroll = 0;
    float pointer_x = 0, pointer_y = 0;
    std::uint8_t drag_target = kInspectDragEquipment;
    float press_x = 0, press_y = 0, drag_start = 0;
    std::uint8_t drag_state = kInspectNoDrag;
    float yaw = 0;  // the figure's turn
    // Whether the window was open and which profile it showed at the last
    // step: an opening starts the view afresh, a new profile closes the
    // tooltip.
    bool was_open = false;
    const net::CharacterInfoRecord* profile = nullptr;
};

// The profile the full panel shows: none while none has come or it is private.
const net::CharacterInfoRecord* shown_profile(const game::InspectPreview& in);
// Brings the view in line with the inspect state (a new opening, a new
// profile, a closed window).
void follow_inspect_state(InspectView& view, const game::InspectPreview& in);

// The panel for a screen of W x H: the small one (no profile, or a private
// one) or the full one with its columns.
struct InspectLayout {
    bool full = false;
    bool compact = false;  // full panel narrower than 640: one column at a time
    float x = 0, y = 0, w = 0, h = 0;
    float mw = 0;  // the equipment column's width
    ui::UiRect panel, close;
    ui::UiRect equipment_column, stats_column;  // on screen, not scrolled
    ui::UiRect equipment_tab, stats_tab;        // compact layout only
    bool equipment_shown = false, stats_shown = false;
};
InspectLayout inspect_layout(float W, float H, bool full, std::uint64_t tab);
// The equipment column as scrolled: top y + 52 - scroll, height max(h - 62, 500).
ui::UiRect scrolled_equipment_column(const InspectLayout& L, float scroll);
// The figure's box in the scrolled column.
ui::UiRect inspect_preview_box(const InspectLayout& L, float scroll);
float equipment_scroll_limit(const InspectLayout& L);
float stats_scroll_limit(const InspectLayout& L);
// The slots of the scrolled column, with the own character's switches.
void layout_inspect_slots(const game::GameState& state, const InspectLayout& L, float scroll, SlotPlaces& out);
// The profile's item in a slot; none for an empty slot (item id 0xFFFFFFFF).
const net::ItemRecord* inspect_item(const net::CharacterInfoRecord& profile, std::uint64_t slot);

// The frame's input step: true when the window was open at its start.
bool handle_inspect_window_input(game::GameState& state, InspectView& view, const ui::FrameInput& input,
                                 std::uint32_t width, std::uint32_t height, SlotPlaces& scratch);

}  // namespace vanto::character
