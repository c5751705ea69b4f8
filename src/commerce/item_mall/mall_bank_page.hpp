#pragma once
// The item bank page: five pages of a 6 x 10 grid of the bank's entries, the
// detail panel of the selected entry and its TAKE TO BAG button.
#include <cstdint>

#include "commerce/item_mall/mall_state.hpp"
#include "ui/draw_list.hpp"
#include "ui/frame_input.hpp"
#include "ui/window_layouts.hpp"

namespace vanto::ui {
class FontCell;
}

namespace vanto::commerce {

struct BankGeometry {
    ui::ListPanelLayout layout;
    float limit = 0;  // largest grid scroll: 0 when the grid fits
    ui::UiRect tooltip_box;
};
BankGeometry bank_geometry(std::uint32_t W, std::uint32_t H, bool touch);

void update_mall_bank_input(MallContext& c, net::NetSession& session, const ui::FrameInput& in, std::uint32_t W,
                            std::uint32_t H, bool touch);

void draw_item_bank_page(game::GameState& state, ItemMallState& mall, const data::GameTextTable* texts,
                         ui::FontCell& fonts, std::uint32_t W, std::uint32_t H, bool touch, ui::UiDrawList& list);

}  // namespace vanto::commerce
