#pragma once
// The full-screen product window: its boxes (shared with the input step), the
// header, category tabs, recipe list and toast, and the drawing of the recipe
// detail, the confirmation and the item popup (product_detail.cpp). Drawn
// every frame from the window's state and the game state; it changes nothing.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "product/product_state.hpp"
#include "ui/cfg.hpp"
#include "ui/draw_list.hpp"

namespace vanto::data {
struct GameTextTable;
}
namespace vanto::ui {
class FontCell;
}
namespace vanto::inven {
struct ItemTooltip;
}

namespace vanto::product {

// Colours of the window (0xAARRGGBB).
inline constexpr std::uint32_t kGoldAccent = 0xFFD5B479u;
inline constexpr std::uint32_t kCyanAccent = 0xFF5FD3E6u;
inline constexpr std::uint32_t kPrimaryText = 0xFFE9E4D8u;
inline constexpr std::uint32_t kSecondaryText = 0xFFA8ACACu;
inline constexpr std::uint32_t kReadyGreen = 0xFF7BD88Fu;
inline constexpr std::uint32_t kWarningAmber = 0xFFFFB14Au;
inline constexpr std::uint32_t kShortRed = 0xFFFF7A6Bu;
inline constexpr std::uint32_t kGoldAmount = 0xFFFFE08Au;
inline constexpr std::uint32_t kPanelFill = 0xFF14191Cu;
inline constexpr std::uint32_t kPanelBorder = 0xFF2C3438u;
// Notices older than this draw no toast; the fade starts at kToastFadeFrom.
inline constexpr float kToastLife = 4.0f;
inline constexpr float kToastFadeFrom = 3.4f;
inline constexpr float kListRowStep = 64.0f;
inline constexpr float kStripTileStep = 56.0f;
inline constexpr float kStripContentWidth = 730.0f;

struct ProductLayout {
    float width = 0, height = 0;
    float margin = 14;
    bool side_column = false;
    float column_width = 0;  // CW of the column form
    ui::UiRect category_box, body_box, close_box, gold_box;
    bool list_shown = false, detail_shown = false, detail_page = false;
    ui::UiRect list_box, detail_box, back_box, list_view, detail_view, action_bar;
    float action_height = 152;
};
ProductLayout product_layout(float width, float height, const ProductWindowState& w);
ui::UiRect category_tile(const ProductLayout& l, std::size_t tab, const ProductWindowState& w);
ui::UiRect recipe_row(const ProductLayout& l, std::size_t k, const ProductWindowState& w);

// The boxes of the detail view and the action bar.
struct DetailBoxes {
    ui::UiRect result_icon, minus, amount, plus, max, produce, progress, cancel;
    ui::UiRect material(std::size_t k) const;
    float view_left = 0, content_top = 0;
};
DetailBoxes detail_boxes(const ProductLayout& l, const ProductWindowState& w);

struct ConfirmBoxes {
    ui::UiRect box, yes, no;
};
ConfirmBoxes confirm_button_boxes(float width, float height);

// The scroll limit of area 0 (strip), 1 (list) or 2 (detail).
float product_scroll_limit(const ProductLayout& l, const ProductWindowState& w, const game::GameState& state,
                           std::size_t area);

// The tab's built-in label and the type id of its icon control.
std::string_view product_tab_label(std::size_t tab);
std::string_view product_tab_type(std::size_t tab);

// The word table's text when it holds more than white space, else the fallback.
std::string_view product_text_or(const data::GameTextTable* words, std::string_view key, std::size_t index,
                                 std::string_view fallback);
// One decimal, trailing zeros and then a trailing full stop removed.
std::string format_short_decimal(float value);
void append_short_decimal(ui::DrawString& out, float value);
void push_scroll_bar(ui::UiDrawList& list, const ui::UiRect& view, float offset, float limit);

// The item popup's tooltip, composed when its item or amount changes.
struct ProductPopupCache {
    std::optional<std::uint64_t> slot;
    std::uint32_t recipe = 0;
    std::uint32_t amount = 0;
    std::shared_ptr<inven::ItemTooltip> tooltip;  // none: the item has no tooltip
};

struct ProductLook {
    ui::FontCell& fonts;
    const data::GameTextTable* words = nullptr;      // the game-word table
    const data::GameTextTable* sentences = nullptr;  // the game-in-text table
    const ui::UiConfig* config = nullptr;
    ProductPopupCache* popup = nullptr;  // none: the popup is composed each frame
};

// Appends the window to `list`; nothing while it is closed.
void draw_product_window(ui::UiDrawList& list, std::uint32_t width, std::uint32_t height, game::GameState& state,
                         const ProductWindowState& w, const ProductLook& look);

// product_detail.cpp
// The item popup opens beside its cell, away from the cell's half of the
// screen, and stays kPopupEdge pixels inside the screen.
inline constexpr float kPopupEdge = 8.0f;
inline constexpr std::uint32_t kPopupFill = 0xE80C0F14u;
ui::UiRect material_popup_box(const ui::UiRect& anchor, float width, float height, float screen_w, float screen_h);
void draw_recipe_detail(ui::UiDrawList& list, const ProductLayout& l, const ProductWindowState& w,
                        const game::GameState& state, const ProductLook& look);
void draw_product_confirm(ui::UiDrawList& list, const ProductLayout& l, const ProductWindowState& w,
                          const game::GameState& state, const ProductLook& look);
void draw_material_popup(ui::UiDrawList& list, const ProductLayout& l, const ProductWindowState& w,
                         game::GameState& state, const ProductLook& look);

// Shared by both drawing files.
namespace product_draw {
std::size_t style(ui::FontCell& fonts, std::uint32_t points);
float text_width(ui::FontCell& fonts, std::uint32_t points, std::string_view text);
float text_height(ui::FontCell& fonts, std::uint32_t points, std::string_view text);
void text(ui::UiDrawList& list, ui::FontCell& fonts, std::uint32_t points, float x, float y, std::uint32_t colour,
          std::string_view text);
void fitted_text(ui::UiDrawList& list, ui::FontCell& fonts, std::uint32_t points, float x, float y,
                 std::uint32_t colour, std::string_view text, float width);
bool hovered(const ProductWindowState& w, const ui::UiRect& r);
std::uint32_t with_alpha(std::uint32_t colour, std::uint32_t alpha);
std::uint32_t rank_colour(const game::GameState& state, std::uint32_t item);
void item_icon(ui::UiDrawList& list, const game::GameState& state, std::uint32_t item, const ui::UiRect& dest);
std::string_view sentence(const data::GameTextTable* table, std::string_view key);
// The interface control with a texture, or none.
const ui::ControlCfg* control(const ProductLook& look, std::string_view id);
}  // namespace product_draw

}  // namespace vanto::product
