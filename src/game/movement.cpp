#include "game/movement.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <limits>

#include "game/actors.hpp"
#include "game/characters.hpp"
#include "game/dispatch.hpp"
#include "game/ground_items.hpp"
#include "game/state_lookups.hpp"
#include "game/step.hpp"
#include "land/ground.hpp"
#include "land/navi.hpp"
#include "net/wire.hpp"
#include "net/world_wire.hpp"
#include "platform/log.hpp"
#include "skin/actor.hpp"

namespace vanto::game {

namespace movement_detail {


// A buff entry: the effect kind in the low word, the f32 value in the high one.
std::uint32_t buff_kind(std::uint64_t v) { return static_cast<std::uint32_t>(v); }
float buff_value(std::uint64_t v) { return std::bit_cast<float>(static_cast<std::uint32_t>(v >> 32)); }

std::optional<std::uint32_t> weapon_class_in(const GameState& state, std::size_t slot) {
    const EquippedItem e = equipped_item(state, slot);
    if (!e.slot || !e.item || e.item->is_equipment != 1) return std::nullopt;
    return e.item->weapon_class;
}


std::uint32_t end_skill_motion(GameState& state) {
    SkillMotions* skills = state.services.find<SkillMotions>();
    return skills ? skills->end_skill_motion(state) : 0;
}
bool skill_action_under_way(const GameState& state) {
    const SkillMotions* skills = state.services.find<SkillMotions>();
    return skills && skills->skill_action_under_way(state);
}
void drop_skill_action(GameState& state) {
    if (SkillMotions* skills = state.services.find<SkillMotions>()) skills->drop_skill_action(state);
}
void reset_death_screen(GameState& state) {
    // A new death or a revive starts the death screen's record anew.
    StatusState& st = state.status;
    st.since_death = 0;
    st.revive_pending = 0;
    st.revive_pending_age = 0;
    st.auto_revive_timer = 0;
    st.plain_revive_request = false;
    st.revive_wait = 0;
    st.death_message.clear();
    state.services.each<GameWindows>([&](GameWindows& w) { w.reset_death_screen(state); });
}

void stand_free(FieldPlayer& a) {
    a.path.clear();
    a.move_state = kMotionFree;
    a.motion_time = 0;
}

// What names this actor lets go of it (the actor fell).
void release_actor(GameState& state, std::uint32_t id, std::uint16_t kind) {
    if (state.target_marker.on && state.target_marker.id == id && state.target_marker.kind == kind)
        state.target_marker.on = 0;
    if (state.pending_action.state == 1 && state.pending_action.id == id && state.pending_action.kind == kind)
        state.pending_action.state = 2;
    if (state.attack_target.id == id && state.attack_target.kind == kind) state.attack_target.state = kAttackIdle;
}

std::string vec_text(math::Vec3 v) { return fmt::format("({:.2f}, {:.2f}, {:.2f})", v.x, v.y, v.z); }

// --- Rows ---------------------------------------------------------------------

void on_own_reposition(GameState& state, net::OwnReposition& e) {
    apply_character_position_update(state, e.map_id, math::to_vec3(e.position), e.points);
}

void on_killed_in_pk(GameState& state, net::KilledInPk& e) {
    const auto& p = state.player_state.points;
    if (!state.own_actor.dead && p[0] == 0 && p[1] != 0) mark_own_character_dead(state, true);
    if (!e.killer.empty())
        push_system_line(state.chat, fmt::format("Defeated by character '{}' in PK.", e.killer), true,
                         state.clock->now());
}

FieldPlayer* own_or_player(GameState& state, std::uint32_t id) {
    if (id == state.own_id) return &state.own_actor;
    auto it = state.player_map.find(id);
    return it == state.player_map.end() ? nullptr : &it->second;
}

void on_timed_motion(GameState& state, net::TimedMotion& e) {
    FieldPlayer* a = own_or_player(state, e.id);
    if (!a || a->dead || !(a->run_mode || a->shared_flag == 1)) return;
    stand_free(*a);
    a->clip_request = {true, 10, e.sub_kind};
}

FieldPlayer* status_actor(GameState& state, std::uint32_t kind, std::uint32_t id) {
    if (kind > kKindMonster) return nullptr;
    return find_actor(state, id, static_cast<std::uint16_t>(kind));
}

constexpr std::uint32_t kLastStatusKind = 8;
constexpr std::uint32_t kLargestFinitePositive = 0x7F7FFFFFu;

void on_status_add(GameState& state, net::StatusAdd& e) {
    if (e.status < 1 || e.status > kLastStatusKind || e.value < 1 || e.value > kLargestFinitePositive) return;
    FieldPlayer* a = status_actor(state, e.actor_kind, e.actor_id);
    if (!a) return;
    std::erase_if(a->statuses, [&](const skin::ActorStatus& s) { return s.type == e.status; });
    a->statuses.push_back({e.status, std::bit_cast<float>(e.value)});
}

void on_status_remove(GameState& state, net::StatusRemove& e) {
    FieldPlayer* a = status_actor(state, e.actor_kind, e.actor_id);
    if (!a) return;
    std::erase_if(a->statuses, [&](const skin::ActorStatus& s) { return s.type == e.status; });
}

constexpr float kKeepCorrectionDistance2 = 6400.0f;
constexpr float kKeepCorrectionHeight = 10.0f;
constexpr float kAcceptWhileWalking = 40.0f;

void own_correction(GameState& state, math::Vec3 server) {
    FieldPlayer& own = state.own_actor;
    log::info(kGameLog, "SERVER_POSITION '{}' {} -> {} mounted={} run={} movement_factor={:.3f}", own.label,
              vec_text(own.position), vec_text(server), own.mounted, own.running, own_speed_factor(state));
    const math::Vec3 d = own.position + state.position_correction - server;
    const bool alive = !own.dead;
    const bool level = std::fabs(d.y) < kKeepCorrectionHeight;
    state.position_correction =
        alive && level && math::dot(d, d) < kKeepCorrectionDistance2 ? d : math::Vec3{};
    const float h = std::sqrt(d.x * d.x + d.z * d.z);
    const bool busy = own.motion_time > 0 || skill_action_under_way(state) || own.move_state != kMotionFree;
    const bool near = !busy && h < kAcceptWhileWalking && alive && level;
    if (near && state.key_move.active) {
        own.position = server;
        own.path.clear();
        state.move_target.active = 0;
        state.key_move.countdown = 0;
        return;
    }
    if (near && state.move_target.active) {
        own.position = server;
        own.path.clear();
        state.move_target.active = 0;
        state.deferred_move = {1, state.move_target.point};
        return;
    }
    own.position = server;
    stand_free(own);
    state.move_target.active = 0;
    state.pending_action.state = 2;
    drop_skill_action(state);
    state.key_move.active = 0;
    if (state.attack_target.state != kAttackIdle) {
        state.attack_target.state = kAttackChosen;
        state.attack_target.swing_timer = 99.0f;
    }
}

void on_position_correction(GameState& state, net::PositionCorrection& e) {
    if (!math::is_finite(e.position)) return;
    if (e.other != 0 && e.id != state.own_id) {
        auto it = state.player_map.find(e.id);
        if (it == state.player_map.end()) return;
        it->second.position = math::to_vec3(e.position);
        stand_free(it->second);
        return;
    }
    own_correction(state, math::to_vec3(e.position));
}

void on_placement(GameState& state, net::Placement& e) {
    if (!math::is_finite(e.position)) return;
    const math::Vec3 p = math::to_vec3(e.position);
    if (e.kind == kKindPlayer && e.id == state.own_id) {
        FieldPlayer& own = state.own_actor;
        own.position = p;
        state.position_correction = {};
        own.path.clear();
        own.move_state = kMotionFree;
        state.move_target.active = 0;
        state.pending_action.state = 2;
        state.deferred_move.active = 0;
        state.attack_target.state = kAttackIdle;
        if (const land::NavigationMesh* mesh = navigation_mesh_of(state))
            if (auto hit = land::navmesh_ground_height(*mesh, p.x, p.y, p.z)) own.position.y = hit->y;
        return;
    }
    if (e.kind > 0xFFFF) return;
    FieldPlayer* a = find_actor(state, e.id, static_cast<std::uint16_t>(e.kind));
    if (!a) return;
    a->position = p;
    a->path.clear();
    a->move_state = kMotionFree;
}

void on_action_at_point(GameState& state, net::ActionAtPoint& e) {
    if (!math::is_finite(e.point) || !std::isfinite(e.f) || e.kind > 0xFFFF) return;
    land::GroundView view;
    view.navigation_mesh = navigation_mesh_of(state);
    view.land_mesh = state.map.static_mesh ? &*state.map.static_mesh : nullptr;
    const math::Vec3 point = land::ground_height_at(view, math::to_vec3(e.point));
    const bool own = e.kind == kKindPlayer && e.id == state.own_id;
    FieldPlayer* a = find_actor(state, e.id, static_cast<std::uint16_t>(e.kind));
    if (own) {
        state.attack_target.state = kAttackIdle;
        state.pending_action.state = 2;
        drop_skill_action(state);
        state.move_target.active = 0;
    }
    if (!a) return;
    a->path.clear();
    a->clip_request = {};
    a->motion_time = 0;
    a->move_target = point;
    a->move_speed = e.f;
    a->move_sub_kind = e.w;
    a->move_reverse = e.b;
    a->move_run = e.a;
    a->move_state = e.c;
}

void on_creature_move(GameState& state, net::CreatureMove& e) {
    if (!math::is_finite(e.current) || !math::is_finite(e.target)) return;
    auto it = state.creature_map.find(e.id);
    if (it == state.creature_map.end()) return;
    FieldPlayer& c = it->second;
    const land::NavigationMesh* mesh = navigation_mesh_of(state);
    if (mesh && !c.dead && e.no_correction == 0) {
        const auto cell = land::find_nav_cell(*mesh, c.position.x, c.position.y, c.position.z);
        if (cell && *cell != e.cell) c.position = math::to_vec3(e.current);
    }
    c.motion_time = 0;
    c.move_state = kMotionFree;
    c.running = (e.flags & 1u) ? 1 : 0;
    move_local_character(c, mesh, math::to_vec3(e.target));
}

constexpr float kPlayerJumpDistance2 = 40000.0f;

void on_player_move(GameState& state, net::PlayerMove& e) {
    if (!math::is_finite(e.current) || !math::is_finite(e.target)) return;
    auto it = state.player_map.find(e.id);
    if (it == state.player_map.end()) return;
    FieldPlayer& p = it->second;
    const float dx = p.position.x - e.current[0], dz = p.position.z - e.current[2];
    if (dx * dx + dz * dz > kPlayerJumpDistance2) p.position = math::to_vec3(e.current);
    p.running = (e.flags & 1u) ? 1 : 0;
    p.motion_time = 0;
    p.move_state = kMotionFree;
    move_local_character(p, navigation_mesh_of(state), math::to_vec3(e.target));
}

constexpr std::uint32_t kActionStand = 0;
constexpr std::uint32_t kActionSkill = 4;
constexpr std::uint32_t kActionDying = 10;
constexpr std::uint32_t kActionDead = 11;

void on_actor_motion(GameState& state, net::ActorMotion& e) {
    if (e.kind == kKindPlayer && e.id == state.own_id) {
        if (e.action == kActionDying || e.action == kActionDead) {
            mark_own_character_dead(state, e.action == kActionDying);
        } else if (e.action == kActionSkill && !state.own_actor.dead) {
            if (SkillMotions* skills = state.services.find<SkillMotions>()) skills->cancel_skill_motion(state);
        }
        return;
    }
    if (e.kind > kKindMonster) return;
    const auto kind = static_cast<std::uint16_t>(e.kind);
    FieldPlayer* a = find_actor(state, e.id, kind);
    if (!a) return;
    if (e.action == kActionDying || e.action == kActionDead) {
        a->clip_request = {};
        if (!a->dead) {
            a->dead_time = 0;
            a->dying = e.action == kActionDying ? 1 : 0;
        } else if (a->dying && e.action == kActionDead) {
            a->dying = 0;
            a->dead_time = 0;
        }
        a->dead = 1;
        a->points = 0;
        stand_free(*a);
    } else if (e.action == kActionStand) {
        if (!(a->dead && a->actor_kind == kKindMonster)) {
            a->clip_request = {};
            stand_free(*a);
            a->dead = 0;
            a->dying = 0;
            a->dead_time = 0;
        }
    } else if (e.action == kActionSkill) {
        skin::start_skill_motion(*a, state.skin_index);
    }
    if (a->dead) {
        a->path.clear();
        release_actor(state, e.id, kind);
    }
}

void on_own_points(GameState& state, net::OwnPoints& e) {
    FieldPlayer& own = state.own_actor;
    auto& p = state.player_state.points;
    if (e.event_byte != 2) own.event_byte = e.event_byte;
    if (e.flags & 1u) {
        p[6] = e.pairs[0][0];
        p[7] = e.pairs[0][1];
    }
    const auto& hp = e.pairs[1];
    if (hp[0] == 0 && hp[1] != 0 && !own.dead) mark_own_character_dead(state, true);
    own.points = hp[0];
    own.max_points = hp[1];
    for (std::size_t i = 0; i < 3; ++i) {
        p[2 * i] = e.pairs[1 + i][0];
        p[2 * i + 1] = e.pairs[1 + i][1];
    }
}

std::optional<std::uint32_t> gate_timed_motion(const net::TimedMotion& e) { return e.id; }
std::optional<std::uint32_t> gate_status_add(const net::StatusAdd& e) {
    return e.actor_kind == 0 ? std::optional<std::uint32_t>(e.actor_id) : std::nullopt;
}
std::optional<std::uint32_t> gate_status_remove(const net::StatusRemove& e) {
    return e.actor_kind == 0 ? std::optional<std::uint32_t>(e.actor_id) : std::nullopt;
}

}  // namespace movement_detail

using namespace movement_detail;

float random_option_display_value(const GameState& state, std::uint8_t kind, std::int16_t value) {
    const RandomOptionValues* options = state.services.find<RandomOptionValues>();
    return options ? options->random_option_display_value(kind, value) : static_cast<float>(value);
}

SpeedOffsets sum_tagged_offsets(const std::array<rules::ItemAddonF, 6>& block, float a, float b, float c) {
    SpeedOffsets out;
    bool any = false;
    float flat = b;
    for (std::size_t i = 0; i < 5; ++i) {
        if (block[i].type != kAddonMoveSpeed) continue;
        any = true;
        flat = add_up(flat, block[i].value);
    }
    if (any) out.flat = flat;
    if (block[5].type == kAddonMoveSpeed) {
        const float v = block[5].value;
        const float m = a == 0.0f ? v : mul_up(mul_up(add_up(100.0f, a), v), 0.01f);
        out.scaled = add_up(c, m);
    }
    return out;
}

SpeedOffsets vehicle_parts_speed_bonus(const GameState& state, const FieldPlayer& actor) {
    SpeedOffsets out;
    if (actor.mounted != 1 || !state.logic || state.logic->items.empty()) return out;
    // The vehicle the server named, else the one worn in the vehicle slot.
    std::uint32_t worn = net::kNoItem;
    if (&actor == &state.own_actor) {
        if (state.inventory.equip_slots.size() > kVehicleSlot) worn = state.inventory.equip_slots[kVehicleSlot].item_id;
    } else if (actor.look && actor.look->worn.size() > kVehicleSlot) {
        worn = actor.look->worn[kVehicleSlot].item_id;
    }
    const rules::ItemData* vehicle = item_data_of(state, actor.vehicle_item_override);
    if (!vehicle) vehicle = item_data_of(state, worn);
    if (!vehicle || vehicle->no_part_bonus != 0) return out;
    for (const VehiclePart& part : actor.vehicle_parts) {
        const rules::ItemData* item = item_data_of(state, part.item_id);
        if (!item || (item->vehicle_part_flags & kPartCountsForSpeed) == 0) continue;
        const auto& addons = item->vehicle_part_addons;
        for (std::size_t i = 0; i < 5; ++i)
            if (addons[i].type == kAddonMoveSpeed) out.flat = add_up(out.flat, addons[i].value);
        if (addons[5].type != kAddonMoveSpeed) continue;
        float v = addons[5].value;
        for (const net::ItemOption& o : part.options) {
            if (o.kind != kOptionSpeedScale) continue;
            const float d = random_option_display_value(state, o.kind, o.value);
            if (d != 0.0f) v = mul_up(mul_up(v, add_up(d, 100.0f)), 0.01f);
            break;
        }
        out.scaled = add_up(out.scaled, v);
    }
    return out;
}

bool weapon_requirement_met(std::uint32_t req, std::optional<std::uint32_t> weapon_class, bool any_weapon) {
    if (req == 22) return true;
    if (!weapon_class) return false;
    const std::uint32_t w = *weapon_class;
    if (w == 15 && any_weapon) return true;
    if (req <= 2) return w == req;
    if (req == 3) return w == 1 || w == 2;
    if (req <= 12) return w == req - 1;
    if (req == 13) return w >= 9 && w <= 11;
    if (req == 14) return w == 10 || w == 11;
    if (req <= 18) return w == req - 3;
    return false;
}

float own_speed_factor(const GameState& state) {
    const FieldPlayer& own = state.own_actor;
    const auto& buffs = state.player_state.own_buffs;
    float h = 1.0f;
    for (auto it = buffs.lower_bound(kFirstBuffSlot); it != buffs.end(); ++it)
        for (std::uint64_t v : it->second.values)
            if (buff_kind(v) == kBuffHeld) h = 0.0f;

    float s = 0.0f;
    if (!own.mounted) {
        const std::size_t main = own.weapon_set == 1 ? 11 : 5;
        for (const auto& [id, level] : state.player_state.learned) {
            const rules::SkillData* skill = rules::find_skill_data(state.player_state.skills, id);
            if (!skill || skill->passive != 1) continue;
            const bool any = skill->wildcard != 0;
            if (!weapon_requirement_met(skill->right_weapon, weapon_class_in(state, main), any)) continue;
            if (!weapon_requirement_met(skill->left_weapon, weapon_class_in(state, main + 1), any)) continue;
            for (const rules::SkillEffect& impact : skill->effects)
                if (impact.kind == kImpactMoveSpeed) s = add_up(s, impact.values[std::min<std::size_t>(level, 8)]);
        }
    }
    for (auto it = buffs.lower_bound(kFirstBuffSlot); it != buffs.end(); ++it)
        for (std::uint64_t v : it->second.values)
            if (buff_kind(v) == kImpactMoveSpeed) s = add_up(s, buff_value(v));
    const std::uint32_t q = own.quest_effect_kind;
    if (q == 1 || q == 2 || q == 9 || q == 10) s = add_up(s, div_up(own.quest_effect_value, 100.0f));
    if (own.bonus_flags & 1u) s = add_up(s, div_up(own.bonus_speed, 100.0f));
    for (const ActorArea& a : state.server_areas)
        if (a.kind == kAreaSpeed) s = add_up(s, a.value);
    if (own.booster && state.logic) s = add_up(s, div_up(state.logic->constants.vehicle_booster_add_speed, 100.0f));

    float w = 0.0f, v = 0.0f;
    const SpeedOffsets vehicle = vehicle_parts_speed_bonus(state, own);
    for (std::size_t j = 0; j <= 20; ++j) {
        const EquippedItem e = equipped_item(state, j);
        if (!e.slot || !e.item || e.item->kind == 7) continue;
        float a = 0.0f;
        for (const net::ItemOption& o : e.slot->options)
            if (o.kind == kOptionSpeedScale) {
                a = random_option_display_value(state, o.kind, o.value);
                break;
            }
        if (e.item->is_equipment != 0 && !(j == kVehicleSlot && !own.mounted)) {
            const SpeedOffsets o = j == kVehicleSlot ? sum_tagged_offsets(e.item->addon_block, a, vehicle.flat, vehicle.scaled)
                                                     : sum_tagged_offsets(e.item->addon_block, a, 0, 0);
            w = add_up(w, o.flat);
            v = add_up(v, o.scaled);
        }
        const rules::ItemData* costume = item_data_of(state, e.slot->costume_id);
        if (costume && (costume->flag_byte & 0x10) && costume->is_equipment != 0) {
            for (std::size_t i = 0; i < 5; ++i)
                if (costume->addon_block[i].type == kAddonMoveSpeed) w = add_up(w, costume->addon_block[i].value);
            if (costume->addon_block[5].type == kAddonMoveSpeed) v = add_up(v, costume->addon_block[5].value);
        }
    }
    const float t = std::max(0.0f, add_up(add_up(h, s), w));
    const float u = std::max(0.0f, div_up(v, std::max(own.speeds[1], kMinRunSpeed)));
    return std::max(0.0f, add_up(t, u));
}

float player_speed_factor(const GameState& state, const FieldPlayer& player) {
    float b = 1.0f;
    for (const skin::ActorStatus& st : player.statuses) {
        if (st.type == 2) b = 0.0f;
        else if (st.type == 1 || st.type == 3 || st.type == 5) b = add_up(b, st.value);
    }
    float s = 0.0f;
    const std::uint32_t q = player.quest_effect_kind;
    if (q == 1 || q == 2 || q == 9 || q == 10) s = add_up(s, div_up(player.quest_effect_value, 100.0f));
    for (const ActorArea& a : player.areas)
        if (a.kind == kAreaSpeed) s = add_up(s, a.value);
    for (auto it = player.buffs.lower_bound(kFirstBuffSlot); it != player.buffs.end(); ++it)
        for (const auto& [kind, value] : it->second.effects)
            if (kind == kImpactMoveSpeed) s = add_up(s, value);
    if (player.bonus_flags & 1u) s = add_up(s, div_up(player.bonus_speed, 100.0f));
    s = add_up(s, player.extra_speed);
    if (player.booster && state.logic) s = add_up(s, div_up(state.logic->constants.vehicle_booster_add_speed, 100.0f));

    float w = 0.0f, v = 0.0f;
    if (player.look) {
        const SpeedOffsets vehicle = vehicle_parts_speed_bonus(state, player);
        // The pair not in hand counts nothing.
        const std::size_t idle_pair = player.weapon_set == 0 ? 11 : 5;
        const auto& worn = player.look->worn;
        for (std::size_t j = 0; j < worn.size(); ++j) {
            if (j == idle_pair || j == idle_pair + 1) continue;
            if (j == kVehicleSlot && !player.mounted) continue;
            const rules::ItemData* item = item_data_of(state, worn[j].item_id);
            if (!item || (item->is_equipment & 1u) == 0) continue;
            const SpeedOffsets o = j == kVehicleSlot ? sum_tagged_offsets(item->addon_block, 0, vehicle.flat, vehicle.scaled)
                                                     : sum_tagged_offsets(item->addon_block, 0, 0, 0);
            w = add_up(w, o.flat);
            v = add_up(v, o.scaled);
        }
    }
    const float t = std::max(0.0f, add_up(add_up(b, s), w));
    const float u = std::max(0.0f, div_up(v, std::max(player.speeds[1], kMinRunSpeed)));
    return add_up(t, u);
}

void stop_joystick_move(GameState& state, net::NetSession& session) {
    state.key_move.active = 0;
    if (state.move_target.active != 1) return;
    state.move_target.active = 0;
    state.deferred_move.active = 0;
    state.own_actor.path.clear();
    const math::Vec3 here = state.own_actor.position;
    send_move_request(session, own_move_flags(state), here, here);
}

std::uint32_t own_move_flags(const GameState& state) {
    return action_state_word(state);
}

void send_move_request(net::NetSession& session, std::uint32_t flags, math::Vec3 from, math::Vec3 to) {
    net::MessageBuilder b(kMoveRequestType, kMoveRequestSize);
    b.u32(8, flags).f32(12, from.x).f32(16, from.y).f32(20, from.z).f32(24, to.x).f32(28, to.y).f32(32, to.z);
    net::send_field(session, b.view());
}

namespace {
void send_own_move(GameState& state, net::NetSession& session, math::Vec3 to) {
    if (state.offline) return;
    send_move_request(session, own_move_flags(state), state.own_actor.position, to);
}
}  // namespace

bool own_character_immobilized(const GameState& state) {
    const auto& buffs = state.player_state.own_buffs;
    for (auto it = buffs.lower_bound(kFirstBuffSlot); it != buffs.end(); ++it)
        for (std::uint64_t v : it->second.values)
            if (buff_kind(v) == kBuffHeld) return true;
    for (const skin::ActorStatus& s : state.own_actor.statuses)
        if (s.type == 2) return true;
    return false;
}

void request_move_to_point(GameState& state, net::NetSession& session, math::Vec3& point) {
    FieldPlayer& own = state.own_actor;
    if (own.dead || own.move_state != kMotionFree || state.mount_change != 2 || state.personal_store_open ||
        own_character_immobilized(state))
        return;
    const land::NavigationMesh* mesh = navigation_mesh_of(state);
    if (mesh)
        if (auto hit = land::navmesh_ground_height(*mesh, point.x, point.y, point.z)) point = {hit->x, hit->y, hit->z};
    move_local_character(own, mesh, point);
    if (own.path.empty()) {
        state.move_target.active = 0;
        return;
    }
    state.move_target = {1, point};
    send_own_move(state, session, point);
}

bool step_towards(GameState& state, net::NetSession& session, math::Vec3 target, float distance, float tolerance) {
    if (own_character_immobilized(state)) return true;
    FieldPlayer& own = state.own_actor;
    const land::NavigationMesh* mesh = navigation_mesh_of(state);
    const float t2 = tolerance * tolerance;
    if (state.move_target.active && !own.path.empty()) {
        const math::Vec3 d = state.move_target.point - target;
        if (math::dot(d, d) <= t2)
            if (!mesh || land::can_walk_straight(*mesh, target, state.move_target.point)) return true;
    }
    const float w = std::atan2(own.position.z - target.z, own.position.x - target.x);
    const auto at = [&](float radius, float angle) {
        return math::Vec3{target.x + radius * std::cos(angle), target.y, target.z + radius * std::sin(angle)};
    };
    if (!mesh) {
        math::Vec3 a = at(distance, w);
        request_move_to_point(state, session, a);
        return !own.path.empty();
    }
    constexpr float kStep = 3.14159265358979f / 8.0f;
    constexpr float kMinGap2 = 0.25f;
    const auto try_candidate = [&](math::Vec3 c) -> bool {
        const auto hit = land::navmesh_ground_height(*mesh, c.x, c.y, c.z);
        if (!hit) return false;
        const math::Vec3 m{hit->x, hit->y, hit->z};
        const math::Vec3 to_target = m - target, to_own = m - own.position;
        if (math::dot(to_target, to_target) > t2 || math::dot(to_own, to_own) < kMinGap2) return false;
        if (!land::can_walk_straight(*mesh, target, m)) return false;
        auto path = land::find_path(*mesh, own.position, m);
        if (!path || path->empty()) return false;
        own.path = std::move(*path);
        own.clip_request = {};
        state.move_target = {1, own.path.back()};
        send_own_move(state, session, own.path.back());
        return true;
    };
    if (try_candidate(at(distance, w))) return true;
    for (const float radius : {distance, distance / 2})
        for (int k = 1; k <= 16; ++k)
            if (try_candidate(at(radius, w + static_cast<float>(k) * kStep))) return true;
    return try_candidate(target);
}

void order_move_to(GameState& state, net::NetSession& session, math::Vec3 point) {
    const std::uint32_t held = end_skill_motion(state);
    if (held == 1) {
        state.deferred_move = {1, point};
        return;
    }
    if (held != 0) return;
    state.deferred_move.active = 0;
    cancel_attack(state, session);
    state.queued_skill_cast = 2;
    request_move_to_point(state, session, point);
}

std::optional<math::Vec3> walk_to_map_point(GameState& state, net::NetSession& session, math::Vec3 ground) {
    cancel_attack(state, session);
    state.queued_skill_cast = 2;
    request_move_to_point(state, session, ground);
    const bool free = state.own_actor.move_state == kMotionFree && state.mount_change == 2;
    if (!free || state.move_target.active != 1) return std::nullopt;
    return state.move_target.point;
}

void stop_local_move(GameState& state, net::NetSession& session) {
    FieldPlayer& own = state.own_actor;
    if (own.path.empty()) return;
    own.path.clear();
    state.move_target.active = 0;
    send_own_move(state, session, own.position);
}

void apply_character_position_update(GameState& state, std::uint32_t map_id, math::Vec3 position,
                                     std::array<std::uint32_t, 3> points) {
    if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z) || points[0] == 0)
        return;
    FieldPlayer& own = state.own_actor;
    if (map_id != state.map_id) {
        state.pending_map_change = {1, points, map_id, position};
        close_game_windows(state);
        return;
    }
    const bool revive = own.dead != 0;
    if (revive) {
        clear_landing(state);
        auto& buffs = state.player_state.own_buffs;
        buffs.erase(buffs.begin(), buffs.lower_bound(kFirstBuffSlot));
        own.statuses.clear();
        state.pet_revive_values = {};
        state.map_revive_value = 0;
    }
    own.position = position;
    own.display_offset = {};
    own.path.clear();
    own.move_state = kMotionFree;
    own.clip_request = {};
    state.move_target.active = 0;
    own.dead = 0;
    own.dying = 0;
    own.dead_time = 0;
    own.motion_time = 0;
    own.points = points[0];
    state.player_state.points[0] = points[0];
    state.player_state.points[2] = points[1];
    state.player_state.points[4] = points[2];
    state.attack_target.state = kAttackIdle;
    drop_skill_action(state);
    state.target_marker.on = 0;
    state.input.selected_target = {};
    reset_death_screen(state);
    if (revive && state.logic && !state.logic->constants.revive_effect.empty())
        effect::spawn_effect(state.effects, state.logic->constants.revive_effect, skin::actor_world_matrix(own),
                             std::nullopt);
}

