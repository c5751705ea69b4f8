#pragma once
// The store signs: a board over every open store's seller with "Personal
// Store", the seller's name and the store's title, drawn nearest last, and
// the rectangles the pointer and the finger are tested against next frame.
#include <cstdint>
#include <string>

#include "commerce/private_market/store_state.hpp"
#include "math/math.hpp"
#include "ui/draw_list.hpp"

namespace vanto::game {
struct GameState;
}
namespace vanto::ui {
class FontCell;
}

namespace vanto::commerce {

inline constexpr std::uint32_t kSignTextSize = 10;
inline constexpr std::uint32_t kSignTouchTextSize = 12;
inline constexpr float kSignTouchReach = 8;
inline constexpr std::uint32_t kSignFill = 0xB4000000;
inline constexpr std::uint32_t kSignBorder = 0xFF6E6450;
inline constexpr std::uint32_t kSignHovered = 0xFF87CEFA;
inline constexpr std::uint32_t kSignTitle = 0xFFFFFFFF;
inline constexpr std::uint32_t kSignVisitedLabel = 0xFF00FFFF;
inline constexpr std::uint32_t kSignVisitedName = 0xFF87CEFA;
inline constexpr std::uint32_t kSignLabel = 0xFF7FFF00;
inline constexpr std::uint32_t kSignName = 0xFFFFD700;
// A sign whose anchor falls this near the screen's edges is left out.
inline constexpr float kSignEdgeLeftTop = 40;
inline constexpr float kSignEdgeRightBottom = 30;

// The signs of this frame over the camera's view of a w x h screen; the hit
// list is refilled with them in drawing order.
void draw_personal_store_panel(const game::GameState& state, PersonalStore& store, ui::FontCell& fonts,
                               const math::Mat4& view_projection, std::uint32_t width, std::uint32_t height,
                               ui::UiDrawList& out);

// The last sign (last drawn first) under the point; none when there is none.
std::optional<std::uint32_t> sign_under(PersonalStore& store, float x, float y);

}  // namespace vanto::commerce
