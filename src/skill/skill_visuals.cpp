#include "skill/skill_visuals.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "data/text.hpp"
#include "game/actors.hpp"
#include "game/game_state.hpp"
#include "game/strike.hpp"
#include "rules/items.hpp"
#include "skill/skill_points.hpp"
#include "skin/effskin.hpp"
#include "skin/update.hpp"

namespace vanto::skill {
namespace {

// Weapon type 1..8 to visual variant.
constexpr std::array<std::uint8_t, 8> kVariantOfWeaponType{3, 7, 5, 1, 2, 6, 4, 8};
constexpr std::size_t kMainHand = 5, kOffHand = 6, kMainHandAlt = 11, kOffHandAlt = 12;
// The piece slots a use's caster effects strike from: the weapon, or the bare hand.
constexpr std::uint64_t kWeaponSlot = 4, kHandSlot = 3;

SkillVisualEntry entry_of(const rules::SkillVisual& slot, std::uint8_t variant) {
    return {visual_name(slot, variant), slot.kind, slot.flag};
}

bool ends_with_effskin(std::string_view name) {
    if (name.size() < skin::kEffectSkinSuffix.size()) return false;
    const std::string_view tail = name.substr(name.size() - skin::kEffectSkinSuffix.size());
    for (std::size_t i = 0; i < tail.size(); ++i) {
        const char c = tail[i] >= 'A' && tail[i] <= 'Z' ? static_cast<char>(tail[i] + 32) : tail[i];
        if (c != skin::kEffectSkinSuffix[i]) return false;
    }
    return true;
}

// The item id in an equipment slot of the actor: the own equipment, or the
// list received for another character.
std::uint32_t worn_item(const game::GameState& state, const game::FieldPlayer& actor, bool own, std::size_t slot) {
    if (own) return slot < state.inventory.equip_slots.size() ? state.inventory.equip_slots[slot].item_id : net::kNoItem;
    if (!actor.look || slot >= actor.look->worn.size()) return net::kNoItem;
    return actor.look->worn[slot].item_id;
}

std::optional<std::uint32_t> weapon_type_in(const game::GameState& state, const game::FieldPlayer& actor, bool own,
                                            std::size_t slot) {
    if (!state.logic) return std::nullopt;
    const std::uint32_t id = worn_item(state, actor, own, slot);
    if (id == net::kNoItem) return std::nullopt;
    const rules::ItemData* item = rules::find_item_data(state.logic->items, id);
    if (!item || !rules::is_gear_item(*item) || item->weapon_type == 0) return std::nullopt;
    return item->weapon_type;
}

void push_follower(game::GameState& state, VisualState& visuals, std::uint64_t id, std::uint32_t actor_id,
                   std::uint16_t actor_kind) {
    const effect::EffectInstance* inst = effect::find_instance(state.effects.instances, id);
    if (inst && inst->group && (inst->group->flags & kFollowFlag) != 0)
        visuals.followers.push_back({id, actor_id, actor_kind});
}

// The matrix of an entry placed at a bone: the bone point when the entry
// asks for it and there is one, else `otherwise`.
math::Mat4 entry_matrix(const SkillVisualEntry& e, const std::optional<math::Vec3>& bone, const math::Mat4& otherwise) {
    return e.flag == 1 && bone ? matrix_at(*bone) : otherwise;
}

// The companions of a started kind-1 effect.
void start_companions(game::GameState& state, VisualState& visuals, const std::array<SkillVisualEntry, 3>& group,
                      const std::optional<math::Vec3>& bone, const math::Mat4& otherwise, math::Vec3 target_point,
                      std::uint32_t actor_id, std::uint16_t actor_kind) {
    for (const SkillVisualEntry& c : group) {
        if (c.kind != kVisualCompanion) continue;
        const effect::SpawnResult r =
            effect::spawn_effect(state.effects, c.name, entry_matrix(c, bone, otherwise), target_point);
        if (r.started) push_follower(state, visuals, r.id, actor_id, actor_kind);
    }
}

void pose(game::FieldPlayer& actor) { (void)skin::update_actor_model(actor, {}, {}, true); }

StrikeDirection direction_between(math::Vec3 from, math::Vec3 to) {
    const float dx = to.x - from.x, dz = to.z - from.z;
    const float len = std::sqrt(dx * dx + dz * dz);
    if (!(len > kMinDirectionLength)) return {};
    return {1, dx / len, dz / len};
}

// The hit point of a target: its ARROW01 nearest the reference, else the
// first attached model that has one.
std::optional<math::Vec3> hit_point_of(const game::FieldPlayer& target, math::Vec3 reference) {
    if (!target.model) return std::nullopt;
    if (auto p = find_arrow_point(*target.model, reference)) return p;
    for (const skin::AttachmentSlot& a : target.model->attachments)
        if (a.model)
            if (auto p = find_arrow_point(*a.model, reference)) return p;
    return std::nullopt;
}

void play_spot(game::GameState& state, const SkillVisualSet& set, math::Vec3 ground) {
    const math::Mat4 at = matrix_at(ground);
    if (set.spot_flag == 1) {
        const effect::SpawnResult r = effect::spawn_effect(state.effects, set.caster[0].name, at, std::nullopt);
        if (r.started)
            for (const SkillVisualEntry& e : set.target)
                if (e.kind == kVisualOnArrival) effect::add_effect_string(state.effects, r.id, e.name);
    }
    for (const SkillVisualEntry& e : set.target) {
        if (e.kind != kVisualOnActor) continue;
        if (!effect::spawn_effect(state.effects, e.name, at, std::nullopt).started) continue;
        for (const SkillVisualEntry& c : set.target)
            if (c.kind == kVisualCompanion) effect::spawn_effect(state.effects, c.name, at, std::nullopt);
    }
}

void play_on_target(game::GameState& state, VisualState& visuals, const SkillVisualSet& set, TargetEntry target,
                    math::Vec3 caster_at, std::uint32_t caster_id, std::uint16_t caster_kind,
                    std::uint64_t strike_slot) {
    if (game::FieldPlayer* t = game::find_actor(state, target.id, target.kind)) pose(*t);
    const game::FieldPlayer* t = game::find_actor(state, target.id, target.kind);
    if (!t) return;
    const math::Vec3 at = drawn_position(*t);
    const math::Vec3 chest{at.x, at.y + kChestHeight, at.z};
    const std::optional<math::Vec3> hit =
        hit_point_of(*t, {caster_at.x, caster_at.y + kChestHeight, caster_at.z});
    const StrikeDirection direction = direction_between(caster_at, at);

    if (!set.projectile.empty()) {
        const game::FieldPlayer* caster = game::find_actor(state, caster_id, caster_kind);
        math::Mat4 launch = caster ? math::mul_mat4(quarter_turn_matrix(), skin::actor_world_matrix(*caster))
                                   : matrix_at(caster_at);
        if (set.aimed_launch == 1 && caster && caster->model) {
            const math::Vec3 aim = caster_at + (chest - caster_at) * kProjectileAimStretch;
            if (auto s2 = strike_bone_point(*caster->model, strike_slot, aim)) launch = matrix_at(*s2);
        }
        const math::Vec3 goal = set.hit_point == 1 && hit ? *hit : chest;
        const effect::SpawnResult r = effect::spawn_effect(state.effects, set.projectile, launch, goal);
        if (r.started) {
            push_follower(state, visuals, r.id, target.id, target.kind);
            auto& chained = state.combat.projectiles;
            for (const SkillVisualEntry& e : set.target)
                if (e.kind == kVisualOnArrival && !e.name.empty())
                    chained.push_back({std::string(e.name), 0, {}, r.id, target.id, target.kind, kChainGroup});
            for (std::size_t i = 0; i < 2; ++i) {
                const SkillVisualEntry& e = set.skin[i];
                if (e.kind == kVisualOnArrival && !e.name.empty())
                    chained.push_back({std::string(e.name), direction.tag, {direction.dx, 0, direction.dz}, r.id,
                                       target.id, target.kind, kChainCast});
            }
            return;
        }
    }

    const math::Mat4 plain = matrix_at(at);
    for (const SkillVisualEntry& e : set.target) {
        if (e.kind != kVisualOnActor) continue;
        const effect::SpawnResult r =
            spawn_effect_on_actor(state, visuals, e.name, entry_matrix(e, hit, plain), target.id, target.kind);
        if (r.started) start_companions(state, visuals, set.target, hit, plain, at, target.id, target.kind);
    }
    for (std::size_t i = 0; i < 2; ++i)
        if (set.skin[i].kind == kVisualOnActor) show_actor_effect(state, target.id, target.kind, set.skin[i].name, direction);
}

// What the caster's side of a strike leaves for the rest of it.
struct CasterPlay {
    const rules::SkillData* skill = nullptr;
    SkillVisualSet set;
    math::Vec3 at;  // the caster's drawn position
};

// The caster's side of a skill use: its kind-1 entries (with their
// companions) at the strike bone or on its body, and its cast skin. None when
// the skill is unknown or the caster gone.
std::optional<CasterPlay> play_on_caster(game::GameState& state, VisualState& visuals, std::uint32_t caster_id,
                                         std::uint16_t caster_kind, std::uint32_t skill_id,
                                         std::uint64_t strike_slot) {
    const rules::SkillData* skill = rules::find_skill_data(state.player_state.skills, skill_id);
    if (!skill) return std::nullopt;
    CasterPlay out{skill, skill_visual_set_for(*skill, skill_visual_variant(state, caster_id, caster_kind,
                                                                            skill->effect_weapon_rule)),
                   {}};
    const game::FieldPlayer* caster = game::find_actor(state, caster_id, caster_kind);
    if (!caster) return std::nullopt;
    out.at = drawn_position(*caster);
    const math::Mat4 m = math::mul_mat4(quarter_turn_matrix(), skin::actor_world_matrix(*caster));
    const math::Vec3 reference = out.at + caster->facing * kCasterReach;
    std::optional<math::Vec3> strike;
    if (caster->model) strike = strike_bone_point(*caster->model, strike_slot, reference);
    for (const SkillVisualEntry& e : out.set.caster) {
        if (e.kind != kVisualOnActor) continue;
        if (spawn_effect_on_actor(state, visuals, e.name, entry_matrix(e, strike, m), caster_id, caster_kind).started)
            start_companions(state, visuals, out.set.caster, strike, m, out.at, caster_id, caster_kind);
    }
    if (out.set.skin[2].kind == kVisualOnActor)
        show_actor_effect(state, caster_id, caster_kind, out.set.skin[2].name, {});
    return out;
}

}  // namespace

std::optional<math::Vec3> StrikeVisuals::find_strike_point(const game::FieldPlayer& attacker, std::uint64_t slot,
                                                           math::Vec3 reference) {
    if (!attacker.model) return std::nullopt;
    return strike_bone_point(*attacker.model, slot, reference);
}

void StrikeVisuals::play_target_hit_effect(game::GameState& state, std::uint32_t id, std::uint16_t kind,
                                           std::string_view name, math::Vec3 direction) {
    show_actor_effect(state, id, kind, name, {1, direction.x, direction.z});
}

std::string_view visual_name(const rules::SkillVisual& slot, std::uint8_t variant) {
    if (variant < slot.by_variant.size() && !slot.by_variant[variant].empty()) return slot.by_variant[variant];
    return slot.base;
}

SkillVisualSet skill_visual_set_for(const rules::SkillData& skill, std::uint8_t variant) {
    SkillVisualSet set;
    for (std::size_t i = 0; i < 3; ++i) {
        set.caster[i] = entry_of(skill.effect_files[i], variant);
        set.target[i] = entry_of(skill.effect_files[3 + i], variant);
        set.skin[i] = entry_of(skill.effect_files[6 + i], variant);
    }
    set.projectile = visual_name(skill.projectile, variant);
    set.spot_flag = skill.spot_flag;
    set.aimed_launch = skill.aimed_launch;
    set.hit_point = skill.hit_point;
    set.first_target_only = skill.first_target_only;
    return set;
}

math::Mat4 quarter_turn_matrix() {
    constexpr float c = -4.371139e-8f;
    math::Mat4 m = math::Mat4::identity();
    m.m[0] = {c, 0, -1, 0};
    m.m[2] = {1, 0, c, 0};
    return m;
}

math::Mat4 matrix_at(math::Vec3 p) {
    math::Mat4 m = math::Mat4::identity();
    m.m[3] = {p.x, p.y, p.z, 1};
    return m;
}

math::Vec3 drawn_position(const game::FieldPlayer& actor) { return actor.position + actor.display_offset; }

std::uint8_t skill_visual_variant(const game::GameState& state, std::uint32_t actor_id, std::uint16_t actor_kind,
                                  std::uint32_t variant_kind) {
    if (variant_kind != kWeaponVariantKind) return 0;
    const game::FieldPlayer* actor = game::find_actor(state, actor_id, actor_kind);
    if (!actor) return 0;
    const bool own = actor_kind == game::kKindPlayer && actor_id == state.own_id;
    const bool second = actor->weapon_set == 1;
    std::optional<std::uint32_t> w = weapon_type_in(state, *actor, own, second ? kMainHandAlt : kMainHand);
    if (!w) w = weapon_type_in(state, *actor, own, second ? kOffHandAlt : kOffHand);
    if (!w || *w < 1 || *w > kVariantOfWeaponType.size()) return 0;
    return kVariantOfWeaponType[*w - 1];
}

effect::SpawnResult spawn_effect_on_actor(game::GameState& state, VisualState& visuals, std::string_view name,
                                          const math::Mat4& world, std::uint32_t actor_id, std::uint16_t actor_kind) {
    const game::FieldPlayer* actor = game::find_actor(state, actor_id, actor_kind);
    if (!actor) return {};
    const effect::SpawnResult r = effect::spawn_effect(state.effects, name, world, drawn_position(*actor));
    if (r.started) push_follower(state, visuals, r.id, actor_id, actor_kind);
    return r;
}

void show_actor_effect(game::GameState& state, std::uint32_t actor_id, std::uint16_t actor_kind,
                       std::string_view name, StrikeDirection direction) {
    if (name.empty()) return;
    game::FieldPlayer* actor = game::find_actor(state, actor_id, actor_kind);
    if (ends_with_effskin(name)) {
        if (!actor || !actor->model) return;
        std::string key(kCastSkinPrefix);
        key += name;
        skin::load_effskin_file(*actor->model, state.skin_index, key, name, 1);
        restart_effect_skin(*actor->model, key, direction);
        return;
    }
    if (actor) effect::spawn_effect(state.effects, name, matrix_at(drawn_position(*actor)), std::nullopt);
}

bool skill_effects_shown(const game::GameState& state, const VisualState& visuals, std::uint32_t caster_id,
                         std::uint16_t caster_kind) {
    const auto& o = *state.settings.options;
    if (caster_kind == game::kKindPlayer && caster_id == state.own_id) return !o.hide_own_skill_effect;
    return !o.hide_skill_effect && visuals.reduced_effects == 0;
}

void play_skill_visuals(game::GameState& state, VisualState& visuals, std::uint32_t caster_id,
                        std::uint16_t caster_kind, std::span<const TargetEntry> targets, std::uint32_t skill_id,
                        math::Vec3 ground_point, std::uint64_t strike_slot) {
    // 1 to 3: options, the weapon's own swing, a current pose.
    if (!skill_effects_shown(state, visuals, caster_id, caster_kind)) return;
    if (game::FieldPlayer* caster = game::find_actor(state, caster_id, caster_kind)) {
        if (caster->model) game::play_weapon_attack_clips(*caster->model, state.skin_index, strike_slot);
        pose(*caster);
    }
    // 4 to 8.
    const std::optional<CasterPlay> played = play_on_caster(state, visuals, caster_id, caster_kind, skill_id, strike_slot);
    if (!played) return;
    // 9.
    if (played->skill->target_mode == kVisualShapeSpot) {
        play_spot(state, played->set, ground_point);
        return;
    }
    // 10 and 11.
    if (targets.empty()) return;
    std::span<const TargetEntry> chosen = targets;
    if (played->skill->target_mode == kVisualShapeLine) chosen = targets.last(1);
    else if (played->set.first_target_only == 1) chosen = targets.first(1);
    for (const TargetEntry& t : chosen)
        play_on_target(state, visuals, played->set, t, played->at, caster_id, caster_kind, strike_slot);
}

void skill_caster_effects(game::GameState& state, VisualState& visuals, std::uint32_t caster_id,
                          std::uint16_t caster_kind, std::uint32_t skill_id) {
    if (!skill_effects_shown(state, visuals, caster_id, caster_kind)) return;
    if (game::FieldPlayer* caster = game::find_actor(state, caster_id, caster_kind)) pose(*caster);
    const rules::SkillData* skill = rules::find_skill_data(state.player_state.skills, skill_id);
    if (!skill) return;
    const SkillVisualSet set =
        skill_visual_set_for(*skill, skill_visual_variant(state, caster_id, caster_kind, skill->effect_weapon_rule));
    const game::FieldPlayer* caster = game::find_actor(state, caster_id, caster_kind);
    if (!caster) return;
    const math::Vec3 centre = drawn_position(*caster);
    math::Mat4 turned = math::mul_mat4(quarter_turn_matrix(), skin::actor_world_matrix(*caster));
    turned.m[3] = {centre.x, centre.y, centre.z, 1};
    // A caster with a main-hand weapon strikes from it; a bare hand from its own hand piece.
    const bool own = caster_kind == game::kKindPlayer && caster_id == state.own_id;
    const std::size_t main_hand = caster->weapon_set == 1 ? kMainHandAlt : kMainHand;
    const std::uint64_t slot = worn_item(state, *caster, own, main_hand) != net::kNoItem ? kWeaponSlot : kHandSlot;
    std::optional<math::Vec3> strike;
    if (caster->model) strike = strike_bone_point(*caster->model, slot, centre + caster->facing * kCasterReach);
    for (const SkillVisualEntry& e : set.caster) {
        if (e.kind != kVisualAtUse) continue;
        const math::Mat4 world = e.flag == kVisualAtBone && strike ? matrix_at(*strike) : turned;
        (void)spawn_effect_on_actor(state, visuals, e.name, world, caster_id, caster_kind);
    }
    if (set.skin[0].kind == kVisualAtUse) start_skill_aura_effect(state, caster_id, caster_kind, set.skin[0].name);
}

void skill_hit_effects(game::GameState& state, VisualState& visuals, std::uint32_t caster_id,
                       std::uint16_t caster_kind, std::span<const TargetEntry> targets, std::uint32_t skill_id) {
    if (!skill_effects_shown(state, visuals, caster_id, caster_kind)) return;
    const rules::SkillData* skill = rules::find_skill_data(state.player_state.skills, skill_id);
    if (!skill || skill->target_mode != kVisualShapeActor) return;
    const SkillVisualSet set =
        skill_visual_set_for(*skill, skill_visual_variant(state, caster_id, caster_kind, skill->effect_weapon_rule));
    const game::FieldPlayer* caster = game::find_actor(state, caster_id, caster_kind);
    const std::optional<math::Vec3> caster_centre =
        caster ? std::optional(drawn_position(*caster)) : std::nullopt;
    for (const TargetEntry& t : targets) {
        game::FieldPlayer* target = game::find_actor(state, t.id, t.kind);
        if (!target) continue;
        pose(*target);
        const math::Vec3 centre = drawn_position(*target);
        for (const SkillVisualEntry& e : set.target) {
            if (e.kind != kVisualAtUse) continue;
            math::Vec3 at = centre;
            if (e.flag == kVisualAtBone) {
                // Without a caster in sight the hit point is the one nearest the target's own chest.
                const math::Vec3 from = caster_centre.value_or(centre);
                if (auto p = hit_point_of(*target, {from.x, from.y + kChestHeight, from.z})) at = *p;
            }
            (void)spawn_effect_on_actor(state, visuals, e.name, matrix_at(at), t.id, t.kind);
        }
    }
}

void start_skill_aura_effect(game::GameState& state, std::uint32_t actor_id, std::uint16_t actor_kind,
                             std::string_view name) {
    if (name.empty()) return;
    game::FieldPlayer* actor = game::find_actor(state, actor_id, actor_kind);
    if (!actor) return;
    if (!ends_with_effskin(name)) {
        effect::spawn_effect(state.effects, name, matrix_at(actor->position), std::nullopt);
        return;
    }
    if (actor_kind != game::kKindPlayer || !actor->model) return;
    show_actor_effect(state, actor_id, actor_kind, name, {});
}

void play_skill_use_effects(game::GameState& state, VisualState& visuals, std::uint32_t caster_id,
                            std::uint16_t caster_kind, std::uint32_t skill_id) {
    skill_caster_effects(state, visuals, caster_id, caster_kind, skill_id);
}

void restart_effect_skin(skin::SkinnedModel& model, std::string_view key, StrikeDirection direction) {
    std::optional<std::array<float, 3>> offset;
    if (direction.tag != 0) offset = std::array<float, 3>{direction.dx, 0.0f, direction.dz};
    (void)skin::reset_effect_skin(model, key, offset);
}

void drop_unwanted_effect_skins(skin::SkinnedModel& model, std::string_view prefix,
                                std::span<const std::string_view> wanted) {
    bool removed = false;
    for (auto it = model.effect_skins.begin(); it != model.effect_skins.end();) {
        const std::string& key = it->first;
        const bool ours = key.starts_with(prefix);
        if (ours && std::ranges::find(wanted, std::string_view(key)) == wanted.end()) {
            it = model.effect_skins.erase(it);
            removed = true;
        } else {
            ++it;
        }
    }
    if (removed) skin::reset_skin_effects(model);
    for (skin::AttachmentSlot& a : model.attachments)
        if (a.model) drop_unwanted_effect_skins(*a.model, prefix, wanted);
}

void update_effect_followers(game::GameState& state, VisualState& visuals) {
    auto& instances = state.effects.instances;
    std::erase_if(visuals.followers,
                  [&](const EffectFollower& f) { return effect::find_instance(instances, f.effect_id) == nullptr; });
    for (const EffectFollower& f : visuals.followers) {
        const game::FieldPlayer* actor = game::find_actor(state, f.actor_id, f.actor_kind);
        if (!actor) continue;
        effect::EffectInstance* inst = effect::find_instance(instances, f.effect_id);
        if (inst && inst->group && (inst->group->flags & kFollowMask) == kFollowFlag) inst->target = drawn_position(*actor);
    }
}

void start_chained_effects(game::GameState& state, VisualState& visuals) {
    auto& list = state.combat.projectiles;
    if (list.empty()) return;
    // Taken out first: starting one may chain more onto the same list.
    std::vector<ChainedEffect> due;
    std::erase_if(list, [&](ChainedEffect& c) {
        if (effect::find_instance(state.effects.instances, c.flying_effect)) return false;
        due.push_back(std::move(c));
        return true;
    });
    for (const ChainedEffect& c : due) {
        if (c.active == kChainCast) {
            show_actor_effect(state, c.target_id, c.target_kind, c.effect_name,
                              {c.direction_present, c.direction.x, c.direction.z});
            continue;
        }
        const game::FieldPlayer* actor = game::find_actor(state, c.target_id, c.target_kind);
        if (!actor) continue;
        const math::Vec3 p{actor->position.x, actor->position.y + kChestHeight, actor->position.z};
        spawn_effect_on_actor(state, visuals, c.effect_name, matrix_at(p), c.target_id, c.target_kind);
    }
}

}  // namespace vanto::skill
