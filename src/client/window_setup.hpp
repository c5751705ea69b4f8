#pragma once
// The first resume: the main window (made here or handed over), full screen or
// windowed, text composition, the game cursor, the GPU device and surface, the
// renderers, the interface scale and the monitor's refresh rate.
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "client/adapter_choice.hpp"
#include "client/graphics_state.hpp"
#include "client/ui_scale.hpp"
#include "platform/clock.hpp"
#include "platform/window.hpp"

namespace vanto::client {

inline constexpr std::uint32_t kMinWindowWidth = 320;
inline constexpr std::uint32_t kMinWindowHeight = 240;
inline constexpr float kMinRefreshRate = 30.0f;
inline constexpr float kMaxRefreshRate = 360.0f;
inline constexpr float kDefaultRefreshRate = 60.0f;
inline constexpr std::chrono::milliseconds kFirstFullscreenCheck{400};

struct WindowGeometry {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::optional<std::int32_t> x, y;  // none: the window library places it
    bool maximized = false;
    friend bool operator==(const WindowGeometry&, const WindowGeometry&) = default;
};

// Size, position and maximized flag for a requested inner size on the
// primary monitor (none: no monitor could be queried).
WindowGeometry window_geometry(std::uint32_t requested_width, std::uint32_t requested_height,
                               const std::optional<platform::MonitorInfo>& primary);

// The monitor's refresh rate as stored: 60 when unknown, else within 30..360.
float stored_refresh_rate(std::optional<double> hz);

struct FullscreenPolicy {
    bool wanted = true;      // fullscreen_wanted
    bool enter_now = true;   // put the window into full screen now
    friend bool operator==(const FullscreenPolicy&, const FullscreenPolicy&) = default;
};
// VANTO_WINDOWED set to exactly "1" lets the legacy windowed setting decide;
// anything else asks for full screen.
FullscreenPolicy fullscreen_policy(std::optional<std::string_view> vanto_windowed, bool windowed_setting);

// The program's window icon: RGBA rows, top row first.
struct WindowIcon {
    std::vector<std::uint8_t> rgba;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};
inline constexpr std::string_view kWindowIconImage = "@window-icon.png";
// The built-in icon decoded; none, silently, when it cannot be had.
std::optional<WindowIcon> load_window_icon();

struct CursorImage {
    std::vector<std::uint8_t> rgba;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::int32_t hot_x = 0;
    std::int32_t hot_y = 0;
};
// The game cursor from the bytes of a cursor file: none for anything that is
// not a cursor file or cannot be decoded.
std::optional<CursorImage> decode_cursor_file(std::span<const std::uint8_t> bytes);

// What the first resume reads and writes of the client. The functions are the
// neighbours it calls; an empty one is skipped.
struct ResumeState {
    // Read.
    std::string title;
    std::array<std::uint32_t, 2> window_size{1024, 768};
    std::unique_ptr<platform::Window> handed_over_window;
    bool windowed = false;
    bool game_cursor = false;
    bool touch_mode = false;
    std::string client_root;
    std::size_t interface_controls = 0;
    const platform::Clock* clock = &platform::system_clock();  // the shell's

    // Written.
    std::optional<GraphicsState> gpu;
    bool fullscreen_wanted = false;
    std::uint32_t fullscreen_retries = 0;
    std::chrono::steady_clock::time_point next_fullscreen_check_at{};
    float refresh_rate = kDefaultRefreshRate;
    std::chrono::steady_clock::time_point last_frame_at{};
    AdaptiveResolution* adaptive = nullptr;
    // The skinning decision of this resume, also kept process-wide by the renderer.
    bool gpu_skinning_enabled = false;

    // Neighbours.
    std::function<void()> regain_focus;                    // unmute, clear the touch refresh deadline
    std::function<std::optional<std::vector<std::uint8_t>>()> read_cursor_file;  // data/editor/normal.cur
    std::function<std::optional<WindowIcon>()> make_window_icon;
    std::function<void(GraphicsState&)> create_renderers;  // interface and scene renderers
    std::function<void(std::uint32_t, std::uint32_t)> update_ui_scale;
    std::function<void(const ReportEntry&)> report;       // creates the report or adds to it
    // VANTO_WINDOWED and VANTO_CPU_SKIN; default: the process environment.
    std::function<std::optional<std::string>(std::string_view)> env = nullptr;
};

// The resume handler. Its first full run decides between GPU and CPU skinning
// once for the program (the GPU self-test). Fatal failures (no window, surface, adapter or device)
// panic with "window", "surface", "adapter" or "device".
void on_resumed(ResumeState& state, platform::ActiveEventLoop& loop);

// The same without a window: a headless surface of the given size on the
// given device (tests, benchmarks and pictures drawn without a display).
void resume_headless(ResumeState& state, platform::gpu::Device device, std::uint32_t width, std::uint32_t height);

}  // namespace vanto::client
