#pragma once
// The touch HUD of the touch layout: where its controls stand (the default
// ring of the action panel, moved and sized by the player's HUD layout) and
// how they are drawn. It only draws; the presses are the skill bar's input
// and the world tap's. Of its controls the change-target button is drawn so
// far; the joystick, the skill ring and the other buttons come with the skill
// bar's input.
#include <cstdint>
#include <string_view>

#include "game/game_state.hpp"
#include "hud/hud_panel.hpp"
#include "settings/options_file.hpp"
#include "skill/skillui/state.hpp"
#include "ui/draw_list.hpp"
#include "ui/font.hpp"

namespace vanto::skill {

// The HUD layout panel the change-target button is placed by.
inline constexpr std::uint32_t kChangeTargetPanel = 11;
// Its look: cell 8 of the flat button strip, no label.
inline constexpr std::uint32_t kChangeTargetIcon = 8;
inline constexpr std::uint32_t kFlatIconColour = 0xF2FFFFFFu;
inline constexpr std::uint32_t kFlatLabelColour = 0xFFF0F0F0u;
inline constexpr std::string_view kFlatButtonImage = "@hud-flat.png";

// The change-target button's circle: its place in the default ring, put on
// panel 11 of `layout` (none: where the ring puts it).
hud::RoundButton change_target_button(const settings::HudLayout* layout, std::uint32_t w, std::uint32_t h);

// One flat round button: icon cell `icon` of the ten-cell strip, 1.95 x size
// across (0.88 of that while pressed), tinted `icon_colour`. With a label the
// icon rises 0.26 x size and the label stands under it.
void draw_flat_hud_button(ui::UiDrawList& list, ui::FontCell& fonts, std::uint32_t icon, float x, float y, float size,
                          std::string_view label, std::uint32_t icon_colour, std::uint32_t label_colour, bool pressed);

// The touch HUD on a w x h interface, placed by `layout` (the layout editor's
// copy while it runs, else the saved one); nothing on the desktop layout.
void draw_touch_hud(ui::UiDrawList& list, ui::FontCell& fonts, const SkillUiState& ui, const game::GameState& state,
                    const settings::HudLayout* layout, std::uint32_t w, std::uint32_t h);

}  // namespace vanto::skill
