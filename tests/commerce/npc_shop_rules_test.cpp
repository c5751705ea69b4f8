// The NPC shop's price rules and lists of goods as the game state gives them:
// the player-kill stage, the buy rate with the region's commission, the buy
// limits, the merchant's price and which multi-sell picks are still valid.
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "commerce/npc_shop.hpp"
#include "game/game_state.hpp"
#include "game/name_plates.hpp"
#include "net/join_wire.hpp"
#include "rules/logic.hpp"

namespace vanto::commerce {
namespace npc_shop_rules_test {

constexpr std::uint32_t kRulesPotion = 0x0001'0501;  // stackable, 50 a stack
constexpr std::uint32_t kRulesArrows = 0x0001'0502;  // stackable, type 1, bundles of 10
constexpr std::uint32_t kRulesSword = 0x0001'0503;
constexpr std::uint32_t kRulesLetter = 0x0001'0504;  // merchants do not buy it

class FixedStanding final : public game::PlayerKillValues {
public:
    std::int32_t standing = 0;
    std::int32_t pk_value(const game::GameState&, std::uint32_t) const override { return standing; }
};

rules::ItemData rules_item(std::uint32_t id, std::uint32_t sell, std::uint16_t stack, std::uint32_t type,
                           std::uint16_t bundle, std::uint8_t trade) {
    rules::ItemData d;
    d.id = id;
    d.sell_price = sell;
    d.buy_price = sell * 2;
    d.max_stack = stack;
    d.stackable = stack >= 2 ? 1 : 0;
    d.item_type = type;
    d.bundle_size = bundle;
    d.trade_flags = trade;
    return d;
}

net::ItemRecord rules_bag_item(std::uint32_t id, std::uint16_t count, std::uint16_t x, std::uint16_t y,
                               std::uint64_t serial) {
    net::ItemRecord r = net::empty_item_record();
    r.item_id = id;
    r.count = count;
    r.cell_x = x;
    r.cell_y = y;
    r.serial = serial;
    return r;
}

class ShopRules : public ::testing::Test {
protected:
    void SetUp() override {
        auto logic = std::make_shared<rules::GameLogicData>();
        for (const rules::ItemData& d : {rules_item(kRulesPotion, 1000, 50, 0, 0, 1), rules_item(kRulesArrows, 100, 100, 1, 10, 1),
                                         rules_item(kRulesSword, 1000, 1, 3, 0, 1), rules_item(kRulesLetter, 10, 1, 3, 0, 0)})
            logic->items.insert(d.id, d);
        logic->constants.player_kill_grades = {{-1, 0, 110.0f, 90.0f, "a"}, {-10, 0, 150.0f, 5.0f, "b"}, {-100, 0, 200.0f, 50.0f, "c"}};
        logic_ = logic;
        state.logic = logic_;
        state.own_info = std::make_unique<net::JoinRecord>();
        state.services.offer<game::PlayerKillValues>(&standing, "test");
    }
    ShopGoods goods(std::uint32_t item, std::int64_t price, std::uint8_t currency = kCurrencyGold) {
        ShopGoods g;
        g.item_id = item;
        g.price = price;
        g.currency = currency;
        return g;
    }

