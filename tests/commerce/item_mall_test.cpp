// The item mall over the loopback peer: the catalog, purchases and item bank
// messages through the session's decoders and the stage's dispatcher into the
// mall the commerce feature owns; the pages' clicks, keys and wheel through the
// frame's input pass; the requests the peer reads; the waits on the stage's
// frame time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../game/combat_stage.hpp"
#include "commerce/item_mall.hpp"
#include "platform/key_codes.hpp"
#include "support/mall_messages.hpp"
#include "support/net_pump.hpp"
#include "support/sample_client_root.hpp"
#include "support/stage_features.hpp"
#include "ui/text_templates.hpp"

namespace vanto::commerce {
namespace item_mall_test {

namespace mm = test::mall;
using test::PeerBytes;

constexpr std::uint32_t kMallWings = 0x00000170;
constexpr std::uint32_t kMallEgg = 0x00000171;
constexpr std::uint32_t kMallTonic = 0x00000172;
constexpr std::uint32_t kMallCape = 0x00000173;
constexpr std::uint32_t kMallMissing = 0x0000FFF0;  // not in the item table
constexpr std::uint32_t kWingsProduct = 9001;
constexpr std::uint32_t kEggProduct = 9002;

std::shared_ptr<const rules::GameLogicData> mall_logic() {
    auto logic = std::make_shared<rules::GameLogicData>(test::shared_sample_client_root().logic());
    for (auto [id, name] : {std::pair{kMallWings, "Wings"}, std::pair{kMallEgg, "Pet Egg"},
                            std::pair{kMallTonic, "Tonic"}, std::pair{kMallCape, "Cape"}}) {
        rules::ItemData d;
        d.id = id;
        d.name = name;
        logic->items.insert(id, d);
    }
    return logic;
}

// The sample catalog: three tonics (two of equal sales), the wings and the egg.
std::vector<PeerBytes> mall_catalog() {
    return {mm::catalog_begin(),
            mm::catalog_record({.slot = 0, .sold = 7, .product = 100, .price = 10, .stock = 5, .category = 1, .item = kMallTonic}),
            mm::catalog_record({.slot = 1, .sold = 30, .product = kWingsProduct, .price = 1200, .stock = 3, .category = 2, .item = kMallWings}),
            mm::catalog_record({.slot = 2, .sold = 7, .product = 102, .price = 15, .stock = 5, .category = 1, .item = kMallCape}),
            mm::catalog_record({.slot = 3, .sold = 2, .product = kEggProduct, .price = 50, .stock = 9, .currency = 1, .category = 3, .item = kMallEgg}),
            mm::catalog_record({.slot = 4, .sold = 99, .product = 104, .price = 1, .stock = 0, .category = 1, .item = kMallTonic}),
            mm::catalog_record({.slot = 5, .sold = 99, .product = 105, .price = 1, .stock = 1, .category = 1, .item = kMallMissing}),
            mm::catalog_end()};
}

class MallStage : public game::combat_stage::CombatStage {
protected:
    // 1024 x 768 pointer layout: the grid's cells are 230 x 76 from (226, 88),
    // two columns; the buy button spans 722..994 x 694..740; the confirmation
    // box's buttons lie at (312, 422) and (518, 422), 194 x 44.
    static constexpr std::array<std::int32_t, 2> kCell0{300, 120};
    static constexpr std::array<std::int32_t, 2> kBuy{850, 715};
    static constexpr std::array<std::int32_t, 2> kConfirmBuy{409, 444};
    static constexpr std::array<std::int32_t, 2> kConfirmCancel{615, 444};

    void enter_mall() { ASSERT_NO_FATAL_FAILURE(enter(mall_logic())); }
    ItemMall& feature() { return test::feature_of<ItemMall>(*st); }
    ItemMallState& mall() { return feature().mall(); }

