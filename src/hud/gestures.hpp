#pragma once
// The one reset of every pointer and touch gesture in progress. Whenever the
// screen changes under the player's hands (the game menu opens or closes, the
// character dies, the map changes, the connection is lost ...) any subsystem
// fires it, and every owner of a press, drag, pinch or joystick value puts
// that value back to idle. It closes no window itself.
#include <functional>
#include <utility>
#include <vector>

namespace vanto::hud {

class GestureReset {
public:
    using Reset = std::function<void()>;
    // A reset that runs on every call, in registration order (touch routing,
    // the world pointer values, the skill bar's interaction state).
    void on_reset(Reset reset) { resets_.push_back(std::move(reset)); }
    // A step that runs after the resets on the touch layout only (the own
    // character's walk along its path ends there).
    void on_touch_reset(Reset reset) { touch_resets_.push_back(std::move(reset)); }

    // Calling it twice in a row has the effect of one call; every owner's
    // reset is written so.
    void cancel_pointer_gestures(bool touch_layout) const;

private:
    std::vector<Reset> resets_;
    std::vector<Reset> touch_resets_;
};

// The touch layout's walk step over its owner's values: stop pending gains
// whether a walk was under way, the path is emptied (its storage kept) and
// the moving flag cleared.
template <class Path, class Flag, class Moving>
void end_touch_walk(Path& path, Flag& stop_pending, Moving& moving) {
    stop_pending = static_cast<Flag>(stop_pending | static_cast<Flag>(!path.empty()));
    path.clear();
    moving = 0;
}

}  // namespace vanto::hud
