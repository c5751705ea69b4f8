#pragma once
// Trade and duel as a feature of the game stage: the rows of the trade,
// request, invitation, restoration and duel messages, and the frame's part of
// both (the duel countdown, the trade's status and answer wait). It keeps the
// countdown's sound and dismount; the duel and trade records stay in the
// tick's state, where the menus, the world input and the automation read them.
#include <string_view>

#include "game/duel.hpp"
#include "game/stage_feature.hpp"
#include "game/hostility_facts.hpp"
#include "game/tick.hpp"
#include "game/trade.hpp"
#include "game/world_input.hpp"

namespace vanto::game {

class TradeDuelFeature final : public StageFeature,
                               public TradeDuelStep,
                               public OwnStandingFacts,
                               public TradeDialogs,
                               public RequestPrompts {
public:
    std::string_view name() const override { return "trade and duel"; }
    // Registers the rows and offers the step, the countdown and the own
    // standing's session marker.
    void attach(StageHost& host) override;

    void run_trade_duel_step(GameState& state, net::NetSession& session, float dt) override;
    // An open trade is an exclusive session of the own character (its
    // partner the marker): bag item uses, quick slots, the workshop's card
    // entry and the locker wait for its end.
    OwnStanding own_standing(const GameState& state) const override;
    // The workshop opens from the bag only while none of these is open.
    bool trade_dialog_open(const GameState& state) const override;
    // A trade's confirmation the server has yet to give: an answer the trade
    // waits for, or an accepted request waiting for its window.
    bool request_prompt_showing(const GameState& state) const override;

    const DuelCountdown& countdown() const { return countdown_; }

private:
    DuelCountdown countdown_;
};

}  // namespace vanto::game
