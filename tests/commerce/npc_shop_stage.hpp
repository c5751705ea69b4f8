#pragma once
// The NPC shop on the game screen over the loopback peer, for the trading and
// input tests: a merchant in reach with the shop open, a ring merchants buy
// and a letter they do not in the item table, an empty bag and the gold asked for.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "../game/combat_stage.hpp"
#include "commerce/npc_shop.hpp"
#include "commerce/npc_shop/npc_shop_trade.hpp"
#include "game/auto_potion.hpp"
#include "game/purchase.hpp"
#include "rules/crows.hpp"
#include "rules/items.hpp"
#include "rules/logic.hpp"
#include "sample/sample_npc.hpp"
#include "sample/sample_shop.hpp"
#include "support/item_messages.hpp"
#include "support/net_pump.hpp"
#include "support/reply_messages.hpp"
#include "support/sample_client_root.hpp"
#include "support/stage_features.hpp"

namespace vanto::commerce::npc_shop_stage {

namespace im = test::item;
namespace r = test::replies;

constexpr std::uint32_t kTradeMerchant = 0x712;
constexpr std::uint32_t kTradeRing = 0x00080046;    // sells for 300, merchants buy it
constexpr std::uint32_t kTradeLetter = 0x00090046;  // merchants do not buy it
constexpr std::uint32_t kTradeList = 4498, kTradePage = 3242, kTradeHold = 3195, kTradeSell = 3243, kTradePut = 3200;

// The sample's items and a ring (sell price 300) and a letter merchants do not buy.
inline void add_ring_and_letter(rules::GameLogicData& logic) {
    rules::ItemData ring = *rules::find_item_data(logic.items, sample::kSampleShopSword);
    ring.id = kTradeRing;
    ring.sell_price = 300;
    ring.trade_flags = 0x3;
    logic.items.insert(ring.id, ring);
    rules::ItemData letter = ring;
    letter.id = kTradeLetter;
    letter.trade_flags = 0;
    logic.items.insert(letter.id, letter);
}

class ShopTrade : public game::combat_stage::CombatStage {
public:
    // The table-driven cases set the scene through these.
    using CombatStage::deliver;
    using CombatStage::st;

protected:
    void enter_shop(std::uint32_t crow, std::uint64_t gold = 100000) {
        auto logic = std::make_shared<rules::GameLogicData>(test::shared_sample_client_root().logic());
        add_ring_and_letter(*logic);
        ASSERT_NO_FATAL_FAILURE(enter(logic));
        st->crow_table = logic->crows;
        st->status.marks_source.root = test::shared_sample_client_root().path();
        st->status.marks_source.keys = &test::shared_sample_client_root().keys();
        st->own_actor.position = {0, 0, 0};
        st->commission_rate = 0;
        deliver({im::gold(gold)});
        // An empty bag: the join's items leave.
        std::vector<test::PeerBytes> clear;
        for (const net::ItemRecord& i : st->inventory.bag)
            if (!i.empty()) clear.push_back(im::bag_remove(i.cell_x, i.cell_y));
        if (!clear.empty()) deliver(clear);
        game::FieldPlayer& m = place_creature(kTradeMerchant, game::kKindNpc, 100, std::nullopt, {20, 0, 0});
        m.class_id = crow;
        m.body_radius = 10;
        feature().open(*st, kTradeMerchant, game::kKindNpc);
        ASSERT_TRUE(shop().open);
        sent_before = peer.received_of(test::PeerRole::field, 0).size();
    }
    NpcShop& feature() { return test::feature_of<NpcShop>(*st); }
    NpcShopState& shop() { return feature().shop(); }
    game::ShopPurchase& status() { return st->services.find<game::PurchaseFeature>()->purchase(); }
    net::NetSession& session() { return s; }
    // The requests of `type` the peer read.
    std::vector<test::PeerBytes> sent(std::uint32_t type) {
        test::pump(s, peer, 5);
        return peer.received_of(test::PeerRole::field, type);
    }
    std::size_t shop_requests() {
        return sent(kTradeList).size() + sent(kTradePage).size() + sent(kTradeHold).size() + sent(kTradeSell).size() +
               sent(kTradePut).size();
    }
    void select(std::uint32_t item_id, std::uint16_t amount) {
        const auto& goods = shop().definition.goods;
        const auto it = std::find_if(goods.begin(), goods.end(), [item_id](const ShopGoods& g) { return g.item_id == item_id; });
        ASSERT_NE(it, goods.end());
        shop().selected_goods = static_cast<std::uint64_t>(it - goods.begin());
        shop().buy_amount = amount;
    }
    void buy() { buy_selected_goods(*st, shop(), session()); }
    std::size_t sent_before = 0;
};

}  // namespace vanto::commerce::npc_shop_stage
