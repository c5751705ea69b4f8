// The personal store over the loopback peer: the server's store messages
// through the session's decoders and the stage's dispatcher into the store
// the commerce feature owns, the requests the peer reads, and the store's
// texts and text helpers.
#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <string>
#include <vector>

#include "../game/combat_stage.hpp"
#include "client/game_screen.hpp"
#include "commerce/private_market.hpp"
#include "hud/hud_panels.hpp"
#include "land/maps_list.hpp"
#include "net/private_market_wire.hpp"
#include "support/net_pump.hpp"
#include "support/sample_client_root.hpp"
#include "support/store_items.hpp"
#include "support/stage_features.hpp"
#include "support/store_messages.hpp"
#include "ui/text_templates.hpp"

namespace vanto::commerce {
namespace private_market_test {

namespace sm = test::store;
using test::PeerBytes;

constexpr std::uint32_t kMarketPermit = 0x00000160;
constexpr std::uint32_t kMarketPotion = 0x00000161;
constexpr std::uint32_t kMarketSword = 0x00000162;
constexpr std::uint32_t kMarketLetter = 0x00000163;
constexpr std::uint32_t kMarketPetCard = 0x00000164;
constexpr std::uint32_t kMarketBound = 0x00000165;
constexpr std::uint32_t kMarketRing = 0x00000166;
constexpr std::uint32_t kBrisa = 1100;
constexpr std::uint32_t kCato = 1200;

rules::ItemData market_item(std::uint32_t id, std::string name, std::uint32_t type, std::uint8_t trade,
                            std::uint16_t stack) {
    rules::ItemData d;
    d.id = id;
    d.name = std::move(name);
    d.item_type = type;
    d.trade_flags = trade;
    d.max_stack = stack;
    return d;
}

std::shared_ptr<const rules::GameLogicData> market_logic() {
    auto logic = std::make_shared<rules::GameLogicData>(test::shared_sample_client_root().logic());
    for (rules::ItemData d : {market_item(kMarketPermit, "Personal Store Permit", kStorePermitType, 0x2, 1),
                              market_item(kMarketPotion, "Potion", 0, 0x2, 50),
                              market_item(kMarketSword, "Sword", 3, 0x2, 1),
                              market_item(kMarketLetter, "Quest Letter", 3, 0x0, 1),
                              market_item(kMarketPetCard, "Pet Card", 35, 0x2, 1),
                              market_item(kMarketBound, "Bound Charm", 45, 0x2, 1),
                              market_item(kMarketRing, "Ring", 3, 0x2, 1)})
        logic->items.insert(d.id, d);
    return logic;
}

class Market : public game::combat_stage::CombatStage {
protected:
    void enter_market() {
        ASSERT_NO_FATAL_FAILURE(enter(market_logic()));
        st->inventory.bag = {test::store::bag_record(kMarketPermit, 1, 0, 0), test::store::bag_record(kMarketPotion, 10, 1, 0),
                             test::store::bag_record(kMarketPotion, 10, 2, 0), test::store::bag_record(kMarketPotion, 10, 3, 0),
                             test::store::bag_record(kMarketPotion, 0, 4, 0),  test::store::bag_record(kMarketSword, 1, 5, 0),
                             test::store::bag_record(kMarketLetter, 1, 0, 1),  test::store::bag_record(kMarketPetCard, 1, 1, 1),
                             test::store::bag_record(kMarketBound, 1, 2, 1),   test::store::bag_record(kMarketSword, 1, 3, 1)};
        st->inventory.money = 1000;
        place_player(kBrisa, std::nullopt, {30, 0, 0}).label = "Brisa";
    }
    PrivateMarket& market() { return test::feature_of<PrivateMarket>(*st); }
    // The requests of `type` the peer read on the field connection.
    std::vector<PeerBytes> field_of(std::uint32_t type) {
        test::pump(s, peer, 20);
        return peer.received_of(test::PeerRole::field, type);
    }
    void frames(int n, float dt) {
        for (int i = 0; i < n; ++i) frame(dt);
    }
    PersonalStore& store() { return market().store(); }
    const game::NoticeEntry* last_notice() const {
        const auto& n = st->player_state.notices.on_screen;
        return n.empty() ? nullptr : &n.back();
    }
    std::size_t notice_count() const { return st->player_state.notices.on_screen.size(); }
    // Brisa's open store: a sword at 1,500, 30 potions at 150 and a sold ring.
    void brisa_store() {
        deliver({sm::seller_title(kBrisa, "Brisa's Bazaar"),
                 sm::seller_listing({.seller = kBrisa, .store_x = 0, .store_y = 0, .item = kMarketPotion, .count = 5,
                                     .price = 150, .quantity = 30}),
                 sm::seller_listing({.seller = kBrisa, .store_x = 1, .store_y = 0, .item = kMarketSword, .price = 1500,
                                     .quantity = 1}),
                 sm::seller_listing({.seller = kBrisa, .store_x = 2, .store_y = 0, .item = kMarketRing, .price = 800,
                                     .quantity = 0, .sold = true})});
    }
    // The own store set up (the title dialog confirmed) with n listings.
    void own_listings(std::size_t n) {
        std::vector<PeerBytes> m;
        for (std::size_t i = 0; i < n; ++i)
            m.push_back(sm::register_result(1, 5, 0, 100, 1, static_cast<std::uint16_t>(i % 6),
                                            static_cast<std::uint16_t>(i / 6)));
        deliver(m);
    }
};

// ---- Server messages ----------------------------------------------------------------

TEST_F(Market, TitlesAndListingsBuildTheStores) {
    ASSERT_NO_FATAL_FAILURE(enter_market());
    deliver({sm::seller_title(kOwn, "Ann's Attic")});
    EXPECT_EQ(store().own_title, "Ann's Attic");
    EXPECT_TRUE(store().own_open);
    EXPECT_TRUE(st->personal_store_open);  // the movement code's mirror follows
    brisa_store();
    deliver({sm::seller_listing({.seller = kCato, .store_x = 1, .store_y = 0, .item = kMarketSword, .quantity = 1}),
             sm::seller_listing({.seller = kCato, .store_x = 0, .store_y = 3, .item = kMarketRing, .quantity = 1})});
    const SellerStore& brisa = store().seller_stores.at(kBrisa);
    EXPECT_TRUE(brisa.open);
    EXPECT_EQ(brisa.title, "Brisa's Bazaar");
    ASSERT_EQ(brisa.listings.size(), 3u);
    // A stackable listing shows what is on sale, not the message's count.
    EXPECT_EQ(brisa.listings.at({0, 0}).item.count, 30);
    EXPECT_TRUE(brisa.listings.at({2, 0}).sold);
    const SellerStore& cato = store().seller_stores.at(kCato);
    EXPECT_FALSE(cato.open);
    EXPECT_TRUE(cato.title.empty());
    // Cells compare by column first: (0,3) before (1,0).
    ASSERT_EQ(cato.listings.size(), 2u);
    EXPECT_EQ(cato.listings.begin()->first, (StoreCell{0, 3}));
    // Mode 2 finds nothing anywhere.
    for (const StoreTarget t : {StoreTarget::make(kTargetStore, 0, 0), StoreTarget::make(kTargetBag, 1, 0)})
        EXPECT_FALSE(find_personal_store_item(*st, store(), t));
}

TEST_F(Market, ShortOrStrayMessagesChangeNothing) {
    ASSERT_NO_FATAL_FAILURE(enter_market());
    // One byte short of each type's least size: no event.
    deliver({sm::seller_listing({.seller = kCato, .item = kMarketSword, .quantity = 1}, 112),
             sm::seller_title(kCato, "x", 112), sm::open_result(1, 11), sm::listing_update(kOwn, 0, 0, 3, false, 20)});
    EXPECT_TRUE(store().seller_stores.empty());
    EXPECT_FALSE(store().own_open);
    // Cells outside 6 x 4 change no store; an update of an empty own cell does nothing.
    deliver({sm::seller_listing({.seller = kCato, .store_x = 6, .store_y = 0, .item = kMarketSword, .quantity = 1}),
             sm::register_result(1, 5, 0, 100, 1, 0, 4), sm::listing_update(kOwn, 0, 0, 3, false)});
    EXPECT_TRUE(store().own_listings.empty());
    EXPECT_TRUE(store().seller_stores.empty() || store().seller_stores.at(kCato).listings.empty());
}

struct ResultCase {
    const char* name;
    PeerBytes message;
    std::string text;
    bool alert;
};

TEST_F(Market, ResultsShowTheirTexts) {
    ASSERT_NO_FATAL_FAILURE(enter_market());
    const std::vector<ResultCase> cases{
        {"open 4", sm::open_result(4), "Opening private market failed.", true},
        {"open 9", sm::open_result(9), "Opening private market failed.", true},
        {"open 6", sm::open_result(6), "Private market disabled. Try again later..", true},
        {"register 2", sm::register_result(2, 5, 0, 1, 1, 0, 0), "Exceed the item selling menu registry amount.", true},
        {"register 7", sm::register_result(7, 5, 0, 1, 1, 0, 0), "Item selling menu registry failed.", true},
        {"buy 1 other", sm::buy_result(1, kBrisa, 0, 0, 5), "You had purchased item from private market.", false},
        {"buy 3", sm::buy_result(3, kBrisa, 0, 0, 0), "Not enough gold.", true},
        {"buy 6", sm::buy_result(6, kBrisa, 0, 0, 0), "this is expired item", true},
        {"buy 0", sm::buy_result(0, kBrisa, 0, 0, 0), "The item could not be bought.", true},
    };
    for (const ResultCase& c : cases) {
        deliver({c.message});
        const game::NoticeEntry* n = last_notice();
        ASSERT_NE(n, nullptr) << c.name;
        EXPECT_EQ(n->text, c.text) << c.name;
        EXPECT_EQ(n->alert, c.alert) << c.name;
    }
    EXPECT_FALSE(store().own_open);
}

TEST_F(Market, SellerSalesAndClosures) {
    ASSERT_NO_FATAL_FAILURE(enter_market());
    // An own listing of the potion, then a sale of 5 reported to the seller.
    deliver({sm::register_result(1, 1, 0, 20, 12, 0, 0)});
    ASSERT_EQ(store().own_listings.size(), 1u);
    EXPECT_EQ(store().own_listings.at({0, 0}).item.count, 12);
    EXPECT_EQ(last_notice()->text, "Item selling menu registry done.");
    EXPECT_FALSE(last_notice()->alert);
    deliver({sm::buy_result(1, kOwn, 0, 0, 5)});
    EXPECT_EQ(last_notice()->text, "Sold 'Potion', total '5'.");
    EXPECT_FALSE(last_notice()->alert);
    // A title for the own id after set-up opens the store without an open result.
    deliver({sm::seller_title(kOwn, "Ann's Attic")});
    EXPECT_TRUE(store().own_open);
    deliver({sm::store_closed(kOwn)});
    EXPECT_FALSE(store().own_open);
    EXPECT_TRUE(store().own_listings.empty());
    EXPECT_FALSE(st->personal_store_open);

    // Brisa viewed; her sold-out answer marks the listing sold and still tells.
    brisa_store();
    market().visit_store(*st, s, kBrisa);
    deliver({sm::seller_listing({.seller = kBrisa, .store_x = 1, .store_y = 0, .item = kMarketSword, .price = 1500,
                                 .quantity = 1})});
    perform_personal_store_action(*st, store(), s, StoreTarget::make(kTargetStore, 1, 0));
    EXPECT_EQ(store().confirm_dialog, kConfirmBuy);
    deliver({sm::buy_result(2, kBrisa, 1, 0, 0)});
    EXPECT_TRUE(store().seller_stores.at(kBrisa).listings.at({1, 0}).sold);
    EXPECT_EQ(last_notice()->text, "Not enough for sale.");
    EXPECT_TRUE(last_notice()->alert);
    // Another seller closing leaves the window alone but drops his store and mark.
    deliver({sm::seller_title(kCato, "Cato's")});
    store().visited_sellers.insert(kCato);
    deliver({sm::store_closed(kCato)});
    EXPECT_FALSE(store().seller_stores.contains(kCato));
    EXPECT_FALSE(store().visited_sellers.contains(kCato));
    EXPECT_EQ(store().view_mode, kViewSeller);
    // The viewed seller closing closes the window and its dialog.
    deliver({sm::store_closed(kBrisa)});
    EXPECT_EQ(store().view_mode, kViewNone);
    EXPECT_EQ(store().confirm_dialog, kNoConfirm);
    EXPECT_FALSE(store().visited_sellers.contains(kBrisa));
}

// ---- Requests ----------------------------------------------------------------------

TEST_F(Market, RegisterChecksComeInTheirOrder) {
    ASSERT_NO_FATAL_FAILURE(enter_market());
    PersonalStore& m = store();
    const auto reg = [&](std::uint16_t x, std::uint16_t y, std::uint32_t q) {
        check_personal_store_register(*st, m, s, x, y, 500, q);
    };
    // 50 potions asked, 31 in the bag (10 + 10 + 10 + a stack of count 0): 31 go.
    reg(1, 0, 50);
    const auto sent = field_of(3595);
    ASSERT_EQ(sent.size(), 1u);
    const auto r = sm::read_register_request(sent[0]);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->bag_x, 1);
    EXPECT_EQ(r->quantity, 31u);
    EXPECT_EQ(r->price, 500u);
    // Nothing changes locally until the result.
    EXPECT_TRUE(m.own_listings.empty());
    deliver({sm::register_result(1, 1, 0, 500, 31, 0, 0)});

