#include "client/app.hpp"

#include <variant>

#include "platform/log.hpp"

namespace vanto::client {

void ClientApp::resumed(platform::ActiveEventLoop& loop) { frame_.resumed(loop); }

void ClientApp::window_event(platform::ActiveEventLoop& loop, platform::WindowId, const platform::WindowEvent& event) {
    // Before the first resume there is no window to have events; a close
    // request still ends the loop.
    if (!client_.gpu) {
        if (std::holds_alternative<platform::event::CloseRequested>(event)) loop.exit();
        return;
    }
    frame_.window_event(loop, event);
}

void ClientApp::device_event(platform::ActiveEventLoop&, const platform::MouseMotion& motion) {
    on_device_motion(client_, motion.dx, motion.dy);
}

void ClientApp::about_to_wait(platform::ActiveEventLoop& loop) {
    const auto now = PacingClock::now();
    LoopControl c = on_about_to_wait(client_, now);
    // A software renderer presents without waiting for the display, so
    // continuous redraws would spin: there a redraw is asked for at most once
    // per 1/60 s. Hardware surfaces pace themselves with vertical sync.
    const bool software = client_.gpu && client_.gpu->device &&
                          client_.gpu->device.adapter_info().device_type == platform::gpu::DeviceType::cpu;
    if (c.flow == ControlFlow::continuous && software) {
        const auto period = std::chrono::duration_cast<PacingClock::duration>(std::chrono::duration<double>(1.0 / 60.0));
        const auto due = client_.pacing.last_frame_at + period;
        if (now < due) {
            c.flow = ControlFlow::wait_until;
            c.until = due;
            c.redraw = false;
        }
    }
    switch (c.flow) {
        case ControlFlow::unchanged: break;
        case ControlFlow::continuous: loop.set_poll(); break;
        case ControlFlow::wait_until: loop.set_wait_until(c.until); break;
    }
    if (c.redraw && client_.gpu && client_.gpu->window) client_.gpu->window->request_redraw();
}

}  // namespace vanto::client
