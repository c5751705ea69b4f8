#include "game/own_summons.hpp"

#include <algorithm>
#include <vector>

#include "effect/play.hpp"
#include "game/actors.hpp"
#include "game/characters.hpp"
#include "game/summons.hpp"
#include "net/summon_wire.hpp"

namespace vanto::game {

namespace own_summons_detail {

// Closer than this to its owner a summon's follow goal lies straight ahead of the owner.
constexpr float kSameSpot = 0.01f;

std::array<float, 3> arr(math::Vec3 v) { return {v.x, v.y, v.z}; }

FieldPlayer* summon_actor(GameState& state, std::uint32_t id) {
    auto it = state.creature_map.find(id | kSummonKeyBit);
    return it == state.creature_map.end() ? nullptr : &it->second;
}

math::Vec3 follow_goal(math::Vec3 owner, math::Vec3 summon, float distance) {
    if (distance <= kSameSpot) return {owner.x, owner.y, owner.z + kFollowGap};
    const math::Vec3 d = (summon - owner) * (kFollowGap / distance);
    return {owner.x + d.x, owner.y, owner.z + d.z};
}

void attack_order(GameState& state, net::NetSession& session, std::uint32_t id, SummonEntry& e, FieldPlayer& a,
                  float dt) {
    const FieldPlayer* target = find_actor(state, e.attack_target_id, e.attack_target_kind);
    const float reach = static_cast<float>(a.body_radius) + static_cast<float>(target->body_radius) + kSummonReachExtra;
    const math::Vec3 to_target = target->position - a.position;
    const float d = math::length(to_target);
    if (a.motion_time <= 0.0f && d > reach) {
        const float along = std::max(d - reach * 0.5f + 1.0f, 0.0f);
        const math::Vec3 goal = a.position + to_target * (along / d);
        e.request_timer += dt;
        if (e.request_timer > kAttackMoveInterval || a.path.empty()) {
            e.request_timer = 0;
            e.state_bits = kSummonToTarget;
            move_own_summon(state, session, id, goal, true);
        }
    } else if ((e.state_bits & kSummonToTarget) && d <= reach * 0.5f + 1.0f) {
        e.state_bits = kSummonIdle;
        stop_own_summon(state, session, id);
    }
}

void follow(GameState& state, net::NetSession& session, std::uint32_t id, SummonEntry& e, FieldPlayer& a, float dt) {
    if (a.motion_time > 0.0f) return;
    const FieldPlayer& own = state.own_actor;
    const float distance = math::length(own.position - a.position);
    const math::Vec3 goal = follow_goal(own.position, a.position, distance);
    const bool owner_walking = !own.path.empty();
    if (!a.path.empty()) {
        a.running = (distance > kFollowRunDistance || own.running) ? 1 : 0;
        e.request_timer += dt;
        if (e.request_timer > kFollowMoveInterval) {
            e.request_timer = 0;
            if (owner_walking) move_own_summon(state, session, id, goal, false);
        }
    } else if (distance > kFollowIdleOwner || (owner_walking && distance > kFollowWalkingOwner)) {
        e.state_bits = kSummonFollowing;
        move_own_summon(state, session, id, goal, false);
    } else if (e.state_bits & kSummonFollowing) {
        e.state_bits = kSummonIdle;
        stop_own_summon(state, session, id);
    }
}

}  // namespace own_summons_detail

void move_own_summon(GameState& state, net::NetSession& session, std::uint32_t summon_id, math::Vec3 goal, bool run) {
    using namespace own_summons_detail;
    FieldPlayer* a = summon_actor(state, summon_id);
    if (!a) return;
    // A forced move (to an attack target) runs; a follow runs with its owner.
    a->running = run ? 1 : (state.own_actor.running != 0 ? 1 : 0);
    const math::Vec3 from = a->position;
    move_local_character(*a, state.map.navigation_mesh ? &*state.map.navigation_mesh : nullptr, goal);
    if (a->path.empty()) return;
    const std::uint32_t flags =
        (static_cast<std::uint32_t>(a->running) << 4) | (run ? kSummonToTarget : kSummonFollowing);
    if (auto it = state.summon_map.find(summon_id); it != state.summon_map.end()) it->second.last_move_flags = flags;
    if (!state.offline) net::send_summon_move(session, summon_id, arr(from), arr(goal), flags);
}

void stop_own_summon(GameState& state, net::NetSession& session, std::uint32_t summon_id) {
    using namespace own_summons_detail;
    FieldPlayer* a = summon_actor(state, summon_id);
    if (!a) return;
    a->path.clear();
    if (!state.offline) net::send_summon_stop(session, summon_id, arr(a->position));
}

void run_own_summons(GameState& state, net::NetSession& session, float dt) {
    using namespace own_summons_detail;
    if (state.summon_map.empty()) return;
    std::vector<std::uint32_t> ids;
    ids.reserve(state.summon_map.size());
    for (const auto& [id, entry] : state.summon_map) ids.push_back(id);
    for (std::uint32_t id : ids) {
        auto it = state.summon_map.find(id);
        if (it == state.summon_map.end()) continue;
        SummonEntry& e = it->second;
        if (e.appear_effect) {
            e.appear_age += dt;
            if (e.appear_age >= kAppearEffectLife) {
                effect::remove_effects_of(state.effects, *e.appear_effect);
                e.appear_effect.reset();
            }
        }
        if (!e.own || (e.state_bits & kSummonCalling)) continue;
        FieldPlayer* a = summon_actor(state, id);
        if (!a || a->dead) continue;
        if (e.attack_order == 1) {
            const FieldPlayer* target = find_actor(state, e.attack_target_id, e.attack_target_kind);
            if (target && !target->dead) {
                attack_order(state, session, id, e, *a, dt);
                continue;
            }
            e.attack_order = 0;
            e.state_bits = kSummonIdle;
        }
        follow(state, session, id, e, *a, dt);
    }
}

}  // namespace vanto::game
