#pragma once
// The friends' part of the sample client: the Friend Card a move to a
// friend uses up, and the question the move asks before it goes.
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "rules/items.hpp"

namespace vanto::sample {

inline constexpr std::uint32_t kSampleFriendCard = 0x0000003C;  // 60/0: item type 28

void add_sample_friend_items(std::vector<rules::ItemData>& items);
extern const std::string_view kSampleFriendItemStrings;
// The in-game texts of the friend move (gameintext.xml).
std::vector<std::pair<std::string_view, std::vector<std::string_view>>> friend_in_texts();

}  // namespace vanto::sample
