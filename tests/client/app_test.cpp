#include "client/app.hpp"

#include <gtest/gtest.h>

namespace vanto::client {
namespace app_test {

using namespace std::chrono_literals;

std::string flow_name(ControlFlow f) {
    switch (f) {
        case ControlFlow::unchanged: return "unchanged";
        case ControlFlow::continuous: return "continuous";
        case ControlFlow::wait_until: return "wait_until";
    }
    return "?";
}

// A software adapter redraws at most 60 times a second; everything else
// keeps the frame pacing's own decision.
TEST(SoftwareRedrawPacing, ContinuousRedrawsWaitForTheNextSixtiethOnlyOnASoftwareAdapter) {
    const auto last = PacingClock::time_point(10s);
    const auto period = std::chrono::duration_cast<PacingClock::duration>(kSoftwareRedrawPeriod);
    const auto due = last + period;
    const LoopControl go{ControlFlow::continuous, {}, true};
    const LoopControl capped{ControlFlow::wait_until, last + 33ms, false};
    const LoopControl idle{ControlFlow::wait_until, last + 100ms, false};
    const LoopControl still{ControlFlow::unchanged, {}, false};
    struct Case {
        const char* name;
        LoopControl in;
        bool software;
        PacingClock::duration since_last;
        LoopControl want;
    };
    const Case cases[] = {
        {"hardware, right after a frame", go, false, 1ms, go},
        {"software, right after a frame", go, true, 1ms, {ControlFlow::wait_until, due, false}},
        {"software, at once", go, true, 0ms, {ControlFlow::wait_until, due, false}},
        {"software, just before the period", go, true, period - 1ns, {ControlFlow::wait_until, due, false}},
        {"software, the period over", go, true, period, go},
        {"software, late", go, true, 50ms, go},
        {"software, the cap already waits", capped, true, 1ms, capped},
        {"software, no window yet (idle tick)", idle, true, 1ms, idle},
        {"software, nothing to do", still, true, 1ms, still},
    };
    for (const Case& c : cases) {
        const LoopControl got = pace_software_redraw(c.in, c.software, last, last + c.since_last);
        EXPECT_EQ(flow_name(got.flow), flow_name(c.want.flow)) << c.name;
        EXPECT_EQ(got.redraw, c.want.redraw) << c.name;
        if (c.want.flow == ControlFlow::wait_until) {
            EXPECT_EQ(got.until, c.want.until) << c.name;
        }
    }
}

}  // namespace app_test
}  // namespace vanto::client
