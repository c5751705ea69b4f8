#include "battle/ctf_markers.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>

#include "battle/ctf_panel.hpp"
#include "effect/play.hpp"
#include "game/actors.hpp"
#include "game/game_state.hpp"

namespace vanto::battle {

namespace ctf_markers_detail {

// A status of this kind with value 0 hides a mark.
constexpr std::uint32_t kMarkHidingStatus = 6;
constexpr float kLeastArrowDistance = 0.001f;

using Carrier = CtfMarkers::Carrier;

bool finite(const math::Vec3& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

bool effect_runs(const game::GameState& state, std::uint64_t id) {
    const effect::EffectInstance* e = effect::find_instance(state.effects.instances, id);
    return e && !e->finished;
}

const std::string* effect_name(const game::GameState& state, bool arrow, std::uint16_t team) {
    if (!state.logic || team > 1) return nullptr;
    const rules::GameConstants& c = state.logic->constants;
    const std::string& name = arrow ? (team == kRedTeam ? c.ctf_arrow_effect_red : c.ctf_arrow_effect_blue)
                                    : (team == kRedTeam ? c.ctf_flag_effect_red : c.ctf_flag_effect_blue);
    return name.empty() ? nullptr : &name;
}

// The carriers this frame: the own character first, then the carrier set's
// players that are in view, alive and on a team.
void collect_carriers(const game::GameState& state, const CtfState& ctf, std::vector<Carrier>& out) {
    const std::optional<std::uint16_t> own = ctf_player_team(ctf);
    if (own && ctf.carrying_flag != 0 && state.own_actor.dead == 0)
        out.push_back({state.own_id, state.own_actor.position, static_cast<std::uint16_t>(*own ^ 1)});
    for (std::uint32_t id : ctf.flag_carriers) {
        if (id == state.own_id) continue;
        const auto p = state.player_map.find(id);
        if (p == state.player_map.end() || p->second.dead != 0) continue;
        const auto t = ctf.player_teams.find(id);
        if (t == ctf.player_teams.end() || t->second > 1) continue;
        out.push_back({id, p->second.position, static_cast<std::uint16_t>(t->second ^ 1)});
    }
}

void update_carriers(game::GameState& state, const CtfState& ctf, CtfMarkers& m) {
    std::vector<Carrier>& carriers = m.carriers;
    carriers.clear();
    collect_carriers(state, ctf, carriers);
    std::erase_if(m.carrier_effects, [&](const auto& entry) {
        const bool listed = std::ranges::any_of(carriers, [&](const Carrier& c) { return c.id == entry.first; });
        if (listed && effect_runs(state, entry.second)) return false;
        effect::remove_effects_of(state.effects, entry.second);
        return true;
    });
    for (const Carrier& c : carriers) {
        if (!finite(c.position)) continue;
        const std::string* name = effect_name(state, false, c.marker);
        if (!name) continue;
        if (const auto it = m.carrier_effects.find(c.id); it != m.carrier_effects.end()) {
            if (effect::EffectInstance* e = effect::find_instance(state.effects.instances, it->second)) {
                math::set_translation(e->world, c.position);
                if (e->target) e->target = c.position;
            }
            continue;
        }
        const effect::SpawnResult r =
            effect::spawn_effect(state.effects, *name, math::translation_matrix(c.position), std::nullopt);
        if (r.started) m.carrier_effects.emplace(c.id, r.id);
    }
}

void drop_arrow(game::GameState& state, CtfMarkers& m) {
    if (m.arrow) effect::remove_effects_of(state.effects, m.arrow->effect);
    m.arrow.reset();
}

// The rotation about the vertical axis that turns +z towards (sin, 0, cos), at `at`.
math::Mat4 yaw_at(float yaw, const math::Vec3& at) {
    math::Mat4 r = math::Mat4::identity();
    r.m[0][0] = std::cos(yaw);
    r.m[0][2] = -std::sin(yaw);
    r.m[2][0] = std::sin(yaw);
    r.m[2][2] = std::cos(yaw);
    math::set_translation(r, at);
    return r;
}

void update_arrow(game::GameState& state, const BattleState& b, CtfMarkers& m) {
    const CtfState& ctf = b.ctf;
    const std::optional<std::uint16_t> team = ctf_player_team(ctf);
    const std::string* name = team ? effect_name(state, true, *team) : nullptr;
    const bool shown = team && b.flags.ctf_in_battle != 0 && ctf.carrying_flag == 0 && state.own_actor.dead == 0 &&
                       ctf.phase == kPhaseBattle && name;
    if (!shown) return drop_arrow(state, m);
    if (m.arrow && (m.arrow->team != *team || !effect_runs(state, m.arrow->effect))) drop_arrow(state, m);
    const FlagTarget t = flag_target(ctf, *team);
    // The own character holding it, or no holder and no place: nothing to point at.
    if (t.holder == state.own_id || (t.holder == 0 && t.x == 0 && t.y == 0 && t.z == 0)) return;
    math::Vec3 target{t.x, t.y, t.z};
    if (const game::FieldPlayer* holder = t.holder != 0 ? game::find_actor(state, t.holder, t.kind) : nullptr)
        target = holder->position;
    const math::Vec3 own = state.own_actor.position;
    if (!finite(target) || !finite(own)) return;
    const float dx = target.x - own.x, dz = target.z - own.z;
    const float d = std::sqrt(dx * dx + dz * dz);
    if (!(d >= kLeastArrowDistance)) return;
    const math::Mat4 world = yaw_at(std::atan2(dx / d, dz / d), own);
    if (!m.arrow) {
        const effect::SpawnResult r = effect::spawn_effect(state.effects, *name, world, std::nullopt);
        if (!r.started) return;
        m.arrow = CtfMarkers::Arrow{r.id, *team};
    }
    if (effect::EffectInstance* e = effect::find_instance(state.effects.instances, m.arrow->effect)) e->world = world;
}

bool mark_hidden(const game::FieldPlayer& creature) {
    // Creature records carry no relation value: none counts as one that may hide the mark.
    return std::ranges::any_of(creature.statuses, [](const skin::ActorStatus& s) {
        return s.type == kMarkHidingStatus && s.value == 0.0f;
    });
}

void mark_creatures(const game::GameState& state, CtfMarkers& m) {
    std::erase_if(m.marked_creatures, [&](std::uint32_t id) {
        if (state.marked_creatures.contains(id) && state.creature_map.contains(id)) return false;
        m.shown_creatures.erase(id);
        return true;
    });
    for (std::uint32_t id : state.marked_creatures) {
        const auto c = state.creature_map.find(id);
        if (c == state.creature_map.end()) continue;
        m.marked_creatures.insert(id);
        if (mark_hidden(c->second)) m.shown_creatures.erase(id);
        else m.shown_creatures.insert(id);
    }
}

}  // namespace ctf_markers_detail

void update_ctf_markers(game::GameState& state, const BattleState& battle, CtfMarkers& markers) {
    using namespace ctf_markers_detail;
    if (battle.flags.ctf_in_battle == 0) {
        if (!markers.carrier_effects.empty() || markers.arrow) clear_ctf_markers(state, markers);
        return;
    }
    update_carriers(state, battle.ctf, markers);
    update_arrow(state, battle, markers);
    mark_creatures(state, markers);
}

void clear_ctf_markers(game::GameState& state, CtfMarkers& markers) {
    for (const auto& [id, effect] : markers.carrier_effects) effect::remove_effects_of(state.effects, effect);
    markers.carrier_effects.clear();
    ctf_markers_detail::drop_arrow(state, markers);
    markers.marked_creatures.clear();
    markers.shown_creatures.clear();
}

}  // namespace vanto::battle
