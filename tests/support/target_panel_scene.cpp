#include "support/target_panel_scene.hpp"

#include <limits>

namespace vanto::test {

void make_twelve_icon_target(TwelveIconTarget& t) {
    std::vector<hud::TargetIcon> icons(12);
    for (std::size_t i = 0; i < icons.size(); ++i) {
        icons[i].status_flag = i < 6 ? 1 : 0;
        icons[i].status_kind = static_cast<std::uint32_t>(i % 8 + 1);
        icons[i].remaining = i % 3 == 0 ? std::numeric_limits<float>::infinity() : 2.0f + static_cast<float>(i);
        icons[i].fraction = 0.5f;
    }
    std::size_t hidden = 0;
    hud::place_target_icons(t.rect, false, false, icons, t.placed, hidden);
    t.view = hud::TargetPanelView{};
    t.view.kind = hud::kTargetMonster;
    t.view.level = 42;
    t.view.name = "Grey Wolf of the Northern Ridge";
    t.view.hp = 1234;
    t.view.hp_max = 5000;
    t.view.trail = 0.4f;
    t.view.icons = t.placed;
    t.view.hidden_icons = hidden;
}

}  // namespace vanto::test