    // One frame with that input, `dt` seconds long.
    void input_frame(ui::FrameInput in, float dt = 0.0f) {
        in.frame_time = dt;
        peer.step();
        screen->input(in);
        screen->update();
        peer.step();
    }
    static ui::FrameInput idle_at(std::array<std::int32_t, 2> at) {
        ui::FrameInput in;
        in.keys.fill(ui::kKeyUp);
        in.cursor = at;
        return in;
    }
    // A key tapped, then a frame without it: the menu's keys ask for a page,
    // which the mall's step grants at its next turn.
    void key(std::uint8_t code) {
        ui::FrameInput in = idle_at(pointer_);
        in.keys[code] = ui::kKeyTapped;
        input_frame(in);
        input_frame(idle_at(pointer_));
    }
    // Press at a point, hold through `path`, release at the last point.
    void drag(std::array<std::int32_t, 2> from, const std::vector<std::array<std::int32_t, 2>>& path) {
        ui::FrameInput in = idle_at(from);
        in.left = ui::kButtonPressed;
        input_frame(in);
        for (std::size_t i = 0; i < path.size(); ++i) {
            in = idle_at(path[i]);
            in.left = i + 1 == path.size() ? ui::kButtonReleased : (ui::kButtonHeld | ui::kButtonMoved);
            input_frame(in);
        }
        pointer_ = path.empty() ? from : path.back();
    }
    void click(std::array<std::int32_t, 2> at) { drag(at, {at}); }
    void wheel(std::array<std::int32_t, 2> at, std::int32_t value) {
        ui::FrameInput in = idle_at(at);
        in.wheel = value;
        input_frame(in);
    }
    void wait(float seconds, float step = 0.1f) {
        for (float t = 0; t + step / 2 < seconds; t += step) input_frame(idle_at(pointer_), step);
    }
    // Frames until a closed page may open again (5 s after it was shown).
    void reopen_wait() {
        wait(4.9f);
        const float rest = 5.0f - std::min(st->tick.mall_cooldowns[0], st->tick.mall_cooldowns[1]);
        if (rest > 0) input_frame(idle_at(pointer_), rest + 1e-4f);
    }
    std::vector<PeerBytes> field_of(std::uint32_t type) {
        test::pump(s, peer, 20);
        return peer.received_of(test::PeerRole::field, type);
    }
    const game::NoticeEntry* last_notice() const {
        const auto& n = st->player_state.notices.on_screen;
        return n.empty() ? nullptr : &n.back();
    }
    // U, then the sample catalog and balances.
    void open_with_catalog(std::uint32_t premium = 2000, std::uint32_t combat = 40) {
        key(platform::kKeyU);
        std::vector<PeerBytes> m = mall_catalog();
        m.push_back(mm::purse_with_points(5000, premium, combat));
        deliver(m);
    }
    std::vector<std::uint32_t> shown_slots(std::uint64_t category = 0) {
        std::vector<std::uint32_t> out;
        for (const MallListing& l : shown_mall_listings(*st, mall(), category)) out.push_back(l.slot);
        return out;
    }

