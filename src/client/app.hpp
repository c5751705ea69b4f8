#pragma once
// The client state as the window event loop's handler. The window and the
// GPU are created by the first resume; until the GPU set-up exists the resume
// opens the plain window and the frame runs the outer screens without drawing.
#include "client/client_state.hpp"
#include "platform/window.hpp"

namespace vanto::client {

class ClientApp final : public platform::ApplicationHandler {
public:
    explicit ClientApp(ClientState& client) : client_(client) {}
    void resumed(platform::ActiveEventLoop& loop) override;
    void window_event(platform::ActiveEventLoop& loop, platform::WindowId window,
                      const platform::WindowEvent& event) override;
    void device_event(platform::ActiveEventLoop& loop, const platform::MouseMotion& motion) override;
    void about_to_wait(platform::ActiveEventLoop& loop) override;

private:
    ClientState& client_;
};

}  // namespace vanto::client
