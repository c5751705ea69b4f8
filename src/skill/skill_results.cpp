#include "skill/skill_results.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <string>

#include <fmt/format.h>

#include "game/actors.hpp"
#include "game/attack.hpp"
#include "game/damage_numbers.hpp"
#include "game/dispatch.hpp"
#include "game/game_state.hpp"
#include "game/sinks.hpp"
#include "hud/status_icons.hpp"
#include "platform/log.hpp"
#include "skill/game_skill.hpp"
#include "skill/skill.hpp"
#include "skill/skill_targets.hpp"
#include "skill/skill_visuals.hpp"
#include "skin/actor.hpp"
#include "skin/anim.hpp"

namespace vanto::skill {

using game::FieldPlayer;
using game::GameState;

namespace skill_results_detail {

constexpr std::uint32_t kInterrupts = 0x01;     // hit-result flag bit 0
// The strike mark of a clip without its own marks: the weapon piece.
constexpr skin::HitMark kPlainStrikeMark{4, 2, 0};

constexpr std::array<SkillFailText, 14> kFailTexts{{
    {"SKILL_DOFAIL", "the skill can't be used now"},
    {"SKILL_DOFAIL", "the skill can't be used now"},
    {"SKILL_DELAYTIME", "the skill is not ready yet"},
    {"SKILL_NOTITEM", "this skill needs another weapon"},
    {"SKILL_NOTITEM_ARROW", "no arrows"},
    {"SKILL_NOTITEM_CHARM", "no charms"},
    {"SKILL_NOTHP", "not enough HP"},
    {"SKILL_NOTMP", "not enough MP"},
    {"SKILL_NOTSP", "not enough SP"},
    {"SKILL_NOTEXP", "not enough EXP"},
    {"SKILL_DOFAIL", "the skill can't be used now"},
    {"SKILL_NOTCP", "not enough CP"},
    {"SKILL_NOTITEM_BULLET", "no bullets"},
    {"EMREQ_DRUG_LIMIT_SKILL", "skills are blocked here"},
}};

// A kind from the wire that does not fit the address names nobody.
constexpr std::uint32_t kNoKind = 0xFFFFu;
std::uint16_t kind16(std::uint32_t kind) { return kind <= 0xFFFFu ? static_cast<std::uint16_t>(kind) : kNoKind; }

bool is_own(const GameState& state, std::uint32_t id, std::uint32_t kind) {
    return kind == game::kKindPlayer && id == state.own_id;
}

// Points plus a change, kept within 0..cap (cap 0: no upper bound), without
// overflow on any server value.
std::uint32_t changed_points(std::uint32_t points, std::int32_t change, std::uint32_t cap) {
    const std::int64_t sum = static_cast<std::int64_t>(points) + change;
    const std::int64_t top = cap == 0 ? std::numeric_limits<std::uint32_t>::max() : cap;
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(sum, 0, top));
}

// The number a change shows: its negation, saturated.
std::int32_t shown_amount(std::int32_t change) {
    return change == std::numeric_limits<std::int32_t>::min() ? std::numeric_limits<std::int32_t>::max() : -change;
}

void push_floating_text(SkillState& skills, std::string text, math::Vec3 at, std::uint32_t colour) {
    if (skills.floating_texts.size() >= kMaxFloatingTexts) skills.floating_texts.erase(skills.floating_texts.begin());
    skills.floating_texts.push_back({std::move(text), at, colour, 0.0f});
}

std::uint64_t own_impact(std::uint32_t kind, float value) {
    return static_cast<std::uint64_t>(kind) | (static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(value)) << 32);
}

// The pairs whose value is a number.
EffectPairs finite_pairs(std::span<const net::StatusEffectPair> pairs) {
    EffectPairs out;
    for (const net::StatusEffectPair& p : pairs)
        if (std::isfinite(p.value)) out.emplace_back(p.kind, p.value);
    return out;
}

