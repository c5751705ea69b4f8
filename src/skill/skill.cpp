#include "skill/skill.hpp"

#include <algorithm>

#include "game/actors.hpp"
#include "game/feature.hpp"
#include "game/game_state.hpp"
#include "game/strike.hpp"
#include "skill/skill_results.hpp"
#include "skill/skill_tray.hpp"
#include "skill/skill_visuals.hpp"
#include "skill/skillui/picking.hpp"

namespace vanto::skill {

SkillFeature* skill_feature(game::GameState& state) { return state.services.find<SkillFeature>(); }
const SkillFeature* skill_feature(const game::GameState& state) { return state.services.find<SkillFeature>(); }

void SkillFeature::attach(game::StageHost& host) {
    offer_services(host.services());
    register_skill_result_rows(host.events());
}

void SkillFeature::offer_services(game::ServiceTable& services) {
    const std::string_view owner = name();
    services.offer<SkillFeature>(this, owner);
    services.offer<game::SkillStep>(this, owner);
    services.offer<game::SkillUse>(this, owner);
    services.offer<game::WorldPicker>(this, owner);
    services.offer<game::SkillMotions>(this, owner);
    services.offer<game::SkillSlotSelect>(this, owner);
    services.offer<game::SkillReadiness>(this, owner);
    services.offer<game::StrikeSkills>(&strike_visuals_, owner);
    services.offer<game::SkillCasts>(this, owner);
    services.offer<game::SummonSkillEffects>(this, owner);
}

void SkillFeature::run_skill_step(game::GameState& state, net::NetSession& session, float dt) {
    update_skill_state(state_, state, session, dt);
}

void SkillFeature::handle_skill_level_result(game::GameState& state, std::uint32_t skill_id, std::uint16_t level,
                                             std::uint32_t result) {
    apply_learn_result(state_, state, skill_id, level, result);
}

bool SkillFeature::try_use_skill(game::GameState& state, net::NetSession& session, game::ActorRef target,
                                 std::optional<math::Vec3> position) {
    SkillTarget t{game::find_actor(state, target.id, target.kind) ? kTargetActor : kTargetNone, target.id, target.kind};
    SkillAim aim{position.has_value(), position.value_or(math::Vec3{})};
    return skill::try_use_skill(state_, state, session, t, aim);
}

bool SkillFeature::selected_skill_cooling_down(const game::GameState& state) const {
    return skill_cooldown(state_, state.player_state.selected_skill).has_value();
}

void SkillFeature::press_touch_skill(game::GameState& state, net::NetSession& session, std::array<std::int32_t, 2> at) {
    handle_world_tap(state, session, at[0], at[1], state.tick.view_width, state.tick.view_height);
}

void SkillFeature::handle_world_tap(game::GameState& state, net::NetSession& session, std::int32_t x, std::int32_t y,
                                    std::int32_t width, std::int32_t height) {
    skill::handle_world_tap(state_, state, session, x, y, width, height, pick_room_);
}

std::optional<game::ActorRef> SkillFeature::pick_actor_at(const game::GameState& state, std::int32_t x, std::int32_t y,
                                                          std::int32_t width, std::int32_t height,
                                                          const game::PickFilter& filter) const {
    const auto p =
        skill::pick_actor_at(state, x, y, width, height, filter.by_side, filter.side, filter.include_own, pick_room_);
    if (!p) return std::nullopt;
    return game::ActorRef{p->id, p->kind};
}

std::optional<std::uint32_t> SkillFeature::pick_ground_item_at(const game::GameState& state, std::int32_t x,
                                                               std::int32_t y, std::int32_t width,
                                                               std::int32_t height) const {
    return skill::pick_ground_drop_at(state, x, y, width, height);
}

std::uint32_t SkillFeature::end_skill_motion(game::GameState& state) {
    return skill::end_skill_motion(state_, state, session_);
}

void SkillFeature::cancel_skill_motion(game::GameState& state) { skill::cancel_skill_motion(state_, state); }

bool SkillFeature::skill_action_under_way(const game::GameState&) const {
    return state_.motion.has_value() || strikes_pending(state_);
}

void SkillFeature::drop_skill_action(game::GameState& state) {
    state_.motion.reset();
    state_.sequence.reset();
    state_.queued.target.present = kTargetEmpty;
    state_.approach.tag = kApproachNone;
    state.queued_skill_cast = 2;
}

bool SkillFeature::cast_pending(const game::GameState&) const { return state_.motion.has_value(); }

bool SkillFeature::cast_hold(const game::GameState&) const { return state_.cast_hold; }

std::uint16_t SkillFeature::base_range(const game::GameState&) const { return state_.base_range; }

bool SkillFeature::end_skill_motion(game::GameState& state, net::NetSession& session) {
    const bool casting = state_.motion.has_value();
    // Strikes still owed, or an action that must not be cut: the cast stays.
    if (skill::end_skill_motion(state_, state, &session) != 0) return false;
    // Free: a cast whose motion still runs ends here, and with it the clip
    // that held the character, so the walk asked for can start.
    cut_skill_motion(state_, state, &session);
    if (casting) state.own_actor.motion_time = 0.0f;
    return true;
}

void SkillFeature::skill_target_effects(game::GameState& state, std::uint32_t skill_id, std::uint32_t id,
                                        std::uint16_t kind) {
    play_skill_use_effects(state, state_.visuals, id, kind, skill_id);
}

bool SkillFeature::select_skill_slot(game::GameState& state, net::NetSession& session, std::uint64_t slot) {
    return skill::select_skill_slot(state, session, slot);
}

// -- Services ------------------------------------------------------------------------

bool try_use_skill(game::GameState& state, net::NetSession& session, SkillTarget& target, const SkillAim& aim) {
    SkillFeature* f = skill_feature(state);
    return f && try_use_skill(f->state(), state, session, target, aim);
}

void cancel_skill_motion(game::GameState& state) {
    if (SkillFeature* f = skill_feature(state)) cancel_skill_motion(f->state(), state);
}

std::uint32_t end_skill_motion(game::GameState& state, net::NetSession& session) {
    SkillFeature* f = skill_feature(state);
    return f ? end_skill_motion(f->state(), state, &session) : 0;
}

std::optional<std::string> learn_block_reason(const game::GameState& state, std::uint32_t skill_id) {
    const SkillFeature* f = skill_feature(state);
    if (!f) return std::string("Unknown skill");
    return learn_block_reason(f->state(), state, skill_id);
}

void request_learn_skill(game::GameState& state, net::NetSession& session, std::uint32_t skill_id) {
    if (SkillFeature* f = skill_feature(state)) request_learn_skill(f->state(), state, session, skill_id);
}

void request_auto_raise(game::GameState& state, std::uint32_t skill_id) {
    if (SkillFeature* f = skill_feature(state)) f->state().auto_raise = {true, skill_id};
}

void handle_world_tap(game::GameState& state, net::NetSession& session, std::int32_t x, std::int32_t y,
                      std::int32_t width, std::int32_t height) {
    if (SkillFeature* f = skill_feature(state)) f->handle_world_tap(state, session, x, y, width, height);
}

std::optional<PickedActor> pick_actor_at(const game::GameState& state, std::int32_t x, std::int32_t y,
                                         std::int32_t width, std::int32_t height, bool filter_by_side,
                                         std::uint32_t side, bool include_own) {
    PickRoom room;
    return pick_actor_at(state, x, y, width, height, filter_by_side, side, include_own, room);
}

bool own_strikes_pending(const game::GameState& state) {
    const SkillFeature* f = skill_feature(state);
    return f && strikes_pending(f->state());
}

void confirm_own_strikes(game::GameState& state, std::uint32_t count) {
    SkillFeature* f = skill_feature(state);
    if (!f || !f->state().sequence) return;
    StrikeSequence& s = *f->state().sequence;
    s.dealt = std::min(s.released, s.dealt + std::min(count, s.released));
}

bool SkillFeature::cooling_down(const game::GameState& state, std::uint32_t skill_id) const {
    (void)state;
    return skill_cooldown(state_, skill_id).has_value();
}

bool SkillFeature::requirement_met(const game::GameState& state, const rules::SkillData& skill) const {
    const SkillEquipment* worn = state.services.find<SkillEquipment>();
    return !worn || !worn->requirement_text(state, skill);
}

std::uint32_t SkillFeature::sp_cost(const game::GameState& state, const rules::SkillData& skill,
                                    std::uint16_t level) const {
    return use_sp_cost(state, skill, level);
}

std::optional<Cooldown> cooldown_of(const game::GameState& state, std::uint32_t skill_id) {
    const SkillFeature* f = skill_feature(state);
    if (!f) return std::nullopt;
    return skill_cooldown(f->state(), skill_id);
}

}  // namespace vanto::skill
