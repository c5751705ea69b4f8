// The friend replies over the loopback peer: decoded on the agent connection,
// handed to the social feature's row and applied to the lists, with their
// notices; and the two lookups the window and the actions share.
#include <gtest/gtest.h>

#include "client/game_screen.hpp"
#include "friends_fixture.hpp"
#include "net/friend_wire.hpp"

namespace vanto::social::test_friends {
namespace {

using Replies = FriendsStage;

TEST_F(Replies, EntriesFillTheListAndStatusesNoticeOnlyAChangeOfOnlineFlag) {
    ASSERT_NO_FATAL_FAILURE(enter());
    agent({fm::friend_entry("Mira", 1, 30, true, 0), fm::friend_entry("Bram", 1, 12, false, 2)});
    ASSERT_EQ(friends().friends.size(), 2u);
    EXPECT_EQ(friends().friends.at("Mira"), (FriendInfo{1, 0, 30, 1}));
    EXPECT_TRUE(notices().empty());

    // Same flag: channel and level change silently.
    agent({fm::friend_status("Mira", 1, true, 4, 31)});
    EXPECT_EQ(friends().friends.at("Mira"), (FriendInfo{1, 4, 31, 1}));
    EXPECT_TRUE(notices().empty());

    agent({fm::friend_status("Bram", 1, true, 0, 12)});
    ASSERT_EQ(notice_texts().size(), 1u);
    EXPECT_EQ(notice_texts().back(), (std::pair<std::string, bool>{"Bram is now online", false}));

    // A status that blocks never notices; one for an unlisted name creates nothing.
    agent({fm::friend_status("Bram", fm::kBlocked, false, 0, 12), fm::friend_status("Zed", 1, true, 0, 5)});
    EXPECT_EQ(notices().size(), 1u);
    EXPECT_EQ(friends().friends.at("Bram").relation, fm::kBlocked);
    EXPECT_FALSE(friends().friends.contains("Zed"));
}

TEST_F(Replies, RequestsQueueOnceAndBlocksKeepOrCreateTheEntry) {
    ASSERT_NO_FATAL_FAILURE(enter());
    agent({fm::friend_request("Tova"), fm::friend_request("Tova"), fm::friend_request("Ivo")});
    EXPECT_EQ(friends().incoming_requests, (std::deque<std::string>{"Tova", "Ivo"}));
    social().remove_incoming_request(0);
    social().remove_incoming_request(5);
    EXPECT_EQ(social().incoming_requests(), (std::deque<std::string>{"Ivo"}));

    agent({fm::friend_entry("Mira", 1, 30, true, 3), fm::block_result(1, "Kell"), fm::block_result(1, "Mira")});
    EXPECT_EQ(friends().friends.at("Kell"), (FriendInfo{fm::kBlocked, 0, 0, 0}));
    EXPECT_EQ(friends().friends.at("Mira"), (FriendInfo{fm::kBlocked, 3, 30, 1}));
    EXPECT_EQ(last_notice(), "Mira is blocked (no whispers).");

    agent({fm::block_result(2, "Kell")});
    EXPECT_FALSE(friends().friends.contains("Kell"));
    EXPECT_EQ(last_notice(), "Kell is no longer blocked.");
    agent({fm::block_result(7, "Kell")});
    EXPECT_EQ(notice_texts().back(), (std::pair<std::string, bool>{"Could not block Kell.", true}));
}

TEST_F(Replies, RemovingTheSelectedFriendClearsTheSelectionRenamingKeepsIt) {
    ASSERT_NO_FATAL_FAILURE(enter());
    agent({fm::friend_entry("Mira", 1, 30, true, 0), fm::friend_entry("Bram", 1, 12, false, 0)});
    friends().selected_name = "Mira";
    agent({fm::friend_renamed("Mira", "Mirelle")});
    EXPECT_FALSE(friends().friends.contains("Mira"));
    EXPECT_EQ(friends().friends.at("Mirelle"), (FriendInfo{1, 0, 30, 1}));
    EXPECT_EQ(friends().selected_name, "Mira");
    EXPECT_TRUE(notices().empty());

    friends().selected_name = "Bram";
    agent({fm::remove_result(3, "Bram")});
    EXPECT_TRUE(friends().friends.contains("Bram"));
    EXPECT_EQ(notice_texts().back(), (std::pair<std::string, bool>{"Could not remove Bram.", true}));
    agent({fm::remove_result(1, "Bram")});
    EXPECT_FALSE(friends().friends.contains("Bram"));
    EXPECT_FALSE(friends().selected_name);
    EXPECT_EQ(notice_texts().back(), (std::pair<std::string, bool>{"Bram was removed.", false}));
}

TEST_F(Replies, ResultCodesPickTheirNoticesAndAlerts) {
    ASSERT_NO_FATAL_FAILURE(enter());
    struct Case {
        PeerBytes message;
        std::string text;
        bool alert;
    };
    const Case cases[] = {
        {fm::move_result(0), "Moving to your friend failed.", true},
        {fm::move_result(11), "Moving to your friend failed.", true},
        {fm::move_result(1), "Moved to friend.", false},
        {fm::move_result(9), "Your friend has blocked you.", true},
        {fm::add_result(1, "Tova"), "Tova was added to your friends.", false},
        {fm::add_result(2, "Tova"), "Tova declined your friend request.", true},
        {fm::add_result(3, "Tova"), "Tova is not online.", true},
        {fm::add_result(8, "Tova"), "Could not add Tova.", true},
    };
    for (const Case& c : cases) {
        friends().moving_name = "Mira";
        agent({c.message});
        EXPECT_EQ(notice_texts().back(), (std::pair<std::string, bool>{c.text, c.alert})) << c.text;
        if (c.text.find("ov") != std::string::npos && c.text.find("Tova") == std::string::npos) {
            EXPECT_FALSE(friends().moving_name) << c.text;
        }
    }
    // The add result leaves the list as it was.
    EXPECT_TRUE(friends().friends.empty());
}

TEST_F(Replies, ShortMessagesAndEmptyOrControlNamesGiveNoEvent) {
    ASSERT_NO_FATAL_FAILURE(enter());
    agent({fm::friend_entry("Mira", 1, 30, true, 0, 71), fm::friend_status("Mira", 1, true, 0, 3, 52),
           fm::friend_request("Tova", 41), fm::block_result(1, "Kell", 45), fm::friend_renamed("A", "B", 77),
           fm::move_result(1, 11), fm::friend_entry("", 1, 1, true, 0), fm::friend_request("\x01\x02")});
    EXPECT_TRUE(friends().friends.empty());
    EXPECT_TRUE(friends().incoming_requests.empty());
    EXPECT_TRUE(notices().empty());
    // The reordering controls go from names as they do from chat names.
    agent({fm::friend_entry("Mi\xE2\x80\xAEra\xE2\x81\xA6", 1, 30, true, 0)});
    EXPECT_TRUE(friends().friends.contains("Mira"));
}

TEST_F(Replies, TheListHoldsAtMostAThousandNamesAndTheQueueSixtyFour) {
    ASSERT_NO_FATAL_FAILURE(enter());
    for (std::size_t i = 0; i < kMaxFriendEntries + 5; ++i)
        handle_friend_reply(*st, friends(),
                            FriendEvent{net::friend_event::FriendEntry{fmt::format("n{:04}", i), {1, 0, 1, 0}}});
    EXPECT_EQ(friends().friends.size(), kMaxFriendEntries);
    // A listed name still changes.
    handle_friend_reply(*st, friends(), FriendEvent{net::friend_event::FriendEntry{"n0000", {1, 0, 9, 1}}});
    EXPECT_EQ(friends().friends.at("n0000").level, 9);
    for (std::size_t i = 0; i < kMaxFriendRequests + 3; ++i)
        handle_friend_reply(*st, friends(), FriendEvent{net::friend_event::FriendRequest{fmt::format("r{}", i)}});
    EXPECT_EQ(friends().incoming_requests.size(), kMaxFriendRequests);
}

TEST_F(Replies, TabNamesPutOnlineFirstThenNameBytes) {
    ASSERT_NO_FATAL_FAILURE(enter());
    agent({fm::friend_entry("Anna", 1, 1, false, 0), fm::friend_entry("Ann", 1, 1, false, 0),
           fm::friend_entry("Kell", fm::kBlocked, 1, true, 0), fm::friend_entry("Rook", 2, 1, false, 0),
           fm::friend_entry("bo", 5, 1, false, 0)});
    EXPECT_EQ(friend_names_for_tab(friends()), (std::vector<std::string>{"Ann", "Anna", "Rook", "bo"}));
    agent({fm::friend_status("Anna", 1, true, 0, 1)});
    EXPECT_EQ(friend_names_for_tab(friends()), (std::vector<std::string>{"Anna", "Ann", "Rook", "bo"}));
    EXPECT_EQ(cached_names_for_tab(friends()), friend_names_for_tab(friends()));
    friends().tab = 1;
    EXPECT_EQ(friend_names_for_tab(friends()), (std::vector<std::string>{"Kell"}));
    EXPECT_EQ(cached_names_for_tab(friends()), (std::vector<std::string>{"Kell"}));
    friends().tab = 7;
    EXPECT_EQ(friend_names_for_tab(friends()).size(), 4u);
}

TEST_F(Replies, FriendCardsCountEveryStackAndGiveTheFirstCell) {
    ASSERT_NO_FATAL_FAILURE(enter());
    EXPECT_FALSE(find_friend_cards(*st));
    give_cards({0, 5});
    const auto cards = find_friend_cards(*st);
    ASSERT_TRUE(cards);
    EXPECT_EQ(cards->count, 6);
    EXPECT_EQ(cards->cell_x, 3);
    EXPECT_EQ(cards->cell_y, 2);
    st->inventory.bag.clear();
    give_cards({60000, 60000});
    EXPECT_EQ(find_friend_cards(*st)->count, 65535);
}

}  // namespace
}  // namespace vanto::social::test_friends
