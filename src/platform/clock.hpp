#pragma once
// The one clock that behaviour depends on. The shell creates it and lends it
// to whatever needs the time (the network session, the pages, the interface's
// animations, the graphics report, the frame), so a test holds the time still
// and moves it by hand instead of sleeping.
#include <chrono>
#include <optional>

namespace vanto::platform {

using SteadyClock = std::chrono::steady_clock;
using WallClock = std::chrono::system_clock;

class Clock {
public:
    // Follows the system's steady and wall clocks until a time is set.
    Clock() = default;

    // Steady time: time-outs, frame times, animations.
    SteadyClock::time_point now() const { return steady_ ? *steady_ : SteadyClock::now(); }
    // Wall time: what a player reads (picture names, check numbers).
    WallClock::time_point wall_now() const { return wall_ ? *wall_ : WallClock::now(); }

    // Holds the steady time at `t` from now on; advance moves it on.
    void set(SteadyClock::time_point t) { steady_ = t; }
    void advance(SteadyClock::duration d) { steady_ = now() + d; }
    // Holds the wall time at `t`; advance_wall moves it on.
    void set_wall(WallClock::time_point t) { wall_ = t; }
    void advance_wall(WallClock::duration d) { wall_ = wall_now() + d; }

private:
    std::optional<SteadyClock::time_point> steady_;
    std::optional<WallClock::time_point> wall_;
};

// The system's time, for what runs without a shell to lend it a clock.
inline const Clock& system_clock() {
    static const Clock clock;
    return clock;
}

}  // namespace vanto::platform
