#include "preview/workshop_loading_fixtures.hpp"
#include "preview/server_feed.hpp"

#include <cmath>
#include <limits>

#include "game/dispatch.hpp"
#include "game/game_state.hpp"
#include "game/movement.hpp"
#include "inven/inven.hpp"
#include "net/inven_wire.hpp"
#include "preview/fixture_owner.hpp"
#include "preview/fixtures.hpp"
#include "preview/preview_input.hpp"
#include "rules/logic.hpp"
#include "workshop/refiner.hpp"
#include "workshop/workshop_entry.hpp"

namespace vanto::preview {

std::optional<std::uint32_t> workshop_preview_card(const rules::ItemTable& items, bool enchant) {
    const std::uint32_t type = enchant ? workshop::kEnchantCardType : workshop::kRebuildCardType;
    std::optional<std::uint32_t> best;
    for (const rules::ItemData& d : items) {
        if (d.item_type != type) continue;
        if (enchant && (d.card_kind != 1 || d.card_flag == 0)) continue;
        if (!best || d.id < *best) best = d.id;
    }
    return best;
}

Result<void> preview_workshop(PreviewContext& ctx) {
    game::GameState* state = ctx.game();
    const auto value = preview_variable(kWorkshopVariable);
    if (!state || !value || !state->logic) return {};
    auto* shop = state->services.find<workshop::Workshop>();
    if (!shop) {
        log_missing_owner(kWorkshopVariable, "workshop");
        return {};
    }
    const bool enchant = *value == "enchant";
    const auto card = workshop_preview_card(state->logic->items, enchant);
    const auto cell = inven::first_free_bag_cell(*state);
    if (!card || !cell) return {};
    put_item_in_bag(*state, *card, cell->first, cell->second);
    const rules::ItemData* d = rules::find_item_data(state->logic->items, *card);
    shop->begin_workshop_card(*state, ctx.session, cell->first, cell->second, d ? d->item_type : 0);
    if (!enchant) workshop::setup_enchant_preview(*shop, *state, *value == "goals");
    return {};
}

std::optional<std::uint32_t> loading_preview_map(std::string_view value) {
    const auto n = parse_u64(value);
    if (!n || *n > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    return static_cast<std::uint32_t>(*n);
}

Result<void> preview_loading(PreviewContext& ctx) {
    game::GameState* state = ctx.game();
    const auto value = preview_variable(kLoadingVariable);
    if (!state || !value) return {};
    const auto map = loading_preview_map(*value);
    const math::Vec3 own = state->own_actor.position;
    if (!map || !std::isfinite(own.x) || !std::isfinite(own.y) || !std::isfinite(own.z)) return {};
    // The record a position update for another map leaves; the frame moves
    // it into its map change, which first raises the loading screen. The
    // update it carries lands the character with its own points.
    const auto& points = state->player_state.points;
    state->pending_map_change = {1, {points[0], points[2], points[4]}, *map, own};
    // What the character was doing ends as it does at death.
    game::reset_ongoing_actions(*state);
    if (state->settings.touch_layout && state->own_actor.mounted != 0) {
        state->own_actor.mounted = 0;
        state->model_dirty = 1;
    }
    return {};
}

}  // namespace vanto::preview
