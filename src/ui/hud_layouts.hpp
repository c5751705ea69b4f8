#pragma once
// HUD placements: pure functions of the screen size and a few game-state
// values, called by the HUD pieces when they draw and when they test the
// pointer. The game state reaches them as the small HudInput record its owners
// fill; geometry that belongs to other HUD pieces comes in as values.
#include <array>
#include <cstdint>
#include <span>

#include "ui/draw_list.hpp"

namespace vanto::ui {

inline constexpr std::uint8_t kNoPetOut = 2;

struct HudInput {
    bool touch = false;
    bool minimap_present = false;
    std::uint8_t pet_state = kNoPetOut;
    bool minimap_collapsed = false;
    bool war_notice = false;        // Zurodiv war notice
    bool war_registration = false;  // Zurodiv war registration
    std::uint64_t target_id = 0;    // 0 = none
    UiRect buff_row;                // the HUD's buff icon row
};

// The HUD row height: fixed in the pointer layout, grows with the screen in touch.
float hud_row_height(bool touch, std::uint32_t h);

struct WidePanelLayout {
    int kind = 0;  // 1 wide (buttons beside the slots), 0 buttons above the slots
    UiRect bar;    // wide mode only
    UiPoint first_slot;
    float pitch = 0.0f;
    float slot_size = 0.0f;
    std::array<UiPoint, 6> buttons{};
    float radius = 0.0f;
    float scale = 0.0f;
};
WidePanelLayout compute_wide_panel_scale(std::uint32_t w, std::uint32_t h);

struct RingButton {
    int kind = 0;
    UiPoint centre;
    float radius = 0.0f;
};
struct CompactPanelLayout {
    UiPoint centre;
    float main_radius = 0.0f;
    float second_radius = 0.0f;
    float value = 0.0f;    // 83v
    float value_y = 0.0f;  // H - 106v
    std::array<UiPoint, 10> skills{};
    float skill_radius = 0.0f;
    std::array<RingButton, 6> buttons{};
    float scale = 0.0f;
};
CompactPanelLayout compute_compact_panel_scale(std::uint32_t w, std::uint32_t h);

UiRect auto_hunt_panel_layout(std::uint32_t w);

// The minimap block; kind 2 when the map has no minimap information.
struct SidePanelLayout {
    int kind = 2;  // 0 expanded, 1 collapsed, 2 no minimap
    UiRect menu_button, panel, title_bar, title_button, round_button;
};
SidePanelLayout hud_side_panel_rect(const HudInput& in, std::uint32_t w, std::uint32_t h);

// The battlefield notify button; kind 0 (no rectangle) when neither flag is set.
struct HudBlockLayout {
    int kind = 0;
    UiRect rect;
};
HudBlockLayout hud_block_layout(const HudInput& in, std::uint32_t w, std::uint32_t h);

// The lowest edge of the top-left overlays: the party display's extent bottom
// and, while a target is selected, the bottoms of its player-menu entries.
float hud_overlay_bottom(const HudInput& in, float records_bottom, std::span<const UiRect> target_menu);

}  // namespace vanto::ui
