#pragma once
// The character the bag benchmarks draw for: level 50 of the first class, no
// worn items, a 50-row bag and a nine-digit purse.
#include <memory>

#include "game/game_state.hpp"
#include "net/item_record.hpp"
#include "net/join_wire.hpp"

namespace vanto::bench {

inline void make_bag_owner(game::GameState& state) {
    state.own_info = std::make_unique<net::JoinRecord>();
    state.own_info->class_bits = 1;
    state.player_state.level = 50;
    state.inventory.equip_slots.assign(game::kEquipSlots, net::empty_item_record());
    state.inventory.bag_value = 46;  // 50 rows
    state.inventory.money = 123456789;
}

}  // namespace vanto::bench
