#pragma once
// The commerce feature of the game stage: the trade features of this folder.
#include <string_view>

#include "commerce/private_market.hpp"
#include "game/feature.hpp"

namespace vanto::commerce {

class CommerceFeature final : public game::StageFeature {
public:
    explicit CommerceFeature(PrivateMarketLoan loan = {}) : market_(loan) {}
    std::string_view name() const override { return "commerce"; }
    // Each trade feature of the folder joins on its own line.
    void attach(game::StageHost& host) override {
        market_.attach(host);
    }
    void link(game::StageHost& host) override {
        market_.link(host);
    }
    void leaving(game::GameState& state) override {
        market_.leaving(state);
    }

    PrivateMarket& market() { return market_; }

private:
    PrivateMarket market_;
};

}  // namespace vanto::commerce
