#pragma once
// What the client holds of the window and the GPU from the first resume on.
// The window is all there is so far; the surface, device, queue and the
// renderers join it when the GPU set-up is built.
#include <memory>

#include "platform/window.hpp"

namespace vanto::client {

struct GraphicsState {
    std::unique_ptr<platform::Window> window;
};

}  // namespace vanto::client
