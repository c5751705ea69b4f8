#pragma once
// The item tooltip on its own panel, for windows that place it themselves.
#include "inven/inven.hpp"

namespace vanto::inven {

// The tooltip on its panel at (x, y): measured, the backdrop painted
// (kTooltipFill / kTooltipBorder) and the lines drawn, with the caller's
// layout storage; returns the panel's rectangle (empty without fonts).
ui::UiRect draw_item_tooltip_panel(const ItemTooltip& tooltip, const game::GameState& state, const TooltipUi& ui,
                                   ui::UiDrawList& cmds, float x, float y, float scale, TooltipLayout& scratch);

}  // namespace vanto::inven
