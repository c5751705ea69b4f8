#pragma once
// ClientState: the one client object. The window event loop owns it as its
// handler for the whole run; it is the bootstrap's result moved in whole,
// followed by the shell's own fields. The window events and the frame work on
// these fields directly. Main thread only.
#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "client/bootstrap.hpp"
#include "ui/frame_input.hpp"
#include "client/gfx_report.hpp"
#include "client/graphics_state.hpp"
#include "client/launch_options.hpp"
#include "client/pacing.hpp"
#include "client/screenshot.hpp"
#include "client/ui_scale.hpp"
#include "platform/window.hpp"
#include "ui/edit_state.hpp"

namespace vanto::client {

struct ClientState : BootstrapResult {
    ClientState() = default;
    ClientState(ClientState&&) = default;
    ClientState& operator=(ClientState&&) = default;
    ~ClientState();
    std::string title;
    std::array<std::uint32_t, 2> window_size{1, 1};
    std::unique_ptr<platform::Window> handed_over_window;
    std::optional<GraphicsState> gpu;
    std::optional<GraphicsReport> pending_graphics_report;
    ui::RawInput raw_input;
    PacingState pacing;  // last_frame_at, next_frame_due, the cap and the refresh rate
    PacingClock::time_point next_fullscreen_check_at{};
    AdaptiveResolution adaptive_resolution;
    ScreenshotChannel screenshot_channel;
    // The window's IME switch as last set: the first resume turns it on.
    bool ime_allowed = false;
    bool fullscreen_wanted = false;
    std::uint32_t fullscreen_retries = 0;
    // The characters the last key press typed, which a composition starting
    // takes back. A key press's characters follow it as a text event; text
    // that no key press announced (or whose key fed a composition) is an
    // input-method commit.
    ui::PendingBackspaces chars_from_last_key;
    bool key_text_pending = false;
    std::optional<std::uint64_t> primary_touch;
    // The touch keyboard of the frame: the player hid it, or the pre-game
    // screens want it up.
    bool keyboard_dismissed = false;
    bool touch_keyboard_request = false;
    bool force_simple_characters = false;  // the lowest automatic quality tier, in touch mode
    // What the last frame drew.
    std::array<std::uint32_t, 2> scene_size{0, 0};
    bool scene_drawn = false;
    bool exit_requested = false;
};

// Never fails. The three time fields start at the shell clock's time.
ClientState new_client(BootstrapResult bootstrap, const LaunchOptions& options,
                       std::unique_ptr<platform::Window> handed_over_window = nullptr);

// Releases the GPU objects in the reverse order of their creation (post-effect
// set, scene renderer, interface renderer, surface, queue, device, window),
// while the window and its context still exist. The entry calls it before the
// event loop ends SDL; nothing of the client draws afterwards.
void release_graphics(ClientState& client);

// Raw mouse motion from the device: summed until the next frame.
void on_device_motion(ClientState& client, double dx, double dy);

// The idle decision (frame pacing); without a window it runs the outer
// screens' idle tick. The caller applies the returned control to the loop.
LoopControl on_about_to_wait(ClientState& client, PacingClock::time_point now);

}  // namespace vanto::client