void reset_ongoing_actions(GameState& state) {
    state.attack_target.state = kAttackIdle;
    drop_skill_action(state);
    state.move_target.active = 0;
    state.inventory.pickup_target.reset();
    state.own_actor.clip_request = {};
    stand_free(state.own_actor);
}

void mark_own_character_dead(GameState& state, bool dying) {
    FieldPlayer& own = state.own_actor;
    const bool was_dead = own.dead != 0;
    if (!was_dead) {
        reset_death_screen(state);
        close_game_windows(state);
        reset_ongoing_actions(state);
        own.dying = dying ? 1 : 0;
        own.dead_time = 0;
    } else if (!dying && own.dying) {
        own.dying = 0;
        own.dead_time = 0;
    }
    own.clip_request = {};
    own.dead = 1;
    own.points = 0;
    state.player_state.points[0] = 0;
    stand_free(own);
}

void apply_own_hit_points(GameState& state, std::uint32_t current, std::uint32_t maximum, std::uint8_t event_byte) {
    state.own_actor.event_byte = event_byte;
    if (current == 0 && maximum != 0) mark_own_character_dead(state, true);
    state.player_state.points[0] = current;
    state.player_state.points[1] = maximum;
    state.own_actor.points = current;
    state.own_actor.max_points = maximum;
}

