// The own club on the own name plate in a running program: the field server's
// club data names the club and its badge arrives; the frame's plate shows the
// club's name under the character's with the badge beside it.
#include <gtest/gtest.h>

#include "client/frame_road.hpp"
#include "club/club_feature.hpp"
#include "club/club_handler.hpp"
#include "support/club_messages.hpp"
#include "ui/dynamic_image.hpp"

namespace vanto::client {
namespace {

class ClubPlateRoad : public FrameRoad {};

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
    redraw();
    EXPECT_TRUE(shows("Ember"));
    const bool badge_drawn = std::any_of(list().begin(), list().end(), [](const ui::UiDrawCmd& c) {
        const auto* i = std::get_if<ui::ImageCmd>(&c);
        return i && i->name == "@dyn/clubmark/5/1";
    });
    EXPECT_TRUE(badge_drawn);
    expect_window_picture("club_plate_ember_1024x768.png");
}

}  // namespace
}  // namespace vanto::client
