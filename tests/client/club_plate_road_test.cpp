// The own club on the own name plate in a running program: the field server's
// club data names the club and its badge arrives; the frame's plate shows the
// club's name under the character's with the badge beside it.
#include <gtest/gtest.h>

#include <SDL2/SDL_scancode.h>

#include <algorithm>
#include <array>
#include <vector>

#include "client/frame_road.hpp"
#include "client/picture_frames.hpp"
#include "club/club_buttons.hpp"
#include "club/club_feature.hpp"
#include "club/club_layout.hpp"
#include "club/club_handler.hpp"
#include "support/club_messages.hpp"
#include "ui/dynamic_image.hpp"

namespace vanto::client {
namespace {

class ClubPlateRoad : public PictureFrames<FrameRoad> {};

TEST_F(ClubPlateRoad, TheOwnPlateShowsEmberAndItsBadge) {
    draw_on_gl();
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn(false, 1024, 768));
    game::GameState& st = state();
    const std::uint32_t own = club::own_character_id(st);
    peer.send(test::PeerRole::field, test::club::club_data(5, "Ember", "Ace", own, "Ann", 1, 1, 1715072580));
    peer.send(test::PeerRole::field, test::club::own_badge(1, 0xFFCC3300u));
    const auto* badges = st.services.find<ui::ClubBadgeRegistry>();
    ASSERT_NE(badges, nullptr);
    ASSERT_TRUE(redraw_until([&] { return st.club.name == "Ember" && ui::dynamic_texture_name(*badges, 5).has_value(); }));
    redraw_seen();
    EXPECT_TRUE(shows("Ember"));
    const bool badge_drawn = std::any_of(list().begin(), list().end(), [](const ui::UiDrawCmd& c) {
        const auto* i = std::get_if<ui::ImageCmd>(&c);
        return i && i->name == "@dyn/clubmark/5/1";
    });
    EXPECT_TRUE(badge_drawn);
    expect_window_picture("club_plate_ember_1024x768.png");
}

// Typing in the club's notice hands its box in the window to the input
// method; once the notice is sent no club box is reported.
TEST_F(ClubPlateRoad, TypingInAClubBoxHandsItToTheInputMethod) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn(false, 1024, 768));
    game::GameState& st = state();
    const std::uint32_t own = club::own_character_id(st);
    peer.send(test::PeerRole::field, test::club::club_data(5, "Ember", "Ace", own, "Ann", 1, 1, 1715072580));
    ASSERT_TRUE(redraw_until([&] { return st.club.name == "Ember"; }));
    club::ClubFeature& feature = *st.services.find<club::ClubFeature>();
    club::ClubState& c = feature.state();
    key(SDL_SCANCODE_G);
    ASSERT_TRUE(c.window_open);
    const auto size = interface_size();
    const club::ClubWindowLayout l = club::club_window_layout(st, c, size[0], size[1]);
    std::vector<club::ClubButtonRect> buttons;
    club::club_window_buttons(c, club::ClubButtonView{own, false, nullptr, nullptr}, l, buttons);
    const auto compose = std::find_if(buttons.begin(), buttons.end(), [](const club::ClubButtonRect& b) {
        return b.button == club::ClubButton::compose;
    });
    ASSERT_NE(compose, buttons.end());
    click(compose->rect);
    ASSERT_TRUE(redraw_until([&] { return c.text_focus == club::kFocusNotice; }));
    const float m = scale();
    const auto scaled = [m](const ui::UiRect& r) {
        return std::array<int, 4>{static_cast<int>(r.left * m), static_cast<int>(r.top * m),
                                  static_cast<int>(r.width * m), static_cast<int>(r.height * m)};
    };
    window.ime_areas.clear();
    type("Raid");
    redraw();
    ASSERT_FALSE(window.ime_areas.empty());
    EXPECT_EQ(window.ime_areas.back(), scaled(club::club_window_layout(st, c, size[0], size[1]).list_area));

    // The notice sent, the window's box is no field any more.
    buttons.clear();
    club::club_window_buttons(c, club::ClubButtonView{own, false, nullptr, nullptr},
                              club::club_window_layout(st, c, size[0], size[1]), buttons);
    const auto ok = std::find_if(buttons.begin(), buttons.end(), [](const club::ClubButtonRect& b) {
        return b.button == club::ClubButton::notice_ok;
    });
    ASSERT_NE(ok, buttons.end());
    click(ok->rect);
    ASSERT_TRUE(redraw_until([&] { return c.text_focus == club::kNoTextFocus; }));
    window.ime_areas.clear();
    redraw();
    EXPECT_TRUE(window.ime_areas.empty());
}

}  // namespace
}  // namespace vanto::client
