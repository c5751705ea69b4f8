// The party finder in a running program against the loopback peer: the HUD
// button opens the window and asks for the list, the listings come back on
// the agent connection, Join asks to join, and a join request from another
// player raises the prompt that Escape refuses; in the touch layout a tap on
// the button opens the window over the whole screen.
#include <gtest/gtest.h>

#include <SDL2/SDL_scancode.h>

#include <optional>
#include <string>

#include "client/frame_road.hpp"
#include "client/stage_frame.hpp"
#include "social/party_finder.hpp"
#include "support/draw_lists.hpp"
#include "support/party_finder_messages.hpp"

namespace vanto::client {
namespace party_finder_road_test {

namespace pf = test::finder;

class PartyFinderRoad : public FrameRoad {
protected:
    std::optional<ui::UiRect> finder_button() {
        const ui::ImageCmd* i = test::find_image(list(), "@party-finder.png");
        if (!i) return std::nullopt;
        return ui::UiRect::from_xywh(i->corners[0].x, i->corners[0].y, i->corners[2].x - i->corners[0].x,
                                     i->corners[2].y - i->corners[0].y);
    }
    social::PartyFinderState& finder() { return state().services.find<social::PartyFinderBook>()->state(); }
};

TEST_F(PartyFinderRoad, TheButtonSearchesJoinAsksAndEscapeRefusesAJoinRequest) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn());
    redraw();
    const auto button = finder_button();
    ASSERT_TRUE(button.has_value());
    click(*button);
    ASSERT_TRUE(redraw_until([&] { return received(4784) == 1; }));
    EXPECT_TRUE(test::has_text(list(), "Searching for parties..."));
    const std::uint16_t school = state().own_actor.school;
    peer.send(test::PeerRole::game, pf::listing({.slot = 0, .party_id = 7, .leader_id = 70, .leader = "Arden",
                                                 .school = school}));
    peer.send(test::PeerRole::game, pf::list_code(0));
    ASSERT_TRUE(redraw_until([&] { return finder().results.size() == 1; }));
    redraw();
    EXPECT_TRUE(test::has_text(list(), "1/1"));
    const auto [w, h] = interface_size();
    const social::PartyFinderLayout l = social::party_finder_layout(w, h, false);
    click(social::finder_join_rect(l, l.slots[0]));
    ASSERT_TRUE(redraw_until([&] { return received(4786) == 1; }));
    redraw();
    EXPECT_TRUE(test::has_text(list(), "Asked"));

    peer.send(test::PeerRole::game, pf::join_asked(31, "Tova", 0x0402, 24, school));
    ASSERT_TRUE(redraw_until([&] { return finder().pending_request.has_value(); }));
    redraw();
    EXPECT_EQ(stage_frame()->last_result().path, hud::ExclusivePath::party_finder);
    key(SDL_SCANCODE_ESCAPE);
    ASSERT_TRUE(redraw_until([&] { return received(4789) == 1; }));
    EXPECT_FALSE(finder().pending_request);
    EXPECT_TRUE(finder().open);
}

// The finder reads no key but Escape: with the pointer resting on its button
// (window closed) or on its open window, I still opens and closes the bag;
// the Escape that closes the window is the finder's alone.
TEST_F(PartyFinderRoad, KeysPassThePointerOnTheButtonOrTheWindowAndEscapeStaysTheFinders) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn());
    redraw();
    const auto button = finder_button();
    ASSERT_TRUE(button.has_value());
    const hud::GameFrame& frame = stage_frame()->frame();
    const auto bag_open = [&] { return frame.gate().is_open(ui::GateEntry::bag); };
    const auto press_i_twice = [&] {
        key(SDL_SCANCODE_I);
        redraw();
        EXPECT_TRUE(bag_open());
        key(SDL_SCANCODE_I);
        redraw();
        EXPECT_FALSE(bag_open());
    };
    move_to(button->left + button->width / 2, button->top + button->height / 2);
    ASSERT_FALSE(bag_open());
    {
        SCOPED_TRACE("pointer on the button");
        press_i_twice();
    }
    click(*button);
    ASSERT_TRUE(redraw_until([&] { return received(4784) == 1; }));
    ASSERT_TRUE(finder().open);
    const auto [w, h] = interface_size();
    const ui::UiRect window = social::party_finder_layout(w, h, false).window;
    move_to(window.left + 4, window.top + window.height / 2);
    {
        SCOPED_TRACE("pointer on the window");
        press_i_twice();
    }
    EXPECT_TRUE(finder().open);
    key(SDL_SCANCODE_ESCAPE);
    redraw();
    EXPECT_FALSE(finder().open);
    EXPECT_FALSE(frame.gate().is_open(ui::GateEntry::game_menu));
}

TEST_F(PartyFinderRoad, ATapOnTheButtonOpensTheWindowOverTheWholeTouchScreen) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn(true, 1280, 720));
    redraw();
    const auto button = finder_button();
    ASSERT_TRUE(button.has_value());
    tap(*button);
    ASSERT_TRUE(redraw_until([&] { return received(4784) == 1; }));
    EXPECT_TRUE(finder().open);
    redraw();
    EXPECT_EQ(stage_frame()->last_result().path, hud::ExclusivePath::party_finder);
    EXPECT_TRUE(test::has_text(list(), "Searching for parties..."));
}

}  // namespace party_finder_road_test
}  // namespace vanto::client
