#include "skill/skill_targets.hpp"
#include "platform/stable_sort.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace vanto::skill {

namespace {

float distance(math::Vec3 a, math::Vec3 b) { return math::length(a - b); }

struct Taken {
    float distance;
    ActorKey key;
    math::Vec3 position;
};

// Whole numbers drop the fraction and saturate; not a number is 0.
std::int64_t whole(float v) {
    if (std::isnan(v)) return 0;
    constexpr float lo = static_cast<float>(std::numeric_limits<std::int32_t>::min());
    constexpr float hi = static_cast<float>(std::numeric_limits<std::int32_t>::max());
    if (v <= lo) return std::numeric_limits<std::int32_t>::min();
    if (v >= hi) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int64_t>(v);
}

// At least 1, kept as a 16-bit value.
std::uint16_t reach_u16(std::int64_t v) { return static_cast<std::uint16_t>(std::clamp<std::int64_t>(v, 1, 0xFFFF)); }

}  // namespace

std::vector<ActorKey> collect_area_targets(const TargetScene& scene, const InteractionTest& interaction,
                                           math::Vec3 centre, float radius, std::uint32_t side,
                                           std::size_t max_count, const std::optional<TargetCone>& cone) {
    const bool use_cone = cone && cone->angle_degrees > 0.0f;
    std::vector<Taken> taken;
    taken.reserve(scene.creatures.size() + scene.players.size() + 1);
    auto consider = [&](const ActorView& a, std::uint16_t kind) {
        const std::optional<float> d = land::area_reach_distance(centre, radius, a.position, a.body_radius);
        if (!d) return;
        if (use_cone && !land::inside_area_cone(*cone, a.position)) return;
        if (!interaction(a.id, kind, side)) return;
        taken.push_back({*d, {a.id, kind}, a.position});
    };
    for (const ActorView& a : scene.creatures) consider(a, a.kind);
    for (const ActorView& a : scene.players) {
        if (!a.hidden_from_targeting) consider(a, kPlayerKind);
    }
    if (side != kHostileSide) consider(scene.own, kPlayerKind);

    platform::stable_sort(taken.begin(), taken.end(), [](const Taken& a, const Taken& b) { return a.distance < b.distance; });
    // The straight-walk test is by far the dearest, and each candidate's answer
    // stands alone: asking it nearest first and stopping once enough are taken
    // gives the same list as asking it of every candidate.
    const std::size_t n = std::min(max_count, kMaxAreaTargets);
    std::vector<ActorKey> out;
    out.reserve(std::min(n, taken.size()));
    for (const Taken& t : taken) {
        if (out.size() >= n) break;
        if (scene.navigation && !land::can_walk_straight(*scene.navigation, t.position, centre)) continue;
        out.push_back(t.key);
    }
    return out;
}

void retain_targets_in_reach(std::vector<ActorKey>& targets, const ActorLookup& find_actor, const ActorView& own,
                             std::uint16_t skill_range) {
    const float reach = static_cast<float>(own.body_radius) + static_cast<float>(skill_range) + 1.0f;
    std::erase_if(targets, [&](const ActorKey& t) {
        const std::optional<ActorView> actor = find_actor(t.id, t.kind);
        return !actor || !(distance(actor->position, own.position) <= reach);
    });
}

float skill_use_distance(const ReachState& own, const rules::SkillData& skill, std::uint32_t level_index,
                         float target_body_radius) {
    const float e1 = own.ranged_range_bonus;
    // 1. Extra reach of a long weapon in the active set's main slot.
    float e = 0;
    if (own.worn_item_in_slot) {
        const auto item = own.worn_item_in_slot(own.second_weapon_set ? kSecondMainWeaponSlot : kFirstMainWeaponSlot);
        if (item && (item->flags & 1u) && item->type > kReachWeaponMinType)
            e = static_cast<float>(whole(std::isnan(e1) ? 0.0f : std::clamp(e1, 0.0f, 65535.0f)));
    }
    // 2. The skill's own numbers.
    const std::int64_t f = skill.base_range;
    const bool q = skill.equipment_range == 1;
    const std::int64_t m0 = skill.extra_range == 1 ? whole(e1) + 5 : 0;
    // 3. and 4. Range and area reach.
    const std::uint16_t r = reach_u16(std::max<std::int64_t>(f, kMinBaseReach) + (q ? whole(own.enemy_range_bonus) : 0) + m0);
    const std::uint32_t level = std::min<std::uint32_t>(level_index, rules::kSkillLevels - 1);
    const std::uint16_t t = reach_u16(m0 + (q ? whole(own.enemy_area_bonus) : 0) + skill.levels[level].range);
    // 5. Body radii.
    const float b = own.body_radius;
    const float x = target_body_radius;
    const float w = x + b, v = x + e, a = v + b;
    // 6. By aim and area kind.
    float c = 0, u = 0;
    if (skill.target_mode == kAimLine) {
        c = a + t, u = w;
    } else if (skill.target_mode == kAimTarget && skill.target_area == kAreaSingle) {
        c = a + r, u = b;
    } else if (skill.target_mode == kAimTarget && skill.target_area == kAreaAroundTarget) {
        c = v + r, u = b;
    } else if (skill.target_mode == kAimTarget && skill.target_area == kAreaCone && q) {
        c = a + t, u = w;
    } else {
        return std::numeric_limits<float>::max();
    }
    // 7. The nearest of the three limits; a term that is not a number is passed over.
    const float limit = std::fmin(std::fmin(c + 1.0f, e1 + u + static_cast<float>(f) + 12.0f),
                                  w + static_cast<float>(r) + static_cast<float>(t) + 4.0f);
    return std::fmax(limit - 4.0f, 1.0f);
}

std::optional<SkillDelay> find_by_id(const SkillDelayMap& delays, std::uint32_t skill_id) {
    auto it = delays.find(skill_id);
    if (it == delays.end()) return std::nullopt;
    return it->second;
}

}  // namespace vanto::skill
