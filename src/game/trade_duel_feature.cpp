#include "game/trade_duel_feature.hpp"

#include "game/dispatch.hpp"
#include "game/feature.hpp"
#include "game/game_state.hpp"
#include "game/trade.hpp"

namespace vanto::game {

void TradeDuelFeature::attach(StageHost& host) {
    register_duel_events(host.events());
    register_trade_events(host.events());
    host.services().offer<TradeDuelStep>(this, name());
    host.services().offer<DuelCountdown>(&countdown_, name());
    host.services().offer<TradeDuelFeature>(this, name());
    host.services().offer<OwnStandingFacts>(this, name());
    host.services().offer<TradeDialogs>(this, name());
    host.services().join<RequestPrompts>(this, name());
}

bool TradeDuelFeature::request_prompt_showing(const GameState& state) const {
    const TradeState& t = state.tick.trade;
    return t.answer_awaited != 0 || t.window_waiting != 0;
}

bool TradeDuelFeature::trade_dialog_open(const GameState& state) const {
    const TradeState& t = state.tick.trade;
    const bool asked = t.session.request_box && t.session.request_box->kind == kTradeRequestBox;
    return t.active != 0 || t.answer_awaited != 0 || t.window_waiting != 0 || asked;
}

OwnStanding TradeDuelFeature::own_standing(const GameState& state) const {
    OwnStanding own;
    const TradeState& trade = state.tick.trade;
    if (trade.active != 0) own.activity_a = trade.session.partner_id;
    return own;
}

void TradeDuelFeature::run_trade_duel_step(GameState& state, net::NetSession& session, float dt) {
    run_duel_countdown(state, session, countdown_, dt);
    run_trade_wait(state, session, dt);
}

}  // namespace vanto::game
