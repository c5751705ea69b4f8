#include "commerce/npc_shop/npc_shop_open.hpp"

#include <algorithm>
#include <cmath>

#include "commerce/npc_shop/npc_shop_files.hpp"
#include "commerce/npc_shop/npc_shop_trade.hpp"
#include "data/keys.hpp"
#include "game/actors.hpp"
#include "game/game_state.hpp"
#include "game/movement.hpp"
#include "game/purchase.hpp"
#include "game/sinks.hpp"
#include "game/world_input.hpp"
#include "rules/crows.hpp"
#include "rules/logic.hpp"

namespace vanto::commerce {

namespace {

float distance_3d(const math::Vec3& a, const math::Vec3& b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

float distance_ground(const math::Vec3& a, const math::Vec3& b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

float radius_sum(const game::FieldPlayer& npc, const game::FieldPlayer& own, std::uint16_t slack) {
    return static_cast<float>(static_cast<std::uint16_t>(npc.body_radius + own.body_radius + slack));
}

bool trade_in_progress(const game::GameState& state) {
    const game::TradeState& t = state.tick.trade;
    return t.active != 0 || t.answer_awaited != 0 || t.session.request_box.has_value();
}

const data::DataKeys& shop_keys(const game::GameState& state) {
    static const data::DataKeys kNoKeys{};
    return state.status.marks_source.keys ? *state.status.marks_source.keys : kNoKeys;
}

// Stops the character where it stands and tells the server so.
void stop_at_merchant(game::GameState& state, net::NetSession& session) {
    game::FieldPlayer& own = state.own_actor;
    own.path.clear();
    state.move_target.active = 0;
    if (!state.offline) game::send_move_request(session, game::own_move_flags(state), own.position, own.position);
}

void approach_step(game::GameState& state, NpcShopState& shop, net::NetSession& session) {
    const game::FieldPlayer* npc = game::find_actor(state, shop.approach_npc.id, shop.approach_npc.kind);
    if (!npc) {
        shop.approaching = false;
        return;
    }
    if (distance_3d(state.own_actor.position, npc->position) > radius_sum(*npc, state.own_actor, kApproachSlack)) return;
    shop.approaching = false;
    stop_at_merchant(state, session);
    const rules::CrowData* crow = rules::find_crow_data(state.crow_table, npc->class_id);
    if (!crow || !state.logic) return;
    finish_npc_shop(state, shop, load_npc_shop_goods(state.status.marks_source.root, shop_keys(state), *crow, state.logic->items));
}

void keep_open_step(game::GameState& state, NpcShopState& shop) {
    if (shop.approaching || !shop.open) return;
    if (!shop_merchant_in_reach(state, shop)) close_npc_shop(state, shop);
}

}  // namespace

void close_npc_shop(game::GameState& state, NpcShopState& shop) {
    shop.open = false;
    if (game::ShopPurchase* p = shop_purchase(state)) {
        p->remaining = p->in_flight();
        p->unsent = 0;
    }
}

const game::FieldPlayer* shop_merchant_in_reach(const game::GameState& state, const NpcShopState& shop) {
    const game::FieldPlayer* npc = shop.shop_npc ? game::find_actor(state, shop.shop_npc->id, shop.shop_npc->kind) : nullptr;
    if (!npc || state.own_actor.dead ||
        distance_ground(state.own_actor.position, npc->position) > radius_sum(*npc, state.own_actor, kReachSlack))
        return nullptr;
    return npc;
}

bool finish_npc_shop(game::GameState& state, NpcShopState& shop, NpcShopDefinition definition) {
    apply_buy_rate(state, definition);
    if (definition.goods.empty()) {
        game::push_notice(state.player_state.notices, std::nullopt, kNoGoodsNotice, false);
        return false;
    }
    shop.selected_type = definition.type_titles.empty() ? 0 : static_cast<std::int16_t>(definition.type_titles.begin()->first);
    shop.selected_goods.reset();
    for (std::size_t i = 0; i < definition.goods.size(); ++i)
        if (definition.goods[i].type_key == static_cast<std::uint16_t>(shop.selected_type)) {
            shop.selected_goods = i;
            break;
        }
    shop.definition = std::move(definition);
    shop.shop_npc = shop.approach_npc;
    shop.open = true;
    shop.buy_amount = 1;
    shop.sale_cell_request.reset();
    shop.sell_mode = false;
    game::ShopPurchase* purchase = shop_purchase(state);
    if (purchase) {
        // A new shop sends nothing left of the last one.
        purchase->remaining = purchase->in_flight();
        purchase->unsent = 0;
    }
    if (purchase && purchase->running == 0) {
        purchase->status_text = std::string(kShopWelcomeText);
        purchase->status_alert = 0;
    }
    // The other windows: the NPC service window closed itself before the
    // action ran, and the pending action ended when the walk began.
    return true;
}

void open_npc_shop(game::GameState& state, NpcShopState& shop, net::NetSession& session, std::uint32_t npc_id,
                   std::uint16_t npc_kind) {
    if (npc_kind != game::kKindNpc || state.own_actor.dead || trade_in_progress(state)) return;
    state.input.interaction_target = {};
    game::reset_own_pending_action(state, session);
    shop.approaching = true;
    shop.approach_npc = {npc_id, game::kKindNpc};
    if (const game::FieldPlayer* npc = game::find_actor(state, npc_id, game::kKindNpc)) {
        const rules::CrowData* crow = rules::find_crow_data(state.crow_table, npc->class_id);
        if (!crow || crow->kind != kNoWalkCreatureKind) {
            math::Vec3 target = npc->position;
            game::request_move_to_point(state, session, target);
        }
    }
    refresh_npc_shop(state, shop, session, 0.0f);
}

void refresh_npc_shop(game::GameState& state, NpcShopState& shop, net::NetSession& session, float dt) {
    run_trade_step(state, shop, session, dt);
    if (shop.approaching) approach_step(state, shop, session);
    keep_open_step(state, shop);
}

}  // namespace vanto::commerce
