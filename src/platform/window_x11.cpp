// The window's size as the X server has it. SDL keeps its own record, which
// takes a full-screen request as granted at once: without a window manager to
// grant it the window keeps its old size while SDL reports the monitor's, and
// frames drawn to SDL's size would be cut off and clicks would land beside
// what they hit. Apart from window.cpp so that Xlib's macros (None, Bool,
// Status, Window) reach no other source.
#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#include <optional>
#include <utility>

#include "platform/log.hpp"

namespace vanto::platform::detail {

std::optional<std::pair<int, int>> system_window_size(void* sdl_window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(static_cast<SDL_Window*>(sdl_window), &info) && info.subsystem == SDL_SYSWM_X11) {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes) && attributes.width > 0 &&
            attributes.height > 0)
            return std::pair{attributes.width, attributes.height};
    }
#else
    (void)sdl_window;
#endif
    return std::nullopt;
}

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

// Xlib's own handler ends the process on any error. The errors SDL meets are
// requests on a window the server has already let go (a message sent while
// the window closes, under load): they are logged, and the program goes on.
int log_x_error(Display*, XErrorEvent* e) {
    log::warn("VantoClient::window", "X error {} of request {}.{} on resource {:#x}", int(e->error_code),
              int(e->request_code), int(e->minor_code), e->resourceid);
    return 0;
}

}  // namespace
#endif

void install_x_error_handler() {
#if defined(SDL_VIDEO_DRIVER_X11)
    XSetErrorHandler(log_x_error);
#endif
}

}  // namespace vanto::platform::detail
