#pragma once
// Windows, input and the event loop (SDL2 underneath), shaped like the
// callbacks the shell expects: `resumed` once the loop runs and windows may be
// made, `window_event` for every event of a window, `device_event` for raw
// mouse motion, and `about_to_wait` before the loop sleeps, which may set a
// wake-up deadline.
//
// Text: SDL reports typed text apart from key presses. A key press arrives as
// KeyboardInput (SDL scancode); its characters follow as TextInput. While an
// input method composes, ImePreedit carries the composition (an empty text
// ends it) and the finished text arrives as TextInput (the commit).
// Coordinates are physical pixels.
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "platform/error.hpp"

namespace vanto::platform {

struct WindowAttributes {
    std::string title;
    int width = 1280, height = 720;  // inner size, physical pixels
    std::optional<int> x, y;         // top-left corner; centred when absent
    bool maximized = false;
    // The smallest inner size the player can drag the window to, physical pixels.
    std::optional<std::pair<int, int>> min_inner_size;
    bool resizable = true;
    bool visible = true;
};

struct MonitorInfo {
    int x = 0, y = 0, width = 0, height = 0;
    double scale_factor = 1.0;             // dots per inch / 96
    std::optional<double> refresh_rate;    // Hz of the current display mode
};

enum class CursorGrab : std::uint8_t { none, confined, locked };

using WindowId = std::uint32_t;

class Window {
public:
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    WindowId id() const;
    void set_title(std::string_view title);
    void request_inner_size(int width, int height);
    std::pair<int, int> inner_size() const;  // physical pixels
    double scale_factor() const;
    void maximize();

    // Borderless full screen on the window's current monitor (never an
    // exclusive video mode).
    Result<void> set_borderless_fullscreen(bool on);
    bool is_fullscreen() const;
    bool is_minimized() const;
    bool has_focus() const;

    // Text input and composition (IME).
    void set_ime_allowed(bool allowed);
    bool ime_allowed() const;
    void set_ime_cursor_area(int x, int y, int width, int height);

    // The window's icon from RGBA pixels (rows top first, 4 bytes a pixel).
    Result<void> set_icon_rgba(std::span<const std::uint8_t> rgba, int width, int height);

    // A cursor made from RGBA pixels (rows top first, 4 bytes a pixel).
    Result<void> set_cursor_rgba(std::span<const std::uint8_t> rgba, int width, int height, int hot_x, int hot_y);
    Result<void> set_cursor_grab(CursorGrab mode);
    void set_cursor_visible(bool visible);

    std::optional<MonitorInfo> current_monitor() const;
    // The refresh rate of the window's monitor, none when it does not say.
    std::optional<double> refresh_rate() const;

    // A RedrawRequested event follows once the pending events are handled.
    void request_redraw();
    bool redraw_requested() const { return redraw_requested_; }

    // The SDL window (SDL_Window*), for the GL context.
    void* native() const { return window_; }

private:
    friend class ActiveEventLoop;
    friend class EventLoop;
    explicit Window(void* window) : window_(window) {}
    void* window_ = nullptr;
    void* cursor_ = nullptr;
    bool redraw_requested_ = false;
    bool ime_allowed_ = false;
};

// The primary monitor; none without a display.
std::optional<MonitorInfo> primary_monitor();

enum class ElementState : std::uint8_t { pressed, released };
enum class MouseButton : std::uint8_t { left, right, middle, other };
enum class TouchPhase : std::uint8_t { started, moved, ended, cancelled };

namespace event {
struct Resized {
    int width, height;
};
struct CloseRequested {};
struct Focused {
    bool focused;
};
struct KeyboardInput {
    int scancode;  // SDL_Scancode (USB usage numbering)
    ElementState state;
    bool repeat;
};
struct TextInput {
    std::string text;  // UTF-8
};
struct ImePreedit {
    std::string text;  // empty: the composition ended
    int cursor;
};
struct CursorMoved {
    double x, y;
};
struct MouseWheel {
    float lines_x, lines_y;  // positive y: away from the user
};
struct MouseInput {
    MouseButton button;
    ElementState state;
};
struct Touch {
    TouchPhase phase;
    double x, y;  // physical pixels in the window
    std::uint64_t id;
};
struct RedrawRequested {};
struct Minimized {
    bool minimized;
};
}  // namespace event

using WindowEvent = std::variant<event::Resized, event::CloseRequested, event::Focused, event::KeyboardInput,
                                 event::TextInput, event::ImePreedit, event::CursorMoved, event::MouseWheel,
                                 event::MouseInput, event::Touch, event::RedrawRequested, event::Minimized>;

struct MouseMotion {
    double dx, dy;  // raw relative motion
};

class ActiveEventLoop {
public:
    // Windows are always made able to carry an OpenGL context.
    Result<std::unique_ptr<Window>> create_window(const WindowAttributes& attributes);
    void exit() { exit_ = true; }
    bool exiting() const { return exit_; }
    // Sleep until the deadline (or an event) after about_to_wait; none: until an event.
    void set_wait_until(std::optional<std::chrono::steady_clock::time_point> deadline) {
        wait_until_ = deadline;
        poll_ = false;
    }
    // Do not sleep: run the next iteration at once.
    void set_poll() { poll_ = true; }

private:
    friend class EventLoop;
    bool exit_ = false;
    bool poll_ = false;
    std::optional<std::chrono::steady_clock::time_point> wait_until_;
};

class ApplicationHandler {
public:
    virtual ~ApplicationHandler() = default;
    virtual void resumed(ActiveEventLoop& loop) = 0;
    virtual void window_event(ActiveEventLoop& loop, WindowId window, const WindowEvent& event) = 0;
    virtual void device_event(ActiveEventLoop& loop, const MouseMotion& motion) {
        (void)loop;
        (void)motion;
    }
    virtual void about_to_wait(ActiveEventLoop& loop) { (void)loop; }
};

class EventLoop {
public:
    // Starts SDL's video subsystem; an error without a usable video driver.
    static Result<std::unique_ptr<EventLoop>> create();
    ~EventLoop();
    // Runs until the handler calls exit(). Windows register for redraws
    // through Window::request_redraw.
    void run(ApplicationHandler& handler);

private:
    EventLoop() = default;
    ActiveEventLoop active_;
};

enum class MessageBoxKind : std::uint8_t { info, warning, error };

// A modal message box without owner window; returns when it is closed. An
// error (and no box) when there is no display to show it on.
Result<void> show_message_box(std::string_view title, std::string_view text, MessageBoxKind kind);

}  // namespace vanto::platform
