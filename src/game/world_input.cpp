#include "game/world_input.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

#include "game/actors.hpp"
#include "game/game_state.hpp"
#include "game/ground_items.hpp"
#include "game/movement.hpp"
#include "game/step.hpp"
#include "game/tick.hpp"
#include "land/navi.hpp"
#include "render/camera_ray.hpp"
#include "rules/items.hpp"
#include "rules/skills.hpp"
#include "platform/stable_sort.hpp"

namespace vanto::game {

namespace world_input_detail {

std::uint32_t view_size(std::int32_t v) { return static_cast<std::uint32_t>(std::max(v, 0)); }

float distance(math::Vec3 a, math::Vec3 b) { return math::length(a - b); }

land::GroundView ground_view(const GameState& state) {
    land::GroundView v;
    v.navigation_mesh = state.map.navigation_mesh ? &*state.map.navigation_mesh : nullptr;
    v.land_mesh = state.map.static_mesh ? &*state.map.static_mesh : nullptr;
    v.own_position = state.own_actor.position;
    v.own_cell = state.own_actor.nav_cell;
    return v;
}

std::optional<math::Vec3> ground_point(const GameState& state, std::int32_t x, std::int32_t y, std::int32_t w,
                                       std::int32_t h) {
    return land::pick_navmesh_point(ground_view(state), camera_pick_ray(state, x, y, w, h));
}

bool is_own(const GameState& state, ActorRef a) { return a.kind == kKindPlayer && a.id == state.own_id; }

bool trade_or_dialog_open(const GameState& state) {
    return state.tick.trade.active != 0 || request_dialog_open(state);
}

bool cooling_down(const GameState& state) {
    const SkillUse* skills = state.services.find<SkillUse>();
    return skills && skills->selected_skill_cooling_down(state);
}


// The filter of the selected skill: by its side when the skill is known; the
// own character only for skills not used on enemies.
PickFilter selected_skill_filter(const GameState& state) {
    const rules::SkillData* skill =
        rules::find_skill_data(state.player_state.skills, state.player_state.selected_skill);
    if (!skill) return {};
    return {true, skill->target_side, skill->target_side != kSideHostile};
}

// --- The built-in pickers -------------------------------------------------------

struct Candidate {
    ActorRef ref;
    ActorBox box;
};
struct Scored {
    float score = 0;
    ActorRef ref;
};

}  // namespace world_input_detail

float pick_reach(const GameState& state) {
    const TickState& t = state.tick;
    float u = kPickReachNear;
    if (t.view_mode == kViewModeUnlimited) u = kPickReachFar;
    else if (t.view_distance > 0.0f) u = t.view_distance - kPickReachSlack;
    return u + kPickReachSlack;
}

std::optional<ActorBox> actor_box(const FieldPlayer& a) {
    if (!a.model || !a.model->character) return std::nullopt;
    const auto& rec = *a.model->character;
    const float s = a.model->scale * (a.model_scale > 0.0f ? a.model_scale : 1.0f);
    const math::Vec3 p = a.position;
    ActorBox b{{p.x + rec.box_min[0] * s, p.y + rec.box_min[1] * s, p.z + rec.box_min[2] * s},
               {p.x + rec.box_max[0] * s, p.y + rec.box_max[1] * s, p.z + rec.box_max[2] * s}};
    for (int k = 0; k < 3; ++k) {
        float& lo = k == 0 ? b.lo.x : k == 1 ? b.lo.y : b.lo.z;
        float& hi = k == 0 ? b.hi.x : k == 1 ? b.hi.y : b.hi.z;
        if (lo > hi) std::swap(lo, hi);
    }
    return b;
}

std::optional<float> ray_entry(const land::PickRay& ray, const ActorBox& b) {
    float entry = 0.0f;
    float exit = std::numeric_limits<float>::infinity();
    const float o[3] = {ray.origin.x, ray.origin.y, ray.origin.z};
    const float d[3] = {ray.direction.x, ray.direction.y, ray.direction.z};
    const float lo[3] = {b.lo.x, b.lo.y, b.lo.z};
    const float hi[3] = {b.hi.x, b.hi.y, b.hi.z};
    for (int k = 0; k < 3; ++k) {
        if (std::fabs(d[k]) < 1e-8f) {
            if (o[k] < lo[k] || o[k] > hi[k]) return std::nullopt;
            continue;
        }
        float t0 = (lo[k] - o[k]) / d[k];
        float t1 = (hi[k] - o[k]) / d[k];
        if (t0 > t1) std::swap(t0, t1);
        entry = std::max(entry, t0);
        exit = std::min(exit, t1);
    }
    if (!(entry <= exit)) return std::nullopt;
    return entry;
}

std::optional<float> screen_pick_score(const ActorBox& box, const math::Mat4& view_projection, float width,
                                       float height, float x, float y, float tolerance) {
    const math::Mat4& m = view_projection;
    const auto row_times = [&m](float v, int row) {
        return math::Vec4{v * m.m[row][0], v * m.m[row][1], v * m.m[row][2], v * m.m[row][3]};
    };
    float left = std::numeric_limits<float>::infinity(), right = -left, top = left, bottom = -left;
    // The corners' projections are sums of one row product per axis: six
    // products per box instead of eight whole transforms, summed in the
    // order math::transform sums them.
    const std::array<math::Vec4, 2> ax{row_times(box.lo.x, 0), row_times(box.hi.x, 0)};
    const std::array<math::Vec4, 2> ay{row_times(box.lo.y, 1), row_times(box.hi.y, 1)};
    const std::array<math::Vec4, 2> az{row_times(box.lo.z, 2), row_times(box.hi.z, 2)};
    for (int k = 0; k < 8; ++k) {
        const math::Vec4& a = ax[k & 1];
        const math::Vec4& b = ay[(k >> 1) & 1];
        const math::Vec4& c = az[(k >> 2) & 1];
        const math::Vec4 p{a.x + b.x + c.x + m.m[3][0], a.y + b.y + c.y + m.m[3][1], a.z + b.z + c.z + m.m[3][2],
                           a.w + b.w + c.w + m.m[3][3]};
        if (p.w <= kPickMinW) return std::nullopt;  // partly behind the camera
        const float sx = width * (0.5f + 0.5f * p.x / p.w);
        const float sy = height * (0.5f - 0.5f * p.y / p.w);
        left = std::min(left, sx);
        right = std::max(right, sx);
        top = std::min(top, sy);
        bottom = std::max(bottom, sy);
    }
    const float gx = x < left ? left - x : x > right ? x - right : 0.0f;
    const float gy = y < top ? top - y : y > bottom ? y - bottom : 0.0f;
    const float gap = std::sqrt(gx * gx + gy * gy);
    if (!(gap <= tolerance)) return std::nullopt;
    const float cx = (left + right) * 0.5f - x, cy = (top + bottom) * 0.5f - y;
    return std::sqrt(cx * cx + cy * cy) + kPickScoreGapWeight * gap;
}

render::CameraInputs game_camera_inputs(const GameState& state) {
    render::CameraInputs in;
    in.position = state.own_actor.position;
    in.display_offset = state.own_actor.display_offset;
    in.yaw = state.camera_yaw;
    in.pitch = state.camera_pitch;
    in.distance = state.camera_distance;
    // Setting the hunt radius, the player sees the whole hunt area from above.
    in.overview_mode = state.auto_hunt.window_open ? 1 : 0;
    in.overview_active = state.auto_hunt.radius_popup_open ? 1 : 0;
    in.overview_count = state.settings.auto_hunt.settings.radius;
    if (state.map.navigation_mesh) {
        const land::NavigationMesh* nav = &*state.map.navigation_mesh;
        in.ground_height = [nav](math::Vec3 p) -> std::optional<float> {
            return land::query_ground_height(*nav, p.x, p.y, p.z);
        };
    }
    return in;
}

land::PickRay camera_pick_ray(const GameState& state, std::int32_t x, std::int32_t y, std::int32_t width,
                              std::int32_t height) {
    using world_input_detail::view_size;
    return render::camera_pick_ray(game_camera_inputs(state), x, y, view_size(width), view_size(height));
}

std::optional<ActorRef> pick_actor_by_boxes(const GameState& state, std::int32_t x, std::int32_t y,
                                            std::int32_t width, std::int32_t height, const PickFilter& filter) {
    using namespace world_input_detail;
    std::vector<Candidate> candidates;
    for (const auto& [key, c] : state.creature_map) {
        if (c.actor_kind == kKindSummon || c.dead) continue;
        if (auto b = actor_box(c)) candidates.push_back({{key, c.actor_kind}, *b});
    }
    for (const auto& [id, p] : state.player_map) {
        if (p.dead) continue;
        if (auto b = actor_box(p)) candidates.push_back({{id, kKindPlayer}, *b});
    }
    if (filter.include_own && !state.own_actor.dead)
        if (auto b = actor_box(state.own_actor)) candidates.push_back({{state.own_id, kKindPlayer}, *b});
    if (candidates.empty()) return std::nullopt;

    const render::CameraInputs cam = game_camera_inputs(state);
    const land::PickRay ray = render::camera_pick_ray(cam, x, y, view_size(width), view_size(height));
    const math::Mat4 m = render::camera_view_projection(cam, view_size(width), view_size(height));
    const float fw = static_cast<float>(std::max(width, 1));
    const float fh = static_cast<float>(std::max(height, 1));
    const float reach = pick_reach(state);
    const float tolerance = std::max(fh / 720.0f, 1.0f) * kActorPickTolerance;
    const float px = static_cast<float>(x), py = static_cast<float>(y);

    std::vector<Scored> ray_hits, screen_hits;
    for (const Candidate& c : candidates) {
        if (const auto entry = ray_entry(ray, c.box)) {
            if (*entry <= reach) ray_hits.push_back({*entry, c.ref});
            continue;  // a hit beyond the reach is not tried on the screen
        }
        const math::Vec3 centre = (c.box.lo + c.box.hi) * 0.5f;
        if (distance(centre, ray.origin) > reach) continue;
        if (const auto score = screen_pick_score(c.box, m, fw, fh, px, py, tolerance))
            screen_hits.push_back({*score, c.ref});
    }
    const auto by_score = [](const Scored& a, const Scored& b) { return a.score < b.score; };
    platform::stable_sort(ray_hits.begin(), ray_hits.end(), by_score);
    platform::stable_sort(screen_hits.begin(), screen_hits.end(), by_score);
    for (const auto* list : {&ray_hits, &screen_hits})
        for (const Scored& s : *list)
            if (!filter.by_side || target_interaction_state(state, s.ref.id, s.ref.kind, filter.side)) return s.ref;
    return std::nullopt;
}

std::optional<std::uint32_t> pick_ground_drop_near(const GameState& state, std::int32_t x, std::int32_t y,
                                                   std::int32_t width, std::int32_t height) {
    using world_input_detail::view_size;
    const Inventory& inv = state.inventory;
    if (inv.ground_items.empty() && inv.ground_money.empty()) return std::nullopt;
    const math::Mat4 m =
        render::camera_view_projection(game_camera_inputs(state), view_size(width), view_size(height));
    const float fw = static_cast<float>(std::max(width, 1));
    const float fh = static_cast<float>(std::max(height, 1));
    std::optional<std::uint32_t> pick;
    float best = 0;
    const auto consider = [&](std::uint32_t id, math::Vec3 at) {
        const math::Vec4 p = math::transform({at.x, at.y, at.z, 1.0f}, m);
        if (p.w <= 0.001f) return;
        const float dx = fw * (0.5f + 0.5f * p.x / p.w) - static_cast<float>(x);
        const float dy = fh * (0.5f - 0.5f * p.y / p.w) - static_cast<float>(y);
        const float d2 = dx * dx + dy * dy;
        if (!(d2 < kDropPickRadius2)) return;
        if (!pick || d2 < best) {
            pick = id;
            best = d2;
        }
    };
    // Items first: a heap at the same distance does not displace an item.
    for (const auto& [id, item] : inv.ground_items) consider(id, item.position);
    for (const auto& [id, heap] : inv.ground_money) consider(id | kMoneyTarget, heap.position);
    return pick;
}

std::optional<ActorRef> pick_actor_at(const GameState& state, std::int32_t x, std::int32_t y, std::int32_t width,
                                      std::int32_t height, const PickFilter& filter) {
    if (const WorldPicker* p = state.services.find<WorldPicker>()) return p->pick_actor_at(state, x, y, width, height, filter);
    return pick_actor_by_boxes(state, x, y, width, height, filter);
}
std::optional<std::uint32_t> pick_ground_item_at(const GameState& state, std::int32_t x, std::int32_t y,
                                                 std::int32_t width, std::int32_t height) {
    if (const WorldPicker* p = state.services.find<WorldPicker>()) return p->pick_ground_item_at(state, x, y, width, height);
    return pick_ground_drop_near(state, x, y, width, height);
}

void set_current_target(GameState& state, std::optional<ActorRef> pick) {
    InputState::Selected& sel = state.input.selected_target;
    if (!pick) {
        sel = {};
        return;
    }
    const FieldPlayer* a = find_actor(state, pick->id, pick->kind);
    sel = {a && !a->dead ? 1u : 0u, pick->id, pick->kind};
}

void pick_up_ground_item(GameState& state, net::NetSession& session, std::uint32_t id) {
    Inventory& inv = state.inventory;
    std::optional<math::Vec3> at;
    if (id & kMoneyTarget) {
        const std::uint32_t key = id & ~kMoneyTarget;
        if (inv.pending_money_pickups.contains(key)) return;
        if (auto it = inv.ground_money.find(key); it != inv.ground_money.end()) at = it->second.position;
    } else {
        if (inv.pending_item_pickups.contains(id)) return;
        if (auto it = inv.ground_items.find(id); it != inv.ground_items.end()) at = it->second.position;
    }
    if (!at) return;
    FieldPlayer& own = state.own_actor;
    const float reach = static_cast<float>(own.body_radius) + static_cast<float>(kPickupReach);
    if (world_input_detail::distance(own.position, *at) > reach) {
        inv.pickup_walk = true;
        inv.pickup_target = id;
        math::Vec3 goal = *at;
        request_move_to_point(state, session, goal);
        return;
    }
    inv.pickup_walk = false;
    if (!own.path.empty()) {
        own.path.clear();
        state.move_target.active = 0;
        if (!state.offline) send_move_request(session, own_move_flags(state), own.position, own.position);
    }
    pick_up_item(state, session, id);
}

void reset_own_pending_action(GameState& state, net::NetSession& session) {
    cancel_attack(state, session);
    state.queued_skill_cast = 2;
    state.inventory.pickup_walk = false;
    if (state.settings.touch_layout) stop_local_move(state, session);
}

void talk_to_actor(GameState& state, net::NetSession& session, std::uint32_t id, std::uint16_t kind) {
    using namespace world_input_detail;
    if (kind != kKindNpc && kind != kKindMonster) return;
    const FieldPlayer* actor = find_actor(state, id, kind);
    if (kind == kKindMonster) {
        const rules::CrowData* crow = actor ? rules::find_crow_data(state.crow_table, actor->class_id) : nullptr;
        if (!crow || crow->talk_class == 0) return;
    }
    if (state.own_actor.dead || trade_or_dialog_open(state)) return;
    reset_own_pending_action(state, session);
    if (ShopApproach* shop = state.services.find<ShopApproach>()) shop->drop_shop_approach(state);
    state.input.interaction_target = {1, id, kind};
    if (actor) {
        const FieldPlayer& own = state.own_actor;
        const auto r = static_cast<std::uint16_t>(actor->body_radius + own.body_radius + kTalkReach);
        const float rf = static_cast<float>(r);
        if (distance(own.position, actor->position) > rf + kTalkSlack) {
            const math::Vec3 target = actor->position;
            float dx = own.position.x - target.x, dz = own.position.z - target.z;
            const float len = std::max(std::sqrt(dx * dx + dz * dz), 0.001f);
            dx /= len;
            dz /= len;
            math::Vec3 goal{target.x + dx * rf, target.y, target.z + dz * rf};
            request_move_to_point(state, session, goal);
            if (state.own_actor.path.empty()) {
                math::Vec3 at = target;
                request_move_to_point(state, session, at);
            }
        }
    }
    if (NpcTalk* talk = state.services.find<NpcTalk>()) talk->run_npc_talk_action(state, session);
}

void loot_nearest_item(GameState& state, net::NetSession& session) {
    if (own_character_busy(state)) return;
    const Inventory& inv = state.inventory;
    const math::Vec3 own = state.own_actor.position;
    const bool skip_boxes = state.destiny_box_pickup == 0;
    struct Best {
        std::uint32_t id = 0;
        float distance = 0;
    };
    // The smallest distance within reach; on equal distances the smaller id.
    const auto better = [](const std::optional<Best>& best, std::uint32_t id, float d) {
        return !best || d < best->distance || (d == best->distance && id < best->id);
    };
    std::optional<Best> item;
    for (const auto& [id, drop] : inv.ground_items) {
        if (inv.pending_item_pickups.contains(id)) continue;
        if (skip_boxes && state.logic) {
            const rules::ItemData* data = rules::find_item_data(state.logic->items, drop.item_id);
            if (data && data->item_type == kLootDestinyBoxType) continue;
        }
        const float d = world_input_detail::distance(own, drop.position);
        if (d <= kLootReach && better(item, id, d)) item = Best{id, d};
    }
    std::optional<Best> money;
    for (const auto& [key, heap] : inv.ground_money) {
        if (inv.pending_money_pickups.contains(key)) continue;
        const float d = world_input_detail::distance(own, heap.position);
        if (d <= kLootReach && better(money, key | kMoneyTarget, d)) money = Best{key | kMoneyTarget, d};
    }
    std::optional<std::uint32_t> pick;
    if (money && (!item || money->distance < item->distance))
        pick = money->id;
    else if (item)
        pick = item->id;
    if (!pick) return;
    cancel_attack(state, session);
    state.queued_skill_cast = 2;
    pick_up_ground_item(state, session, *pick);
}

namespace world_input_detail {

void right_button(GameState& state, net::NetSession& session, const ui::FrameInput& in, std::int32_t w,
                  std::int32_t h, bool took) {
    InputState& s = state.input;
    const bool touch = state.settings.touch_layout;
    if (ui::button_pressed(in.right)) {
        s.right_press = {!touch && !took ? 1u : 0u, in.cursor[0], in.cursor[1]};
        if (took) return;
    }
    if (ui::button_down(in.right) && !touch && s.right_press.on && in.cursor[0] >= 0 && !ui::button_down(in.middle)) {
        const PickFilter filter = selected_skill_filter(state);
        const std::int32_t x = in.cursor[0], y = in.cursor[1];
        if (auto picked = pick_actor_at(state, x, y, w, h, filter)) {
            const FieldPlayer* a = find_actor(state, picked->id, picked->kind);
            const auto& sel = s.selected_target;
            const bool selected = (sel.flags & 1) != 0 && sel.id == picked->id && sel.kind == picked->kind;
            if (!is_own(state, *picked) && a && !a->dead && !selected) {
                s.selected_target = {1, picked->id, picked->kind};
                if (state.queued_skill_cast != 2 && !(s.queued_skill_target == *picked)) state.queued_skill_cast = 2;
            }
        }
        if (state.own_actor.motion_time <= 0.0f && state.queued_skill_cast == 2 && !cooling_down(state)) {
            if (auto picked = pick_actor_at(state, x, y, w, h, filter)) {
                set_current_target(state, picked);
                try_use_skill(state, session, *picked, std::nullopt);
            } else {
                const auto& sel = s.selected_target;
                try_use_skill(state, session, {sel.id, sel.kind}, ground_point(state, x, y, w, h));
            }
        }
    }
    if (ui::button_released(in.right)) s.right_press.on = 0;
}

// The left press or a hold move on the ground walks there.
void walk_to_cursor(GameState& state, net::NetSession& session, const ui::FrameInput& in, std::int32_t w,
                    std::int32_t h) {
    if (auto at = ground_point(state, in.cursor[0], in.cursor[1], w, h)) order_move_to(state, session, *at);
}

void left_button(GameState& state, net::NetSession& session, const ui::FrameInput& in, std::int32_t w,
                 std::int32_t h, bool took) {
    InputState& s = state.input;
    const FieldPlayer& own = state.own_actor;
    s.hold_timer += in.frame_time;
    const bool hold_due = ui::button_held(in.left) && s.hold_timer > kHoldMoveInterval && !s.left_press_used;
    const bool press = ui::button_pressed(in.left);
    if (press) s.left_press_used = took;
    const bool free = own.move_state == kMotionFree;
    const bool on_screen = in.cursor[0] >= 0;

    // The touch layout: a finger's tap reaches the world through the touch
    // routing alone (a pointer made of a finger is a HUD touch); a click is
    // one tap, released where it went down, and the tap picks up what lies
    // on the ground too.
    if (state.settings.touch_layout) {
        for (const ui::TouchSlot& t : in.touches)
            if (t.active) return;
        if (press && !took && on_screen) s.tap_start = {1, in.cursor[0], in.cursor[1]};
        if (ui::button_released(in.left) && s.tap_start.on) {
            s.tap_start.on = 0;
            const std::int32_t travel = std::abs(in.cursor[0] - s.tap_start.x) + std::abs(in.cursor[1] - s.tap_start.y);
            SkillUse* skills = state.services.find<SkillUse>();
            if (!took && travel <= kTapSlop && skills) skills->press_touch_skill(state, session, in.cursor);
        }
        return;
    }

    // Something on the ground under the pointer is picked up first.
    if (press && !took && on_screen && own.motion_time <= 0.0f && free) {
        if (auto item = pick_ground_item_at(state, in.cursor[0], in.cursor[1], w, h)) {
            s.left_press_used = true;
            cancel_attack(state, session);
            state.queued_skill_cast = 2;
            pick_up_ground_item(state, session, *item);
            return;
        }
    }

    if (took || ui::button_down(in.middle)) return;
    if (press && on_screen && free) {
        s.hold_timer = 0;
        const auto picked = pick_actor_at(state, in.cursor[0], in.cursor[1], w, h, {});
        if (picked) {
            if (own.motion_time > 0.0f) return;
            s.left_press_used = true;
            set_current_target(state, picked);
            if (picked->kind == kKindNpc) {
                talk_to_actor(state, session, picked->id, picked->kind);
            } else if (target_interaction_state(state, picked->id, picked->kind, kSideHostile)) {
                set_attack_target(state, session, picked->id, picked->kind);
            }
            return;
        }
        walk_to_cursor(state, session, in, w, h);
        return;
    }
    if (hold_due && on_screen && free) {
        s.hold_timer = 0;
        if (own.motion_time > 0.0f && pick_actor_at(state, in.cursor[0], in.cursor[1], w, h, {})) return;
        walk_to_cursor(state, session, in, w, h);
    }
}

}  // namespace world_input_detail

void run_world_input(GameState& state, net::NetSession& session, const ui::FrameInput& input, std::int32_t width,
                     std::int32_t height, bool interface_took_pointer) {
    using namespace world_input_detail;
    right_button(state, session, input, width, height, interface_took_pointer);
    const bool blocked = text_entry_has_keyboard(state) || exclusive_window_open(state);
    if ((input.keys[kLootKey] & ui::kKeyPressed) != 0 && !blocked) loot_nearest_item(state, session);
    left_button(state, session, input, width, height, interface_took_pointer);
}

bool exclusive_window_open(const GameState& state) {
    const HudBlockers* hud = state.services.find<HudBlockers>();
    return hud && hud->exclusive_window_open(state);
}
bool request_dialog_open(const GameState& state) {
    bool showing = false;
    state.services.each<RequestPrompts>(
        [&](const RequestPrompts& p) { showing = showing || p.request_prompt_showing(state); });
    return showing;
}
bool try_use_skill(GameState& state, net::NetSession& session, ActorRef target, std::optional<math::Vec3> position) {
    SkillUse* skills = state.services.find<SkillUse>();
    return skills && skills->try_use_skill(state, session, target, position);
}

}  // namespace vanto::game
