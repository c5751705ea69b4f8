#include "game/ground_items.hpp"

#include <cmath>
#include <tuple>

#include "effect/effect_mesh.hpp"
#include "effect/play.hpp"
#include "game/game_state.hpp"
#include "game/movement.hpp"
#include "rules/items.hpp"

namespace vanto::game {

namespace ground_detail {

math::Mat4 lifted(math::Vec3 p) {
    math::Mat4 m = math::Mat4::identity();
    m.m[3][0] = p.x;
    m.m[3][1] = p.y + kGroundModelLift;
    m.m[3][2] = p.z;
    return m;
}

float seconds_since(platform::SteadyClock::time_point at, platform::SteadyClock::time_point now) {
    if (now <= at) return 0.0f;
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(now - at).count();
    return static_cast<float>(ns / 1000000000) + static_cast<float>(ns % 1000000000) / 1e9f;
}
}  // namespace ground_detail

std::string_view coin_model_name(std::uint64_t amount) {
    const auto a = static_cast<std::int64_t>(amount);
    if (a < 61) return "Money_1.X";
    if (a < 201) return "Money_2.X";
    return "Money_3.X";
}

void pick_up_item(GameState& state, net::NetSession& session, std::uint32_t target) {
    if (ItemPickup* items = state.services.find<ItemPickup>()) items->pick_up_item(state, session, target);
}

void expire_pending_pickups(GameState& state, platform::SteadyClock::time_point now) {
    Inventory& inv = state.inventory;
    std::erase_if(inv.pending_item_pickups, [&](const auto& e) {
        return !(ground_detail::seconds_since(e.second, now) < kPickupPendingSeconds) ||
               !inv.ground_items.contains(e.first);
    });
    std::erase_if(inv.pending_money_pickups, [&](const auto& e) {
        return !(ground_detail::seconds_since(e.second, now) < kPickupPendingSeconds) ||
               !inv.ground_money.contains(e.first);
    });
}

void walk_to_pickup(GameState& state, net::NetSession& session) {
    Inventory& inv = state.inventory;
    if (!inv.pickup_walk || !inv.pickup_target) {
        inv.pickup_walk = false;
        return;
    }
    const std::uint32_t target = *inv.pickup_target;
    std::optional<math::Vec3> at;
    if (target & kMoneyTarget) {
        if (auto it = inv.ground_money.find(target & ~kMoneyTarget); it != inv.ground_money.end())
            at = it->second.position;
    } else if (auto it = inv.ground_items.find(target); it != inv.ground_items.end()) {
        at = it->second.position;
    }
    if (!at) {
        inv.pickup_walk = false;
        return;
    }
    FieldPlayer& own = state.own_actor;
    const auto reach = static_cast<std::uint16_t>(own.body_radius + kPickupReachExtra);
    const math::Vec3 d = *at - own.position;
    const float dist = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (static_cast<float>(reach) >= dist) {
        inv.pickup_walk = false;
        own.path.clear();
        state.move_target.active = 0;
        if (!state.offline) {
            if (PickupStop* stop = state.services.find<PickupStop>()) stop->send_stop(state, session);
            else send_pickup_stop(state, session);
        }
        pick_up_item(state, session, target);
        return;
    }
    if (own.path.empty()) inv.pickup_walk = false;
}

void sync_ground_objects(GameState& state) {
    Inventory& inv = state.inventory;
    TickState& t = state.tick;
    // Markers of items that left.
    std::erase_if(t.item_markers, [&](const auto& e) {
        if (inv.ground_items.contains(e.first)) return false;
        if (e.second) effect::remove_effects_of(state.effects, *e.second);
        return true;
    });
    // Only appearing items cost more than a look-up.
    if (t.item_markers.size() != inv.ground_items.size()) {
        t.new_ground.clear();
        for (const auto& [id, item] : inv.ground_items)
            if (!t.item_markers.contains(id)) t.new_ground.push_back({id, item.item_id, item.position});
        for (const NewGround& n : t.new_ground) {
            std::string_view name;
            if (state.logic)
                if (const rules::ItemData* def = rules::find_item_data(state.logic->items, n.value)) name = def->ground_effect;
            std::optional<std::uint64_t> id;
            if (!name.empty()) {
                const effect::SpawnResult r = effect::spawn_effect(state.effects, name, ground_detail::lifted(n.position),
                                                                   std::nullopt);
                if (r.started) id = r.id;
            }
            t.item_markers.emplace(n.id, id);
        }
    }
    // Coin models of heaps that left.
    std::erase_if(t.money_models, [&](const auto& e) {
        if (inv.ground_money.contains(e.first)) return false;
        if (e.second) effect::remove_effects_of(state.effects, *e.second);
        return true;
    });
    if (t.money_models.size() != inv.ground_money.size()) {
        t.new_ground.clear();
        for (const auto& [id, heap] : inv.ground_money)
            if (!t.money_models.contains(id)) t.new_ground.push_back({id, heap.amount, heap.position});
        for (const NewGround& n : t.new_ground) {
            std::optional<std::uint64_t> id;
            if (auto mesh = effect::load_mxf_effect_mesh(state.effects, coin_model_name(n.value))) {
                const std::uint64_t mesh_id = effect::take_effect_id();
                state.effects.placed_meshes[mesh_id] = {std::move(mesh), ground_detail::lifted(n.position)};
                id = mesh_id;
            }
            t.money_models.emplace(n.id, id);
        }
    }
}

}  // namespace vanto::game
