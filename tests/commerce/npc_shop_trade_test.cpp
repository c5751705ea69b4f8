// Buying and selling at the NPC shop on the game screen over the loopback
// peer, the test playing the server: the requests as they leave, the
// answers through the session's decoders and the dispatcher, the waits on
// the frame's time, and the refusals that send nothing.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <fmt/format.h>

#include "net/wire.hpp"
#include "npc_shop_stage.hpp"

namespace vanto::commerce {
namespace npc_shop_trade_test {

using namespace npc_shop_stage;

TEST_F(ShopTrade, TwentySwordsGoEightAtATimeAndOneMorePerAnswer) {
    ASSERT_NO_FATAL_FAILURE(enter_shop(sample::kSampleMirelClass));
    ASSERT_NO_FATAL_FAILURE(select(sample::kSampleShopSword, 20));
    buy();
    auto requests = sent(kTradeList);
    ASSERT_EQ(requests.size(), 8u);
    for (const test::PeerBytes& m : requests) {
        ASSERT_EQ(m.size(), 18u);
        EXPECT_EQ(net::get_u32(m, 8), sample::kSampleMirelClass);
        EXPECT_EQ(net::get_u32(m, 12), sample::kSampleShopSword);
        EXPECT_EQ(net::get_u16(m, 16), 0);
    }
    EXPECT_EQ(status().status_text, kBuyingText);
    for (std::uint16_t i = 1; i <= 20; ++i) {
        deliver({r::bag_item_put(static_cast<std::uint16_t>(i % 6), static_cast<std::uint16_t>(i / 6), sample::kSampleShopSword)});
        frame(0.01f);
        EXPECT_EQ(sent(kTradeList).size(), std::min<std::size_t>(8u + i, 20u)) << i;
        if (i < 20) {
            EXPECT_EQ(status().status_text, fmt::format("Buying… {} of 20", i));
        }
    }
    EXPECT_EQ(status().status_text, "Bought 20. They are in your bag.");
    EXPECT_EQ(status().status_alert, 0);
    EXPECT_EQ(status().running, 0u);
}

TEST_F(ShopTrade, StackablePageGoodsGoInOneRequest) {
    ASSERT_NO_FATAL_FAILURE(enter_shop(sample::kSampleOswinClass));
    const auto& goods = shop().definition.goods;
    const auto it = std::find_if(goods.begin(), goods.end(), [this](const ShopGoods& g) {
        return g.kind == kGoodsPage && npc_buy_limits(*st, g).stackable;
    });
    ASSERT_NE(it, goods.end());
    shop().selected_goods = static_cast<std::uint64_t>(it - goods.begin());
    shop().buy_amount = 5;
    buy();
    const auto requests = sent(kTradePage);
    ASSERT_EQ(requests.size(), 1u);
    const test::PeerBytes& m = requests[0];
    ASSERT_EQ(m.size(), 26u);
    EXPECT_EQ(net::get_u32(m, 8), sample::kSampleOswinClass);
    EXPECT_EQ(net::get_u32(m, 12), it->page);
    EXPECT_EQ(net::get_u32(m, 16), kTradeMerchant);
    EXPECT_EQ(net::get_u16(m, 20), it->column_or_option);
    EXPECT_EQ(net::get_u16(m, 22), it->row);
    EXPECT_EQ(net::get_u16(m, 24), 5);
    deliver({r::bag_item_put(0, 0, it->item_id)});
    EXPECT_EQ(status().status_text, "Purchase complete. Your item is in the bag.");
    EXPECT_EQ(status().status_alert, 0);
}

TEST_F(ShopTrade, ARefusalEndsThePurchaseWithWhatArrived) {
    ASSERT_NO_FATAL_FAILURE(enter_shop(sample::kSampleMirelClass));
    ASSERT_NO_FATAL_FAILURE(select(sample::kSampleShopSword, 8));
    buy();
    deliver({r::bag_item_put(0, 0, sample::kSampleShopSword), r::bag_item_put(1, 0, sample::kSampleShopSword),
             r::bag_item_put(2, 0, sample::kSampleShopSword), r::purchase_result(5)});
    for (int i = 0; i < 3; ++i) frame(0.01f);
    EXPECT_EQ(status().status_text, "Bought 3 of 8. You need more gold.");
    EXPECT_EQ(status().status_alert, 1);
    EXPECT_EQ(sent(kTradeList).size(), 8u) << "nothing more leaves";
    EXPECT_FALSE(purchase_running(*st));
}

TEST_F(ShopTrade, ASilentServerEndsThePurchaseJustAfterFourSeconds) {
    struct Case {
        std::uint16_t answers;
        const char* text;
    } cases[] = {{0, "Purchase failed. Check your gold and bag space."}, {2, "Bought 2 of 5. Check your gold and bag space."}};
    ASSERT_NO_FATAL_FAILURE(enter_shop(sample::kSampleMirelClass));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answers);
        ASSERT_NO_FATAL_FAILURE(select(sample::kSampleShopSword, 5));
        buy();
        for (std::uint16_t i = 0; i < c.answers; ++i) deliver({r::bag_item_put(i, 0, sample::kSampleShopSword)});
        for (int i = 0; i < 8; ++i) frame(0.5f);
        EXPECT_TRUE(purchase_running(*st)) << "at 4.0 s it still waits";
        frame(0.001f);
        EXPECT_FALSE(purchase_running(*st));
        EXPECT_EQ(status().status_text, c.text);
        EXPECT_EQ(status().status_alert, 1);
    }
}

