#pragma once
// What the layers of the NPC shop window share while one frame is drawn: the
// list, the shop and the game state, the layout, the text styles and their
// line heights. Used by the window's drawing modules only.
#include <algorithm>
#include <cstdint>
#include <string_view>

#include "commerce/npc_shop/npc_shop_draw.hpp"
#include "inven/inven.hpp"
#include "ui/font.hpp"
#include "ui/ui_text_fit.hpp"
#include "ui/window_text.hpp"

namespace vanto::commerce::paint {

inline constexpr std::uint32_t kWhite = 0xFFFFFFFF;
inline constexpr std::uint32_t kTextColour = 0xFFE8E8E8;
inline constexpr std::uint32_t kGreyText = 0xFF8C9098;
inline constexpr std::uint32_t kSuccessColour = 0xFF7ED89A;
inline constexpr std::uint32_t kHeaderColour = 0xFFF0F0F0;

struct DrawContext {
    ui::UiDrawList& list;
    game::GameState& state;
    NpcShopState& shop;
    ui::FontCell& fonts;
    const NpcShopLayout& l;
    NpcShopStyles styles;
    inven::TooltipUi tooltips;
    float label_line = 8, caption_line = 8, small_line = 8;

    bool hovered(const ui::UiRect& r) const {
        return !l.touch && shop.cursor_x >= r.left && shop.cursor_x <= r.right && shop.cursor_y >= r.top &&
               shop.cursor_y <= r.bottom;
    }
    float text_width(std::size_t style, std::string_view text) const {
        return ui::measure_window_text(fonts, style, text).width;
    }
};

inline float line_of(ui::FontCell& fonts, std::size_t style) { return std::max(ui::ag_height_of(fonts, style), 8.0f); }

// Layer 9 on the SELL tab: multi sell, "Select all", the bag count and the grid.
void draw_bag_view(DrawContext& c);
// Layer 10: the tooltip or hint, the status line and the trade controls.
void draw_detail_panel(DrawContext& c);

}  // namespace vanto::commerce::paint
