#pragma once
// The battlefield HUD pass: the notify button on the HUD's button stack
// (gold frame, icon, blink and "!" badge while a registration is news; a
// click on it opens the competition window), then the match panels of the
// battles the player takes part in.
#include <cstdint>
#include <optional>

#include "battle/competition_window.hpp"

namespace vanto::battle {

inline constexpr std::uint32_t kNotifyGold = 0xFFD5B479;
inline constexpr std::uint32_t kNotifyBlinkOverlay = 0x60FFD27A;
inline constexpr float kNotifyBadgeSide = 20.0f;

// Draws the pass with the notify button at `button` (none: the stack is
// hidden, or the interface holds the input); answers whether the button was drawn.
bool draw_battlefield_hud(const BattleState& battle, const CompetitionLook& look, bool touch,
                          const std::optional<ui::UiRect>& button, ui::UiDrawList& list);

// The icon's place: the button inset by 2 pixels a side, never below 0.
ui::UiRect notify_icon_rect(const ui::UiRect& button);

}  // namespace vanto::battle
