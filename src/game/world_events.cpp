#include "game/world_events.hpp"

#include <bit>
#include <utility>

#include "effect/play.hpp"
#include "game/characters.hpp"
#include "game/dispatch.hpp"
#include "game/game_state.hpp"
#include "game/summons.hpp"
#include "game/movement.hpp"
#include "game/riding.hpp"
#include "game/stage_build.hpp"
#include "platform/log.hpp"

namespace vanto::game {

namespace world_detail {

constexpr std::uint64_t kNoVehicleItem = 0xFFFFFFFFFFFFFFFFull;
constexpr std::uint32_t kNoVehicleValue = 0x7FFF7FFFu;
constexpr std::uint32_t kMoneyTargetBit = 0x80000000u;


FieldPlayer* known_player(GameState& state, std::uint32_t id) {
    auto it = state.player_map.find(id);
    return it == state.player_map.end() ? nullptr : &it->second;
}

void stop_effects(GameState& state, const FieldPlayer& actor) {
    for (std::uint64_t id : actor.attached_effects) effect::remove_effects_of(state.effects, id);
}

VehiclePart vehicle_part(const net::WireVehiclePart& p) { return {p.item_id, p.value, p.colour1, p.colour2}; }

void apply_vehicle(PlayerAppear& a, const net::VehicleBlock& b) {
    for (std::size_t i = 0; i < kVehicleParts && i < b.parts.size(); ++i) a.vehicle_parts[i] = vehicle_part(b.parts[i]);
    for (std::size_t i = 0; i < kVehicleColours && i < b.colours.size(); ++i) a.vehicle_colours[i] = b.colours[i];
    a.vehicle_part_values = b.values;
    a.vehicle_kind_override = b.kind_override;
}

// The appear record of the builder, from the received record and, for a
// short refresh, the known player's record.
PlayerAppear appear_of(const net::PlayerRecord& r, const FieldPlayer* known) {
    PlayerAppear a;
    a.id = r.id;
    a.name = r.name;
    a.class_bits = r.class_bits;
    a.styles = r.styles;
    a.position = math::to_vec3(r.position);
    a.facing = math::to_vec3(r.facing);
    a.target = math::to_vec3(r.target);
    a.state_word = r.state_word;
    a.action = r.action;
    a.clip_sub_kind = r.clip_sub_kind;
    a.event_byte = r.event_byte;
    a.points = r.points;
    a.max_points = r.max_points;
    a.school = r.school;
    a.level = r.level;
    a.texts[1] = r.second_text;
    a.stored_values = r.stored_values;
    a.membership = r.membership;
    a.membership_value = r.membership_value;
    if (r.worn) a.parts = *r.worn;
    if (r.grades) a.grades = *r.grades;
    if (r.mounted) a.mounted = *r.mounted;
    if (r.vehicle_item) a.vehicle_item_override = *r.vehicle_item;
    if (r.vehicle) apply_vehicle(a, *r.vehicle);
    if (r.weapon_set) a.weapon_set = *r.weapon_set;
    if (r.size_bits) a.size_bits = *r.size_bits;
    if (r.third_text) {
        a.texts[2] = *r.third_text;
        a.has_third_text = true;
    }
    if (r.buffs)
        for (const net::WireBuff& b : *r.buffs) a.buffs.push_back({b.slot, b.skill_id, b.level, b.duration});
    if (r.statuses) {
        std::vector<skin::ActorStatus> list;
        for (const net::WireStatus& s : *r.statuses) list.push_back({s.type, s.value});
        a.statuses = std::move(list);
    }

    if (!known || !r.refresh) return a;
    // A refresh carries only what its length holds; the rest stays as known.
    if (!r.third_text) {
        a.texts[2] = known->texts[2];
        a.has_third_text = true;
    }
    const std::uint64_t length = r.received_length;
    if (length < net::kPlayerRecordEquipment && known->look) {
        a.parts = known->look->worn;
        a.grades = known->look->grades;
    }
    if (length < net::kPlayerRecordVehicle) {
        a.mounted = known->mounted;
        a.vehicle_item_override = known->vehicle_item_override;
        a.vehicle_parts = known->vehicle_parts;
        a.vehicle_part_values = known->vehicle_part_values;
        a.vehicle_colours = known->vehicle_colours;
        a.vehicle_kind_override = known->vehicle_kind_override;
    }
    if (length < net::kPlayerRecordWeaponSet) a.weapon_set = known->weapon_set;
    if (length < net::kPlayerRecordSize && known->look) a.size_bits = std::bit_cast<std::uint32_t>(known->look->size_factor);
    return a;
}

// -- Rows ----------------------------------------------------------------------------

void on_player_appear(GameState& state, net::PlayerAppearEvent& e) {
    if (!e.record) return;
    net::PlayerRecord& r = *e.record;
    if (state.logic) parse_character_record(r, state.logic->items);
    if (ClubMarks* marks = state.services.find<ClubMarks>()) {
        ClubPart club;
        marks->find_or_request_club_mark(club, r.club_id, r.badge_version);
    }
    const std::uint32_t own_map = own_map_id(state);
    if (r.map_id != own_map || r.id == state.own_id) {
        log::warn(kGameLog, "DROP_PC ignored: {} id {} map {:#x}; local id {} map {:#x}", r.name, r.id, r.map_id,
                  state.own_id, own_map);
        return;
    }
    if (state.player_map.size() >= kMaxActorsInView && !state.player_map.contains(r.id)) {
        log::debug(kGameLog, "DROP_PC {} id {} not kept: {} players are in view", r.name, r.id, kMaxActorsInView);
        return;
    }
    const FieldPlayer* known = known_player(state, r.id);
    PlayerAppear appear = appear_of(r, known);
    if (log::enabled(log::Level::info, kGameLog)) {
        std::size_t gear = 0;
        for (const net::WornPart& p : appear.parts) gear += p.item_id != net::kNoWornItem ? 1 : 0;
        log::info(kGameLog, "DROP_PC {} id {} class {} HP {} gear {}", r.name, r.id, r.class_bits, r.points, gear);
    }
    FieldPlayer actor = build_player_actor(state, appear);
    if (auto old = state.player_map.extract(r.id); !old.empty()) {
        FieldPlayer& was = old.mapped();
        actor.attached_effects = std::move(was.attached_effects);
        if (!r.buffs) actor.buffs = std::move(was.buffs);
        if (!r.statuses) actor.statuses = std::move(was.statuses);
    }
    state.player_map.insert_or_assign(r.id, std::move(actor));
    state.services.each<PlayerAppeared>([&](PlayerAppeared& owner) { owner.player_appeared(state, r); });
    replay_deferred(state, r.id);
}

void on_creature_appear(GameState& state, net::CreatureAppearEvent& e) {
    if (e.map_id != own_map_id(state)) return;
    const DispatchHandOffs& h = stage_events(state).hand_offs;
    if (e.zurodiv && h.zurodiv_feedback) {
        ZurodivMessage z;
        z.kind = 0;
        z.creature = e.id;
        z.value16 = e.zurodiv_u16;
        z.bytes = e.zurodiv_bytes;
        z.value32 = e.zurodiv_u32;
        h.zurodiv_feedback(state, z);
    }
    if (state.creature_map.size() >= kMaxActorsInView && !state.creature_map.contains(e.id)) {
        log::debug(kGameLog, "creature {} not kept: {} creatures are in view", e.id, kMaxActorsInView);
        return;
    }
    CreatureAppear appear;
    appear.class_id = e.class_id;
    appear.position = math::to_vec3(e.position);
    appear.facing = math::to_vec3(e.facing);
    appear.scale = e.scale;
    appear.points = e.points;
    appear.action = e.action;
    appear.moving = e.moving != 0;
    appear.run = e.run;
    appear.current_point = math::to_vec3(e.current_point);
    appear.current_cell = e.current_cell;
    appear.target = math::to_vec3(e.target);
    FieldPlayer actor = build_creature_actor(state, appear);
    if (e.marked) state.marked_creatures.insert(e.id);
    else state.marked_creatures.erase(e.id);
    if (!actor.model) return;
    if (auto old = state.creature_map.extract(e.id); !old.empty()) {
        FieldPlayer& was = old.mapped();
        if (was.class_id == actor.class_id && was.actor_kind == actor.actor_kind) {
            actor.buffs = std::move(was.buffs);
            actor.attached_effects = std::move(was.attached_effects);
            actor.attached_effects_extra = std::move(was.attached_effects_extra);
        } else {
            stop_effects(state, was);
        }
    }
    state.creature_map.insert_or_assign(e.id, std::move(actor));
}

void on_third_text(GameState& state, net::ThirdTextEvent& e) {
    if (FieldPlayer* p = known_player(state, e.id)) p->texts[2] = e.text;
}
void on_player_value(GameState& state, net::PlayerValue& e) {
    if (FieldPlayer* p = known_player(state, e.id)) p->server_value = e.value;
}

void on_equip_change(GameState& state, net::EquipChange& e) {
    if (FieldPlayer* p = known_player(state, e.id); p && p->look) {
        net::CharacterLook& look = *p->look;
        if (e.slot_a < look.worn.size()) look.worn[e.slot_a] = {net::kNoWornItem, net::kNoWornItem, 0, 0};
        if (e.slot_a < look.grades.size()) look.grades[e.slot_a] = 0;
        if (e.flag & 1u) {
            if (e.slot_b < look.worn.size()) {
                net::WornPart& part = look.worn[e.slot_b];
                part.item_id = static_cast<std::uint32_t>(e.item);
                part.look_item_id = static_cast<std::uint32_t>(e.item >> 32);
            }
            if (e.slot_b < look.grades.size()) look.grades[e.slot_b] = e.grade;
        }
    }
    rebuild_player_actor_model(state, e.id);
}

void on_weapon_set(GameState& state, net::WeaponSetChange& e) {
    if (FieldPlayer* p = known_player(state, e.id)) p->weapon_set = e.set;
    rebuild_player_actor_model(state, e.id);
}

void on_booster(GameState& state, net::VehicleBoosterChange& e) {
    if (e.other == 0) return apply_own_booster(state, e.booster);
    if (FieldPlayer* p = known_player(state, e.id)) p->booster = e.booster;
}

void on_vehicle(GameState& state, net::VehicleChange& e) {
    if (e.other == 0) return apply_own_vehicle(state, e);
    if (FieldPlayer* p = known_player(state, e.id); p && e.vehicle) {
        PlayerAppear a;
        apply_vehicle(a, e.vehicle->block);
        p->vehicle_parts = a.vehicle_parts;
        p->vehicle_colours = a.vehicle_colours;
        p->vehicle_part_values = std::move(a.vehicle_part_values);
        p->vehicle_kind_override = a.vehicle_kind_override;
        p->vehicle_item_override = e.vehicle->item;
    }
    rebuild_player_actor_model(state, e.id);
}

void on_vehicle_part(GameState& state, net::VehiclePartChange& e) {
    if (FieldPlayer* p = known_player(state, e.id); p && e.slot < p->vehicle_parts.size()) {
        VehiclePart& part = p->vehicle_parts[e.slot];
        const std::uint64_t item = (e.flag & 1u) ? e.item : kNoVehicleItem;
        const std::uint32_t value = (e.flag & 1u) ? e.value : kNoVehicleValue;
        part.item_id = static_cast<std::uint32_t>(item);
        part.value = static_cast<std::uint32_t>(item >> 32);
        part.colour1 = static_cast<std::uint16_t>(value);
        part.colour2 = static_cast<std::uint16_t>(value >> 16);
    }
    rebuild_player_actor_model(state, e.id);
}

void on_vehicle_colours(GameState& state, net::VehicleColoursChange& e) {
    if (FieldPlayer* p = known_player(state, e.id))
        for (std::size_t i = 0; i < kVehicleColours; ++i) p->vehicle_colours[i] = e.colours[i];
    rebuild_player_actor_model(state, e.id);
}

void on_state_word(GameState& state, net::StateWordChange& e) {
    FieldPlayer* p = known_player(state, e.id);
    if (!p) return;
    p->running = (e.state & 1u) ? 1 : 0;
    p->run_mode = (e.state & 4u) ? 1 : 0;
    p->booster = (e.state >> 24) & 1u;
    p->hidden = (e.state & 0x3000u) ? 1 : 0;
}

void on_styles(GameState& state, net::StyleChange& e) {
    if (FieldPlayer* p = known_player(state, e.id); p && p->look) {
        std::uint16_t* styles[3] = {&p->look->hair, &p->look->face, &p->look->hair_colour};
        for (std::size_t i = 0; i < 3; ++i)
            if (e.flags[i] != 0) *styles[i] = e.values[i];
    }
    rebuild_player_actor_model(state, e.id);
}

void on_riding(GameState& state, net::RidingChange& e) {
    if (FieldPlayer* p = known_player(state, e.id)) {
        if (e.mounted != 2) {
            p->mounted = e.mounted;
            if (e.mounted & 1u) p->run_mode = 1;
        }
        if (e.flag != 0) p->vehicle_item_override = e.vehicle_item;
    }
    rebuild_player_actor_model(state, e.id);
}

void on_area_list(GameState& state, net::AreaListChange& e) {
    std::vector<ActorArea>* target = nullptr;
    if (e.id == state.own_id) target = &state.server_areas;
    else if (FieldPlayer* p = known_player(state, e.id)) target = &p->areas;
    if (!target) return;
    target->clear();
    for (const net::WireArea& a : e.areas) target->push_back({a.rect, a.kind, a.value});
}

void on_points(GameState& state, net::PointsChange& e) {
    if (e.id == state.own_id) return apply_own_hit_points(state, e.current, e.maximum, e.event_byte);
    if (FieldPlayer* p = known_player(state, e.id)) {
        p->points = e.current;
        p->max_points = e.maximum;
        p->event_byte = e.event_byte;
    }
}

void on_leave_view(GameState& state, net::LeaveView& e) {
    for (const net::LeavingObject& o : e.objects) {
        const std::uint32_t id = o.id;
        state.services.each<ObjectLeft>([&](ObjectLeft& owner) { owner.object_left(state, o.kind, id); });
        switch (o.kind) {
            case kKindPlayer:
                state.deferred_actor_events.erase(id);
                if (auto old = state.player_map.extract(id); !old.empty()) stop_effects(state, old.mapped());
                break;
            case kKindNpc:
            case kKindMonster:
                if (auto old = state.creature_map.extract(id); !old.empty()) stop_effects(state, old.mapped());
                if (state.attack_target.id == id && state.attack_target.kind == o.kind)
                    state.attack_target.state = kAttackIdle;
                break;
            case kKindGroundItem:
                state.inventory.ground_items.erase(id);
                state.inventory.pending_item_pickups.erase(id);
                if (state.inventory.pickup_target == id) state.inventory.pickup_target.reset();
                break;
            case kKindGroundMoney:
                state.inventory.ground_money.erase(id);
                state.inventory.pending_money_pickups.erase(id);
                if (state.inventory.pickup_target == (id | kMoneyTargetBit)) state.inventory.pickup_target.reset();
                break;
            default:
                break;  // pets and summons: their owners' hand-offs above
        }
    }
}

// Gates: the player each gated record names.
std::optional<std::uint32_t> gate_weapon_set(const net::WeaponSetChange& e) { return e.id; }
std::optional<std::uint32_t> gate_points(const net::PointsChange& e) { return e.id; }
std::optional<std::uint32_t> gate_equip(const net::EquipChange& e) { return e.id; }
std::optional<std::uint32_t> gate_vehicle(const net::VehicleChange& e) {
    return e.other != 0 ? std::optional<std::uint32_t>(e.id) : std::nullopt;
}
std::optional<std::uint32_t> gate_vehicle_part(const net::VehiclePartChange& e) { return e.id; }
std::optional<std::uint32_t> gate_colours(const net::VehicleColoursChange& e) { return e.id; }
std::optional<std::uint32_t> gate_styles(const net::StyleChange& e) { return e.id; }
std::optional<std::uint32_t> gate_riding(const net::RidingChange& e) { return e.id; }

}  // namespace world_detail

std::uint32_t own_map_id(const GameState& state) { return state.map_id; }

void parse_character_record(net::PlayerRecord& record, const rules::ItemTable& items) {
    if (!record.worn) return;
    for (net::WornPart& p : *record.worn) {
        if (p.item_id != net::kNoWornItem && !rules::find_item_data(items, p.item_id)) p.item_id = net::kNoWornItem;
        if (p.look_item_id != net::kNoWornItem && !rules::find_item_data(items, p.look_item_id))
            p.look_item_id = net::kNoWornItem;
    }
}

void register_world_events(GameEvents& events) {
    using namespace world_detail;
    events.rows.on<net::PlayerAppearEvent>(on_player_appear);
    events.rows.on<net::CreatureAppearEvent>(on_creature_appear);
    events.rows.on<net::ThirdTextEvent>(on_third_text);
    events.rows.on<net::PlayerValue>(on_player_value);
    events.rows.on<net::EquipChange>(on_equip_change);
    events.rows.on<net::WeaponSetChange>(on_weapon_set);
    events.rows.on<net::VehicleBoosterChange>(on_booster);
    events.rows.on<net::VehicleChange>(on_vehicle);
    events.rows.on<net::VehiclePartChange>(on_vehicle_part);
    events.rows.on<net::VehicleColoursChange>(on_vehicle_colours);
    events.rows.on<net::StateWordChange>(on_state_word);
    events.rows.on<net::StyleChange>(on_styles);
    events.rows.on<net::RidingChange>(on_riding);
    events.rows.on<net::AreaListChange>(on_area_list);
    events.rows.on<net::PointsChange>(on_points);
    events.rows.on<net::LeaveView>(on_leave_view);
    events.gate<net::WeaponSetChange>(gate_weapon_set);
    events.gate<net::PointsChange>(gate_points);
    events.gate<net::EquipChange>(gate_equip);
    events.gate<net::VehicleChange>(gate_vehicle);
    events.gate<net::VehiclePartChange>(gate_vehicle_part);
    events.gate<net::VehicleColoursChange>(gate_colours);
    events.gate<net::StyleChange>(gate_styles);
    events.gate<net::RidingChange>(gate_riding);
}

}  // namespace vanto::game
