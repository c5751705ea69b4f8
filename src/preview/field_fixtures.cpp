#include "preview/field_fixtures.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/game_state.hpp"
#include "game/movement.hpp"
#include "game/world_input.hpp"
#include "land/navi.hpp"
#include "land/wld.hpp"
#include "net/inven_wire.hpp"
#include "net/session.hpp"
#include "platform/log.hpp"
#include "preview/fixtures.hpp"
#include "preview/preview_input.hpp"
#include "preview/server_feed.hpp"
#include "skill/skill.hpp"
#include "skill/skill_aim_overlay.hpp"
#include "skill/skillui/touch_hud.hpp"

namespace vanto::preview {

namespace {

constexpr std::string_view kFieldLog = "VantoClient::preview";

// A decimal count with an optional "+"; none for anything else.
std::optional<std::uint64_t> count_of(const std::optional<std::string>& value) {
    return value ? parse_u64(*value) : std::nullopt;
}

std::string own_name(const game::GameState& state) {
    return state.own_info ? state.own_info->name : state.own_actor.label;
}

}  // namespace

std::array<hud::KillFeedEntry, 3> preview_kill_feed(std::string_view own, std::uint32_t own_id) {
    std::array<hud::KillFeedEntry, 3> e;
    e[0] = {std::string(kKillerA), std::string(own), 7, own_id, 0.0f, 10, 1, 2, 0};
    e[1] = {std::string(own), std::string(kVictimB), own_id, 8, 0.0f, 1, 3, 0, 1};
    e[2] = {std::string(kKillerC), std::string(kVictimD), 11, 12, 0.0f, 12, 4, 1, 2};
    return e;
}

Result<void> target_fixture(PreviewContext& ctx) {
    game::GameState* state = ctx.game();
    const auto value = preview_variable(kTargetVariable);
    if (!state || !value) return {};
    // The creatures announced so far arrive with the next frame.
    ctx.frame({});
    std::optional<game::ActorRef> pick;
    if (*value == "peer") {
        for (const auto& [id, p] : state->player_map) {
            if (id == state->own_id) continue;
            pick = game::ActorRef{id, game::kKindPlayer};
            break;
        }
    } else if (!state->creature_map.empty()) {
        const auto& [id, c] = *state->creature_map.begin();
        pick = game::ActorRef{id, c.actor_kind};
    }
    game::set_current_target(*state, pick);
    return {};
}

Result<void> drops_fixture(PreviewContext& ctx) {
    game::GameState* state = ctx.game();
    const auto n = count_of(preview_variable(kDropsVariable));
    if (!state || !n) return {};
    const math::Vec3 own = state->own_actor.position;
    const std::size_t count = std::min<std::uint64_t>(*n, state->inventory.bag.size());
    for (std::size_t i = 0; i < count; ++i) {
        const float a = kDropAngleStep * static_cast<float>(i) + kFirstDropAngle;
        net::GroundItemEvent e;
        e.item_id = state->inventory.bag[i].item_id;
        e.drop_id = kFirstDropId + static_cast<std::uint32_t>(i);
        e.x = own.x + kDropDistance * std::sin(a);
        e.y = own.y;
        e.z = own.z + kDropDistance * std::cos(a);
        if (state->map.navigation_mesh) {
            if (auto hit = land::navmesh_ground_height(*state->map.navigation_mesh, e.x, own.y, e.z)) {
                e.x = hit->x;
                e.y = hit->y;
                e.z = hit->z;
            }
        } else if (state->map.static_mesh) {
            if (auto h = land::land_mesh_height(*state->map.static_mesh, e.x, e.z)) e.y = *h;
        }
        // Lying there already: no falling sound.
        e.age = 1.0f;
        feed_server_message(ctx.session, *state, net::ground_item_message(e));
    }
    return {};
}

Result<void> kill_feed_fixture(PreviewContext& ctx) {
    game::GameState* state = ctx.game();
    if (!state) return {};
    for (hud::KillFeedEntry& e : preview_kill_feed(own_name(*state), state->own_id))
        hud::push_kill_feed(state->tick.kill_feed, std::move(e));
    return {};
}

Result<void> death_fixture(PreviewContext& ctx) {
    game::GameState* state = ctx.game();
    const auto value = preview_variable(kDeathPreviewVariable);
    if (!state || !value) return {};
    game::FieldPlayer& own = state->own_actor;
    // What the game's own death handling writes of the character, without
    // closing the windows the other fixtures opened.
    game::reset_ongoing_actions(*state);
    own.points = 0;
    state->player_state.points[0] = 0;
    own.dying = 0;
    own.dead_time = 0;
    state->status.revive_pending = 0;
    state->status.revive_pending_age = 0;
    own.dead = 1;
    own.mounted = 0;
    state->status.since_death = *value == "ready" ? kReadyDeathSeconds : 0.0f;
    return {};
}

Result<void> aim_fixture(PreviewContext& ctx) {
    game::GameState* state = ctx.game();
    const auto n = count_of(preview_variable(kAimVariable));
    if (!state || !n) return {};
    // The value names a skill by its id; one past 32 bits names none, and
    // nothing is aimed or drawn.
    if (*n > std::numeric_limits<std::uint32_t>::max()) return {};
    const auto id = static_cast<std::uint32_t>(*n);
    if (auto* skills = state->services.find<skill::SkillFeature>()) {
        // The press as the touch bar keeps it: the slot where the skill
        // stands on the bar, past the bar when it stands on none.
        const auto& bar = state->player_state.skill_bar;
        skill::TouchSkillPress& press = skills->state().ui.touch_press;
        press = {};
        press.button = 0;
        press.slot = static_cast<std::uint64_t>(std::find(bar.begin(), bar.end(), id) - bar.begin());
        press.origin = {0.0f, 0.0f};
        press.aim = {kAimDragX, kAimDragY};
        press.held = kAimHeldSeconds;
        press.aiming = true;
    } else {
        log::warn(kFieldLog, "{}: the skills feature is not on the stage", kAimVariable);
    }
    // Drawn over each frame's interface, in whatever layout, its clock moved
    // on with the frame.
    ctx.overlays.push_back([&ctx, id](ui::UiDrawList& list, ui::FontCell& fonts, std::uint64_t frame) {
        const game::GameState* s = ctx.game();
        if (!s) return;
        skill::TouchSkillPress press;
        press.aim = {kAimDragX, kAimDragY};
        skill::AimInput in = skill::touch_aim_input(*s, press, ctx.screen[0], ctx.screen[1]);
        // By the id alone: no slot of the bar is read.
        in.slot = game::kSkillBarSlots;
        in.skill_id = id;
        in.clock = kAimHeldSeconds + kAimClockStep * static_cast<float>(frame);
        skill::draw_skill_aim(*s, in, fonts, list, ctx.screen[0], ctx.screen[1]);
    });
    return {};
}

}  // namespace vanto::preview
