#pragma once
// The item mall window's shared pieces: the draw entry of both pages, the
// frame with its title bar, balances, page tab and close button, the item
// detail panel with its scrolling tooltip, the status line, and the button
// and panel looks both pages use.
#include <cstdint>
#include <string_view>

#include "commerce/item_mall/mall_state.hpp"
#include "ui/draw_list.hpp"

namespace vanto::ui {
class FontCell;
}

namespace vanto::commerce {

// The touch layout draws the mall in a space this much smaller, then scales it up.
inline constexpr float kMallTouchZoom = 1.18f;
// A screen side in the working space: divided by the zoom in the touch layout, rounded, at least 1.
std::uint32_t mall_working_size(std::uint32_t side, bool touch);

// Texts are "GameText" at the given point size; `clock` moves the long ones.
struct MallPaint {
    game::GameState& state;
    ItemMallState& mall;
    const data::GameTextTable* texts;
    ui::FontCell& fonts;
    ui::UiDrawList& list;
    float clock = 0;

    void text(float x, float y, std::uint32_t size, std::uint32_t colour, std::string_view s);
    // At most `width` wide; a longer text moves sideways with the clock.
    void text_in(float x, float y, float width, std::uint32_t size, std::uint32_t colour, std::string_view s);
    float width(std::uint32_t size, std::string_view s);
    void button(const ui::UiRect& r, std::string_view label, bool enabled);
    void panel(const ui::UiRect& r);
    void item_icon(std::uint32_t item_id, const ui::UiRect& r);
    bool hover(const ui::UiRect& r) const;
};

// The draw entry of the mall: the page shown, in the working space, scaled
// back to the screen in the touch layout. Empty while no page is shown.
ui::UiDrawList draw_item_bank_window(game::GameState& state, ItemMallState& mall, const data::GameTextTable* texts,
                                     ui::FontCell& fonts, std::uint32_t width, std::uint32_t height, bool touch);
// The same, appended to `list`: a list kept from frame to frame keeps its
// room, so a steady frame draws without heap calls.
void draw_item_bank_window(game::GameState& state, ItemMallState& mall, const data::GameTextTable* texts,
                           ui::FontCell& fonts, std::uint32_t width, std::uint32_t height, bool touch,
                           ui::UiDrawList& list);

void draw_item_mall_frame(MallPaint& p, float W, float H, std::string_view title, std::string_view help,
                          const ui::UiRect& tab, std::string_view tab_label, const ui::UiRect& close);
// The item's tooltip inside the panel, scrolled by the detail scroll; writes
// the detail scroll limit.
void draw_mall_item_detail(MallPaint& p, std::uint32_t item_id, const ui::UiRect& panel);
void draw_mall_status(MallPaint& p, const ui::UiRect& r);
// The tooltip's scale for a panel width and the measured widths at each
// scale (the reductions stop after four or once it fits).
float mall_tooltip_scale(float panel_width, float (*measure)(float scale, void* ctx), void* ctx);

// The pages' texts of the game's files, kept in the record per text table.
const ItemMallState::PageWords& mall_page_words(ItemMallState& mall, const data::GameTextTable* texts);

// Currency names and the stock label (ITEMMALL_COMBO_OPTION 0, 1, 3).
std::string mall_option_text(const data::GameTextTable* texts, std::size_t index);

}  // namespace vanto::commerce
