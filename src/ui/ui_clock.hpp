#pragma once
// The time the animated interface pieces run on. An animation counts seconds
// from the first frame it is drawn; its owner (the state of the screen that
// draws it) keeps the start and hands in the shell clock's time each frame,
// so tests set the time instead of sleeping.
#include <optional>

#include "platform/clock.hpp"

namespace vanto::ui {

class AnimationTime {
public:
    // Seconds since the first call (0 on the first call itself).
    float seconds(platform::SteadyClock::time_point now);
    // The next call starts the count again.
    void restart() { start_.reset(); }

private:
    std::optional<platform::SteadyClock::time_point> start_;
};

}  // namespace vanto::ui
