// The notice panels in the running program, read from the frame's own draw
// list: the GM notice lines the server sends fill the admin message box (red
// lines, 10 s), the centre notice shows for 8 s and fades, and the pictures of
// the three panels together (the sample's line-box parts).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <variant>

#include "client/frame_road.hpp"
#include "game/sinks.hpp"
#include "support/chat_messages.hpp"

namespace vanto::client {
namespace notice_panels_road_test {

using namespace std::chrono_literals;

constexpr std::uint32_t kAdminRed = 0xFF0000u;

class NoticePanelsRoad : public FrameRoad {
protected:
    // A text of the frame's list and its colour (the last command: a shadow
    // comes before its line); none when it is not drawn.
    std::optional<std::uint32_t> drawn_colour(std::string_view text) {
        std::optional<std::uint32_t> colour;
        for (const ui::UiDrawCmd& c : list())
            if (const auto* t = std::get_if<ui::TextCmd>(&c); t && std::string_view(t->text) == text) colour = t->colour;
        return colour;
    }
    // GM notices as the server sends them: chat lines of wire kind 1 with a blank sender.
    void admin_lines(std::initializer_list<std::string_view> texts) {
        for (std::string_view t : texts) peer.send(test::PeerRole::game, test::chat::chat_line(1, "", t));
        const std::string last = "[Admin]" + std::string(*(texts.end() - 1));
        ASSERT_TRUE(redraw_until([&] { return drawn_colour(last).has_value(); }));
    }
    // The chat's notice line that pins: the centre notice from now on.
    void pin_notice(std::string text) {
        game::push_notice_line(state().chat, std::move(text), true, client->shell->clock.now());
    }
};

TEST_F(NoticePanelsRoad, TheServersGmNoticeShowsInRedForTenSeconds) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn());
    ASSERT_NO_FATAL_FAILURE(admin_lines({"Server restart at 12"}));
    const auto colour = drawn_colour("[Admin]Server restart at 12");
    ASSERT_TRUE(colour.has_value());
    EXPECT_EQ(*colour & 0xFFFFFFu, kAdminRed);
    EXPECT_EQ(*colour >> 24, 255u);
    // The box stays until ten seconds after the line came, then goes.
    EXPECT_TRUE(redraw_within(11s, [&] { return !drawn_colour("[Admin]Server restart at 12"); }));
}

TEST_F(NoticePanelsRoad, TheCentreNoticeStaysEightSecondsAndFades) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn());
    pin_notice("The gates open at dusk.");
    redraw();
    const auto full = drawn_colour("The gates open at dusk.");
    ASSERT_TRUE(full.has_value());
    EXPECT_EQ(*full, 0xFFFFD27Au);
    redraw_for(7400ms);
    const auto fading = drawn_colour("The gates open at dusk.");
    ASSERT_TRUE(fading.has_value());
    EXPECT_LT(*fading >> 24, 255u);
    EXPECT_TRUE(redraw_within(1s, [&] { return !drawn_colour("The gates open at dusk."); }));
}

// The pictures: the three panels at 1024 x 768 on the pointer layout, the
// admin box under the centre notice at 1280 x 720 on the touch layout, and the
// centre notice half faded.
TEST_F(NoticePanelsRoad, PicturesOfThePanels) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn());
    pin_notice("Welcome to the festival of lanterns, travellers of every road and town: the square is open all night.");
    stage_frame()->world().push_notice("You need more MP.", true);
    ASSERT_NO_FATAL_FAILURE(admin_lines({"Server restart at 12", "Please log out before then.", "Thank you."}));
    const auto at = client->shell->clock.now();
    const auto pinned = state().chat.pinned_notice->time;
    // One second into the notice.
    client->shell->clock.advance(std::max<std::chrono::nanoseconds>(1s - (at - pinned) - 20ms, 0ns));
    ASSERT_NO_FATAL_FAILURE(expect_frame_picture("notice_panels_pointer_1024x768.png"));
    // Half faded at 7.5 s.
    client->shell->clock.advance(6500ms - 20ms);
    ASSERT_NO_FATAL_FAILURE(expect_frame_picture("notice_panels_centre_half_1024x768.png"));
}

TEST_F(NoticePanelsRoad, PictureOfTheTouchLayout) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn(true, 1280, 720));
    pin_notice("Welcome to the festival of lanterns.");
    ASSERT_NO_FATAL_FAILURE(admin_lines({"Server restart at 12", "Please log out before then.", "Thank you."}));
    ASSERT_NO_FATAL_FAILURE(expect_frame_picture("notice_panels_touch_1280x720.png"));
}

}  // namespace notice_panels_road_test
}  // namespace vanto::client
