#include "preview/combat_fixtures.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <iostream>
#include <limits>

#include "game/actors.hpp"
#include "game/auto_hunt.hpp"
#include "game/game_state.hpp"
#include "game/movement.hpp"
#include "game/world_input.hpp"
#include "land/ground.hpp"
#include "net/session.hpp"
#include "platform/log.hpp"
#include "preview/fixtures.hpp"
#include "preview/preview_input.hpp"
#include "rules/skills.hpp"
#include "skill/skill.hpp"
#include "skill/skill_tray.hpp"

namespace vanto::preview {

namespace {

constexpr std::string_view kCombatLog = "VantoClient::preview";

std::string_view trimmed_piece(std::string_view s) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

std::string point_text(math::Vec3 p) { return fmt::format("({:.2f}, {:.2f}, {:.2f})", p.x, p.y, p.z); }

// The nearest other player present, by the distance in the ground plane.
std::optional<game::ActorRef> nearest_player(const game::GameState& state) {
    std::optional<game::ActorRef> best;
    float best_d = std::numeric_limits<float>::infinity();
    const math::Vec3 own = state.own_actor.position;
    for (const auto& [id, p] : state.player_map) {
        if (id == state.own_id || p.hidden != 0) continue;
        const float dx = p.position.x - own.x, dz = p.position.z - own.z;
        const float d = dx * dx + dz * dz;
        if (d < best_d) {
            best_d = d;
            best = game::ActorRef{id, game::kKindPlayer};
        }
    }
    return best;
}

void run_script_entry(PreviewContext& ctx, game::GameState& state, std::uint64_t frame, const SkillScriptEntry& e) {
    std::optional<game::ActorRef> chosen;
    if (e.target == "player") {
        chosen = nearest_player(state);
    } else if (e.target == "enemy") {
        const auto near = game::monsters_near_player(state);
        if (!near.empty()) chosen = game::ActorRef{near.front().id, near.front().kind};
    } else if (e.target == "self") {
        chosen = game::ActorRef{state.own_id, game::kKindPlayer};
    } else {
        const auto& sel = state.input.selected_target;
        chosen = game::ActorRef{sel.id, sel.kind};
    }
    // Valid only when the actor is there and alive; an actor not found
    // leaves the target invalid and the slot is still pressed.
    game::set_current_target(state, chosen);
    auto* skills = state.services.find<skill::SkillFeature>();
    if (skills) skill::use_skill_slot(state, skills->state(), ctx.session, e.slot);
    else log::warn(kCombatLog, "{}: the skills feature is not on the stage", kSkillVariable);
    const rules::SkillData* skill = rules::find_skill_data(state.player_state.skills, state.player_state.selected_skill);
    const auto& sel = state.input.selected_target;
    const std::string target = sel.flags != 0 ? game::entity_display_name(state, sel.id, sel.kind) : std::string("nothing");
    std::vector<std::string> notices;
    for (const auto& n : state.player_state.notices.on_screen) notices.push_back(n.text);
    const bool casting = skills && skills->skill_action_under_way(state);
    const bool pending = skills && skills->cast_pending(state);
    std::cout << fmt::format("frame {}: slot {} '{}' on {} -> casting {} pending {} notices {}\n", frame, e.slot,
                             skill ? skill->name : std::string(), target, casting, pending, notices);
}

}  // namespace

std::vector<SkillScriptEntry> parse_skill_script(std::string_view value) {
    std::vector<SkillScriptEntry> out;
    for (std::string_view piece : split_text(value, ';')) {
        const std::size_t colon = piece.find(':');
        if (colon == std::string_view::npos) continue;
        const auto slot = parse_u64(trimmed_piece(piece.substr(0, colon)));
        if (!slot) continue;
        out.push_back({*slot, std::string(trimmed_piece(piece.substr(colon + 1)))});
    }
    return out;
}

std::uint64_t skill_gap_from(const std::optional<std::string>& value) {
    const auto gap = value ? parse_u64(*value) : std::nullopt;
    if (!gap) return kDefaultSkillGap;
    return *gap == 0 ? 1 : *gap;
}

Result<void> attack_fixture(PreviewContext& ctx) {
    // The monsters announced so far arrive with the next frame, as a
    // server's would.
    ctx.frame({});
    game::GameState* state = ctx.game();
    if (!state) return {};
    const auto near = game::monsters_near_player(*state);
    if (near.empty()) {
        std::cout << "attack: no monster within 125 units\n";
        return {};
    }
    const game::ActorRef target{near.front().id, near.front().kind};
    game::set_current_target(*state, target);
    // The start the target panel's attack makes.
    game::set_attack_target(*state, ctx.session, target.id, target.kind);
    std::cout << fmt::format("attack: {} at {:.1f} units, target {}\n", target.id, near.front().distance,
                             state->attack_target.state == game::kAttackIdle ? "idle" : "chosen");
    return {};
}

Result<void> click_fixture(PreviewContext& ctx) {
    game::GameState* state = ctx.game();
    const auto value = preview_variable(kClickVariable);
    if (!state || !value) return {};
    // Screen pixels as whole 32-bit numbers; a piece that is none (a fraction,
    // an exponent, a number past the range) is dropped, and the click with it.
    const std::vector<std::int32_t> n = i32_list(*value);
    if (n.size() != 2) return {};
    const std::int32_t x = n[0], y = n[1];
    const land::PickRay ray = game::camera_pick_ray(*state, x, y, static_cast<std::int32_t>(ctx.screen[0]),
                                                    static_cast<std::int32_t>(ctx.screen[1]));
    const land::GroundView view{state->map.navigation_mesh ? &*state->map.navigation_mesh : nullptr,
                                state->map.static_mesh ? &*state->map.static_mesh : nullptr,
                                state->own_actor.position, state->own_actor.nav_cell};
    const auto hit = land::pick_navmesh_point(view, ray);
    if (!hit) {
        std::cout << fmt::format("click ({},{}): no ground\n", x, y);
        return {};
    }
    const math::Vec3 from = state->own_actor.position;
    math::Vec3 point = *hit;
    game::request_move_to_point(*state, ctx.session, point);
    std::vector<std::string> waypoints;
    for (const math::Vec3& p : state->own_actor.path) waypoints.push_back(point_text(p));
    std::cout << fmt::format("click ({},{}) -> ground {}; path from {}: {} waypoints [{}]\n", x, y, point_text(*hit),
                             point_text(from), waypoints.size(), fmt::join(waypoints, ", "));
    return {};
}

Result<void> skill_script_fixture(PreviewContext& ctx) {
    const auto value = preview_variable(kSkillVariable);
    if (!value) return {};
    std::vector<SkillScriptEntry> script = parse_skill_script(*value);
    const std::uint64_t gap = skill_gap_from(preview_variable(kSkillGapVariable));
    if (script.empty()) return {};
    ctx.per_frame.push_back([&ctx, script = std::move(script), gap](std::uint64_t frame) {
        if (frame % gap != 0 || frame / gap >= script.size()) return;
        game::GameState* state = ctx.game();
        if (!state) return;
        run_script_entry(ctx, *state, frame, script[frame / gap]);
    });
    return {};
}

}  // namespace vanto::preview