    std::array<std::int32_t, 2> pointer_{10, 500};
};

// ---- Catalog ----------------------------------------------------------------------

TEST_F(MallStage, UOpensTheShopAndTheCatalogListsMostSoldFirst) {
    ASSERT_NO_FATAL_FAILURE(enter_mall());
    key(platform::kKeyU);
    EXPECT_TRUE(mall().shop_open);
    EXPECT_TRUE(mall().awaiting_catalog);
    EXPECT_EQ(mall().status_text, "Loading Item Mall catalog\xE2\x80\xA6");
    const auto requests = field_of(5932);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(mm::is_catalog_request(requests[0]));

    std::vector<PeerBytes> m = mall_catalog();
    m.push_back(mm::purse_with_points(5000, 2000, 40));
    deliver(m);
    EXPECT_FALSE(mall().awaiting_catalog);
    EXPECT_TRUE(mall().status_text.empty());
    // Most sold first; the two of 7 sales in slot order; out of stock and
    // unknown items left out.
    EXPECT_EQ(shown_slots(), (std::vector<std::uint32_t>{1, 0, 2, 3}));
    EXPECT_EQ(shown_slots(1), (std::vector<std::uint32_t>{0, 2}));
    EXPECT_EQ(mall().points, (std::array<std::uint32_t, 2>{2000, 40}));
    EXPECT_EQ(st->inventory.money, 5000u);  // the money is applied after the points
}

TEST_F(MallStage, CatalogOutcomes) {
    ASSERT_NO_FATAL_FAILURE(enter_mall());
    struct Case {
        const char* name;
        std::vector<PeerBytes> listings;
        std::string status;
        bool error;
    };
    const std::vector<Case> cases{
        {"all out of stock",
         {mm::catalog_record({.slot = 0, .stock = 0, .item = kMallWings}),
          mm::catalog_record({.slot = 1, .stock = 0, .item = kMallEgg})},
         "No visible in-stock listings were returned by the server.", true},
        {"none this client can show",
         {mm::catalog_record({.slot = 0, .item = kMallMissing}), mm::catalog_record({.slot = 1, .currency = 2, .item = kMallWings}),
          mm::catalog_record({.slot = 2, .category = 13, .item = kMallWings})},
         "No listings match this client's item data or shop categories.", true},
        {"one to show", {mm::catalog_record({.slot = 0, .item = kMallWings})}, "", false},
    };
    bool first = true;
    for (const Case& c : cases) {
        if (!first) reopen_wait();
        first = false;
        key(platform::kKeyU);
        ASSERT_TRUE(mall().awaiting_catalog) << c.name;
        std::vector<PeerBytes> m{mm::catalog_begin()};
        m.insert(m.end(), c.listings.begin(), c.listings.end());
        m.push_back(mm::catalog_end());
        deliver(m);
        EXPECT_EQ(mall().status_text, c.status) << c.name;
        EXPECT_EQ(mall().status_is_error, c.error) << c.name;
        EXPECT_TRUE(mall().shop_open) << c.name;
        key(platform::kKeyEscape);
        EXPECT_FALSE(mall().shop_open) << c.name;
    }
}

TEST_F(MallStage, StrayAndOutOfRangeRecords) {
    ASSERT_NO_FATAL_FAILURE(enter_mall());
    // An end record nobody asked for changes nothing.
    deliver({mm::catalog_record({.slot = 2, .stock = 1, .item = kMallWings}), mm::catalog_end()});
    EXPECT_FALSE(mall().shop_open);
    EXPECT_TRUE(mall().status_text.empty());
    // Slot 2 into an empty list made slots 0 and 1 as zero listings that never show.
    ASSERT_EQ(mall().listings.size(), 3u);
    EXPECT_EQ(mall().listings[0], MallListing{});
    EXPECT_EQ(shown_slots(), (std::vector<std::uint32_t>{2}));
    // Slot 100,000 is past the catalog; 99,999 is its last slot.
    deliver({mm::catalog_record({.slot = 100000, .item = kMallWings})});
    EXPECT_EQ(mall().listings.size(), 3u);
    deliver({mm::catalog_record({.slot = 99999, .item = kMallWings})});
    EXPECT_EQ(mall().listings.size(), 100000u);
    // One byte short of each type's least size: no event.
    deliver({mm::catalog_begin(), mm::catalog_record({.slot = 7, .item = kMallWings}, 43), mm::bank_record(1, "x", kMallWings, 46),
             mm::take_answer(1, 11), mm::entry_removed(0, 0, 11)});
    EXPECT_TRUE(mall().listings.empty());
    EXPECT_TRUE(mall().bank_entries.empty());
    EXPECT_TRUE(mall().results.empty());
}

TEST_F(MallStage, SilentServerEndsTheCatalogWaitAt12Seconds) {
    ASSERT_NO_FATAL_FAILURE(enter_mall());
    deliver({mm::catalog_record({.slot = 0, .item = kMallWings})});
    key(platform::kKeyU);
    wait(11.8f);
    EXPECT_TRUE(mall().awaiting_catalog);
    wait(0.4f);
    EXPECT_FALSE(mall().awaiting_catalog);
    EXPECT_TRUE(mall().listings.empty());
    EXPECT_EQ(mall().status_text, "The server did not return the catalog. Reopen the Item Mall to retry.");
    EXPECT_TRUE(mall().status_is_error);
    EXPECT_TRUE(mall().shop_open);  // a failure closes no page
}

TEST_F(MallStage, ShopReopensOnlyAfterFiveSeconds) {
    ASSERT_NO_FATAL_FAILURE(enter_mall());
    open_with_catalog();
    key(platform::kKeyEscape);
    ASSERT_FALSE(mall().shop_open);
    wait(4.9f);
    key(platform::kKeyU);
    EXPECT_FALSE(mall().shop_open);
    ASSERT_NE(last_notice(), nullptr);
    EXPECT_EQ(last_notice()->text, "Please wait a moment before opening the Item Shop again.");
    EXPECT_TRUE(last_notice()->alert);
    // The rest of the 5 s (the sum of the frame times, not a rounded 0.1).
    input_frame(idle_at(pointer_), 5.0f - st->tick.mall_cooldowns[0] + 1e-4f);
    key(platform::kKeyU);
    EXPECT_TRUE(mall().shop_open);
    EXPECT_EQ(field_of(5932).size(), 2u);
}

// ---- Purchases --------------------------------------------------------------------

TEST_F(MallStage, ClickBuyAndEnterSendOnePurchase) {
    ASSERT_NO_FATAL_FAILURE(enter_mall());
    open_with_catalog();
    click(kCell0);  // the wings, most sold
    ASSERT_TRUE(mall().selected_listing.has_value());
    EXPECT_EQ(mall().selected_listing->item_id, kMallWings);
    click(kBuy);
    ASSERT_TRUE(mall().confirm_open);
    EXPECT_EQ(mall().confirm_listing.slot, 1u);
    key(platform::kKeyReturn);
    EXPECT_FALSE(mall().confirm_open);
    EXPECT_EQ(mall().status_text, "Waiting for purchase confirmation\xE2\x80\xA6");
    // A second Enter and another buy click while the purchase is pending send nothing.
    key(platform::kKeyReturn);
    click(kBuy);
    EXPECT_FALSE(mall().confirm_open);
    const auto sent = field_of(5934);
    ASSERT_EQ(sent.size(), 1u);
    const auto r = mm::read_purchase_request(sent[0]);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->product, kWingsProduct);
    EXPECT_EQ(r->slot, 1u);

