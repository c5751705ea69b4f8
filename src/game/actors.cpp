#include "game/actors.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "game/game_state.hpp"
#include "net/combat_wire.hpp"
#include "game/hostility_facts.hpp"
#include "game/world_input.hpp"
#include "skin/anim.hpp"

namespace vanto::game {

namespace actors_detail {

template <class State, class Actor>
Actor* find(State& state, std::uint32_t id, std::uint16_t kind) {
    if (kind == kKindPlayer) {
        if (id == state.own_id) return &state.own_actor;
        auto it = state.player_map.find(id);
        return it == state.player_map.end() ? nullptr : &it->second;
    }
    if (kind == kKindSummon) {
        auto it = state.creature_map.find(id | kSummonKeyBit);
        return it == state.creature_map.end() ? nullptr : &it->second;
    }
    auto it = state.creature_map.find(id);
    if (it == state.creature_map.end() || it->second.actor_kind == kKindSummon) return nullptr;
    return &it->second;
}

const rules::ItemData* item_of(const GameState& state, const net::ItemRecord& slot) {
    if (slot.item_id == net::kNoItem || !state.logic) return nullptr;
    return rules::find_item_data(state.logic->items, slot.item_id);
}

bool held_in_place(const FieldPlayer& own) {
    for (const auto& s : own.statuses)
        if (s.type == 2 && s.value > 0.0f) return true;
    return false;
}

}  // namespace actors_detail

FieldPlayer* find_actor(GameState& state, std::uint32_t id, std::uint16_t kind) {
    return actors_detail::find<GameState, FieldPlayer>(state, id, kind);
}
const FieldPlayer* find_actor(const GameState& state, std::uint32_t id, std::uint16_t kind) {
    return actors_detail::find<const GameState, const FieldPlayer>(state, id, kind);
}

float head_text_height(const FieldPlayer& actor) {
    float h = kHeadTextNoModel;
    if (actor.model) {
        const float base = actor.model->character ? actor.model->character->height : kHeadTextNoModel;
        h = base * actor.model->scale;
        if (actor.model_scale > 0.0f) h *= actor.model_scale;
    }
    if (!(h >= kHeadTextMin)) h = kHeadTextMin;  // NaN too
    return std::min(h, kHeadTextMax);
}

std::optional<math::Vec3> head_text_anchor(const GameState& state, std::uint32_t id, std::uint16_t kind) {
    const FieldPlayer* a = find_actor(state, id, kind);
    if (!a) return std::nullopt;
    return math::Vec3{a->position.x, a->position.y + head_text_height(*a), a->position.z};
}

void restart_actor_motion(GameState& state, std::uint32_t id, std::uint16_t kind) {
    FieldPlayer* a = find_actor(state, id, kind);
    if (!a || a->dead || !a->model) return;
    skin::restart_current_clip(*a->model, state.skin_index);
}

std::string entity_display_name(const GameState& state, std::uint32_t id, std::uint16_t kind) {
    if (kind == kKindPlayer) {
        if (id == state.own_id) return fmt::format("{} (you)", state.own_actor.label);
        auto it = state.player_map.find(id);
        if (it == state.player_map.end()) return "?";
        return it->second.label.empty() ? "player" : it->second.label;
    }
    const FieldPlayer* a = find_actor(state, id, kind);
    if (!a) return "?";
    if (!a->label.empty()) return a->label;
    return kind == kKindNpc ? "NPC" : "monster";
}

bool target_interaction_state(const GameState& state, std::uint32_t id, std::uint16_t kind, std::uint32_t side) {
    const FieldPlayer* a = find_actor(state, id, kind);
    if (!a) return false;
    const bool own = kind == kKindPlayer && id == state.own_id;
    if (side == kSideFriendly) {
        if (kind != kKindPlayer) return false;
        return own || !can_act_on_player(state, id);
    }
    if (side == kSideHostile) {
        if (kind == kKindPlayer) return !own && a->dead == 0 && can_act_on_player(state, id);
        if (a->dead != 0) return false;
        if (kind == kKindSummon) {
            auto it = state.summon_map.find(id);
            if (it == state.summon_map.end() || it->second.own) return false;
            return can_act_on_player(state, it->second.owner_id);
        }
        if (kind == kKindMonster) return !state.in_duel && state.own_actor.map_flag == 0;
        return false;
    }
    return kind != kKindNpc;
}

void cancel_attack(GameState& state, net::NetSession& session) {
    const std::uint8_t previous = state.attack_target.state;
    state.attack_target.state = kAttackIdle;
    if (previous != kAttackChosen && previous != kAttackIdle) {
        if (!state.offline) net::send_attack_end(session);
        if (state.own_actor.motion_time > 0) state.own_actor.motion_time = 0;
    }
}

void set_attack_target(GameState& state, net::NetSession& session, std::uint32_t id, std::uint16_t kind) {
    if (kind == kKindNpc || kind == kKindMonster) {
        if (const FieldPlayer* a = find_actor(state, id, kind)) {
            const rules::CrowData* crow = rules::find_crow_data(state.crow_table, a->class_id);
            if (crow && crow->talk_class != 0) {
                talk_to_actor(state, session, id, kind);
                return;
            }
        }
    }
    const FieldPlayer& own = state.own_actor;
    if (own.dead != 0 || state.personal_store_open || own.mounted != 0 || state.mount_change != 2) return;
    if (actors_detail::held_in_place(own)) return;
    if (own.move_state != kMotionFree) return;
    if (!target_interaction_state(state, id, kind, kSideHostile)) return;
    const FieldPlayer* target = find_actor(state, id, kind);
    if (!target || target->dead != 0) return;
    AttackTarget& t = state.attack_target;
    if (t.state != kAttackIdle && t.id == id && t.kind == kind) return;
    cancel_attack(state, session);
    state.queued_skill_cast = 2;
    t.id = id;
    t.kind = kind;
    t.swing_timer = 99.0f;
    t.state = kAttackChosen;
}

EquippedItem equipped_item(const GameState& state, std::size_t slot) {
    const bool alternate = state.own_actor.weapon_set == 1;
    if (alternate && (slot == 5 || slot == 6)) return {};
    if (!alternate && (slot == 11 || slot == 12)) return {};
    const net::ItemRecord* record = nullptr;
    const auto& w = state.inventory.what_if;
    if (w && w->slot == slot) {
        record = w->record;
    } else if (slot < state.inventory.equip_slots.size()) {
        record = &state.inventory.equip_slots[slot];
    }
    if (!record || record->item_id == net::kNoItem) return {};
    return {record, actors_detail::item_of(state, *record)};
}

std::pair<const rules::ItemData*, const rules::ItemData*> active_weapon_items(const GameState& state) {
    const auto& slots = state.inventory.equip_slots;
    const std::size_t right = state.own_actor.weapon_set == 1 ? 11 : 5;
    std::pair<const rules::ItemData*, const rules::ItemData*> out{nullptr, nullptr};
    if (slots.size() > right) out.first = actors_detail::item_of(state, slots[right]);
    if (slots.size() > right + 1) out.second = actors_detail::item_of(state, slots[right + 1]);
    return out;
}

void set_what_if_equipment(GameState& state, std::size_t slot, const net::ItemRecord* record) {
    state.inventory.what_if = Inventory::WhatIf{slot, record};
}
void clear_what_if_equipment(GameState& state) { state.inventory.what_if.reset(); }

void preview_split_stack_fixture(GameState& state) {
    if (!state.logic) return;
    const rules::ItemData* chosen = nullptr;
    for (const auto& item : state.logic->items) {
        // Piles to 999, is not a piece of equipment and can be used or moved.
        if (item.max_stack < kPreviewStack || item.stack_kind == 2 || (item.is_equipment & 1) != 0) continue;
        if (!chosen || item.id < chosen->id) chosen = &item;
    }
    if (!chosen) return;
    net::ItemRecord pile = net::empty_item_record();
    pile.item_id = chosen->id;
    pile.costume_id = net::kNoItem;
    pile.count = kPreviewStack;
    pile.serial = 1;
    pile.cell_x = 0;
    pile.cell_y = 0;
    state.inventory.bag.assign(1, pile);
    if (SplitStackWindow* window = state.services.find<SplitStackWindow>()) window->prepare(state);
    split_stack_state(state, 0, 0);
}

bool split_stack_state(GameState& state, std::uint16_t x, std::uint16_t y) {
    SplitStackWindow* window = state.services.find<SplitStackWindow>();
    return window && window->split_stack_state(state, x, y);
}

void halt_own_character(GameState& state) {
    state.own_actor.path.clear();
    state.move_target.active = 0;
    state.deferred_move.active = 0;
    state.inventory.pickup_walk = false;
    state.input.interaction_target = {};
    state.attack_target.state = kAttackIdle;
    state.queued_skill_cast = 2;
    state.pending_action.state = 2;
}

bool own_character_busy(const GameState& state) {
    return state.own_actor.motion_time > 0 || state.pending_action.state == 1 || state.personal_store_open ||
           own_character_occupied(own_standing(state));
}

}  // namespace vanto::game
