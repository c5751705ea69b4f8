#pragma once
// Frame pacing: when the next frame happens (at once, at the frame-rate cap's
// deadline, or, before a window exists, every 100 ms with an idle tick of the
// screen controller so networking and the pre-game logic keep going). Time
// comes in as arguments so tests never sleep.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

#include "ui/frame_input.hpp"

namespace vanto::client {

using PacingClock = std::chrono::steady_clock;

inline constexpr std::chrono::milliseconds kIdleTickPeriod{100};
inline constexpr float kIdleTickMinSeconds = 0.1f;
inline constexpr float kIdleTickMaxSeconds = 0.25f;

struct PacingState {
    PacingClock::time_point last_frame_at{};
    PacingClock::time_point next_frame_due{};
    bool frame_cap_active = false;
    float frame_cap_fps = 0.0f;  // 30 or 60 while active
    float refresh_rate = 60.0f;
};

// The cap the frame_rate option chooses: 0 -> 30, 1 -> 60, anything else none.
std::optional<float> chosen_frame_cap(std::uint8_t frame_rate);

// The cap rule of every frame: only in game, only when chosen, and only when
// refresh rate - 1 is above the cap.
void choose_frame_cap(PacingState& state, bool in_game, std::uint8_t frame_rate);

// After a capped frame: the next deadline one period on, or one period after
// `now` when the frame came late (missed frames are not made up).
void advance_frame_deadline(PacingState& state, PacingClock::time_point now);

enum class ControlFlow { unchanged, continuous, wait_until };

struct LoopControl {
    ControlFlow flow = ControlFlow::unchanged;
    PacingClock::time_point until{};
    bool redraw = false;
};

// What the idle handler needs to know of the client.
struct PacingInputs {
    bool has_window = false;
    bool in_game = false;
    bool agent_open = false;
    PacingClock::time_point now{};
};

// The idle decision. Without a window, `idle_tick` runs with the frame time
// when at least 0.1 s passed since the last tick.
LoopControl about_to_wait(PacingState& state, const PacingInputs& in, const std::function<void(float)>& idle_tick);

// The input record of an idle tick: all keys and buttons up, no pointer.
ui::FrameInput idle_frame_input(float frame_time);

// The raw input as a focus loss leaves it; `keep_touch` keeps the touch slot
// with that id.
void reset_raw_input(ui::RawInput& raw, std::optional<std::uint64_t> keep_touch);

}  // namespace vanto::client
