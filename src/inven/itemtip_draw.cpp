#include "inven/inven.hpp"

namespace vanto::inven {

TooltipSize measure_item_tooltip(const ItemTooltip&, ui::FontCell&, float) { return {}; }

void draw_item_tooltip(const ItemTooltip&, const game::GameState&, const TooltipUi&, ui::UiDrawList&, float, float,
                       float, float) {}

ui::UiPoint place_item_tooltip(ui::UiPoint pointer, TooltipSize size, float screen_width, float screen_height) {
    (void)size; (void)screen_width; (void)screen_height;
    return pointer;
}

ui::UiRect show_item_tooltip(const ItemTooltip&, const game::GameState&, const TooltipUi&, ui::UiDrawList&,
                             ui::UiPoint at, float) {
    return ui::UiRect::from_xywh(at.x, at.y, 0, 0);
}

}  // namespace vanto::inven
