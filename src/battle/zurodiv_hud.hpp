#pragma once
// The Zurodiv Wars HUD: the tower panel centred at the top of the screen,
// the three capture gauges over a targeted tower, and the banner under the
// panel for four seconds after a tower changes hands.
#include <array>
#include <cstdint>

#include "battle/panel_view.hpp"

namespace vanto::battle {

// A tower's capture progress of schools 0, 1 and 2 (percent), read from its
// player record's two extra values as three f32s.
std::array<float, 3> tower_progress(const ZurodivPlayer& tower);

// The panel's place: its scale g, left and top (the banner sits under it).
struct ZurodivPanelPlace {
    float g = 1;
    float left = 0;
    float top = 0;
};
ZurodivPanelPlace zurodiv_panel_place(const PanelView& v);

void draw_zurodiv_tower_panel(const PanelView& v, ui::UiDrawList& list);
void draw_tower_gauges(const PanelView& v, ui::UiDrawList& list);
void draw_tower_capture_banner(const PanelView& v, ui::UiDrawList& list);

}  // namespace vanto::battle
