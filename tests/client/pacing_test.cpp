#include "client/pacing.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace vanto::client {
namespace pacing_test {

using namespace std::chrono_literals;
using Clock = PacingClock;

TEST(Pacing, CapRule) {
    struct Case {
        bool in_game;
        std::uint8_t frame_rate;
        float refresh;
        bool active;
    };
    const Case cases[] = {
        {true, 0, 60.0f, true},   {true, 1, 60.0f, false}, {true, 2, 60.0f, false}, {true, 1, 144.0f, true},
        {true, 0, 144.0f, true},  {false, 0, 60.0f, false}, {false, 1, 144.0f, false}, {true, 0, 31.0f, false},
        {true, 0, 31.5f, true},
    };
    for (const Case& c : cases) {
        PacingState s;
        s.refresh_rate = c.refresh;
        choose_frame_cap(s, c.in_game, c.frame_rate);
        EXPECT_EQ(s.frame_cap_active, c.active) << c.in_game << " " << int(c.frame_rate) << " " << c.refresh;
    }
}

TEST(Pacing, ThirtyCapAtSixtyHertzGivesDeadlinesOneThirtiethApart) {
    PacingState s;
    auto t0 = Clock::time_point(100s);
    s.next_frame_due = t0;
    choose_frame_cap(s, true, 0);
    ASSERT_TRUE(s.frame_cap_active);
    auto now = t0;
    std::vector<Clock::time_point> due;
    for (int i = 0; i < 4; ++i) {
        advance_frame_deadline(s, now);
        due.push_back(s.next_frame_due);
        now = s.next_frame_due;  // the frame runs exactly at its deadline
    }
    for (std::size_t i = 1; i < due.size(); ++i) {
        auto gap = std::chrono::duration<double>(due[i] - due[i - 1]).count();
        EXPECT_NEAR(gap, 1.0 / 30.0, 1e-6);
    }
    // Before the deadline the loop waits; at it, it redraws.
    auto c = about_to_wait(s, {true, true, true, due.back() - 1ms}, {});
    EXPECT_EQ(c.flow, ControlFlow::wait_until);
    EXPECT_EQ(c.until, due.back());
    EXPECT_FALSE(c.redraw);
    c = about_to_wait(s, {true, true, true, due.back()}, {});
    EXPECT_EQ(c.flow, ControlFlow::continuous);
    EXPECT_TRUE(c.redraw);
}

TEST(Pacing, PreGameIsUncappedAndLateFramesAreNotMadeUp) {
    PacingState s;
    s.next_frame_due = Clock::time_point(10s);
    choose_frame_cap(s, false, 0);
    auto c = about_to_wait(s, {true, false, true, Clock::time_point(9s)}, {});
    EXPECT_EQ(c.flow, ControlFlow::continuous);
    choose_frame_cap(s, true, 0);
    advance_frame_deadline(s, Clock::time_point(11s));  // one second late
    EXPECT_EQ(s.next_frame_due, Clock::time_point(11s) + std::chrono::duration_cast<Clock::duration>(
                                                            std::chrono::duration<double>(1.0 / 30.0)));
}

TEST(Pacing, IdleTickWithoutWindow) {
    PacingState s;
    s.last_frame_at = Clock::time_point(50s);
    std::vector<float> ticks;
    auto tick = [&](float t) { ticks.push_back(t); };
    // Pre-game without a login connection: nothing happens.
    auto c = about_to_wait(s, {false, false, false, Clock::time_point(51s)}, tick);
    EXPECT_EQ(c.flow, ControlFlow::unchanged);
    EXPECT_TRUE(ticks.empty());
    // Too soon after the last tick: no tick, but the wake is 100 ms on.
    c = about_to_wait(s, {false, false, true, Clock::time_point(50s) + 50ms}, tick);
    EXPECT_EQ(c.flow, ControlFlow::wait_until);
    EXPECT_EQ(c.until, Clock::time_point(50s) + 150ms);
    EXPECT_TRUE(ticks.empty());
    c = about_to_wait(s, {false, false, true, Clock::time_point(50s) + 120ms}, tick);
    ASSERT_EQ(ticks.size(), 1u);
    EXPECT_NEAR(ticks[0], 0.12f, 1e-4);
    // A long gap is cut to 0.25 s; in game the tick runs without a connection too.
    about_to_wait(s, {false, true, false, Clock::time_point(60s)}, tick);
    ASSERT_EQ(ticks.size(), 2u);
    EXPECT_FLOAT_EQ(ticks[1], 0.25f);
    // A clock that went back counts as 0 s: no tick.
    about_to_wait(s, {false, true, true, Clock::time_point(1s)}, tick);
    EXPECT_EQ(ticks.size(), 2u);
}

TEST(Pacing, IdleInputAndReset) {
    auto f = idle_frame_input(0.2f);
    EXPECT_EQ(f.keys[0], ui::kKeyUp);
    EXPECT_EQ(f.keys[255], ui::kKeyUp);
    EXPECT_EQ(f.left, ui::kButtonUp);
    EXPECT_EQ(f.cursor, (std::array<std::int32_t, 2>{-1, -1}));
    EXPECT_FLOAT_EQ(f.frame_time, 0.2f);
    ui::RawInput raw;
    raw.held[16] = true;
    raw.down[0] = true;
    raw.touches[0] = ui::TouchSlot{7, 1, 2, ui::kTouchHeld, true};
    raw.touches[1] = ui::TouchSlot{8, 1, 2, ui::kTouchHeld, true};
    reset_raw_input(raw, 7u);
    EXPECT_FALSE(raw.held[16]);
    EXPECT_FALSE(raw.down[0]);
    EXPECT_TRUE(raw.touches[0].active);
    EXPECT_FALSE(raw.touches[1].active);
}

}  // namespace pacing_test
}  // namespace vanto::client
