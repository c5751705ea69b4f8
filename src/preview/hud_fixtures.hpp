#pragma once
// HUD pieces that otherwise follow a player's action: VANTO_AUTO_PREVIEW
// (auto hunting on, its radius popup or its settings on a tab),
// VANTO_FAST_STATS_PREVIEW (the stats page with an amount being typed),
// VANTO_DESTINY_PREVIEW (a Destiny Box boost with its banner; read again
// after the NPC fixture for the held-box notice), VANTO_PREVIEW_YAW (the
// character preview's turn) and VANTO_GAME_MENU (the game menu open, or
// closed when unset).
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/error.hpp"

namespace vanto::preview {

struct PreviewContext;

inline constexpr std::string_view kAutoVariable = "VANTO_AUTO_PREVIEW";
inline constexpr std::string_view kFastStatsVariable = "VANTO_FAST_STATS_PREVIEW";
inline constexpr std::string_view kDestinyVariable = "VANTO_DESTINY_PREVIEW";
inline constexpr std::string_view kYawVariable = "VANTO_PREVIEW_YAW";
inline constexpr std::string_view kGameMenuVariable = "VANTO_GAME_MENU";

inline constexpr float kDegreesToRadians = 0.017453292f;
// The stats page's amount entry: the fourth attribute row, 300 points.
inline constexpr std::uint64_t kFastStatsRow = 3;
inline constexpr std::string_view kFastStatsAmount = "300";
// The boost: the second kind (QUESTION_ITEM_CRAZY_TIME), 120 of 120 s.
inline constexpr std::uint32_t kDestinyPreviewKind = 2;
inline constexpr float kDestinyPreviewSeconds = 120.0f;
inline constexpr float kDestinyBannerClock = 0.25f;
inline constexpr float kDestinyKeepClock = 3.0f;

// The yaw in radians of a decimal number of degrees; 0 when it does not parse.
float preview_yaw_of(std::string_view degrees);

Result<void> preview_auto_hunt(PreviewContext& ctx);
Result<void> preview_fast_stats(PreviewContext& ctx);
Result<void> preview_destiny_box(PreviewContext& ctx);
Result<void> preview_yaw(PreviewContext& ctx);
Result<void> preview_destiny_box_keep(PreviewContext& ctx);
Result<void> preview_game_menu(PreviewContext& ctx);

}  // namespace vanto::preview
