#pragma once
// Waiting in a test for what another thread or process does (a loader, a
// server's answer, a device's buffers): bounded by the wall clock, and
// generously, so a slow or loaded machine takes longer instead of failing.
// Never a count of polls or frames, which a slow machine uses up first.
#include <chrono>
#include <functional>
#include <thread>

#include "support/function_ref.hpp"

namespace vanto::test {

inline constexpr std::chrono::seconds kWallWait{90};

// Checks `done`, then every `poll`, until it holds or `bound` has passed;
// whether it held.
inline bool wait_until(FunctionRef<bool()> done, std::chrono::nanoseconds bound = kWallWait,
                       std::chrono::milliseconds poll = std::chrono::milliseconds(5)) {
    const auto until = std::chrono::steady_clock::now() + bound;
    for (;;) {
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= until) return done();
        std::this_thread::sleep_for(poll);
    }
}

}  // namespace vanto::test
