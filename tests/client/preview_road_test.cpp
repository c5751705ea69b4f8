// The turning figures on the program's own road: the character window's
// flag keeps the figure, the game tick builds it from the own look, and the
// frame's off-screen pass draws it into "@character-preview" turned by the
// shell's clock.
#include <gtest/gtest.h>

#include "client/frame_road.hpp"
#include "client/game_screen.hpp"
#include "game/game_state.hpp"
#include "net/status_wire.hpp"

namespace vanto::client {
namespace {

namespace gpu = platform::gpu;

TEST_F(FrameRoad, TheCharacterFigureIsDrawnAndTurnsWithTheClock) {
    draw_on_gl();
    ASSERT_NO_FATAL_FAILURE(join_game());
    auto* screen = dynamic_cast<StageScreen*>(controller().game());
    ASSERT_NE(screen, nullptr);
    game::GameState& s = *screen->state();
    ASSERT_TRUE(s.own_actor.look.has_value());
    EXPECT_FALSE(screen->previews().images().targets.contains("@character-preview"));

    s.status.own_preview.char_window.shown = 1;
    ASSERT_TRUE(redraw_until([&] { return screen->previews().images().targets.contains("@character-preview"); }));
    ASSERT_TRUE(s.status.own_preview.figure.model.has_value());
    ASSERT_TRUE(s.status.own_preview.figure.draw_cache.has_value());
    EXPECT_FALSE(s.status.own_preview.figure.draw_cache->empty());
    ASSERT_TRUE(client->gpu->ui_renderer->textures.contains("@character-preview"));
    // The own record was asked for once.
    const auto asked = [&] { return peer.received_of(test::PeerRole::field, net::status_msg::kInfoRequest).size(); };
    EXPECT_TRUE(redraw_until([&] { return asked() >= 1; }));
    EXPECT_EQ(asked(), 1u);

    ASSERT_NO_FATAL_FAILURE(expect_frames_on_gl());
    gpu::Device& dev = client->gpu->device;
    const auto picture = [&] {
        auto pixels = gpu::read_texture_rgba(dev, screen->previews().images().targets.at("@character-preview").texture);
        EXPECT_TRUE(pixels.has_value());
        return pixels ? *pixels : std::vector<std::uint8_t>{};
    };
    const float yaw = screen->previews().last_yaw();
    const auto first = picture();
    client->shell->clock.advance(std::chrono::milliseconds(1500));
    redraw();
    EXPECT_GT(screen->previews().last_yaw(), yaw);
    const auto turned = picture();
    ASSERT_EQ(first.size(), turned.size());
    EXPECT_NE(first, turned);  // the figure turned

    // Closed: no longer drawn anew; the picture keeps its last state.
    s.status.own_preview.char_window.shown = 0;
    redraw();
    EXPECT_EQ(s.status.own_preview.active, 0u);
    const auto closed = picture();
    client->shell->clock.advance(std::chrono::milliseconds(1500));
    redraw();
    EXPECT_EQ(picture(), closed);
}

}  // namespace
}  // namespace vanto::client
