// The Destiny Box through the running program: the peer's box pickup result
// lights the HUD button with the box's icon, its gauge and the banner; a
// click on the button opens the window, whose switch flips outside a party
// without a request, and Escape closes it.
#include <gtest/gtest.h>

#include <SDL2/SDL_scancode.h>

#include "client/frame_road.hpp"
#include "hud/destiny_box.hpp"
#include "net/world_wire.hpp"
#include "support/draw_lists.hpp"

namespace vanto::client {
namespace destiny_box_road_test {

class DestinyBoxRoad : public FrameRoad {
protected:
    static test::PeerBytes pickup(std::uint32_t kind, float remaining, float total) {
        return test::PeerMessage(1400, 21).u32(8, kind).f32(12, remaining).f32(16, total).u8(20, 1).bytes();
    }
    std::optional<ui::UiRect> image_rect(std::string_view name) {
        const ui::ImageCmd* i = test::find_image(list(), name);
        if (!i) return std::nullopt;
        return ui::UiRect::from_xywh(i->corners[0].x, i->corners[0].y, i->corners[2].x - i->corners[0].x,
                                     i->corners[2].y - i->corners[0].y);
    }
};

TEST_F(DestinyBoxRoad, APickupLightsTheButtonAndAClickOpensTheWindow) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn());
    redraw();
    const auto button = image_rect("qbox_button.png");
    ASSERT_TRUE(button.has_value());
    EXPECT_EQ(test::find_image(list(), "qbox_power.png"), nullptr);  // no box runs yet

    peer.send(test::PeerRole::field, pickup(3, 10.0f, 30.0f));
    ASSERT_TRUE(redraw_until([&] { return test::find_image(list(), "qbox_power.png") != nullptr; }));
    EXPECT_NE(test::find_image(list(), "info_gauge_YELLOW.tga"), nullptr);  // a third of the time left
    EXPECT_TRUE(test::has_text(list(), "10s"));
    EXPECT_NE(test::find_image(list(), "qbanner_power.png"), nullptr);
    // The banner is gone after 1.7 s; the after-image stays faint.
    for (int i = 0; i < 90; ++i) redraw();
    const auto banners = test::images_named(list(), "qbanner_power.png");
    ASSERT_EQ(banners.size(), 1u);
    EXPECT_EQ(banners[0]->colour, 0x32FFFFFFu);

    click(*button);
    redraw();
    EXPECT_TRUE(test::has_text(list(), "DESTINY BOX"));
    EXPECT_TRUE(test::has_text(list(), "Box pickup: ON \xC2\xB7 Tap to disable"));
    EXPECT_TRUE(test::has_text(list(), "Power Up"));
    const auto [w, h] = interface_size();
    click(hud::destiny_box_window_layout(w, h).toggle);
    redraw();
    EXPECT_EQ(state().destiny_box_pickup, 0);
    EXPECT_TRUE(test::has_text(list(), "Box pickup: OFF \xC2\xB7 Tap to enable"));
    EXPECT_EQ(received(net::kQboxToggleType), 0u);  // outside a party nothing is asked
    key(SDL_SCANCODE_ESCAPE);
    redraw();
    EXPECT_FALSE(test::has_text(list(), "DESTINY BOX"));
    EXPECT_NE(test::find_image(list(), "qbox_lock.png"), nullptr);
}

// Pictures of the piece alone over a plain ground with the sample's own
// pieces: the button with a third of its time left and the banner's three
// copies, and the window with that box active (VANTO_UPDATE_GOLDENS=1
// writes them anew).
TEST_F(DestinyBoxRoad, PicturesOfTheButtonBannerAndWindow) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn());
    const ui::UiConfig* config = stage_frame()->loan().config;
    ASSERT_NE(config, nullptr);
    const auto [w, h] = interface_size();
    hud::DestinyBoxView view;
    view.buff_icons = ui::UiRect::from_xywh(20, 90, 120, 40);
    hud::DestinyBoxState box;
    box.active_kind = 3;
    box.remaining = 10.0f;
    box.total = 30.0f;
    box.banner_kind = 3;
    box.banner_time = 0.25f;
    ui::UiDrawList l;
    hud::draw_destiny_box(l, config, *client->fonts, box, 1, view, w, h);
    expect_picture_of("destiny_box_button_banner_1024x768.png", l);
    box.open = 1;
    l.clear();
    hud::draw_destiny_box(l, config, *client->fonts, box, 0, view, w, h);
    expect_picture_of("destiny_box_window_1024x768.png", l);
}

// With the bag open the button is neither drawn nor clickable.
TEST_F(DestinyBoxRoad, TheBagHidesTheButton) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn());
    redraw();
    const auto button = image_rect("qbox_button.png");
    ASSERT_TRUE(button.has_value());
    key(SDL_SCANCODE_I);
    redraw();
    EXPECT_EQ(test::find_image(list(), "qbox_button.png"), nullptr);
    click(*button);
    redraw();
    EXPECT_FALSE(test::has_text(list(), "DESTINY BOX"));
}

}  // namespace destiny_box_road_test
}  // namespace vanto::client
