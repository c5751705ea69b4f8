#pragma once
// The sample client's codex texts: the window's labels in the word table (the
// in-progress label left blank, so the built-in one shows) and the seven
// registration results in the in-game table.
#include <string_view>
#include <utility>
#include <vector>

namespace vanto::sample {

std::vector<std::pair<std::string_view, std::vector<std::string_view>>> codex_word_texts();
std::vector<std::pair<std::string_view, std::vector<std::string_view>>> codex_in_texts();

}  // namespace vanto::sample