// Sets or removes one status slot by the effect's duration: a positive,
// finite one sets it; anything else ends it.
void set_status(GameState& state, std::uint16_t kind, std::uint32_t id, std::uint16_t slot, std::uint32_t skill_id,
                std::uint16_t level, std::optional<float> given_duration, const EffectPairs* given_effects) {
    if ((kind != game::kKindPlayer && kind != game::kKindMonster) || slot > kLastStatusSlot) return;
    const rules::SkillData* skill = rules::find_skill_data(state.player_state.skills, skill_id);
    const float duration = given_duration ? *given_duration : skill ? skill->level(level).effect_time : 0.0f;
    ActorEffects table = find_actor_effects(state, kind, id);
    if (!table) return;
    if (std::isfinite(duration) && duration > 0.0f) {
        if (given_effects) table.set(slot, *given_effects, skill_id, duration, level);
        else table.set(slot, skill_default_effects(skill, level), skill_id, duration, level);
    } else {
        table.remove(slot);
    }
}

// Flag values: value k belongs to flag bit k.
void set_flag_values(std::uint32_t flag, std::span<std::uint16_t> values, std::span<const std::uint16_t> given) {
    for (std::size_t k = 0; k < values.size(); ++k)
        if ((flag & (1u << k)) != 0) values[k] = given[k];
}

}  // namespace skill_results_detail

SkillFailText skill_fail_text(std::uint32_t code) {
    using skill_results_detail::kFailTexts;
    return code < kFailTexts.size() ? kFailTexts[code] : kFailTexts[1];
}

// -- Status effect tables ----------------------------------------------------------

void ActorEffects::set(std::uint16_t slot, std::span<const std::pair<std::uint32_t, float>> effects,
                       std::uint32_t skill_id, float duration, std::uint16_t level) {
    if (own_) {
        game::OwnBuff& b = (*own_)[slot];
        b.values.clear();
        for (const auto& [kind, value] : effects) b.values.push_back(skill_results_detail::own_impact(kind, value));
        b.skill_id = skill_id;
        b.time_full = duration;
        b.time_left = duration;
        b.level = level;
    } else if (other_) {
        game::ActorBuff& b = (*other_)[slot];
        b.effects.assign(effects.begin(), effects.end());
        b.skill_id = skill_id;
        b.time_full = duration;
        b.time_left = duration;
        b.level = level;
    }
}

void ActorEffects::remove(std::uint16_t slot) {
    if (own_) own_->erase(slot);
    else if (other_) other_->erase(slot);
}

ActorEffects find_actor_effects(GameState& state, std::uint16_t kind, std::uint32_t id) {
    if (kind == game::kKindPlayer) {
        if (id == state.own_id) return ActorEffects(&state.player_state.own_buffs);
        const auto it = state.player_map.find(id);
        return it == state.player_map.end() ? ActorEffects() : ActorEffects(&it->second.buffs);
    }
    if (kind == game::kKindMonster)
        if (FieldPlayer* a = game::find_actor(state, id, kind)) return ActorEffects(&a->buffs);
    return ActorEffects();
}

EffectPairs skill_default_effects(const rules::SkillData* skill, std::uint16_t level) {
    EffectPairs out;
    if (!skill) return out;
    const std::size_t at = std::min<std::size_t>(level, rules::kSkillLevels - 1);
    out.reserve(skill->effects.size());
    for (const rules::SkillEffect& e : skill->effects) out.emplace_back(e.kind, e.values[at]);
    return out;
}

// -- The events ----------------------------------------------------------------------

void apply_skill_fail(SkillState& skills, GameState& state, const net::SkillFailEvent& e) {
    log::info(game::kGameSkillLog, "SKILL_FB code {}", e.code);
    if (e.code == 0) return;
    // The own attempt is over: its motion, request and strikes go.
    state.own_actor.motion_time = 0.0f;
    skills.motion.reset();
    skills.sequence.reset();
    skills.cast_hold = false;
    const SkillFailText t = skill_fail_text(e.code);
    std::string text(t.text);
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
    game::push_notice_owned(state.player_state.notices, t.key, std::move(text), true);
}

