// The friends in a running program against the loopback peer: the game
// menu's entry and F open the friends window; Go to on an online friend asks
// in the lobby's message box drawn over the game, and its OK sends the move
// with the Friend Card's cell and shows the lobby's wait box until its own OK.
#include <gtest/gtest.h>

#include <SDL2/SDL_scancode.h>

#include <algorithm>
#include <string>
#include <vector>

#include "client/frame_road.hpp"
#include "client/stage_frame.hpp"
#include "hud/game_overlay.hpp"
#include "hud/hud_panels.hpp"
#include "net/wire.hpp"
#include "sample/sample_friends.hpp"
#include "social/social.hpp"
#include "support/draw_lists.hpp"
#include "support/friend_messages.hpp"
#include "ui/textbox.hpp"

namespace vanto::client {
namespace friends_road_test {

namespace fm = test::friends;

class FriendsRoad : public FrameRoad {
protected:
    // The join's lists with three Friend Cards at bag cell (4, 0).
    void enter_with_cards() {
        std::vector<test::PeerBytes> parts;
        for (test::PeerBytes& p : test::LoopbackPeer::every_join_list())
            if (net::get_u32(p, 8) != 2) parts.push_back(std::move(p));
        test::PeerMessage items(1035, 16 + 80);
        items.u32(8, 2).u32(12, 1);
        items.u32(16, sample::kSampleFriendCard).u32(20, 0xFFFFFFFFu).u16(48, 3).u16(88, 4).u16(90, 0);
        parts.push_back(items);
        peer.script.join_parts = parts;
        ASSERT_NO_FATAL_FAILURE(enter_game_drawn());
        ASSERT_EQ(state().inventory.bag.size(), 1u);
    }
    social::FriendsState& friends() { return state().services.find<social::SocialFeature>()->friends(); }
    std::vector<test::PeerBytes> agent_of(std::uint32_t type) { return peer.received_of(test::PeerRole::game, type); }
    ui::UiRect rect_of(std::size_t node) { return stage->tree.node(node).placed_rect; }
    bool wait_box_shown() { return lobby::outer_page_visible(*stage, lobby::kWaitPage); }
    static std::string text_at(const test::PeerBytes& m, std::size_t at, std::size_t width) {
        std::string out;
        for (std::size_t i = at; i < at + width && i < m.size() && m[i] != 0; ++i) out += static_cast<char>(m[i]);
        return out;
    }
};

TEST_F(FriendsRoad, GoToThenOkMovesWithTheCardAndWaitsInTheLobbysBox) {
    ASSERT_NO_FATAL_FAILURE(enter_with_cards());
    peer.send(test::PeerRole::game, fm::friend_entry("Mira", 1, 30, true, 0));
    ASSERT_TRUE(redraw_until([&] { return friends().friends.contains("Mira"); }));
    key(SDL_SCANCODE_F);
    redraw();
    ASSERT_TRUE(friends().window_shown);
    EXPECT_TRUE(shows("Go to (3)"));
    const auto size = interface_size();
    const social::FriendsLayout l = social::friends_layout(size[0], size[1]);
    click_at(l.list.left + 100, l.list.top + 20);
    ASSERT_EQ(friends().selected_name, "Mira");
    click(l.actions[social::kMoveTo]);
    ASSERT_TRUE(lobby::outer_message_box_visible(*stage));
    EXPECT_TRUE(stage_frame()->frame().gate().is_open(ui::GateEntry::move_to_friend));
    // The sample's question with the name, in the box drawn over the game.
    const ui::TextBox& question = ui::text_box_of(stage->tree, stage->message.text);
    ASSERT_FALSE(question.paragraphs.empty());
    EXPECT_EQ(question.paragraphs[0].source.value_or(""), "Use a Friend Card to go to Mira?");
    ASSERT_NO_FATAL_FAILURE(expect_frame_picture("friend_move_box_1024x768.png"));

    click(rect_of(stage->message.yes));
    ASSERT_TRUE(redraw_until([&] { return !agent_of(3123).empty(); }));
    const auto moves = agent_of(3123);
    ASSERT_EQ(moves.size(), 1u);
    ASSERT_EQ(moves[0].size(), 45u);
    EXPECT_EQ(text_at(moves[0], 8, 33), "Mira");
    EXPECT_EQ(net::get_u16(moves[0], 41), 4);
    EXPECT_EQ(net::get_u16(moves[0], 43), 0);
    EXPECT_FALSE(friends().window_shown);
    EXPECT_FALSE(lobby::outer_message_box_visible(*stage));
    ASSERT_TRUE(wait_box_shown());
    EXPECT_EQ(stage->wait.text, "Waiting for the server...");

    // The result is a notice; the wait box stays until its own OK.
    peer.send(test::PeerRole::game, fm::move_result(1));
    ASSERT_TRUE(redraw_until([&] { return !friends().moving_name; }));
    const auto& notices = state().player_state.notices.on_screen;
    ASSERT_FALSE(notices.empty());
    EXPECT_EQ(notices.back().text, "Moved to friend.");
    EXPECT_TRUE(wait_box_shown());
    const auto root = lobby::find_outer_page(*stage, lobby::kWaitPage);
    ASSERT_TRUE(root);
    const auto ok = ui::find_child_by_id(stage->tree, *root, 5);
    ASSERT_TRUE(ok);
    click(rect_of(*ok));
    EXPECT_FALSE(wait_box_shown());
    EXPECT_FALSE(stage_frame()->frame().gate().is_open(ui::GateEntry::move_to_friend));
    EXPECT_EQ(agent_of(3123).size(), 1u);
}

// The game menu's Friends entry opens the window; F closes it and opens it again.
TEST_F(FriendsRoad, TheGameMenusFriendsEntryAndFOpenTheWindow) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn());
    const auto size = interface_size();
    hud::GameMenu* menu = stage_frame()->find<hud::GameMenu>();
    ASSERT_NE(menu, nullptr);
    click(hud::menu_button_rect(stage_frame()->hud_view(), size[0], size[1]));
    ASSERT_TRUE(menu->state().open);
    std::size_t entry = 0;
    while (entry < hud::kMenuEntryCount && hud::kMenuEntries[entry].action != hud::MenuAction::friends) ++entry;
    ASSERT_LT(entry, hud::kMenuEntryCount);
    click(hud::menu_cell_rect(size[0], size[1], entry, menu->state().scroll));
    ASSERT_TRUE(friends().window_shown);
    redraw();
    EXPECT_TRUE(shows("No friends yet. Add someone by name, or tap a name in chat."));
    key(SDL_SCANCODE_F);
    redraw();
    EXPECT_FALSE(friends().window_shown);
    key(SDL_SCANCODE_F);
    redraw();
    EXPECT_TRUE(friends().window_shown);
}

}  // namespace friends_road_test
}  // namespace vanto::client
