// Selling at the NPC shop and the refusals before a purchase, by clicks at
// 1280 × 720 against the loopback peer's shop answers: the ring sold, kept by
// the merchant's refusal or put back after a silent merchant; the letter no
// merchant buys; a full hand; a queue of three picks whose second moved; the
// field connection closing behind the pick-up; and purchases the window
// refuses without a request.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "client/npc_shop_road.hpp"
#include "game/auto_potion.hpp"

namespace vanto::client {
namespace {

constexpr std::uint32_t kSellRoadRingSerial = 0x5100;
constexpr std::uint32_t kSellRoadHold = 3195, kSellRoadSell = 3243, kSellRoadPut = 3200;

std::uint32_t sell_road_cell(std::uint16_t x, std::uint16_t y) { return std::uint32_t{x} | std::uint32_t{y} << 16; }

class NpcShopSellRoad : public MerchantRoad {
protected:
    struct Stocked {
        std::uint16_t x = 0, y = 0;
        std::uint32_t item = 0;
        std::uint64_t serial = 0;
    };
    // The peer's shop with 5,000 gold, and a bag of exactly `items` on both sides.
    void enter_selling(const std::vector<Stocked>& items) {
        ASSERT_NO_FATAL_FAILURE(enter(5000));
        peer.shop_answer.emplace();
        peer.shop_answer->gold = 5000;
        peer.shop_answer->sell_prices[sample::kSampleShopRing] = 300;
        for (const net::ItemRecord& r : st->inventory.bag)
            if (!r.empty()) peer.send(test::PeerRole::field, test::item::bag_remove(r.cell_x, r.cell_y));
        for (const Stocked& s : items) {
            peer.send(test::PeerRole::field, test::item::bag_put(s.x, s.y, test::item::Item{.id = s.item, .serial = s.serial}));
            peer.shop_answer->bag[sell_road_cell(s.x, s.y)] = {s.item, s.serial, 1};
        }
        ASSERT_TRUE(redraw_until([&] {
            return std::ranges::count_if(st->inventory.bag, [](const net::ItemRecord& r) { return !r.empty(); }) ==
                   static_cast<std::ptrdiff_t>(items.size());
        }));
        ASSERT_NO_FATAL_FAILURE(open_shop(sample::kSampleMirelClass));
        click(layout().sell_tab);
        redraw();
        ASSERT_TRUE(shop->shop().sell_mode);
    }
    // Clicks the bag cell showing the item at (x, y).
    void click_bag_item(std::uint16_t x, std::uint16_t y) {
        const auto items = commerce::shop_bag_items(*st, shop->shop());
        const auto it = std::ranges::find_if(items, [&](const net::ItemRecord* r) { return r->cell_x == x && r->cell_y == y; });
        ASSERT_NE(it, items.end());
        click(commerce::bag_cell_rect(layout(), static_cast<std::uint64_t>(it - items.begin())));
    }
    bool holds_on_hand(std::uint32_t item) const {
        return st->inventory.equip_slots.size() > game::kHoldSlot && st->inventory.equip_slots[game::kHoldSlot].item_id == item;
    }
    bool bag_has(std::uint32_t item) const {
        return std::ranges::any_of(st->inventory.bag, [item](const net::ItemRecord& r) { return !r.empty() && r.item_id == item; });
    }
};

TEST_F(NpcShopSellRoad, TheRingIsSoldRefusedOrPutBack) {
    ASSERT_NO_FATAL_FAILURE(enter_selling({{0, 0, sample::kSampleShopRing, kSellRoadRingSerial}}));
    struct Case {
        const char* what;
        bool return_sold;
        std::optional<std::uint32_t> silent;
        std::string text;
        std::uint8_t alert;
        std::size_t put_backs;
    };
    // The refusals first: the ring stays in the bag for the sale at the end.
    const Case cases[] = {
        {"the merchant returns the ring", true, std::nullopt, "The merchant refused the item.", 1, 0},
        {"the merchant stays silent", false, kSellRoadSell, "The merchant refused the item.", 1, 1},
        {"the merchant buys it", false, std::nullopt, "Sold. You now have 5,300 gold.", 0, 0},
    };
    std::size_t holds = 0, sales = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        peer.shop_answer->return_sold = c.return_sold;
        peer.shop_answer->silent_type = c.silent;
        const std::size_t put_backs = sent(kSellRoadPut).size();
        ASSERT_NO_FATAL_FAILURE(click_bag_item(0, 0));
        click(layout().confirm_button);
        const auto hold = sent(kSellRoadHold);
        ASSERT_EQ(hold.size(), ++holds);
        EXPECT_EQ(hold.back().size(), 12u);
        EXPECT_EQ(net::get_u32(hold.back(), 8), sell_road_cell(0, 0));
        ASSERT_TRUE(redraw_until([&] { return !shop->shop().pending_sale; }));
        const auto offers = sent(kSellRoadSell);
        ASSERT_EQ(offers.size(), ++sales) << "one offer once the ring is on the hand";
        EXPECT_EQ(offers.back().size(), 16u);
        EXPECT_EQ(net::get_u32(offers.back(), 8), sample::kSampleMirelClass);
        EXPECT_EQ(net::get_u32(offers.back(), 12), kShopRoadMerchant);
        EXPECT_EQ(status().status_text, c.text);
        EXPECT_EQ(status().status_alert, c.alert);
        EXPECT_EQ(sent(kSellRoadPut).size() - put_backs, c.put_backs);
        if (c.put_backs > 0) {
            EXPECT_EQ(sent(kSellRoadPut).back().size(), 16u);
        }
        ASSERT_TRUE(redraw_until([&] { return !holds_on_hand(sample::kSampleShopRing); }));
        redraw();
        EXPECT_TRUE(shows(c.text));
    }
    EXPECT_FALSE(bag_has(sample::kSampleShopRing));
    EXPECT_EQ(st->inventory.money, 5300u);
}

TEST_F(NpcShopSellRoad, NothingLeavesForTheLetterOrWithAFullHand) {
    ASSERT_NO_FATAL_FAILURE(enter_selling(
        {{0, 0, sample::kSampleShopRing, kSellRoadRingSerial}, {1, 0, sample::kSampleShopLetter, kSellRoadRingSerial + 1}}));
    ASSERT_NO_FATAL_FAILURE(click_bag_item(1, 0));
    click(layout().confirm_button);
    redraw();
    EXPECT_EQ(status().status_text, "This item cannot be sold to merchants.");
    EXPECT_TRUE(shows("This item cannot be sold to merchants."));
    // Something on the hand: the ring waits.
    peer.send(test::PeerRole::field,
              test::item::equip_move(0xFFFFFFFFu, game::kHoldSlot, test::item::Item{.id = sample::kSampleShopSword, .serial = 9}));
    ASSERT_TRUE(redraw_until([&] { return holds_on_hand(sample::kSampleShopSword); }));
    ASSERT_NO_FATAL_FAILURE(click_bag_item(0, 0));
    click(layout().confirm_button);
    redraw();
    EXPECT_EQ(status().status_text, "Put down the item on your cursor first.");
    EXPECT_EQ(status().status_alert, 1);
    EXPECT_TRUE(sent(kSellRoadHold).empty());
    EXPECT_TRUE(sent(kSellRoadSell).empty());
}

TEST_F(NpcShopSellRoad, AQueueOfThreeWhoseSecondMovedSellsTwo) {
    ASSERT_NO_FATAL_FAILURE(enter_selling({{0, 0, sample::kSampleShopRing, kSellRoadRingSerial},
                                           {1, 0, sample::kSampleShopRing, kSellRoadRingSerial + 1},
                                           {2, 0, sample::kSampleShopRing, kSellRoadRingSerial + 2}}));
    click(layout().multi_sell_button);
    ASSERT_TRUE(shop->shop().multi_sell);
    for (std::uint16_t x = 0; x < 3; ++x) ASSERT_NO_FATAL_FAILURE(click_bag_item(x, 0));
    ASSERT_EQ(shop->shop().sell_picks.size(), 3u);
    click(layout().confirm_button);
    // The second ring moves while the first is sold.
    peer.send(test::PeerRole::field,
              test::item::bag_move(1, 0, 5, 3,
                                   test::item::Item{.id = sample::kSampleShopRing, .serial = kSellRoadRingSerial + 1}));
    peer.shop_answer->bag[sell_road_cell(5, 3)] = peer.shop_answer->bag.at(sell_road_cell(1, 0));
    peer.shop_answer->bag.erase(sell_road_cell(1, 0));
    ASSERT_TRUE(redraw_until([&] { return shop->shop().queued_sales_total == 0 && !shop->shop().pending_sale; }));
    EXPECT_EQ(sent(kSellRoadSell).size(), 2u);
    EXPECT_EQ(status().status_text, "Sold 2 of 3. You now have 5,600 gold.");
    EXPECT_EQ(status().status_alert, 1);
}

TEST_F(NpcShopSellRoad, AClosedConnectionBehindThePickUpSendsNothingMore) {
    ASSERT_NO_FATAL_FAILURE(enter_selling({{0, 0, sample::kSampleShopRing, kSellRoadRingSerial}}));
    peer.shop_answer->close_after_type = kSellRoadHold;
    ASSERT_NO_FATAL_FAILURE(click_bag_item(0, 0));
    click(layout().confirm_button);
    ASSERT_TRUE(redraw_until([&] { return !shop->shop().open; }));
    for (int i = 0; i < 10; ++i) redraw();
    EXPECT_TRUE(sent(kSellRoadSell).empty());
    EXPECT_TRUE(sent(kSellRoadPut).empty());
    EXPECT_FALSE(shop->shop().pending_sale);
    EXPECT_TRUE(holds_on_hand(sample::kSampleShopRing)) << "the hand is the peer's last";
    EXPECT_FALSE(bag_has(sample::kSampleShopRing));
    EXPECT_EQ(st->inventory.money, 5000u);
}

// Purchases the window refuses before any request, with 200 Activity Points
// from the join.
class NpcShopRefusalRoad : public MerchantRoad {
protected:
    void SetUp() override {
        MerchantRoad::SetUp();
        std::vector<test::PeerBytes> parts = test::LoopbackPeer::every_join_list();
        for (test::PeerBytes& part : parts)
            if (net::get_u32(part, 8) == 13)
                part = test::LoopbackPeer::join_part(13, 1, test::PeerMessage(0, 8).u32(0, 10).u32(4, 200).bytes());
        peer.script.join_parts = parts;
    }
    // BUY on the confirm row of `item` is refused with the warning `text`; the purse is filled again after.
    void expect_buy_refused(std::uint32_t item, const std::string& text) {
        click(commerce::buy_confirm_row(layout(), commerce::goods_have_wear_preview(*st, item)).buy);
        redraw();
        EXPECT_EQ(status().status_text, text);
        EXPECT_EQ(status().status_alert, 1);
        EXPECT_TRUE(shows(text));
        peer.send(test::PeerRole::field, test::item::gold(1'000'000));
        ASSERT_TRUE(redraw_until([&] { return st->inventory.money == 1'000'000; }));
    }
};

TEST_F(NpcShopRefusalRoad, RefusedPurchasesSendNothing) {
    ASSERT_NO_FATAL_FAILURE(enter());
    ASSERT_NO_FATAL_FAILURE(open_shop(sample::kSampleMirelClass));
    struct Case {
        const char* what;
        std::uint32_t item;
        std::uint16_t amount;
        std::uint64_t gold;
        std::string text;
    };
    // Each amount is set while the gold allows it; the gold then drops.
    const Case cases[] = {
        {"the token with 200 Activity Points", sample::kSampleShopToken, 1, 1'000'000,
         "This item needs 300 Activity Points (you have 200)."},
        {"the crown", sample::kSampleShopCrown, 1, 999'999, "You need more gold."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(pick_item(c.item));
        for (std::uint16_t i = 1; i < c.amount; ++i) click(layout().plus_button);
        ASSERT_EQ(shop->shop().buy_amount, c.amount);
        peer.send(test::PeerRole::field, test::item::gold(c.gold));
        ASSERT_TRUE(redraw_until([&] { return st->inventory.money == c.gold; }));
        expect_buy_refused(c.item, c.text);
    }
    // Three swords, then the bag fills up to one free cell: the amount drops to what fits.
    ASSERT_NO_FATAL_FAILURE(pick_item(sample::kSampleShopSword));
    click(layout().plus_button);
    click(layout().plus_button);
    ASSERT_EQ(shop->shop().buy_amount, 3);
    std::size_t filled = 0;
    for (std::uint16_t y = 0; y < 4; ++y)
        for (std::uint16_t x = 0; x < 6; ++x) {
            const bool taken = std::ranges::any_of(st->inventory.bag, [&](const net::ItemRecord& r) {
                return !r.empty() && r.cell_x == x && r.cell_y == y;
            });
            if (taken || (x == 5 && y == 3)) continue;
            peer.send(test::PeerRole::field,
                      test::item::bag_put(x, y, test::item::Item{.id = sample::kSampleShopLetter, .serial = 0x7000u + filled++}));
        }
    ASSERT_TRUE(redraw_until([&] { return st->inventory.bag.size() == 23u; }));
    click(commerce::buy_confirm_row(layout(), true).buy);
    redraw();
    EXPECT_EQ(status().status_text, "Make room in your bag.");
    EXPECT_EQ(shop->shop().buy_amount, 1);
    EXPECT_TRUE(sent(4498).empty());
    EXPECT_TRUE(sent(3242).empty());
}

// Oswin's sale page prices the charm (5 Contribution Points) in points, and
// points goods need the same count of gold held: three charms refused for the
// points, then for the gold, each set while both allowed it and then lowered
// by the server's messages. Nothing leaves.
TEST_F(NpcShopRefusalRoad, CharmsPaidInPointsNeedThePointsAndTheGoldHeld) {
    ASSERT_NO_FATAL_FAILURE(enter());
    ASSERT_NO_FATAL_FAILURE(open_shop(sample::kSampleOswinClass));
    ASSERT_NO_FATAL_FAILURE(pick_item(sample::kSampleShopCharm));
    const commerce::ShopGoods& charm = shop->shop().definition.goods[*shop->shop().selected_goods];
    ASSERT_EQ(charm.currency, commerce::kCurrencyContribution);
    ASSERT_EQ(charm.price, 5);
    struct Case {
        const char* what;
        std::uint64_t gold, points;
        std::string text;
    };
    const Case cases[] = {
        {"10 points", 1'000'000, 10, "You need 15 Contribution Points for this."},
        {"10 gold", 10, 1'000, "Keep 15 gold on hand for this trade (it is not spent)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        peer.send(test::PeerRole::field, test::world::contribution(1'000));
        ASSERT_TRUE(redraw_until([&] { return st->own_info && st->own_info->contribution_points == 1'000; }));
        while (shop->shop().buy_amount > 1) click(layout().minus_button);
        click(layout().plus_button);
        click(layout().plus_button);
        ASSERT_EQ(shop->shop().buy_amount, 3);
        peer.send(test::PeerRole::field, test::item::gold(c.gold));
        peer.send(test::PeerRole::field, test::world::contribution(c.points));
        ASSERT_TRUE(redraw_until([&] {
            return st->inventory.money == c.gold && st->own_info->contribution_points == c.points;
        }));
        expect_buy_refused(charm.item_id, c.text);
    }
    EXPECT_TRUE(sent(3242).empty());
    EXPECT_TRUE(sent(4498).empty());
}

}  // namespace
}  // namespace vanto::client
