#pragma once
// Steps 2 to 4 of the battlefield HUD pass: the Capture the Flag panel, the
// School Wars panel, then the Zurodiv Wars tower panel (while in that
// battle), its gauges and its capture banner, each testing its own condition.
#include "battle/panel_view.hpp"

namespace vanto::battle {

void draw_match_panels(const PanelView& v, ui::UiDrawList& list);

}  // namespace vanto::battle