    struct Case {
        const char* name;
        std::uint16_t x, y;
        std::optional<std::string> notice;  // none: refused silently or sent
        bool sent;
    };
    st->own_pet = game::GameState::PetRecord{};
    st->own_pet->id = 42;
    net::set_item_pet_id(st->inventory.bag[7], 42);
    net::set_item_links(st->inventory.bag[8], 0, 9);
    const std::vector<Case> cases{
        {"second potion stack", 2, 0, "The item had been registered to the selling menu.", false},
        {"listed cell", 1, 0, "The item had been registered to the selling menu.", false},
        {"quest letter", 0, 1, "The item is not allow to be traded.", false},
        {"card of the pet out", 1, 1, std::nullopt, false},
        {"bound with a link", 2, 1, std::nullopt, false},
        {"empty cell", 5, 3, std::nullopt, false},
        {"sword", 5, 0, std::nullopt, true},
    };
    for (const Case& c : cases) {
        const std::size_t notices = notice_count();
        const std::size_t before = field_of(3595).size();
        reg(c.x, c.y, 1);
        EXPECT_EQ(field_of(3595).size(), before + (c.sent ? 1 : 0)) << c.name;
        if (c.notice) {
            ASSERT_EQ(notice_count(), notices + 1) << c.name;
            EXPECT_EQ(last_notice()->text, *c.notice) << c.name;
        } else {
            EXPECT_EQ(notice_count(), notices) << c.name;
        }
    }
    // A second sword (non-stackable, same id) in another cell goes out too.
    deliver({sm::register_result(1, 5, 0, 500, 1, 1, 0)});
    const std::size_t before = field_of(3595).size();
    reg(3, 1, 1);
    EXPECT_EQ(field_of(3595).size(), before + 1);
}

TEST_F(Market, ATwentyFifthItemIsRefusedFirst) {
    ASSERT_NO_FATAL_FAILURE(enter_market());
    own_listings(24);
    ASSERT_EQ(store().own_listings.size(), 24u);
    // The quest letter would be refused as untradeable; the count comes first.
    check_personal_store_register(*st, store(), s, 0, 1, 1, 1);
    EXPECT_EQ(last_notice()->text, "Exceed the item selling menu registry amount.");
    EXPECT_TRUE(field_of(3595).empty());
}

TEST_F(Market, ALostConnectionAfterARegisterKeepsTheListings) {
    ASSERT_NO_FATAL_FAILURE(enter_market());
    own_listings(2);
    check_personal_store_register(*st, store(), s, 1, 0, 10, 5);
    ASSERT_EQ(field_of(3595).size(), 1u);
    peer.close(test::PeerRole::field);
    frames(5, 0.0f);
    EXPECT_EQ(store().own_listings.size(), 2u);
}

TEST_F(Market, BuyingChecksQuantityMoneyAndStock) {
    ASSERT_NO_FATAL_FAILURE(enter_market());
    brisa_store();
    struct Case {
        const char* name;
        std::uint16_t x;
        std::uint32_t quantity;
        std::int64_t money;
        std::optional<std::string> notice;
        std::uint32_t sent_quantity;  // 0: nothing sent
    };
    const std::vector<Case> cases{
        {"three swords buy one", 1, 3, 2000, std::nullopt, 1},
        {"more potions than listed", 0, 31, 100000, "Not enough for sale.", 0},
        {"too little gold", 0, 7, 1000, "Not enough gold.", 0},
        {"the sold ring", 2, 1, 100000, "The item had been sold.", 0},
        {"potions within means", 0, 6, 1000, std::nullopt, 6},
    };
    for (const Case& c : cases) {
        st->inventory.money = static_cast<std::uint64_t>(c.money);
        const std::size_t before = field_of(3605).size();
        const std::size_t notices = notice_count();
        buy_from_personal_store(*st, store(), s, kBrisa, c.x, 0, c.quantity);
        const auto sent = field_of(3605);
        if (c.sent_quantity == 0) {
            EXPECT_EQ(sent.size(), before) << c.name;
        } else {
            ASSERT_EQ(sent.size(), before + 1) << c.name;
            const auto b = sm::read_buy_request(sent.back());
            ASSERT_TRUE(b) << c.name;
            EXPECT_EQ(b->seller, kBrisa) << c.name;
            EXPECT_EQ(b->x, c.x) << c.name;
            EXPECT_EQ(b->quantity, c.sent_quantity) << c.name;
        }
        if (c.notice) {
            ASSERT_EQ(notice_count(), notices + 1) << c.name;
            EXPECT_EQ(last_notice()->text, *c.notice) << c.name;
        }
    }
    // A price whose product with the quantity overflows costs the most there is.
    deliver({sm::seller_listing({.seller = kBrisa, .store_x = 3, .store_y = 0, .item = kMarketPotion,
                                 .price = std::numeric_limits<std::uint64_t>::max() / 4, .quantity = 50})});
    st->inventory.money = 1'000'000'000'000;
    const std::size_t before = field_of(3605).size();
    buy_from_personal_store(*st, store(), s, kBrisa, 3, 0, 8);
    EXPECT_EQ(field_of(3605).size(), before);
    EXPECT_EQ(last_notice()->text, "Not enough gold.");
}

TEST_F(Market, ThePermitOpensTheTitleDialogOnlyWhereAndWhenItMay) {
    ASSERT_NO_FATAL_FAILURE(enter_market());
    PersonalStore& m = store();
    // Walking: not idle.
    st->own_actor.path = {{5, 0, 5}};
    use_personal_store_permit(*st, m);
    EXPECT_EQ(last_notice()->text, "Unable to use personal shop card in this condition");
    EXPECT_FALSE(m.title_dialog_open);
    st->own_actor.path.clear();
    // Dead: not idle either.
    st->own_actor.dead = 1;
    use_personal_store_permit(*st, m);
    EXPECT_EQ(last_notice()->text, "Unable to use personal shop card in this condition");
    st->own_actor.dead = 0;
    // A map whose entry forbids stores.
    land::MapEntry forbidding;
    forbidding.personal_store_allowed = false;
    st->map_list[land::MapId{st->map_id}] = forbidding;
    use_personal_store_permit(*st, m);
    EXPECT_EQ(last_notice()->text, "Unable to use a Personal Store Permit at current map.");
    // A map missing from the list allows it; the game menu's "Market" reaches the same checks.
    st->map_list.clear();
    auto* menu = st->services.find<hud::GameMenu>();
    ASSERT_NE(menu, nullptr);
    menu->host().open[static_cast<std::size_t>(hud::MenuAction::market)]();
    EXPECT_TRUE(m.title_dialog_open);
    ASSERT_TRUE(m.pending_permit);
    EXPECT_EQ(*m.pending_permit, (StoreCell{0, 0}));
    // No permit in the bag.
    m.title_dialog_open = false;
    st->inventory.bag.erase(st->inventory.bag.begin());
    use_personal_store_permit(*st, m);
    EXPECT_EQ(last_notice()->text, "You need a Personal Store permit in your bag.");
    EXPECT_TRUE(last_notice()->alert);
}

TEST_F(Market, TheTitleGoesOutInWholeCharacters) {
    ASSERT_NO_FATAL_FAILURE(enter_market());
    struct Case {
        const char* name;
        std::string typed;
        std::string sent;  // "": nothing goes out
    };
    std::string wide, wide33;
    for (int i = 0; i < 40; ++i) wide += "\xE5\xBA\x97";  // three bytes each
    for (int i = 0; i < 33; ++i) wide33 += "\xE5\xBA\x97";
    const std::vector<Case> cases{
        {"three-byte characters", wide, wide33},
        {"forty one-byte characters", std::string(50, 'a'), std::string(40, 'a')},
        {"trimmed", "  Ann's Attic  ", "Ann's Attic"},
        {"blank", "   ", ""},
    };
    for (const Case& c : cases) {
        store().view_mode = kViewNone;
        const std::size_t before = field_of(3593).size();
        confirm_personal_store_title(*st, store(), s, c.typed);
        const auto sent = field_of(3593);
        if (c.sent.empty()) {
            EXPECT_EQ(sent.size(), before) << c.name;
            continue;
        }
        ASSERT_EQ(sent.size(), before + 1) << c.name;
        const auto t = sm::read_title_request(sent.back());
        ASSERT_TRUE(t) << c.name;
        EXPECT_EQ(t->title_bytes, c.sent) << c.name;
        EXPECT_TRUE(t->zeros_after) << c.name;
        EXPECT_EQ(store().view_mode, kViewOwn) << c.name;
    }
}

TEST_F(Market, OpeningClosingAndViewing) {
    ASSERT_NO_FATAL_FAILURE(enter_market());
    PersonalStore& m = store();
    request_open_personal_store(*st, m, s);
    EXPECT_EQ(last_notice()->text, "You had not register the item to be sold in the private market.");
    use_personal_store_permit(*st, m);
    confirm_personal_store_title(*st, m, s, "Ann's Attic");
    own_listings(2);
    // Closing a store set up but never opened sends nothing and keeps it.
    close_personal_store(*st, m, s);
    EXPECT_TRUE(field_of(3602).empty());
    EXPECT_EQ(m.own_listings.size(), 2u);
    // Opened with the pending permit, which is then forgotten.
    request_open_personal_store(*st, m, s);
    auto open = field_of(3599);
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(sm::read_open_request(open[0])->x, 0);
    EXPECT_FALSE(m.pending_permit);
    deliver({sm::open_result(1)});
    EXPECT_TRUE(m.own_open);
    EXPECT_EQ(last_notice()->text, "Private market opened.");
    // The permit with the store open only shows it again.
    use_personal_store_permit(*st, m);
    EXPECT_EQ(m.view_mode, kViewOwn);
    EXPECT_EQ(field_of(3599).size(), 1u);
    close_personal_store(*st, m, s);
    ASSERT_EQ(field_of(3602).size(), 1u);
    EXPECT_TRUE(sm::read_close_request(field_of(3602)[0]));
    EXPECT_FALSE(m.own_open);
    EXPECT_TRUE(m.own_listings.empty());
    EXPECT_FALSE(st->personal_store_open);

    // Viewing Brisa empties her listings, stops the walk and cancels the attack.
    brisa_store();
    st->own_actor.path = {{50, 0, 50}};
    const std::size_t moves = field_of(3034).size();
    market().visit_store(*st, s, kBrisa);
    const auto view = field_of(3607);
    ASSERT_EQ(view.size(), 1u);
    EXPECT_EQ(sm::read_view_request(view[0]), kBrisa);
    EXPECT_TRUE(m.seller_stores.at(kBrisa).listings.empty());
    EXPECT_EQ(field_of(3034).size(), moves + 1);
    EXPECT_TRUE(st->own_actor.path.empty());
    EXPECT_TRUE(m.visited_sellers.contains(kBrisa));
    EXPECT_EQ(m.view_mode, kViewSeller);
    close_personal_store(*st, m, s);
    // Cato, known only from a listing, opens nothing.
    deliver({sm::seller_listing({.seller = kCato, .item = kMarketSword, .quantity = 1})});
    market().visit_store(*st, s, kCato);
    EXPECT_EQ(field_of(3607).size(), 1u);
    EXPECT_EQ(m.view_mode, kViewNone);
}

// ---- Cells -------------------------------------------------------------------------

TEST_F(Market, CellLabelsAndSnapshots) {
    ASSERT_NO_FATAL_FAILURE(enter_market());
    brisa_store();
    market().visit_store(*st, s, kBrisa);
    brisa_store();
    PersonalStore& m = store();
    EXPECT_EQ(personal_store_action_label(*st, m, StoreTarget::make(kTargetStore, 1, 0)),
              "Buy  \xC2\xB7  1,500");
    EXPECT_EQ(personal_store_action_label(*st, m, StoreTarget::make(kTargetStore, 2, 0)), std::nullopt);
    EXPECT_EQ(personal_store_action_label(*st, m, StoreTarget::make(kTargetBag, 1, 0)), std::nullopt);
    // The potion opens the amount dialog; with 1,000 gold at 150 at most 6.
    perform_personal_store_action(*st, m, s, StoreTarget::make(kTargetStore, 0, 0));
    EXPECT_EQ(m.confirm_dialog, kConfirmBuyAmount);
    auto snap = personal_store_dialog_snapshot(*st, m);
    ASSERT_TRUE(snap);
    EXPECT_EQ(snap->maximum, 6u);
    EXPECT_EQ(snap->text_a, "150");
    // Priced 0: the whole quantity.
    deliver({sm::seller_listing({.seller = kBrisa, .store_x = 0, .store_y = 0, .item = kMarketPotion, .price = 0,
                                 .quantity = 30})});
    EXPECT_EQ(personal_store_dialog_snapshot(*st, m)->maximum, 30u);
    close_personal_store(*st, m, s);

    // The own store while open offers no action on a listing or a bag cell.
    use_personal_store_permit(*st, m);
    confirm_personal_store_title(*st, m, s, "Ann's Attic");
    own_listings(1);
    EXPECT_EQ(personal_store_action_label(*st, m, StoreTarget::make(kTargetStore, 0, 0)), "Take back");
    EXPECT_EQ(personal_store_action_label(*st, m, StoreTarget::make(kTargetBag, 1, 0)), "Sell\xE2\x80\xA6");
    deliver({sm::open_result(1)});
    EXPECT_EQ(personal_store_action_label(*st, m, StoreTarget::make(kTargetStore, 0, 0)), std::nullopt);
    EXPECT_EQ(personal_store_action_label(*st, m, StoreTarget::make(kTargetBag, 1, 0)), std::nullopt);
}

// ---- Texts and helpers (no stage) ---------------------------------------------------

TEST(MarketTexts, LookupsFallBackToTheBuiltInTexts) {
    PersonalStore m;
    EXPECT_EQ(personal_store_text(m, "PRIVATE_MARKET_BUTTON1"), "End");
    EXPECT_EQ(personal_store_text(m, "PRIVATE_MARKET_BUTTON12"), "");
    data::GameTextTable interface_texts, message_texts;
    interface_texts.entries["PRIVATE_MARKET"] = {"  Market Stall \t"};
    interface_texts.entries["PRIVATE_MARKET_BUTTON"] = {"Start"};  // index 1 left out
    message_texts.entries["EMPMARKET_OPEN_FB_OK"] = {"   "};
    message_texts.entries["BUY_ITEM_CONFIRM"] = {"Buy [%s]?"};
    fill_personal_store_texts(m, {&interface_texts, &message_texts});
    EXPECT_EQ(m.store_texts.size(), kStoreTextRows);
    for (const StoreTextRow& row : kStoreTexts) EXPECT_TRUE(m.store_texts.contains(store_text_key(row))) << row.key;
    EXPECT_EQ(personal_store_text(m, "PRIVATE_MARKET"), "Market Stall");
    EXPECT_EQ(personal_store_text(m, "PRIVATE_MARKET_BUTTON"), "Start");
    EXPECT_EQ(personal_store_text(m, "PRIVATE_MARKET_BUTTON1"), "End");
    EXPECT_EQ(personal_store_text(m, "EMPMARKET_OPEN_FB_OK"), "Private market opened.");
    EXPECT_EQ(personal_store_text(m, "BUY_ITEM_CONFIRM"), "Buy [%s]?");
    // A map already filled is left as it is.
    interface_texts.entries["PRIVATE_MARKET"] = {"Other"};
    fill_personal_store_texts(m, {&interface_texts, &message_texts});
    EXPECT_EQ(personal_store_text(m, "PRIVATE_MARKET"), "Market Stall");
}

TEST(MarketTexts, DigitGrouping) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"1234567", "1,234,567"}, {"0001234", "1,234"}, {"12a34", "1,234"}, {"000", "0"}, {"abc", "0"},
        {"", ""},                 {"123", "123"},       {"1234", "1,234"}, {"123456789012345678901234", "123,456,789,012,345,678,901,234"},
        {"\xD9\xA3" "5", "5"},  // an Arabic-Indic three is not an ASCII digit
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(group_digit_text(in), out) << in;
    EXPECT_EQ(keep_ascii_digits("1a2b3"), "123");
}

