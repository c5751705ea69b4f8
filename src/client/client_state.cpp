#include "client/client_state.hpp"

#include <utility>

#include "client/offline_entry.hpp"
#include "client/outer_screens.hpp"
#include "net/session.hpp"

namespace vanto::client {

ClientState new_client(BootstrapResult bootstrap, const LaunchOptions& options,
                       std::unique_ptr<platform::Window> handed_over_window) {
    ClientState c;
    static_cast<BootstrapResult&>(c) = std::move(bootstrap);
    const auto now = c.shell->clock.now();
    c.title = c.outer.settings.window_title;
    c.window_size = options.size ? std::array<std::uint32_t, 2>{options.size->first, options.size->second}
                                 : c.window_screen_size;
    c.handed_over_window = std::move(handed_over_window);
    c.pacing.last_frame_at = now;
    c.pacing.next_frame_due = now;
    c.pacing.refresh_rate = 60.0f;
    c.next_fullscreen_check_at = now;
    queue_offline_entry(c, options);
    return c;
}

// The game stage leaves first, while the outer pages whose edit box and
// texts it borrows still stand (the members would go in the other order).
ClientState::~ClientState() { game_stage.reset(); }

void release_graphics(ClientState& client) {
    if (!client.gpu) return;
    auto& g = *client.gpu;
    g.post = {};
    g.scene.reset();
    g.ui_renderer.reset();
    g.surface = {};
    g.queue = {};
    g.device = {};
    client.gpu.reset();  // the window last: its context died with the device
}

void on_device_motion(ClientState& client, double dx, double dy) {
    client.raw_input.motion[0] += static_cast<float>(dx);
    client.raw_input.motion[1] += static_cast<float>(dy);
}

LoopControl on_about_to_wait(ClientState& client, PacingClock::time_point now) {
    PacingInputs in;
    in.has_window = client.gpu.has_value();
    in.in_game = client.in_game();
    in.agent_open = net::agent_open(client.outer.net());
    in.now = now;
    return about_to_wait(client.pacing, in, [&](float frame_time) {
        reset_raw_input(client.raw_input, client.primary_touch);
        run_outer_pages(client.outer, idle_frame_input(frame_time));
    });
}

}  // namespace vanto::client
