#include "game/attack.hpp"

#include <algorithm>
#include <cmath>

#include "effect/play.hpp"
#include "game/actors.hpp"
#include "game/characters.hpp"
#include "game/damage_numbers.hpp"
#include "game/dispatch.hpp"
#include "game/movement.hpp"
#include "look/assembly.hpp"
#include "net/combat_wire.hpp"
#include "rules/items.hpp"
#include "skin/actor.hpp"
#include "skin/anim.hpp"

namespace vanto::game {

namespace attack_detail {

// The stance of a first weapon with the special stance flag.
constexpr std::uint32_t kSpecialStance = 0x10;
constexpr std::uint8_t kSpecialStanceFlag = 0x04;

std::uint16_t kind16(std::uint32_t kind) { return static_cast<std::uint16_t>(kind); }

bool own_target(const GameState& state, std::uint32_t id, std::uint16_t kind) {
    return kind == kKindPlayer && id == state.own_id;
}

// Points after a relative hit: a negative damage counts as 0, never below 0.
std::uint32_t lowered(std::uint32_t points, std::int32_t damage) {
    const std::uint32_t d = damage > 0 ? static_cast<std::uint32_t>(damage) : 0u;
    return points > d ? points - d : 0u;
}

void push_number(GameState& state, const FieldPlayer& a, bool own, std::int32_t amount, std::uint32_t flags) {
    const float h = head_text_height(a);
    push_damage_number(state.damage_numbers, {a.position.x, a.position.y + h, a.position.z}, amount, flags,
                       own ? 0 : 1);
}

void on_damage(GameState& state, net::DamageEvent& e) {
    const std::uint16_t kind = kind16(e.target_kind);
    if (e.damage == 0 && e.hit_flags == 0 && e.own_skill_result == 1 && state.combat.hit_wait) {
        HitWait& w = *state.combat.hit_wait;
        w.received = std::max(w.expected_first, w.expected_second);
    }
    if (kind != kKindPlayer)
        if (FieldPlayer* t = find_actor(state, e.target_id, kind)) t->last_hit = state.combat.clock;
    apply_damage(state, e.target_id, kind, e.damage, e.hit_flags, false, 0);
}

void on_damage_with_points(GameState& state, net::DamageWithPointsEvent& e) {
    apply_damage(state, e.target_id, kind16(e.target_kind), e.damage, e.hit_flags, true, e.points);
}

void on_miss(GameState& state, net::MissEvent& e) {
    if (e.own_skill_result == 1 && state.combat.hit_wait) ++state.combat.hit_wait->received;
    const std::uint16_t kind = kind16(e.target_kind);
    if (const FieldPlayer* t = find_actor(state, e.target_id, kind))
        push_number(state, *t, own_target(state, e.target_id, kind), 0, 0);
}

void record_strike(FieldPlayer& attacker, std::uint32_t target_id, std::uint16_t target_kind) {
    attacker.pending_strike = {attacker.model.has_value(), target_id, target_kind,
                               attacker.model ? attacker.model->clip_start_count : 0, 0};
}

void on_player_attack(GameState& state, net::PlayerAttackEvent& e) {
    auto it = state.player_map.find(e.attacker_id);
    if (it == state.player_map.end()) return;
    FieldPlayer& a = it->second;
    const std::uint16_t kind = kind16(e.target_kind);
    if (const FieldPlayer* t = find_actor(state, e.target_id, kind)) face_toward(a, t->position);
    if (skin::start_motion_clip(a, state.skin_index, attack_stance(state, a), e.motion_index))
        record_strike(a, e.target_id, kind);
}

void on_creature_attack(GameState& state, net::CreatureAttackEvent& e) {
    auto it = state.creature_map.find(e.attacker_id);
    if (it == state.creature_map.end()) return;
    FieldPlayer& a = it->second;
    const std::uint16_t kind = kind16(e.target_kind);
    a.path.clear();
    a.move_state = kMotionFree;
    if (const FieldPlayer* t = find_actor(state, e.target_id, kind)) face_toward(a, t->position);
    if (play_attack_motion(a, state.skin_index, e.motion_index) != 0) record_strike(a, e.target_id, kind);
}

}  // namespace attack_detail

void face_toward(FieldPlayer& actor, math::Vec3 target) {
    const float dx = target.x - actor.position.x;
    const float dz = target.z - actor.position.z;
    const float h = std::sqrt(dx * dx + dz * dz);
    if (!(h > kMinTurnDistance)) return;
    actor.facing = {dx / h, 0.0f, dz / h};
}

std::uint32_t attack_stance(const GameState& state, const FieldPlayer& a) {
    using namespace attack_detail;
    if (!a.look || !state.logic) return a.weapon_pair;
    const auto& worn = a.look->worn;
    const std::size_t first = a.weapon_set == 1 ? 11 : 5;
    if (first < worn.size()) {
        const rules::ItemData* w = rules::find_item_data(state.logic->items, worn[first].item_id);
        if (w && rules::is_gear_item(*w) && (w->stance_flags & kSpecialStanceFlag) != 0)
            return kSpecialStance;
    }
    return look::look_weapon_pair_value(state.logic->items, worn, a.weapon_set == 1);
}

void apply_damage(GameState& state, std::uint32_t target_id, std::uint16_t target_kind, std::int32_t damage,
                  std::uint32_t hit_flags, bool absolute, std::uint32_t hit_points) {
    using namespace attack_detail;
    const bool own = own_target(state, target_id, target_kind);
    if (target_kind != kKindPlayer) {
        // By (id, kind): a summon's points live under its own key.
        if (FieldPlayer* t = find_actor(state, target_id, target_kind)) {
            t->points = absolute ? hit_points : lowered(t->points, damage);
            if (target_kind == kKindMonster && (hit_flags & kHitInterrupts) != 0)
                skin::start_skill_motion(*t, state.skin_index);
        }
    } else if (own) {
        auto& points = state.player_state.points;  // current and maximum hit points first
        if (absolute) points[0] = hit_points;
        else if (points[1] != 0) points[0] = lowered(points[0], damage);
        if (damage > 0 && (hit_flags & kHitInterrupts) != 0) cancel_skill_motion(state);
    }
    const FieldPlayer* t = find_actor(state, target_id, target_kind);
    if (!t) return;
    push_number(state, *t, own, damage, hit_flags);
    if ((hit_flags & kHitShock) != 0) {
        math::Mat4 at = math::Mat4::identity();
        at.m[3][0] = t->position.x;
        at.m[3][1] = t->position.y + kShockHeight;
        at.m[3][2] = t->position.z;
        effect::spawn_effect(state.effects, kShockEffect, at, std::nullopt);
    }
}

void play_hit_reaction(GameState& state, std::uint32_t id, std::uint16_t kind) {
    FieldPlayer* a = find_actor(state, id, kind);
    if (!a || a->dead || !a->model) return;
    skin::play_random_overlay_clip(*a->model, state.skin_index, state.combat.reactions);
}

void register_attack_events(GameEvents& events) {
    using namespace attack_detail;
    events.rows.on<net::DamageEvent>(on_damage);
    events.rows.on<net::MissEvent>(on_miss);
    events.rows.on<net::PlayerAttackEvent>(on_player_attack);
    events.rows.on<net::CreatureAttackEvent>(on_creature_attack);
    events.rows.on<net::DamageWithPointsEvent>(on_damage_with_points);
}

void send_attack_request(GameState& state, net::NetSession& session, std::uint32_t target_kind,
                         std::uint32_t target_id, std::uint32_t attack_number) {
    if (state.offline) return;
    net::send_attack_request(session, target_kind, target_id, attack_number);
}

void send_attack_end(GameState& state, net::NetSession& session) {
    if (state.offline) return;
    net::send_attack_end(session);
}

void send_stop_request(GameState& state, net::NetSession& session) {
    if (state.offline) return;
    send_move_request(session, own_move_flags(state), state.own_actor.position, state.own_actor.position);
}

}  // namespace vanto::game
