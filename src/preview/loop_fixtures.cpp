#include "preview/loop_fixtures.hpp"

#include <cmath>
#include <limits>

#include "effect/play.hpp"
#include "game/game_state.hpp"
#include "game/trade.hpp"
#include "game/world_input.hpp"
#include "math/saturate.hpp"
#include "net/session.hpp"
#include "net/skill_wire.hpp"
#include "net/status_wire.hpp"
#include "net/world_wire.hpp"
#include "platform/files.hpp"
#include "social/trade_room.hpp"
#include "preview/fixtures.hpp"
#include "preview/preview_input.hpp"
#include "preview/server_feed.hpp"

namespace vanto::preview {

namespace {

void start_effect_preview(PreviewContext& ctx) {
    game::GameState* state = ctx.game();
    const auto name = preview_variable(kEffectPreviewVariable);
    if (!state || !name) return;
    float angle = 0.0f;
    if (const auto a = preview_variable(kEffectAngleVariable)) {
        const auto n = float_list(*a);
        if (n.size() == 1) angle = n[0];
    }
    const math::Vec3 own = state->own_actor.position;
    const math::Mat4 world = math::translation_matrix({own.x, own.y + kEffectHeight, own.z});
    // A name the effect store refuses starts nothing.
    effect::spawn_effect(state->effects, *name, world, effect_target(own, angle));
}

void level_up(PreviewContext& ctx, game::GameState& state) {
    // The message holds the level in 16 bits: past the largest there is no
    // level up (a wrap would report level 0).
    const std::uint16_t level = state.player_state.level;
    const std::uint16_t next = math::add_sat<std::uint16_t>(level, 1);
    if (next == level) return;
    net::LevelUp e;
    e.skill_points = 1;
    e.level = next;
    e.stat_points = 3;
    feed_server_message(ctx.session, state, net::level_up_message(e));
}

void kill_creature(PreviewContext& ctx, game::GameState& state, std::uint32_t id) {
    const auto it = state.creature_map.find(id);
    if (it == state.creature_map.end()) return;
    net::HitResultEvent e;
    e.target_kind = game::kKindMonster;
    e.target_id = id;
    e.attacker_kind = 0;
    e.attacker_id = static_cast<std::uint16_t>(state.own_id & 0xFFFF);
    e.hp_change = -static_cast<std::int32_t>(std::min<std::uint64_t>(it->second.points, std::numeric_limits<std::int32_t>::max()));
    feed_server_message(ctx.session, state, net::hit_result_message(e));
}

// 481 (trade accepted by the partner) and 482 (the partner asks to trade),
// as the field server sends them.
constexpr std::uint32_t kTradeOpenType = 3373;
constexpr std::uint32_t kTradeRequestType = 3374;

void social_preview(PreviewContext& ctx, game::GameState& state) {
    // The second player, announced as the server announces a player.
    net::PlayerRecord r;
    r.id = kSocialPlayerId;
    r.name = std::string(kSocialPlayerName);
    r.class_bits = state.own_info ? state.own_info->class_bits : 1u;
    r.map_id = state.map_id;
    const math::Vec3 own = state.own_actor.position;
    r.position = {own.x + kSocialPlayerX, own.y, own.z + kSocialPlayerZ};
    r.facing = {0.0f, 0.0f, -1.0f};
    r.level = kSocialPlayerLevel;
    r.points = r.max_points = kSocialPlayerPoints;
    r.has_look = true;
    r.worn = std::vector<net::WornPart>(21);
    feed_server_message(ctx.session, state, net::player_appear_message(r));
    game::set_current_target(state, game::ActorRef{kSocialPlayerId, game::kKindPlayer});
    const auto value = preview_variable(kSocialPreviewVariable);
    if (!value) return;
    if (*value == "trade" || *value == "keypad") {
        net::MessageBuilder m(kTradeOpenType, 16);
        m.u32(8, kSocialPlayerId).u32(12, 0);
        feed_server_message(ctx.session, state, m.view());
        game::TradeSession& t = state.tick.trade.session;
        t.gold = {kOwnTradeGold, kPartnerTradeGold};
        t.own_gold_text = std::to_string(kOwnTradeGold);
        auto& bag = state.inventory.bag;
        if (bag.size() >= 6) bag[5].attack_grade = kSixthItemGrade;
        if (bag.size() >= 1) t.items[0].push_back({bag[0], 0, 0});
        if (bag.size() >= 2) t.items[1].push_back({bag[1], kPartnerOfferSlot, 0});
        if (auto* room = dynamic_cast<social::TradeRoom*>(state.services.find<game::TradeWindow>()))
            room->social().window.gold_keypad_open = *value == "keypad";
    } else if (*value == "invite") {
        net::MessageBuilder m(kTradeRequestType, 12);
        m.u32(8, kSocialPlayerId);
        feed_server_message(ctx.session, state, m.view());
    }
}

}  // namespace

std::optional<MobDeath> mob_death_from(std::string_view value) {
    const std::size_t colon = value.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const std::string_view f = value.substr(0, colon), n = value.substr(colon + 1);
    const auto frame = parse_u64(f), creature = parse_u64(n);
    if (!frame || !creature || *creature > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    return MobDeath{*frame, static_cast<std::uint32_t>(*creature)};
}

math::Vec3 effect_target(math::Vec3 own, float angle) {
    return {own.x + kEffectReach * std::cos(angle), own.y + kEffectHeight, own.z + kEffectReach * std::sin(angle)};
}

void install_loop_fixtures(PreviewContext& ctx, bool connected) {
    if (!connected) start_effect_preview(ctx);
    // Frame 0's, before the loop's other per-frame work, in their order: the
    // social preview (set whatever its value holds), then the level-up.
    const bool social = platform::env_var(kSocialPreviewVariable.data()).has_value();
    const bool level = preview_variable(kLevelUpVariable).has_value();
    if (social || level)
        ctx.per_frame.insert(ctx.per_frame.begin(), [&ctx, social, level](std::uint64_t frame) {
            game::GameState* state = ctx.game();
            if (frame != 0 || !state) return;
            if (social) social_preview(ctx, *state);
            if (level) level_up(ctx, *state);
        });
    if (const auto value = preview_variable(kMobDeathVariable))
        if (const auto death = mob_death_from(*value))
            ctx.per_frame.push_back([&ctx, death = *death](std::uint64_t frame) {
                game::GameState* state = ctx.game();
                if (frame != death.frame || !state || state->creature_map.empty()) return;
                kill_creature(ctx, *state, death.creature);
            });
    if (const auto value = preview_variable(kPickupVariable))
        if (const auto at = parse_u64(*value))
            ctx.per_frame.push_back([&ctx, at = *at](std::uint64_t frame) {
                game::GameState* state = ctx.game();
                if (frame != at || !state || state->inventory.ground_items.empty()) return;
                // The walk to the item and its pick-up, as the player's.
                game::pick_up_ground_item(*state, ctx.session, state->inventory.ground_items.begin()->first);
            });
}

}  // namespace vanto::preview
