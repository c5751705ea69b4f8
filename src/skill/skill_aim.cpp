#include "skill/skill_aim.hpp"

#include <algorithm>
#include <cmath>

#include "game/actors.hpp"
#include "game/game_state.hpp"
#include "rules/skills.hpp"
#include "skill/game_skill.hpp"
#include "skill/ground_decal.hpp"
#include "skill/skill_targets.hpp"

namespace vanto::skill {
namespace {

// A drag this short gives no direction; one up to kDragDeadZone aims without
// counting as a drag, so a plain tap keeps the usual target choice.
constexpr float kMinAimLength = 0.0001f;
constexpr float kDragDeadZone = 0.2f;
// Candidates this much beyond reach still count as in range for the rings.
constexpr float kInRangeSlack = 25.0f;
// Inside the aim cone: cosine at least this (about 40 degrees either side).
constexpr float kAimConeCosine = 0.766f;
// A preferred target keeps the lock while it is no farther from the aim point
// than this factor of the best candidate's distance plus the slack.
constexpr float kPreferFactor = 1.25f;
constexpr float kPreferSlack = 6.0f;
// Spots get a circle of at least this radius; they may lie this far past reach.
constexpr float kMinSpotRadius = 8.0f;
constexpr float kSpotSlack = 2.0f;
// Shapes grow by this beyond the body radii they cover.
constexpr float kShapeMargin = 2.0f;
constexpr float kLineHalfWidth = 6.0f;
constexpr std::uint32_t kConeArea = 3;
constexpr std::uint32_t kMaxLevelIndex = 8;

float horizontal(math::Vec3 a, math::Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

float distance3(math::Vec3 a, math::Vec3 b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

bool inside_cone(math::Vec3 own, float dir_x, float dir_z, math::Vec3 at) {
    const float vx = at.x - own.x, vz = at.z - own.z;
    const float len = std::max(std::hypot(vx, vz), 0.001f);
    return (dir_x * vx + dir_z * vz) / len >= kAimConeCosine;
}

bool allowed(const game::GameState& state, game::ActorRef a, std::uint32_t side) {
    return game::target_interaction_state(state, a.id, a.kind, side);
}

}  // namespace

std::optional<SkillAimState> compute_skill_aim(const game::GameState& state, const AimInput& input) {
    SkillAimState out;
    if (!compute_skill_aim(state, input, out)) return std::nullopt;
    return out;
}

bool compute_skill_aim(const game::GameState& state, const AimInput& input, SkillAimState& out) {
    const game::PlayerState& ps = state.player_state;
    if (!input.skill_id && input.slot >= ps.skill_bar.size()) return false;
    const std::uint32_t skill_id = input.skill_id ? *input.skill_id : ps.skill_bar[input.slot];
    if (skill_id == game::kEmptySkillSlot) return false;
    const rules::SkillData* skill = rules::find_skill_data(ps.skills, skill_id);
    if (!skill || skill->passive == 1) return false;

    out.others.clear();
    out.dragged = false;
    out.locked.reset();
    out.mode = kAimModeNone;
    out.origin = {};
    out.radius = 0.0f;
    out.end = {};
    out.length = 0.0f;
    out.angle = 0.0f;
    out.skill_id = skill_id;
    out.usable = false;
    out.out_of_range = false;

    // 1. Level and area.
    const auto learned = ps.learned.find(skill_id);
    const std::uint32_t e = learned == ps.learned.end() ? 0 : std::min<std::uint32_t>(learned->second, kMaxLevelIndex);
    const rules::SkillLevelData& level = skill->level(e);
    const float area = static_cast<float>(level.area);

    // 2. Reach and the area with its bonuses.
    const game::FieldPlayer& own = state.own_actor;
    const math::Vec3 p = own.position;
    const float rho = static_cast<float>(own.body_radius);
    const SkillEquipment* worn = state.services.find<SkillEquipment>();
    const EquipmentSums sums = worn ? worn->equipment_sums(state) : EquipmentSums{};
    const ReachValues rv = reach_values(*skill, level, sums, own.body_radius);
    const float reach = rv.reach;
    const float area_bonused = static_cast<float>(rv.area);
    out.reach = reach;

    // 3. Direction and aim point.
    const float theta = state.camera_yaw;
    const float wx = input.drag_x * std::cos(theta) - input.drag_y * std::sin(theta);
    const float wz = -input.drag_x * std::sin(theta) - input.drag_y * std::cos(theta);
    const float wlen = std::hypot(wx, wz);
    const float drag = std::min(std::hypot(input.drag_x, input.drag_y), 1.0f);
    const bool valid = wlen > kMinAimLength;
    math::Vec3 q = p;
    if (valid) {
        out.direction_x = wx / wlen;
        out.direction_z = wz / wlen;
        q = {p.x + out.direction_x * drag * reach, p.y, p.z + out.direction_z * drag * reach};
        q.y = aim_ground_height(state, q.x, q.z, p.y);
    } else {
        out.direction_x = wx;
        out.direction_z = wz;
    }
    // 5.
    out.dragged = valid && drag > kDragDeadZone;

    const std::uint32_t shape = skill->target_mode;
    const std::uint32_t side = skill->target_side;
    if (shape == kModeAround) {
        out.origin = p;
        out.radius = area + rho;
        out.mode = level.area == 0 ? kAimModeNone : kAimModeCircle;
        if (side == game::kSideHostile) {
            game::list_nearby_targets(state, out.candidates);
            out.usable = any_actor_within(state, out.candidates, p, area + rho);
        } else {
            out.usable = true;
        }
        out.focus = p;
        out.distance = 0.0f;
        return true;
    }
    if (shape >= kModeSpot) {
        math::Vec3 centre = p;
        const auto& sel = state.input.selected_target;
        if (valid) {
            centre = q;
        } else if ((sel.flags & 1) != 0) {
            if (const game::FieldPlayer* a = game::find_actor(state, sel.id, sel.kind)) centre = a->position;
        }
        out.origin = centre;
        out.radius = std::max(area, kMinSpotRadius);
        out.mode = kAimModeCircle;
        out.usable = true;
        out.distance = horizontal(p, centre);
        out.out_of_range = out.distance > reach + kSpotSlack;
        out.focus = centre;
        return true;
    }

    // Shapes 1 and 2. 1. Candidates, then those in range.
    // The nearby enemy list (nearby_enemies) into the kept room.
    std::vector<game::NearbyTarget>& near = out.candidates;
    if (side == game::kSideHostile) {
        game::list_nearby_targets(state, near);
    } else {
        near.clear();
        const auto consider = [&](std::uint32_t id) {
            if (allowed(state, {id, game::kKindPlayer}, side)) near.push_back({0.0f, id, game::kKindPlayer});
        };
        consider(state.own_id);
        for (const auto& [id, player] : state.player_map)
            if (player.hidden == 0) consider(id);
    }
    std::optional<game::ActorRef> first_candidate;
    if (!near.empty()) first_candidate = game::ActorRef{near.front().id, near.front().kind};
    // The in-range list goes straight into `others`; the lock is taken out below.
    for (const game::NearbyTarget& c : near) {
        const game::FieldPlayer* a = game::find_actor(state, c.id, c.kind);
        if (a && horizontal(p, a->position) <= static_cast<float>(a->body_radius) + reach + kInRangeSlack)
            out.others.push_back({c.id, c.kind});
    }

    // 3./4. The lock.
    if (out.dragged) {
        std::optional<game::ActorRef> best;
        float best_distance = 0.0f;
        for (const game::ActorRef& c : out.others) {
            const auto d = aim_cone_distance(state, p, out.direction_x, out.direction_z, q, c.id, c.kind);
            if (d && (!best || *d < best_distance)) {
                best = c;
                best_distance = *d;
            }
        }
        std::optional<float> dq;
        if (input.preferred_target)
            dq = aim_cone_distance(state, p, out.direction_x, out.direction_z, q, input.preferred_target->id,
                                   input.preferred_target->kind);
        if (dq && best) {
            const bool listed = std::ranges::find(out.others, *input.preferred_target) != out.others.end();
            out.locked = listed && *dq <= kPreferFactor * best_distance + kPreferSlack ? *input.preferred_target : *best;
        } else if (!dq) {
            out.locked = best;
        }
    } else {
        const auto& sel = state.input.selected_target;
        if ((sel.flags & 1) != 0 && allowed(state, {sel.id, sel.kind}, side)) {
            out.locked = game::ActorRef{sel.id, sel.kind};
        } else if (side == game::kSideHostile) {
            out.locked = first_candidate;
        } else {
            out.locked = game::ActorRef{state.own_id, game::kKindPlayer};
        }
    }
    // 5.
    if (out.locked) std::erase(out.others, *out.locked);

    // 6. Geometry about the lock.
    const game::FieldPlayer* target = out.locked ? game::find_actor(state, out.locked->id, out.locked->kind) : nullptr;
    if (!target) {
        // 7.
        out.mode = kAimModeNone;
        out.usable = false;
        out.out_of_range = false;
        out.focus = valid ? q : p;
        out.distance = valid ? horizontal(q, p) : 0.0f;
        return true;
    }
    const math::Vec3 t = target->position;
    const float r = static_cast<float>(target->body_radius);
    const float d3 = distance3(p, t);
    const float d = horizontal(p, t);
    const float limit = d3 > kLongReachDistance ? std::max(reach + r - kLongReachDistance, 1.0f) + 2.0f : reach + r;
    out.out_of_range = d3 > limit;
    out.usable = true;
    out.focus = t;
    out.distance = d;
    if (shape == kModeLine) {
        out.mode = kAimModeLine;
        float ux = t.x - p.x, uz = t.z - p.z;
        if (d3 != 0.0f) {
            ux /= d3;
            uz /= d3;
        }
        const float len = rho + area_bonused + r + kShapeMargin;
        out.origin = p;
        out.end = {p.x + ux * len, t.y, p.z + uz * len};
        out.length = kLineHalfWidth;
    } else if (skill->target_area == kConeArea) {
        out.mode = kAimModeCone;
        out.origin = p;
        out.end = t;
        out.length = rho + area_bonused + kShapeMargin;
        out.angle = static_cast<float>(level.cone_angle);
    } else if (skill->target_area == 0 || side == game::kSideFriendly) {
        out.mode = kAimModeNone;
    } else {
        out.mode = kAimModeCircle;
        out.origin = t;
        out.radius = rho + area_bonused + kShapeMargin;
    }
    return true;
}

std::optional<float> aim_cone_distance(const game::GameState& state, math::Vec3 own, float direction_x,
                                       float direction_z, math::Vec3 aim_point, std::uint32_t id,
                                       std::uint16_t kind) {
    const game::FieldPlayer* a = game::find_actor(state, id, kind);
    if (!a || !inside_cone(own, direction_x, direction_z, a->position)) return std::nullopt;
    return horizontal(a->position, aim_point);
}

bool any_actor_within(const game::GameState& state, std::span<const game::NearbyTarget> candidates, math::Vec3 own,
                      float radius) {
    return std::ranges::any_of(candidates, [&](const game::NearbyTarget& c) {
        const game::FieldPlayer* a = game::find_actor(state, c.id, c.kind);
        return a && horizontal(a->position, own) <= static_cast<float>(a->body_radius) + radius;
    });
}

}  // namespace vanto::skill
