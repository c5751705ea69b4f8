#include "skill/status_visuals.hpp"

#include <algorithm>
#include <charconv>
#include <optional>

#include "game/game_state.hpp"
#include "rules/skills.hpp"
#include "skill/skill_visuals.hpp"
#include "skin/effskin.hpp"
#include "skin/actor.hpp"

namespace vanto::skill {
namespace {

std::uint32_t entry_kind(std::uint64_t value) { return static_cast<std::uint32_t>(value); }

std::size_t icon_group_of(std::uint16_t slot) {
    if (slot < kSecondIconGroupSlot) return 0;
    if (slot < kThirdIconGroupSlot) return 1;
    return 2;
}

// Keys are written into the scratch's reused text by hand: the pass writes
// one for every status effect of every actor in view each frame, and a format
// string's parsing cost more than the rest of the pass.
void append_number(std::string& out, std::uint64_t v) {
    char digits[20];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, v).ptr);
}

// "<prefix>buff/<slot>/<skill id>/<visual index>"
std::string_view status_key(std::string& out, std::string_view prefix, std::uint16_t slot, std::uint32_t skill_id,
                            std::size_t index) {
    out.assign(prefix);
    out.append("buff/");
    append_number(out, slot);
    out.push_back('/');
    append_number(out, skill_id);
    out.push_back('/');
    append_number(out, index);
    return out;
}

// "public/blow/<type>"
std::string_view blow_key(std::string& out, std::uint32_t type) {
    out.assign("public/blow/");
    append_number(out, type);
    return out;
}

WantedVisual& next(std::vector<WantedVisual>& list, std::size_t& count) {
    if (count == list.size()) list.emplace_back();
    return list[count++];
}

void begin(WantedScratch& w) {
    w.skin_count = 0;
    w.effect_count = 0;
}

// The next wanted entry; its key is written by the caller.
WantedVisual& want(std::vector<WantedVisual>& list, std::size_t& count, std::string_view name, float remaining = 0) {
    WantedVisual& v = next(list, count);
    v.name.assign(name);
    v.remaining = remaining;
    return v;
}

// The status visuals one status effect of a known skill calls for. Keys are
// written straight into the wanted entries.
void want_status(WantedScratch& w, const rules::SkillData& skill, std::string_view prefix, std::uint16_t slot,
                 float remaining) {
    for (std::size_t i = 0; i < 2; ++i) {
        const rules::SkillVisual& s = skill.effect_files[6 + i];
        const std::string_view name = visual_name(s, 0);
        if (s.kind == kVisualStatus && !name.empty())
            status_key(want(w.skins, w.skin_count, name).key, prefix, slot, skill.id, i);
    }
    for (std::size_t i = 0; i < 3; ++i) {
        const rules::SkillVisual& s = skill.effect_files[3 + i];
        const std::string_view name = visual_name(s, 0);
        if (s.kind == kVisualStatus && !name.empty())
            status_key(want(w.effects, w.effect_count, name, remaining).key, prefix, slot, skill.id, i);
    }
}

bool wanted_in(const std::vector<WantedVisual>& list, std::size_t count, std::string_view key) {
    for (std::size_t i = 0; i < count; ++i)
        if (list[i].key == key) return true;
    return false;
}

// Registers the wanted skins on the model after dropping the unwanted ones.
void apply_skins(game::GameState& state, skin::SkinnedModel& model, std::string_view prefix, WantedScratch& w) {
    w.skin_keys.clear();
    for (std::size_t i = 0; i < w.skin_count; ++i) w.skin_keys.push_back(w.skins[i].key);
    drop_unwanted_effect_skins(model, prefix, w.skin_keys);
    for (std::size_t i = 0; i < w.skin_count; ++i)
        skin::load_effskin_file(model, state.skin_index, w.skins[i].key, w.skins[i].name, 0);
}

// Stops the effects of keys no longer wanted and forgets their times.
void clean_keyed(effect::EffectStore& store, KeyedEffects& keyed, const WantedScratch& w) {
    for (auto it = keyed.ids.begin(); it != keyed.ids.end();) {
        if (wanted_in(w.effects, w.effect_count, it->first)) {
            ++it;
            continue;
        }
        effect::remove_effects_of(store, it->second);
        it = keyed.ids.erase(it);
    }
    std::erase_if(keyed.times, [&](const auto& entry) { return !wanted_in(w.effects, w.effect_count, entry.first); });
}

void set_target_if_on_target(effect::EffectInstance& inst, math::Vec3 p) {
    if (inst.group && (inst.group->flags & kFollowMask) == kFollowFlag) inst.target = p;
}

