#include "game/riding.hpp"

#include "effect/play.hpp"
#include "game/characters.hpp"
#include "game/dispatch.hpp"
#include "game/movement.hpp"
#include "game/sinks.hpp"
#include "game/vehicle.hpp"
#include "look/assembly.hpp"
#include "platform/log.hpp"
#include "skin/actor.hpp"

namespace vanto::game {

namespace riding_detail {

constexpr std::uint32_t kNoItem = 0xFFFFFFFFu;

std::string_view refusal_text(std::uint32_t code) {
    switch (code) {
    case 2: return kRideNoFuelText;
    case 3: return kRideNotHereText;
    case 4: return kRideNoMountText;
    default: return kRideFailedText;
    }
}

void end_ride_request(GameState& state) {
    state.mount_change = kRideNone;
    state.tick.ride.timer = 0;
}

// A walk under way is cut short.
void stop_walk(GameState& state) {
    if (!state.own_actor.path.empty()) state.movement_stopped = 1;
    state.own_actor.path.clear();
    state.move_target.active = 0;
}

std::uint32_t own_vehicle_item(const GameState& state) {
    const FieldPlayer& own = state.own_actor;
    if (own.vehicle_item_override != kNoItem) return own.vehicle_item_override;
    if (own.look && own.look->worn.size() > kVehicleEquipEntry) return own.look->worn[kVehicleEquipEntry].item_id;
    return kNoItem;
}

void on_weapon_set(GameState& state, net::OwnWeaponSet& e) {
    state.own_actor.weapon_set = e.set;
    rebuild_player_model(state);
}
void on_mounted(GameState& state, net::OwnMounted& e) {
    state.own_actor.mounted = e.mounted;
    rebuild_player_model(state);
}
void on_removed(GameState& state, net::VehicleRemoved&) { apply_vehicle_removed(state); }
void on_answer(GameState& state, net::RideAnswer& e) { apply_ride_answer(state, e); }
void on_refused(GameState& state, net::VehicleRefused& e) { apply_vehicle_refused(state, e); }

}  // namespace riding_detail

void rebuild_player_model(GameState& state) {
    if (OwnModelRebuild* items = state.services.find<OwnModelRebuild>()) return items->rebuild_player_model(state);
    FieldPlayer& own = state.own_actor;
    if (!state.logic || !own.look) return;
    const net::CharacterLook look = own.weapon_set == 1 ? swap_weapon_pairs(*own.look) : *own.look;
    if (auto model = look::build_lobby_character(state.skin_index, *state.logic, state.logic->items, look))
        own.model = std::move(model);
    own.draw_cache.reset();
    build_vehicle_model(own, state.skin_index, state.logic->items);
}

void apply_ride_answer(GameState& state, const net::RideAnswer& a) {
    using namespace riding_detail;
    end_ride_request(state);
    FieldPlayer& own = state.own_actor;
    if (a.code != kRideDone && a.code != kRideDoneQuiet) {
        push_notice(state.player_state.notices, std::nullopt, refusal_text(a.code), true);
        return;
    }
    RideState& ride = state.tick.ride;
    ride.pending_confirmation = a.active;
    if (a.active != own.mounted) {
        own.mounted = a.active;
        stop_walk(state);
        if (a.active == 1) {
            own.run_mode = 1;
            if (a.code == kRideDone && state.logic && !state.logic->constants.vehicle_effect.empty())
                effect::spawn_effect(state.effects, state.logic->constants.vehicle_effect,
                                     skin::actor_world_matrix(own), std::nullopt);
        } else {
            own.booster = 0;
        }
        rebuild_player_model(state);
    }
    if (a.code == kRideDone) {
        ride.remount = a.remount;
        ride.remount_after = ride.map_loads + 1;
    }
    if (log::enabled(log::Level::info, kGameLog))
        log::info(kGameLog, "VEHICLE_STATE code={} active={} item={} run={} movement_factor={}", a.code, a.active,
                  own_vehicle_item(state), own.run_mode, own_speed_factor(state));
}

void apply_vehicle_refused(GameState& state, const net::VehicleRefused& r) {
    if (r.refusal != 0) {
        state.mount_change = kRideNone;
        push_notice(state.player_state.notices, std::nullopt, kRideRefusedText, true);
        return;
    }
    state.own_actor.vehicle_item_override = r.vehicle_item;
    state.tick.ride.timer = 0;
}

void apply_own_vehicle(GameState& state, net::VehicleChange& e) {
    // The record goes with the event either way.
    const std::unique_ptr<net::VehicleRecord> record = std::move(e.vehicle);
    if (e.refusal != 0 || !record) {
        state.mount_change = kRideNone;
        push_notice(state.player_state.notices, std::nullopt, kRideRefusedText, true);
        return;
    }
    FieldPlayer& own = state.own_actor;
    const net::VehicleBlock& b = record->block;
    for (std::size_t i = 0; i < kVehicleParts && i < b.parts.size(); ++i)
        own.vehicle_parts[i] = {b.parts[i].item_id, b.parts[i].value, b.parts[i].colour1, b.parts[i].colour2};
    for (std::size_t i = 0; i < kVehicleColours && i < b.colours.size(); ++i) own.vehicle_colours[i] = b.colours[i];
    own.vehicle_part_values = b.values;
    own.vehicle_kind_override = b.kind_override;
    own.vehicle_item_override = record->item;
    state.tick.ride.timer = 0;
    rebuild_player_model(state);
}

void apply_vehicle_removed(GameState& state) {
    using namespace riding_detail;
    FieldPlayer& own = state.own_actor;
    own.vehicle_parts.fill(VehiclePart{});
    own.vehicle_colours.fill(0x7FFF);
    own.vehicle_part_values.clear();
    own.vehicle_kind_override = kNoItem;
    own.vehicle_item_override = kNoItem;
    own.weapon_set = 0;
    const bool was_mounted = own.mounted != 0;
    own.mounted = 0;
    end_ride_request(state);
    if (was_mounted) {
        state.tick.ride.pending_confirmation = 0;
        stop_walk(state);
    }
    rebuild_player_model(state);
}

void apply_own_booster(GameState& state, std::uint8_t booster) {
    state.own_actor.booster = booster != 0 ? state.own_actor.mounted : 0;
}

void register_riding_events(GameEvents& events) {
    using namespace riding_detail;
    events.rows.on<net::OwnWeaponSet>(on_weapon_set);
    events.rows.on<net::OwnMounted>(on_mounted);
    events.rows.on<net::VehicleRemoved>(on_removed);
    events.rows.on<net::RideAnswer>(on_answer);
    events.rows.on<net::VehicleRefused>(on_refused);
}

}  // namespace vanto::game