    deliver({mm::purchase_answer(true, kWingsProduct, kMallWings), mm::purse_with_points(5000, 800, 40)});
    ASSERT_NE(last_notice(), nullptr);
    EXPECT_EQ(last_notice()->text, "You bought Wings. Collect it from the Item Bank.");
    EXPECT_FALSE(last_notice()->alert);
    EXPECT_EQ(mall().status_text, last_notice()->text);
    EXPECT_FALSE(mall().status_is_error);
    EXPECT_FALSE(mall().pending_purchase.has_value());
    EXPECT_EQ(mall().points[0], 800u);
}

TEST_F(MallStage, ConfirmationBoxButtonsAndEscape) {
    ASSERT_NO_FATAL_FAILURE(enter_mall());
    open_with_catalog();
    click(kCell0);
    click(kBuy);
    key(platform::kKeyEscape);  // closes only the box
    EXPECT_FALSE(mall().confirm_open);
    EXPECT_TRUE(mall().shop_open);
    click(kBuy);
    click({100, 100});  // elsewhere: nothing
    EXPECT_TRUE(mall().confirm_open);
    click(kConfirmCancel);
    EXPECT_FALSE(mall().confirm_open);
    EXPECT_TRUE(field_of(5934).empty());
    click(kBuy);
    click(kConfirmBuy);
    EXPECT_EQ(field_of(5934).size(), 1u);
}

TEST_F(MallStage, PurchaseFailuresSendNothingOrReport) {
    ASSERT_NO_FATAL_FAILURE(enter_mall());
    open_with_catalog(2000, 40);
    // The egg costs 50 combat points: the box still opens, the buy is refused here.
    click({540, 204});  // the page shows slots 1, 0, 2, 3: the fourth cell is the egg
    ASSERT_TRUE(mall().selected_listing.has_value());
    ASSERT_EQ(mall().selected_listing->item_id, kMallEgg);
    click(kBuy);
    ASSERT_TRUE(mall().confirm_open);
    key(platform::kKeyReturn);
    EXPECT_EQ(mall().status_text, "Not enough G-Point for this item.");
    EXPECT_TRUE(mall().status_is_error);
    ASSERT_NE(last_notice(), nullptr);
    EXPECT_TRUE(last_notice()->alert);
    // A listing changed by a new catalog between BUY and the confirmation.
    click(kCell0);
    click(kBuy);
    deliver({mm::catalog_record({.slot = 1, .sold = 30, .product = kWingsProduct, .price = 1300, .stock = 3,
                                 .category = 2, .item = kMallWings})});
    key(platform::kKeyReturn);
    EXPECT_EQ(mall().status_text, "This listing changed. Select the item again.");
    // The field connection closed.
    click(kCell0);
    click(kBuy);
    peer.close(test::PeerRole::field);
    test::pump(s, peer, 5);
    key(platform::kKeyReturn);
    EXPECT_EQ(mall().status_text, "The field server is disconnected. Reconnect before buying.");
    EXPECT_TRUE(field_of(5934).empty());
}

TEST_F(MallStage, RefusalsAndLateAnswers) {
    ASSERT_NO_FATAL_FAILURE(enter_mall());
    open_with_catalog();
    click(kCell0);
    click(kBuy);
    key(platform::kKeyReturn);
    ASSERT_TRUE(mall().pending_purchase.has_value());
    // An answer for another product is not this purchase's.
    deliver({mm::purchase_answer(false, 777, kMallWings)});
    EXPECT_TRUE(mall().pending_purchase.has_value());
    wait(12.1f);
    EXPECT_FALSE(mall().pending_purchase.has_value());
    EXPECT_EQ(mall().status_text, "No purchase confirmation. Check the Item Bank before buying again.");
    EXPECT_TRUE(mall().status_is_error);
    // After the time-out any answer is applied.
    struct Case {
        PeerBytes answer;
        std::string text;
        bool alert;
    };
    for (const Case& c : {Case{mm::purchase_answer(false, kWingsProduct, kMallWings), "Could not buy Wings.", true},
                          Case{mm::purchase_answer(false, 5, kMallMissing),
                               "The server rejected the purchase. Reopen Item Shop to refresh the listing.", true},
                          Case{mm::purchase_answer(true, 6, kMallWings), "You bought Wings. Collect it from the Item Bank.",
                               false}}) {
        deliver({c.answer});
        ASSERT_NE(last_notice(), nullptr);
        EXPECT_EQ(last_notice()->text, c.text);
        EXPECT_EQ(last_notice()->alert, c.alert);
        EXPECT_EQ(mall().status_is_error, c.alert);
    }
}

TEST_F(MallStage, ConnectionClosedWhileAPurchaseIsPending) {
    ASSERT_NO_FATAL_FAILURE(enter_mall());
    open_with_catalog();
    click(kCell0);
    click(kBuy);
    key(platform::kKeyReturn);
    ASSERT_TRUE(mall().pending_purchase.has_value());
    ASSERT_EQ(field_of(5934).size(), 1u);
    peer.close(test::PeerRole::field);
    test::pump(s, peer, 5);
    // Nothing more leaves: not at the time-out, not from another try.
    wait(12.1f);
    EXPECT_EQ(mall().status_text, "No purchase confirmation. Check the Item Bank before buying again.");
    click(kBuy);
    key(platform::kKeyReturn);
    EXPECT_EQ(mall().status_text, "The field server is disconnected. Reconnect before buying.");
    EXPECT_EQ(peer.received_of(test::PeerRole::field, 5934).size(), 1u);
    EXPECT_EQ(mall().points, (std::array<std::uint32_t, 2>{2000, 40})) << "the peer's last balances";
}

TEST_F(MallStage, OfflineTakesAtOnceAndBuysNothing) {
    ASSERT_NO_FATAL_FAILURE(enter_mall());
    st->offline = true;
    key(platform::kKeyB);
    ASSERT_TRUE(mall().bank_open);
    EXPECT_TRUE(field_of(3471).empty());
    deliver({mm::bank_record(1, "code-0", kMallWings), mm::bank_record(1, "code-1", kMallEgg), mm::bank_record(0, "", 0)});
    ASSERT_EQ(mall().bank_entries.size(), 2u);
    const std::array<std::int32_t, 2> cell1{175, 190};  // (1, 0) at 1024 x 768
    click(cell1);
    wait(0.1f);
    click(cell1);
    EXPECT_TRUE(field_of(3473).empty());
    ASSERT_EQ(mall().bank_entries.size(), 1u);
    EXPECT_EQ(mall().bank_entries[0].item_id, kMallWings);
    EXPECT_EQ(mall().status_text, "Get item successful.");
    EXPECT_FALSE(mall().status_is_error);

    key(platform::kKeyEscape);
    reopen_wait();
    key(platform::kKeyU);
    ASSERT_TRUE(mall().shop_open);
    EXPECT_TRUE(field_of(5932).empty());
    std::vector<PeerBytes> m = mall_catalog();
    m.push_back(mm::purse_with_points(5000, 2000, 40));
    deliver(m);
    click(kCell0);
    ASSERT_TRUE(mall().selected_listing.has_value());
    click(kBuy);
    key(platform::kKeyReturn);
    EXPECT_EQ(mall().status_text, "Offline: the purchase was not sent.");
    EXPECT_FALSE(mall().status_is_error);
    EXPECT_FALSE(mall().pending_purchase.has_value());
    EXPECT_TRUE(field_of(5934).empty());
}

// ---- Item bank ---------------------------------------------------------------------

TEST_F(MallStage, BankOpensFillsAndTakesByDoubleClick) {
    ASSERT_NO_FATAL_FAILURE(enter_mall());
    key(platform::kKeyB);
    EXPECT_TRUE(mall().bank_open);
    const auto requests = field_of(3471);
    ASSERT_EQ(requests.size(), 1u);
    const auto r = mm::read_bank_request(requests[0]);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->character, st->own_id);
    EXPECT_TRUE(r->zeros_after);

