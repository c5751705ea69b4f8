#include "client/app.hpp"

#include <variant>

#include "audio/output.hpp"
#include "platform/audio.hpp"
#include "platform/log.hpp"
#include "voice/voice_threads.hpp"

namespace vanto::client {

void stop_device_threads() {
    // The device threads close what they hold before SDL goes with the loop;
    // the voice threads use the audio subsystem too, so they end first.
    platform::process_shutdown().raise();
    if (!voice::finish_voice_threads(voice::kVoiceQuitWait))
        log::debug(log::kRootTarget, "the voice threads did not end in time");
    if (!audio::finish_sound_thread(std::chrono::seconds(1)))
        log::debug(log::kRootTarget, "the sound thread did not end in time");
}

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

LoopControl pace_software_redraw(LoopControl control, bool software_adapter, PacingClock::time_point last_frame_at,
                                 PacingClock::time_point now) {
    if (!software_adapter || control.flow != ControlFlow::continuous) return control;
    const auto due = last_frame_at + std::chrono::duration_cast<PacingClock::duration>(kSoftwareRedrawPeriod);
    if (now >= due) return control;
    return LoopControl{ControlFlow::wait_until, due, false};
}

void ClientApp::about_to_wait(platform::ActiveEventLoop& loop) {
    const auto now = client_.shell->clock.now();
    // Software rendering gets its own limit on top of the frame pacing: see
    // pace_software_redraw.
    const bool software = client_.gpu && client_.gpu->device &&
                          client_.gpu->device.adapter_info().device_type == platform::gpu::DeviceType::cpu;
    const LoopControl c = pace_software_redraw(on_about_to_wait(client_, now), software, client_.pacing.last_frame_at, now);
    switch (c.flow) {
        case ControlFlow::unchanged: break;
        case ControlFlow::continuous: loop.set_poll(); break;
        case ControlFlow::wait_until: loop.set_wait_until(c.until); break;
    }
    if (c.redraw && client_.gpu && client_.gpu->window) client_.gpu->window->request_redraw();
}

}  // namespace vanto::client
