#include "skill/skillui/touch.hpp"

#include <algorithm>
#include <cmath>

#include "game/actors.hpp"
#include "game/game_state.hpp"
#include "game/name_plates.hpp"
#include "game/world_input.hpp"
#include "render/camera.hpp"
#include "skill/game_skill.hpp"
#include "skill/skillui/touch_hud.hpp"

namespace vanto::skill {

namespace touch_detail {

using Box = game::ActorBox;
using game::actor_box;
using game::pick_reach;
using game::ray_entry;

std::uint32_t view_size(std::int32_t v) { return static_cast<std::uint32_t>(std::max(v, 1)); }

}  // namespace touch_detail

std::optional<PickedActor> pick_actor_at(const game::GameState& state, std::int32_t x, std::int32_t y,
                                         std::int32_t width, std::int32_t height, bool filter_by_side,
                                         std::uint32_t side, bool include_own, PickRoom& room) {
    using namespace touch_detail;
    room.ray_hits.clear();
    room.screen_hits.clear();
    const render::CameraInputs cam = game::game_camera_inputs(state);
    const land::PickRay ray = game::camera_pick_ray(state, x, y, width, height);
    const math::Mat4 m = render::camera_view_projection(cam, view_size(width), view_size(height));
    const float fw = static_cast<float>(view_size(width)), fh = static_cast<float>(view_size(height));
    const float reach = pick_reach(state);
    const float tolerance = std::max(fh / kPickToleranceLines, 1.0f) * kPickTolerance;
    const float px = static_cast<float>(x), py = static_cast<float>(y);

    const auto consider = [&](PickedActor who, const Box& box) {
        if (const auto entry = ray_entry(ray, box)) {
            if (*entry <= reach)
                room.ray_hits.push_back({*entry, static_cast<std::uint32_t>(room.ray_hits.size()), who});
            return;  // a hit beyond the reach is not tried on the screen
        }
        const math::Vec3 c = (box.lo + box.hi) * 0.5f;
        const float dx = c.x - ray.origin.x, dy = c.y - ray.origin.y, dz = c.z - ray.origin.z;
        if (std::sqrt(dx * dx + dy * dy + dz * dz) > reach) return;
        if (const auto score = game::screen_pick_score(box, m, fw, fh, px, py, tolerance))
            room.screen_hits.push_back({*score, static_cast<std::uint32_t>(room.screen_hits.size()), who});
    };
    for (const auto& [key, c] : state.creature_map) {
        if (c.actor_kind == game::kKindSummon || c.dead || c.map_flag != 0 || c.exemption_2 != 0) continue;
        if (auto b = actor_box(c)) consider({key, c.actor_kind}, *b);
    }
    for (const auto& [id, p] : state.player_map) {
        if (p.dead || p.map_flag != 0) continue;
        if (auto b = actor_box(p)) consider({id, game::kKindPlayer}, *b);
    }
    if (include_own && !state.own_actor.dead)
        if (auto b = actor_box(state.own_actor)) consider({state.own_id, game::kKindPlayer}, *b);

    // Sorted in place (a stable sort would ask for a buffer every frame).
    const auto by_score = [](const PickRoom::Scored& a, const PickRoom::Scored& b) {
        return a.score < b.score || (a.score == b.score && a.order < b.order);
    };
    std::sort(room.ray_hits.begin(), room.ray_hits.end(), by_score);
    std::sort(room.screen_hits.begin(), room.screen_hits.end(), by_score);
    for (const auto* list : {&room.ray_hits, &room.screen_hits})
        for (const PickRoom::Scored& s : *list)
            if (!filter_by_side || game::target_interaction_state(state, s.actor.id, s.actor.kind, side))
                return s.actor;
    return std::nullopt;
}

void handle_world_tap(SkillState& skills, game::GameState& state, net::NetSession& session, std::int32_t x,
                      std::int32_t y, std::int32_t width, std::int32_t height, PickRoom& room) {
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    // The change-target button of the touch HUD, where the player's layout puts it.
    if (state.settings.touch_layout && width > 0 && height > 0) {
        const hud::RoundButton b = change_target_button(&state.settings.hud_layout, static_cast<std::uint32_t>(width),
                                                        static_cast<std::uint32_t>(height));
        const float dx = fx - b.centre.x, dy = fy - b.centre.y;
        if (dx * dx + dy * dy <= b.radius * b.radius) {
            change_target(state, session);
            return;
        }
    }
    // 1. Another player's store sign.
    if (const TapStoreSigns* signs_owner = state.services.find<TapStoreSigns>()) {
        const auto signs = signs_owner->store_signs(state);
        for (auto it = signs.rbegin(); it != signs.rend(); ++it)
            if (it->owner != state.own_id && it->rect.contains(fx, fy)) {
                if (auto* stores = state.services.find<game::PersonalStores>())
                    stores->visit_store(state, session, it->owner);
                return;
            }
    }
    // 2. An actor's label.
    std::optional<PickedActor> chosen;
    if (const TapActorLabels* labels_owner = state.services.find<TapActorLabels>()) {
        const auto labels = labels_owner->actor_labels(state);
        for (auto it = labels.rbegin(); it != labels.rend() && !chosen; ++it) {
            if (!it->rect.contains(fx, fy)) continue;
            const game::FieldPlayer* a = game::find_actor(state, it->id, it->kind);
            if (a && !a->dead) chosen = PickedActor{it->id, it->kind};
        }
    }
    if (!chosen) {
        // 3. Something on the ground.
        if (auto item = game::pick_ground_item_at(state, x, y, width, height)) {
            game::cancel_attack(state, session);
            skills.approach.tag = kApproachNone;
            state.queued_skill_cast = 2;
            game::pick_up_ground_item(state, session, *item);
            return;
        }
        // 4. The actor under the finger.
        chosen = pick_actor_at(state, x, y, width, height, false, 0, false, room);
        if (!chosen) return;
    }
    // 5.
    const game::FieldPlayer* a = game::find_actor(state, chosen->id, chosen->kind);
    if (!a || a->dead) return;
    const bool second = skills.remembered.valid && skills.remembered.id == chosen->id &&
                        skills.remembered.kind == chosen->kind;
    skills.remembered = {true, chosen->id, chosen->kind};
    // A tap selects what it chose: the target panel shows it as a click would.
    game::set_current_target(state, game::ActorRef{chosen->id, chosen->kind});
    // 6.
    const bool enemy = game::target_interaction_state(state, chosen->id, chosen->kind, game::kSideHostile);
    if (chosen->kind == game::kKindNpc) {
        game::talk_to_actor(state, session, chosen->id, chosen->kind);
    } else if (chosen->kind == game::kKindPlayer) {
        // The touch HUD's "Force PK" makes any tapped player a target to attack.
        const PlayerAttackSwitch* attack_switch = state.services.find<PlayerAttackSwitch>();
        const bool switch_on =
            skills.ui.force_pk != 0 || (attack_switch && attack_switch->player_attack_switch(state));
        if (switch_on || (second && enemy)) game::set_attack_target(state, session, chosen->id, chosen->kind);
    } else if (second && enemy) {
        game::set_attack_target(state, session, chosen->id, chosen->kind);
    }
}

}  // namespace vanto::skill