TEST(MarketTexts, ArgumentsAreSubstitutedOnce) {
    struct Case {
        std::string text;
        std::vector<std::string_view> args;
        std::string out;
    };
    const std::vector<Case> cases{
        {"Do you want to purchase [%s]?", {"Sword"}, "Do you want to purchase [Sword]?"},
        {"Do you want to purchase [%s]?", {}, "Do you want to purchase []?"},
        {"100%", {}, "100%"},
        {"%x", {"a"}, "%x"},
        {"%%s", {"a"}, "%a"},
        {"Sold '%s', total '%d'.", {"Potion", "5"}, "Sold 'Potion', total '5'."},
        {"%s and %s", {"%s", "b"}, "%s and b"},
        {"%u%u%u", {"1", "2"}, "12"},
    };
    for (const Case& c : cases) EXPECT_EQ(ui::substitute_text_args(c.text, c.args), c.out) << c.text;
}

TEST(MarketTexts, FieldsAndCaret) {
    const std::u32string fifty(50, U'\u5E97');
    EXPECT_EQ(format_personal_store_field(U"1a2b3", kFieldPrice), "123");
    EXPECT_EQ(format_personal_store_field(U"12345678901234", kFieldPrice), "123456789012");
    EXPECT_EQ(format_personal_store_field(U"12345678", kFieldQuantity), "123456");
    EXPECT_EQ(format_personal_store_field(fifty, kFieldTitle).size(), 40u * 3);
    using std::chrono::milliseconds;
    const auto at = [](long long ms) { return std::chrono::system_clock::time_point(milliseconds(ms)); };
    for (long long ms : {0LL, 499LL, 1000LL, 1499LL, -1LL}) EXPECT_TRUE(store_caret_on(at(ms))) << ms;
    for (long long ms : {500LL, 999LL, 1500LL}) EXPECT_FALSE(store_caret_on(at(ms))) << ms;
}

