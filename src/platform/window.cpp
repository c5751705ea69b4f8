// Windows, input and the event loop over SDL2.
#include "platform/window.hpp"

#include "platform/audio.hpp"

#include <SDL2/SDL.h>
#include <fmt/format.h>
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <cstdlib>
#include <unordered_map>
#include <vector>

#include "platform/log.hpp"

namespace vanto::platform {

namespace detail {
// window_x11.cpp (kept apart: Xlib's macros would leak into other sources).
std::optional<std::pair<int, int>> system_window_size(void* sdl_window);
void install_x_error_handler();
}  // namespace detail

namespace {

constexpr std::string_view kWindowTarget = "VantoClient::window";

SDL_Window* as_sdl_window(void* w) { return static_cast<SDL_Window*>(w); }

// Live windows by SDL id, so events reach the right handle (main thread only).
std::unordered_map<std::uint32_t, Window*>& window_registry() {
    static std::unordered_map<std::uint32_t, Window*> windows;
    return windows;
}

std::string sdl_error(std::string_view what) { return fmt::format("{}: {}", what, SDL_GetError()); }

// Physical pixels per window coordinate (SDL reports mouse positions in window coordinates).
double pixel_ratio(SDL_Window* w) {
    int ww = 0, wh = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(w, &ww, &wh);
    SDL_GetWindowSizeInPixels(w, &pw, &ph);
    return ww > 0 ? static_cast<double>(pw) / ww : 1.0;
}

bool display_available() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return false;
    std::string_view d(driver);
    return d != "offscreen" && d != "dummy" && d != "evdev";
}

// Why no display server answered, when SDL fell back on its own to a video
// driver that shows nothing: a window made there would never be seen, so the
// window is refused with this reason. A driver named in SDL_VIDEODRIVER was
// asked for (headless tests) and is used as it is.
std::optional<std::string> missing_display_reason() {
    if (display_available()) return std::nullopt;
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (asked && *asked) return std::nullopt;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!x11 || !*x11) && (!wayland || !*wayland))
        return std::string("no display: neither DISPLAY nor WAYLAND_DISPLAY is set");
    std::string where;
    if (x11 && *x11) where = fmt::format("DISPLAY '{}'", x11);
    if (wayland && *wayland) where += fmt::format("{}WAYLAND_DISPLAY '{}'", where.empty() ? "" : ", ", wayland);
    return fmt::format("no display: no display server answers at {}", where);
}


}  // namespace


// ---------------------------------------------------------------- Window

Window::~Window() {
    if (window_) {
        window_registry().erase(SDL_GetWindowID(as_sdl_window(window_)));
        SDL_DestroyWindow(as_sdl_window(window_));
    }
    if (cursor_) SDL_FreeCursor(static_cast<SDL_Cursor*>(cursor_));
}

WindowId Window::id() const { return SDL_GetWindowID(as_sdl_window(window_)); }
void Window::set_title(std::string_view title) { SDL_SetWindowTitle(as_sdl_window(window_), std::string(title).c_str()); }
void Window::request_inner_size(int width, int height) {
    double r = pixel_ratio(as_sdl_window(window_));
    SDL_SetWindowSize(as_sdl_window(window_), std::max(1, static_cast<int>(width / r)), std::max(1, static_cast<int>(height / r)));
}
std::pair<int, int> Window::inner_size() const {
    // X11 has no scaling between window coordinates and pixels.
    if (auto real = detail::system_window_size(window_)) return *real;
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(as_sdl_window(window_), &w, &h);
    return {w, h};
}
double Window::scale_factor() const {
    int idx = SDL_GetWindowDisplayIndex(as_sdl_window(window_));
    float ddpi = 0;
    if (idx >= 0 && SDL_GetDisplayDPI(idx, &ddpi, nullptr, nullptr) == 0 && ddpi > 0) return ddpi / 96.0;
    return 1.0;
}
void Window::maximize() { SDL_MaximizeWindow(as_sdl_window(window_)); }

