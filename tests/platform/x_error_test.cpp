// An X error on the window system's connection must not end the program: Xlib's
// own handler exits, and requests on a window that is closing do fail now and
// then under load.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/log.hpp"
#include "platform/window.hpp"
#include "support/xvfb.hpp"

#include <X11/Xlib.h>

namespace vanto::platform {
namespace {

std::string find_xvfb() {
    for (const char* dir : {"/usr/bin", "/usr/local/bin", "/bin"}) {
        const std::filesystem::path p = std::filesystem::path(dir) / "Xvfb";
        if (std::filesystem::exists(p)) return p.string();
    }
    return {};
}

TEST(XErrors, ARequestOnAVanishedWindowIsLoggedAndTheProgramGoesOn) {
    const std::string xvfb = find_xvfb();
    if (xvfb.empty()) GTEST_SKIP() << "Xvfb is not installed";
    auto server = test::start_xvfb(xvfb, "64x48x24");
    ASSERT_TRUE(server.has_value()) << server.error();
    const char* old_display = std::getenv("DISPLAY");
    const char* old_driver = std::getenv("SDL_VIDEODRIVER");
    const std::string saved_display = old_display ? old_display : "", saved_driver = old_driver ? old_driver : "";
    setenv("DISPLAY", server->display.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    {
        auto loop = EventLoop::create();
        ASSERT_TRUE(loop.has_value()) << loop.error().message;
        Display* x = XOpenDisplay(server->display.c_str());
        ASSERT_NE(x, nullptr);
        log::Capture cap(log::Level::debug);
        // A window id no client holds: the server answers BadWindow.
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = 0x3fffff;
        e.xclient.format = 32;
        XSendEvent(x, 0x3fffff, False, NoEventMask, &e);
        XSync(x, False);  // the error arrives here; Xlib's own handler would exit
        EXPECT_TRUE(cap.contains("X error 3 of request 25.0 on resource 0x3fffff"));
        XCloseDisplay(x);
    }
    if (old_display) setenv("DISPLAY", saved_display.c_str(), 1); else unsetenv("DISPLAY");
    if (old_driver) setenv("SDL_VIDEODRIVER", saved_driver.c_str(), 1); else unsetenv("SDL_VIDEODRIVER");
}

}  // namespace
}  // namespace vanto::platform
