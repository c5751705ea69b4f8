#pragma once
// The Capture the Flag match panel under the HUD's top-left block: the two
// teams with their flags and scores, the clock or the result, and under it
// the carry bar or the line pointing to the enemy flag.
#include <cstdint>
#include <optional>
#include <string_view>

#include "battle/panel_view.hpp"

namespace vanto::battle {

// The player's team: `own_team` when it is a team, else `registered_team`;
// none for anything else.
std::optional<std::uint16_t> ctf_player_team(const CtfState& ctf);
// The arrow of the enemy-flag line for an angle in degrees (0 is ahead).
std::string_view ctf_direction_arrow(float degrees);
// A team flag's position in the 40 flag position bytes (x, y, z at 8, 12, 16 of its record).
std::array<float, 3> ctf_flag_position(const CtfState& ctf, std::uint16_t team);

void draw_ctf_match_panel(const PanelView& v, ui::UiDrawList& list);

}  // namespace vanto::battle