void apply_skill_used(SkillState& skills, GameState& state, const net::SkillUsedEvent& e) {
    using namespace skill_results_detail;
    const rules::SkillData* skill = rules::find_skill_data(state.player_state.skills, e.skill_id);
    const std::size_t count = std::min<std::size_t>(e.count, kMaxStrikeTargets);
    // 1. The skill-use record of the HUD's icons.
    if (skill) {
        if (hud::SkillEventRing* ring = state.services.find<hud::SkillEventRing>()) {
            std::array<hud::SkillTarget, kMaxStrikeTargets> reported{};
            for (std::size_t i = 0; i < count; ++i) reported[i] = {e.targets[i].kind, e.targets[i].id};
            ring->record(e.skill_id, e.level, skill->overlay_kind, std::span(reported.data(), count),
                         state.clock->now());
        }
    }
    // 2. The own skill played when it was asked for; an unknown one plays nothing.
    if (is_own(state, e.caster_id, e.caster_kind) || !skill) return;
    const std::uint16_t caster_kind = kind16(e.caster_kind);
    // 3 and 4. The targets, and the point the caster turns to.
    PendingStrike strike;
    strike.target_count = static_cast<std::uint8_t>(count);
    for (std::size_t i = 0; i < count; ++i) strike.targets[i] = {e.targets[i].id, e.targets[i].kind};
    std::optional<math::Vec3> facing;
    if (skill_faces_first_target(*skill) && count > 0) {
        const TargetEntry& first = strike.targets[0];
        const bool caster_itself = first.id == e.caster_id && first.kind == caster_kind;
        if (!caster_itself)
            if (const FieldPlayer* t = game::find_actor(state, first.id, first.kind)) facing = t->position;
    } else if (skill->target_mode == kModeSpot) {
        facing = math::Vec3{e.point_x, 0.0f, e.point_z};
    }
    // 5 to 7. The caster by its address; its turn and its clip.
    FieldPlayer* caster = game::find_actor(state, e.caster_id, caster_kind);
    if (!caster || caster->dead) return;
    if (facing) game::face_toward(*caster, {facing->x, caster->position.y, facing->z});
    if (!start_actor_clip(*caster, state.skin_index, skill->motion_kind, skill->motion_sub_kind)) return;
    // 9. The caster's effects, then those a skill starts on its targets at use.
    skill_caster_effects(state, skills.visuals, e.caster_id, caster_kind, e.skill_id);
    skill_hit_effects(state, skills.visuals, e.caster_id, caster_kind,
                      std::span<const TargetEntry>(strike.targets.data(), strike.target_count), e.skill_id);
    // 8 and 10. One strike per strike mark of the clip just started, else one
    // at the skill's delay within the motion.
    caster = game::find_actor(state, e.caster_id, caster_kind);
    const float delay = skill->strike_delay > 0.0f ? skill->strike_delay : kDefaultStrikeDelay;
    const float motion = caster ? caster->motion_time : kNoModelActionTime;
    strike.caster_id = e.caster_id;
    strike.caster_kind = caster_kind;
    strike.skill_id = e.skill_id;
    strike.point = {e.point_x, e.point_y, e.point_z};
    const skin::AnimationClip* clip = caster && caster->model ? caster->model->current_clip() : nullptr;
    if (clip && !clip->hit_marks.empty()) {
        for (const skin::HitMark& m : clip->hit_marks) {
            strike.frame_event = m;
            strike.hit_time = m.tick >= clip->start_tick
                                  ? static_cast<float>(m.tick - clip->start_tick) / skin::kTicksPerSecond
                                  : 0.0f;
            queue_pending_strike(skills, strike);
        }
        return;
    }
    strike.frame_event = kPlainStrikeMark;
    strike.hit_time = std::isnan(motion) ? delay : std::min(delay, motion);
    if (!(strike.hit_time >= 0.0f)) strike.hit_time = 0.0f;
    queue_pending_strike(skills, strike);
}

