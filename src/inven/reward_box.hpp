#pragma once
// The reward box window's drawing: the box the player picks rewards from,
// page by page, with its claim button. Its state, input and claim are the
// HUD's reward box (hud/reward_box.hpp); this draws that state with the
// item table's icons, names and rank colours.
#include <cstdint>

#include "hud/reward_box.hpp"
#include "ui/draw_list.hpp"
#include "ui/font.hpp"

namespace vanto::game {
struct GameState;
}
namespace vanto::inven {

// How many rewards are chosen.
std::uint64_t count_selected_rewards(const hud::RewardBoxState& box);

// The window over a dimmed screen: the box, the shown page's entries, the
// page or the hint, the page buttons and "Claim rewards" (enabled exactly
// when the pick count is chosen). An entry whose item the table lacks keeps
// its place empty.
void draw_reward_box_window(ui::UiDrawList& list, const game::GameState& state, const hud::RewardBoxState& box,
                            ui::FontCell& fonts, std::uint32_t w, std::uint32_t h);

}  // namespace vanto::inven
