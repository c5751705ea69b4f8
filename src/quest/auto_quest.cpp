#include "quest/auto_quest.hpp"

#include <fmt/format.h>

#include "data/text.hpp"
#include "game/auto_hunt.hpp"
#include "game/game_state.hpp"
#include "game/gate_move.hpp"
#include "game/sinks.hpp"
#include "game/world_input.hpp"
#include "platform/log.hpp"
#include "quest/gate_route.hpp"
#include "quest/npc_service_window.hpp"
#include "quest/quest_texts.hpp"
#include "quest/quest_tracker.hpp"
#include "quest/quest_window.hpp"

namespace vanto::quest {

namespace {

using Kind = AutoQuestTarget::Kind;

constexpr std::uint32_t kStepTalkKind = 4;  // an NPC offer that answers a quest step

void say(game::GameState& state, std::string text) { state.quests.status_text = std::move(text); }

bool hunting_crow(const game::GameState& state, std::uint32_t crow) {
    const game::AutoHuntState& h = state.auto_hunt;
    return h.on && h.class_filter && h.class_id == crow;
}

// The hunt's quest filter goes, and the hunt with it.
void drop_hunt_filter(game::GameState& state, bool quietly = false) {
    if (!state.auto_hunt.class_filter) return;
    state.auto_hunt.class_filter = false;
    if (!state.auto_hunt.on) return;
    if (quietly)
        game::stop_auto_hunt_quietly(state);
    else
        game::stop_auto_hunt(state);
}

bool map_ready(const game::GameState& state) {
    return state.tick.gates_ready == 1 && !state.map.error && state.tick.map_move_wait == 0 &&
           state.pending_map_change.present != 1;
}

// The map the character stands on as the quest data and the level files name
// it: an instance (2/1 of the instance map 2/0) is its listed map, so a
// quest's place there and the routes out of it are found.
land::MapId listed_map_here(const game::GameState& state) {
    const land::MapId here{state.map_id};
    const land::MapEntry* e = land::find_map_entry(state.map_list, here);
    return e ? e->id : here;
}

std::string map_name(const game::GameState& state, land::MapId id) {
    const land::MapEntry* e = land::find_map_entry(state.map_list, id);
    return e ? std::string(data::trim_white_space(e->map_name)) : std::string();
}

bool inside(const land::LandGate& g, const math::Vec3& p) {
    const float v[3] = {p.x, p.y, p.z};
    for (int i = 0; i < 3; ++i) {
        const float lo = std::min(g.point1[i], g.point2[i]), hi = std::max(g.point1[i], g.point2[i]);
        if (v[i] < lo || v[i] > hi) return false;
    }
    return true;
}

// The target of the step, first that applies: talk, kill, items, reach.
AutoQuestTarget choose_target(const AutoWalkState& walk, const game::GameState& state, const rules::QuestStep& step,
                              const net::QuestStepState& done) {
    if (step.talk_npc != kNoObjective && !done.talk_done) return {Kind::npc, step.talk_npc, {}};
    if (step.kill_crow != kNoObjective && !done.monsters_done) return {Kind::monster, step.kill_crow, {}};
    if (!step.quest_items.empty() && !done.items_done) {
        std::optional<std::uint32_t> first;
        for (const rules::QuestStepItem& item : step.quest_items)
            for (std::uint32_t crow : item.dropped_by) {
                if (!first) first = crow;
                if (nearest_monster_of_kind(state, crow, game::kKindMonster) || nearest_spawn_point(walk, state, crow))
                    return {Kind::monster, crow, {}};
            }
        if (first) return {Kind::monster, *first, {}};
    }
    if (step.reach_map != kNoObjective && !done.place_reached && step.reach_map == listed_map_here(state).value &&
        state.minimap.minimap) {
        const auto& mm = *state.minimap.minimap;
        const math::Vec3 p{static_cast<float>(step.reach_x) * 50 + mm.origin_x + 25, state.own_actor.position.y,
                           static_cast<float>(step.reach_z) * 50 + mm.origin_z + 25};
        return {Kind::place, 0, p};
    }
    return {};
}

std::vector<land::MapId> crow_maps(AutoQuest& aq, const game::GameState& state, std::uint32_t crow) {
    const SharedQuestMapIndex index = quest_map_index(aq, state);
    return index ? maps_with_crow(*index, crow) : std::vector<land::MapId>{};
}

// Another map holds the crow: the way there, or why not.
std::string travel_to_crow(AutoQuest& aq, game::GameState& state, net::NetSession& session, std::uint32_t crow,
                           std::string_view fallback, const std::string& name) {
    const std::vector<land::MapId> maps = crow_maps(aq, state, crow);
    if (auto status = drive_auto_quest_route(aq, state, session, maps, fallback)) return *std::move(status);
    return fmt::format("{}: no route from this map", name);
}

void act_on_npc(AutoQuest& aq, const AutoQuestLinks& links, game::GameState& state, net::NetSession& session,
                std::uint32_t quest_id, std::uint32_t crow) {
    const std::string name = lookup_id_text(state.crow_table, crow);
    if (NpcServiceWindow* w = links.npc; w && w->window_open && w->npc_bound) {
        const auto actor = state.creature_map.find(w->npc_id);
        if (actor != state.creature_map.end() && actor->second.class_id == crow) {
            for (std::size_t i = 0; i < w->quest_offers.size(); ++i) {
                const NpcQuestOffer& o = w->quest_offers[i];
                if (o.kind != kStepTalkKind || o.quest_id != quest_id) continue;
                accept_quest(*w, state, session, i);
                say(state, fmt::format("Talking to {}", name));
                aq.step_timer = kAutoQuestTalkWait;
                return;
            }
            close_npc_service_window(*w);
            stop_auto_quest(aq, state, fmt::format("{} has no answer for this step", name));
            return;
        }
    }
    if (const auto npc = nearest_monster_of_kind(state, crow, game::kKindNpc)) {
        if (!links.npc || !links.npc->approach_pending) game::talk_to_actor(state, session, npc->id, game::kKindNpc);
        say(state, fmt::format("Going to {}", name));
    } else if (const auto spawn = nearest_spawn_point(aq.walk, state, crow)) {
        auto_quest_move_step(aq.walk, state, session, *spawn);
        say(state, fmt::format("Going to {}", name));
    } else {
        say(state, travel_to_crow(aq, state, session, crow, fmt::format("Find {}", name), name));
    }
}

void act_on_monster(AutoQuest& aq, game::GameState& state, net::NetSession& session, const rules::QuestStep& step,
                    const net::QuestStepState& done, std::uint32_t crow) {
    const std::string name = lookup_id_text(state.crow_table, crow);
    std::string count;
    if (step.kill_crow != kNoObjective && !done.monsters_done)
        count = fmt::format(" {}/{}", std::min(done.kill_count, step.kill_count), step.kill_count);
    const math::Vec3 own = state.own_actor.position;
    const auto monster = nearest_monster_of_kind(state, crow, game::kKindMonster);
    if (monster && flat_distance(own, monster->position) < kAutoQuestHuntRange) {
        if (!hunting_crow(state, crow)) {
            if (state.auto_hunt.on) game::stop_auto_hunt(state);
            game::start_auto_hunt(state);
            state.auto_hunt.class_filter = true;
            state.auto_hunt.class_id = crow;
        }
        say(state, fmt::format("Hunting {}{}", name, count));
        return;
    }
    if (!hunting_crow(state, crow)) {
        if (const auto spawn = nearest_spawn_point(aq.walk, state, crow)) {
            auto_quest_move_step(aq.walk, state, session, *spawn);
        } else if (monster) {
            auto_quest_move_step(aq.walk, state, session, monster->position);
        } else {
            say(state, travel_to_crow(aq, state, session, crow, fmt::format("Hunt {}", name), name));
            return;
        }
        say(state, fmt::format("Going to {}", name));
        return;
    }
    // Hunting this crow with none left near: the spawn point here is empty
    // for now, and the walk goes on to the next.
    if (state.move_target.active == 0 || state.own_actor.path.empty()) {
        if (const auto spawn = nearest_spawn_point(aq.walk, state, crow);
            spawn && flat_distance(own, *spawn) <= kAutoQuestEmptySpawn)
            aq.walk.skipped.push_back(SkippedPoint{*spawn, kSkipSeconds});
        state.auto_hunt.class_filter = false;
        game::stop_auto_hunt(state);
        if (const auto next = nearest_spawn_point(aq.walk, state, crow)) auto_quest_move_step(aq.walk, state, session, *next);
    }
    say(state, fmt::format("Hunting {}{}", name, count));
}

void act_without_target(AutoQuest& aq, game::GameState& state, net::NetSession& session, const rules::QuestStep& step,
                        const net::QuestStepState& done) {
    if (step.reach_map == kNoObjective || done.place_reached || step.reach_map == listed_map_here(state).value) {
        if (step.required_level != -1 && !done.level_reached)
            say(state, fmt::format("Reach level {}", static_cast<std::uint16_t>(step.required_level)));
        else if (step.protect_id != kNoObjective || step.defend_id != kNoObjective)
            say(state, "Follow the objective (escort / defend)");
        else
            say(state, "Follow the objective");
        return;
    }
    const land::MapId target{step.reach_map};
    std::string name = map_name(state, target);
    if (name.empty()) name = "the quest map";
    const std::string fallback = fmt::format("Go to {}", name);
    const land::MapId candidates[] = {target};
    say(state, drive_auto_quest_route(aq, state, session, candidates, fallback).value_or(fallback));
}

}  // namespace

std::string describe_target(const AutoQuestTarget& t) {
    switch (t.kind) {
        case Kind::npc: return fmt::format("NPC {}", t.crow);
        case Kind::monster: return fmt::format("monster {}", t.crow);
        case Kind::place: return fmt::format("place ({:.1f}, {:.1f}, {:.1f})", t.point.x, t.point.y, t.point.z);
        case Kind::none: break;
    }
    return "none";
}

SharedQuestMapIndex quest_map_index(AutoQuest& aq, const game::GameState& state) {
    const auto now = state.clock ? state.clock->now() : std::chrono::steady_clock::now();
    return aq.routes.index(now, [&] {
        const game::MapMarkSource& src = state.status.marks_source;
        return quest_map_job(src.root, src.keys ? *src.keys : data::DataKeys{}, state.map_list);
    });
}

void begin_auto_quest(AutoQuest& aq, game::GameState& state, std::uint32_t quest_id) {
    if (state.own_actor.dead != 0) {
        game::push_notice(state.player_state.notices, std::nullopt, "Revive first to run the quest.", true);
        return;
    }
    state.quests.auto_quest = quest_id;
    state.quests.tracked = quest_id;
    aq.last_target = {};
    aq.step_timer = 0;
    aq.claims = 0;
    say(state, "Starting…");
    game::push_notice_owned(state.player_state.notices, std::nullopt,
                            fmt::format("Auto quest ON: {}", game::quest_title(state.quests, quest_id)), false);
}

void stop_auto_quest(AutoQuest& aq, game::GameState& state, std::optional<std::string_view> reason) {
    if (!state.quests.auto_quest) return;
    state.quests.auto_quest.reset();
    if (state.auto_hunt.class_filter) {
        state.auto_hunt.class_filter = false;
        if (state.auto_hunt.on) {
            game::stop_auto_hunt(state);
            game::push_notice(state.player_state.notices, std::nullopt, "Auto hunt OFF", false);
        }
    }
    aq.last_target = {};
    state.quests.status_text.clear();
    if (reason)
        game::push_notice_owned(state.player_state.notices, std::nullopt, fmt::format("Auto quest OFF: {}", *reason), true);
    else
        game::push_notice(state.player_state.notices, std::nullopt, "Auto quest OFF", false);
}

void end_auto_quest_silently(AutoQuest& aq, game::GameState& state) {
    state.quests.auto_quest.reset();
    state.quests.status_text.clear();
    aq.last_target = {};
    drop_hunt_filter(state, true);
}

void tick_auto_quest(AutoQuest& aq, const AutoQuestLinks& links, game::GameState& state, net::NetSession& session,
                     float dt) {
    if (!state.quests.auto_quest) return;
    const std::uint32_t id = *state.quests.auto_quest;
    if (state.own_actor.dead != 0) {
        stop_auto_quest(aq, state, "you died");
        return;
    }
    if (state.key_move.active != 0) {
        aq.step_timer = kAutoQuestPause;
        say(state, "Paused (moving)");
        return;
    }
    aq.step_timer -= dt;
    if (aq.step_timer > 0) return;
    aq.step_timer = kAutoQuestStep;
    for (SkippedPoint& s : aq.walk.skipped) s.seconds -= kAutoQuestStep;
    std::erase_if(aq.walk.skipped, [](const SkippedPoint& s) { return s.seconds <= 0; });
    if (!map_ready(state)) {
        say(state, "Loading…");
        return;
    }
    const auto progress = state.quests.in_progress.find(id);
    const rules::QuestStep* step = current_quest_step(state.quests, id);
    if (progress == state.quests.in_progress.end() || !step) {
        if (progress != state.quests.in_progress.end()) stop_auto_quest(aq, state, "this quest has no data");
        else end_auto_quest_silently(aq, state);
        return;
    }
    if (quest_claim_state(state.quests, id)) {
        // A server that keeps refusing the claim (a full bag) is not asked forever.
        if (aq.claims >= kAutoQuestClaimLimit) {
            stop_auto_quest(aq, state, "the rewards could not be claimed");
            return;
        }
        ++aq.claims;
        say(state, "Claiming the rewards");
        aq.step_timer = kAutoQuestClaimWait;
        send_quest_request(session, kQuestClaimCode, id);
        return;
    }
    aq.claims = 0;
    const net::QuestStepState& done = progress->second.step;
    const AutoQuestTarget target = choose_target(aq.walk, state, *step, done);
    if (target.kind != Kind::monster) drop_hunt_filter(state);
    if (!(target == aq.last_target))
        log::info(kAutoQuestLog, "auto quest {}: step {} goal {}", id, progress->second.current_step,
                  describe_target(target));
    aq.last_target = target;
    switch (target.kind) {
        case Kind::npc: act_on_npc(aq, links, state, session, id, target.crow); break;
        case Kind::monster: act_on_monster(aq, state, session, *step, done, target.crow); break;
        case Kind::place: {
            const float reach = std::max(static_cast<float>(step->reach_radius) * 50.0f, 20.0f) * 0.6f;
            if (flat_distance(state.own_actor.position, target.point) > reach)
                auto_quest_move_step(aq.walk, state, session, target.point);
            const std::string_view place = data::trim_white_space(step->reach_text);
            say(state, fmt::format("Going to {}", place.empty() ? std::string_view("the place") : place));
            break;
        }
        case Kind::none: act_without_target(aq, state, session, *step, done); break;
    }
}

std::optional<std::string> drive_auto_quest_route(AutoQuest& aq, game::GameState& state, net::NetSession& session,
                                                  std::span<const land::MapId> candidates, std::string_view fallback) {
    const SharedQuestMapIndex index = quest_map_index(aq, state);
    if (!index) return "Finding the way…";
    const land::MapId here = listed_map_here(state);
    std::optional<GateRoute> route;
    for (land::MapId c : candidates) {
        auto r = find_gate_route(*index, here, c);
        if (r && (!route || r->hops < route->hops)) route = std::move(r);
    }
    if (!route) return std::nullopt;
    const land::MapId next{route->first_gate.word3};
    const std::string target_name = map_name(state, route->target);
    const std::string next_name = map_name(state, next);
    if (state.tick.map_move_wait != 0) return fmt::format("Moving to {}", next_name);
    const math::Vec3 own = state.own_actor.position;
    if (state.tick.gates_ready == 1 && state.tick.map_time >= kGateQuietTime && state.own_actor.dead == 0) {
        for (const land::LandGate& g : state.map.level_gates) {
            if (!(g.word2 & kGateLeadsOut) || !inside(g, own)) continue;
            if (land::MapId{g.word3} != next) break;
            game::request_school_return(state, session,
                                        hud::MoveGate{.id = g.word1, .corner_a = g.point1, .corner_b = g.point2,
                                                      .flags = g.word2, .target_map = g.word3});
            aq.step_timer = kAutoQuestGateWait;
            return fmt::format("Moving to {}", next_name);
        }
    }
    const land::LandGate* gate = &route->first_gate;
    for (const land::LandGate& g : state.map.level_gates)
        if (g.word1 == route->first_gate.word1 && (g.word2 & kGateLeadsOut)) {
            gate = &g;
            break;
        }
    const math::Vec3 goal{(gate->point1[0] + gate->point2[0]) / 2, own.y, (gate->point1[2] + gate->point2[2]) / 2};
    auto_quest_move_step(aq.walk, state, session, goal);
    if (target_name.empty() || target_name == next_name) return fmt::format("{}: going to {}", fallback, next_name);
    return fmt::format("{}: to {} via {}", fallback, target_name, next_name);
}

}  // namespace vanto::quest
