#pragma once
// The time the animated interface pieces run on: the marquee and the loading
// spinner each count seconds from their own first use in the process. The
// shell lends its clock, so tests set the time instead of sleeping.
#include "platform/clock.hpp"

namespace vanto::ui {

// Lends the clock the animations read (null: the system's time) and forgets
// both start instants. The clock must outlive its loan.
void set_ui_clock(const platform::Clock* clock);
// Ends the loan of `clock` when it is the one lent; another loan stays.
void release_ui_clock(const platform::Clock* clock);

// Seconds since the first marquee (spinner) use in this process.
float marquee_seconds();
float spinner_seconds();

}  // namespace vanto::ui
