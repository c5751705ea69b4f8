#pragma once
// The competition window's three pages: Zurodiv Wars, School Wars and Capture
// the Flag, each an information part, a battle part with the registration
// button and a history part with the ranking button. Drawing only: the
// window's input step tests the same rectangles.
#include "battle/competition_builder.hpp"

namespace vanto::battle {

void draw_zurodiv_page(const game::GameState& state, const BattleState& battle, const PageCanvas& canvas);
void draw_schoolwars_page(const BattleState& battle, const PageCanvas& canvas);
void draw_ctf_page(const BattleState& battle, const PageCanvas& canvas);

// The registration button shows selected while it can act: registration, or
// the battle for a registered player, on channel 0.
bool battle_button_selected(std::uint8_t phase, std::int32_t channel, bool registered);
// A team button likewise: a registered player's own team only.
bool ctf_team_button_selected(const CtfState& ctf, std::uint16_t team);

}  // namespace vanto::battle
