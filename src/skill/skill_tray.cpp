#include "skill/skill_tray.hpp"

#include <algorithm>
#include <cmath>

#include "game/actors.hpp"
#include "game/game_state.hpp"
#include "game/movement.hpp"
#include "game/sinks.hpp"
#include "game/world_input.hpp"
#include "net/tray_wire.hpp"
#include "rules/skills.hpp"

namespace vanto::skill {
namespace {

void send(game::GameState& state, net::NetSession& session, const net::MessageBuilder& message) {
    if (!state.offline) net::send_field(session, message.view());
}

void alert(game::GameState& state, std::string_view text) {
    game::push_notice(state.player_state.notices, std::nullopt, text, true);
}

const rules::SkillData* learned_skill(const game::GameState& state, std::uint32_t skill_id) {
    if (!state.player_state.learned.contains(skill_id)) return nullptr;
    return rules::find_skill_data(state.player_state.skills, skill_id);
}

bool has_aim_ahead_addon(const rules::SkillData& skill) {
    return std::ranges::any_of(skill.special_addons,
                               [](const rules::SkillSpecialAddon& a) { return a.kind == kAimAheadAddonKind; });
}

bool alive_actor(const game::GameState& state, std::uint32_t id, std::uint16_t kind) {
    const game::FieldPlayer* a = game::find_actor(state, id, kind);
    return a && a->dead == 0;
}

}  // namespace

void assign_skill_slot(game::GameState& state, net::NetSession& session, std::uint64_t slot, std::uint32_t skill_id) {
    if (slot >= kTraySlots) return;
    const rules::SkillData* skill = learned_skill(state, skill_id);
    if (!skill) return;
    if (skill->passive == 1) {
        alert(state, kPassiveToTray);
        return;
    }
    game::PlayerState& ps = state.player_state;
    ps.skill_bar[slot] = skill_id;
    if (ps.active_slot == slot && ps.selected_skill != skill_id) ps.active_slot.reset();
    send(state, session, net::tray_assign_message(static_cast<std::uint16_t>(slot), skill_id));
}

void clear_skill_slot(game::GameState& state, net::NetSession& session, std::uint64_t slot) {
    if (slot >= kTraySlots) return;
    game::PlayerState& ps = state.player_state;
    if (ps.skill_bar[slot] == game::kEmptySkillSlot) return;
    if (ps.active_slot == slot) {
        ps.active_slot.reset();
        ps.selected_skill = game::kEmptySkillSlot;
    }
    ps.skill_bar[slot] = game::kEmptySkillSlot;
    send(state, session, net::tray_clear_message(static_cast<std::uint16_t>(slot)));
}

bool select_skill_slot(game::GameState& state, net::NetSession& session, std::uint64_t slot) {
    if (slot >= kTraySlots) return false;
    game::PlayerState& ps = state.player_state;
    const std::uint32_t skill_id = ps.skill_bar[slot];
    if (skill_id == game::kEmptySkillSlot) return false;
    const rules::SkillData* skill = learned_skill(state, skill_id);
    if (!skill) return false;
    if (skill->passive == 1) {
        alert(state, kPassiveAlwaysActive);
        return false;
    }
    ps.active_slot = static_cast<std::size_t>(slot);
    if (ps.selected_skill != skill_id) {
        ps.selected_skill = skill_id;
        send(state, session, net::tray_select_message(static_cast<std::uint16_t>(slot)));
    }
    return true;
}

bool use_skill_slot(game::GameState& state, SkillState& skills, net::NetSession& session, std::uint64_t slot) {
    // 1.
    if (!skill::select_skill_slot(state, session, slot)) {
        if (slot >= kTraySlots || state.player_state.skill_bar[slot] == game::kEmptySkillSlot)
            alert(state, kEmptySlotNotice);
        return false;
    }
    // 2.
    const rules::SkillData* skill = rules::find_skill_data(state.player_state.skills, state.player_state.selected_skill);
    if (!skill) return false;
    // 3.
    const std::uint32_t side = skill->target_side;
    const std::uint32_t shape = skill->target_mode;
    std::optional<game::ActorRef> target;
    std::optional<math::Vec3> aim;
    auto& remembered = skills.remembered;
    if (remembered.valid && game::target_interaction_state(state, remembered.id, remembered.kind, side)) {
        target = game::ActorRef{remembered.id, remembered.kind};
        if (const game::FieldPlayer* a = game::find_actor(state, target->id, target->kind)) aim = a->position;
    } else if (shape == kShapeSingle || shape == kShapeStraightLine) {
        std::optional<game::ActorRef> chosen;
        if (side == game::kSideHostile) {
            const auto near = nearby_enemies(state);
            if (!near.empty()) chosen = game::ActorRef{near.front().id, near.front().kind};
        } else {
            chosen = game::ActorRef{state.own_id, game::kKindPlayer};
        }
        if (chosen) {
            remembered = {alive_actor(state, chosen->id, chosen->kind), chosen->id, chosen->kind};
            target = chosen;
            if (const game::FieldPlayer* a = game::find_actor(state, chosen->id, chosen->kind)) aim = a->position;
        }
    }
    if ((shape == kShapeArea || shape == kShapeChosenSpot) && has_aim_ahead_addon(*skill)) {
        std::optional<game::ActorRef> actor = target;
        if (!actor) {
            const auto near = nearby_enemies(state);
            if (!near.empty()) actor = game::ActorRef{near.front().id, near.front().kind};
        }
        const game::FieldPlayer* a = actor ? game::find_actor(state, actor->id, actor->kind) : nullptr;
        if (a) {
            aim = a->position;
        } else {
            const game::FieldPlayer& own = state.own_actor;
            aim = math::Vec3{own.position.x + own.facing.x * kAimAheadDistance, own.position.y,
                             own.position.z + own.facing.z * kAimAheadDistance};
        }
    }
    // 4. No target: the own address with the aim alone, which try_use_skill refuses for enemy skills.
    return game::try_use_skill(state, session, target.value_or(game::ActorRef{}), aim);
}

std::vector<game::NearbyTarget> nearby_enemies(const game::GameState& state) { return game::list_nearby_targets(state); }

std::optional<game::ActorRef> valid_enemy_target(std::optional<game::ActorRef> target, const game::GameState& state) {
    if (!target || !game::target_interaction_state(state, target->id, target->kind, game::kSideHostile)) return std::nullopt;
    if (!alive_actor(state, target->id, target->kind)) return std::nullopt;
    return target;
}

std::optional<game::ActorRef> target_or_nearest_enemy(std::optional<game::ActorRef> target,
                                                      const game::GameState& state) {
    if (target) return target;
    const auto near = nearby_enemies(state);
    if (near.empty()) return std::nullopt;
    return game::ActorRef{near.front().id, near.front().kind};
}

void stop_click_walk(game::GameState& state, SkillState& skills, net::NetSession& session) {
    skills.resume_after_cast = false;
    if (!skills.walk_by_click) return;
    skills.walk_by_click = false;
    if (state.move_target.active == 0) return;
    state.move_target.active = 0;
    game::FieldPlayer& own = state.own_actor;
    own.path.clear();
    if (!state.offline) game::send_move_request(session, game::own_move_flags(state), own.position, own.position);
}

void set_pet_skill_slot(game::GameState& state, net::NetSession& session, std::uint32_t slot, std::uint32_t skill_id) {
    if (!state.own_pet) return;
    const game::GameState::PetRecord& pet = *state.own_pet;
    const bool b_unlocked = (pet.slot_b_unlocked & 1) != 0;
    if (slot > kPetSlotB || (slot == kPetSlotB && !b_unlocked)) {
        alert(state, kPetSkillBLocked);
        return;
    }
    if (skill_id != net::kPetSkillNone) {
        if (std::ranges::find(pet.learned_skills, skill_id) == pet.learned_skills.end()) {
            alert(state, kPetMustLearn);
            return;
        }
        const bool other_holds = slot == kPetSlotB ? pet.skill_a == skill_id : b_unlocked && pet.skill_b == skill_id;
        if (other_holds) {
            alert(state, kPetSkillInOtherSlot);
            return;
        }
    }
    send(state, session, net::pet_skill_message(slot, skill_id));
}

}  // namespace vanto::skill
