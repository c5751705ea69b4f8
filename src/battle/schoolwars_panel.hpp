#pragma once
// The School Wars match panel under the HUD's top-left block: the status
// line (clock, result or waiting text) with the double-points badge, and the
// three schools' boxes with their short names and scores.
#include <string>
#include <string_view>

#include "battle/panel_view.hpp"

namespace vanto::battle {

// A school's short name for its box: "tesmir" in any case is "TSM"; several
// words give their initials; a word with two or more capitals gives them;
// else its first three letters (five or more) or the whole word, in capitals.
std::string school_abbreviation(std::string_view name);

void draw_schoolwars_match_panel(const PanelView& v, ui::UiDrawList& list);

}  // namespace vanto::battle
