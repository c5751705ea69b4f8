#pragma once
// The commerce feature of the game stage: the trade features of this folder.
#include <string_view>

#include "commerce/item_mall.hpp"
#include "commerce/private_market.hpp"
#include "game/feature.hpp"

namespace vanto::commerce {

class CommerceFeature final : public game::StageFeature {
public:
    explicit CommerceFeature(PrivateMarketLoan loan = {}, ItemMallLoan mall = {})
        : market_(loan), mall_(std::move(mall)) {}
    std::string_view name() const override { return "commerce"; }
    // Each trade feature of the folder joins on its own line.
    void attach(game::StageHost& host) override {
        market_.attach(host);
        mall_.attach(host);
    }
    void link(game::StageHost& host) override {
        market_.link(host);
        mall_.link(host);
    }
    void leaving(game::GameState& state) override {
        market_.leaving(state);
        mall_.leaving(state);
    }

    PrivateMarket& market() { return market_; }
    ItemMall& mall() { return mall_; }

private:
    PrivateMarket market_;
    ItemMall mall_;
};

}  // namespace vanto::commerce