std::optional<std::string> rename_pet_record(GameState& state, std::uint32_t mode, std::uint32_t id,
                                             std::string_view name) {
    GameState::PetRecord* pet = nullptr;
    if (mode == 1) {
        if (state.own_pet && state.own_pet->id == id) {
            pet = &*state.own_pet;
        } else if (auto it = state.pets.find(id); it != state.pets.end()) {
            pet = &it->second;
        }
    } else if (state.own_pet) {
        pet = &*state.own_pet;
    }
    if (!pet) return std::nullopt;
    std::string old = std::move(pet->name);
    pet->name = std::string(name);
    pet->actor.label = std::string(name);
    return old;
}

void send_pickup_stop(GameState& state, net::NetSession& session) {
    send_own_move(state, session, state.own_actor.position);
}

void register_movement_events(GameEvents& events) {
    events.rows.on<net::OwnReposition>(on_own_reposition);
    events.rows.on<net::KilledInPk>(on_killed_in_pk);
    events.rows.on<net::TimedMotion>(on_timed_motion);
    events.rows.on<net::StatusAdd>(on_status_add);
    events.rows.on<net::StatusRemove>(on_status_remove);
    events.rows.on<net::PositionCorrection>(on_position_correction);
    events.rows.on<net::Placement>(on_placement);
    events.rows.on<net::ActionAtPoint>(on_action_at_point);
    events.rows.on<net::CreatureMove>(on_creature_move);
    events.rows.on<net::PlayerMove>(on_player_move);
    events.rows.on<net::ActorMotion>(on_actor_motion);
    events.rows.on<net::OwnPoints>(on_own_points);
    events.gate<net::TimedMotion>(gate_timed_motion);
    events.gate<net::StatusAdd>(gate_status_add);
    events.gate<net::StatusRemove>(gate_status_remove);
}

bool own_skill_motion_running(const GameState& state) { return movement_detail::skill_action_under_way(state); }
void cancel_skill_motion(GameState& state) {
    if (SkillMotions* skills = state.services.find<SkillMotions>()) skills->cancel_skill_motion(state);
}

void close_game_windows(GameState& state) {
    state.services.each<GameWindows>([&](GameWindows& w) { w.close_game_windows(state); });
}

}  // namespace vanto::game
