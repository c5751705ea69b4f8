#include "game/auto_attack.hpp"

#include <algorithm>
#include <cmath>

#include "effect/play.hpp"
#include "game/actors.hpp"
#include "game/attack.hpp"
#include "game/characters.hpp"
#include "game/damage_numbers.hpp"
#include "game/movement.hpp"
#include "game/sinks.hpp"
#include "land/navi.hpp"
#include "look/assembly.hpp"
#include "platform/log.hpp"
#include "skin/actor.hpp"

namespace vanto::game {

namespace auto_attack_detail {

bool cast_pending(const GameState& s) {
    const SkillCasts* casts = s.services.find<SkillCasts>();
    return casts && casts->cast_pending(s);
}
bool cast_hold(const GameState& s) {
    const SkillCasts* casts = s.services.find<SkillCasts>();
    return casts && casts->cast_hold(s);
}
// A cast still waits for hit results: fewer received than expected.
bool awaiting_hits(const GameState& s) {
    const auto& w = s.combat.hit_wait;
    return w && w->received < std::max(w->expected_first, w->expected_second);
}

void stop_marker(GameState& state) {
    if (auto& e = state.input.target_marker_effect) {
        effect::remove_effects_of(state.effects, *e);
        e.reset();
    }
}

math::Mat4 marker_matrix(const FieldPlayer& a) {
    std::array<float, 3> size = kMarkerSizeNoModel;
    if (a.model && a.model->character) {
        const auto& rec = *a.model->character;
        const float s = a.model->scale * kMarkerSizeFactor;
        size = {std::fabs(rec.box_max[0] - rec.box_min[0]) * s, rec.height * s,
                std::fabs(rec.box_max[2] - rec.box_min[2]) * s};
    }
    math::Mat4 m = math::Mat4::identity();
    m.m[0][0] = size[0];
    m.m[1][1] = size[1];
    m.m[2][2] = size[2];
    m.m[3][0] = a.position.x;
    m.m[3][1] = a.position.y;
    m.m[3][2] = a.position.z;
    return m;
}

// The number of attack clips of that sub-kind (1 without a model; at least 1).
std::uint32_t attack_clip_count(const FieldPlayer& own, std::uint32_t sub_kind) {
    if (!own.model) return 1;
    std::uint32_t n = 0;
    for (const skin::AnimationClip& c : own.model->clips)
        if (c.kind == kClipAttack && c.sub_kind == sub_kind) ++n;
    return std::max<std::uint32_t>(n, 1);
}

void swing(GameState& state, net::NetSession& session, FieldPlayer& target, float t) {
    FieldPlayer& own = state.own_actor;
    AttackTarget& at = state.attack_target;
    if (!own.path.empty()) {
        own.path.clear();
        state.move_target.active = 0;
        send_stop_request(state, session);
    }
    const float dx = target.position.x - own.position.x;
    const float dz = target.position.z - own.position.z;
    const float len = std::sqrt(dx * dx + dz * dz);
    if (len > 0.01f) own.facing = {dx / len, 0.0f, dz / len};

    const std::uint32_t sub_kind = attack_motion_kind(state);
    const std::uint32_t n = attack_clip_count(own, sub_kind);
    std::uint32_t& counter = state.input.attack_motion_counter;
    const std::uint32_t index = counter % n;
    counter = (counter + 1) % n;
    if (skin::start_motion_clip(own, state.skin_index, sub_kind, index)) {
        // The blow lands at the clip's strike event (the tick's strike step).
        own.pending_strike = {own.model.has_value(), at.id, at.kind, own.model ? own.model->clip_start_count : 0, 0};
    } else {
        own.motion_time = 1.0f;
    }

    if (EquipmentBonuses* bonuses = state.services.find<EquipmentBonuses>()) bonuses->sum_equipment_bonuses(state);
    send_attack_request(state, session, at.kind, at.id, index);
    log::debug(kGameLog, "attack: swing {} at ({}, {})", index, at.id, at.kind);
    state.tick.attack_cooldown = kSwingInterval;
    if (state.player_state.local_skill_mode) push_local_damage(state, at.id, at.kind);
    at.swing_timer = t;
    at.state = kAttackUnderWay;
}
}  // namespace auto_attack_detail


float attack_range(const GameState& state) {
    const rules::ItemData* main = active_weapon_items(state).first;
    if (main && main->weapon_class == 1 && main->attack_range != 0) return static_cast<float>(main->attack_range);
    const SkillCasts* c = state.services.find<SkillCasts>();
    return c ? static_cast<float>(c->base_range(state)) : 0.0f;
}

std::uint32_t attack_motion_kind(const GameState& state) {
    const auto [right, left] = active_weapon_items(state);
    if (right && right->weapon_class == 1 && (right->stance_flags & kSpecialStanceFlag) != 0)
        return kSpecialAttackMotion;
    return look::weapon_pair_value(right, left);
}

void push_local_damage(GameState& state, std::uint32_t id, std::uint16_t kind) {
    const FieldPlayer* a = find_actor(state, id, kind);
    if (!a) return;
    float height = 20.0f;
    if (a->model && a->model->character) {
        height = a->model->character->height * a->model->scale;
        if (a->model_scale > 0.0f) height *= a->model_scale;
    }
    height = std::clamp(height, 5.0f, 40.0f);
    std::uint32_t& seed = state.input.damage_seed;
    seed = seed * 1103515245u + 12345u;
    const std::uint32_t r = (seed >> 16) % 100;
    std::int32_t value = 0;
    std::uint32_t style = 0;
    if (r >= 25) {
        value = static_cast<std::int32_t>(r + 25);
    } else if (r >= 10) {
        value = static_cast<std::int32_t>(3 * r + 60);
        style = 2;
    }
    push_damage_number(state.damage_numbers, {a->position.x, a->position.y + height, a->position.z}, value, style, 1);
}

void update_target_marker(GameState& state) {
    using namespace auto_attack_detail;
    const InputState::Selected& sel = state.input.selected_target;
    const FieldPlayer* a = (sel.flags & 1) != 0 ? find_actor(state, sel.id, sel.kind) : nullptr;
    if (!a || a->dead) {
        stop_marker(state);
        state.target_marker.on = 0;
        return;
    }
    const math::Mat4 m = marker_matrix(*a);
    auto& marker = state.target_marker;
    if (!(marker.on && marker.id == sel.id && marker.kind == sel.kind)) {
        stop_marker(state);
        marker = {1, sel.id, sel.kind};
    }
    auto& running = state.input.target_marker_effect;
    if (running)
        if (effect::EffectInstance* e = effect::find_instance(state.effects.instances, *running)) {
            e->world = m;
            return;
        }
    running.reset();
    if (!state.logic || state.logic->constants.target_marker_effect.empty()) return;
    const effect::SpawnResult r =
        effect::spawn_effect(state.effects, state.logic->constants.target_marker_effect, m, std::nullopt);
    if (r.started) running = r.id;
}

void update_key_move(GameState& state, net::NetSession& session, float dt) {
    using namespace auto_attack_detail;
    auto& km = state.key_move;
    if (state.mount_change != 2 || state.personal_store_open || !km.active) return;
    km.countdown -= dt;
    if (km.countdown > 0.0f) return;
    FieldPlayer& own = state.own_actor;
    if (own.motion_time > 0.0f) {
        // Only a pending cast that may be cut gives way; the key is tried again next frame.
        SkillCasts* casts = state.services.find<SkillCasts>();
        if (!cast_pending(state) || cast_hold(state) || !casts->end_skill_motion(state, session)) return;
    }
    const float th = state.camera_yaw;
    const float ix = km.direction[0], iz = km.direction[1];
    const float wx = std::cos(th) * ix - std::sin(th) * iz;
    const float wz = -std::sin(th) * ix - std::cos(th) * iz;
    const float len = std::sqrt(wx * wx + wz * wz);
    if (len > kKeyMoveDeadZone) {
        const float speed = own.running ? own.speeds[1] : own.speeds[0];
        const float d = std::max(speed * own_speed_factor(state), kKeyMoveMinStep);
        math::Vec3 goal{own.position.x + wx / len * d, own.position.y, own.position.z + wz / len * d};
        state.queued_skill_cast = 2;
        cancel_attack(state, session);
        request_move_to_point(state, session, goal);
    }
    km.countdown = kKeyMoveInterval;
}

void update_auto_attack(GameState& state, net::NetSession& session, float dt) {
    using namespace auto_attack_detail;
    AttackTarget& at = state.attack_target;
    if (at.state == kAttackIdle) return;
    const float t0 = at.swing_timer;
    const float t = t0 + dt;
    FieldPlayer& own = state.own_actor;
    if (at.state == kAttackUnderWay && own.motion_time <= 0.0f) {
        send_attack_end(state, session);
        at.state = kAttackChosen;
    }
    FieldPlayer* target = find_actor(state, at.id, at.kind);
    if (!target || target->dead || own.dead || !target_interaction_state(state, at.id, at.kind, kSideHostile)) {
        at.state = kAttackIdle;
        return;
    }
    if (at.state == kAttackUnderWay || own.motion_time > 0.0f || cast_pending(state) ||
        own_character_immobilized(state)) {
        at.swing_timer = t;
        return;
    }
    const bool walking = !own.path.empty();
    if (walking && t0 < kFreshSwingTimer) {
        at.swing_timer = t;
        return;
    }
    float bonus = 0.0f;
    EquipmentBonuses* bonuses = state.services.find<EquipmentBonuses>();
    if (bonuses && bonuses->check_active_weapon_kind(state))
        bonus = std::trunc(std::clamp(bonuses->sum_equipment_bonuses(state)[2], 0.0f, 65535.0f));
    const float radii = static_cast<float>(own.body_radius) + static_cast<float>(target->body_radius);
    const float reach = radii + attack_range(state) + bonus + kReachExtra;
    const float outer = reach + kReachExtra;
    const float d = math::length(target->position - own.position);
    const land::NavigationMesh* mesh = state.map.navigation_mesh ? &*state.map.navigation_mesh : nullptr;
    if (d <= outer && (!mesh || land::can_walk_straight(*mesh, target->position, own.position))) {
        if (state.tick.attack_cooldown > 0.0f || awaiting_hits(state)) {
            at.swing_timer = t;
            at.state = kAttackChosen;
            return;
        }
        swing(state, session, *target, t);
        return;
    }
    if (walking && t <= kChaseRetest) {
        at.swing_timer = t;
        at.state = kAttackChosen;
        return;
    }
    const float stop = std::min(std::max(reach - kChaseStopShort, radii + 1.0f), reach);
    if (!step_towards(state, session, target->position, stop, outer)) {
        at.state = kAttackIdle;
        push_notice(state.player_state.notices, std::nullopt, kOutOfReachText, true);
        return;
    }
    at.swing_timer = 0.0f;
    at.state = kAttackChosen;
}

}  // namespace vanto::game