    deliver({mm::bank_record(1, "code-0", kMallWings), mm::bank_record(1, "code-x", kMallMissing),
             mm::bank_record(1, "code-1", kMallEgg), mm::bank_record(1, "code-2", kMallTonic),
             mm::bank_record(1, "code-3", kMallCape), mm::bank_record(1, "code-4", kMallWings),
             mm::bank_record(0, "", 0)});
    ASSERT_EQ(mall().bank_entries.size(), 5u);
    for (std::uint16_t i = 0; i < 5; ++i) {
        EXPECT_EQ(mall().bank_entries[i].column, i);
        EXPECT_EQ(mall().bank_entries[i].row, 0);
    }
    // 1024 x 768: cells of 58.6 from (88.2, 166). Two clicks on cell (1, 0) within 0.45 s take it.
    const std::array<std::int32_t, 2> cell1{175, 190};
    click(cell1);
    ASSERT_TRUE(mall().bank_selection.has_value());
    EXPECT_EQ(*mall().bank_selection, (BankCell{1, 0}));
    EXPECT_TRUE(field_of(3473).empty());
    wait(0.2f);
    click(cell1);
    auto takes = field_of(3473);
    ASSERT_EQ(takes.size(), 1u);
    const auto t = mm::read_take_request(takes[0]);
    ASSERT_TRUE(t.has_value());
    EXPECT_EQ(t->cell, 1u);
    EXPECT_EQ(t->code, "code-1");
    EXPECT_TRUE(t->zeros_after);
    // The entry stays, still selected, until the server removes it; a third click takes again.
    EXPECT_EQ(mall().bank_entries.size(), 5u);
    click(cell1);
    EXPECT_EQ(field_of(3473).size(), 2u);
    deliver({mm::entry_removed(1, 0), mm::take_answer(1)});
    EXPECT_EQ(mall().bank_entries.size(), 4u);
    EXPECT_FALSE(mall().bank_selection.has_value());
    ASSERT_NE(last_notice(), nullptr);
    EXPECT_FALSE(last_notice()->alert);
    EXPECT_FALSE(mall().status_is_error);
}