// Keeps one keyed effect running; `world` gives the matrix an effect starts
// with and is asked only when one starts.
template <typename World>
void keep_keyed(effect::EffectStore& store, KeyedEffects& keyed, std::string_view key, std::string_view name,
                float remaining, const World& world, math::Vec3 target_point) {
    auto time = keyed.times.find(key);
    const bool renewed = time != keyed.times.end() && remaining > time->second + kStatusRenewJump;
    if (time == keyed.times.end()) keyed.times.emplace(std::string(key), remaining);
    else time->second = remaining;

    auto id = keyed.ids.find(key);
    if (id != keyed.ids.end()) {
        effect::EffectInstance* running = effect::find_instance(store.instances, id->second);
        if (running && !renewed) {
            set_target_if_on_target(*running, target_point);
            return;
        }
        if (running) effect::remove_effects_of(store, id->second);
        else if (!renewed) return;  // a one-shot visual plays once per application
    }
    const effect::SpawnResult r = effect::spawn_effect(store, name, world(), std::nullopt);
    if (!r.started) return;
    if (effect::EffectInstance* inst = effect::find_instance(store.instances, r.id))
        set_target_if_on_target(*inst, target_point);
    if (id != keyed.ids.end()) id->second = r.id;
    else keyed.ids.emplace(std::string(key), r.id);
}

void keep_wanted(game::GameState& state, KeyedEffects& keyed, const game::FieldPlayer& actor, const WantedScratch& w) {
    if (w.effect_count == 0) return;
    // The actor's matrix is worked out only for an effect that starts.
    std::optional<math::Mat4> world;
    const auto world_of = [&]() -> const math::Mat4& {
        if (!world) world = math::mul_mat4(quarter_turn_matrix(), skin::actor_world_matrix(actor));
        return *world;
    };
    const math::Vec3 p = drawn_position(actor);
    for (std::size_t i = 0; i < w.effect_count; ++i)
        keep_keyed(state.effects, keyed, w.effects[i].key, w.effects[i].name, w.effects[i].remaining, world_of, p);
}

void stop_all(effect::EffectStore& store, KeyedEffects& keyed) {
    for (const auto& [key, id] : keyed.ids) effect::remove_effects_of(store, id);
    keyed.ids.clear();
    keyed.times.clear();
}

// The pet skills a character's summoned pet gives it.
void want_pet_skills(const game::GameState& state, WantedScratch& w, std::uint32_t owner_id) {
    const game::GameState::PetRecord* pet = nullptr;
    if (owner_id == state.own_id) {
        if (state.own_pet) pet = &*state.own_pet;
    } else if (auto it = state.pets.find(owner_id); it != state.pets.end()) {
        pet = &it->second;
    }
    if (!pet) return;
    const auto want = [&](std::uint32_t skill_id, std::uint16_t slot) {
        if (skill_id == game::kEmptySkillSlot) return;
        if (const rules::SkillData* skill = rules::find_skill_data(state.player_state.skills, skill_id))
            want_status(w, *skill, kPublicStatusPrefix, slot, kLastingStatus);
    };
    want(pet->skill_a, kPetSkillASlot);
    if (pet->slot_b_unlocked & 1) want(pet->skill_b, kPetSkillBSlot);
}

// One actor record's "public/" pass.
void actor_pass(game::GameState& state, VisualState& visuals, game::FieldPlayer& actor, std::uint32_t id,
                std::uint16_t kind, float dt) {
    WantedScratch& w = visuals.scratch;
    // 1. Blows run down.
    for (skin::ActorStatus& b : actor.statuses) b.value -= dt;
    std::erase_if(actor.statuses, [](const skin::ActorStatus& b) { return b.value <= 0; });
    begin(w);
    // 2. Status effects and pet skills, while alive.
    if (actor.dead == 0) {
        for (const auto& [slot, buff] : actor.buffs)
            if (const rules::SkillData* skill = rules::find_skill_data(state.player_state.skills, buff.skill_id))
                want_status(w, *skill, kPublicStatusPrefix, slot, buff.time_left);
        if (kind == game::kKindPlayer) want_pet_skills(state, w, id);
    }
    // 3. Blows, dead or alive.
    if (state.logic) {
        const auto& bodies = state.logic->constants.blow_body_effects;
        const auto& groups = state.logic->constants.blow_effects;
        for (const skin::ActorStatus& b : actor.statuses) {
            if (b.type > kLastShownBlow) continue;
            if (!bodies[b.type].empty()) blow_key(want(w.skins, w.skin_count, bodies[b.type]).key, b.type);
            if (!groups[b.type].empty()) blow_key(want(w.effects, w.effect_count, groups[b.type], b.value).key, b.type);
        }
    }
    // 4 to 6.
    if (actor.model) apply_skins(state, *actor.model, kPublicStatusPrefix, w);
    const std::uint64_t word = actor_word(id, kind);
    auto it = visuals.actor_keyed.find(word);
    if (it == visuals.actor_keyed.end()) {
        if (w.effect_count == 0) return;
        it = visuals.actor_keyed.try_emplace(word).first;
    }
    clean_keyed(state.effects, it->second, w);
    keep_wanted(state, it->second, actor, w);
    visuals.seen_actors.push_back(word);
}

}  // namespace

