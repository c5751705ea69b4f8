#include "ui/ui_clock.hpp"

namespace vanto::ui {

float AnimationTime::seconds(platform::SteadyClock::time_point now) {
    if (!start_) start_ = now;
    const auto elapsed = std::chrono::duration_cast<std::chrono::nanoseconds>(now - *start_).count();
    // Whole seconds plus the nanoseconds, as the scroller's cycle expects.
    return static_cast<float>(elapsed / 1'000'000'000) + static_cast<float>(elapsed % 1'000'000'000) / 1e9f;
}

}  // namespace vanto::ui
