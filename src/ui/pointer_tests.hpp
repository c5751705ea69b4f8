#pragma once
// The click tests the in-game windows share, over the window's one click
// record (ui::ClickRecord): a button is clicked when the release and the press
// that began the gesture both lie on it, edges included. The window families
// differ in their gate flags, in whether a button of no width can be clicked
// and in whether a gesture without a recorded press counts.
#include <cstddef>
#include <optional>

#include "ui/draw_list.hpp"
#include "ui/window_buttons.hpp"

namespace vanto::ui {

// Quest window buttons: shown (`enabled`) and not held back by a window state
// (`blocked`); a button of no width is never clicked; a release without a
// recorded press counts.
bool quest_button_clicked(const ClickRecord& click, bool enabled, bool blocked, const UiRect& rect);
// Battlefield registration buttons: the same without the blocking state.
bool battlefield_button_clicked(const ClickRecord& click, bool enabled, const UiRect& rect);
// Style-card buttons: any rectangle, but the press must be recorded on it.
bool style_card_button_clicked(const ClickRecord& click, bool enabled, const UiRect& rect);
// GM tool buttons: as the style card's, gated by the tool's blocking state.
bool gm_tool_button_clicked(const ClickRecord& click, bool blocked, const UiRect& rect);

// The GM tool's command list: rows 40 px high, 44 px apart, one per command.
inline constexpr float kGmCommandRowPitch = 44;
inline constexpr float kGmCommandRowHeight = 40;
inline constexpr std::size_t kGmCommandRows = 46;

// The command row clicked in the list `area` scrolled by `scroll` pixels. Only
// a row fully shown (one pixel of slack at the top and the bottom) can be
// clicked, and only with the press recorded on the same row.
std::optional<std::size_t> gm_command_row_clicked(const ClickRecord& click, const UiRect& area, float scroll,
                                                  bool blocked, std::size_t rows = kGmCommandRows);

}  // namespace vanto::ui
