#pragma once
// A small own character for the item rules: an item table the test fills,
// the join record's class and points, 22 empty equipment entries.
#include <bit>
#include <cstdint>
#include <memory>

#include "game/game_state.hpp"
#include "net/item_record.hpp"
#include "net/join_wire.hpp"
#include "rules/logic.hpp"

namespace vanto::inven::test {

struct ItemWorld {
    rules::GameLogicData logic;
    std::unique_ptr<game::GameState> state = std::make_unique<game::GameState>();

    ItemWorld() {
        state->own_info = std::make_unique<net::JoinRecord>();
        state->own_info->class_bits = 1;
        state->inventory.equip_slots.assign(game::kEquipSlots, net::empty_item_record());
        state->player_state.level = 10;
        state->own_actor.school = 0;
        publish();
    }
    // Puts the table in place (call after changing `logic`).
    void publish() { state->logic = std::make_shared<const rules::GameLogicData>(logic); }
    rules::ItemData& add_item(std::uint32_t id) {
        rules::ItemData d;
        d.id = id;
        d.name = "item";
        d.class_mask = 0xFFFFFFFFu;
        d.school_mask = 0xFFFFFFFFu;
        d.alignment = 2;
        return logic.items.insert(id, d);
    }
    rules::SkillData& add_skill(std::uint32_t id) {
        rules::SkillData d;
        d.id = id;
        return state->player_state.skills.insert(id, d);
    }
    void wear(std::size_t slot, std::uint32_t item_id, std::uint32_t costume = net::kNoItem) {
        net::ItemRecord r = net::empty_item_record();
        r.item_id = item_id;
        r.costume_id = costume;
        state->inventory.equip_slots[slot] = r;
    }
    net::ItemRecord& put_in_bag(std::uint32_t item_id, std::uint16_t x, std::uint16_t y, std::uint16_t count = 1) {
        net::ItemRecord r = net::empty_item_record();
        r.item_id = item_id;
        r.cell_x = x;
        r.cell_y = y;
        r.count = count;
        r.serial = 1000 + state->inventory.bag.size();
        return state->inventory.bag.emplace_back(r);
    }
    // An own effect of (kind, value) entries under a slot key.
    void add_effect(std::uint16_t slot, std::uint32_t kind, float value) {
        state->player_state.own_buffs[slot].values.push_back(
            static_cast<std::uint64_t>(kind) | (static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(value)) << 32));
    }
};

}  // namespace vanto::inven::test
