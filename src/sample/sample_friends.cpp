#include "sample/sample_friends.hpp"

#include "sample/sample_items.hpp"

namespace vanto::sample {

const std::string_view kSampleFriendItemStrings =
    "IN_060_000\tFriend Card\r\nID_060_000\tTakes you to a friend who is online.\r\n";

void add_sample_friend_items(std::vector<rules::ItemData>& items) {
    rules::ItemData& d = add_sample_item(items, kSampleFriendCard, 28, 8, 2);
    d.max_stack = 10;
    d.stackable = 1;
}

std::vector<std::pair<std::string_view, std::vector<std::string_view>>> friend_in_texts() {
    return {{"FRIEND_MOVE", {"Use a Friend Card to go to %s?"}}};
}

}  // namespace vanto::sample