TEST_F(ShopTrade, RefusalsBeforeSendingSendNothing) {
    struct Case {
        const char* what;
        std::uint32_t item;
        std::uint16_t amount;
        std::function<void(ShopTrade&)> set;
        const char* text;
        std::uint16_t amount_after;
    } cases[] = {
        {"points goods without the gold held", sample::kSampleShopCharm, 3,
         [](ShopTrade& t) {
             t.deliver({im::gold(10)});
             t.st->own_info->contribution_points = 1000;
         },
         "Keep 15 gold on hand for this trade (it is not spent).", 3},
        {"too few Activity Points", sample::kSampleShopToken, 1, [](ShopTrade& t) { t.st->own_info->activity_points = 200; },
         "This item needs 300 Activity Points (you have 200).", 1},
        {"too few Contribution Points", sample::kSampleShopCharm, 3,
         [](ShopTrade& t) { t.st->own_info->contribution_points = 10; }, "You need 15 Contribution Points for this.", 3},
        {"the crown", sample::kSampleShopCrown, 1, [](ShopTrade& t) { t.deliver({im::gold(1000)}); }, "You need more gold.", 1},
        {"a full bag", sample::kSampleShopSword, 3,
         [](ShopTrade& t) {
             std::vector<test::PeerBytes> fill;
             for (std::uint16_t i = 0; i < 23; ++i)
                 fill.push_back(im::bag_put(i % 6, i / 6, {.id = sample::kSampleShopArmour, .serial = 900u + i}));
             t.deliver(fill);
         },
         "Make room in your bag.", 1},
    };
    ASSERT_NO_FATAL_FAILURE(enter_shop(sample::kSampleMirelClass));
    // A shop definition file sells for gold: the charm as points goods, the token's requirement.
    for (ShopGoods& g : shop().definition.goods) {
        if (g.item_id == sample::kSampleShopCharm) {
            g.currency = kCurrencyContribution;
            g.price = 5;
        }
        if (g.item_id == sample::kSampleShopToken) g.required_activity = 300;
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        status() = {};
        deliver({im::gold(100000)});
        st->own_info->contribution_points = 1000;
        st->own_info->activity_points = 1000;
        c.set(*this);
        const std::size_t before = shop_requests();
        ASSERT_NO_FATAL_FAILURE(select(c.item, c.amount));
        buy();
        EXPECT_EQ(shop_requests(), before);
        EXPECT_EQ(status().status_text, c.text);
        EXPECT_EQ(status().status_alert, 1);
        EXPECT_EQ(shop().buy_amount, c.amount_after);
    }
}

TEST_F(ShopTrade, OfflineNothingIsBoughtOrSoldAndTheMarkStays) {
    ASSERT_NO_FATAL_FAILURE(enter_shop(sample::kSampleMirelClass));
    deliver({im::bag_put(0, 0, {.id = kTradeRing, .serial = 41})});
    st->offline = true;
    for (const bool mark : {false, true}) {
        status().status_alert = mark ? 1 : 0;
        const std::size_t before = shop_requests();
        ASSERT_NO_FATAL_FAILURE(select(sample::kSampleShopSword, 1));
        buy();
        EXPECT_EQ(status().status_text, "You can't buy items right now.");
        shop().sale_cell_request = std::pair<std::uint16_t, std::uint16_t>{0, 0};
        sell_picked_bag_item(*st, shop(), session());
        EXPECT_EQ(status().status_text, "You can't sell items right now.");
        EXPECT_EQ(status().status_alert, mark ? 1 : 0);
        EXPECT_EQ(shop_requests(), before);
    }
}

