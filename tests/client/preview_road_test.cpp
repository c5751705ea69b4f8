// The turning figures on the program's own road: the C key opens the
// character window through the bag windows' key handling, the window's flags
// keep the figure, the game tick builds it from the own look, and the frame's
// off-screen pass draws it into "@character-preview", turned by the window's
// drag (the shell's clock does not turn it while the window frames it).
#include <gtest/gtest.h>

#include <SDL2/SDL_scancode.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "client/frame_road.hpp"
#include "client/game_screen.hpp"
#include "client/stage_previews.hpp"
#include "game/game_state.hpp"
#include "inven/inven.hpp"
#include "net/status_wire.hpp"

namespace vanto::client {
namespace {

namespace gpu = platform::gpu;

// At 800 x 450, the size the lobby is walked in on GL, the C key opens the bag
// beside the window, which shows its figure on its Equipment tab; rasterising
// the frames is most of the road's processor time, and goes with the pixels.
TEST_F(FrameRoad, TheCKeyOpensTheCharacterFigureAndADragOnItTurnsIt) {
    draw_on_gl();
    ASSERT_NO_FATAL_FAILURE(enter_game(false, 800, 450));
    auto* screen = dynamic_cast<StageScreen*>(controller().game());
    ASSERT_NE(screen, nullptr);
    game::GameState& s = *screen->state();
    ASSERT_TRUE(s.own_actor.look.has_value());
    const auto has_picture = [&] { return screen->previews().images().targets.contains("@character-preview"); };
    EXPECT_FALSE(has_picture());
    const inven::InventoryWindow* bag = inven::inventory_window(s);
    ASSERT_NE(bag, nullptr);
    ASSERT_FALSE(bag->ui.character_open);

    key(SDL_SCANCODE_C);
    ASSERT_TRUE(redraw_until(has_picture));
    EXPECT_TRUE(bag->ui.character_open);
    EXPECT_EQ(s.status.own_preview.char_window.shown, 1);
    ASSERT_TRUE(s.status.own_preview.figure.model.has_value());
    ASSERT_TRUE(s.status.own_preview.figure.draw_cache.has_value());
    EXPECT_FALSE(s.status.own_preview.figure.draw_cache->empty());
    ASSERT_TRUE(client->gpu->ui_renderer->textures.contains("@character-preview"));
    // The own record was asked for once.
    const auto asked = [&] { return peer.received_of(test::PeerRole::field, net::status_msg::kInfoRequest).size(); };
    EXPECT_TRUE(redraw_until([&] { return asked() >= 1; }));
    EXPECT_EQ(asked(), 1u);

    // Where the window shows the picture, in interface units.
    const auto shown_at = [&]() -> std::optional<ui::UiRect> {
        for (const ui::UiDrawCmd& c : list())
            if (const auto* i = std::get_if<ui::ImageCmd>(&c); i && i->name == "@character-preview")
                return ui::ltrb(i->corners[0].x, i->corners[0].y, i->corners[2].x, i->corners[2].y);
        return std::nullopt;
    };
    const std::optional<ui::UiRect> box = shown_at();
    ASSERT_TRUE(box.has_value()) << "the window draws no picture of the figure";
    ASSERT_GT(box->width, 120.0f);
    ASSERT_GT(box->height, 40.0f);

    ASSERT_NO_FATAL_FAILURE(expect_frames_on_gl());
    gpu::Device& dev = client->gpu->device;
    const auto picture = [&] {
        auto pixels = gpu::read_texture_rgba(dev, screen->previews().images().targets.at("@character-preview").texture);
        EXPECT_TRUE(pixels.has_value());
        return pixels ? *pixels : std::vector<std::uint8_t>{};
    };
    const auto turn = [&] { return screen->previews().last_yaw_of(kCharacterPreviewFigure); };

    // The clock alone does not turn the figure the window frames, though it
    // turns the angle of the figures no window turns.
    const float still = turn(), clock_yaw = screen->previews().last_yaw();
    const auto first = picture();
    client->shell->clock.advance(std::chrono::milliseconds(1500));
    redraw();
    EXPECT_NE(screen->previews().last_yaw(), clock_yaw);  // kept within one turn: it may wrap
    EXPECT_EQ(turn(), still);
    EXPECT_EQ(picture(), first);

    // A drag of 100 units to the right across the picture turns it by 1.2.
    const float x = box->left + box->width / 2 - 50, y = box->top + box->height / 2;
    drag_at(x, y, 100, 0, 4);
    redraw();
    EXPECT_NEAR(turn() - still, 1.2f, 1e-4f);
    const auto turned = picture();
    ASSERT_EQ(first.size(), turned.size());
    EXPECT_NE(first, turned);  // the figure turned

    // Closed by the key again: no longer drawn anew; the picture keeps its last state.
    key(SDL_SCANCODE_C);
    redraw();
    EXPECT_FALSE(bag->ui.character_open);
    EXPECT_EQ(s.status.own_preview.char_window.shown, 0);
    EXPECT_EQ(s.status.own_preview.active, 0u);
    const auto closed = picture();
    client->shell->clock.advance(std::chrono::milliseconds(1500));
    redraw();
    EXPECT_EQ(picture(), closed);
}

}  // namespace
}  // namespace vanto::client
