#pragma once
// The sample client's club war pieces: the certification time and the
// commission bound of default.charclass, and the war's texts of the in-game
// text table (the death match timer's label is left out on purpose, so the
// HUD's own "CDM Time" shows).
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vanto::sample {

inline constexpr float kSampleCertifySeconds = 20.0f;
inline constexpr float kSampleMaxCommission = 12.5f;

// Lines of default.charclass.
std::string sample_club_war_constants();
// Rows of gameintext.xml.
std::vector<std::pair<std::string_view, std::vector<std::string_view>>> club_war_in_texts();

}  // namespace vanto::sample
