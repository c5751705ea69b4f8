#include "game/summons.hpp"

#include <cmath>
#include <string_view>

#include "effect/play.hpp"
#include "game/actors.hpp"
#include "game/characters.hpp"
#include "game/dispatch.hpp"
#include "game/sinks.hpp"
#include "game/state_lookups.hpp"
#include "land/navi.hpp"
#include "land/wld.hpp"
#include "platform/log.hpp"

namespace vanto::game {

namespace summons_detail {

// Skill ids of an attack that plays no skill.
constexpr std::uint32_t kNoSkill = 0;
constexpr std::uint32_t kNoSkillToo = 0xFFFFFFFFu;
// Facing changes only past this horizontal distance.
constexpr float kFacingMin = 0.01f;

std::string_view result_text(std::uint32_t code) {
    switch (code) {
        case 2: return "You cannot summon in this area.";
        case 3: return "You cannot summon while riding.";
        case 4: return "You cannot summon during a duel.";
        case 6: return "You cannot summon any more.";
        case 7: return "You cannot summon any more with this skill.";
        default: return kSummonFailedText;
    }
}

FieldPlayer* summon_actor(GameState& state, std::uint32_t id) {
    auto it = state.creature_map.find(id | kSummonKeyBit);
    return it == state.creature_map.end() ? nullptr : &it->second;
}

math::Vec3 placed_on_ground(const GameState& state, math::Vec3 p) {
    if (const land::NavigationMesh* mesh = navigation_mesh_of(state)) {
        if (auto hit = land::navmesh_ground_height(*mesh, p.x, p.y, p.z)) return {hit->x, hit->y, hit->z};
        return p;
    }
    if (state.map.static_mesh)
        if (auto h = land::land_mesh_height(*state.map.static_mesh, p.x, p.z)) return {p.x, *h, p.z};
    return p;
}

void stop_effect(GameState& state, std::optional<std::uint64_t>& effect) {
    if (effect) effect::remove_effects_of(state.effects, *effect);
    effect.reset();
}

void on_moves(GameState& state, SummonEntry& entry, const net::SummonEvent& e) {
    if (entry.own || !math::is_finite(e.point)) return;
    entry.state_bits = e.state_bits;
    FieldPlayer* a = summon_actor(state, e.data.id);
    if (!a) return;
    a->running = (e.state_bits & kSummonRunning) ? 1 : 0;
    a->motion_time = 0;
    move_local_character(*a, navigation_mesh_of(state), math::to_vec3(e.point));
}

void on_position(GameState& state, SummonEntry& entry, const net::SummonEvent& e) {
    if (entry.own || !math::is_finite(e.point)) return;
    if (e.resync == 0 && (e.state_bits & kSummonIdle)) return;
    entry.state_bits = e.state_bits;
    FieldPlayer* a = summon_actor(state, e.data.id);
    if (!a || !((e.state_bits & kSummonMayMove) || e.resync != 0)) return;
    a->path.clear();
    const math::Vec3 to = math::to_vec3(e.point);
    if (math::length(to - a->position) > kSummonSnapDistance) a->position = to;
}

void on_attack(GameState& state, SummonEntry& entry, const net::SummonEvent& e) {
    if (e.own != entry.own) return;
    const FieldPlayer* target = find_actor(state, e.target_id, e.target_kind);
    const math::Vec3 target_at = target ? target->position : math::Vec3{};
    FieldPlayer* a = summon_actor(state, e.data.id);
    entry.attack_order = 1;
    entry.attack_target_id = e.target_id;
    entry.attack_target_kind = e.target_kind;
    if (entry.own && a && !a->path.empty()) return;  // the own-summons step walks it there first
    entry.state_bits = kSummonAttacking;
    if (a) {
        a->path.clear();
        if (target) {
            math::Vec3 d = target_at - a->position;
            d.y = 0;
            const float len = math::length(d);
            if (len > kFacingMin) a->facing = d * (1.0f / len);
        }
        play_attack_motion(*a, state.skin_index, e.motion);
    }
    SummonSkillEffects* skills = state.services.find<SummonSkillEffects>();
    if (e.skill_id != kNoSkill && e.skill_id != kNoSkillToo && skills)
        skills->skill_target_effects(state, e.skill_id, e.data.id, kKindSummon);
}

void on_dies(GameState& state, std::uint32_t id) {
    FieldPlayer* a = summon_actor(state, id);
    if (!a) return;
    a->clip_request = {};
    if (!a->dead) {
        a->dead_time = 0;
        a->dying = 1;
    }
    a->dead = 1;
    a->points = 0;
    a->path.clear();
    a->move_state = kMotionFree;
    a->motion_time = 0;
}

void on_summon(GameState& state, net::SummonEvent& e) { handle_summon_event(state, e); }

}  // namespace summons_detail

void handle_summon_event(GameState& state, const net::SummonEvent& e) {
    using namespace summons_detail;
    using K = net::SummonEventKind;
    switch (e.kind) {
        case K::result:
        case K::fresh_result:
            if (e.result == 0) spawn_summon(state, e.data, true);
            else push_notice(state.player_state.notices, std::nullopt, result_text(e.result), true);
            return;
        case K::removed:
            remove_summon(state, e.data.id);
            return;
        case K::in_view:
            spawn_summon(state, e.data, false);
            return;
        case K::dies:
            on_dies(state, e.data.id);
            return;
        default:
            break;
    }
    auto it = state.summon_map.find(e.data.id);
    if (it == state.summon_map.end()) return;
    SummonEntry& entry = it->second;
    switch (e.kind) {
        case K::moves: on_moves(state, entry, e); break;
        case K::position: on_position(state, entry, e); break;
        case K::state:
            if (entry.own) break;
            entry.state_bits = e.state_bits;
            if (FieldPlayer* a = summon_actor(state, e.data.id))
                a->running = (e.state_bits & kSummonRunning) ? 1 : 0;
            break;
        case K::attacks: on_attack(state, entry, e); break;
        case K::effect_ends:
            entry.state_bits = kSummonIdle;
            stop_effect(state, entry.appear_effect);
            break;
        case K::attack_ends:
            entry.attack_order = 0;
            entry.state_bits = kSummonIdle;
            break;
        default: break;
    }
}

void spawn_summon(GameState& state, const net::SummonData& d, bool from_result) {
    using namespace summons_detail;
    if (d.map_id != state.map_id) return;
    // Coordinates that are not finite would poison the walk and the reports.
    if (!math::is_finite(d.position) || !math::is_finite(d.facing) || (!from_result && !math::is_finite(d.target))) return;
    if (!from_result)
        if (auto it = state.summon_map.find(d.id); it != state.summon_map.end() && it->second.own) return;
    CreatureAppear appear;
    appear.class_id = d.class_id;
    appear.position = math::to_vec3(d.position);
    appear.facing = math::to_vec3(d.facing);
    appear.points = d.points;
    appear.scale = 1.0f;
    appear.action = 0;
    FieldPlayer actor = build_creature_actor(state, appear);
    if (!actor.model) return;
    actor.actor_kind = kKindSummon;
    actor.run_mode = 0;
    actor.position = placed_on_ground(state, actor.position);
    if (!from_result) {
        if (d.state_bits & kSummonRunning) actor.running = 1;
        const math::Vec3 target = math::to_vec3(d.target);
        if ((d.state_bits & (kSummonFollowing | kSummonToTarget)) &&
            math::length(target - math::to_vec3(d.position)) > kSummonWalkMin)
            move_local_character(actor, navigation_mesh_of(state), target);
    }
    const math::Vec3 placed = actor.position;
    if (auto old = state.creature_map.extract(d.id | kSummonKeyBit); !old.empty())
        for (std::uint64_t id : old.mapped().attached_effects) effect::remove_effects_of(state.effects, id);
    state.creature_map.insert_or_assign(d.id | kSummonKeyBit, std::move(actor));

    SummonEntry entry;
    entry.owner_id = d.owner_id;
    entry.own = from_result ? 1 : 0;
    entry.state_bits = from_result ? (d.fresh ? kSummonCalling : kSummonIdle) : d.state_bits;
    if (from_result || d.fresh) {
        const std::string& name = state.logic ? state.logic->constants.pet_gen_effect : std::string();
        if (!name.empty()) {
            const effect::SpawnResult r =
                effect::spawn_effect(state.effects, name, math::translation_matrix(placed), std::nullopt);
            if (r.started) entry.appear_effect = r.id;
        }
    }
    if (auto old = state.summon_map.find(d.id); old != state.summon_map.end())
        stop_effect(state, old->second.appear_effect);
    state.summon_map.insert_or_assign(d.id, entry);
    log::info(kGameLog, "SUMMON {} class {} of player {}{} at ({}, {}, {})", d.id, d.class_id, d.owner_id,
              from_result ? " (own)" : "", placed.x, placed.y, placed.z);
}

void remove_summon(GameState& state, std::uint32_t summon_id) {
    using namespace summons_detail;
    if (auto node = state.summon_map.extract(summon_id); !node.empty()) stop_effect(state, node.mapped().appear_effect);
    if (auto node = state.creature_map.extract(summon_id | kSummonKeyBit); !node.empty())
        for (std::uint64_t id : node.mapped().attached_effects) effect::remove_effects_of(state.effects, id);
    auto& selected = state.input.selected_target;
    if (selected.flags != 0 && selected.kind == kKindSummon && selected.id == summon_id) selected = {};
}

void remove_foreign_summon(GameState& state, std::uint32_t summon_id) {
    auto it = state.summon_map.find(summon_id);
    if (it != state.summon_map.end() && !it->second.own) remove_summon(state, summon_id);
}

void remove_all_summons(GameState& state) {
    std::vector<std::uint32_t> ids;
    ids.reserve(state.summon_map.size());
    for (const auto& [id, entry] : state.summon_map) ids.push_back(id);
    for (std::uint32_t id : ids) remove_summon(state, id);
}

void register_summon_events(GameEvents& events) { events.rows.on<net::SummonEvent>(summons_detail::on_summon); }


}  // namespace vanto::game