TEST_F(ShopTrade, AnAmountAboveTheLimitBuysNineHundredNinetyNine) {
    ASSERT_NO_FATAL_FAILURE(enter_shop(sample::kSampleMirelClass, 10'000'000));
    ASSERT_NO_FATAL_FAILURE(select(sample::kSampleShopPotion, 1500));
    buy();
    EXPECT_EQ(status().total, 999);
    EXPECT_EQ(sent(kTradeList).size(), kMaxPiecesInFlight);
}

// --- Selling ---

class ShopSale : public ShopTrade {
protected:
    static constexpr std::uint64_t kRingSerial = 4242;
    void with_ring_and_letter() {
        ASSERT_NO_FATAL_FAILURE(enter_shop(sample::kSampleMirelClass, 5000));
        deliver({im::bag_put(1, 0, {.id = kTradeRing, .serial = kRingSerial}),
                 im::bag_put(2, 0, {.id = kTradeLetter, .serial = 4343})});
    }
    // The server takes the bag item onto the hand.
    void pick_up(std::uint16_t x, std::uint16_t y, std::uint32_t id, std::uint64_t serial) {
        deliver({im::bag_remove(x, y), im::equip_move(0xFFFF, game::kHoldSlot, {.id = id, .serial = serial})});
    }
    void sell_cell(std::uint16_t x, std::uint16_t y) {
        shop().sale_cell_request = std::pair<std::uint16_t, std::uint16_t>{x, y};
        sell_picked_bag_item(*st, shop(), session());
    }
};

TEST_F(ShopSale, TheRingGoesOntoTheHandThenToTheMerchant) {
    ASSERT_NO_FATAL_FAILURE(with_ring_and_letter());
    sell_cell(1, 0);
    auto holds = sent(kTradeHold);
    ASSERT_EQ(holds.size(), 1u);
    ASSERT_EQ(holds[0].size(), 12u);
    EXPECT_EQ(net::get_u16(holds[0], 8), 1);
    EXPECT_EQ(net::get_u16(holds[0], 10), 0);
    EXPECT_EQ(status().status_text, kSellingText);
    frame(0.01f);
    EXPECT_TRUE(sent(kTradeSell).empty()) << "not before the ring is held";
    pick_up(1, 0, kTradeRing, kRingSerial);
    frame(0.01f);
    const auto offers = sent(kTradeSell);
    ASSERT_EQ(offers.size(), 1u);
    ASSERT_EQ(offers[0].size(), 16u);
    EXPECT_EQ(net::get_u32(offers[0], 8), sample::kSampleMirelClass);
    EXPECT_EQ(net::get_u32(offers[0], 12), kTradeMerchant);
    deliver({im::gold(5300), im::equip_clear(game::kHoldSlot, false)});
    frame(0.01f);
    EXPECT_EQ(status().status_text, "Sold. You now have 5,300 gold.");
    EXPECT_EQ(status().status_alert, 0);
    EXPECT_FALSE(shop().pending_sale);
    EXPECT_EQ(sent(kTradeSell).size(), 1u);
}

TEST_F(ShopSale, ARingTheMerchantGivesBackIsNotSold) {
    ASSERT_NO_FATAL_FAILURE(with_ring_and_letter());
    sell_cell(1, 0);
    pick_up(1, 0, kTradeRing, kRingSerial);
    frame(0.01f);
    deliver({im::equip_clear(game::kHoldSlot, false), im::bag_put(1, 0, {.id = kTradeRing, .serial = kRingSerial})});
    frame(0.01f);
    EXPECT_EQ(status().status_text, kMerchantRefusedText);
    EXPECT_EQ(status().status_alert, 1);
    EXPECT_FALSE(shop().pending_sale);
}