TEST(MarketCells, PanelsPlaceOnAWideScreen) {
    const float s = personal_store_cell_scale(2560, 1080);
    EXPECT_NEAR(s, 1068.0f / 249.0f, 1e-4);
    const StorePanelEdges e = personal_store_panel_edges(2560, 1080);
    EXPECT_EQ(e.left_panel, 237.0f);
    EXPECT_EQ(e.right_panel, 1297.0f);
}

TEST(MarketWire, EachTypeDecodesFromItsLeastSize) {
    struct Case {
        PeerBytes full;
        std::size_t least;
        std::size_t kind;
    };
    const std::vector<Case> cases{
        {sm::own_title("T"), 109, 0},
        {sm::register_result(1, 0, 0, 0, 0, 0, 0), 32, 1},
        {sm::listing_removed(0, 0), 12, 2},
        {sm::open_result(1), 12, 3},
        {sm::seller_title(1, "T"), 113, 4},
        {sm::store_closed(1), 12, 5},
        {sm::buy_result(1, 1, 0, 0, 0), 24, 6},
        {sm::seller_listing({.seller = 1, .item = kMarketSword}), 113, 7},
        {sm::listing_update(1, 0, 0, 0, false), 21, 8},
    };
    for (const Case& c : cases) {
        const auto e = net::decode_private_market_message(c.full);
        ASSERT_TRUE(e) << c.kind;
        EXPECT_EQ(e->kind.index(), c.kind);
        PeerBytes short_one(c.full.begin(), c.full.begin() + static_cast<std::ptrdiff_t>(c.least - 1));
        EXPECT_FALSE(net::decode_private_market_message(short_one)) << c.kind;
    }
    // The listing's item: id at 20, stack count at 52; Latin-1 titles read as such.
    const auto l = net::decode_private_market_message(
        sm::seller_listing({.seller = 7, .store_x = 2, .store_y = 3, .bag_x = 4, .bag_y = 5, .item = kMarketPotion,
                            .count = 9, .price = 1234567, .quantity = 9, .sold = true}));
    const auto& listing = std::get<net::StoreSellerListing>(l->kind);
    EXPECT_EQ(listing.item.item_id, kMarketPotion);
    EXPECT_EQ(listing.item.count, 9);
    EXPECT_EQ(listing.unit_price, 1234567u);
    EXPECT_EQ(listing.store, (net::StoreCellWire{2, 3}));
    EXPECT_EQ(listing.bag, (net::StoreCellWire{4, 5}));
    EXPECT_TRUE(listing.sold);
    const auto t = net::decode_private_market_message(sm::seller_title(7, "Caf\xE9"));
    EXPECT_EQ(std::get<net::StoreSellerTitle>(t->kind).title, "Caf\xC3\xA9");
}