void keep_status_effect(effect::EffectStore& store, KeyedEffects& keyed, std::string_view key, std::string_view name,
                        float remaining, const math::Mat4& world, math::Vec3 target_point) {
    keep_keyed(store, keyed, key, name, remaining, [&]() -> const math::Mat4& { return world; }, target_point);
}

void count_down_own_statuses(game::GameState& state, float dt) {
    auto& buffs = state.player_state.own_buffs;
    for (auto& [slot, buff] : buffs) buff.time_left -= dt;
    std::erase_if(buffs, [](const auto& entry) { return entry.second.time_left <= 0; });
}

void update_buff_icon_order(game::GameState& state, VisualState& visuals) {
    const rules::SkillTable& table = state.player_state.skills;
    for (std::size_t group = 0; group < kBuffIconGroups; ++group) {
        std::vector<std::uint32_t>& list = visuals.buff_icons[group];
        const auto wanted = [&](std::uint32_t skill_id) {
            for (const auto& [slot, buff] : state.player_state.own_buffs) {
                if (icon_group_of(slot) != group || buff.skill_id != skill_id) continue;
                if (!rules::find_skill_data(table, skill_id)) continue;
                if (group == 0 && std::ranges::any_of(buff.values, [](std::uint64_t v) {
                        return entry_kind(v) == kHiddenIconEffectKind;
                    }))
                    continue;
                return true;
            }
            return false;
        };
        std::erase_if(list, [&](std::uint32_t id) { return !wanted(id); });
        for (const auto& [slot, buff] : state.player_state.own_buffs)
            if (icon_group_of(slot) == group && wanted(buff.skill_id) && std::ranges::find(list, buff.skill_id) == list.end())
                list.push_back(buff.skill_id);
    }
}

void update_own_status_visuals(game::GameState& state, VisualState& visuals) {
    WantedScratch& w = visuals.scratch;
    begin(w);
    game::FieldPlayer& own = state.own_actor;
    if (own.dead == 0)
        for (const auto& [slot, buff] : state.player_state.own_buffs)
            if (const rules::SkillData* skill = rules::find_skill_data(state.player_state.skills, buff.skill_id))
                want_status(w, *skill, "", slot, buff.time_left);
    if (own.model) apply_skins(state, *own.model, kOwnStatusPrefix, w);
    clean_keyed(state.effects, visuals.own_keyed, w);
    keep_wanted(state, visuals.own_keyed, own, w);
}

void count_down_actor_statuses(game::GameState& state, float dt) {
    const auto run = [dt](game::FieldPlayer& actor) {
        for (auto& [slot, buff] : actor.buffs) buff.time_left -= dt;
        std::erase_if(actor.buffs, [](const auto& entry) { return entry.second.time_left <= 0; });
    };
    run(state.own_actor);
    for (auto& [id, p] : state.player_map) run(p);
    for (auto& [id, c] : state.creature_map) run(c);
}

void update_actor_status_visuals(game::GameState& state, VisualState& visuals, float dt) {
    visuals.seen_actors.clear();
    actor_pass(state, visuals, state.own_actor, state.own_id, game::kKindPlayer, dt);
    for (auto& [id, p] : state.player_map) actor_pass(state, visuals, p, id, game::kKindPlayer, dt);
    for (auto& [id, c] : state.creature_map) actor_pass(state, visuals, c, id, c.actor_kind, dt);
    // Actors that left the view take their effects with them.
    if (visuals.actor_keyed.size() == visuals.seen_actors.size()) return;
    std::ranges::sort(visuals.seen_actors);
    for (auto it = visuals.actor_keyed.begin(); it != visuals.actor_keyed.end();) {
        if (std::ranges::binary_search(visuals.seen_actors, it->first)) {
            ++it;
            continue;
        }
        stop_all(state.effects, it->second);
        it = visuals.actor_keyed.erase(it);
    }
}

}  // namespace vanto::skill
