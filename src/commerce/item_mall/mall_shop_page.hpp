#pragma once
// The item shop page: the category menu, the paged listing grid, the detail
// panel with the buy button, and the purchase confirmation box. Its geometry
// is worked out here once for the input and the drawing.
#include <cstdint>
#include <optional>
#include <vector>

#include "commerce/item_mall/mall_state.hpp"
#include "commerce/npc_shop/npc_shop_input.hpp"
#include "ui/draw_list.hpp"
#include "ui/frame_input.hpp"
#include "ui/window_layouts.hpp"

namespace vanto::ui {
class FontCell;
}

namespace vanto::commerce {

// What the pointer did this frame on a page.
struct MallPointer {
    float x = 0, y = 0;
    bool click = false;
};
// The pointer tracking both pages share: a release is a click when its press
// was seen, it lies less than 14 from the press (both axes summed) and the
// press never moved more than 12 away while held.
MallPointer track_mall_pointer(ItemMallState& mall, const ui::FrameInput& in, float x, float y);

// The confirmation box and its two buttons.
struct MallConfirmBox {
    ui::UiRect box, buy, cancel;
};
MallConfirmBox mall_confirm_box(float W, float H);

// The shop page's rectangles and paging at a working size.
struct ShopGeometry {
    ui::SplitPanelLayout layout;
    float menu_limit = 0;  // from the menu's size, as the drawing gives it
    std::uint64_t pages = 1;
    std::uint64_t page = 0;  // bounded to the last page
    ui::UiRect tooltip_box, buy;
    float cell_width = 0;
};
ShopGeometry shop_geometry(std::uint32_t W, std::uint32_t H, std::size_t shown);
// Category button k at the menu's scroll.
ui::UiRect category_button(const ShopGeometry& g, std::uint32_t k, float menu_scroll);
// The buy row: with a wear preview of the listing's item, PREVIEW takes its
// left part and the buy button the rest (as in the NPC shop); without one the
// buy button takes the whole row (the preview rectangle is then 0 wide).
ConfirmRow mall_buy_row(const ShopGeometry& g, bool has_preview);
// Whether the own character can try the item on; kept per item, item table
// and class, so a steady frame asks the item table nothing.
bool mall_item_has_preview(const game::GameState& state, ItemMallState& mall, std::uint32_t item_id);
// Cell i (0..19) of the page at the grid's scroll.
ui::UiRect listing_cell(const ShopGeometry& g, std::size_t i, float grid_scroll);

// The shop part of the frame's input (working space).
void update_mall_shop_input(MallContext& c, net::NetSession& session, const ui::FrameInput& in, std::uint32_t W,
                            std::uint32_t H);

// Draws the shop page (frame, menu, grid, detail panel, box) and writes the
// scroll limits of the grid, menu and detail panel.
void draw_item_mall_window(game::GameState& state, ItemMallState& mall, const data::GameTextTable* texts,
                           ui::FontCell& fonts, std::uint32_t W, std::uint32_t H, ui::UiDrawList& list);

}  // namespace vanto::commerce
