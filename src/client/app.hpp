#pragma once
// The client state as the window event loop's handler: the first resume makes
// the window and the GPU, window events and redraws go to the frame.
#include "client/client_frame.hpp"
#include "client/client_state.hpp"
#include "platform/window.hpp"

namespace vanto::client {

class ClientApp final : public platform::ApplicationHandler {
public:
    explicit ClientApp(ClientState& client) : client_(client), frame_(client) {}
    void resumed(platform::ActiveEventLoop& loop) override;
    void window_event(platform::ActiveEventLoop& loop, platform::WindowId window,
                      const platform::WindowEvent& event) override;
    void device_event(platform::ActiveEventLoop& loop, const platform::MouseMotion& motion) override;
    void about_to_wait(platform::ActiveEventLoop& loop) override;

private:
    ClientState& client_;
    ClientFrame frame_;
};

}  // namespace vanto::client
