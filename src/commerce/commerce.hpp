#pragma once
// The commerce feature of the game stage: the trade features of this folder.
#include <string_view>

#include "commerce/item_mall.hpp"
#include "commerce/locker.hpp"
#include "commerce/npc_shop.hpp"
#include "commerce/private_market.hpp"
#include "commerce/wear_preview.hpp"
#include "game/stage_feature.hpp"

namespace vanto::commerce {

class CommerceFeature final : public game::StageFeature {
public:
    explicit CommerceFeature(PrivateMarketLoan loan = {}, ItemMallLoan mall = {})
        : market_(loan), locker_(loan.entry, loan.fonts, loan.texts.interface_texts, loan.config),
          npc_shop_(loan.fonts, loan.entry, {loan.texts.interface_texts, loan.texts.interface_texts, loan.config, loan.fonts}),
          mall_(std::move(mall)), preview_(loan.fonts) {}
    std::string_view name() const override { return "commerce"; }
    // Each trade feature of the folder joins on its own line.
    void attach(game::StageHost& host) override {
        market_.attach(host);
        locker_.attach(host);
        npc_shop_.attach(host);
        mall_.attach(host);
        preview_.attach(host);
    }
    void link(game::StageHost& host) override {
        market_.link(host);
        locker_.link(host);
        npc_shop_.link(host);
        mall_.link(host);
    }
    void leaving(game::GameState& state) override {
        market_.leaving(state);
        locker_.leaving(state);
        npc_shop_.leaving(state);
        mall_.leaving(state);
        preview_.leaving(state);
    }
    void map_changed(game::GameState& state) override {
        locker_.map_changed(state);
    }
    void connection_lost(game::GameState& state) override {
        locker_.connection_lost(state);
    }

    PrivateMarket& market() { return market_; }
    LockerFeature& locker() { return locker_; }
    NpcShop& npc_shop() { return npc_shop_; }
    ItemMall& mall() { return mall_; }
    WearPreviewPanel& wear_preview() { return preview_; }

private:
    PrivateMarket market_;
    LockerFeature locker_;
    NpcShop npc_shop_;
    ItemMall mall_;
    WearPreviewPanel preview_;
};

}  // namespace vanto::commerce