TEST_F(MallStage, TakeAnswersShowTheirTexts) {
    ASSERT_NO_FATAL_FAILURE(enter_mall());
    struct Case {
        std::uint32_t code;
        std::string text;
        bool alert;
    };
    for (const Case& c : {Case{2, "That item is no longer in the Item Bank.", true},
                          Case{3, "Your bag has no room for that item.", true},
                          Case{7, "The item could not be taken from the Item Bank.", true}}) {
        deliver({mm::take_answer(c.code)});
        ASSERT_NE(last_notice(), nullptr) << c.code;
        EXPECT_EQ(last_notice()->text, c.text) << c.code;
        EXPECT_EQ(last_notice()->alert, c.alert) << c.code;
        EXPECT_EQ(mall().status_is_error, c.alert) << c.code;
    }
}

TEST_F(MallStage, BankHoldsAtMost300AndDotsMarkPages) {
    ASSERT_NO_FATAL_FAILURE(enter_mall());
    key(platform::kKeyB);
    std::vector<PeerBytes> records;
    for (int i = 0; i < 301; ++i) records.push_back(mm::bank_record(1, "c" + std::to_string(i), kMallTonic));
    deliver(records);
    ASSERT_EQ(mall().bank_entries.size(), 300u);
    EXPECT_EQ(mall().bank_entries[60].column, 0);
    EXPECT_EQ(mall().bank_entries[60].row, 10);
    EXPECT_EQ(mall().bank_entries.back().row, 49);
    // Removing one frees its cell for the next record.
    deliver({mm::entry_removed(3, 7), mm::bank_record(1, "late", kMallWings)});
    ASSERT_EQ(mall().bank_entries.size(), 300u);
    EXPECT_EQ(mall().bank_entries.back().column, 3);
    EXPECT_EQ(mall().bank_entries.back().row, 7);
}