void apply_hit_result(SkillState& skills, GameState& state, const net::HitResultEvent& e) {
    using namespace skill_results_detail;
    const bool by_me = e.attacker_kind == game::kKindPlayer && e.attacker_id == (state.own_id & 0xFFFFu);
    const bool own = is_own(state, e.target_id, e.target_kind);
    const std::uint16_t kind = kind16(e.target_kind);
    // 1.
    if (by_me)
        log::info(game::kGameSkillLog, "SKILL_RESULT target {}/{} HP {} flags {:#x}", e.target_kind, e.target_id,
                  e.hp_change, e.flags);
    // 2 and 3. The points.
    if (own) {
        auto& points = state.player_state.points;  // current and maximum hit points first
        if (points[1] != 0) points[0] = changed_points(points[0], e.hp_change, points[1]);
    } else if (FieldPlayer* t = game::find_actor(state, e.target_id, kind)) {
        if (by_me && e.hp_change < 0) t->last_hit = state.combat.clock;
        t->points = changed_points(t->points, e.hp_change, t->max_points);
    }
    // 4. A heal shows its "+N" at the feet.
    if (e.hp_change > 0) {
        if (const FieldPlayer* t = game::find_actor(state, e.target_id, kind))
            push_floating_text(skills, fmt::format("+{}", e.hp_change), t->position, kHealTextColour);
        return;
    }
    // 6. Damage interrupts or refreshes the target's motion.
    if (e.hp_change < 0) {
        if ((e.flags & kInterrupts) == 0) {
            game::restart_actor_motion(state, e.target_id, kind);
        } else if (own) {
            cancel_skill_motion(skills, state);
        } else if (FieldPlayer* t = game::find_actor(state, e.target_id, kind)) {
            skin::start_skill_motion(*t, state.skin_index);  // its hit reaction (clip kind 5)
        }
    }
    // 5 and 7. The number above the head (0 for a change of nothing).
    if (const FieldPlayer* t = game::find_actor(state, e.target_id, kind)) {
        const float h = game::head_text_height(*t);
        game::push_damage_number(state.damage_numbers, {t->position.x, t->position.y + h, t->position.z},
                                 shown_amount(e.hp_change), e.flags, own ? 0 : 1);
    }
}

void apply_skill_consume(GameState& state, const net::SkillConsumeEvent& e) {
    log::debug(game::kGameSkillLog, "SKILLCONSUME HP {} MP {} SP {} CP {}", e.hp, e.mp, e.sp, e.cp);
    confirm_own_strikes(state, 1);
    auto& p = state.player_state.points;  // HP, MP, SP and CP, each before its maximum
    p[0] = e.hp;
    p[2] = e.mp;
    p[4] = e.sp;
    p[6] = e.cp;
}

void apply_motion_end(GameState& state, const net::MotionEndEvent& e) {
    if (FieldPlayer* a = game::find_actor(state, e.actor_id, skill_results_detail::kind16(e.actor_kind)))
        a->motion_time = 0.0f;
}

void apply_skill_slot(GameState& state, const net::SkillSlotEvent& e) {
    auto& bar = state.player_state.skill_bar;
    if (e.slot < bar.size()) bar[e.slot] = e.skill_id;
}

void apply_status_set(GameState& state, const net::StatusEffectSetEvent& e) {
    using namespace skill_results_detail;
    std::optional<float> duration;
    if (e.has_duration) duration = e.duration;
    if (e.has_effects) {
        const EffectPairs pairs =
            finite_pairs(std::span(e.effects.data(), std::min<std::size_t>(e.effect_count, e.effects.size())));
        set_status(state, kind16(e.actor_kind), e.actor_id, e.slot, e.skill_id, e.level, duration, &pairs);
    } else {
        set_status(state, kind16(e.actor_kind), e.actor_id, e.slot, e.skill_id, e.level, duration, nullptr);
    }
}

