#include "hud/gestures.hpp"

namespace vanto::hud {

void GestureReset::cancel_pointer_gestures(bool touch_layout) const {
    for (const Reset& r : resets_) r();
    if (!touch_layout) return;
    for (const Reset& r : touch_resets_) r();
}

}  // namespace vanto::hud
