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

}  // namespace vanto::platform::detail
