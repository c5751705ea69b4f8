#include "ui/list_drag.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace vanto::ui {

void arm_list_drag(ListDrag& d, float y, float scroll) {
    d.start_y = y;
    d.start_scroll = scroll;
    d.phase = ListDragPhase::armed;
}

void follow_list_drag(ListDrag& d, float y, float& scroll, float most) {
    if (d.phase == ListDragPhase::idle) return;
    if (std::fabs(y - d.start_y) > kListDragSlack) d.phase = ListDragPhase::dragging;
    if (d.phase == ListDragPhase::dragging) scroll = std::clamp(d.start_scroll + d.start_y - y, 0.0f, most);
}

ListDragPhase end_list_drag(ListDrag& d) { return std::exchange(d.phase, ListDragPhase::idle); }

}  // namespace vanto::ui
