#pragma once
// The in-game action icons: a 5 x 5 grid of icons in the built-in image
// "@field-actions.png", drawn centred in a rectangle or at its left beside a caption.
#include <cstdint>
#include <string_view>

#include "ui/draw_list.hpp"

namespace vanto::ui {

class FontCell;

inline constexpr std::string_view kFieldActionsSprite = "@field-actions.png";
inline constexpr float kFieldAtlasSize = 1254.0f;
inline constexpr float kFieldIconCell = 208.0f;
inline constexpr std::uint32_t kFieldIconCount = 25;
inline constexpr std::uint32_t kFieldIconClose = 4;
inline constexpr std::uint32_t kFieldIconTurnRight = 5;
inline constexpr std::uint32_t kFieldIconTurnLeft = 6;

// Icon n's texture rectangle; n above 24 is a broken invariant.
UiRect field_icon_uv(std::uint32_t n);
// A square of side `size` centred in the rectangle, tinted by the colour.
void draw_field_icon(UiDrawList& list, std::uint32_t n, const UiRect& rect, float size, std::uint32_t colour);
// Without a caption the icon alone (at most 23 px); with one, a 22-px icon at
// the left and the caption at 10 points beside it, shortened to fit.
void draw_field_icon_label(UiDrawList& list, FontCell& fonts, const UiRect& rect, std::uint32_t n,
                           std::string_view caption, std::uint32_t colour);

}  // namespace vanto::ui