TEST_F(MallStage, BankRefusedWithinFiveSecondsOfOpening) {
    ASSERT_NO_FATAL_FAILURE(enter_mall());
    key(platform::kKeyB);
    ASSERT_TRUE(mall().bank_open);
    key(platform::kKeyEscape);
    EXPECT_FALSE(mall().bank_open);
    // Reopened at once it waits: the timer was reset when the page opened.
    key(platform::kKeyB);
    EXPECT_FALSE(mall().bank_open);
    ASSERT_NE(last_notice(), nullptr);
    EXPECT_TRUE(last_notice()->alert);
    EXPECT_EQ(field_of(3471).size(), 1u);
}

TEST_F(MallStage, WheelTurnsBankPagesWhereTheGridFits) {
    ASSERT_NO_FATAL_FAILURE(enter_mall());
    key(platform::kKeyB);
    // 1024 x 768: the grid of 10 rows fits, so the wheel over it turns pages.
    wheel({100, 300}, -120);
    EXPECT_EQ(mall().bank_page, 1u);
    wheel({100, 300}, -3 * 120);
    EXPECT_EQ(mall().bank_page, 4u);
    wheel({100, 300}, 120);
    EXPECT_EQ(mall().bank_page, 3u);
}

TEST_F(MallStage, WheelScrollsTheBankGridWhereItDoesNotFit) {
    ASSERT_NO_FATAL_FAILURE(enter_mall());
    key(platform::kKeyB);
    ASSERT_TRUE(mall().bank_open);
    // 800 x 360: ten rows do not fit, so a notch over the grid scrolls it by a cell.
    const BankGeometry g = bank_geometry(800, 360, false);
    ASSERT_GT(g.limit, 0.0f);
    MallContext c{*st, mall(), nullptr, {}};
    ui::FrameInput in = idle_at({static_cast<std::int32_t>(g.layout.visible_grid.left + 10),
                                 static_cast<std::int32_t>(g.layout.visible_grid.top + 10)});
    in.wheel = -120;
    update_item_mall(c, s, in, 800, 360, false);
    EXPECT_EQ(mall().bank_page, 0u);
    EXPECT_FLOAT_EQ(mall().bank_scroll, std::min(g.layout.cell, g.limit));
}

TEST_F(MallStage, TouchLayoutWorksInASpace118Smaller) {
    ASSERT_NO_FATAL_FAILURE(enter_mall());
    open_with_catalog();
    // 1280 x 720 on the touch layout: the page works at 1085 x 610, and a
    // press at screen (590, 590) lands at (500, 500).
    MallContext c{*st, mall(), nullptr, {}};
    ui::FrameInput in = idle_at({590, 590});
    in.left = ui::kButtonPressed;
    update_item_mall(c, s, in, 1280, 720, true);
    EXPECT_FLOAT_EQ(mall().press_at[0], 500.0f);
    EXPECT_FLOAT_EQ(mall().press_at[1], 500.0f);
    // The first cell of the working grid, tapped through the screen's scale.
    const ShopGeometry g = shop_geometry(1085, 610, shown_mall_listings(*st, mall(), 0).size());
    const ui::UiRect cell = listing_cell(g, 0, 0);
    mall().selected_listing.reset();
    for (const std::uint8_t state : {ui::kButtonPressed, ui::kButtonReleased}) {
        ui::FrameInput tap = idle_at({static_cast<std::int32_t>(std::lround((cell.left + 20) * kMallTouchZoom)),
                                      static_cast<std::int32_t>(std::lround((cell.top + 20) * kMallTouchZoom))});
        tap.left = state;
        update_item_mall(c, s, tap, 1280, 720, true);
    }
    ASSERT_TRUE(mall().selected_listing.has_value());
    EXPECT_EQ(mall().selected_listing->item_id, kMallWings);
}

