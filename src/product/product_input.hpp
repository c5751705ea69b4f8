#pragma once
// The product window's controller: once per frame, before the window is
// drawn, it turns the frame's keys, clicks, drags and wheel into changes of
// the window's state and into crafting requests. It hit-tests the boxes the
// window draws, rebuilt from the screen size every frame.
#include <cstdint>

#include "product/product_state.hpp"
#include "ui/draw_list.hpp"
#include "ui/frame_input.hpp"

namespace vanto::product {

// Hit-region kinds.
enum class ProductRegion : std::int32_t {
    close = 0,
    back = 1,
    tab = 2,
    row = 3,
    icon = 4,
    minus = 5,
    plus = 6,
    max = 7,
    produce = 8,
    yes = 9,
    no = 10,
};
inline constexpr float kDragThreshold = 8.0f;
inline constexpr float kStripWheelStep = 56.0f;
inline constexpr float kListWheelStep = 64.0f;

// Handles one frame; nothing while closed. Answers whether the window was
// open when the call began (the frame then gives the rest an idle input).
bool update_product_window(ProductWindowState& w, game::GameState& state, net::NetSession& session,
                           const ui::FrameInput& in, std::uint32_t width, std::uint32_t height);

// Max's amount: whole crafts the gold and the bag allow, 1 to 99.
std::uint32_t product_max_amount(const game::GameState& state, const ItemMixRecipe& r);

}  // namespace vanto::product
