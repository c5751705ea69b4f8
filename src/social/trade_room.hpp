#pragma once
// The record behind attach_trade: the window's own fields and the services
// it offers other features (kept in a header of its own so the feature
// object can hold one without the windows' headers).
#include "game/player_menu.hpp"
#include "game/trade.hpp"
#include "game/world_input.hpp"
#include "social/social_state.hpp"

namespace vanto::social {

class TradeRoom final : public game::TradeWindow,
                        public game::SocialBusy,
                        public game::DuelSetup,
                        public game::RequestPrompts {
public:
    SocialState& social() { return social_; }
    // The stage's state (none before the attach).
    const game::GameState* state_of() const { return state_; }
    const SocialState& social() const { return social_; }

    // game::TradeWindow
    void on_trade_offer_updated(game::GameState& state) override;
    void on_trade_opened(game::GameState& state) override;
    void on_trade_ended(game::GameState& state) override;
    void tick(game::GameState& state, float dt) override;
    // game::SocialBusy: a request or a duel setup is shown.
    bool social_busy(const game::GameState& state) const override;
    // game::RequestPrompts: the request modal (a trade request, a party
    // invitation placed in it, a duel challenge) or the duel modal is shown.
    bool request_prompt_showing(const game::GameState& state) const override;
    // game::DuelSetup
    bool duel_setting_up(const game::GameState& state) const override;
    void duel_challenge(game::GameState& state, std::uint32_t target, std::string_view name) override;

private:
    friend void attach_trade(game::StageHost& host, TradeRoom& room, TradeLook look);
    SocialState social_;
    net::NetSession* session_ = nullptr;
    const game::GameState* state_ = nullptr;
};

}  // namespace vanto::social
