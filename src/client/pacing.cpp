#include "client/pacing.hpp"

#include <algorithm>

namespace vanto::client {

std::optional<float> chosen_frame_cap(std::uint8_t frame_rate) {
    if (frame_rate == 0) return 30.0f;
    if (frame_rate == 1) return 60.0f;
    return std::nullopt;
}

void choose_frame_cap(PacingState& state, bool in_game, std::uint8_t frame_rate) {
    auto cap = chosen_frame_cap(frame_rate);
    state.frame_cap_active = in_game && cap && state.refresh_rate - 1.0f > *cap;
    if (cap) state.frame_cap_fps = *cap;
}

void advance_frame_deadline(PacingState& state, PacingClock::time_point now) {
    if (state.frame_cap_fps <= 0.0f) return;
    auto period = std::chrono::duration_cast<PacingClock::duration>(
        std::chrono::duration<double>(1.0 / static_cast<double>(state.frame_cap_fps)));
    auto next = state.next_frame_due + period;
    state.next_frame_due = now <= next ? next : now + period;
}

LoopControl about_to_wait(PacingState& state, const PacingInputs& in, const std::function<void(float)>& idle_tick) {
    LoopControl c;
    if (in.has_window) {
        if (state.frame_cap_active && in.now < state.next_frame_due) {
            c.flow = ControlFlow::wait_until;
            c.until = state.next_frame_due;
        } else {
            c.flow = ControlFlow::continuous;
            c.redraw = true;
        }
        return c;
    }
    // Nothing can arrive for the pre-game screens without a login connection:
    // sleep until the next event instead of ticking.
    if (!in.in_game && !in.agent_open) return c;
    double t = 0.0;
    if (in.now > state.last_frame_at) t = std::chrono::duration<double>(in.now - state.last_frame_at).count();
    float frame_time = std::min(static_cast<float>(t), kIdleTickMaxSeconds);
    if (frame_time >= kIdleTickMinSeconds) {
        state.last_frame_at = in.now;
        if (idle_tick) idle_tick(frame_time);
    }
    c.flow = ControlFlow::wait_until;
    c.until = in.now + kIdleTickPeriod;
    return c;
}

ui::FrameInput idle_frame_input(float frame_time) {
    ui::FrameInput f;
    f.keys.fill(ui::kKeyUp);
    f.left = f.middle = f.right = ui::kButtonUp;
    f.cursor = {-1, -1};
    f.frame_time = frame_time;
    return f;
}

void reset_raw_input(ui::RawInput& raw, std::optional<std::uint64_t> keep_touch) {
    raw.held.fill(false);
    raw.previous.fill(false);
    raw.pressed_edge.fill(false);
    raw.down.fill(false);
    raw.previous_down.fill(false);
    raw.double_latch.fill(false);
    raw.events.fill(0);
    raw.motion = {0.0f, 0.0f};
    raw.wheel = 0;
    for (ui::TouchSlot& t : raw.touches) {
        if (keep_touch && t.active && t.id == *keep_touch) continue;
        t = ui::TouchSlot{};
    }
}

}  // namespace vanto::client
