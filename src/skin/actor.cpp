#include "skin/actor.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vanto::skin {

namespace {

bool has_clip(const SkinnedModel& m, std::uint32_t kind, std::uint32_t sub_kind) {
    return find_clip(m, kind, sub_kind).has_value();
}

bool current_is(const SkinnedModel& m, std::uint32_t kind, std::uint32_t sub_kind) {
    const AnimationClip* c = m.current_clip();
    return c && c->kind == kind && c->sub_kind == sub_kind;
}

bool current_finished(const SkinnedModel& m) { return m.current_clip() && m.current_slot.finished == 1; }

float clip_seconds(const AnimationClip& c) {
    return c.end_tick > c.start_tick ? static_cast<float>(c.end_tick - c.start_tick) / kTicksPerSecond
                                     : 0.0f;
}

void restart_current(SkinnedModel& m) {
    const AnimationClip* c = m.current_clip();
    if (!c) return;
    m.current_slot.time = static_cast<float>(c->start_tick);
    m.current_slot.finished = 0;
    m.current_slot.hold = 0;
}

void forced_move(CharacterActor& a, ModelLibrary& library, float dt) {
    const std::uint8_t state = a.move_state;
    const math::Vec3 d = a.move_target - a.position;
    const float r = math::length(d);
    const float step = round_up_f32(static_cast<double>(std::max(a.move_speed, 1.0f)) * dt);
    if (step >= r) {
        a.position = a.move_target;
        a.move_state = kMoveNone;
    } else {
        a.position = a.position + d * (step / r);
    }
    if (r > 0.001f) {
        a.facing = math::Vec3{d.x, 0, d.z} * (1.0f / r);
        if (a.move_reverse) a.facing = a.facing * -1.0f;
    }
    if (!a.model) return;
    const std::uint32_t kind = state == 1 ? 15 : a.move_run ? 3 : 5;
    const std::uint32_t sub = state == 1 ? a.move_sub_kind : a.motion_index;
    if (has_clip(*a.model, kind, sub)) start_animation_clip(*a.model, library, kind, sub);
    advance_character_animation(*a.model, dt);
}

void walk(CharacterActor& a, const GroundQuery* ground, float dt) {
    const float speed = round_up_f32(static_cast<double>(a.speeds[a.running ? 1 : 0]) * a.speed_factor);
    const float step = round_up_f32(static_cast<double>(speed) * dt);
    for (int reached = 0; !a.path.empty() && reached < kMaxWaypointsPerFrame; ++reached) {
        math::Vec3 p = a.path.front();
        // On a ground the walker stands where the ground is: a waypoint the
        // server placed above or below it is aimed at on the ground, or the
        // walker would keep stepping toward a height it is set back from and
        // never arrive.
        if (ground) {
            if (auto hit = ground->ground_under(p)) p.y = hit->height;
        }
        const math::Vec3 d = p - a.position;
        const float r = math::length(d);
        const float h = std::sqrt(d.x * d.x + d.z * d.z);
        if (h > kFacingMinDistance) a.facing = {d.x / h, 0, d.z / h};
        if (r > kWaypointReach) {
            math::Vec3 m = r > step ? d * (step / r) : d;
            // Slivers of a step would only make the actor tremble.
            for (float* c : {&m.x, &m.y, &m.z})
                if (std::fabs(*c) < 0.001f) *c = 0;
            a.position = a.position + m;
            break;
        }
        a.position = p;
        a.path.erase(a.path.begin());
    }
    if (ground) {
        if (auto hit = ground->ground_under(a.position)) {
            a.position.y = hit->height;
            a.nav_cell = hit->cell;
        }
    }
}

}  // namespace

float scale_animation_step(const CharacterActor& actor, float dt) {
    if (actor.model) {
        const AnimationClip* c = actor.model->current_clip();
        if (c && (c->kind == 13 || c->kind == 14)) return dt;
    }
    const float a = round_up_f32(static_cast<double>(dt) * actor.anim_speed);
    const double exact = static_cast<double>(a) + actor.anim_offset;
    float s = static_cast<float>(exact);
    if (std::isfinite(s) && static_cast<double>(s) < exact) s = std::nextafter(s, std::numeric_limits<float>::infinity());
    return s > 0 ? s : 0.0f;
}

