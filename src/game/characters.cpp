#include "game/characters.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <utility>

#include "game/state_lookups.hpp"
#include "game/vehicle.hpp"
#include "look/assembly.hpp"
#include "platform/log.hpp"
#include "skin/anim.hpp"

namespace vanto::game {

namespace characters_detail {

// A creature's move data counts as unusable at or beyond this magnitude.
constexpr float kUnusableCoordinate = 1.7014117e38f;
// A creature's current point this far (squared) from its position is walked first.
constexpr float kCurrentPointGap2 = 0.04f;
constexpr float kUnknownCrowWalk = 12.0f;
constexpr float kUnknownCrowRun = 34.0f;
constexpr std::uint16_t kCreatureDefaultRadius = 8;

bool usable(math::Vec3 p) {
    for (float v : {p.x, p.y, p.z})
        if (!std::isfinite(v) || std::fabs(v) >= kUnusableCoordinate) return false;
    return true;
}

std::optional<skin::SkinnedModel> build_model(GameState& state, const net::CharacterLook& look) {
    if (!state.logic) return std::nullopt;
    return look::build_character_model(state.skin_index, *state.logic, state.logic->items, look,
                                        state.simple_characters);
}


}  // namespace characters_detail

std::pair<float, float> player_move_speeds(const rules::GameLogicData* logic, std::uint32_t class_bits) {
    std::pair<float, float> speeds{0.0f, 0.0f};
    if (logic) {
        speeds = {logic->constants.default_walk_speed, logic->constants.default_run_speed};
        if (const rules::ClassRecord* c = logic->classes.record(class_index_of(class_bits)); c && c->has_speeds)
            speeds = {c->walk_speed, c->run_speed};
    }
    if (speeds.first == 0.0f && speeds.second == 0.0f) speeds = {kFallbackWalkSpeed, kFallbackRunSpeed};
    return speeds;
}

FieldPlayer spawn_character_model(std::optional<skin::SkinnedModel> model, math::Vec3 position, math::Vec3 facing,
                                  float walk_speed, float run_speed, std::string name) {
    FieldPlayer p;
    p.model = std::move(model);
    p.position = position;
    p.facing = facing.x == 0.0f && facing.z == 0.0f ? math::Vec3{0, 0, -1} : facing;
    p.speeds = {walk_speed, run_speed};
    p.label = std::move(name);
    p.model_scale = 0;
    p.move_state = kMotionFree;
    p.running = 0;
    p.vehicle_colours.fill(0x7FFF);
    return p;
}

net::CharacterLook swap_weapon_pairs(net::CharacterLook look) {
    if (look.worn.size() >= 13) {
        std::swap(look.worn[5], look.worn[11]);
        std::swap(look.worn[6], look.worn[12]);
        if (look.grades.size() >= 13) {
            std::swap(look.grades[5], look.grades[11]);
            std::swap(look.grades[6], look.grades[12]);
        }
    }
    return look;
}

FieldPlayer build_player_actor(GameState& state, const PlayerAppear& e) {
    using namespace characters_detail;
    net::CharacterLook look = new_character_look(e.name, e.class_bits, e.styles, e.parts, e.grades, e.size_bits);
    std::optional<skin::SkinnedModel> model = build_model(state, look);
    const auto [walk, run] = player_move_speeds(state.logic.get(), e.class_bits);
    FieldPlayer p = spawn_character_model(std::move(model), e.position, e.facing, walk, run, e.name);
    if (state.logic)
        p.weapon_pair = look::look_weapon_pair_value(state.logic->items, look.worn, e.weapon_set == 1);
    p.weapon_set = e.weapon_set;
    p.mounted = e.mounted;
    p.running = (e.state_word & 1u) ? 1 : 0;
    p.run_mode = (e.state_word & 4u) ? 1 : 0;
    p.state_bit_24 = (e.state_word >> 24) & 1u;
    p.hidden = (e.state_word & 0x3000u) ? 1 : 0;
    p.vehicle_item_override = e.vehicle_item_override;
    p.vehicle_parts = e.vehicle_parts;
    p.vehicle_part_values = e.vehicle_part_values;
    p.vehicle_colours = e.vehicle_colours;
    p.vehicle_kind_override = e.vehicle_kind_override;
    p.shared_flag = state.own_actor.shared_flag;
    p.event_byte = e.event_byte;
    p.points = e.points;
    p.max_points = e.max_points;
    p.school = e.school;
    p.level = e.level;
    if (state.logic) p.body_radius = state.logic->constants.player_body_radius;
    p.texts[0] = e.texts[0];
    p.texts[1] = e.texts[1];
    if (e.has_third_text) p.texts[2] = e.texts[2];
    p.stored_values = e.stored_values;
    for (const auto& b : e.buffs) {
        ActorBuff buff;
        if (const rules::SkillData* skill = rules::find_skill_data(state.player_state.skills, b.skill_id)) {
            const std::size_t level = std::min<std::size_t>(b.level, rules::kSkillLevels - 1);
            for (const auto& effect : skill->effects) buff.effects.emplace_back(effect.kind, effect.values[level]);
        }
        buff.skill_id = b.skill_id;
        buff.time_left = b.duration;
        buff.time_full = b.duration;
        buff.level = b.level;
        p.buffs[b.slot] = std::move(buff);
    }
    if (e.statuses) p.statuses = *e.statuses;
    if (e.membership != 2) {
        if (e.membership_value < 2) state.member_values[e.id] = e.membership_value;
        else state.member_values.erase(e.id);
        if (e.membership & 1u) state.member_set.insert(e.id);
        else state.member_set.erase(e.id);
    }
    if (e.action == kActionMoving) {
        p.running = (e.state_word & 1u) ? 1 : 0;
        move_local_character(p, navigation_mesh_of(state), e.target);
    }
    if (e.action == kActionDying || e.action == kActionDead) p.dead = 1;
    if (e.weapon_set == 1) {
        if (auto swapped = build_model(state, swap_weapon_pairs(look))) p.model = std::move(swapped);
    }
    p.look = std::move(look);
    if (state.logic) build_vehicle_model(p, state.skin_index, state.logic->items);
    if (e.action == 7 || e.action == 8) {
        p.path.clear();
        p.move_state = kMotionFree;
        p.motion_time = 0;
        p.clip_request = {true, e.action == 7 ? 20u : 10u, e.clip_sub_kind};
    } else if (e.action == 9) {
        play_action_motion(p, state.skin_index, (e.state_word & 0x10000u) ? 1 : 2);
    }
    return p;
}

FieldPlayer build_creature_actor(GameState& state, const CreatureAppear& e) {
    using namespace characters_detail;
    const rules::CrowData* crow = rules::find_crow_data(state.crow_table, e.class_id);
    const std::uint32_t main_id = e.class_id & 0xFFFFu, sub_id = e.class_id >> 16;
    std::optional<skin::SkinnedModel> model;
    std::string name;
    float walk = kUnknownCrowWalk, run = kUnknownCrowRun;
    if (!crow) {
        log::warn(kGameLog, "crow {}/{} not in crow.mnsf", main_id, sub_id);
    } else {
        if (!crow->chf_file.empty()) {
            auto loaded = skin::load_chf_character(state.skin_index, crow->chf_file);
            if (loaded) {
                model = std::move(*loaded);
                skin::start_animation_clip(*model, state.skin_index, kClipIdle, 0);
            } else {
                log::warn(kGameLog, "crow {}/{} skin {}: {}", main_id, sub_id, crow->chf_file,
                          loaded.error().full());
            }
        }
        name = crow->name;
        walk = crow->walk_speed;
        run = crow->run_speed;
    }
    FieldPlayer p = spawn_character_model(std::move(model), e.position, e.facing, walk, run, std::move(name));
    p.class_id = e.class_id;
    p.body_radius = crow && crow->body_radius != 0 ? crow->body_radius : kCreatureDefaultRadius;
    p.actor_kind = crow && crow->kind == 1 ? kKindNpc : kKindMonster;
    p.level = crow ? crow->level : 0;
    p.model_scale = e.scale;
    if (state.logic) {
        p.creature_a = state.logic->constants.creature_value_a;
        p.creature_b = state.logic->constants.creature_value_b;
        p.creature_c = state.logic->constants.creature_value_c;
    }
    p.points = e.points;
    p.max_points = crow ? std::max(crow->max_points, e.points) : e.points;
    p.dead = (e.action == kActionDying || e.action == kActionDead) ? 1 : 0;
    p.dying = e.action == kActionDying ? 1 : 0;
    if (e.action == kActionMoving && e.moving) {
        p.running = e.run & 1u;
        if (!math::is_finite(e.target)) return p;
        const land::NavigationMesh* mesh = navigation_mesh_of(state);
        const bool cell_known = !mesh || e.current_cell < mesh->cells.size();
        if (!usable(e.current_point) || !cell_known) {
            move_local_character(p, mesh, e.target);
            return p;
        }
        const math::Vec3 d = e.current_point - p.position;
        if (math::dot(d, d) > kCurrentPointGap2) p.path.push_back(e.current_point);
        if (!mesh) {
            p.path.push_back(e.target);
        } else if (auto way = land::find_path(*mesh, e.current_point, e.target)) {
            p.path.insert(p.path.end(), way->begin(), way->end());
        }
    }
    return p;
}

void rebuild_player_actor_model(GameState& state, std::uint32_t player_id) {
    auto it = state.player_map.find(player_id);
    if (it == state.player_map.end() || !it->second.look || !state.logic) return;
    FieldPlayer& p = it->second;
    p.weapon_pair = look::look_weapon_pair_value(state.logic->items, p.look->worn, p.weapon_set == 1);
    net::CharacterLook copy = p.weapon_set == 1 ? swap_weapon_pairs(*p.look) : *p.look;
    if (auto model = characters_detail::build_model(state, copy)) {
        p.model = std::move(model);
        p.motion_time = 0;
    }
    build_vehicle_model(p, state.skin_index, state.logic->items);
}

std::uint32_t play_attack_motion(FieldPlayer& actor, skin::ModelLibrary& library, std::uint32_t n) {
    if (!actor.model) return 0;
    std::vector<std::size_t> attacks;
    for (std::size_t i = 0; i < actor.model->clips.size(); ++i)
        if (actor.model->clips[i].kind == kClipAttack) attacks.push_back(i);
    if (attacks.empty()) return 0;
    const std::size_t chosen = n % attacks.size();
    const std::uint32_t sub = actor.model->clips[attacks[chosen]].sub_kind;
    std::uint64_t before = 0;
    for (std::size_t i = 0; i < chosen; ++i)
        if (actor.model->clips[attacks[i]].sub_kind == sub) ++before;
    return skin::start_motion_clip(actor, library, sub, before) ? 1 : 0;
}

void play_action_motion(FieldPlayer& actor, skin::ModelLibrary& library, std::uint32_t action) {
    actor.clip_request = {};
    if (action < 1 || action > 16 || action == 4 || action == 7 || action == 8 || action == 9) return;
    const bool rise = action == 1 || action == 5 || action == 11 || action == 14;
    const std::uint32_t kind = rise ? 13 : 14;
    actor.path.clear();
    actor.move_state = kMotionFree;
    actor.dead = 0;
    actor.dying = 0;
    actor.dead_time = 0;
    actor.anim_speed = 1.0f;
    actor.anim_offset = 0;
    actor.motion_time = 0;
    if (!actor.model) return;
    skin::SkinnedModel& m = *actor.model;
    const auto index = skin::find_clip(m, kind, 0);
    if (!index) return;
    ++m.clip_start_count;
    skin::start_animation_clip(m, library, kind, 0);
    if (!m.current_slot.present) return;
    const skin::AnimationClip* clip = m.current_clip();
    if (!clip) return;
    m.current_slot.time = static_cast<float>(clip->start_tick);
    actor.motion_time =
        clip->end_tick < clip->start_tick ? 0.0f : static_cast<float>(clip->end_tick - clip->start_tick) / 4800.0f;
}

void move_local_character(FieldPlayer& actor, const land::NavigationMesh* mesh, math::Vec3 target) {
    actor.clip_request = {};
    // Walkers are sent on every few frames (a following pet, the summons), so
    // the search's working space stays with the frame's thread and the path
    // is copied into the actor's own storage: a steady walk allocates nothing.
    thread_local land::NavPathScratch scratch;
    if (!mesh) {
        actor.path.assign(1, target);
        return;
    }
    if (const auto way = land::find_path(*mesh, actor.position, target, scratch))
        actor.path.assign(way->begin(), way->end());
    else
        actor.path.clear();
}

}  // namespace vanto::game
