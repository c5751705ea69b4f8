#include "skill/game_skill.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "effect/play.hpp"
#include "game/actors.hpp"
#include "game/auto_hunt.hpp"
#include "game/damage_numbers.hpp"
#include "game/game_state.hpp"
#include "game/movement.hpp"
#include "game/sinks.hpp"
#include "game/world_input.hpp"
#include "hud/info_view.hpp"
#include "hud/status_icons.hpp"
#include "land/ground.hpp"
#include "land/navi.hpp"
#include "net/wire.hpp"
#include "platform/log.hpp"
#include "skill/skill_learn.hpp"
#include "skill/skill_results.hpp"
#include "skill/skill_targets.hpp"
#include "skill/skill_visuals.hpp"
#include "skill/status_visuals.hpp"
#include "skin/actor.hpp"
#include "skin/anim.hpp"

namespace vanto::skill {

using game::FieldPlayer;
using game::GameState;

namespace game_skill_detail {

constexpr std::uint32_t kSideAlly = 0;
constexpr std::uint32_t kSideEnemy = 1;
constexpr std::uint32_t kAreaSingle = 0;
constexpr std::uint32_t kAreaCone = 3;
constexpr std::uint32_t kRangedAttack = 1;
// Demo results: a base value below this is taken as this.
constexpr float kDemoMinBase = 20.0f;
constexpr std::uint32_t kDemoTextColour = 0xFF60FF60u;
constexpr std::string_view kDemoCriticalEffect = "power_shock08.egp";

constexpr std::string_view notice_key_notarget = "NOTARGET_SKILL";

// Seconds left of the own character's normal-attack swing: its action time
// while an attack is under way. The attack record's swing timer is the
// auto-attack's own clock, which counts up for as long as a target stays
// chosen (and past 99 once chosen), so it says nothing of a swing in progress.
float swing_left(const GameState& state) {
    return state.attack_target.state == game::kAttackUnderWay ? state.own_actor.motion_time : 0.0f;
}

EquipmentSums equipment(const GameState& state) {
    const SkillEquipment* worn = state.services.find<SkillEquipment>();
    return worn ? worn->equipment_sums(state) : EquipmentSums{};
}

void notice(GameState& state, std::optional<std::string_view> key, std::string_view text, bool alert = true) {
    game::push_notice(state.player_state.notices, key, text, alert);
}

float distance(math::Vec3 a, math::Vec3 b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

bool alive(const GameState& state, std::uint32_t id, std::uint16_t kind) {
    const FieldPlayer* a = game::find_actor(state, id, kind);
    return a && !a->dead;
}

bool is_own(const GameState& state, std::uint32_t id, std::uint16_t kind) {
    return kind == game::kKindPlayer && id == state.own_id;
}

std::uint16_t learned_level(const GameState& state, std::uint32_t skill_id) {
    const auto it = state.player_state.learned.find(skill_id);
    return it == state.player_state.learned.end() ? 0 : it->second;
}

skill::ActorView view_of(std::uint32_t id, std::uint16_t kind, const FieldPlayer& a) {
    return {id, kind, a.position, a.body_radius, kind == game::kKindPlayer && a.hidden != 0};
}

// The game state as the area search reads it; kept between calls so a use
// does not rebuild its room.
struct SceneRoom {
    std::vector<ActorView> creatures;
    std::vector<ActorView> players;
};

TargetScene scene_of(const GameState& state, SceneRoom& room) {
    room.creatures.clear();
    room.players.clear();
    for (const auto& [key, c] : state.creature_map)
        if (!c.dead && c.actor_kind != game::kKindSummon) room.creatures.push_back(view_of(key, c.actor_kind, c));
    for (const auto& [id, p] : state.player_map)
        if (!p.dead) room.players.push_back(view_of(id, game::kKindPlayer, p));
    TargetScene scene;
    scene.creatures = room.creatures;
    scene.players = room.players;
    scene.own = view_of(state.own_id, game::kKindPlayer, state.own_actor);
    scene.navigation = state.map.navigation_mesh ? &*state.map.navigation_mesh : nullptr;
    return scene;
}

std::vector<TargetEntry> collect(const GameState& state, math::Vec3 centre, float radius, std::uint32_t side,
                                 std::size_t max_count, const std::optional<TargetCone>& cone) {
    SceneRoom room;
    const TargetScene scene = scene_of(state, room);
    const InteractionTest test = [&state](std::uint32_t id, std::uint16_t kind, std::uint32_t s) {
        return game::target_interaction_state(state, id, kind, s);
    };
    std::vector<TargetEntry> out;
    for (const ActorKey& k : collect_area_targets(scene, test, centre, radius, side, max_count, cone))
        out.push_back({k.id, k.kind});
    return out;
}

// Starts the walk into reach, or says why it cannot.
bool start_approach(SkillState& skills, GameState& state, net::NetSession& session, math::Vec3 goal, float r,
                    std::uint32_t tag, const SkillTarget& target, const SkillAim& aim, std::uint32_t skill_id,
                    bool lockout_on_failure) {
    game::cancel_attack(state, session);
    const bool walking = game::step_towards(state, session, goal, std::max(r - 2.0f, 1.0f), r);
    if (!walking) {
        if (lockout_on_failure) skills.retry_lockout = kRetryLockoutNoWalk;
        notice(state, notice_key_notarget, kOutOfReachText);
        return false;
    }
    SkillApproach& a = skills.approach;
    a.tag = tag;
    a.id = target.id;
    a.kind = target.kind;
    a.aim = aim;
    a.destination_present = state.move_target.active != 0;
    a.destination = state.move_target.point;
    a.skill_id = skill_id;
    a.elapsed = 0.0f;
    state.queued_skill_cast = 1;
    state.input.queued_skill_target = {target.id, target.kind};
    return true;
}

// The own effects live in the player state (set and ended by the field
// server's own-effect messages), each value a kind in its low word.
bool has_blocking_effect(const GameState& state) {
    for (const auto& [slot, buff] : state.player_state.own_buffs)
        for (const std::uint64_t value : buff.values) {
            const std::uint32_t kind = hud::impact_kind(value);
            if (kind == kBlockingEffectA || kind == kBlockingEffectB) return true;
        }
    return false;
}

bool stunned(const GameState& state) {
    return std::ranges::any_of(state.own_actor.statuses,
                               [](const skin::ActorStatus& s) { return s.type == kStunStatus && s.value > 0.0f; });
}

bool has_addon(const rules::SkillData& skill, std::uint32_t kind) {
    return std::ranges::any_of(skill.special_addons, [kind](const rules::SkillSpecialAddon& a) { return a.kind == kind; });
}

// The costs of the level; a check is skipped while its maximum is 0.
bool costs_met(GameState& state, const rules::SkillData& skill, std::uint16_t level) {
    const rules::SkillLevelData& l = skill.level(level);
    const auto& p = state.player_state.points;  // HP, MP, SP, CP: current then maximum
    if (p[3] != 0 && p[2] < l.mp_cost) {
        notice(state, "SKILL_NOTMP", "not enough MP");
        return false;
    }
    const std::uint32_t sp_cost = use_sp_cost(state, skill, level);
    if (p[5] != 0 && p[4] < sp_cost) {
        notice(state, std::nullopt, "Not enough SP");
        return false;
    }
    if (p[7] != 0 && p[6] < l.cp_cost) {
        notice(state, "SKILL_NOTCP", "Not enough CP");
        return false;
    }
    if (p[1] != 0 && l.hp_cost != 0 && p[0] <= l.hp_cost) {
        notice(state, "SKILL_NOTHP", "not enough HP");
        return false;
    }
    return true;
}

// The actors of a line from the own character through the target.
std::vector<TargetEntry> line_targets(const GameState& state, const rules::SkillData& skill,
                                      const rules::SkillLevelData& l, const EquipmentSums& sums, const FieldPlayer& t,
                                      std::uint16_t area) {
    const FieldPlayer& own = state.own_actor;
    const std::int64_t count = std::clamp<std::int64_t>(std::int64_t{l.pierce_count} + sums.pierce_bonus, 0,
                                                        static_cast<std::int64_t>(kMaxSkillTargets));
    float dx = t.position.x - own.position.x, dz = t.position.z - own.position.z;
    const float dy = t.position.y - own.position.y;
    const float len = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (len > 0.0f) {
        dx /= len;
        dz /= len;
    }
    const float lz = static_cast<float>(t.body_radius) + static_cast<float>(own.body_radius) +
                     static_cast<float>(area) + 2.0f;
    std::vector<TargetEntry> out;
    if (count == 0) return out;
    for (const TargetEntry& c : collect(state, own.position, lz, skill.target_side, kMaxSkillTargets, std::nullopt)) {
        const FieldPlayer* a = game::find_actor(state, c.id, c.kind);
        if (!a) continue;
        const float ox = a->position.x - own.position.x, oz = a->position.z - own.position.z;
        const float along = ox * dx + oz * dz;
        const float across = std::fabs(ox * dz - oz * dx);
        const float radius = a->body_radius;
        if (along >= 0.0f && across <= radius && along <= radius + lz) out.push_back(c);
        if (out.size() >= static_cast<std::size_t>(count)) break;
    }
    return out;
}

// Shapes 1 and 2: one actor, or a line through it.
bool use_on_actor(SkillState& skills, GameState& state, net::NetSession& session, SkillTarget& target,
                  const SkillAim& aim, const rules::SkillData& skill, std::uint16_t level, const ReachValues& rv,
                  const EquipmentSums& sums) {
    const bool enemy = skill.target_side == kSideEnemy;
    if (!(target.present == kTargetActor &&
          game::target_interaction_state(state, target.id, target.kind, skill.target_side))) {
        if (enemy) {
            game::push_notice_owned(state.player_state.notices, notice_key_notarget,
                                    skill.name + ": select an enemy first", true);
            return false;
        }
        target = {kTargetActor, state.own_id, game::kKindPlayer};
    }
    const FieldPlayer* t = game::find_actor(state, target.id, target.kind);
    if (!t) return false;
    const FieldPlayer& own = state.own_actor;
    if (!is_own(state, target.id, target.kind)) {
        const float d = distance(own.position, t->position);
        float r = rv.reach + static_cast<float>(t->body_radius);
        if (d > kLongReachDistance) r = std::max(r - kLongReachDistance, 1.0f) + 2.0f;
        const float limit = skill_reach_limit(state, skill, level, static_cast<float>(t->body_radius));
        if (!std::isnan(limit)) r = std::min(r, limit);
        bool in_reach = d <= r;
        if (in_reach && state.map.navigation_mesh)
            in_reach = land::can_walk_straight(*state.map.navigation_mesh, t->position, own.position);
        if (!in_reach)
            return start_approach(skills, state, session, t->position, r, kApproachActor, target, aim, skill.id, true);
    }
    const rules::SkillLevelData& l = skill.level(level);
    std::vector<TargetEntry> list{{target.id, target.kind}};
    if (skill.target_mode == kModeLine) {
        list = line_targets(state, skill, l, sums, *t, rv.area);
        if (list.empty()) {
            notice(state, notice_key_notarget, "No targets in the piercing path");
            return false;
        }
    } else if (skill.target_area != kAreaSingle && skill.target_side != kSideAlly) {
        const float radius = static_cast<float>(own.body_radius) + static_cast<float>(rv.area) + 2.0f;
        math::Vec3 centre = t->position;
        std::optional<TargetCone> cone;
        if (skill.target_area == kAreaCone) {
            centre = own.position;
            cone = TargetCone{own.position.x, own.position.z, t->position.x - own.position.x,
                              t->position.z - own.position.z, static_cast<float>(l.cone_angle)};
        }
        const std::size_t limit =
            std::min<std::size_t>(std::max<std::size_t>(l.target_count, 1), kMaxSkillTargets);
        for (const TargetEntry& c : collect(state, centre, radius, skill.target_side, kMaxSkillTargets, cone)) {
            if (list.size() >= limit) break;
            if (std::ranges::find(list, c) == list.end()) list.push_back(c);
        }
    }
    return send_skill_request(skills, state, session, skill, level, std::move(list), t->position);
}

// Shape 0: around the caster.
bool use_around(SkillState& skills, GameState& state, net::NetSession& session, const rules::SkillData& skill,
                std::uint16_t level) {
    const FieldPlayer& own = state.own_actor;
    const rules::SkillLevelData& l = skill.level(level);
    std::vector<TargetEntry> list;
    if (skill.target_side == kSideEnemy) {
        const float radius = static_cast<float>(own.body_radius) + static_cast<float>(l.area);
        list = collect(state, own.position, radius, kSideEnemy, std::max<std::size_t>(l.target_count, 1), std::nullopt);
        std::erase_if(list, [&](const TargetEntry& e) {
            const FieldPlayer* a = game::find_actor(state, e.id, e.kind);
            return !a || distance(a->position, own.position) > radius + 1.0f;
        });
        if (list.empty()) {
            notice(state, notice_key_notarget, "No enemies in skill range");
            return false;
        }
    } else {
        list.push_back({state.own_id, game::kKindPlayer});
    }
    return send_skill_request(skills, state, session, skill, level, std::move(list), own.position);
}

// Shapes 3, 4 and any other: a spot.
bool use_on_spot(SkillState& skills, GameState& state, net::NetSession& session, const SkillTarget& target,
                 const SkillAim& aim, const rules::SkillData& skill, std::uint16_t level, const ReachValues& rv,
                 const EquipmentSums& sums) {
    const FieldPlayer& own = state.own_actor;
    math::Vec3 spot = own.position;
    if (target.present == kTargetActor)
        if (const FieldPlayer* a = game::find_actor(state, target.id, target.kind)) spot = a->position;
    if (aim.present) spot = aim.point;
    const float body = own.body_radius;
    float r = static_cast<float>(rv.range) + body + 2.0f;
    const float second = static_cast<float>(skill.base_range) + sums.ranged_range_bonus + body + 8.0f;
    if (!std::isnan(second)) r = std::min(r, second);
    if (has_addon(skill, kPullSpotAddon) && state.map.navigation_mesh) {
        land::GroundView view;
        view.navigation_mesh = &*state.map.navigation_mesh;
        view.own_position = own.position;
        view.own_cell = own.nav_cell;
        if (auto p = land::reach_point_towards(view, spot, r - 3.0f)) spot = *p;
    }
    if (distance(own.position, spot) <= r) {
        std::vector<TargetEntry> list;
        const rules::SkillLevelData& l = skill.level(level);
        if (skill.target_side == kSideAlly) list.push_back({state.own_id, game::kKindPlayer});
        else
            list = collect(state, spot, static_cast<float>(l.area), skill.target_side,
                           std::max<std::size_t>(l.target_count, 1), std::nullopt);
        return send_skill_request(skills, state, session, skill, level, std::move(list), spot);
    }
    SkillAim kept = aim;
    return start_approach(skills, state, session, spot, r, kApproachSpot, target, kept, skill.id, false);
}

}  // namespace game_skill_detail

std::int32_t trunc_i32(float v) {
    if (std::isnan(v)) return 0;
    if (v > 2147483520.0f) return std::numeric_limits<std::int32_t>::max();
    if (v < -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

std::uint16_t at_least_one(std::int64_t sum) {
    if (sum < 2) return 1;
    return static_cast<std::uint16_t>(sum);
}

ReachValues reach_values(const rules::SkillData& skill, const rules::SkillLevelData& level, const EquipmentSums& sums,
                         std::uint16_t own_body_radius) {
    using namespace game_skill_detail;
    const bool enemy = skill.target_side == kSideEnemy;
    ReachValues v;
    v.ranged_bonus = skill.attack_kind == kRangedAttack ? trunc_i32(sums.ranged_range_bonus) + 5 : 0;
    v.range = at_least_one(std::int64_t{std::max<std::uint16_t>(skill.base_range, kMinBaseReach)} +
                           (enemy ? trunc_i32(sums.enemy_range_bonus) : 0) + v.ranged_bonus);
    v.area = at_least_one(std::int64_t{level.area} + v.ranged_bonus + (enemy ? trunc_i32(sums.enemy_area_bonus) : 0));
    v.reach = static_cast<float>(v.range) + static_cast<float>(own_body_radius);
    return v;
}

float skill_reach_limit(const GameState& state, const rules::SkillData& skill, std::uint16_t level,
                        float target_body_radius) {
    const EquipmentSums sums = game_skill_detail::equipment(state);
    ReachState own;
    own.body_radius = state.own_actor.body_radius;
    own.ranged_range_bonus = sums.ranged_range_bonus;
    own.enemy_range_bonus = sums.enemy_range_bonus;
    own.enemy_area_bonus = sums.enemy_area_bonus;
    own.second_weapon_set = state.own_actor.weapon_set != 0;
    own.worn_item_in_slot = [&state](std::uint32_t slot) -> std::optional<WornItemView> {
        const game::EquippedItem e = game::equipped_item(state, slot);
        if (!e.slot || !e.item) return std::nullopt;
        return WornItemView{e.item->weapon_flags, e.item->weapon_type};
    };
    return skill_use_distance(own, skill, level, target_body_radius);
}

bool try_use_skill(SkillState& skills, GameState& state, net::NetSession& session, SkillTarget& target,
                   const SkillAim& aim) {
    using namespace game_skill_detail;
    FieldPlayer& own = state.own_actor;
    // 1 to 7: the character and the moment.
    if (!net::field_open(session) && !state.offline) {
        notice(state, std::nullopt, kNoConnectionText);
        return false;
    }
    if (own.map_flag != 0) {
        notice(state, std::nullopt, kPeaceZoneText);
        return false;
    }
    if (own.mounted != 0 || own.vehicle) {
        notice(state, std::nullopt, kMountedText);
        return false;
    }
    if (skills.retry_lockout > 0.0f) return false;
    if (has_blocking_effect(state)) {
        notice(state, std::nullopt, kBlockedText);
        return false;
    }
    const std::uint32_t skill_id = state.player_state.selected_skill;
    if (skill_id == kNoSkill) {
        notice(state, std::nullopt, kNoSelectionText);
        return false;
    }
    if (own.dead || game_skill_detail::swing_left(state) > 0.0f || own.move_state != game::kMotionFree || stunned(state))
        return false;
    // 8 and 9: behind the previous skill's strikes.
    if (strikes_pending(skills)) {
        skills.queued = {target, aim, skill_id, 0.0f};
        return true;
    }
    skills.queued.target.present = kTargetEmpty;
    // 10 to 15: the skill.
    const auto learned = state.player_state.learned.find(skill_id);
    if (learned == state.player_state.learned.end()) {
        notice(state, "SKILL_DOFAIL", "skill not learned");
        return false;
    }
    const rules::SkillData* skill = rules::find_skill_data(state.player_state.skills, skill_id);
    if (!skill) {
        notice(state, "SKILL_DOFAIL", "unknown skill");
        return false;
    }
    if (skill->passive != 0) return false;
    if (const SkillEquipment* worn = state.services.find<SkillEquipment>())
        if (auto text = worn->requirement_text(state, *skill)) {
            game::push_notice_owned(state.player_state.notices, std::nullopt, std::move(*text), true);
            return false;
        }
    if (const auto cd = skill_cooldown(skills, skill_id)) {
        notice(state, "SKILL_DELAYTIME", "the skill is not ready yet");
        return false;
    }
    const std::uint16_t level = learned->second;
    if (!costs_met(state, *skill, level)) return false;
    // Reach and targets.
    const EquipmentSums sums = equipment(state);
    const ReachValues rv = reach_values(*skill, skill->level(level), sums, own.body_radius);
    switch (skill->target_mode) {
    case kModeActor:
    case kModeLine: return use_on_actor(skills, state, session, target, aim, *skill, level, rv, sums);
    case kModeAround: return use_around(skills, state, session, *skill, level);
    default: return use_on_spot(skills, state, session, target, aim, *skill, level, rv, sums);
    }
}

bool start_actor_clip(FieldPlayer& actor, skin::ModelLibrary& library, std::uint32_t kind, std::uint32_t sub_kind) {
    actor.clip_request.present = false;
    if (actor.dead) return false;
    actor.anim_speed = 1.0f;
    actor.anim_offset = 0.0f;
    if (!actor.model) {
        actor.motion_time = kNoModelActionTime;
        return true;
    }
    skin::SkinnedModel& m = *actor.model;
    const auto index = skin::find_clip(m, kind, sub_kind);
    if (!index) return false;
    ++m.clip_start_count;
    if (!skin::start_animation_clip(m, library, kind, sub_kind) || !m.current_slot.present) return false;
    const skin::AnimationClip& clip = m.clips[m.current_slot.clip];
    m.current_slot.time = static_cast<float>(clip.start_tick);
    m.current_slot.finished = 0;
    const std::uint32_t end = clip.end_tick >= clip.start_tick ? clip.end_tick - clip.start_tick : 0;
    actor.motion_time = std::max(static_cast<float>(end) / skin::kTicksPerSecond, kMinActionTime);
    m.battle_stance = actor.stance_flag_2 == 0 ? 1 : 0;
    actor.path.clear();
    actor.stance_flag_1 = 0;
    return true;
}

namespace game_skill_detail {

std::string sub_kinds_of(const skin::SkinnedModel& m, std::uint32_t kind) {
    std::vector<std::uint32_t> subs;
    for (const skin::AnimationClip& c : m.clips)
        if (c.kind == kind) subs.push_back(c.sub_kind);
    return fmt::format("{}", fmt::join(subs, ","));
}

void turn_towards(FieldPlayer& own, math::Vec3 at) {
    const float dx = at.x - own.position.x, dz = at.z - own.position.z;
    const float len = std::sqrt(dx * dx + dz * dz);
    if (len > 0.01f) own.facing = {dx / len, 0.0f, dz / len};
}

}  // namespace game_skill_detail

bool send_skill_request(SkillState& skills, GameState& state, net::NetSession& session, const rules::SkillData& skill,
                        std::uint16_t level, std::vector<TargetEntry> targets, math::Vec3 aim) {
    using namespace game_skill_detail;
    FieldPlayer& own = state.own_actor;
    // 1 and 2.
    const bool walking = !own.path.empty();
    const bool keep_walking = walking && skill.move_cast != 0;
    game::cancel_attack(state, session);
    // 3 and 4.
    if (!keep_walking) {
        if (skill_faces_first_target(skill) && !targets.empty() && !is_own(state, targets[0].id, targets[0].kind)) {
            if (const FieldPlayer* t = game::find_actor(state, targets[0].id, targets[0].kind))
                turn_towards(own, t->position);
        } else if (skill.target_mode == kModeSpot) {
            turn_towards(own, aim);
        }
        if (!start_actor_clip(own, state.skin_index, skill.motion_kind, skill.motion_sub_kind)) {
            const std::string has = own.model ? sub_kinds_of(*own.model, skill.motion_kind) : std::string{};
            log::warn(game::kGameSkillLog, "skill {}/{} '{}': the character has no animation {}/{} (has {})",
                      skill.group(), skill.sub(), skill.name, skill.motion_kind, skill.motion_sub_kind, has);
            game::push_notice_owned(state.player_state.notices, std::nullopt,
                                    fmt::format("{}: no animation {}/{} for this weapon", skill.name,
                                                skill.motion_kind, skill.motion_sub_kind),
                                    true);
            return false;
        }
        own.path.clear();
        skills.resume_after_cast = state.move_target.active != 0;
        state.move_target.active = 0;
    }
    // 5.
    state.deferred_move.active = 0;
    skills.approach.tag = kApproachNone;
    state.queued_skill_cast = 2;
    skills.retry_lockout = kRetryLockoutAfterRequest;
    // 6. The cooldown.
    const EquipmentSums sums = equipment(state);
    const rules::SkillLevelData& l = skill.level(level);
    const float own_level = static_cast<float>(std::max<std::uint16_t>(state.player_state.level, 1));
    const float cd = (l.cooldown + static_cast<float>(skill.cooldown_per_level) * static_cast<float>(level) / own_level) *
                     sums.cooldown_multiplier;
    if (cd > 0.0f) skills.cooldowns[skill.id] = {cd, cd};
    // 7. The animation key.
    std::uint32_t anim_key = 0;
    if (own.model && own.model->current_slot.present && own.model->current_slot.finished == 0)
        if (const skin::AnimationClip* c = own.model->current_clip()) anim_key = c->start_tick;
    // 8.
    const float attack_speed = std::max(sums.attack_speed, 0.0f);
    const ReachValues rv = reach_values(skill, l, sums, own.body_radius);
    // 9. The target entries: the id travels in 16 bits, so ids can merge.
    std::vector<TargetEntry> entries;
    entries.reserve(std::min(targets.size(), kMaxSkillTargets));
    std::vector<std::uint32_t> taken_ids;
    for (const TargetEntry& t : targets) {
        if (skill.target_side == kSideEnemy && is_own(state, t.id, t.kind)) continue;
        const auto low = static_cast<std::uint16_t>(t.id & 0xFFFFu);
        const auto same = std::ranges::find_if(taken_ids, [low](std::uint32_t id) { return (id & 0xFFFFu) == low; });
        if (same != taken_ids.end()) {
            log::warn(game::kGameSkillLog, "skill {}/{}: targets {} and {} share their low 16 bits; {} is sent once",
                      skill.group(), skill.sub(), *same, t.id, *same);
            continue;
        }
        if (entries.size() >= kMaxSkillTargets) break;
        taken_ids.push_back(t.id);
        entries.push_back({low, t.kind});
    }
    // 10.
    const bool second_set = own.weapon_set != 0;
    log::info(game::kGameSkillLog, "REQ_SKILL {}/{}: attvelo {} item {} tarrange {} body {} attrange {} apply {} tar {} anikey {} ani {}/{}",
              skill.group(), skill.sub(), attack_speed, sums.item_value, sums.ranged_range_bonus, 0, sums.attack_range,
              rv.area, rv.range, anim_key, skill.motion_kind, skill.motion_sub_kind);
    log::info(game::kGameSkillLog, "CAST_STATS '{}' arm_sub={} speed_bits={:x} item_bits={:x} range_bits={:x}",
              skill.name, second_set ? 1 : 0, std::bit_cast<std::uint32_t>(attack_speed),
              std::bit_cast<std::uint32_t>(sums.item_value), std::bit_cast<std::uint32_t>(sums.ranged_range_bonus));
    // 11. The HUD's record of the statuses this use inflicts.
    std::array<hud::SkillTarget, kMaxSkillTargets> reported{};
    for (std::size_t i = 0; i < entries.size(); ++i)
        reported[i] = {entries[i].kind, static_cast<std::uint16_t>(entries[i].id)};
    if (hud::SkillEventRing* ring = state.services.find<hud::SkillEventRing>())
        ring->record(skill.id, level, skill.status.kind, std::span(reported.data(), entries.size()), state.clock->now());
    // 12. A walk that does not go on stops where it stands.
    const std::uint32_t move_flags = game::own_move_flags(state);
    if (walking && skill.move_cast == 0) game::send_move_request(session, move_flags, own.position, own.position);
    // 13.
    net::MessageBuilder b(kSkillUseType, kSkillUseHeadSize + kSkillUseEntrySize * entries.size());
    b.u32(8, skill.id);
    b.f32(12, aim.x).f32(16, aim.y).f32(20, aim.z);
    b.f32(29, sums.ranged_range_bonus);
    b.u16(35, sums.attack_range);
    b.u16(37, rv.area);
    b.u16(39, rv.range);
    b.f32(41, attack_speed);
    b.f32(45, sums.item_value);
    b.u32(49, anim_key);
    b.u32(53, skill.motion_kind);
    b.u32(57, skill.motion_sub_kind);
    b.u16(61, static_cast<std::uint16_t>(entries.size()));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        b.u16(kSkillUseHeadSize + 4 * i, entries[i].kind);
        b.u16(kSkillUseHeadSize + 4 * i + 2, static_cast<std::uint16_t>(entries[i].id));
    }
    net::send_field(session, b.view());
    // 14. A move-cast skill lets the walk go on.
    if (keep_walking) {
        const math::Vec3 to = state.move_target.active != 0 ? state.move_target.point : own.path.back();
        game::send_move_request(session, move_flags, own.position, to);
    }
    // 15 and 16.
    const std::vector<skin::HitMarkTime> marks =
        skin::events_to_seconds(own.model ? &*own.model : nullptr, skill.strike_delay, game_skill_detail::swing_left(state));
    std::vector<std::string> names;
    for (std::size_t i = 0; i < targets.size() && i < 3; ++i)
        names.push_back(game::entity_display_name(state, targets[i].id, targets[i].kind));
    log::info(game::kGameSkillLog, "skill {}/{} '{}' Lv.{} -> {} (delay {:.2f}s)", skill.group(), skill.sub(),
              skill.name, level + 1, names, marks.empty() ? 0.0f : marks.front().seconds);
    // 17.
    if (!state.offline) {
        StrikeSequence seq;
        for (const skin::HitMarkTime& m : marks) seq.strike_times.push_back(m.seconds);
        seq.total = std::max<std::uint32_t>(static_cast<std::uint32_t>(marks.size()), 1);
        seq.speed = attack_speed;
        skills.sequence = std::move(seq);
    }
    // 18.
    skill_caster_effects(state, skills.visuals, state.own_id, game::kKindPlayer, skill.id);
    skill_hit_effects(state, skills.visuals, state.own_id, game::kKindPlayer, targets, skill.id);
    // 19.
    SkillMotion motion;
    motion.skill_id = skill.id;
    for (const skin::HitMarkTime& m : marks)
        motion.events.push_back({m.seconds, m.piece_slot, skin::HitMark{m.piece_slot, m.value, m.tick}});
    motion.end_time = marks.empty() ? game_skill_detail::swing_left(state) * 0.5f : marks.front().seconds;
    motion.targets = std::move(targets);
    motion.ground_point = aim;
    skills.motion = std::move(motion);
    return true;
}

bool strikes_pending(const SkillState& skills) {
    return skills.sequence && skills.sequence->dealt < skills.sequence->released;
}

std::uint32_t use_sp_cost(const GameState& state, const rules::SkillData& skill, std::uint16_t level) {
    const SkillSpCosts* sp = state.services.find<SkillSpCosts>();
    return sp ? sp->sp_cost(state, skill, level) : skill.level(level).sp_cost;
}

std::optional<Cooldown> skill_cooldown(const SkillState& skills, std::uint32_t skill_id) {
    const auto it = skills.cooldowns.find(skill_id);
    if (it == skills.cooldowns.end() || !(it->second.remaining > 0.0f)) return std::nullopt;
    return it->second;
}

std::uint32_t end_skill_motion(SkillState& skills, GameState& state, net::NetSession* session) {
    using game_skill_detail::swing_left;
    if (strikes_pending(skills)) return 1;
    FieldPlayer& own = state.own_actor;
    const bool attacking = state.attack_target.state == game::kAttackUnderWay;
    const float swing = swing_left(state);
    if (!skills.motion && swing > 0.0f && !attacking && own.model) {
        if (const skin::AnimationClip* c = own.model->current_clip(); c && c->kind == kUncuttableClipKind) return 2;
    }
    if (swing <= 0.0f) return 0;
    if (attacking) {
        if (session) game::cancel_attack(state, *session);
        return 0;
    }
    cut_skill_motion(skills, state, session);
    own.motion_time = 0.0f;
    return 0;
}

void cut_skill_motion(SkillState& skills, GameState& state, net::NetSession* session) {
    if (!skills.motion) return;
    skills.motion.reset();
    if (skills.sequence) skills.sequence->total = skills.sequence->released;
    if (session && !state.offline) {
        net::MessageBuilder b(kMotionEndType, net::kHeaderSize);
        net::send_field(*session, b.view());
    }
}

void cancel_skill_motion(SkillState& skills, GameState& state) {
    FieldPlayer& own = state.own_actor;
    if (own.dead || own.move_state != game::kMotionFree) return;
    if (game_skill_detail::swing_left(state) > 0.0f && own.model)
        if (const skin::AnimationClip* c = own.model->current_clip(); c && c->kind == kUncuttableClipKind) return;
    if (skills.motion) {
        skills.motion.reset();
        skills.motion_cut = true;
    }
    if (!own.path.empty()) state.movement_stopped = 1;
    skin::start_skill_motion(own, state.skin_index);
}

bool advance_skill_motion(SkillState& skills, GameState& state, float dt) {
    skills.hits.clear();
    skills.final_targets.clear();
    bool reached_now = false;
    if (skills.motion) {
        SkillMotion& m = *skills.motion;
        // 1 to 3: the strikes that fell due, in their order.
        m.elapsed += skin::scale_animation_step(state.own_actor, dt);
        while (m.next_event < m.events.size() && m.events[m.next_event].time <= m.elapsed) {
            skills.hits.push_back({m.targets, m.skill_id, m.ground_point, m.events[m.next_event].slot});
            ++m.next_event;
        }
        // 4 and 5.
        if (!m.end_reached && m.elapsed >= m.end_time) {
            m.end_reached = true;
            reached_now = true;
            skills.final_targets = m.targets;
        }
        if (m.end_reached && game_skill_detail::swing_left(state) <= 0.0f) skills.motion.reset();
    }
    if (skills.sequence) {
        StrikeSequence& s = *skills.sequence;
        if (!skills.motion) {
            s.released = s.total;
        } else {
            const SkillMotion& m = *skills.motion;
            const std::uint64_t next = std::max<std::uint64_t>({m.next_event, m.end_reached ? 1u : 0u, s.released});
            s.released = static_cast<std::uint32_t>(std::min<std::uint64_t>(next, s.total));
        }
        s.elapsed += dt;
        if (s.dealt < s.released) {
            const float at = s.strike_times.empty()
                                 ? 0.0f
                                 : s.strike_times[std::min<std::size_t>(s.dealt, s.strike_times.size() - 1)];
            const float deadline = at / std::max(s.speed, kMinStrikeSpeed) + kStrikeGrace;
            if (s.elapsed > deadline) {
                log::warn(game::kGameSkillLog,
                          "the server confirmed {} of {} strikes in {:.2f} s (it had until {:.2f} s): going on", s.dealt,
                          s.released, s.elapsed, deadline);
                s.dealt = s.released;
            }
        }
        if (s.dealt >= s.total) skills.sequence.reset();
    }
    return reached_now;
}

std::optional<game::ActorRef> next_target(const game::GameState& state) {
    const std::vector<game::NearbyTarget> list = game::list_nearby_targets(state);
    if (list.empty()) return std::nullopt;
    const auto& current = state.input.selected_target;
    std::size_t next = 0;
    if (current.flags == 1) {
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i].id == current.id && list[i].kind == current.kind) {
                next = (i + 1) % list.size();
                break;
            }
    }
    return game::ActorRef{list[next].id, list[next].kind};
}

void change_target(GameState& state, net::NetSession& session) {
    const std::optional<game::ActorRef> next = next_target(state);
    game::cancel_attack(state, session);
    game::set_current_target(state, next);
}

void invent_results(SkillState& skills, GameState& state, std::uint32_t skill_id) {
    using namespace game_skill_detail;
    const rules::SkillData* skill = rules::find_skill_data(state.player_state.skills, skill_id);
    if (!skill) return;
    if (skill->target_side == kSideEnemy) {
        const auto learned = state.player_state.learned.find(skill_id);
        const std::uint16_t level =
            learned == state.player_state.learned.end() ? 0 : std::min<std::uint16_t>(learned->second, 8);
        const float base = std::max(std::fabs(skill->basic_effect.values[level]), kDemoMinBase);
        const std::int32_t a = trunc_i32(base), b = trunc_i32(2.5f * base), c = trunc_i32(2.0f * base);
        for (std::size_t i = 0; i < skills.final_targets.size(); ++i) {
            const TargetEntry& t = skills.final_targets[i];
            if (is_own(state, t.id, t.kind)) continue;
            const FieldPlayer* actor = game::find_actor(state, t.id, t.kind);
            if (!actor) continue;
            const math::Vec3 at{actor->position.x, actor->position.y + game::head_text_height(*actor),
                                actor->position.z};
            const std::uint32_t n = state.input.damage_seed;
            const std::uint32_t v =
                (t.id + 97u * static_cast<std::uint32_t>(i) + 2654435761u * n) % 100u;
            ++state.input.damage_seed;
            std::uint32_t amount = 0, kind = 0;
            if (v < 8) {
                amount = 0;
            } else if (v <= 22) {
                amount = static_cast<std::uint32_t>(c) + 7u * v;
                kind = 2;
            } else if (v <= 27) {
                amount = 9u * v + static_cast<std::uint32_t>(b);
                kind = 4;
                math::Mat4 m = math::Mat4::identity();
                m.m[3][0] = actor->position.x;
                m.m[3][1] = actor->position.y + 10.0f;
                m.m[3][2] = actor->position.z;
                effect::spawn_effect(state.effects, kDemoCriticalEffect, m, std::nullopt);
            } else {
                amount = 5u * v + static_cast<std::uint32_t>(a);
            }
            game::push_damage_number(state.damage_numbers, at, static_cast<std::int32_t>(amount), kind, 1);
        }
        return;
    }
    for (const TargetEntry& t : skills.final_targets) {
        const FieldPlayer* actor = game::find_actor(state, t.id, t.kind);
        if (!actor) continue;
        if (skills.floating_texts.size() >= kMaxFloatingTexts)
            skills.floating_texts.erase(skills.floating_texts.begin());
        skills.floating_texts.push_back({skill->name, actor->position, kDemoTextColour, 0.0f});
    }
}

namespace game_skill_detail {

void queued_use(SkillState& skills, GameState& state, net::NetSession& session, float dt) {
    QueuedSkillUse q = skills.queued;
    skills.queued.target.present = kTargetEmpty;
    if (q.target.present == kTargetEmpty) return;
    q.age += dt;
    if (!(q.age < kQueuedUseLife) || q.skill_id != state.player_state.selected_skill) return;
    if (strikes_pending(skills) || game_skill_detail::swing_left(state) > 0.0f) {
        skills.queued = q;
        return;
    }
    if (q.target.present == kTargetActor && !alive(state, q.target.id, q.target.kind)) return;
    try_use_skill(skills, state, session, q.target, q.aim);
}

void approach(SkillState& skills, GameState& state, net::NetSession& session, float dt) {
    SkillApproach& a = skills.approach;
    // The world input drops the approach with a new order of its own.
    if (state.queued_skill_cast == 2) a.tag = kApproachNone;
    if (a.tag == kApproachNone) return;
    a.elapsed += dt;
    const auto end = [&] {
        a.tag = kApproachNone;
        state.queued_skill_cast = 2;
    };
    if (a.tag == kApproachActor && !alive(state, a.id, a.kind)) {
        end();
        return;
    }
    const bool timed_out = a.elapsed > kApproachLimit;
    if (timed_out || a.skill_id != state.player_state.selected_skill) {
        end();
        if (timed_out) {
            log::warn(game::kGameSkillLog, "Cast approach timed out: skill {}, target {}, position {}", a.skill_id,
                      a.tag == kApproachActor ? fmt::format("{}/{}", a.id, a.kind) : std::string("none"),
                      a.aim.present ? fmt::format("({}, {}, {})", a.aim.point.x, a.aim.point.y, a.aim.point.z)
                                    : std::string("none"));
            notice(state, std::nullopt, kApproachTimeoutText);
        }
        return;
    }
    const FieldPlayer& own = state.own_actor;
    if (!own.path.empty() || game_skill_detail::swing_left(state) > 0.0f) return;
    const SkillApproach old = a;
    end();
    if (old.destination_present) {
        const float dx = own.position.x - old.destination.x, dy = own.position.y - old.destination.y,
                    dz = own.position.z - old.destination.z;
        if (dx * dx + dy * dy + dz * dz > kApproachArrival2) return;
    }
    SkillTarget target{old.tag == kApproachActor ? kTargetActor : kTargetNone, old.id, old.kind};
    try_use_skill(skills, state, session, target, old.aim);
    if (a.tag != kApproachNone) {
        a.elapsed = old.elapsed;
        if (state.own_actor.path.empty()) {
            end();
            notice(state, notice_key_notarget, kUnreachableText);
        }
    }
}

void pending_move(SkillState& skills, GameState& state, net::NetSession& session) {
    if (state.deferred_move.active == 0) return;
    const std::uint32_t first = end_skill_motion(skills, state, &session);
    if (first == 1) return;
    if (first == 2) {
        state.deferred_move.active = 0;
        return;
    }
    if (end_skill_motion(skills, state, &session) != 0) return;
    state.deferred_move.active = 0;
    game::cancel_attack(state, session);
    skills.approach.tag = kApproachNone;
    state.queued_skill_cast = 2;
    state.inventory.pickup_walk = false;
    state.inventory.pickup_target.reset();
    math::Vec3 point = state.deferred_move.point;
    game::request_move_to_point(state, session, point);
}

}  // namespace game_skill_detail

void update_skill_state(SkillState& skills, GameState& state, net::NetSession& session, float dt) {
    using namespace game_skill_detail;
    FieldPlayer& own = state.own_actor;
    // 1: the quest-item effect's timer joins with the skill result handler that sets it.
    // 2. Motion end.
    if (std::exchange(skills.motion_cut, false) && !state.offline) {
        net::MessageBuilder b(kMotionEndType, net::kHeaderSize);
        net::send_field(session, b.view());
    }
    // 3. A ground click kept while the own character was bound to its skill.
    pending_move(skills, state, session);
    // 4. Stop report.
    if (std::exchange(state.movement_stopped, std::uint8_t{0}) != 0 && own.path.empty())
        game::send_move_request(session, game::own_move_flags(state), own.position, own.position);
    // 5.
    skills.retry_lockout = std::max(skills.retry_lockout - dt, 0.0f);
    // 6 and 7. Learn requests.
    update_learning(skills, state, session, dt);
    // 8 to 14. Status timers, buff icons, followers, chained effects, status visuals.
    count_down_own_statuses(state, dt);
    update_buff_icon_order(state, skills.visuals);
    update_effect_followers(state, skills.visuals);
    update_own_status_visuals(state, skills.visuals);
    start_chained_effects(state, skills.visuals);
    count_down_actor_statuses(state, dt);
    update_actor_status_visuals(state, skills.visuals, dt);
    // 15. Cooldowns.
    for (auto it = skills.cooldowns.begin(); it != skills.cooldowns.end();) {
        it->second.remaining -= dt;
        it = it->second.remaining <= 0.0f ? skills.cooldowns.erase(it) : std::next(it);
    }
    // 16. Motion and strikes.
    const std::uint32_t motion_skill = skills.motion ? skills.motion->skill_id : kNoSkill;
    const bool end_reached = advance_skill_motion(skills, state, dt);
    // 17. The use queued behind the previous skill.
    queued_use(skills, state, session, dt);
    // 18. Local play's results, then the strikes.
    if (state.offline && end_reached) invent_results(skills, state, motion_skill);
    for (const StrikeHit& hit : skills.hits)
        play_skill_visuals(state, skills.visuals, state.own_id, game::kKindPlayer, hit.targets, hit.skill_id,
                           hit.ground_point, hit.slot);
    // Other actors' strikes land as their casters' clips reach them.
    advance_pending_strikes(skills, state, dt);
    // 19. The walk into reach.
    approach(skills, state, session, dt);
    // 20. Selection.
    auto& sel = state.input.selected_target;
    if ((sel.flags & 1) != 0 && !alive(state, sel.id, sel.kind)) sel.flags &= ~1u;
    // 21. Floating texts.
    if (!skills.floating_texts.empty())
        std::erase_if(skills.floating_texts, [dt](FloatingText& t) {
            t.age += dt;
            return t.age >= kFloatingTextLife;
        });
    // 22. Notices.
    auto& notices = state.player_state.notices.on_screen;
    if (!notices.empty())
        std::erase_if(notices, [dt](game::NoticeEntry& n) {
            n.age += dt;
            return n.age >= kNoticeLife;
        });
}

}  // namespace vanto::skill