Result<void> Window::set_borderless_fullscreen(bool on) {
    if (SDL_SetWindowFullscreen(as_sdl_window(window_), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        return fail(sdl_error("full screen"));
    return {};
}
bool Window::is_fullscreen() const { return (SDL_GetWindowFlags(as_sdl_window(window_)) & SDL_WINDOW_FULLSCREEN) != 0; }
bool Window::is_minimized() const { return (SDL_GetWindowFlags(as_sdl_window(window_)) & SDL_WINDOW_MINIMIZED) != 0; }
bool Window::has_focus() const { return (SDL_GetWindowFlags(as_sdl_window(window_)) & SDL_WINDOW_INPUT_FOCUS) != 0; }

void Window::set_ime_allowed(bool allowed) {
    ime_allowed_ = allowed;
    if (allowed) SDL_StartTextInput();
    else SDL_StopTextInput();
}
bool Window::ime_allowed() const { return ime_allowed_; }

void Window::set_ime_cursor_area(int x, int y, int width, int height) {
    double r = pixel_ratio(as_sdl_window(window_));
    SDL_Rect rect{static_cast<int>(x / r), static_cast<int>(y / r), static_cast<int>(width / r), static_cast<int>(height / r)};
    SDL_SetTextInputRect(&rect);
}

Result<void> Window::set_icon_rgba(std::span<const std::uint8_t> rgba, int width, int height) {
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4)
        return fail(fmt::format("icon: {} bytes for {}x{} pixels", rgba.size(), width, height));
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba.data()), width, height, 32,
                                                              width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return fail(sdl_error("icon"));
    SDL_SetWindowIcon(as_sdl_window(window_), surface);
    SDL_FreeSurface(surface);
    return {};
}

Result<void> Window::set_cursor_rgba(std::span<const std::uint8_t> rgba, int width, int height, int hot_x, int hot_y) {
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4)
        return fail(fmt::format("cursor: {} bytes for {}x{} pixels", rgba.size(), width, height));
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba.data()), width, height, 32,
                                                              width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return fail(sdl_error("cursor"));
    SDL_Cursor* cursor = SDL_CreateColorCursor(surface, std::clamp(hot_x, 0, width - 1), std::clamp(hot_y, 0, height - 1));
    SDL_FreeSurface(surface);
    if (!cursor) return fail(sdl_error("cursor"));
    SDL_SetCursor(cursor);
    if (cursor_) SDL_FreeCursor(static_cast<SDL_Cursor*>(cursor_));
    cursor_ = cursor;
    return {};
}

Result<void> Window::set_cursor_grab(CursorGrab mode) {
    switch (mode) {
        case CursorGrab::none:
            SDL_SetRelativeMouseMode(SDL_FALSE);
            SDL_SetWindowMouseGrab(as_sdl_window(window_), SDL_FALSE);
            return {};
        case CursorGrab::confined:
            SDL_SetWindowMouseGrab(as_sdl_window(window_), SDL_TRUE);
            return {};
        case CursorGrab::locked:
            if (SDL_SetRelativeMouseMode(SDL_TRUE) != 0) return fail(sdl_error("cursor lock"));
            return {};
    }
    return {};
}

void Window::set_cursor_visible(bool visible) { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

namespace {
std::optional<MonitorInfo> monitor_info(int idx) {
    if (idx < 0) return std::nullopt;
    SDL_Rect r{};
    if (SDL_GetDisplayBounds(idx, &r) != 0) return std::nullopt;
    MonitorInfo m;
    m.x = r.x;
    m.y = r.y;
    m.width = r.w;
    m.height = r.h;
    float ddpi = 0;
    if (SDL_GetDisplayDPI(idx, &ddpi, nullptr, nullptr) == 0 && ddpi > 0) m.scale_factor = ddpi / 96.0;
    SDL_DisplayMode mode{};
    if (SDL_GetCurrentDisplayMode(idx, &mode) == 0 && mode.refresh_rate > 0) m.refresh_rate = mode.refresh_rate;
    return m;
}
}  // namespace

std::optional<MonitorInfo> Window::current_monitor() const { return monitor_info(SDL_GetWindowDisplayIndex(as_sdl_window(window_))); }
std::optional<double> Window::refresh_rate() const {
    auto m = current_monitor();
    return m ? m->refresh_rate : std::nullopt;
}
std::optional<MonitorInfo> primary_monitor() {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return std::nullopt;
    return monitor_info(0);
}

void Window::request_redraw() { redraw_requested_ = true; }

// ---------------------------------------------------------------- event loop

Result<std::unique_ptr<Window>> ActiveEventLoop::create_window(const WindowAttributes& a) {
    if (auto reason = missing_display_reason()) return fail(*reason);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 4);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 5);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (a.resizable) flags |= SDL_WINDOW_RESIZABLE;
    flags |= a.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
    if (a.maximized) flags |= SDL_WINDOW_MAXIMIZED;
    SDL_Window* w = SDL_CreateWindow(a.title.c_str(), a.x.value_or(SDL_WINDOWPOS_CENTERED), a.y.value_or(SDL_WINDOWPOS_CENTERED),
                                     std::max(1, a.width), std::max(1, a.height), flags);
    if (!w) return fail(sdl_error("window"));
    if (a.min_inner_size) SDL_SetWindowMinimumSize(w, std::max(1, a.min_inner_size->first), std::max(1, a.min_inner_size->second));
    std::unique_ptr<Window> window(new Window(w));
    window_registry()[SDL_GetWindowID(w)] = window.get();
    return window;
}