namespace vanto::game {

void toggle_mount(GameState& state, net::NetSession& session) {
    using riding_detail::kNoItem;
    FieldPlayer& own = state.own_actor;
    if (state.mount_change != kRideNone || own.dead != 0 || state.pending_action.state == 1 || own.motion_time > 0 ||
        state.attack_target.state != kAttackIdle)
        return;
    const auto& slots = state.inventory.equip_slots;
    if (slots.size() <= kMountVehicleSlot || slots[kMountVehicleSlot].item_id == kNoItem) {
        push_notice(state.player_state.notices, std::nullopt, kMountSlotEmptyText, true);
        return;
    }
    const std::uint32_t vehicle = slots[kMountVehicleSlot].item_id;
    const bool mounting = own.mounted == 0;
    if (mounting) {
        const land::MapEntry* entry = land::find_map_entry(state.map_list, land::MapId{state.map_id});
        if (state.in_duel || (entry && !entry->mounts_allowed)) {
            push_notice(state.player_state.notices, std::nullopt, kMountForbiddenText, true);
            return;
        }
    }
    const bool moving = !own.path.empty() || state.move_target.active != 0;
    if (moving && !state.offline) send_move_request(session, own_move_flags(state), own.position, own.position);
    state.move_target.active = 0;
    own.path.clear();
    state.key_move.active = 0;
    state.queued_skill_cast = 2;
    if (state.offline) {
        own.mounted = mounting ? 1 : 0;
        rebuild_player_model(state);
        return;
    }
    RideState& ride = state.tick.ride;
    state.mount_change = mounting ? 1 : 0;
    ride.timer = 0;
    if (!mounting) {
        net::MessageBuilder b(kDismountRequestType, net::kHeaderSize + 1);
        b.u8(net::kHeaderSize, 0);
        net::send_field(session, b.view());
        ride.timer = 1.0f;
        return;
    }
    net::MessageBuilder b(kMountRequestType, kMountRequestSize);
    b.u32(net::kHeaderSize, vehicle);
    net::send_field(session, b.view());
}

}  // namespace vanto::game
