#pragma once
// The sample client's battlefield texts of the in-game text table: the
// refusals and results of the register and rejoin requests, the captures,
// the winners and School Wars' double points. ZURODIV_REGISTER_FB_QUEUED_NUM
// and ZURODIV_TOWER_TEXT are left out on purpose: the key stands in the chat
// line, and the towers take their built-in names.
#include <string_view>
#include <utility>
#include <vector>

namespace vanto::sample {

// Rows of gameintext.xml.
std::vector<std::pair<std::string_view, std::vector<std::string_view>>> battle_in_texts();

}  // namespace vanto::sample
