#include "client/app.hpp"

#include <algorithm>
#include <limits>
#include <variant>

#include <fmt/core.h>

#include "client/gfx_report.hpp"
#include "client/outer_screens.hpp"
#include "client/ui_scale.hpp"
#include "platform/log.hpp"
#include "platform/panic.hpp"

namespace vanto::client {

void ClientApp::resumed(platform::ActiveEventLoop& loop) {
    if (client_.gpu) return;
    GraphicsState g;
    if (client_.handed_over_window) {
        g.window = std::move(client_.handed_over_window);
    } else {
        platform::WindowAttributes a;
        a.title = client_.title;
        constexpr auto kMax = static_cast<std::uint32_t>(std::numeric_limits<int>::max());
        a.width = static_cast<int>(std::min(client_.window_size[0], kMax));
        a.height = static_cast<int>(std::min(client_.window_size[1], kMax));
        auto window = loop.create_window(a);
        if (!window) panic("window");
        g.window = std::move(*window);
    }
    if (auto hz = g.window->refresh_rate()) client_.pacing.refresh_rate = static_cast<float>(*hz);
    auto [w, h] = g.window->inner_size();
    if (!client_.pending_graphics_report) {
        // The adapter block takes this place once the GPU set-up exists.
        client_.pending_graphics_report =
            create_graphics_report(fmt::format("window {}x{}, refresh {:.0f} Hz; no GPU surface yet", w, h,
                                               client_.pacing.refresh_rate));
    }
    client_.pacing.last_frame_at = PacingClock::now();
    client_.next_fullscreen_check_at = client_.pacing.last_frame_at;
    client_.gpu = std::move(g);
}

void ClientApp::window_event(platform::ActiveEventLoop& loop, platform::WindowId, const platform::WindowEvent& event) {
    namespace ev = platform::event;
    if (std::holds_alternative<ev::CloseRequested>(event)) {
        loop.exit();
        return;
    }
    if (!client_.gpu) return;  // nothing is laid out for a window that does not exist yet
    if (const auto* resized = std::get_if<ev::Resized>(&event)) {
        auto w = static_cast<std::uint32_t>(std::max(resized->width, 1));
        auto h = static_cast<std::uint32_t>(std::max(resized->height, 1));
        update_bootstrap_ui_scale(client_, w, h, 0);
        return;
    }
    if (std::holds_alternative<ev::RedrawRequested>(event)) {
        auto now = PacingClock::now();
        double t = std::chrono::duration<double>(now - client_.pacing.last_frame_at).count();
        client_.pacing.last_frame_at = now;
        float frame_time = static_cast<float>(std::clamp(t, 0.0, 0.25));
        FrameInput input = build_frame_input(client_.raw_input, frame_time);
        ui::UiDrawList list = update_outer_screens(client_.outer, input);
        if (client_.pending_graphics_report) {
            auto [w, h] = client_.gpu->window->inner_size();
            FrameFacts facts;
            facts.draw_list = list;
            facts.surface_width = static_cast<std::uint32_t>(std::max(w, 1));
            facts.surface_height = static_cast<std::uint32_t>(std::max(h, 1));
            facts.window_size = client_.window_size;
            facts.logical_size = logical_ui_size(client_.screen_size[0], client_.screen_size[1], client_.ui_scale);
            facts.ui_scale = client_.ui_scale;
            facts.server_page = outer_page_shown(client_.outer, kServerPageKind);
            facts.login_page = outer_page_shown(client_.outer, kLoginPageKind);
            facts.modal_page = outer_page_shown(client_.outer, kWaitPageKind);
            report_frame(*client_.pending_graphics_report, facts);
        }
        if (client_.pacing.frame_cap_active) advance_frame_deadline(client_.pacing, now);
    }
}

void ClientApp::device_event(platform::ActiveEventLoop&, const platform::MouseMotion& motion) {
    on_device_motion(client_, motion.dx, motion.dy);
}

void ClientApp::about_to_wait(platform::ActiveEventLoop& loop) {
    const auto now = PacingClock::now();
    LoopControl c = on_about_to_wait(client_, now);
    if (c.flow == ControlFlow::continuous) {
        // Nothing presents with vertical sync yet, so continuous redraws would
        // spin: a redraw is asked for at most once per 1/60 s.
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
