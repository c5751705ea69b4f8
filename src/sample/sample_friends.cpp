#include "sample/sample_friends.hpp"

namespace vanto::sample {

const std::string_view kSampleFriendItemStrings =
    "IN_060_000\tFriend Card\r\nID_060_000\tTakes you to a friend who is online.\r\n";

void add_sample_friend_items(std::vector<rules::ItemData>& items) {
    rules::ItemData& d = items.emplace_back();
    d.id = kSampleFriendCard;
    d.item_type = 28;
    d.name_key = "IN_060_000";
    d.description_key = "ID_060_000";
    d.icon_sheet = "item_icon_sample.png";
    d.icon_col = 8;
    d.icon_row = 2;
    d.class_mask = 0xFFFFFFFFu;
    d.school_mask = 0xFFFFFFFFu;
    d.alignment = 2;
    d.max_stack = 10;
    d.stackable = 1;
}

std::vector<std::pair<std::string_view, std::vector<std::string_view>>> friend_in_texts() {
    return {{"FRIEND_MOVE", {"Use a Friend Card to go to %s?"}}};
}

}  // namespace vanto::sample
