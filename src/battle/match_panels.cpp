#include "battle/match_panels.hpp"

#include "battle/ctf_panel.hpp"
#include "battle/schoolwars_panel.hpp"
#include "battle/zurodiv_hud.hpp"

namespace vanto::battle {

void draw_match_panels(const PanelView& v, ui::UiDrawList& list) {
    draw_ctf_match_panel(v, list);
    draw_schoolwars_match_panel(v, list);
    if (v.battle.flags.zurodiv_in_battle != 0) draw_zurodiv_tower_panel(v, list);
    draw_tower_gauges(v, list);
    draw_tower_capture_banner(v, list);
}

}  // namespace vanto::battle
