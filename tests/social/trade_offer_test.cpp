// The trade through its window: which bag items may be offered and where
// they go, the offer's wire message, the review countdown after every
// change, taking back, gold, lock, confirm and cancel, all reached through
// the frame's input pass with the loopback peer as the field server.
#include <gtest/gtest.h>

#include "social/trade_actions.hpp"
#include "trade_fixture.hpp"

namespace vanto::social::test_trade {
namespace {

class TradeOffer : public TradeStage {
protected:
    void SetUp() override {
        TradeStage::SetUp();
        ASSERT_NO_FATAL_FAILURE(enter_trade_stage());
        ASSERT_NO_FATAL_FAILURE(bob_in_view());
        ASSERT_NO_FATAL_FAILURE(open_trade());
    }
    // The server's word that an own item sits at an offer cell, from a bag cell.
    PeerBytes own_item(std::uint32_t item, std::uint16_t x, std::uint16_t y, BagSlot from) {
        return sm::trade_item(kOwn, item, x, y, from);
    }
};

TEST_F(TradeOffer, EachItemKindFollowsTheTradeRule) {
    struct Case {
        BagSlot slot;
        bool tradeable;
    };
    const Case cases[] = {
        {potion, true},       {chest, true},          {sword, true},         {gm_sword, false},
        {token, true},        {bound, false},         {out_pet_card, false}, {other_pet_card, true},
        {unknown, false},     {strict, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        const auto refusal = check_tradeable(*st, st->inventory.bag[c.slot]);
        EXPECT_EQ(!refusal.has_value(), c.tradeable);
        if (refusal) EXPECT_EQ(*refusal, kNotTradeableText);
    }
    // No pet out: the card of the pet that was summoned may go.
    st->own_pet.reset();
    EXPECT_FALSE(check_tradeable(*st, st->inventory.bag[out_pet_card]).has_value());
}

TEST_F(TradeOffer, RefusedItemsAreDarkInTheBagGrid) {
    const ui::UiDrawList list = drawn();
    std::size_t tinted = 0;
    for (const ui::UiDrawCmd& c : list)
        if (const auto* q = std::get_if<ui::ImageCmd>(&c); q && q->colour == 0xFF343434) ++tinted;
    // The GM copy, the bound item, the summoned pet's card, the unknown item and the strict one.
    EXPECT_EQ(tinted, 5u);
}

// The offer grid's fit rule: inside the 6 x 2 grid, no cell shared with an
// offered item the item table knows; touching edges is no overlap.
TEST_F(TradeOffer, TheFitRuleKeepsInsideTheGridAndOffShareCells) {
    const auto entry = [](std::uint32_t item, std::uint16_t x, std::uint16_t y) {
        game::OfferEntry e;
        e.item.item_id = item;
        e.cell_x = x;
        e.cell_y = y;
        return e;
    };
    const std::vector<game::OfferEntry> none;
    const std::vector<game::OfferEntry> chest_at_2_0 = {entry(kChest, 2, 0)};  // covers (2..3, 0..1)
    const std::vector<game::OfferEntry> unknown_at_0_0 = {entry(kUnknown, 0, 0)};
    struct Case {
        const char* what;
        const std::vector<game::OfferEntry>& offer;
        Cell size, at;
        bool fits;
    } cases[] = {
        {"2 x 2 at column 4", none, {2, 2}, {4, 0}, true},
        {"2 x 2 at column 5", none, {2, 2}, {5, 0}, false},
        {"1 x 2 at row 1", none, {1, 2}, {0, 1}, false},
        {"1 x 1 at row 1", none, {1, 1}, {5, 1}, true},
        {"a width that would wrap", none, {65535, 1}, {1, 0}, false},
        {"touching the chest's right edge", chest_at_2_0, {1, 2}, {4, 0}, true},
        {"touching the chest's left edge", chest_at_2_0, {2, 1}, {0, 1}, true},
        {"sharing the chest's corner cell", chest_at_2_0, {1, 1}, {3, 1}, false},
        {"overlapping the chest from the left", chest_at_2_0, {2, 1}, {1, 0}, false},
        {"over an item the table does not know", unknown_at_0_0, {1, 1}, {0, 0}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(trade_offer_fits(*st, c.offer, c.size, c.at), c.fits) << c.what;
}

TEST_F(TradeOffer, ADragOntoACellWhereTheItemDoesNotFitSendsNothing) {
    const ui::UiRect from = bag_cell(chest), to = offer_cell(layout().own_grid, 5, 0);
    press_at(from.left + 4, from.top + 4);
    EXPECT_TRUE(social().window.bag_press_active);
    release_at(to.left + 4, to.top + 4);
    EXPECT_FALSE(social().window.bag_press_active);
    EXPECT_EQ(trade().status_text, kDoesNotFitText);
    EXPECT_TRUE(field_sent(kTradeOfferItemType).empty());
    EXPECT_EQ(trade().answer_awaited, 0);
}

TEST_F(TradeOffer, ADragOntoAFreeCellSendsTheOfferAndTheOfferWaitsForTheServer) {
    const ui::UiRect from = bag_cell(potion), to = offer_cell(layout().own_grid, 4, 1);
    press_at(from.left + 4, from.top + 4);
    release_at(to.left + 4, to.top + 4);
    const auto sent = field_sent(kTradeOfferItemType);
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(sent[0].size(), 16u);
    EXPECT_EQ(u16(sent[0], 8), 4);
    EXPECT_EQ(u16(sent[0], 10), 1);
    EXPECT_EQ(u16(sent[0], 12), potion);
    EXPECT_EQ(u16(sent[0], 14), 0);
    EXPECT_EQ(trade().answer_awaited, 1);
    EXPECT_TRUE(session().items[0].empty());
    // Nothing more goes out while the first waits.
    right_click(bag_cell(sword));
    EXPECT_EQ(field_sent(kTradeOfferItemType).size(), 1u);
    deliver({own_item(kPotion, 4, 1, potion)});
    ASSERT_EQ(session().items[0].size(), 1u);
    EXPECT_EQ(trade().answer_awaited, 0);
}

TEST_F(TradeOffer, ARightClickTakesTheFirstCellThatFitsRowZeroFirst) {
    deliver({own_item(kPotion, 0, 0, potion)});
    right_click(bag_cell(chest));
    const auto sent = field_sent(kTradeOfferItemType);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(u16(sent[0], 8), 1);
    EXPECT_EQ(u16(sent[0], 10), 0);
    EXPECT_EQ(u16(sent[0], 12), chest);
}

TEST_F(TradeOffer, RefusalsGoToTheStatusLine) {
    deliver({own_item(kPotion, 0, 0, potion)});
    struct Case {
        BagSlot slot;
        std::string_view text;
    };
    const Case cases[] = {
        {banner, kNoSpaceText},
        {potion, kAlreadyOfferedText},  // the offer has room left
        {gm_sword, kNotTradeableText},
        {unknown, kNotTradeableText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        trade().status_text.clear();
        right_click(bag_cell(c.slot));
        EXPECT_EQ(trade().status_text, c.text);
        EXPECT_FLOAT_EQ(trade().status_time, game::kTradeStatusLife);
    }
    EXPECT_TRUE(field_sent(kTradeOfferItemType).empty());
}

TEST_F(TradeOffer, AReplacedItemFreesItsBagCell) {
    deliver({own_item(kPotion, 2, 0, potion), own_item(kSword, 2, 0, sword)});
    ASSERT_EQ(session().items[0].size(), 1u);
    EXPECT_FALSE(check_tradeable(*st, st->inventory.bag[potion]).has_value());
    EXPECT_EQ(check_tradeable(*st, st->inventory.bag[sword]), kAlreadyOfferedText);
}

TEST_F(TradeOffer, EveryChangeWithdrawsBothConfirmationsAndRestartsTheReview) {
    ui::UiRect lock = layout().lock, confirm = layout().confirm;
    click(lock);
    deliver({sm::trade_lock(kOwn, 0), sm::trade_lock(kBob, 0)});
    wait_out_review();
    const std::vector<PeerBytes> changes = {own_item(kPotion, 0, 0, potion), sm::trade_item_out(kBob, 0, 0),
                                            sm::trade_gold(kBob, 5)};
    for (const PeerBytes& change : changes) {
        deliver({sm::trade_confirm(kBob, 0)});
        ASSERT_EQ(session().confirmed[1], 1);
        deliver({change});
        EXPECT_EQ(session().confirmed, (std::array<std::uint8_t, 2>{}));
        EXPECT_EQ(social().window.review_countdown, kReviewTime);
        char buf[64];
        EXPECT_EQ(trade_status_line(*st, social(), buf), "Confirm in 3s");
        EXPECT_TRUE(draws_text("Confirm in 3s"));
        const std::size_t before = field_sent(kTradeConfirmType).size();
        click(confirm);
        EXPECT_EQ(field_sent(kTradeConfirmType).size(), before);
        run_for(2.5f);
        click(confirm);
        EXPECT_EQ(field_sent(kTradeConfirmType).size(), before);
        run_for(0.75f);
        click(confirm);
        EXPECT_EQ(field_sent(kTradeConfirmType).size(), before + 1);
        deliver({sm::trade_confirm(kOwn, 1)});  // the server's withdrawal, for the next round
    }
}

TEST_F(TradeOffer, RemoveItemInTheDetailsViewTakesTheItemBack) {
    deliver({own_item(kChest, 3, 0, chest)});
    click(offer_cell(layout().own_grid, 4, 1));  // any cell the chest covers
    ASSERT_TRUE(social().window.details_open);
    click(details_buttons(width, height).remove);
    EXPECT_FALSE(social().window.details_open);
    const auto sent = field_sent(kTradeTakeBackType);
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(sent[0].size(), 12u);
    EXPECT_EQ(u16(sent[0], 8), 3);
    EXPECT_EQ(u16(sent[0], 10), 0);
    // Locked: the button does nothing.
    deliver({sm::trade_item_out(kOwn, 3, 0), own_item(kChest, 3, 0, chest), sm::trade_lock(kOwn, 0)});
    click(offer_cell(layout().own_grid, 3, 0));
    ASSERT_TRUE(social().window.details_open);
    click(details_buttons(width, height).remove);
    EXPECT_TRUE(social().window.details_open);
    EXPECT_EQ(field_sent(kTradeTakeBackType).size(), 1u);
}

TEST_F(TradeOffer, GoldIsTypedOnTheKeypadAndSentWithinTheOwnMoney) {
    struct Case {
        std::string typed;
        std::uint64_t sent;
    };
    const Case cases[] = {{"2500", 2500}, {"99999", 10'000}, {"", 0}};
    std::size_t count = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        click(layout().own_gold);
        ASSERT_TRUE(social().window.gold_keypad_open);
        const GoldKeypadLayout k = gold_keypad_layout(width, height);
        click(k.keys[9]);  // Clear
        for (char d : c.typed) click(k.keys[d == '0' ? 10 : static_cast<std::size_t>(d - '1')]);
        EXPECT_EQ(session().own_gold_text, c.typed);
        click(k.set);
        EXPECT_FALSE(social().window.gold_keypad_open);
        const auto sent = field_sent(kTradeGoldType);
        ASSERT_EQ(sent.size(), ++count);
        ASSERT_EQ(sent.back().size(), 16u);
        EXPECT_EQ(u32(sent.back(), 8) | std::uint64_t{u32(sent.back(), 12)} << 32, c.sent);
        deliver({sm::trade_gold(kOwn, c.sent)});
    }
}

TEST_F(TradeOffer, TheGoldTextTakesFifteenDigitsFromKeysAndBackspaceRemovesOne) {
    click(layout().own_gold);
    session().own_gold_text.clear();
    for (int i = 0; i < 16; ++i) key(static_cast<std::uint8_t>(2 + i % 10));
    EXPECT_EQ(session().own_gold_text, "123456789012345");
    click(gold_keypad_layout(width, height).keys[4]);
    EXPECT_EQ(session().own_gold_text.size(), 15u);
    key(platform::kKeyBackspace);
    EXPECT_EQ(session().own_gold_text, "12345678901234");
    // Several digits in one frame go in the order 1 to 9, then 0.
    session().own_gold_text.clear();
    ui::FrameInput in = idle();
    in.keys[11] = in.keys[3] = in.keys[2] = ui::kKeyTapped;
    frame_with(in);
    EXPECT_EQ(session().own_gold_text, "120");
}

TEST_F(TradeOffer, EscapeClosesTheKeypadFirstThenCancels) {
    click(layout().own_gold);
    ASSERT_TRUE(social().window.gold_keypad_open);
    key(platform::kKeyEscape);
    EXPECT_FALSE(social().window.gold_keypad_open);
    EXPECT_TRUE(field_sent(kTradeCancelType).empty());
    key(platform::kKeyEscape);
    EXPECT_EQ(field_sent(kTradeCancelType).size(), 1u);
}

TEST_F(TradeOffer, CancelGoesOutWhileAnotherActionWaitsAndEveryOtherButtonWaits) {
    click(layout().lock);
    ASSERT_EQ(field_sent(kTradeLockType).size(), 1u);
    ASSERT_EQ(trade().answer_awaited, 1);
    click(layout().lock);
    right_click(bag_cell(potion));
    EXPECT_EQ(field_sent(kTradeLockType).size(), 1u);
    EXPECT_TRUE(field_sent(kTradeOfferItemType).empty());
    click(layout().cancel);
    const auto sent = field_sent(kTradeCancelType);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].size(), 8u);
    EXPECT_EQ(trade().status_text, kCancellingText);
}

TEST_F(TradeOffer, TheEndOfATradePutsEveryWindowFieldBack) {
    struct Case {
        PeerBytes end;
        const char* notice;
    };
    const Case cases[] = {
        {sm::trade_cancel(2), "Trade cancelled: your bag has insufficient space"},
        {sm::trade_cancel(3), "Trade cancelled: the other player's bag has insufficient space"},
        {sm::trade_cancel(0, 8), "Trade cancelled"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notice);
        if (!trade().active) ASSERT_NO_FATAL_FAILURE(open_trade());
        deliver({own_item(kChest, 0, 0, chest)});
        click(bag_cell(potion));  // selects it
        click(offer_cell(layout().own_grid, 0, 0));  // the details view
        press_at(bag_cell(sword).left + 3, bag_cell(sword).top + 3);
        ASSERT_TRUE(social().window.selected_bag_item);
        deliver({c.end});
        EXPECT_EQ(trade().active, 0);
        EXPECT_FALSE(social().window.details_open);
        EXPECT_FALSE(social().window.selected_bag_item);
        EXPECT_FALSE(social().window.bag_press_active);
        EXPECT_EQ(social().window.review_countdown, 0.0f);
        EXPECT_EQ(notices().back().text, c.notice);
        EXPECT_TRUE(notices().back().alert);
        release_at(0, 0);
    }
}

TEST_F(TradeOffer, TheOwnDeathSendsOneCancelUntilTheWaitRunsOut) {
    st->own_actor.dead = 1;
    run_for(5.0f);
    EXPECT_EQ(field_sent(kTradeCancelType).size(), 1u);
    EXPECT_NE(trade().status_text, game::kTradeTimeoutText);
    run_for(9.0f);
    EXPECT_EQ(field_sent(kTradeCancelType).size(), 1u);
    EXPECT_EQ(trade().status_text, game::kTradeTimeoutText);
    EXPECT_GT(trade().status_time, 0.0f);
    run_for(2.0f);
    EXPECT_EQ(trade().status_time, 0.0f);
}

}  // namespace
}  // namespace vanto::social::test_trade