    std::shared_ptr<const rules::GameLogicData> logic_;
    FixedStanding standing;
    game::GameState state;
};

TEST_F(ShopRules, StageIsTheFirstRowAtOrBelowTheStandingElseTheLast) {
    const auto& grades = logic_->constants.player_kill_grades;
    struct Case {
        std::int32_t standing;
        const char* row;  // nullptr: no stage
    } cases[] = {{0, nullptr}, {5, nullptr}, {-1, "a"}, {-5, "b"}, {-10, "b"}, {-99, "c"}, {-1000, "c"}};
    for (const Case& c : cases) {
        const rules::PlayerKillGrade* g = player_kill_stage(grades, c.standing);
        if (!c.row) {
            EXPECT_EQ(g, nullptr) << c.standing;
        } else {
            ASSERT_NE(g, nullptr) << c.standing;
            EXPECT_EQ(g->name, c.row) << c.standing;
        }
    }
    EXPECT_EQ(player_kill_stage({}, -5), nullptr);
}

TEST_F(ShopRules, BuyRateRaisesFlaggedGoodsByStageAndCommission) {
    state.commission_rate = 10.0f;
    NpcShopDefinition def;
    def.goods = {goods(kRulesSword, 1000), goods(kRulesSword, 1000)};
    def.goods[0].rate_applies = true;
    apply_buy_rate(state, def);
    EXPECT_EQ(def.goods[0].price, 1100);
    EXPECT_EQ(def.goods[1].price, 1000) << "goods without the rate flag keep their price";

    standing.standing = -5;  // buy rate 150
    def.goods = {goods(kRulesSword, 999)};
    def.goods[0].rate_applies = true;
    apply_buy_rate(state, def);
    EXPECT_EQ(def.goods[0].price, 999 * 160 / 100);
}

TEST_F(ShopRules, BuyRateStaysFiniteForAnyCommission) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    struct Case {
        float commission;
        std::int64_t rate;
    } cases[] = {{0.0f, 100}, {10.5f, 110}, {-100.0f, 0}, {-1e30f, 0}, {1e30f, 10000},
                 {std::numeric_limits<float>::quiet_NaN(), 0}, {std::numeric_limits<float>::infinity(), 10000}};
    for (const Case& c : cases) EXPECT_EQ(npc_buy_rate(nullptr, c.commission), c.rate) << c.commission;
    EXPECT_EQ(apply_buy_rate(kMax, 10000), kMax / 100) << "the product saturates before the division";
    EXPECT_EQ(apply_buy_rate(0xFFFFFFFFll, 10000), 0xFFFFFFFFll * 100);

