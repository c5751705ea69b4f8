#include "client/client_state.hpp"

#include "client/app.hpp"

#include <gtest/gtest.h>

#include <tuple>

#include "support/client_root.hpp"
#include "support/loopback_peer.hpp"

namespace vanto::client {
namespace client_state_test {

using namespace std::chrono_literals;

class ClientStateTest : public ::testing::Test {
protected:
    test::ClientRoot root;
    BootstrapResult boot(LaunchOptions o) {
        if (!root_made_) {
            root.make_folder("data/gui");
            root.write("option.ini", "[SCREEN OPTION]\r\ndwScrWidth = 1280\r\ndwScrHeight = 720\r\n");
            root_made_ = true;
        }
        o.root = root.path();
        BootstrapEnvironment env;
        env.current_folder = root.path();
        auto r = bootstrap_client(o, env);
        EXPECT_TRUE(r.has_value());
        return std::move(*r);
    }
    bool root_made_ = false;
};

// The shell's clock held at `t`: the client's time fields start there.
BootstrapResult clock_at(BootstrapResult b, PacingClock::time_point t) {
    b.shell->clock.set(t);
    return b;
}

TEST_F(ClientStateTest, WindowSizeFromSettingsOrSizeOption) {
    LaunchOptions o;
    o.offline = true;
    auto t0 = PacingClock::time_point(5s);
    ClientState c = new_client(clock_at(boot(o), t0), o);
    EXPECT_EQ(c.window_size, (std::array<std::uint32_t, 2>{1280, 720}));
    EXPECT_EQ(c.title, "Vastrelon Kyn");
    EXPECT_FALSE(c.gpu.has_value());
    EXPECT_FALSE(c.pending_graphics_report.has_value());
    EXPECT_EQ(c.pacing.last_frame_at, t0);
    EXPECT_EQ(c.pacing.next_frame_due, t0);
    EXPECT_EQ(c.next_fullscreen_check_at, t0);
    EXPECT_FLOAT_EQ(c.pacing.refresh_rate, 60.0f);
    EXPECT_FALSE(c.pacing.frame_cap_active);
    EXPECT_FALSE(c.screenshot_channel.in_progress);
    EXPECT_EQ(c.raw_input.last_click[0], -10.0);  // the first click is never a double click
    EXPECT_EQ(c.outer.stage->tree.fonts, c.fonts);
    o.size = std::pair<std::uint32_t, std::uint32_t>{1024, 700};
    ClientState sized = new_client(boot(o), o);
    EXPECT_EQ(sized.window_size, (std::array<std::uint32_t, 2>{1024, 700}));
}

TEST_F(ClientStateTest, IdleTickRunsOnlyWithALoginConnection) {
    LaunchOptions o;
    o.demo = true;
    auto t0 = PacingClock::time_point(5s);
    ClientState demo = new_client(clock_at(boot(o), t0), o);
    auto c = on_about_to_wait(demo, t0 + 200ms);
    EXPECT_EQ(c.flow, ControlFlow::unchanged);
    EXPECT_EQ(demo.pacing.last_frame_at, t0);

    auto k = net::session_key_setting();
    test::LoopbackPeer peer(std::string(k.begin(), k.end()));
    LaunchOptions live;
    live.login = "127.0.0.1:" + std::to_string(peer.port(test::PeerRole::login));
    ClientState client = new_client(clock_at(boot(live), t0), live);
    ASSERT_TRUE(net::agent_open(client.outer.net()));
    client.raw_input.held[30] = true;
    c = on_about_to_wait(client, t0 + 150ms);
    EXPECT_EQ(c.flow, ControlFlow::wait_until);
    EXPECT_EQ(c.until, t0 + 250ms);
    EXPECT_EQ(client.pacing.last_frame_at, t0 + 150ms);
    EXPECT_FALSE(client.raw_input.held[30]);  // reset as on a focus loss
}

TEST_F(ClientStateTest, TheLoginConnectionOutlivesTheOuterScreens) {
    auto k = net::session_key_setting();
    test::LoopbackPeer peer(std::string(k.begin(), k.end()));
    LaunchOptions live;
    live.login = "127.0.0.1:" + std::to_string(peer.port(test::PeerRole::login));
    ClientState client = new_client(boot(live), live);
    // The pages type into the shell's own session and read its texts and clock.
    EXPECT_EQ(&client.outer.net(), &client.shell->net);
    EXPECT_EQ(&client.outer.stage->texts, &client.shell->texts);
    EXPECT_EQ(client.outer.stage->clock, &client.shell->clock);
    ASSERT_TRUE(net::agent_open(client.shell->net));
    // The lobby's screens go (as at a join); the connection stays with the shell.
    client.outer.stage.reset();
    EXPECT_TRUE(net::agent_open(client.shell->net));
    EXPECT_EQ(client.shell->net.host, "127.0.0.1");
}

TEST_F(ClientStateTest, DeviceMotionIsSummed) {
    LaunchOptions o;
    o.offline = true;
    ClientState c = new_client(boot(o), o);
    on_device_motion(c, 1.5, -2.0);
    on_device_motion(c, 0.5, 1.0);
    EXPECT_FLOAT_EQ(c.raw_input.motion[0], 2.0f);
    EXPECT_FLOAT_EQ(c.raw_input.motion[1], -1.0f);
}

TEST_F(ClientStateTest, EventsBeforeTheFirstResume) {
    LaunchOptions o;
    o.offline = true;
    ClientState c = new_client(boot(o), o);
    ClientApp app(c);
    platform::ActiveEventLoop loop;
    const auto before = c.screen_size;
    const float scale = c.ui_scale;
    app.window_event(loop, 0, platform::event::Resized{300, 200});  // no window yet: ignored
    EXPECT_EQ(c.screen_size, before);
    EXPECT_EQ(c.ui_scale, scale);
    app.device_event(loop, platform::MouseMotion{3.0, 4.0});
    EXPECT_FLOAT_EQ(c.raw_input.motion[1], 4.0f);
    EXPECT_FALSE(loop.exiting());
    app.window_event(loop, 0, platform::event::CloseRequested{});
    EXPECT_TRUE(loop.exiting());
}

TEST_F(ClientStateTest, AdaptiveResolutionStartsAtFullScale) {
    LaunchOptions o;
    o.offline = true;
    ClientState c = new_client(boot(o), o);
    const AdaptiveResolution& a = c.adaptive_resolution;
    EXPECT_FLOAT_EQ(a.scale, 1.0f);
    EXPECT_FLOAT_EQ(a.smoothed_frame_time, 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(a.cooldown, 3.0f);
    EXPECT_FLOAT_EQ(a.good_scale, 1.0f);
    // All else zero: not probing, no guard, no timers running, no ceiling, top tier.
    EXPECT_EQ(std::tie(a.probing, a.guard, a.low_end), std::make_tuple(false, false, false));
    EXPECT_EQ(std::tie(a.probe_timer, a.guard_timer, a.under_timer, a.over_timer, a.relax_timer, a.ceiling),
              std::make_tuple(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(std::tie(a.tier, a.tier_floor), std::make_tuple(std::uint8_t{0}, std::uint8_t{0}));
}

}  // namespace client_state_test
}  // namespace vanto::client
