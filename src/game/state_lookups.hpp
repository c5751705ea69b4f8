#pragma once
// Small questions several features of the game stage ask of the game state,
// and the step of their countdown timers: one answer each, so a feature never
// keeps its own copy.
#include <algorithm>
#include <cstdint>

#include "game/game_state.hpp"
#include "land/navi.hpp"
#include "net/item_record.hpp"
#include "rules/items.hpp"

namespace vanto::game {

// The map's navigation mesh; none on a map without one.
inline const land::NavigationMesh* navigation_mesh_of(const GameState& state) {
    return state.map.navigation_mesh ? &*state.map.navigation_mesh : nullptr;
}

// The item table's record of `id`; none before the game data is loaded, for
// the empty item and for an id the table does not hold.
inline const rules::ItemData* item_data_of(const GameState& state, std::uint32_t id) {
    if (!state.logic || id == net::kNoItem) return nullptr;
    return rules::find_item_data(state.logic->items, id);
}

// A countdown of seconds after a frame of `dt`: never below zero.
inline void count_down(float& seconds, float dt) { seconds = std::max(seconds - dt, 0.0f); }

}  // namespace vanto::game
