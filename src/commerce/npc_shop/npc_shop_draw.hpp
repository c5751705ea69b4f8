#pragma once
// The NPC shop window's picture: screen dim, frame, title, close icon, tabs,
// search and money boxes, and the BUY tab's type list and goods cards. It
// reads the shop and the game state and changes nothing.
#include <cstdint>
#include <string_view>

#include "commerce/npc_shop/npc_shop_layout.hpp"
#include "ui/draw_list.hpp"

#include "inven/inven.hpp"

namespace vanto::ui {
class FontCell;
}

namespace vanto::commerce {

inline constexpr std::string_view kSlotAtlas = "@inventory-slots.png";
inline constexpr std::string_view kShopIcons = "@inventory-icons.png";
inline constexpr std::string_view kSmallCoin = "@native-gold.png";
inline constexpr std::string_view kLargeCoin = "@currency-native-hd.png";
inline constexpr float kSmallCoinSide = 16.0f;

inline constexpr std::uint32_t kShopPriceColour = 0xFFE6C27A;
inline constexpr std::uint32_t kShopDearColour = 0xFFF06A5A;
inline constexpr std::uint32_t kShopEmptyTypeColour = 0xFF5E6266;
inline constexpr std::uint32_t kShopDisabledTint = 0xFF8A8A8A;
inline constexpr std::uint32_t kShopDisabledLabel = 0xFF6E7276;

// The four text styles of the window at the layout's scale.
struct NpcShopStyles {
    std::size_t title = 0, label = 0, caption = 0, small = 0;
};
NpcShopStyles npc_shop_styles(ui::FontCell& fonts, const NpcShopLayout& layout);

// UV rectangle of cell n of the 4 × 4 slot atlas.
ui::UiRect slot_cell_uv(std::uint32_t cell);
// The coin: the small picture up to 16 pixels, the HD sheet's cell above.
void draw_shop_coin(ui::UiDrawList& list, const ui::UiRect& dest);
void draw_scroll_thumb(ui::UiDrawList& list, const ui::UiRect& area, float offset, float largest, float content);
// A button of the slot atlas: cell 11 (12 while hovered), or disabled cell 11
// tinted with its label greyed; the label centred.
void draw_shop_slot_button(ui::UiDrawList& list, ui::FontCell& fonts, const NpcShopStyles& styles, bool hovered,
                           const ui::UiRect& rect, std::string_view label, bool enabled, std::uint32_t label_colour);

// The window's draw list; empty while the shop is closed. The one thing it
// writes is the detail area's scroll limit (the tooltip's height over the
// area's). The tooltips' texts come with `tooltips` (none: the fonts alone).
void draw_npc_shop_window(ui::UiDrawList& out, game::GameState& state, NpcShopState& shop, ui::FontCell& fonts,
                          std::uint32_t width, std::uint32_t height, inven::TooltipUi tooltips = {});

}  // namespace vanto::commerce