    state.commission_rate = 1e30f;
    NpcShopDefinition def;
    def.goods = {goods(kRulesSword, 0xFFFFFFFFll)};
    def.goods[0].rate_applies = true;
    apply_buy_rate(state, def);
    EXPECT_GT(def.goods[0].price, 0);
}

TEST_F(ShopRules, SalePriceBySellRateAndCommission) {
    state.commission_rate = 10.0f;
    EXPECT_EQ(npc_sale_price(state, kRulesSword, 1), 900u);
    EXPECT_EQ(npc_sale_price(state, kRulesSword, 5), npc_sale_price(state, kRulesSword, 1))
        << "the count of a piece that does not pile is ignored";
    EXPECT_EQ(npc_sale_price(state, kRulesPotion, 3), 2700u) << "a potion is not of a bundle type";
    EXPECT_EQ(npc_sale_price(state, kRulesArrows, 25), 225u) << "the sell price is per bundle of 10: 100 × 25 / 10, less 10 %";
    EXPECT_EQ(npc_sale_price(state, 0x7777, 1), std::nullopt);
    standing.standing = -5;  // sell rate 5, below the commission
    EXPECT_EQ(npc_sale_price(state, kRulesSword, 1), 0u);
}

TEST_F(ShopRules, BuyLimitsByMoneyPointsAndActivity) {
    state.inventory.money = 250;
    state.own_info->contribution_points = 1000;
    state.own_info->activity_points = 200;
    struct Case {
        const char* what;
        ShopGoods goods;
        std::uint16_t affordable;
        std::uint8_t refusal;
    };
    ShopGoods points = goods(kRulesSword, 100, kCurrencyContribution);
    ShopGoods activity = goods(kRulesSword, 1);
    activity.required_activity = 300;
    const Case cases[] = {
        {"gold", goods(kRulesSword, 100), 2, kRefusalNone},
        {"points need the same gold held", points, 2, kRefusalGoldHeld},
        {"free goods", goods(kRulesSword, 0), 999, kRefusalNone},
        {"negative price", goods(kRulesSword, -5), 999, kRefusalNone},
        {"activity", activity, 0, kRefusalActivity},
    };
    for (const Case& c : cases) {
        const BuyLimits l = npc_buy_limits(state, c.goods);
        EXPECT_EQ(l.affordable, c.affordable) << c.what;
        EXPECT_EQ(l.refusal, c.refusal) << c.what;
    }
    state.inventory.money = 1'000'000;
    EXPECT_EQ(npc_buy_limits(state, goods(kRulesSword, 1)).affordable, 999);
}

TEST_F(ShopRules, BagRoomLimitsWhatFits) {
    state.inventory.money = 1'000'000;
    // 24 cells, 2 taken: 22 free.
    state.inventory.bag = {rules_bag_item(kRulesArrows, 95, 0, 0, 1), rules_bag_item(kRulesSword, 1, 1, 0, 2)};
    EXPECT_EQ(npc_buy_limits(state, goods(kRulesSword, 1)).fits, 22);
    const BuyLimits arrows = npc_buy_limits(state, goods(kRulesArrows, 1));
    EXPECT_TRUE(arrows.stackable);
    EXPECT_EQ(arrows.bundle_size, 10);
    EXPECT_EQ(arrows.fits, (22 * 100 + 5) / 10);
    const BuyLimits potion = npc_buy_limits(state, goods(kRulesPotion, 1));
    EXPECT_EQ(potion.bundle_size, 1);
    EXPECT_EQ(potion.fits, 999) << "22 × 50 pieces fit, held at 999";

    state.inventory.bag.clear();
    state.inventory.bag_value = 0;
    EXPECT_EQ(npc_buy_limits(state, goods(kRulesSword, 1)).fits, 24);
    state.inventory.bag_value = 46;
    EXPECT_EQ(npc_buy_limits(state, goods(kRulesSword, 1)).fits, 300);
    state.inventory.bag_value = 65535;
    EXPECT_EQ(npc_buy_limits(state, goods(kRulesSword, 1)).fits, 300);
    state.inventory.money = 0;
    EXPECT_EQ(npc_buy_limits(state, goods(kRulesSword, 1)).fits, 0) << "nothing affordable fits nothing";
}

TEST_F(ShopRules, SellPicksStayValidOnlyForTheSameItemInTheirCell) {
    state.inventory.bag = {rules_bag_item(kRulesSword, 1, 0, 0, 11), rules_bag_item(kRulesPotion, 3, 1, 0, 12),
                           rules_bag_item(kRulesLetter, 1, 2, 0, 13)};
    NpcShopState shop;
    shop.sell_picks = {{kRulesSword, 0, 0, 11}, {kRulesPotion, 1, 0, 99}, {kRulesLetter, 2, 0, 13},
                       {kRulesSword, 3, 0, 11}, {kRulesSword, 1, 0, 11}, {kRulesPotion, 1, 0, 12}};
    const std::vector<SellPick> valid = valid_sell_picks(state, shop);
    ASSERT_EQ(valid.size(), 2u);
    EXPECT_EQ(valid[0], shop.sell_picks[0]);
    EXPECT_EQ(valid[1], shop.sell_picks[5]);
    EXPECT_TRUE(item_sellable_to_npc(state, kRulesSword));
    EXPECT_FALSE(item_sellable_to_npc(state, kRulesLetter));
    EXPECT_FALSE(item_sellable_to_npc(state, 0x7777));

    const SellPick removed = remove_sell_pick(shop, 1);
    EXPECT_EQ(removed, (SellPick{kRulesPotion, 1, 0, 99}));
    ASSERT_EQ(shop.sell_picks.size(), 5u);
    EXPECT_EQ(shop.sell_picks[1].item_id, kRulesLetter) << "later picks move up";
}

}  // namespace npc_shop_rules_test
}  // namespace vanto::commerce
