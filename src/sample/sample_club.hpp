#pragma once
// The sample client's club pieces: the club constants and rank table of
// default.charclass, and a few club texts of the in-game text table (one
// result key is left out on purpose, so a missing text shows as nothing).
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vanto::sample {

// Lines of default.charclass.
std::string sample_club_constants();
// Rows of gameintext.xml.
std::vector<std::pair<std::string_view, std::vector<std::string_view>>> club_in_texts();

}  // namespace vanto::sample
