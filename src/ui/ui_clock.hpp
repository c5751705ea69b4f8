#pragma once
// The time the animated interface pieces run on: the marquee and the loading
// spinner each count seconds from their own first use in the process. The
// clock is swappable so tests set the time instead of sleeping.
#include <chrono>

namespace vanto::ui {

using UiClockNow = std::chrono::steady_clock::time_point (*)();

// Installs a clock (null: the steady clock) and forgets both start instants.
void set_ui_clock(UiClockNow now);

// Seconds since the first marquee (spinner) use in this process.
float marquee_seconds();
float spinner_seconds();

}  // namespace vanto::ui
