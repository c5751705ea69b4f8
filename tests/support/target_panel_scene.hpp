#pragma once
// A monster's target panel with twelve status icons, six of them flagged and a
// third of them without an end: the panel's busiest steady frame, shared by its
// heap guard and its benchmark.
#include <vector>

#include "hud/game_overlay.hpp"
#include "ui/draw_list.hpp"

namespace vanto::test {

struct TwelveIconTarget {
    ui::UiRect rect = ui::UiRect::from_xywh(730, 24, 460, 64);
    std::vector<hud::PlacedIcon> placed;
    hud::TargetPanelView view;  // its icons are `placed`: keep the record where it is made
};

void make_twelve_icon_target(TwelveIconTarget& target);

}  // namespace vanto::test
