// An X error on the window system's connection must not end the program: Xlib's
// own handler exits, and requests on a window that is closing do fail now and
// then under load.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/log.hpp"
#include "platform/window.hpp"
#include "support/env_guard.hpp"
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

// Sends a message to a window id no client holds: the server answers BadWindow,
// which arrives at the sync, where Xlib's own handler would end the process.
void send_to_a_vanished_window(Display* x) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = 0x3fffff;
    e.xclient.format = 32;
    XSendEvent(x, 0x3fffff, False, NoEventMask, &e);
    XSync(x, False);
}

TEST(XErrors, ARequestOnAVanishedWindowIsLoggedAndTheProgramGoesOn) {
    const std::string xvfb = find_xvfb();
    if (xvfb.empty()) GTEST_SKIP() << "Xvfb is not installed";
    auto server = test::start_xvfb(xvfb, "64x48x24");
    ASSERT_TRUE(server.has_value()) << server.error();
    test::ScopedEnv display("DISPLAY", server->display), driver("SDL_VIDEODRIVER", "x11");
    auto loop = EventLoop::create();
    ASSERT_TRUE(loop.has_value()) << loop.error().message;
    Display* x = XOpenDisplay(server->display.c_str());
    ASSERT_NE(x, nullptr);
    log::Capture cap(log::Level::debug);
    send_to_a_vanished_window(x);
    EXPECT_TRUE(cap.contains("X error 3 of request 25.0 on resource 0x3fffff"));
    XCloseDisplay(x);
}

// Closing the event loop closes SDL's connections to the server, and a request
// of theirs still in flight can fail as they close: the handler stays in place
// past the loop.
TEST(XErrors, AnErrorAfterTheLoopClosedIsLoggedToo) {
    const std::string xvfb = find_xvfb();
    if (xvfb.empty()) GTEST_SKIP() << "Xvfb is not installed";
    auto server = test::start_xvfb(xvfb, "64x48x24");
    ASSERT_TRUE(server.has_value()) << server.error();
    test::ScopedEnv display("DISPLAY", server->display), driver("SDL_VIDEODRIVER", "x11");
    // Opened first: the server resets when its last client leaves, and would
    // refuse connections for a moment after the loop's are gone.
    Display* x = XOpenDisplay(server->display.c_str());
    ASSERT_NE(x, nullptr);
    {
        auto loop = EventLoop::create();
        ASSERT_TRUE(loop.has_value()) << loop.error().message;
    }
    log::Capture cap(log::Level::debug);
    send_to_a_vanished_window(x);
    EXPECT_TRUE(cap.contains("X error 3 of request 25.0 on resource 0x3fffff"));
    XCloseDisplay(x);
}

}  // namespace
}  // namespace vanto::platform
