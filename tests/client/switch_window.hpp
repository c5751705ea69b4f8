#pragma once
// A window of the test's own for the frame: it records the keyboard switch
// the frame sets (the on-screen keyboard's, the input method's) and the
// input method's areas, and is otherwise a plain windowed, shown window.
#include <array>
#include <vector>

#include "client/client_frame.hpp"

namespace vanto::client {

struct KeyboardSwitchWindow : FrameWindow {
    std::vector<bool> switches;
    void set_ime_allowed(bool allowed) override { switches.push_back(allowed); }
    std::vector<std::array<int, 4>> ime_areas;  // x, y, width, height
    void set_ime_cursor_area(int x, int y, int w, int h) override { ime_areas.push_back({x, y, w, h}); }
    bool is_fullscreen() const override { return false; }
    bool is_minimized() const override { return false; }
    Result<void> set_borderless_fullscreen(bool) override { return {}; }
    Result<void> set_cursor_grab(platform::CursorGrab) override { return {}; }
    void set_cursor_visible(bool) override {}
};

}  // namespace vanto::client
