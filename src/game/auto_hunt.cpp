#include "game/auto_hunt.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "game/actors.hpp"
#include "game/auto_potion.hpp"
#include "game/hostility.hpp"
#include "game/hostility_facts.hpp"
#include "game/movement.hpp"
#include "game/riding.hpp"
#include "game/state_lookups.hpp"
#include "game/step.hpp"
#include "game/world_input.hpp"
#include "net/wire.hpp"
#include "platform/log.hpp"
#include "rules/crows.hpp"
#include "rules/skills.hpp"
#include "platform/stable_sort.hpp"

namespace vanto::game {

namespace auto_hunt_detail {

// The monster table's type of a battlefield tower.
constexpr std::int32_t kTowerCrowType = 2;

float horizontal_distance(math::Vec3 a, math::Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }


// Assigned in place: the status keeps its room, so a decision step that
// names its state again makes no heap call.
void set_status(GameState& state, std::string_view status) {
    std::string& s = state.settings.auto_hunt.status;
    if (s != status) s.assign(status);
}

bool skipped(const AutoHuntState& h, std::uint32_t id) {
    return std::ranges::any_of(h.skipped, [id](const HuntSkip& s) { return s.id == id; });
}

bool buff_active(const GameState& state, std::uint32_t skill_id) {
    return std::ranges::any_of(state.player_state.own_buffs,
                               [skill_id](const auto& entry) { return entry.second.skill_id == skill_id; });
}

// Whether the server's safe area applies to the own character: values 1 to 3
// name a school (plus one), 4 and 5 name no one here, any other value everyone.
bool safe_area_applies(const GameState& state, float value) {
    if (value == 1.0f || value == 2.0f || value == 3.0f)
        return static_cast<float>(state.own_actor.school) == value - 1.0f;
    return value != 4.0f && value != 5.0f;
}

bool own_busy(const GameState& state) {
    const FieldPlayer& own = state.own_actor;
    return own.motion_time > 0 || own_skill_motion_running(state) || state.queued_skill_cast != 2 ||
           state.inventory.pickup_walk || own.move_state != kMotionFree || state.tick.trade.active != 0 ||
           request_dialog_open(state);
}

void drink_by_rules(GameState& state, net::NetSession& session) {
    AutoHuntState& h = state.auto_hunt;
    const settings::AutoHuntSettings& cfg = state.settings.auto_hunt.settings;
    const bool standalone_on = state.settings.auto_potion.settings.on;
    // A trade or a prompt waiting for the player's answer holds the quick
    // slots as it holds the bag's potions.
    if (state.tick.trade.active != 0 || request_dialog_open(state)) return;
    if (standalone_on && std::ranges::none_of(cfg.auto_detect, [](bool b) { return b; })) return;
    const auto& pts = state.player_state.points;
    for (std::uint8_t bar = 0; bar < 3; ++bar) {
        const settings::PotionRule& rule = cfg.potions[bar];
        if (cfg.auto_detect[bar]) {
            if (run_auto_potion(state, session, bar, rule.mark, kAnyPotion)) return;
            continue;
        }
        if (standalone_on || !rule.slot_valid) continue;
        const std::uint64_t current = pts[2 * bar];
        const std::uint64_t max = pts[2 * bar + 1];
        if (max == 0 || rule.mark == 0 || h.potion_cooldowns[bar] > 0 || current * 100 >= max * rule.mark) continue;
        h.potion_cooldowns[bar] = kHuntPotionCooldown;
        if (rule.slot < kQuickSlots && state.quick_item_slots[rule.slot].set == 1)
            use_quick_slot(state, session, rule.slot);
    }
}

std::optional<ActorRef> choose_target(const GameState& state) {
    const AutoHuntState& h = state.auto_hunt;
    if (h.target.set && is_valid_hunt_target(state, h.target.actor.id, h.target.actor.kind)) return h.target.actor;
    const auto& sel = state.input.selected_target;
    if (sel.flags == 1 && is_valid_hunt_target(state, sel.id, sel.kind)) return ActorRef{sel.id, sel.kind};
    for (const NearbyTarget& t : list_nearby_targets(state))
        if (is_valid_hunt_target(state, t.id, t.kind)) return ActorRef{t.id, t.kind};
    if (!state.settings.auto_hunt.settings.stay) return std::nullopt;
    std::optional<ActorRef> best;
    float best_distance = 0;
    for (const auto& [id, actor] : state.creature_map) {
        // The distance first: only a monster nearer than the best so far is
        // worth the target checks (the same choice, the first of equals).
        const float d = horizontal_distance(actor.position, state.own_actor.position);
        if (best && d >= best_distance) continue;
        if (!is_valid_hunt_target(state, id, kKindMonster)) continue;
        best = ActorRef{id, kKindMonster};
        best_distance = d;
    }
    return best;
}

// The stuck test; true when the target was given up.
bool give_up_if_stuck(GameState& state, net::NetSession& session, ActorRef target) {
    AutoHuntState& h = state.auto_hunt;
    const FieldPlayer* actor = find_actor(state, target.id, target.kind);
    const std::uint32_t points = actor ? actor->points : 0;
    const math::Vec3 own = state.own_actor.position;
    auto& p = h.progress;
    if (p.set && p.actor == target && points >= p.hit_points &&
        horizontal_distance(own, p.position) <= kHuntStuckDistance) {
        p.stuck += kHuntThinkInterval;
        if (p.stuck <= kHuntStuckLimit) return false;
        log::info(kAutoHuntLog, "auto hunt: monster {} unreachable, skipped", target.id);
        h.skipped.push_back({target.id, kHuntSkipSeconds});
        p = {};
        h.target = {};
        cancel_attack(state, session);
        stop_local_move(state, session);
        set_current_target(state, std::nullopt);
        set_status(state, kHuntSearching);
        return true;
    }
    p = {.set = true, .actor = target, .hit_points = points, .position = own, .stuck = 0};
    return false;
}

bool use_hunt_skill(GameState& state, net::NetSession& session, ActorRef target) {
    const settings::AutoHuntSettings& cfg = state.settings.auto_hunt.settings;
    const FieldPlayer* t = find_actor(state, target.id, target.kind);
    for (std::uint32_t skill_id : cfg.skills) {
        if (skill_id == settings::kNoSkill) continue;
        const std::optional<std::size_t> slot = find_usable_skill_slot(state, skill_id);
        if (!slot) continue;
        const rules::SkillData* skill = rules::find_skill_data(state.player_state.skills, skill_id);
        if (!skill) continue;
        ActorRef aim;
        std::optional<math::Vec3> at;
        if (skill->target_side == kSideHostile) {
            aim = target;
            if (t) at = t->position;
            if (skill->target_mode == 0) {
                const auto learned = state.player_state.learned.find(skill_id);
                const std::uint32_t level = learned == state.player_state.learned.end() ? 0 : learned->second;
                const float reach = static_cast<float>(skill->level(std::min<std::uint32_t>(level, kMaxSkillLevelIndex)).range) +
                                    static_cast<float>(state.own_actor.body_radius);
                if (!t || horizontal_distance(t->position, state.own_actor.position) > reach) continue;
            }
        } else {
            if (buff_active(state, skill_id)) continue;
            aim = ActorRef{state.own_id, kKindPlayer};
            at = state.own_actor.position;
        }
        if (select_skill_slot(state, session, *slot) && try_use_skill(state, session, aim, at)) return true;
    }
    return false;
}

void fight(GameState& state, net::NetSession& session, ActorRef target) {
    if (give_up_if_stuck(state, session, target)) return;
    AutoHuntState& h = state.auto_hunt;
    h.target = {.set = true, .actor = target};
    const auto& sel = state.input.selected_target;
    if (!(sel.flags == 1 && sel.id == target.id && sel.kind == target.kind)) set_current_target(state, target);
    if (use_hunt_skill(state, session, target)) {
        set_status(state, kHuntFighting);
        return;
    }
    if (state.settings.auto_hunt.settings.attack) {
        set_attack_target(state, session, target.id, target.kind);
        set_status(state, kHuntFighting);
    } else {
        set_status(state, kHuntWaitingSkills);
    }
}

void no_target(GameState& state, net::NetSession& session) {
    AutoHuntState& h = state.auto_hunt;
    const settings::AutoHuntSettings& cfg = state.settings.auto_hunt.settings;
    h.target = {};
    Inventory& inv = state.inventory;
    if (cfg.loot && (!inv.ground_items.empty() || !inv.ground_money.empty()) && h.loot_timer <= 0) {
        h.loot_timer = kHuntLootInterval;
        const bool walking = inv.pickup_walk;
        const std::size_t asked = inv.pending_item_pickups.size() + inv.pending_money_pickups.size();
        loot_nearest_item(state, session);
        const bool started = (!walking && inv.pickup_walk) ||
                             inv.pending_item_pickups.size() + inv.pending_money_pickups.size() > asked;
        if (started) {
            set_status(state, kHuntLooting);
            return;
        }
    }
    if (cfg.stay && horizontal_distance(state.own_actor.position, h.centre) > kHuntReturnDistance) {
        if (state.own_actor.path.empty()) {
            math::Vec3 goal = h.centre;
            request_move_to_point(state, session, goal);
        }
        set_status(state, kHuntReturning);
        return;
    }
    set_status(state, kHuntSearching);
}

void decide(GameState& state, net::NetSession& session) {
    AutoHuntState& h = state.auto_hunt;
    const FieldPlayer& own = state.own_actor;
    for (const ActorArea& area : state.server_areas)
        if (area.kind == kSafeAreaKind && safe_area_applies(state, area.value)) {
            leave_safe_area(state, session, area.rect);
            return;
        }
    if (own.exemption_2 != 0) {
        set_status(state, kHuntWaitingSafeZone);
        return;
    }
    if (own.mounted != 0) {
        if (h.dismount_timer <= 0) {
            h.dismount_timer = kHuntDismountInterval;
            toggle_mount(state, session);
        }
        set_status(state, kHuntDismounting);
        return;
    }
    if (reload_ammunition(state, session, true)) {
        set_status(state, kHuntReloading);
        return;
    }
    if (const std::optional<std::size_t> buff = next_hunt_buff(state)) {
        const ActorRef self{state.own_id, kKindPlayer};
        if (select_skill_slot(state, session, *buff) && try_use_skill(state, session, self, own.position)) {
            set_status(state, kHuntBuffing);
            return;
        }
    }
    if (const std::optional<ActorRef> target = choose_target(state)) fight(state, session, *target);
    else no_target(state, session);
}

}  // namespace auto_hunt_detail

std::vector<NearbyTarget> list_nearby_targets(const GameState& state) {
    std::vector<NearbyTarget> out;
    list_nearby_targets(state, out);
    return out;
}

void list_nearby_targets(const GameState& state, std::vector<NearbyTarget>& out) {
    using auto_hunt_detail::horizontal_distance;
    out.clear();
    const FieldPlayer& own = state.own_actor;
    const auto consider = [&](const FieldPlayer& a, std::uint32_t id, std::uint16_t kind) {
        const float d = horizontal_distance(a.position, own.position);
        if (d <= kNearbyTargetRange) out.push_back({d, id, kind});
    };
    if (own.map_flag == 0 && own.exemption_2 == 0)
        for (const auto& [id, a] : state.creature_map)
            if (a.actor_kind == kKindMonster && a.dead == 0 && a.hidden == 0 && a.model) consider(a, id, kKindMonster);
    const HostilityPass hostility = hostility_pass(state);
    for (const auto& [id, a] : state.player_map)
        if (id != state.own_id && a.dead == 0 && a.model && can_act_on_player(state, hostility, id))
            consider(a, id, kKindPlayer);
    // Nearest first, ties in the order found. An insertion sort keeps that
    // order without the buffer a stable sort takes from the heap on every
    // call (the touch aim asks each frame); the list holds only what stands
    // within reach.
    for (std::size_t i = 1; i < out.size(); ++i) {
        const NearbyTarget t = out[i];
        std::size_t j = i;
        for (; j > 0 && out[j - 1].distance > t.distance; --j) out[j] = out[j - 1];
        out[j] = t;
    }
}

std::vector<NearbyTarget> monsters_near_player(const GameState& state) {
    std::vector<NearbyTarget> out;
    const math::Vec3 own = state.own_actor.position;
    for (const auto& [id, a] : state.creature_map) {
        if (a.actor_kind != kKindMonster) continue;
        const float d = math::length(a.position - own);
        if (d <= kNearbyTargetRange) out.push_back({d, id, kKindMonster});
    }
    platform::stable_sort(out.begin(), out.end(),
                     [](const NearbyTarget& a, const NearbyTarget& b) { return a.distance < b.distance; });
    return out;
}

bool is_valid_hunt_target(const GameState& state, std::uint32_t id, std::uint16_t kind) {
    if (kind != kKindMonster) return false;
    // The character's own locks first: they rule out every monster alike.
    const FieldPlayer& own = state.own_actor;
    if (state.in_duel || own.exemption_2 != 0 || own.map_flag != 0) return false;
    const auto it = state.creature_map.find(id);
    if (it == state.creature_map.end()) return false;
    const FieldPlayer& a = it->second;
    if (a.actor_kind != kKindMonster || a.dead != 0 || a.hidden != 0 || !a.model) return false;
    // A battlefield's tower is the match's to take, never the hunt's.
    if (const rules::CrowData* crow = rules::find_crow_data(state.crow_table, a.class_id);
        crow && crow->type == auto_hunt_detail::kTowerCrowType)
        return false;
    const AutoHuntState& h = state.auto_hunt;
    if (h.class_filter && a.class_id != h.class_id) return false;
    if (auto_hunt_detail::skipped(h, id)) return false;
    const settings::AutoHuntSettings& cfg = state.settings.auto_hunt.settings;
    return !cfg.stay || auto_hunt_detail::horizontal_distance(a.position, h.centre) <=
                            static_cast<float>(cfg.radius) + kHuntRadiusSlack;
}

std::optional<std::size_t> find_usable_skill_slot(const GameState& state, std::uint32_t skill_id) {
    const PlayerState& ps = state.player_state;
    if (skill_id == kEmptySkillSlot) return std::nullopt;
    const auto on_bar = std::ranges::find(ps.skill_bar, skill_id);
    if (on_bar == ps.skill_bar.end()) return std::nullopt;
    const auto learned = ps.learned.find(skill_id);
    if (learned == ps.learned.end()) return std::nullopt;
    const rules::SkillData* skill = rules::find_skill_data(ps.skills, skill_id);
    if (!skill || skill->passive == 1) return std::nullopt;
    const SkillReadiness* readiness = state.services.find<SkillReadiness>();
    if (readiness && (readiness->cooling_down(state, skill_id) || !readiness->requirement_met(state, *skill)))
        return std::nullopt;
    const auto level = static_cast<std::uint16_t>(std::min<std::size_t>(learned->second, kMaxSkillLevelIndex));
    const rules::SkillLevelData& cost = skill->level(level);
    const std::uint32_t sp_cost = readiness ? readiness->sp_cost(state, *skill, level) : cost.sp_cost;
    const auto& p = ps.points;  // HP, MP, SP, CP: current then maximum
    if (p[3] != 0 && p[2] < cost.mp_cost) return std::nullopt;
    if (p[5] != 0 && p[4] < sp_cost) return std::nullopt;
    if (p[7] != 0 && p[6] < cost.cp_cost) return std::nullopt;
    if (p[1] != 0 && cost.hp_cost != 0 && p[0] <= cost.hp_cost) return std::nullopt;
    return static_cast<std::size_t>(on_bar - ps.skill_bar.begin());
}

std::optional<std::size_t> next_hunt_buff(const GameState& state) {
    for (std::uint32_t skill_id : state.settings.auto_hunt.settings.buffs) {
        if (skill_id == settings::kNoSkill || !is_buff_skill(state, skill_id) ||
            auto_hunt_detail::buff_active(state, skill_id))
            continue;
        if (const auto slot = find_usable_skill_slot(state, skill_id)) return slot;
    }
    return std::nullopt;
}

bool select_skill_slot(GameState& state, net::NetSession& session, std::size_t slot) {
    if (SkillSlotSelect* skills = state.services.find<SkillSlotSelect>())
        return skills->select_skill_slot(state, session, slot);
    PlayerState& ps = state.player_state;
    if (slot >= ps.skill_bar.size()) return false;
    const std::uint32_t skill_id = ps.skill_bar[slot];
    if (skill_id == kEmptySkillSlot) return false;
    const rules::SkillData* skill = rules::find_skill_data(ps.skills, skill_id);
    if (!skill || skill->passive == 1) return false;
    ps.active_slot = slot;
    if (ps.selected_skill != skill_id) {
        ps.selected_skill = skill_id;
        if (!state.offline) {
            net::MessageBuilder b(kSelectSkillSlotType, kSelectSkillSlotSize);
            b.u16(8, static_cast<std::uint16_t>(slot));
            net::send_field(session, b.view());
        }
    }
    return true;
}

void leave_safe_area(GameState& state, net::NetSession& session, const std::array<float, 4>& rect) {
    auto_hunt_detail::set_status(state, kHuntLeavingSafeArea);
    if (!state.own_actor.path.empty()) return;
    AutoHuntState& h = state.auto_hunt;
    const float x0 = std::min(rect[0], rect[2]);
    const float x1 = std::max(rect[0], rect[2]);
    const float z0 = std::min(rect[1], rect[3]);
    const float z1 = std::max(rect[1], rect[3]);
    const math::Vec3 own = state.own_actor.position;
    struct Exit {
        float gap;
        math::Vec3 at;
    };
    std::array<Exit, 4> exits{Exit{own.x - x0, {x0 - kSafeAreaExit, own.y, own.z}},
                              Exit{x1 - own.x, {x1 + kSafeAreaExit, own.y, own.z}},
                              Exit{own.z - z0, {own.x, own.y, z0 - kSafeAreaExit}},
                              Exit{z1 - own.z, {own.x, own.y, z1 + kSafeAreaExit}}};
    // Nearest edge first; a walk that does not start tries the next one.
    platform::stable_sort(exits, [](const Exit& a, const Exit& b) { return std::isless(a.gap, b.gap); });
    math::Vec3 goal = exits[h.exit_attempt % exits.size()].at;
    ++h.exit_attempt;
    const math::Vec3 c = h.centre;
    if (c.x > x0 && c.x < x1 && c.z > z0 && c.z < z1) h.centre = goal;
    request_move_to_point(state, session, goal);
    if (!state.own_actor.path.empty()) h.exit_attempt = 0;
}

bool is_buff_skill(const GameState& state, std::uint32_t skill_id, std::uint16_t* level_index) {
    const PlayerState& ps = state.player_state;
    std::uint16_t level = 0;
    if (const auto learned = ps.learned.find(skill_id); learned != ps.learned.end())
        level = static_cast<std::uint16_t>(std::min<std::size_t>(learned->second, kMaxSkillLevelIndex));
    if (level_index) *level_index = level;
    const rules::SkillData* skill = rules::find_skill_data(ps.skills, skill_id);
    if (!skill || skill->passive == 1 || skill->target_side != 0) return false;
    // A buff lasts: the level's first value (its cool-down word in our table)
    // is what the game tests.
    return skill->level(level).cooldown > 0.0f;
}

std::vector<std::uint32_t> usable_tray_skills(const GameState& state) {
    const PlayerState& ps = state.player_state;
    std::vector<std::uint32_t> out;
    for (std::uint32_t id : ps.skill_bar) {
        if (id == kEmptySkillSlot || std::ranges::find(out, id) != out.end() || !ps.learned.contains(id)) continue;
        const rules::SkillData* skill = rules::find_skill_data(ps.skills, id);
        if (skill && skill->passive != 1) out.push_back(id);
    }
    return out;
}

bool save_auto_hunt(GameState& state) {
    AutoHuntPart& part = state.settings.auto_hunt;
    return settings::save_auto_hunt_settings(part.save_target(), part.settings);
}

void normalise_auto_hunt_slots(GameState& state) {
    settings::AutoHuntSettings& cfg = state.settings.auto_hunt.settings;
    const settings::AutoHuntSettings before = cfg;
    for (std::uint32_t& skill : cfg.skills) {
        if (skill == settings::kNoSkill || !is_buff_skill(state, skill)) continue;
        if (std::ranges::find(cfg.buffs, skill) != cfg.buffs.end()) {
            skill = settings::kNoSkill;
            continue;
        }
        const auto free = std::ranges::find(cfg.buffs, settings::kNoSkill);
        if (free == cfg.buffs.end()) continue;
        *free = skill;
        skill = settings::kNoSkill;
    }
    if (cfg != before) save_auto_hunt(state);
}

void auto_make(GameState& state, std::size_t tray_page) {
    const std::vector<std::uint32_t> candidates = usable_tray_skills(state);
    const auto& bar = state.player_state.skill_bar;
    std::vector<std::uint32_t> attacks;
    const auto take = [&](std::uint32_t id) {
        if (std::ranges::find(candidates, id) == candidates.end() || is_buff_skill(state, id)) return;
        if (std::ranges::find(attacks, id) == attacks.end()) attacks.push_back(id);
    };
    for (std::size_t i = tray_page * kAutoMakePageSlots; i < std::min(bar.size(), (tray_page + 1) * kAutoMakePageSlots);
         ++i)
        take(bar[i]);
    for (std::uint32_t id : candidates) take(id);
    std::vector<std::uint32_t> buffs;
    for (std::uint32_t id : candidates)
        if (is_buff_skill(state, id)) buffs.push_back(id);
    settings::AutoHuntSettings& cfg = state.settings.auto_hunt.settings;
    cfg.skills.fill(settings::kNoSkill);
    cfg.buffs.fill(settings::kNoSkill);
    const std::size_t skills = std::min(attacks.size(), cfg.skills.size());
    const std::size_t buff_count = std::min(buffs.size(), cfg.buffs.size());
    std::copy_n(attacks.begin(), skills, cfg.skills.begin());
    std::copy_n(buffs.begin(), buff_count, cfg.buffs.begin());
    std::size_t found = 0;
    for (std::uint8_t b = 0; b < 3; ++b) {
        cfg.auto_detect[b] = true;
        cfg.potions[b].slot_valid = false;
        cfg.potions[b].slot = 0;
        if (choose_bag_potion(state, b, kAnyPotion)) ++found;
    }
    state.auto_hunt.make_message =
        fmt::format("{} skills, {} buffs \u00B7 {}/3 potion types found", skills, buff_count, found);
    save_auto_hunt(state);
}

void preview_auto_hunt_window(GameState& state, std::uint8_t tab, std::size_t tray_page) {
    std::filesystem::path& path = state.settings.auto_hunt.path;
    std::filesystem::path kept = std::exchange(path, {});
    auto_make(state, tray_page);
    path = std::move(kept);
    AutoHuntState& h = state.auto_hunt;
    h.tab = tab;
    h.picker_open = false;
    h.window_open = true;
}

void start_auto_hunt(GameState& state, std::size_t tray_page) {
    if (state.own_actor.dead != 0) {
        push_notice(state.player_state.notices, std::nullopt, "Auto hunt: revive first", true);
        return;
    }
    normalise_auto_hunt_slots(state);
    const settings::AutoHuntSettings& cfg = state.settings.auto_hunt.settings;
    const auto empty = [](const auto& slots) {
        return std::ranges::all_of(slots, [](std::uint32_t id) { return id == settings::kNoSkill; });
    };
    if (empty(cfg.skills) && empty(cfg.buffs)) auto_make(state, tray_page);
    // A new hunt starts its counts and timers again; the window, the class
    // filter and the button's animation stay.
    AutoHuntState& h = state.auto_hunt;
    h.on = true;
    h.centre = state.own_actor.position;
    h.target = {};
    h.progress = {};
    h.skipped.clear();
    h.running_time = 0;
    h.exit_attempt = 0;
    h.think_timer = 0;
    h.pause_timer = 0;
    h.kills = 0;
    auto_hunt_detail::set_status(state, "Starting");
    push_notice(state.player_state.notices, std::nullopt, "Auto hunt ON", false);
}

void stop_auto_hunt_quietly(GameState& state) {
    state.auto_hunt.on = false;
    state.auto_hunt.target = {};
    auto_hunt_detail::set_status(state, kHuntStopped);
}

void stop_auto_hunt(GameState& state) {
    if (!state.auto_hunt.on) return;
    stop_auto_hunt_quietly(state);
    push_notice(state.player_state.notices, std::nullopt, "Auto hunt OFF", false);
}

void toggle_auto_hunt(GameState& state, std::size_t tray_page) {
    if (state.auto_hunt.on) {
        stop_auto_hunt(state);
        push_notice(state.player_state.notices, std::nullopt, "Auto hunt stopped", false);
        return;
    }
    start_auto_hunt(state, tray_page);
    if (state.auto_hunt.on) push_notice(state.player_state.notices, std::nullopt, "Auto hunt started", false);
}

void run_auto_hunt(GameState& state, net::NetSession& session, const ui::FrameInput& input, float dt,
                   bool interface_took_pointer) {
    using namespace auto_hunt_detail;
    AutoHuntState& h = state.auto_hunt;
    if (h.button_state == 0) h.button_timer += dt;
    if (!h.on) return;
    // 1. Time.
    h.running_time += dt;
    for (float* t : {&h.think_timer, &h.pause_timer, &h.loot_timer, &h.dismount_timer}) count_down(*t, dt);
    for (float& c : h.potion_cooldowns) count_down(c, dt);
    for (HuntSkip& s : h.skipped) s.seconds -= dt;
    std::erase_if(h.skipped, [](const HuntSkip& s) { return !(s.seconds > 0); });
    // 2. Death ends the hunt.
    if (state.own_actor.dead != 0) {
        h.on = false;
        set_status(state, kHuntStopped);
        push_notice(state.player_state.notices, std::nullopt, kHuntDeathNotice, false);
        return;
    }
    // 3. The target died or left.
    if (h.target.set) {
        const FieldPlayer* t = find_actor(state, h.target.actor.id, h.target.actor.kind);
        if (!t || t->dead != 0) {
            if (t) ++h.kills;
            h.target = {};
        }
    }
    // 4. Potions.
    drink_by_rules(state, session);
    // 5. The player moves the character: the hunt waits.
    const bool clicked = !state.settings.touch_layout && (input.left & ui::kButtonPressed) && !interface_took_pointer;
    if (state.key_move.active != 0 || clicked) {
        h.pause_timer = kHuntPause;
        set_status(state, kHuntPaused);
        return;
    }
    // 6. A decision now and then, when the character is free.
    if (h.pause_timer > 0 || h.think_timer > 0) return;
    h.think_timer = kHuntThinkInterval;
    if (own_busy(state)) return;
    decide(state, session);
}

}  // namespace vanto::game
