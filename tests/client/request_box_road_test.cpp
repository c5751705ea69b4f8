// The request box in a running program: the field server's party invitation
// (3354) shows in the box under the target panel, and a click on Accept
// reaches the loopback peer as the 28-byte party answer while the row goes;
// the game server's friend request (2944) waits there too, and Accept answers
// it with the name (2945). An open window hides the box and takes its clicks.
#include <gtest/gtest.h>

#include <SDL2/SDL_scancode.h>

#include <algorithm>
#include <string>
#include <vector>

#include "client/frame_road.hpp"
#include "client/stage_frame.hpp"
#include "hud/game_overlay.hpp"
#include "net/friend_wire.hpp"
#include "social/social.hpp"
#include "support/friend_messages.hpp"
#include "support/summon_messages.hpp"

namespace vanto::client {
namespace {

class RequestBoxRoad : public FrameRoad {
protected:
    std::optional<hud::RequestCardLayout> cards() {
        const auto size = interface_size();
        return stage_frame()->hud_providers().request_cards(size[0], size[1]);
    }
    static std::uint32_t u32(const test::PeerBytes& m, std::size_t at) {
        return m[at] | m[at + 1] << 8 | m[at + 2] << 16 | std::uint32_t(m[at + 3]) << 24;
    }
};

TEST_F(RequestBoxRoad, ThePeersPartyInvitationIsAcceptedByAClick) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn());
    EXPECT_FALSE(cards().has_value());
    peer.send(test::PeerRole::field, test::summon::invitation(0x2A, 0x9999, {1, 2, 3, 4, 5, 6, 7, 8}));
    ASSERT_TRUE(redraw_until([&] { return shows("A player invites you to a party"); }));
    EXPECT_TRUE(shows("Party invitation"));
    EXPECT_TRUE(shows("Requests (1)"));
    const auto l = cards();
    ASSERT_TRUE(l.has_value());
    ASSERT_EQ(l->cards.size(), 1u);
    click(l->cards[0].first_button);
    ASSERT_TRUE(redraw_until([&] { return received(net::kPartyAnswerType) == 1; }));
    const auto sent = peer.received_of(test::PeerRole::game, net::kPartyAnswerType);
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(sent[0].size(), 28u);
    EXPECT_EQ(u32(sent[0], 8), net::kPartyAccept);
    EXPECT_EQ(u32(sent[0], 12), 0x2Au);
    EXPECT_EQ(u32(sent[0], 16), 0x9999u);
    EXPECT_EQ(std::vector<std::uint8_t>(sent[0].begin() + 20, sent[0].end()),
              (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    redraw();
    EXPECT_FALSE(shows("Party invitation"));
    EXPECT_FALSE(shows("Requests (1)"));
    EXPECT_FALSE(cards().has_value());
    EXPECT_EQ(state().tick.party_request_wait, 1);
}

// On the touch layout a tap on Decline answers with 1; the box is gone after it.
TEST_F(RequestBoxRoad, ATapOnDeclineOnTheTouchLayoutAnswersNo) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn(true, 1280, 720));
    peer.send(test::PeerRole::field, test::summon::invitation(0x2B, 0x7777, {}));
    ASSERT_TRUE(redraw_until([&] { return shows("A player invites you to a party"); }));
    const auto l = cards();
    ASSERT_TRUE(l.has_value());
    EXPECT_TRUE(l->touch);
    tap(l->cards[0].second_button);
    ASSERT_TRUE(redraw_until([&] { return received(net::kPartyAnswerType) == 1; }));
    const auto sent = peer.received_of(test::PeerRole::game, net::kPartyAnswerType);
    EXPECT_EQ(u32(sent[0], 8), net::kPartyDecline);
    EXPECT_EQ(u32(sent[0], 16), 0x7777u);
    redraw();
    EXPECT_FALSE(shows("Party invitation"));
    EXPECT_EQ(state().tick.party_request_wait, 0);
}

TEST_F(RequestBoxRoad, AFriendRequestIsAcceptedWithItsName) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn());
    peer.send(test::PeerRole::game, test::friends::friend_request("Ann"));
    ASSERT_TRUE(redraw_until([&] { return shows("Ann wants to be your friend"); }));
    EXPECT_TRUE(shows("Friend request"));
    EXPECT_TRUE(shows("Requests (1)"));
    const auto l = cards();
    ASSERT_TRUE(l.has_value());
    ASSERT_EQ(l->cards.size(), 1u);

    // While the friends window is open the box is neither drawn nor clicked.
    social::FriendsState& friends = state().services.find<social::SocialFeature>()->friends();
    key(SDL_SCANCODE_F);
    redraw();
    ASSERT_TRUE(friends.window_shown);
    EXPECT_FALSE(shows("Requests (1)"));
    click(l->cards[0].first_button);
    redraw_for(std::chrono::milliseconds(100));
    EXPECT_EQ(received(net::kFriendAnswerType), 0u);
    EXPECT_EQ(friends.incoming_requests.size(), 1u);
    if (friends.window_shown) key(SDL_SCANCODE_F);
    redraw();
    ASSERT_FALSE(friends.window_shown);
    EXPECT_TRUE(shows("Requests (1)"));

    click(l->cards[0].first_button);
    ASSERT_TRUE(redraw_until([&] { return received(net::kFriendAnswerType) == 1; }));
    const auto sent = peer.received_of(test::PeerRole::game, net::kFriendAnswerType);
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(sent[0].size(), 43u);
    EXPECT_EQ(sent[0][8], 1);
    std::string name;
    for (std::size_t i = 9; i < 43 && sent[0][i] != 0; ++i) name += static_cast<char>(sent[0][i]);
    EXPECT_EQ(name, "Ann");
    EXPECT_TRUE(std::all_of(sent[0].begin() + 12, sent[0].end(), [](std::uint8_t b) { return b == 0; }));
    redraw();
    EXPECT_FALSE(shows("Friend request"));
    EXPECT_FALSE(cards().has_value());
}

}  // namespace
}  // namespace vanto::client
