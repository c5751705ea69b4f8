#pragma once
// The client state as the window event loop's handler: the first resume makes
// the window and the GPU, window events and redraws go to the frame.
#include <chrono>

#include "client/client_frame.hpp"
#include "client/client_state.hpp"
#include "client/pacing.hpp"
#include "platform/window.hpp"

namespace vanto::client {

// The fastest continuous redraw on a software adapter: 60 frames a second.
inline constexpr std::chrono::duration<double> kSoftwareRedrawPeriod{1.0 / 60.0};

// The idle decision as the event loop applies it. A software (CPU) adapter
// presents without waiting for the display, so continuous redraws would keep
// a whole core busy drawing frames nobody sees, above all on the pre-game
// screens, which have no frame-rate cap. There a continuous redraw asked for
// sooner than one period after the last frame waits for that instant instead.
// Hardware surfaces present with vertical sync and pace themselves.
LoopControl pace_software_redraw(LoopControl control, bool software_adapter, PacingClock::time_point last_frame_at,
                                 PacingClock::time_point now);

// The clean end's last step, after the window's loop and the graphics, on
// both roads (the release window's and the client folder's): the process's
// shutdown signal is raised, the voice threads get up to
// voice::kVoiceQuitWait (the relay hears the leave, the microphone closes),
// then the sound thread ends and the audio subsystem stops.
void stop_device_threads();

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
