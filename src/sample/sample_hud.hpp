#pragma once
// The sample client's texts of the in-game frame: the school-change card's
// refusal (the other refusal is left out, so its built-in text shows).
#include <string_view>
#include <utility>
#include <vector>

namespace vanto::sample {

// Entries of the in-game text table (key, texts by index).
std::vector<std::pair<std::string_view, std::vector<std::string_view>>> hud_in_texts();

}  // namespace vanto::sample
