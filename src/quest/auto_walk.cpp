#include "quest/auto_walk.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "game/game_state.hpp"
#include "game/movement.hpp"
#include "platform/log.hpp"

namespace vanto::quest {

namespace {

bool walking(const game::GameState& state) {
    return state.move_target.active != 0 && !state.own_actor.path.empty();
}

std::string point_text(const math::Vec3& p) { return fmt::format("({:.1f}, {:.1f}, {:.1f})", p.x, p.y, p.z); }

}  // namespace

float flat_distance(const math::Vec3& a, const math::Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

void auto_quest_move_step(AutoWalkState& walk, game::GameState& state, net::NetSession& session, math::Vec3 goal) {
    const math::Vec3 p = state.own_actor.position;
    if (flat_distance(p, goal) < kWalkArrived) {
        walk.check = false;
        walk.detours = 0;
        return;
    }
    bool stuck = false;
    if (walk.check && flat_distance(walk.goal, goal) <= kWalkSameGoal) {
        if (flat_distance(p, walk.last_sample) > kWalkProgress) {
            walk.last_sample = p;
            walk.stuck_time = 0;
        } else {
            walk.stuck_time += kAutoQuestStep;
            stuck = walk.stuck_time > kWalkStuckAfter;
        }
    } else {
        walk.check = true;
        walk.last_sample = p;
        walk.stuck_time = 0;
        walk.goal = goal;
        walk.detours = 0;
    }
    if (walk.cooldown > 0) {
        walk.cooldown -= kAutoQuestStep;
        // A detour under way is let run.
        if (walking(state)) return;
    }
    if (!stuck) {
        if (walking(state) && flat_distance(state.move_target.point, goal) <= kWalkSameGoal) return;
        math::Vec3 to = goal;
        game::request_move_to_point(state, session, to);
        return;
    }
    walk.detours += 1;
    walk.stuck_time = 0;
    if (walk.detours <= kDetourAttempts) {
        // Alternate sides, slightly ahead for the first two, backward after.
        const float n = static_cast<float>(walk.detours);
        const float dx = goal.x - p.x, dz = goal.z - p.z;
        const float len = std::max(std::hypot(dx, dz), 1.0f);
        const float r = 25.0f * n + 50.0f;
        const float a = walk.detours <= 2 ? 0.3f : -0.5f;
        const float s = walk.detours % 2 == 1 ? 1.0f : -1.0f;
        math::Vec3 detour{p.x + r * (a * dx - s * dz) / len, p.y, p.z + r * (a * dz + s * dx) / len};
        state.move_target.active = 0;
        game::request_move_to_point(state, session, detour);
        walk.cooldown = kDetourCooldown;
        return;
    }
    log::info(kAutoQuestLog, "auto quest: {} unreachable from {}, skipped", point_text(goal), point_text(p));
    walk.skipped.push_back(SkippedPoint{goal, kSkipSeconds});
    walk.detours = 0;
    walk.check = false;
    if (walking(state)) {
        state.move_target.active = 0;
        state.own_actor.path.clear();
        game::send_move_request(session, game::own_move_flags(state), p, p);
    }
}

std::optional<math::Vec3> nearest_spawn_point(const AutoWalkState& walk, const game::GameState& state,
                                              std::uint32_t crow_id) {
    const math::Vec3 own = state.own_actor.position;
    std::optional<math::Vec3> best;
    float best_distance = 0;
    for (const land::SpawnPoint& s : state.map.spawn_points) {
        if (s.crow_id != crow_id) continue;
        const math::Vec3 p{s.x, s.y, s.z};
        if (std::ranges::any_of(walk.skipped, [&](const SkippedPoint& k) { return flat_distance(k.point, p) <= kSkipNear; }))
            continue;
        const float d = flat_distance(own, p);
        if (!best || d < best_distance) best = p, best_distance = d;
    }
    return best;
}

std::optional<FoundActor> nearest_monster_of_kind(const game::GameState& state, std::uint32_t crow_id,
                                                  std::uint16_t kind) {
    const math::Vec3 own = state.own_actor.position;
    std::optional<FoundActor> best;
    float best_distance = 0;
    for (const auto& [id, c] : state.creature_map) {
        if (c.class_id != crow_id || c.actor_kind != kind || c.dead) continue;
        if (std::ranges::any_of(state.auto_hunt.skipped, [id](const game::HuntSkip& s) { return s.id == id; })) continue;
        const float d = flat_distance(own, c.position);
        if (!best || d < best_distance) best = FoundActor{id, c.position}, best_distance = d;
    }
    return best;
}

}  // namespace vanto::quest
