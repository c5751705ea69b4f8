#pragma once
// Where a HUD element goes once the player's HUD layout has moved it, and the
// four round touch buttons (auto hunt, battle / idle, auto potion, quick chat)
// as the squares around their circles, for the pieces that must keep clear of
// them or mark them.
#include <array>
#include <cstdint>

#include "settings/options_file.hpp"
#include "ui/draw_list.hpp"

namespace vanto::hud {

// HUD elements that layout_hud_panel places from a touch row; 25..32 (the
// panels) also have pointer-layout rows.
inline constexpr std::uint32_t kHudElements = static_cast<std::uint32_t>(settings::kHudElementCount);
inline constexpr std::uint32_t kFirstHudPanel = static_cast<std::uint32_t>(settings::kFirstPcPanel);
inline constexpr std::uint32_t kLastHudPanel = kFirstHudPanel + static_cast<std::uint32_t>(settings::kPcPanelCount) - 1;
// A row counts as placed only with this set word.
inline constexpr std::uint32_t kPlacedRow = 1;

// The element's rectangle: a placed row puts its centre at the row's fractions
// of the screen and scales the default size by the row's scale; any other row
// keeps the default centre and size. The size is capped at the screen and the
// rectangle moved inside it. With `pointer_rows` the panels read their
// pointer-layout rows. An element of 37 or more keeps the default rectangle.
ui::UiRect layout_hud_panel(const settings::HudLayout& layout, std::uint32_t element, const ui::UiRect& default_rect,
                            std::uint32_t screen_w, std::uint32_t screen_h, bool pointer_rows);

// The six quick item slots of the touch layout are HUD elements 15..20; their
// owner gives their places.
inline constexpr std::uint32_t kFirstQuickSlotElement = 15;
inline constexpr std::uint32_t kQuickSlotElements = 6;

// ---- Touch button boxes ----

// HUD elements of the two round action buttons, and which of the touch action
// layout's six round buttons (compute_wide_panel_scale) gives each its default
// place: the two of the right column the action ring leaves free.
inline constexpr std::uint32_t kAutoHuntElement = 33;
inline constexpr std::uint32_t kBattleIdleElement = 34;
inline constexpr std::size_t kAutoHuntDockButton = 4;    // right bottom
inline constexpr std::size_t kBattleIdleDockButton = 5;  // right top

struct RoundButton {
    ui::UiPoint centre;
    float radius = 0;
};

// What the boxes read of the game state: the touch-layout flag, the player's
// own HUD layout when one is stored, and the centres and radii of the
// auto-potion and quick-chat buttons as their HUD pieces place them.
struct TouchButtonSources {
    bool touch_layout = false;
    const settings::HudLayout* own_layout = nullptr;  // none: the default layout
    RoundButton auto_potion;
    RoundButton quick_chat;
};

// The circle a round button takes in its placed rectangle: centred, radius
// half the width (the height does not count).
RoundButton round_button_in(const ui::UiRect& placed);
// The square around a circle.
ui::UiRect round_button_box(const RoundButton& button);

// Auto hunt, battle / idle, auto potion and quick chat, in that order; all
// zeros while the touch layout is off.
std::array<ui::UiRect, 4> touch_button_boxes(const TouchButtonSources& sources, std::uint32_t screen_w,
                                             std::uint32_t screen_h);

}  // namespace vanto::hud