// The own store's listing grid: the first free cell row by row, and whether
// an item id is listed already (the registration refuses a second listing).
TEST(MarketCells, FirstFreeCellRowByRowAndListedItemIds) {
    const auto listed = [](std::initializer_list<StoreCell> cells) {
        StoreListings l;
        std::uint32_t id = 500;
        for (StoreCell c : cells) l[c].item.item_id = id++;
        return l;
    };
    StoreListings full;
    for (std::uint16_t y = 0; y < kStoreRows; ++y)
        for (std::uint16_t x = 0; x < kStoreColumns; ++x) full[{x, y}].item.item_id = 1;
    const struct Case {
        const char* what;
        StoreListings listings;
        std::optional<StoreCell> free;
    } cases[] = {
        {"none listed", {}, StoreCell{0, 0}},
        {"row 0 full and (0,1)", listed({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {0, 1}}), StoreCell{1, 1}},
        {"a hole before the end", listed({{0, 0}, {2, 0}}), StoreCell{1, 0}},
        {"all 24 taken", full, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(find_free_store_cell(c.listings), c.free) << c.what;
    const StoreListings two = listed({{3, 2}, {0, 0}});
    EXPECT_TRUE(store_has_item_id(two, 500));
    EXPECT_TRUE(store_has_item_id(two, 501));
    EXPECT_FALSE(store_has_item_id(two, 502));
    EXPECT_FALSE(store_has_item_id({}, 500));
}

}  // namespace private_market_test
}  // namespace vanto::commerce
