#pragma once
// The kill-streak banner: the picture of every active streak slot above the
// own character, zooming in at the start and out at the end. The slots are
// set (with their sound) by the status rows and aged by the game tick.
#include <array>
#include <cstdint>
#include <string_view>

#include "game/tick_state.hpp"
#include "ui/cfg.hpp"
#include "ui/draw_list.hpp"

namespace vanto::game {
struct GameState;
}

namespace vanto::battle {

inline constexpr std::array<std::string_view, game::kKillStreakBanners> kPkComboControls{
    "PK_COMBO_DOUBLE_KILL", "PK_COMBO_TRIPLE_KILL",   "PK_COMBO_QUARD_KILL",   "PK_COMBO_MASTER_KILL",
    "PK_COMBO_KILLING_SPREE", "PK_COMBO_DOMINATING",  "PK_COMBO_MEGA_KILL",    "PK_COMBO_UNSTOPPABLE",
    "PK_COMBO_WICKED_SICK", "PK_COMBO_MONSTER_KILL",  "PK_COMBO_GODLIKE",      "PK_COMBO_HOLY_SHIT",
    "PK_COMBO_OWNAGE"};
inline constexpr std::string_view kPkComboPosition = "PKCOMBO_DISPLAY_POSITION";
// The banner's top on a 768-high screen without the position control.
inline constexpr float kPkComboDefaultTop = 140.0f;
// How far above the character's feet the banner hangs.
inline constexpr float kPkComboAnchorRise = 15.0f;

void draw_pk_combo_banner(const game::GameState& state, const ui::UiConfig& config, std::uint32_t w, std::uint32_t h,
                          ui::UiDrawList& list);

}  // namespace vanto::battle
