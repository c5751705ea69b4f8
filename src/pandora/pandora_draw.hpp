#pragma once
// Zavidid's Box's drawing: the frame and title, the ten result cells with
// their prices and buttons, the held count and the balances, the next box's
// strip and panel with the idle box, the payment options, Open and "Clear
// All", the list of possible items with their odds, and last either the
// opening sequence or, while idle, the item tooltip. Drawing changes nothing
// in the box's state.
#include <cstdint>
#include <string>
#include <vector>

#include "inven/inven.hpp"
#include "pandora/pandora_state.hpp"
#include "ui/draw_list.hpp"

namespace vanto::game {
struct GameState;
}
namespace vanto::ui {
class FontCell;
}

namespace vanto::pandora {

// What the drawing keeps between frames, so that a steady frame composes
// and allocates nothing: the wrapped description, the tooltip last composed and its layout.
struct PandoraDrawScratch {
    std::vector<std::string> description;
    std::uint32_t description_kind = 0xFFFFFFFFu;
    std::uint32_t description_size = 0;
    float description_width = -1.0f;
    inven::KeptTooltip tooltip;
    inven::TooltipLayout tooltip_layout;
};

struct PandoraLook {
    ui::FontCell& fonts;
    // The item tooltip's texts and controls; none: no tooltips.
    const inven::TooltipUi* tips = nullptr;
    PandoraDrawScratch* scratch = nullptr;  // none: the drawing makes its own
};

// The window's commands for one frame; nothing while it is closed. The game
// state is lent to the tooltip's composition for its length.
void draw_pandora_window(ui::UiDrawList& out, const PandoraState& s, game::GameState& state, const PandoraLook& look,
                         std::uint32_t width, std::uint32_t height, bool touch);

// An item's tooltip from its id alone (a fresh instance of the item), placed
// beside the anchor and kept inside the screen, over its backdrop.
void draw_item_id_tooltip(game::GameState& state, const inven::TooltipUi& tips, std::uint32_t width,
                          std::uint32_t height, std::uint32_t item_id, float anchor_x, float anchor_y,
                          ui::UiDrawList& out, bool touch, PandoraDrawScratch* scratch = nullptr);

}  // namespace vanto::pandora
