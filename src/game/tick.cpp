#include "game/tick.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "effect/effect_update.hpp"
#include "effect/play.hpp"
#include "game/actors.hpp"
#include "game/auto_attack.hpp"
#include "game/auto_potion.hpp"
#include "game/damage_numbers.hpp"
#include "game/ground_items.hpp"
#include "game/map_sound.hpp"
#include "game/movement.hpp"
#include "game/own_status.hpp"
#include "game/previews.hpp"
#include "game/riding.hpp"
#include "game/sinks.hpp"
#include "game/sound_listener.hpp"
#include "game/state_lookups.hpp"
#include "game/step.hpp"
#include "game/strike.hpp"
#include "land/navi.hpp"
#include "net/wire.hpp"
#include "render/camera.hpp"
#include "skin/actor.hpp"
#include "skin/anim.hpp"

namespace vanto::game {

bool request_expired(const RequestClock& start, platform::SteadyClock::time_point now, std::uint32_t seconds) {
    if (!start) return false;
    const auto elapsed = now > *start ? now - *start : platform::SteadyClock::duration::zero();
    return elapsed > std::chrono::seconds(seconds);
}

namespace tick_detail {

// Status and buff kinds of the speed factor (statuses 1, 3 and 5 add their
// value, 4 changes nothing).
constexpr std::uint32_t kStatusHeld = 2;
constexpr std::uint32_t kBuffSpeed = 14;
constexpr std::uint32_t kBuffHeld = 26;


void stat_timeout(GameState& state, float dt) {
    StatRequest& r = state.tick.stat_request;
    if (r.pending != 1) return;
    r.elapsed += dt;
    if (r.elapsed > kStatRequestTimeout) {
        r.pending = 0;
        r.points = {};
        ++r.settled;
        push_notice(state.player_state.notices, std::nullopt, kStatTimeoutText, true);
    }
}

void option_sync(GameState& state, net::NetSession& session) {
    TickState& t = state.tick;
    if (!net::field_open(session)) return;
    if (state.last_option_sent != 2 && state.last_option_sent == t.option_flag) return;
    net::MessageBuilder b(kOptionSyncType, net::kHeaderSize + 4);
    b.u32(net::kHeaderSize, t.option_flag);
    net::send_field(session, b.view());
    state.last_option_sent = t.option_flag;
}

void map_effects(GameState& state) {
    TickState& t = state.tick;
    float range2 = kUnlimitedEffectRange2;
    if (t.view_mode != kViewModeUnlimited && t.view_distance > 0.0f) range2 = t.view_distance * t.view_distance;
    const math::Vec3 own = state.own_actor.position;
    for (MapEffect& e : t.map_effects) {
        const float dx = e.world.m[3][0] - own.x;
        const float dz = e.world.m[3][2] - own.z;
        const float d2 = dx * dx + dz * dz;
        if (d2 > range2) {
            if (e.running) effect::remove_effects_of(state.effects, *e.running);
            e.running.reset();
            continue;
        }
        if (e.running && effect::find_instance(state.effects.instances, *e.running)) continue;
        const effect::SpawnResult r = effect::spawn_effect(state.effects, e.name, e.world, std::nullopt);
        if (r.started) e.running = r.id;
        else e.running.reset();
    }
}

// Hits fall when their source's animation has advanced by their delay; a
// source that is gone or dead drops them.
void delayed_hits(GameState& state, float dt) {
    TickState& t = state.tick;
    if (t.delayed_hits.empty()) return;
    t.due_hits.clear();
    std::erase_if(t.delayed_hits, [&](DelayedHit& h) {
        const FieldPlayer* src = find_actor(state, h.source_id, h.source_kind);
        if (!src || src->dead) return true;
        h.delay -= skin::scale_animation_step(*src, dt);
        if (h.delay > 0.0f) return false;
        t.due_hits.push_back(std::move(h));
        return true;
    });
    if (DelayedHits* hits = state.services.find<DelayedHits>())
        for (const DelayedHit& h : t.due_hits) hits->apply_delayed_hit(state, h);
    t.due_hits.clear();
}

// The current map's navigation mesh as the walkers' ground: each step of a
// walk lands on its cell's plane and notes the cell.
class NavigationGround final : public skin::GroundQuery {
public:
    explicit NavigationGround(const land::NavigationMesh& mesh) : mesh_(mesh) {}
    std::optional<skin::GroundHit> ground_under(math::Vec3 p) const override {
        const auto hit = land::navmesh_ground_height(mesh_, p.x, p.y, p.z);
        if (!hit) return std::nullopt;
        return skin::GroundHit{hit->y, hit->cell};
    }

private:
    const land::NavigationMesh& mesh_;
};

void actor_motion(GameState& state, float dt) {
    std::optional<NavigationGround> nav;
    if (state.map.navigation_mesh) nav.emplace(*state.map.navigation_mesh);
    const skin::GroundQuery* ground = nav ? &*nav : nullptr;
    FieldPlayer& own = state.own_actor;
    own.speed_factor = own_speed_factor(state);
    if (!own.path.empty() && own_character_immobilized(state)) {
        own.path.clear();
        state.move_target.active = 0;
    }
    skin::update_actor_motion(own, state.skin_index, ground, dt);
    if (own.path.empty()) state.move_target.active = 0;
    for (auto& [id, c] : state.creature_map) {
        if (c.actor_kind == kKindMonster) c.speed_factor = creature_speed_factor(c);
        skin::update_actor_motion(c, state.skin_index, ground, dt);
    }
    for (auto& [id, p] : state.player_map) {
        p.speed_factor = player_speed_factor(state, p);
        skin::update_actor_motion(p, state.skin_index, ground, dt);
    }
}

void damage_numbers(GameState& state, float dt, std::int32_t width, std::int32_t height) {
    if (state.damage_numbers.entries.empty()) return;
    render::CameraInputs in;
    in.position = state.own_actor.position;
    in.display_offset = state.own_actor.display_offset;
    in.yaw = state.camera_yaw;
    in.pitch = state.camera_pitch;
    in.distance = state.camera_distance;
    const math::Mat4 vp = render::camera_view_projection(in, static_cast<std::uint32_t>(std::max(width, 0)),
                                                         static_cast<std::uint32_t>(std::max(height, 0)));
    advance_damage_numbers(state.damage_numbers, vp, width, height, dt);
}
}  // namespace tick_detail

std::vector<MapEffect> map_effects_of(const land::LoadedMap& map) {
    std::vector<MapEffect> out;
    out.reserve(map.effects.size());
    for (const land::PlacedEffect& e : map.effects) out.push_back({e.effect_file_name, e.transform, std::nullopt});
    return out;
}


float creature_speed_factor(const FieldPlayer& actor) {
    float bonus = 0.0f;
    float base = 1.0f;
    for (const auto& [slot, buff] : actor.buffs)
        for (const auto& [kind, value] : buff.effects) {
            if (kind == tick_detail::kBuffSpeed) bonus += value;
            else if (kind == tick_detail::kBuffHeld) base = 0.0f;
        }
    for (const skin::ActorStatus& s : actor.statuses) {
        if (s.type == tick_detail::kStatusHeld) base = 0.0f;
        else if (s.type == 1 || s.type == 3 || s.type == 5) base += s.value;
    }
    return std::max(bonus + base, 0.0f);
}

void tick_game_state(GameState& state, net::NetSession& session, float dt, std::int32_t view_width,
                     std::int32_t view_height) {
    using namespace tick_detail;
    TickState& t = state.tick;
    t.view_width = view_width;
    t.view_height = view_height;
    // 1.
    count_down(t.char_window_cooldown, dt);
    // 2: the equipment-slot layout flags join with the character window.
    // 3. Stat-point request time-out.
    stat_timeout(state, dt);
    // 4. Preview models.
    update_previews(state, session, dt, view_width, view_height);
    // 5. Option sync.
    option_sync(state, session);
    // 6.
    state.clock_a += dt;
    // 7 and 8. The crafting task's timer, then the amount clamp.
    if (CraftingStep* craft = state.services.find<CraftingStep>()) {
        craft->run_crafting_timer(state, dt);
        craft->run_crafting_clamp(state);
    }
    // 9.
    for (float& c : t.gear_cooldowns) count_down(c, dt);
    // 10.
    if (t.banner_flag) {
        t.banner_elapsed += dt;
        if (t.banner_elapsed >= kBannerFlagLife) t.banner_flag = 0;
    }
    // 11 to 13. Duel countdown, trade status and answer wait.
    if (TradeDuelStep* trade = state.services.find<TradeDuelStep>()) trade->run_trade_duel_step(state, session, dt);
    // 14. NPC talk: the approach, the conversation's opening and walking away.
    if (NpcDialogueStep* talk = state.services.find<NpcDialogueStep>()) talk->run_npc_dialogue_step(state, session);
    // 15.
    t.clock_b += dt;
    // 16. Placed map effects by distance.
    map_effects(state);
    // 17.
    t.map_time += dt;
    if (t.map_move_wait) {
        t.map_move_wait_elapsed += dt;
        if (t.map_move_wait_elapsed > kMapMoveWaitTimeout) t.map_move_wait = 0;
    }
    if (t.party_request_wait) t.party_request_wait_elapsed += dt;
    // 18. The NPC shop.
    if (NpcShopStep* shop = state.services.find<NpcShopStep>()) shop->run_npc_shop_step(state, session, dt);
    // 19. Target marker.
    update_target_marker(state);
    // 20. Movement by direction keys.
    update_key_move(state, session, dt);
    // 21. Equipment sums.
    if (EquipmentBonuses* bonuses = state.services.find<EquipmentBonuses>()) bonuses->sum_equipment_bonuses(state);
    // 22. The skills.
    if (SkillStep* skills = state.services.find<SkillStep>()) skills->run_skill_step(state, session, dt);
    // 23.
    count_down(t.attack_cooldown, dt);
    // 24. Auto-attack.
    update_auto_attack(state, session, dt);
    // 25. Ammunition.
    reload_ammunition(state, session, false);
    // 26 and 27. Pick-ups asked for, and the walk to one.
    expire_pending_pickups(state, session.clock->now());
    walk_to_pickup(state, session);
    // 28. The own model, once after the worn items changed here; the new
    // figure's bone tree starts unscaled and unsampled.
    if (state.model_dirty) {
        state.model_dirty = 0;
        rebuild_player_model(state);
        if (state.own_actor.model)
            if (FigureNodeReset* reset = state.services.find<FigureNodeReset>())
                reset->reset_node_tree(*state.own_actor.model);
    }
    // 29. Item markers and coin models.
    sync_ground_objects(state);
    // 30. Delayed hits.
    delayed_hits(state, dt);
    // 31. Effects.
    effect::update_effects(state.effects, dt);
    // 32. Actor motion.
    actor_motion(state, dt);
    // 33. Strikes.
    run_strikes(state, dt);
    // 34. Animated decorations. They play nothing on their clips' events, so
    // the events are taken every frame: none waits to fill the model's queue.
    for (LandSkinObject& o : state.land_skin_objects) {
        skin::advance_character_animation(o.model, dt);
        skin::take_fired_events(o.model);
    }
    // 35. The own pet.
    if (PetStep* pet = state.services.find<PetStep>()) pet->run_pet_step(state, session, dt);
    // 36. Own summons.
    if (OwnSummonStep* summons = state.services.find<OwnSummonStep>()) summons->run_own_summon_step(state, session, dt);
    // 37. Sound: the listener, the actors' queued sounds, the map's emitters
    // and the effect music (after the quest-item effect's time is counted).
    place_sound_listener(state);
    play_queued_sounds(state);
    update_map_sounds(state, dt);
    if (QuestItemClock* quest_item = state.services.find<QuestItemClock>()) quest_item->age_quest_item_effect(state, dt);
    update_effect_music(state);
    // 38. Damage numbers.
    damage_numbers(state, dt, view_width, view_height);
}

}  // namespace vanto::game
