#pragma once
// The sample client's texts of the game world's pages: the lost-connection box.
#include <string_view>
#include <utility>
#include <vector>

namespace vanto::sample {

// Entries of the in-game text table (key, texts by index).
std::vector<std::pair<std::string_view, std::vector<std::string_view>>> game_world_in_texts();

}  // namespace vanto::sample