void apply_status_clear(GameState& state, const net::StatusEffectsClearEvent& e) {
    ActorEffects table = find_actor_effects(state, skill_results_detail::kind16(e.actor_kind), e.actor_id);
    if (!table) return;
    for (std::size_t i = 0; i < std::min<std::size_t>(e.count, e.slots.size()); ++i) table.remove(e.slots[i]);
}

void apply_food_effect(GameState& state, const net::FoodEffectEvent& e) {
    using namespace skill_results_detail;
    if (e.index >= kFoodIndexes) return;
    const auto slot = static_cast<std::uint16_t>(kFoodStatusSlot + e.index);
    if (e.present) {
        const EffectPairs pairs = finite_pairs(e.effects);
        set_status(state, game::kKindPlayer, e.player_id, slot, e.skill_id, e.level, e.duration, &pairs);
    } else if (ActorEffects table = find_actor_effects(state, game::kKindPlayer, e.player_id)) {
        table.remove(slot);
    }
}

void apply_system_effects(GameState& state, const net::SystemEffectsEvent& e) {
    using namespace skill_results_detail;
    for (const net::SystemEffectEntry& s : e.entries) {
        if (s.index >= kSystemIndexes) continue;
        set_status(state, game::kKindPlayer, e.player_id, static_cast<std::uint16_t>(kSystemStatusSlot + s.index),
                   s.skill_id, s.level, kSystemEffectDuration, nullptr);
    }
}

void apply_status_remove(GameState& state, const net::StatusEffectRemoveEvent& e) {
    const std::uint32_t bound = e.extra ? net::kExtraStatusSlots : net::kRegularStatusSlots;
    if (e.index >= bound) return;
    const auto slot = static_cast<std::uint16_t>(e.extra ? kFoodStatusSlot + e.index : e.index);
    const std::uint32_t id = e.other_player ? e.player_id : state.own_id;
    if (ActorEffects table = find_actor_effects(state, game::kKindPlayer, id)) table.remove(slot);
}

void apply_actor_flags(GameState& state, const net::ActorFlagsEvent& e) {
    using skill_results_detail::set_flag_values;
    auto& own = state.own_flags;
    switch (e.mode) {
    case net::ActorFlagsMode::set: {
        const std::array<std::uint16_t, 3> given{e.value, e.value, e.value};
        if (auto it = state.player_map.find(e.actor_id); it != state.player_map.end()) {
            it->second.state_flags |= e.flags;
            set_flag_values(e.flags, it->second.state_flag_values, given);
        }
        if (e.actor_id == state.own_id) {
            own.flags |= e.flags;
            set_flag_values(e.flags, own.values, given);
        }
        break;
    }
    case net::ActorFlagsMode::clear:
        if (auto it = state.player_map.find(e.actor_id); it != state.player_map.end())
            it->second.state_flags &= ~e.flags;
        if (e.actor_id == state.own_id) own.flags &= ~e.flags;
        break;
    case net::ActorFlagsMode::replace:
        for (auto& [id, p] : state.player_map) {
            p.state_flags = e.flags;
            set_flag_values(e.flags, p.state_flag_values, e.values);
        }
        own.flags = e.flags;
        set_flag_values(e.flags, own.values, e.values);
        break;
    }
}

// -- The strike queue ------------------------------------------------------------

void queue_pending_strike(SkillState& skills, const PendingStrike& strike) {
    StrikeQueue& q = skills.strikes;
    if (q.pending.size() >= kMaxPendingStrikes) {
        const PendingStrike& old = q.pending.front();
        log::debug(game::kGameSkillLog, "the strike queue is full: the strike of skill {} by {}/{} is dropped",
                   old.skill_id, old.caster_kind, old.caster_id);
        q.pending.erase(q.pending.begin());
        ++q.dropped;
    }
    q.pending.push_back(strike);
}

