// Opening the NPC shop on the game screen over the loopback peer: the walk to
// the merchant, the stop on arrival, the sample's Mirel's goods, the refusals
// and the ways the shop closes again.
#include <gtest/gtest.h>

#include <bit>
#include <memory>

#include "../game/combat_stage.hpp"
#include "commerce/npc_shop.hpp"
#include "game/purchase.hpp"
#include "net/wire.hpp"
#include "rules/crows.hpp"
#include "rules/logic.hpp"
#include "sample/sample_npc.hpp"
#include "sample/sample_shop.hpp"
#include "support/net_pump.hpp"
#include "support/sample_client_root.hpp"
#include "support/stage_features.hpp"
#include "support/summon_messages.hpp"

namespace vanto::commerce {
namespace npc_shop_open_test {

constexpr std::uint32_t kOpenMirel = 0x702;
constexpr std::uint32_t kOpenPost = 0x703;  // a creature of kind 6
constexpr std::uint32_t kOpenPostClass = 0x00090002;
constexpr std::uint32_t kMoveType = 3034;

class ShopOpening : public game::combat_stage::CombatStage {
protected:
    void enter_shop() {
        auto logic = std::make_shared<rules::GameLogicData>(test::shared_sample_client_root().logic());
        rules::CrowData post = *rules::find_crow_data(logic->crows, sample::kSampleMirelClass);
        post.id = kOpenPostClass;
        post.kind = kNoWalkCreatureKind;
        logic->crows.insert(post.id, post);
        ASSERT_NO_FATAL_FAILURE(enter(logic));
        st->crow_table = logic->crows;
        st->status.marks_source.root = test::shared_sample_client_root().path();
        st->status.marks_source.keys = &test::shared_sample_client_root().keys();
        st->own_actor.position = {0, 0, 0};
    }
    NpcShop& feature() { return test::feature_of<NpcShop>(*st); }
    NpcShopState& shop() { return feature().shop(); }
    game::FieldPlayer& merchant(std::uint32_t key, std::uint32_t crow, math::Vec3 at) {
        game::FieldPlayer& m = place_creature(key, game::kKindNpc, 100, std::nullopt, at);
        m.class_id = crow;
        m.body_radius = 10;
        return m;
    }
    std::vector<test::PeerBytes> moves() {
        test::pump(s, peer, 20);
        return peer.received_of(test::PeerRole::field, kMoveType);
    }
    const game::ShopPurchase& status() { return st->services.find<game::PurchaseFeature>()->purchase(); }
};

TEST_F(ShopOpening, AMerchantInReachOpensAtOnceWithItsGoods) {
    ASSERT_NO_FATAL_FAILURE(enter_shop());
    merchant(kOpenMirel, sample::kSampleMirelClass, {20, 0, 0});
    const std::size_t before = moves().size();
    feature().open(*st, kOpenMirel, game::kKindNpc);
    ASSERT_TRUE(shop().open);
    EXPECT_FALSE(shop().approaching);
    EXPECT_EQ(shop().shop_npc, (ShopActor{kOpenMirel, game::kKindNpc}));
    EXPECT_EQ(shop().definition.title, "Mirel's Goods");
    // The line of an item the table lacks and the line of 12 pieces are dropped.
    ASSERT_EQ(shop().definition.goods.size(), 8u);
    EXPECT_EQ(shop().definition.goods[0].item_id, sample::kSampleShopPotion);
    EXPECT_EQ(shop().selected_type, 1);
    EXPECT_EQ(shop().selected_goods, 0u);
    EXPECT_EQ(status().status_text, kShopWelcomeText);
    EXPECT_EQ(status().status_alert, 0);
    // The walk is asked for, and the arrival at once stops the character
    // where it stands: one move from its position to itself.
    const auto sent = moves();
    ASSERT_EQ(sent.size(), before + 2);
    const auto is_stop = [](const test::PeerBytes& m) { return std::equal(m.begin() + 12, m.begin() + 24, m.begin() + 24); };
    EXPECT_EQ(std::count_if(sent.begin() + static_cast<std::ptrdiff_t>(before), sent.end(), is_stop), 1);
    const test::PeerBytes& stop = sent.back();
    ASSERT_EQ(stop.size(), 36u);
    EXPECT_TRUE(std::equal(stop.begin() + 12, stop.begin() + 24, stop.begin() + 24));
    EXPECT_FLOAT_EQ(std::bit_cast<float>(net::get_u32(stop, 12)), st->own_actor.position.x);
}

TEST_F(ShopOpening, AFarMerchantIsWalkedToAndOpensOnArrival) {
    ASSERT_NO_FATAL_FAILURE(enter_shop());
    merchant(kOpenMirel, sample::kSampleMirelClass, {120, 0, 0});
    feature().open(*st, kOpenMirel, game::kKindNpc);
    EXPECT_FALSE(shop().open);
    EXPECT_TRUE(shop().approaching);
    EXPECT_FALSE(st->own_actor.path.empty()) << "on the way";
    for (int i = 0; i < 400 && !shop().open; ++i) frame(0.05f);
    ASSERT_TRUE(shop().open);
    const math::Vec3 d = st->creature_map.at(kOpenMirel).position - st->own_actor.position;
    EXPECT_LE(math::length(d), static_cast<float>(10 + st->own_actor.body_radius + kApproachSlack) + 0.01f);
    EXPECT_TRUE(st->own_actor.path.empty());
}

TEST_F(ShopOpening, SaleFilesAndATalkFileThatSellsNothing) {
    ASSERT_NO_FATAL_FAILURE(enter_shop());
    merchant(kOpenMirel, sample::kSampleOswinClass, {20, 0, 0});
    feature().open(*st, kOpenMirel, game::kKindNpc);
    ASSERT_TRUE(shop().open);
    const NpcShopDefinition& def = shop().definition;
    EXPECT_EQ(def.title, "Oswin");
    EXPECT_EQ(def.type_titles, (std::map<std::uint16_t, std::string>{{0, "Traveller's kit"}, {2, "Goods 3"}}));
    ASSERT_EQ(def.goods.size(), 7u);
    EXPECT_EQ(def.goods[3].item_id, sample::kSampleShopPotion);
    EXPECT_EQ(def.goods[3].column_or_option, 0);
    EXPECT_EQ(def.goods[3].row, 2);
    EXPECT_EQ(def.goods[5].price, 750) << "a price written in the line takes no rate";
    // The charm: the item's Contribution-Point price, in the first free cell.
    EXPECT_EQ(def.goods[6].item_id, sample::kSampleShopCharm);
    EXPECT_EQ(def.goods[6].currency, kCurrencyContribution);
    EXPECT_EQ(def.goods[6].price, 5);
    EXPECT_EQ(def.goods[6].column_or_option, 1);
    EXPECT_EQ(def.goods[6].row, 0);
    EXPECT_EQ(shop().selected_type, 0);

    close_npc_shop(*st, shop());
    const std::size_t notices = st->player_state.notices.on_screen.size();
    merchant(kOpenPost, sample::kSampleTamsinClass, {20, 0, 0});
    feature().open(*st, kOpenPost, game::kKindNpc);
    EXPECT_FALSE(shop().open);
    EXPECT_EQ(shop().definition.title, "Oswin") << "the previous definition stays";
    ASSERT_EQ(st->player_state.notices.on_screen.size(), notices + 1);
    EXPECT_EQ(st->player_state.notices.on_screen.back().text, kNoGoodsNotice);
    EXPECT_FALSE(st->player_state.notices.on_screen.back().alert);
}

TEST_F(ShopOpening, RefusalsOpenNothingAndSendNothing) {
    struct Case {
        const char* what;
        std::uint16_t kind;
        std::function<void(game::GameState&)> set;
    } cases[] = {
        {"a monster", game::kKindMonster, [](game::GameState&) {}},
        {"a dead character", game::kKindNpc, [](game::GameState& s) { s.own_actor.dead = 1; }},
        {"a trade under way", game::kKindNpc, [](game::GameState& s) { s.tick.trade.active = 1; }},
        {"a trade offered", game::kKindNpc, [](game::GameState& s) { s.tick.trade.answer_awaited = 1; }},
        {"a trade asked of us", game::kKindNpc, [](game::GameState& s) { s.tick.trade.session.request_box.emplace(); }},
    };
    ASSERT_NO_FATAL_FAILURE(enter_shop());
    merchant(kOpenMirel, sample::kSampleMirelClass, {20, 0, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        st->own_actor.dead = 0;
        st->tick.trade = {};
        c.set(*st);
        const std::size_t before = moves().size();
        feature().open(*st, kOpenMirel, c.kind);
        EXPECT_FALSE(shop().open);
        EXPECT_FALSE(shop().approaching);
        EXPECT_EQ(moves().size(), before);
    }
}

TEST_F(ShopOpening, ACreatureOfKindSixIsNotWalkedTo) {
    ASSERT_NO_FATAL_FAILURE(enter_shop());
    merchant(kOpenPost, kOpenPostClass, {120, 0, 0});
    feature().open(*st, kOpenPost, game::kKindNpc);
    EXPECT_TRUE(shop().approaching);
    EXPECT_TRUE(st->own_actor.path.empty());
    EXPECT_FALSE(shop().open);
}

TEST_F(ShopOpening, TheShopClosesOutOfReachOnDeathWhenTheMerchantGoesOrATradeOpens) {
    struct Case {
        const char* what;
        std::function<void()> act;
        bool closes;
    } cases[] = {
        {"within reach on the ground", [this] { st->creature_map.at(kOpenMirel).position = {10 + 5 + 49, 300, 0}; }, false},
        {"beyond reach", [this] { st->creature_map.at(kOpenMirel).position = {0, 0, 10 + 5 + 51}; }, true},
        {"death", [this] { st->own_actor.dead = 1; }, true},
        {"the merchant leaves", [this] { st->creature_map.erase(kOpenMirel); }, true},
        {"a trade opens", [this] { deliver({test::summon::trade_open(501, 0)}); }, true},
        {"the field connection closes (last: the stage stays offline)", [this] { peer.close(test::PeerRole::field); }, true},
    };
    ASSERT_NO_FATAL_FAILURE(enter_shop());
    st->own_actor.body_radius = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        merchant(kOpenMirel, sample::kSampleMirelClass, {20, 0, 0});
        st->own_actor.dead = 0;
        st->tick.trade = {};
        feature().open(*st, kOpenMirel, game::kKindNpc);
        ASSERT_TRUE(shop().open);
        c.act();
        for (int i = 0; i < 5; ++i) frame(0.02f);
        EXPECT_EQ(shop().open, !c.closes);
        if (c.closes) {
            EXPECT_EQ(status().unsent, 0);
        }
    }
}

}  // namespace npc_shop_open_test
}  // namespace vanto::commerce