TEST_F(ShopSale, ARingStillHeldAfterFourSecondsIsPutBack) {
    ASSERT_NO_FATAL_FAILURE(with_ring_and_letter());
    sell_cell(1, 0);
    pick_up(1, 0, kTradeRing, kRingSerial);
    ASSERT_EQ(sent(kTradeSell).size(), 1u) << "offered as soon as it is held";
    for (int i = 0; i < 8; ++i) frame(0.5f);
    EXPECT_TRUE(sent(kTradePut).empty()) << "4.0 s is still a wait";
    frame(0.01f);
    const auto puts = sent(kTradePut);
    ASSERT_EQ(puts.size(), 1u);
    ASSERT_EQ(puts[0].size(), 16u);
    EXPECT_EQ(net::get_u16(puts[0], 8), 1);
    EXPECT_EQ(net::get_u16(puts[0], 10), 0);
    EXPECT_EQ(status().status_text, kMerchantRefusedText);
    EXPECT_EQ(status().status_alert, 1);
}

TEST_F(ShopSale, RefusalsBeforeThePickUpSendNothing) {
    ASSERT_NO_FATAL_FAILURE(with_ring_and_letter());
    sell_cell(2, 0);
    EXPECT_EQ(status().status_text, kNotSellableText);
    EXPECT_EQ(status().status_alert, 1);
    deliver({im::equip_move(0xFFFF, game::kHoldSlot, {.id = sample::kSampleShopSword, .serial = 7})});
    sell_cell(1, 0);
    EXPECT_EQ(status().status_text, "Put down the item on your cursor first.");
    EXPECT_EQ(shop_requests(), 0u);
    EXPECT_FALSE(shop().pending_sale);
}

TEST_F(ShopSale, AQueueSkipsAPickThatMovedAndReportsWhatSold) {
    ASSERT_NO_FATAL_FAILURE(with_ring_and_letter());
    deliver({im::bag_put(3, 0, {.id = kTradeRing, .serial = 51}), im::bag_put(4, 0, {.id = kTradeRing, .serial = 52})});
    shop().multi_sell = true;
    shop().sell_picks = {{kTradeRing, 1, 0, kRingSerial}, {kTradeRing, 3, 0, 51}, {kTradeRing, 4, 0, 52}};
    sell_picked_items(*st, shop(), session());
    ASSERT_EQ(sent(kTradeHold).size(), 1u);
    // The second pick moves in the bag meanwhile.
    deliver({im::bag_remove(3, 0), im::bag_put(5, 0, {.id = kTradeRing, .serial = 51})});
    pick_up(1, 0, kTradeRing, kRingSerial);
    frame(0.01f);
    deliver({im::gold(5300), im::equip_clear(game::kHoldSlot, false)});
    frame(0.01f);
    const auto holds = sent(kTradeHold);
    ASSERT_EQ(holds.size(), 2u) << "the moved pick is skipped";
    EXPECT_EQ(net::get_u16(holds[1], 8), 4);
    pick_up(4, 0, kTradeRing, 52);
    frame(0.01f);
    deliver({im::gold(5600), im::equip_clear(game::kHoldSlot, false)});
    frame(0.01f);
    EXPECT_EQ(status().status_text, "Sold 2 of 3. You now have 5,600 gold.");
    EXPECT_EQ(status().status_alert, 1);
    EXPECT_TRUE(shop().sell_picks.empty() || shop().sell_picks.size() == 0u);
    EXPECT_FALSE(sale_running(shop()));
}

TEST_F(ShopSale, ALostConnectionEndsTheSaleWithoutARequest) {
    ASSERT_NO_FATAL_FAILURE(with_ring_and_letter());
    sell_cell(1, 0);
    // The pick-up's answer, and the connection closes after it.
    peer.send(test::PeerRole::field, im::bag_remove(1, 0));
    peer.send(test::PeerRole::field, im::equip_move(0xFFFF, game::kHoldSlot, {.id = kTradeRing, .serial = kRingSerial}));
    peer.close(test::PeerRole::field);
    for (int i = 0; i < 5; ++i) frame(0.02f);
    EXPECT_FALSE(shop().open);
    EXPECT_FALSE(shop().pending_sale);
    EXPECT_TRUE(sent(kTradeSell).empty());
    EXPECT_TRUE(sent(kTradePut).empty());
    EXPECT_EQ(st->inventory.equip_slots[game::kHoldSlot].item_id, kTradeRing) << "the hand is the server's last";
}

}  // namespace npc_shop_trade_test
}  // namespace vanto::commerce
