#include "ui/ui_clock.hpp"

#include <optional>

namespace vanto::ui {

namespace clock_detail {

const platform::Clock* g_clock = nullptr;
std::optional<std::chrono::steady_clock::time_point> g_marquee_start;
std::optional<std::chrono::steady_clock::time_point> g_spinner_start;

std::chrono::steady_clock::time_point now() { return (g_clock ? *g_clock : platform::system_clock()).now(); }

float since(std::optional<std::chrono::steady_clock::time_point>& start) {
    const auto t = now();
    if (!start) start = t;
    const auto elapsed = std::chrono::duration_cast<std::chrono::nanoseconds>(t - *start).count();
    // Whole seconds plus the nanoseconds, as the scroller's cycle expects.
    return static_cast<float>(elapsed / 1'000'000'000) + static_cast<float>(elapsed % 1'000'000'000) / 1e9f;
}

}  // namespace clock_detail

void set_ui_clock(const platform::Clock* clock) {
    clock_detail::g_clock = clock;
    clock_detail::g_marquee_start.reset();
    clock_detail::g_spinner_start.reset();
}

void release_ui_clock(const platform::Clock* clock) {
    if (clock_detail::g_clock == clock) set_ui_clock(nullptr);
}

float marquee_seconds() { return clock_detail::since(clock_detail::g_marquee_start); }
float spinner_seconds() { return clock_detail::since(clock_detail::g_spinner_start); }

}  // namespace vanto::ui
