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
// Where each team's target flag is (its 20-byte flag position record): u16
// kind at 0 (the holder's actor kind, 0 a player), u32 holder id at 4 (0:
// lying at the position), f32 x, y, z at 8; all three 0: no place known.
struct FlagTarget {
    std::uint16_t kind = 0;
    std::uint32_t holder = 0;
    float x = 0, y = 0, z = 0;
};
FlagTarget flag_target(const CtfState& ctf, std::uint16_t team);

void draw_ctf_match_panel(const PanelView& v, ui::UiDrawList& list);

}  // namespace vanto::battle
