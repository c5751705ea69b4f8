#pragma once
// A window of the test's own for the frame: it records the keyboard switch
// the frame sets (the on-screen keyboard's, the input method's) and is
// otherwise a plain windowed, shown window.
#include <vector>

#include "client/client_frame.hpp"

namespace vanto::client {

struct KeyboardSwitchWindow : FrameWindow {
    std::vector<bool> switches;
    void set_ime_allowed(bool allowed) override { switches.push_back(allowed); }
    void set_ime_cursor_area(int, int, int, int) override {}
    bool is_fullscreen() const override { return false; }
    bool is_minimized() const override { return false; }
    Result<void> set_borderless_fullscreen(bool) override { return {}; }
    Result<void> set_cursor_grab(platform::CursorGrab) override { return {}; }
    void set_cursor_visible(bool) override {}
};

}  // namespace vanto::client