// ---- Pointer ------------------------------------------------------------------------

TEST_F(MallStage, APressThatWanderedIsNoClick) {
    ASSERT_NO_FATAL_FAILURE(enter_mall());
    open_with_catalog();
    struct Case {
        const char* name;
        std::vector<std::array<std::int32_t, 2>> path;
        bool clicks;
    };
    const std::array<std::int32_t, 2> at = kCell0;
    for (const Case& c :
         {Case{"out 13 and back", {{at[0] + 13, at[1]}, {at[0], at[1]}}, false},
          Case{"out 6 + 6 and back", {{at[0] + 6, at[1] + 6}, {at[0] + 1, at[1]}}, true},
          Case{"released 13 away after moving at most 12", {{at[0] + 6, at[1] + 6}, {at[0] + 7, at[1] + 6}}, true},
          Case{"released 14 away", {{at[0] + 6, at[1] + 6}, {at[0] + 7, at[1] + 7}}, false}}) {
        mall().selected_listing.reset();
        drag(at, c.path);
        EXPECT_EQ(mall().selected_listing.has_value(), c.clicks) << c.name;
    }
}

TEST_F(MallStage, PagesAndCategories) {
    ASSERT_NO_FATAL_FAILURE(enter_mall());
    key(platform::kKeyU);
    std::vector<PeerBytes> m{mm::catalog_begin()};
    for (std::uint32_t i = 0; i < 41; ++i)
        m.push_back(mm::catalog_record({.slot = i, .sold = 100 - i, .stock = 1, .category = 4, .item = kMallTonic}));
    m.push_back(mm::catalog_end());
    deliver(m);
    // The wide menu: button k at y 88 + 46 k; category 4 holds all 41.
    click({100, 88 + 46 * 4 + 20});
    EXPECT_EQ(mall().category, 4u);
    // Next page twice, then once more does nothing (3 pages).
    const ShopGeometry g = shop_geometry(1024, 768, 41);
    EXPECT_EQ(g.pages, 3u);
    const std::array<std::int32_t, 2> next{static_cast<std::int32_t>(g.layout.next_page.left + 5),
                                           static_cast<std::int32_t>(g.layout.next_page.top + 5)};
    click(next);
    click(next);
    click(next);
    EXPECT_EQ(mall().page, 2u);
    // A catalog that shrinks (records the server sends while the page is
    // shown) keeps the page bounded to its last.
    deliver({mm::catalog_begin(), mm::catalog_record({.slot = 0, .sold = 1, .category = 4, .item = kMallTonic})});
    EXPECT_EQ(mall().page, 0u);
    EXPECT_TRUE(mall().shop_open);
}

TEST(MallText, ReplaceFirstPlaceholders) {
    struct Case {
        std::string_view tpl;
        std::string want;
    };
    const std::string_view names[] = {"Wings", "E-Point"};
    const std::string_view numbers[] = {"1,200"};
    for (const Case& c : {Case{"Buy %s for %d %s?", "Buy Wings for 1,200 E-Point?"},
                          Case{"%d for %s (%s)", "1,200 for Wings (E-Point)"},
                          Case{"100%% %s", "100%% Wings"},
                          Case{"%s %s %s %d %d", "Wings E-Point %s 1,200 %d"},
                          Case{"%5d %x %", "%5d %x %"}}) {
        EXPECT_EQ(ui::replace_first_placeholders(c.tpl, names, numbers), c.want) << c.tpl;
    }
    // An inserted name is not scanned again.
    const std::string_view tricky[] = {"%d%s"};
    EXPECT_EQ(ui::replace_first_placeholders("%s %d", tricky, numbers), "%d%s 1,200");
}

}  // namespace item_mall_test
}  // namespace vanto::commerce
