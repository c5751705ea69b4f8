#pragma once
// What the layers of the NPC shop window share while one frame is drawn: the
// list, the shop and the game state, the layout, the text styles and their
// line heights. Used by the window's drawing modules only.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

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

// A text's wrapped lines, wrapped again only when the text, the style, the
// width or the fonts (face style, glyph scale, translations) change.
class KeptLines {
public:
    const std::vector<std::string>& wrap(ui::FontCell& fonts, std::size_t style, std::string_view text, float width);

private:
    bool valid_ = false;
    std::string text_;
    std::size_t style_ = 0;
    float width_ = 0;
    const ui::FontCell* fonts_ = nullptr;
    std::uint8_t face_style_ = 0;
    float glyph_scale_ = 0;
    std::uint32_t translations_ = 0;
    std::vector<std::string> lines_;
};

}  // namespace vanto::commerce::paint

namespace vanto::commerce {

// What the window keeps between frames: the detail panel's tooltip, the
// wrapped card names and hint, the listed goods and bag items, and a list
// the clipped layers are drawn into before they join the window's.
struct NpcShopDrawKeep {
    std::shared_ptr<inven::DetailTooltipCache> detail_tooltip;
    paint::KeptLines hint;
    std::vector<paint::KeptLines> card_names;  // by list position
    std::vector<std::uint64_t> visible;
    std::vector<const net::ItemRecord*> bag_items;
    std::vector<SellPick> picks;
    ui::UiDrawList layer;
};

}  // namespace vanto::commerce

namespace vanto::commerce::paint {

struct DrawContext {
    ui::UiDrawList& list;
    game::GameState& state;
    NpcShopState& shop;
    ui::FontCell& fonts;
    const NpcShopLayout& l;
    NpcShopStyles styles;
    inven::TooltipUi tooltips;
    NpcShopDrawKeep& keep;
    float label_line = 8, caption_line = 8, small_line = 8;

    bool hovered(const ui::UiRect& r) const {
        return !l.touch && shop.cursor_x >= r.left && shop.cursor_x <= r.right && shop.cursor_y >= r.top &&
               shop.cursor_y <= r.bottom;
    }
    float text_width(std::size_t style, std::string_view text) const {
        return ui::measure_window_text(fonts, style, text).width;
    }
};

// A formatted text held in place as a draw command holds its text: a short
// one (most numbers and labels) makes no heap call.
template <class... Args>
ui::DrawString format_text(fmt::format_string<Args...> format, Args&&... args) {
    ui::DrawString out;
    fmt::format_to(std::back_inserter(out), format, std::forward<Args>(args)...);
    return out;
}

// The clipped layer's list, emptied; `end_layer` clips it to `area` and
// moves it onto the window's.
inline ui::UiDrawList& begin_layer(DrawContext& c) {
    c.keep.layer.clear();
    return c.keep.layer;
}
inline void end_layer(DrawContext& c, const ui::UiRect& area) {
    ui::clip_draw_list(c.keep.layer, c.fonts, area);
    c.list.insert(c.list.end(), std::make_move_iterator(c.keep.layer.begin()), std::make_move_iterator(c.keep.layer.end()));
    c.keep.layer.clear();
}

inline float line_of(ui::FontCell& fonts, std::size_t style) { return std::max(ui::ag_height_of(fonts, style), 8.0f); }

// Layer 9 on the SELL tab: multi sell, "Select all", the bag count and the grid.
void draw_bag_view(DrawContext& c);
// Layer 10: the tooltip or hint, the status line and the trade controls.
void draw_detail_panel(DrawContext& c);

}  // namespace vanto::commerce::paint
