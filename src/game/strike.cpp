#include "game/strike.hpp"

#include <array>
#include <cmath>

#include "effect/play.hpp"
#include "game/actors.hpp"
#include "game/attack.hpp"
#include "game/game_state.hpp"
#include "rules/items.hpp"
#include "skin/anim.hpp"
#include "skin/update.hpp"

namespace vanto::game {

namespace strike_detail {

constexpr std::size_t kMainWeapon = 5, kSecondWeapon = 6, kMainWeaponAlt = 11, kSecondWeaponAlt = 12;

// Collects one actor's due events; false when its strike was dropped or done.
void collect_actor(FieldPlayer& a, std::uint32_t id, std::uint16_t kind, std::vector<StrikeEvent>& out) {
    PendingStrike& p = a.pending_strike;
    if (!p.present) return;
    const skin::AnimationClip* clip = a.model ? a.model->current_clip() : nullptr;
    if (!clip || a.dead || a.model->clip_start_count != p.sequence) {
        p.present = false;
        return;
    }
    const auto& marks = clip->hit_marks;
    const float now = a.model->current_slot.time;
    std::uint64_t i = p.next_event;
    while (i < marks.size() && static_cast<float>(marks[i].tick) <= now) {
        out.push_back({id, kind, p.target_id, p.target_kind, marks[i]});
        ++i;
    }
    p.next_event = i;
    if (i >= marks.size()) p.present = false;
}

// The equipment entry an event's slot names; none for 7, 8 and above 9.
std::optional<std::size_t> entry_of_slot(std::uint64_t slot, bool alternate) {
    if (slot <= 3) return static_cast<std::size_t>(slot);
    switch (slot) {
        case 4: return alternate ? kMainWeaponAlt : kMainWeapon;
        case 5: return alternate ? kSecondWeaponAlt : kSecondWeapon;
        case 6: return 4;
        case 9: return 13;
        default: return std::nullopt;
    }
}

const rules::ItemData* equipment_at(std::span<const std::uint32_t> ids, const rules::ItemTable& items,
                                    std::size_t index) {
    const rules::ItemData* d = list_item_definition(ids, items, index);
    return d && rules::is_gear_item(*d) ? d : nullptr;
}

// The item ids of the attacker's equipment, in slot order.
void equipment_ids(const GameState& state, const FieldPlayer& a, bool own, std::vector<std::uint32_t>& ids) {
    ids.clear();
    if (own) {
        for (const net::ItemRecord& r : state.inventory.equip_slots) ids.push_back(r.item_id);
    } else if (a.look) {
        for (const net::WornPart& w : a.look->worn) ids.push_back(w.item_id);
    }
}


}  // namespace strike_detail


const rules::ItemData* list_item_definition(std::span<const std::uint32_t> ids, const rules::ItemTable& items,
                                            std::size_t index) {
    if (index >= ids.size() || ids[index] == net::kNoItem) return nullptr;
    return rules::find_item_data(items, ids[index]);
}

std::optional<std::uint32_t> weapon_type_of_class(std::uint32_t weapon_class) {
    static constexpr std::array<std::uint32_t, 8> kTypes{3, 7, 5, 1, 2, 6, 4, 8};
    if (weapon_class < 1 || weapon_class > 8) return std::nullopt;
    return kTypes[weapon_class - 1];
}

void restart_attachment_clips(skin::SkinnedModel& model, skin::ModelLibrary& library, std::uint64_t slot) {
    const auto play = [&](std::size_t s) {
        if (s >= model.attachments.size() || !model.attachments[s].model) return;
        skin::SkinnedModel& part = *model.attachments[s].model;
        const auto index = skin::find_clip(part, 1, 0);
        if (!index) return;
        // Made current from its start tick whether or not it was playing, so
        // a second swing moves the weapon again.
        ++part.clip_start_count;
        skin::make_clip_current(part, *index);
        skin::ensure_clip_keys(part, library, *index);
    };
    if (slot == 4 || slot == 5) {
        play(4);
        play(5);
    } else if (slot < model.attachments.size()) {
        play(static_cast<std::size_t>(slot));
    }
}

void collect_strikes(GameState& state, std::vector<StrikeEvent>& out) {
    using namespace strike_detail;
    collect_actor(state.own_actor, state.own_id, kKindPlayer, out);
    for (auto& [id, p] : state.player_map) collect_actor(p, id, kKindPlayer, out);
    for (auto& [id, c] : state.creature_map) collect_actor(c, id, c.actor_kind, out);
}

void play_strike(GameState& state, const StrikeEvent& s) {
    using namespace strike_detail;
    // 1 and 2: the target flinches.
    const FieldPlayer* target = find_actor(state, s.target_id, s.target_kind);
    if (!target || target->dead) return;
    play_hit_reaction(state, s.target_id, s.target_kind);
    // 3: the attacker's weapon plays its clip.
    FieldPlayer* attacker = find_actor(state, s.attacker_id, s.attacker_kind);
    if (attacker && attacker->model) play_weapon_attack_clips(*attacker->model, state.skin_index, s.event.piece_slot);
    // 4: only players show their weapon.
    if (s.attacker_kind != kKindPlayer || !attacker) return;
    const bool own = s.attacker_id == state.own_id;
    // 5.
    target = find_actor(state, s.target_id, s.target_kind);
    if (!target) return;
    const math::Vec3 a = attacker->position, t = target->position;
    const float dx = t.x - a.x, dz = t.z - a.z;
    const float h = std::sqrt(dx * dx + dz * dz);
    const math::Vec3 direction = h > kStrikeMinDistance ? math::Vec3{dx / h, 0.0f, dz / h} : math::Vec3{1, 0, 0};
    const math::Vec3 reference{a.x + kStrikeReach * (t.x - a.x), a.y + kStrikeReach * (t.y + kChestHeight - a.y),
                               a.z + kStrikeReach * (t.z - a.z)};
    const math::Vec3 point{t.x, t.y + kChestHeight, t.z};
    // 6 and 7: the pose brought up to date, then the strike point.
    skin::update_actor_model(*attacker, {}, {}, true);
    StrikeSkills* skills = state.services.find<StrikeSkills>();
    if (!attacker->model || s.event.piece_slot > kMaxStrikeSlot || !skills) return;
    const auto strike_point = skills->find_strike_point(*attacker, s.event.piece_slot, reference);
    if (!strike_point) return;
    // 8.
    const bool alternate = attacker->weapon_set == 1;
    const auto entry = entry_of_slot(s.event.piece_slot, alternate);
    if (!entry || !state.logic) return;
    // 9 and 10.
    static thread_local std::vector<std::uint32_t> ids;
    equipment_ids(state, *attacker, own, ids);
    const rules::ItemTable& items = state.logic->items;
    const std::size_t main_entry = alternate ? kMainWeaponAlt : kMainWeapon;
    const std::size_t second_entry = alternate ? kSecondWeaponAlt : kSecondWeapon;
    const rules::ItemData* main = equipment_at(ids, items, main_entry);
    const rules::ItemData* at_entry = equipment_at(ids, items, *entry);
    std::optional<std::uint32_t> type;
    const std::uint32_t wm = main ? main->weapon_class : 0;
    if (wm != 0) type = weapon_type_of_class(wm);
    else if (at_entry) type = weapon_type_of_class(at_entry->weapon_class);
    const auto& names = state.logic->constants.strike_effects;
    const std::string& name1 = names[type.value_or(0)];
    const std::string& name2 = state.logic->constants.hit_effect;
    // 11.
    const math::Mat4 world = math::translation_matrix(*strike_point);
    // 12.
    const rules::ItemData* x = list_item_definition(ids, items, *entry);
    const auto melee = [&](const std::string& name) {
        effect::spawn_effect(state.effects, name, world, point);
        skills->play_target_hit_effect(state, s.target_id, s.target_kind, name2, direction);
    };
    if (!x) {
        melee(name1);
        return;
    }
    const std::uint32_t r = rules::is_gear_item(*x) ? x->ranged_kind : 0;
    if (r < kRangedBow) {
        melee(x->strike_effect.empty() ? name1 : x->strike_effect);
        return;
    }
    if (r != kRangedBow && r != 9 && r != 10 && r != 11) return;
    const rules::ItemData* ammo = list_item_definition(ids, items, second_entry);
    const std::uint32_t wanted = r == kRangedBow ? kAmmoArrow : kAmmoBullet;
    if (!ammo || ammo->ammo_kind != wanted) return;
    // 14: the missile.
    const effect::SpawnResult flying = effect::spawn_effect(state.effects, ammo->strike_effect, world, point);
    if (!flying.started) return;
    effect::add_end_spawn(state.effects.instances, flying.id, name1);
    auto& missiles = state.combat.projectiles;
    if (!ammo->target_effect.empty())
        missiles.push_back({ammo->target_effect, 1, direction, flying.id, s.target_id, s.target_kind, 1});
    if (!name2.empty()) missiles.push_back({name2, 1, direction, flying.id, s.target_id, s.target_kind, 1});
}

void run_strikes(GameState& state, float dt) {
    state.combat.clock += dt;
    auto& strikes = state.combat.strikes;
    strikes.clear();
    collect_strikes(state, strikes);
    for (const StrikeEvent& s : strikes) play_strike(state, s);
    strikes.clear();
}

}  // namespace vanto::game
