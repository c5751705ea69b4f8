#include "skill/skillui/picking.hpp"

#include "game/game_state.hpp"
#include "game/ground_items.hpp"
#include "game/world_input.hpp"
#include "hud/name_display.hpp"

namespace vanto::skill {

std::optional<std::uint32_t> pick_ground_drop_at(const game::GameState& state, std::int32_t x, std::int32_t y,
                                                 std::int32_t width, std::int32_t height) {
    if (const hud::NamePlates* plates = state.services.find<hud::NamePlates>()) {
        const float fx = static_cast<float>(x), fy = static_cast<float>(y);
        for (auto it = plates->drops.rbegin(); it != plates->drops.rend(); ++it) {
            const std::uint32_t id = it->pickup_key;
            const bool there = (id & game::kMoneyTarget) != 0
                                   ? state.inventory.ground_money.contains(id & ~game::kMoneyTarget)
                                   : state.inventory.ground_items.contains(id);
            if (there && ui::rect_contains_inclusive(it->rect, fx, fy)) return id;
        }
    }
    return game::pick_ground_drop_near(state, x, y, width, height);
}

}  // namespace vanto::skill
