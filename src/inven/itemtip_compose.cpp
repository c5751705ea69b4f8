#include "inven/inven.hpp"

namespace vanto::inven {

std::optional<ItemTooltip> build_item_tooltip(game::GameState&, const TooltipUi&, const net::ItemRecord&, bool) {
    return std::nullopt;
}

}  // namespace vanto::inven
