// The bag window's detail panel shows the item's own tooltip.
#include "inven/inven.hpp"

namespace vanto::inven {

float draw_detail_tooltip(ui::UiDrawList& list, const TooltipUi& tip_ui, const game::GameState& state,
                          const net::ItemRecord& item, bool viewing_equipped, float x, float y, float width, float k) {
    // The comparison with the worn item tries the item on for the length of
    // the call and puts the worn one back: the state is the same afterwards.
    game::GameState& viewer = const_cast<game::GameState&>(state);
    const std::optional<ItemTooltip> tip = build_item_tooltip(viewer, tip_ui, item, viewing_equipped);
    if (!tip || !tip_ui.fonts) return 0.0f;
    const TooltipSize size = measure_item_tooltip(*tip, *tip_ui.fonts, k);
    draw_item_tooltip(*tip, state, tip_ui, list, x, y, k, width);
    return size.height;
}

}  // namespace vanto::inven