Result<std::unique_ptr<EventLoop>> EventLoop::create() {
    SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // SDL's X11 driver keeps the handler it finds at start and puts it back as
    // it closes its connections, where a request still in flight can fail: the
    // one it finds must be ours, not Xlib's, which ends the process.
    detail::install_x_error_handler();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return fail(sdl_error("event loop"));
    // SDL starts with text input on; the shell turns it on when an edit box wants it.
    SDL_StopTextInput();
    log::debug(kWindowTarget, "event loop on the '{}' video driver", SDL_GetCurrentVideoDriver());
    if (const char* driver = SDL_GetCurrentVideoDriver(); driver && std::string_view(driver) == "x11")
        detail::install_x_error_handler();
    return std::unique_ptr<EventLoop>(new EventLoop());
}

EventLoop::~EventLoop() {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    // The last subsystem gone: SDL's own connections (the session bus among
    // them) are closed only by SDL_Quit.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

namespace {

void dispatch_sdl_event(ApplicationHandler& h, ActiveEventLoop& loop, const SDL_Event& e) {
    auto& reg = window_registry();
    auto window_of = [&](std::uint32_t id) -> Window* {
        auto it = reg.find(id);
        return it == reg.end() ? nullptr : it->second;
    };
    auto send = [&](std::uint32_t id, WindowEvent ev) {
        if (window_of(id)) h.window_event(loop, id, ev);
    };
    switch (e.type) {
        case SDL_QUIT: {
            // SDL raises its quit event on SIGINT and SIGTERM and when the
            // session ends: the same request as the window's close button.
            log::debug(kWindowTarget, "quit request from the system");
            std::vector<std::uint32_t> ids;
            for (auto& [id, w] : reg) ids.push_back(id);
            if (ids.empty()) h.window_event(loop, 0, event::CloseRequested{});
            for (auto id : ids) send(id, event::CloseRequested{});
            break;
        }
        case SDL_AUDIODEVICEREMOVED:
            // SDL2 has no stream error callback: a removed device is the one
            // error a playing or capturing stream reports.
            audio::report_output_device_removed(e.adevice.which);
            break;
        case SDL_WINDOWEVENT: {
            auto id = e.window.windowID;
            Window* w = window_of(id);
            if (!w) return;
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED: {
                    auto [pw, ph] = w->inner_size();
                    send(id, event::Resized{pw, ph});
                    break;
                }
                case SDL_WINDOWEVENT_CLOSE: send(id, event::CloseRequested{}); break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: send(id, event::Focused{true}); break;
                case SDL_WINDOWEVENT_FOCUS_LOST: send(id, event::Focused{false}); break;
                case SDL_WINDOWEVENT_MINIMIZED: send(id, event::Minimized{true}); break;
                case SDL_WINDOWEVENT_RESTORED: send(id, event::Minimized{false}); break;
                case SDL_WINDOWEVENT_EXPOSED: w->request_redraw(); break;
                default: break;
            }
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            send(e.key.windowID, event::KeyboardInput{static_cast<int>(e.key.keysym.scancode),
                                                      e.type == SDL_KEYDOWN ? ElementState::pressed : ElementState::released,
                                                      e.key.repeat != 0});
            break;
        case SDL_TEXTINPUT: send(e.text.windowID, event::TextInput{e.text.text}); break;
        case SDL_TEXTEDITING: send(e.edit.windowID, event::ImePreedit{e.edit.text, e.edit.start}); break;
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            if (Window* w = window_of(e.motion.windowID)) {
                double r = pixel_ratio(as_sdl_window(w->native()));
                send(e.motion.windowID, event::CursorMoved{e.motion.x * r, e.motion.y * r});
            }
            h.device_event(loop, MouseMotion{static_cast<double>(e.motion.xrel), static_cast<double>(e.motion.yrel)});
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            MouseButton b = e.button.button == SDL_BUTTON_LEFT    ? MouseButton::left
                            : e.button.button == SDL_BUTTON_RIGHT ? MouseButton::right
                            : e.button.button == SDL_BUTTON_MIDDLE ? MouseButton::middle
                                                                   : MouseButton::other;
            send(e.button.windowID,
                 event::MouseInput{b, e.type == SDL_MOUSEBUTTONDOWN ? ElementState::pressed : ElementState::released});
            break;
        }
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            send(e.wheel.windowID, event::MouseWheel{e.wheel.preciseX * flip, e.wheel.preciseY * flip});
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            Window* w = window_of(e.tfinger.windowID);
            if (!w && reg.size() == 1) w = reg.begin()->second;
            if (!w) break;
            auto [pw, ph] = w->inner_size();
            TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::started
                               : e.type == SDL_FINGERUP ? TouchPhase::ended
                                                        : TouchPhase::moved;
            h.window_event(loop, w->id(),
                           event::Touch{phase, e.tfinger.x * pw, e.tfinger.y * ph, static_cast<std::uint64_t>(e.tfinger.fingerId)});
            break;
        }
        default: break;
    }
}

}  // namespace