void advance_pending_strikes(SkillState& skills, GameState& state, float dt) {
    StrikeQueue& q = skills.strikes;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < q.pending.size(); ++i) {
        PendingStrike& p = q.pending[i];
        const FieldPlayer* caster = game::find_actor(state, p.caster_id, p.caster_kind);
        if (!caster || caster->dead) {
            ++q.dropped;
            continue;
        }
        p.hit_time -= skin::scale_animation_step(*caster, dt);
        if (p.hit_time <= 0.0f) {
            ++q.landed;
            play_skill_visuals(state, skills.visuals, p.caster_id, p.caster_kind,
                               std::span<const TargetEntry>(p.targets.data(), p.target_count), p.skill_id, p.point,
                               p.frame_event.piece_slot);
            continue;
        }
        if (kept != i) q.pending[kept] = p;
        ++kept;
    }
    q.pending.resize(kept);
}

// -- Rows --------------------------------------------------------------------------

namespace skill_results_detail {

template <class T, void (*Apply)(SkillState&, GameState&, const T&)>
void with_skills(GameState& state, T& e) {
    if (SkillFeature* f = skill_feature(state)) Apply(f->state(), state, e);
}
template <class T, void (*Apply)(GameState&, const T&)>
void plain(GameState& state, T& e) {
    Apply(state, e);
}

std::optional<std::uint32_t> gate_status_set(const net::StatusEffectSetEvent& e) {
    return e.actor_kind == game::kKindPlayer ? std::optional(e.actor_id) : std::nullopt;
}
std::optional<std::uint32_t> gate_status_clear(const net::StatusEffectsClearEvent& e) {
    return e.actor_kind == game::kKindPlayer ? std::optional(e.actor_id) : std::nullopt;
}
std::optional<std::uint32_t> gate_food(const net::FoodEffectEvent& e) { return e.player_id; }
std::optional<std::uint32_t> gate_system(const net::SystemEffectsEvent& e) { return e.player_id; }
std::optional<std::uint32_t> gate_remove(const net::StatusEffectRemoveEvent& e) {
    return e.other_player ? std::optional(e.player_id) : std::nullopt;
}

}  // namespace skill_results_detail

void register_skill_result_rows(game::GameEvents& events) {
    using namespace skill_results_detail;
    auto& r = events.rows;
    r.on<net::SkillFailEvent>(with_skills<net::SkillFailEvent, apply_skill_fail>);
    r.on<net::SkillUsedEvent>(with_skills<net::SkillUsedEvent, apply_skill_used>);
    r.on<net::HitResultEvent>(with_skills<net::HitResultEvent, apply_hit_result>);
    r.on<net::SkillConsumeEvent>(plain<net::SkillConsumeEvent, apply_skill_consume>);
    r.on<net::MotionEndEvent>(plain<net::MotionEndEvent, apply_motion_end>);
    r.on<net::SkillSlotEvent>(plain<net::SkillSlotEvent, apply_skill_slot>);
    r.on<net::StatusEffectSetEvent>(plain<net::StatusEffectSetEvent, apply_status_set>);
    r.on<net::StatusEffectsClearEvent>(plain<net::StatusEffectsClearEvent, apply_status_clear>);
    r.on<net::FoodEffectEvent>(plain<net::FoodEffectEvent, apply_food_effect>);
    r.on<net::SystemEffectsEvent>(plain<net::SystemEffectsEvent, apply_system_effects>);
    r.on<net::StatusEffectRemoveEvent>(plain<net::StatusEffectRemoveEvent, apply_status_remove>);
    r.on<net::ActorFlagsEvent>(plain<net::ActorFlagsEvent, apply_actor_flags>);
    events.gate<net::StatusEffectSetEvent>(gate_status_set);
    events.gate<net::StatusEffectsClearEvent>(gate_status_clear);
    events.gate<net::FoodEffectEvent>(gate_food);
    events.gate<net::SystemEffectsEvent>(gate_system);
    events.gate<net::StatusEffectRemoveEvent>(gate_remove);
}

}  // namespace vanto::skill