void start_skill_motion(CharacterActor& actor, ModelLibrary& library) {
    actor.clip_request.present = false;
    if (actor.dead) return;
    actor.path.clear();
    actor.move_state = kMoveNone;
    actor.anim_speed = 1.0f;
    actor.anim_offset = 0;
    const std::uint32_t sub = actor.plain_skill_motion != 0 ? 0 : actor.motion_index;
    if (actor.model && has_clip(*actor.model, 5, sub)) {
        SkinnedModel& m = *actor.model;
        ++m.clip_start_count;
        start_animation_clip(m, library, 5, sub);
        restart_current(m);
        actor.motion_time = clip_seconds(*m.current_clip());
    } else {
        actor.motion_time = 0;
    }
}

bool start_motion_clip(CharacterActor& actor, ModelLibrary& library, std::uint32_t sub_kind, std::uint64_t n) {
    actor.clip_request.present = false;
    if (actor.dead) return false;
    actor.anim_speed = 1.0f;
    actor.anim_offset = 0;
    if (!actor.model) {
        actor.motion_time = 0.8f;
        return true;
    }
    SkinnedModel& m = *actor.model;
    std::optional<std::size_t> first, chosen;
    std::uint64_t passed = 0;
    for (std::size_t i = 0; i < m.clips.size(); ++i) {
        if (m.clips[i].kind != 4 || m.clips[i].sub_kind != sub_kind) continue;
        if (!first) first = i;
        if (passed++ == n) {
            chosen = i;
            break;
        }
    }
    if (!first) return false;
    ++m.clip_start_count;
    const std::size_t index = chosen.value_or(*first);
    if (!m.current_slot.present || m.current_slot.clip != index) make_clip_current(m, index);
    ensure_clip_keys(m, library, index);
    restart_current(m);
    m.battle_stance = actor.stance_flag_2 == 0 ? 1 : 0;
    actor.motion_time = std::max(clip_seconds(m.clips[index]), 0.2f);
    actor.path.clear();
    actor.stance_flag_1 = 0;
    return true;
}

