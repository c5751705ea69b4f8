#pragma once
// The page layers' share of a frame: the keys already acted on, whether input
// is left for the pages below, and what the pages ask of the shell (quit,
// full screen, text input), which the shell takes on every frame.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "ui/dispatch.hpp"

namespace vanto::lobby {

struct OuterStage;
// One page's share of the frame's input: the control tree's dispatch of the
// page node, then its per-frame control animation.
using PageDispatchFn = std::function<void(OuterStage&, std::size_t page_node, bool active)>;

struct PageLayers {
    std::vector<ui::KeyLatch> handled_keys;
    bool input_available = false;
    bool pointer_on_pages = false;
    PageDispatchFn page_dispatch;  // none: the control tree's dispatch and caret animation

    // Set by the shell: which of the two full-screen buttons are offered.
    std::uint8_t fullscreen_switch_a = 0, fullscreen_switch_b = 0;
    // Read and cleared by the shell on every frame.
    bool quit_requested = false;
    bool fullscreen_requested = false;
    bool text_input_request = false;
    bool text_input_end = false;
};

}  // namespace vanto::lobby
