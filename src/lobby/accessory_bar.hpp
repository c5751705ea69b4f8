#pragma once
// The touch keyboard's accessory bar: while the system keyboard is open for an
// edit box of the pre-game pages that no form sheet serves, a bar above the
// keyboard repeats the field's name and text and offers Done; where no bar
// applies a Hide keyboard button sits at the top right.
#include <optional>

#include "lobby/outer_stage.hpp"
#include "lobby/touch_login.hpp"
#include "ui/draw_list.hpp"

namespace vanto::lobby {

inline constexpr float kAccessoryBarHeight = 52.0f;

// The bar for this frame, if one applies.
std::optional<ui::UiRect> touch_input_bar_rect(const OuterStage& stage, const TouchEntry& entry);
// The button a touch may hit this frame: Done on the bar, else Hide keyboard.
// None when neither is shown (no touch, keyboard closed, a form open).
std::optional<ui::UiRect> keyboard_button_rect(const OuterStage& stage, const TouchEntry& entry);
// Whether the bar or the Hide keyboard button is drawn at all.
bool keyboard_buttons_shown(const OuterStage& stage, const TouchEntry& entry);
void draw_accessory_bar(OuterStage& stage, const TouchEntry& entry, ui::UiDrawList& list);

}  // namespace vanto::lobby