void update_actor_motion(CharacterActor& a, ModelLibrary& library, const GroundQuery* ground, float dt) {
    const float e = std::exp(-14.0f * dt);
    for (float* c : {&a.drift.x, &a.drift.y, &a.drift.z}) *c = std::fabs(*c) < 0.05f ? 0.0f : *c * e;

    if (a.dead) {
        if (a.dying && !a.model) {
            a.dying = 0;
            a.dead_time += dt;
        } else if (!a.dying) {
            a.dead_time += dt;
        }
        a.motion_time = 0;
        a.path.clear();
        a.move_state = kMoveNone;
    } else if (a.move_state == 0 || a.move_state == 1) {
        forced_move(a, library, dt);
        return;
    }

    if (a.clip_request.present) {
        if (a.dead || !a.model) {
            a.clip_request.present = false;
        } else {
            a.model->battle_stance = 0;
            if (!start_animation_clip(*a.model, library, a.clip_request.kind, a.clip_request.sub_kind)) {
                a.clip_request.present = false;
            } else {
                advance_character_animation(*a.model, dt);
                const AnimationClip* c = a.model->current_clip();
                if ((c && c->loops()) || !current_finished(*a.model)) return;
                a.clip_request.present = false;
            }
        }
    }

    if (a.motion_time > 0) {
        const float step = scale_animation_step(a, dt);
        a.motion_time -= step;
        if (a.model) {
            advance_character_animation(*a.model, step);
            if (!current_finished(*a.model) && a.motion_time > 0) return;
        } else if (a.motion_time > 0) {
            return;
        }
        a.motion_time = 0;
    }

    const bool had_path = !a.path.empty();
    if (had_path) walk(a, ground, dt);
    if (!a.model) return;
    SkinnedModel& m = *a.model;

    const bool stance_clear = a.stance_flag_1 == 0 && a.stance_flag_2 == 0;
    std::uint32_t kind = 6, sub = 0;
    m.battle_stance = stance_clear ? 1 : 0;
    if (a.dead || a.downed) {
        kind = 6;
        sub = 0;
    } else if (had_path) {
        kind = 2 + (a.running ? 1 : 0);
        sub = stance_clear ? a.motion_index : 0;
    } else if (!stance_clear && has_clip(m, 1, 0)) {
        kind = 1;
        sub = 0;
    } else {
        kind = 0;
        sub = a.motion_index;
        const auto status = std::find_if(a.statuses.begin(), a.statuses.end(), [](const ActorStatus& s) {
            return (s.type == 2 || s.type == 6) && s.value > 0;
        });
        if (status != a.statuses.end() && has_clip(m, 12, a.motion_index)) kind = 12;
    }

    if (a.vehicle) {
        SkinnedModel& v = *a.vehicle;
        const std::uint32_t vk = a.dead ? 4 : a.vehicle_pose_flag ? 2 : had_path ? 2 * (a.running ? 1 : 0) + 1 : 0;
        const AnimationClip* vc = v.current_clip();
        if (!vc || vc->kind != vk) {
            if (a.dead) {
                if (start_animation_clip(v, library, 4, 0)) v.current_slot.hold = 1;
            } else {
                start_animation_clip(v, library, vk, 0);
            }
        }
        advance_character_animation(v, dt);
        m.battle_stance = 0;
        const std::uint32_t t = a.vehicle_type, i = a.vehicle_variant;
        if (t == 0) {
            sub = 17;
            kind = a.dead ? 6 : had_path ? 2 + (a.running ? 1 : 0) : 1;
        } else {
            kind = t == 1 ? (i < 4 ? 21 + i : 34) : t == 2 ? (i == 0 ? 29 : 34) : t == 3 ? (i == 0 ? 33 : 34) : 34;
            sub = a.dead || a.vehicle_pose_flag ? 4 + (a.dead ? 1 : 0) : had_path ? 2 + (a.running ? 1 : 0) : 1;
        }
    } else if (a.rider_pose) {
        m.battle_stance = 0;
        kind = a.dead ? 6 : had_path ? kind : 1;
        sub = 17;
    }

    if (!a.exact_sub_kind && !has_clip(m, kind, sub)) sub = 0;
    if (!current_is(m, kind, sub)) {
        if (start_animation_clip(m, library, kind, sub) && kind == 6) m.current_slot.hold = 1;
    }
    if (a.dead && !a.dying) {
        if (const AnimationClip* c = m.current_clip()) m.current_slot.time = static_cast<float>(c->end_tick);
    }
    advance_character_animation(m, had_path ? round_up_f32(static_cast<double>(dt) * a.speed_factor) : dt);
    if (a.dead && a.dying) {
        if (!current_finished(m) && has_clip(m, 6, 0)) return;
        a.dying = 0;
        a.dead_time = 0;
    }
}

math::Mat4 actor_world_matrix(const CharacterActor& actor) {
    constexpr float c = 4.371139e-8f;
    const float fx = actor.facing.x, fz = actor.facing.z;
    const float b = fx - c * fz;
    const float a = -fz - c * fx;
    float len = std::sqrt(b * b + a * a);
    if (len == 0) len = 0.001f;
    float theta = std::acos(std::clamp(a / len, -1.0f, 1.0f));
    if (b > 0) theta = -theta;
    const float ct = std::cos(theta), st = std::sin(theta);
    math::Mat4 r = math::Mat4::identity();
    r.m[0] = {ct, 0, -st, 0};
    r.m[2] = {st, 0, ct, 0};
    math::Mat4 t = math::Mat4::identity();
    const math::Vec3 p = actor.position + actor.display_offset;
    t.m[3] = {p.x, p.y, p.z, 1};
    math::Mat4 w = math::mul_mat4(r, t);
    if (actor.model_scale > 0) {
        math::Mat4 s = math::Mat4::identity();
        s.m[0][0] = s.m[1][1] = s.m[2][2] = actor.model_scale;
        w = math::mul_mat4(s, w);
    }
    return w;
}

}  // namespace vanto::skin