void EventLoop::run(ApplicationHandler& handler) {
    active_.exit_ = false;
    handler.resumed(active_);
    SDL_Event e;
    while (!active_.exit_) {
        bool redraw_pending = false;
        for (auto& [id, w] : window_registry()) redraw_pending |= w->redraw_requested();
        if (!active_.poll_ && !redraw_pending) {
            bool got = false;
            if (active_.wait_until_) {
                // Rounded up: a wait cut short by truncation would wake the
                // handler before its deadline.
                auto left = std::chrono::ceil<std::chrono::milliseconds>(*active_.wait_until_ -
                                                                        std::chrono::steady_clock::now());
                if (left.count() > 0)
                    got = SDL_WaitEventTimeout(&e, static_cast<int>(std::min<long long>(left.count(), 1 << 30))) != 0;
            } else {
                got = SDL_WaitEvent(&e) != 0;
            }
            if (got) dispatch_sdl_event(handler, active_, e);
        }
        while (!active_.exit_ && SDL_PollEvent(&e)) dispatch_sdl_event(handler, active_, e);
        // Redraws go out after the input of this round; a window closed
        // meanwhile is skipped.
        std::vector<std::uint32_t> ids;
        for (auto& [id, w] : window_registry())
            if (w->redraw_requested()) ids.push_back(id);
        for (auto id : ids) {
            auto it = window_registry().find(id);
            if (it == window_registry().end() || active_.exit_) continue;
            it->second->redraw_requested_ = false;
            handler.window_event(active_, id, event::RedrawRequested{});
        }
        if (!active_.exit_) handler.about_to_wait(active_);
    }
}

namespace {

// SDL's X11 driver shows a message box from a forked copy of the calling
// thread. That copy inherits SDL's SIGINT/SIGTERM handlers, which only queue
// a quit event nobody reads, and in a build whose allocator lock another
// thread held at the fork it never gets as far as the box. Either way it
// outlived the program and could not be ended. The child below takes the
// default signal actions and goes when the thread that showed the box goes:
// the box belongs to this run of the program.
thread_local bool showing_message_box = false;
pid_t message_box_parent = 0;

void message_box_child_after_fork() {
    if (!showing_message_box) return;
    ::signal(SIGINT, SIG_DFL);
    ::signal(SIGTERM, SIG_DFL);
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (::getppid() != message_box_parent) ::_exit(0);
}

void prepare_message_box_fork() {
    static const bool registered = [] { return ::pthread_atfork(nullptr, nullptr, message_box_child_after_fork) == 0; }();
    (void)registered;
    message_box_parent = ::getpid();
}

struct ShowingMessageBox {
    ShowingMessageBox() { showing_message_box = true; }
    ~ShowingMessageBox() { showing_message_box = false; }
};

}  // namespace

Result<void> show_message_box(std::string_view title, std::string_view text, MessageBoxKind kind) {
    prepare_message_box_fork();
    bool started = false;
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(sdl_error("message box: no display"));
        started = true;
    }
    Result<void> result;
    if (!display_available()) {
        result = fail(fmt::format("message box: no display ({} video driver)", SDL_GetCurrentVideoDriver()));
    } else {
        Uint32 flags = kind == MessageBoxKind::error     ? SDL_MESSAGEBOX_ERROR
                       : kind == MessageBoxKind::warning ? SDL_MESSAGEBOX_WARNING
                                                         : SDL_MESSAGEBOX_INFORMATION;
        const ShowingMessageBox showing;
        if (SDL_ShowSimpleMessageBox(flags, std::string(title).c_str(), std::string(text).c_str(), nullptr) != 0)
            result = fail(sdl_error("message box"));
    }
    if (started) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return result;
}

}  // namespace vanto::platform
