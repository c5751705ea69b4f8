// VANTO_MALL, VANTO_PM and VANTO_LOCKER: the choices over made-up tables and
// bags, and the fixtures run by the preview on the sample client.
#include "preview/commerce_fixtures.hpp"

#include <gtest/gtest.h>

#include <set>

#include "commerce/item_mall.hpp"
#include "commerce/item_mall/mall_state.hpp"
#include "commerce/locker.hpp"
#include "commerce/private_market.hpp"
#include "game_page_run.hpp"
#include "game/reply_records.hpp"

namespace vanto::preview {
namespace {

rules::ItemTable eligible_table(std::size_t n) {
    rules::ItemTable t;
    for (std::size_t i = 0; i < n; ++i) {
        rules::ItemData d;
        d.id = static_cast<std::uint32_t>(5000 - i);  // out of order
        d.name = "Goods";
        d.mall_flags = 2;
        t.insert(d.id, d);
    }
    rules::ItemData unflagged;
    unflagged.id = 1;
    unflagged.name = "Plain";
    t.insert(1, unflagged);
    rules::ItemData nameless;
    nameless.id = 2;
    nameless.mall_flags = 1;
    t.insert(2, nameless);
    return t;
}

TEST(CommerceFixtures, MallListingsEveryThirtySeventhEligibleItem) {
    for (const auto& [eligible, listings] :
         std::vector<std::pair<std::size_t, std::size_t>>{{0, 0}, {1, 1}, {37, 1}, {38, 2}, {75, 3}, {2000, 46}}) {
        const auto ids = mall_eligible_items(eligible_table(eligible));
        ASSERT_EQ(ids.size(), eligible);
        EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
        EXPECT_EQ(mall_preview_listings(ids).size(), listings) << eligible;
    }
    const auto ids = mall_eligible_items(eligible_table(2000));
    const auto l = mall_preview_listings(ids);
    for (std::uint32_t i : {0u, 1u, 3u, 11u, 45u}) {
        const commerce::MallListing want{i, (97 * i + 291) % 400, i + 1000, (173 * i) % 3000 + 50, (7 * i) % 90 + 1,
                                         i % 3 == 0 ? 1u : 0u, i % 11 + 1, ids[37 * i]};
        EXPECT_EQ(l[i], want) << i;
    }
    EXPECT_EQ(l[1].sold_count, 388u);
    EXPECT_EQ(l[45].stock, 46u);
}

net::ItemRecord bag_item(std::uint32_t id, std::uint16_t x, std::uint16_t y, std::uint16_t count = 1) {
    net::ItemRecord r;
    r.item_id = id;
    r.cell_x = x;
    r.cell_y = y;
    r.count = count;
    return r;
}

TEST(CommerceFixtures, StoreItemsFromTheBagByRowThenColumn) {
    std::vector<net::ItemRecord> bag;
    for (std::uint16_t i = 0; i < 12; ++i) bag.push_back(bag_item(100 + i, i % 3, static_cast<std::uint16_t>(5 - i / 3), i % 2 ? 0 : 4));
    const auto listings = store_preview_listings(bag);
    ASSERT_EQ(listings.size(), 9u);
    // Row 2 first (items 9, 10, 11), then row 3 (6, 7, 8), then row 4.
    const std::vector<std::uint32_t> order{109, 110, 111, 106, 107, 108, 103, 104, 105};
    for (std::size_t i = 0; i < order.size(); ++i) {
        const commerce::StoreCell cell{static_cast<std::uint16_t>(i % 6), static_cast<std::uint16_t>(i / 6)};
        ASSERT_TRUE(listings.contains(cell)) << i;
        const commerce::StoreListing& l = listings.at(cell);
        EXPECT_EQ(l.item.item_id, order[i]) << i;
        EXPECT_EQ(l.unit_price, 125000u * (i + 1)) << i;
        EXPECT_EQ(l.quantity, l.item.count == 0 ? 1u : l.item.count) << i;
        EXPECT_EQ(l.sold, i == 4) << i;
        EXPECT_EQ(l.bag_cell.x, l.item.cell_x);
    }
    EXPECT_TRUE(store_preview_listings({}).empty());
}

TEST(CommerceFixtures, LockerCellsOfTheFirstFourteenBagItems) {
    std::vector<net::ItemRecord> bag;
    for (std::uint16_t i = 0; i < 16; ++i) bag.push_back(bag_item(200 + i, i % 6, i / 6, 3));
    const auto items = locker_preview_items(bag);
    ASSERT_EQ(items.size(), 14u);
    std::set<std::pair<int, int>> cells;
    for (const net::ItemRecord& r : items) cells.insert({r.cell_x, r.cell_y});
    EXPECT_EQ(cells.size(), 14u) << "no fixture item replaces another";
    EXPECT_EQ(items[0].cell_x, 1);
    EXPECT_EQ(items[0].cell_y, 0);
    EXPECT_EQ(items[6].cell_x, 1);
    EXPECT_EQ(items[6].cell_y, 1);
    for (std::size_t i = 0; i < items.size(); ++i) EXPECT_EQ(items[i].count, i % 4 == 0 ? 37 : 3) << i;
    // An item without an id only clears its cell.
    bag[2].item_id = net::kNoItem;
    EXPECT_EQ(locker_preview_items(bag).size(), 13u);
}

TEST(CommerceFixtures, MallOnTheSampleClient) {
    struct Case {
        std::string value;
        bool shop, bank, confirm;
    };
    for (const Case& c : {Case{"", true, false, false}, Case{"bank", false, true, false}, Case{"confirm", true, false, true},
                          Case{"any", true, false, false}}) {
        SCOPED_TRACE(c.value);
        std::optional<commerce::ItemMallState> mall;
        std::vector<std::uint32_t> eligible;
        auto run = test::run_game_page({{"VANTO_MALL", c.value}}, [&](game::GameState& state) {
            auto* f = state.services.find<commerce::ItemMall>();
            ASSERT_NE(f, nullptr);
            mall.emplace();
            mall->listings = f->mall().listings;
            mall->bank_entries = f->mall().bank_entries;
            mall->points = f->mall().points;
            mall->shop_open = f->mall().shop_open;
            mall->bank_open = f->mall().bank_open;
            mall->confirm_open = f->mall().confirm_open;
            mall->confirm_listing = f->mall().confirm_listing;
            mall->selected_listing = f->mall().selected_listing;
            mall->bank_selection = f->mall().bank_selection;
            eligible = mall_eligible_items(commerce::mall_items(state));
        }, {}, {}, test::kStateOnlySize);
        ASSERT_EQ(run.error, "");
        ASSERT_TRUE(mall.has_value());
        ASSERT_GE(eligible.size(), 40u) << "the sample offers enough items";
        EXPECT_EQ(mall->points, (std::array<std::uint32_t, 2>{125400, 3250}));
        EXPECT_EQ(mall->listings, mall_preview_listings(eligible));
        ASSERT_EQ(mall->bank_entries.size(), 9u);
        for (std::size_t i = 0; i < 9; ++i) {
            EXPECT_EQ(mall->bank_entries[i].purchase_code, "K" + std::to_string(i));
            EXPECT_EQ(mall->bank_entries[i].item_id, eligible[i]);
            EXPECT_EQ(mall->bank_entries[i].column, i % 6);
            EXPECT_EQ(mall->bank_entries[i].row, i / 6);
        }
        EXPECT_EQ(mall->shop_open, c.shop);
        EXPECT_EQ(mall->bank_open, c.bank);
        EXPECT_EQ(mall->confirm_open, c.confirm);
        if (c.bank) {
            EXPECT_EQ(mall->bank_selection, (commerce::BankCell{0, 0}));
        } else {
            ASSERT_TRUE(mall->selected_listing.has_value());
            // Most sold first: listing 1 (388 sold) before listing 0 (291) and
            // listing 2 (85); the second visible one is listing 0.
            EXPECT_EQ(mall->selected_listing->slot, 0u);
            if (c.confirm) EXPECT_EQ(mall->confirm_listing, *mall->selected_listing);
        }
    }
}

TEST(CommerceFixtures, PersonalStoreOnTheSampleClient) {
    struct Seen {
        commerce::StoreListings own;
        std::string title;
        std::uint8_t view = 0;
        bool own_open = false, title_dialog = false;
        std::optional<commerce::RegisterForm> form;
        std::size_t sellers = 0;
        std::vector<net::ItemRecord> bag;
    };
    const auto look = [](const std::string& value) {
        Seen seen;
        auto run = test::run_game_page({{"VANTO_PM", value}}, [&](game::GameState& state) {
            auto* m = state.services.find<commerce::PrivateMarket>();
            ASSERT_NE(m, nullptr);
            seen.own = m->store().own_listings;
            seen.title = m->store().own_title;
            seen.view = m->store().view_mode;
            seen.own_open = m->store().own_open;
            seen.title_dialog = m->store().title_dialog_open;
            seen.form = m->store().register_form;
            seen.sellers = m->store().seller_stores.size();
            seen.bag = bag_records(state.inventory.bag);
        }, {}, {}, test::kStateOnlySize);
        EXPECT_EQ(run.error, "");
        return seen;
    };
    const Seen buyer = look("buyer");
    EXPECT_EQ(buyer.view, commerce::kViewNone) << "no other player: nothing visible";
    EXPECT_EQ(buyer.sellers, 0u);
    EXPECT_TRUE(buyer.own.empty());
    const Seen make = look("make");
    EXPECT_TRUE(make.title_dialog);
    EXPECT_EQ(make.view, commerce::kViewNone);
    EXPECT_TRUE(make.own.empty());
    const Seen seller = look("seller");
    EXPECT_EQ(seller.view, commerce::kViewOwn);
    EXPECT_EQ(seller.title, kStorePreviewTitle);
    EXPECT_FALSE(seller.own_open);
    const auto want_listings = store_preview_listings(seller.bag);
    ASSERT_EQ(seller.own.size(), want_listings.size());
    ASSERT_FALSE(want_listings.empty());
    for (const auto& [cell, listing] : want_listings) {
        ASSERT_TRUE(seller.own.contains(cell));
        EXPECT_EQ(seller.own.at(cell).item, listing.item);
        EXPECT_EQ(seller.own.at(cell).unit_price, listing.unit_price);
    }
    EXPECT_EQ(look("open").own_open, true);
    const Seen sell = look("sell");
    ASSERT_TRUE(sell.form.has_value());
    EXPECT_EQ(sell.form->price_text, "1500000");
    EXPECT_EQ(sell.form->quantity_text, "10");
    // The offline bag: the first item by cell with a stack of two or more,
    // else the first.
    std::vector<net::ItemRecord> sorted = sell.bag;
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        return std::pair(a.cell_y, a.cell_x) < std::pair(b.cell_y, b.cell_x);
    });
    ASSERT_FALSE(sorted.empty());
    auto want = std::find_if(sorted.begin(), sorted.end(), [](const auto& i) { return i.count >= 2; });
    if (want == sorted.end()) want = sorted.begin();
    EXPECT_EQ(sell.form->bag_cell.x, want->cell_x);
    EXPECT_EQ(sell.form->bag_cell.y, want->cell_y);
}

// With another player in view (VANTO_PEERS 1: id 500) the values that show
// his store show it, built from the own bag's first items.
TEST(CommerceFixtures, PersonalStoreOfAnotherPlayer) {
    struct Case {
        std::string value;
        std::uint8_t view;
        std::uint16_t confirm;
        bool own_open;
    };
    for (const Case& c : {Case{"buyer", commerce::kViewSeller, commerce::kNoConfirm, false},
                          Case{"buy", commerce::kViewSeller, commerce::kConfirmBuy, false},
                          Case{"pile", commerce::kViewSeller, commerce::kConfirmBuyAmount, false},
                          Case{"board", commerce::kViewNone, commerce::kNoConfirm, true}}) {
        SCOPED_TRACE(c.value);
        std::optional<commerce::PersonalStore> seen;
        std::vector<net::ItemRecord> bag;
        std::uint32_t first_player = 0;
        auto run = test::run_game_page({{"VANTO_PM", c.value}, {"VANTO_PEERS", "1"}}, [&](game::GameState& state) {
            auto* m = state.services.find<commerce::PrivateMarket>();
            ASSERT_NE(m, nullptr);
            seen = m->store();
            bag = bag_records(state.inventory.bag);
            if (!state.player_map.empty()) first_player = state.player_map.begin()->first;
        }, {}, {}, test::kStateOnlySize);
        ASSERT_EQ(run.error, "");
        ASSERT_TRUE(seen.has_value());
        EXPECT_EQ(first_player, 500u);
        EXPECT_EQ(seen->view_mode, c.view);
        EXPECT_EQ(seen->confirm_dialog, c.confirm);
        EXPECT_EQ(seen->own_open, c.own_open);
        ASSERT_TRUE(seen->seller_stores.contains(500));
        const commerce::SellerStore& other = seen->seller_stores.at(500);
        const commerce::StoreListings want = store_preview_listings(bag);
        ASSERT_FALSE(want.empty());
        EXPECT_TRUE(other.open);
        EXPECT_EQ(other.title, kStorePreviewTitle);
        ASSERT_EQ(other.listings.size(), want.size());
        for (const auto& [cell, listing] : want) {
            ASSERT_TRUE(other.listings.contains(cell));
            EXPECT_EQ(other.listings.at(cell).unit_price, listing.unit_price);
        }
        if (c.view == commerce::kViewSeller) EXPECT_EQ(seen->viewed_seller, 500u);
        if (c.value == "buy") EXPECT_EQ(seen->confirm_cell, (commerce::StoreCell{1, 0}));
        if (c.value == "pile") {
            EXPECT_EQ(seen->confirm_cell, want.begin()->first);
            EXPECT_EQ(seen->buy_amount_text, "5");
            EXPECT_EQ(seen->focused_field, commerce::kBuyAmountField);
        }
        if (c.value == "board") EXPECT_EQ(seen->own_listings.size(), want.size());
    }
}

TEST(CommerceFixtures, LockerOnTheSampleClient) {
    struct Case {
        std::string value;
        std::uint16_t opener;
        std::uint32_t dialog;
        std::string amount;
        std::uint8_t info;
    };
    for (const Case& c : {Case{"other", commerce::kLockerOpen, commerce::kNoLockerDialog, "", 0},
                          Case{"pad", commerce::kLockerOpen, commerce::kDepositDialog, "250000", 0},
                          Case{"ask", commerce::kLockerCardPrompt, commerce::kNoLockerDialog, "", 0},
                          Case{"info", commerce::kLockerOpen, commerce::kNoLockerDialog, "", 1}}) {
        SCOPED_TRACE(c.value);
        std::optional<commerce::LockerState> seen;
        std::vector<net::ItemRecord> bag;
        std::string toast;
        auto run = test::run_game_page({{"VANTO_LOCKER", c.value}}, [&](game::GameState& state) {
            auto* f = state.services.find<commerce::LockerFeature>();
            ASSERT_NE(f, nullptr);
            const commerce::LockerState& s = f->state();
            seen.emplace();
            seen->tabs = s.tabs;
            seen->gold = s.gold;
            seen->opener = s.opener;
            seen->dialog_purpose = s.dialog_purpose;
            seen->amount_text = s.amount_text;
            seen->info_open = s.info_open;
            seen->selection = s.selection;
            bag = bag_records(state.inventory.bag);
            toast = f->bind(state).hold.message;
        }, {}, {}, test::kStateOnlySize);
        ASSERT_EQ(run.error, "");
        ASSERT_TRUE(seen.has_value());
        EXPECT_EQ(seen->gold, 12345678u);
        EXPECT_EQ(seen->opener, c.opener);
        EXPECT_EQ(seen->dialog_purpose, c.dialog);
        EXPECT_EQ(seen->amount_text, c.amount);
        EXPECT_EQ(seen->info_open, c.info);
        ASSERT_FALSE(bag.empty());
        EXPECT_EQ(seen->tabs[0], locker_preview_items(bag));
        if (c.value == "info") {
            EXPECT_EQ(toast, "Item stored.");
            ASSERT_FALSE(seen->tabs[0].empty());
            EXPECT_EQ(seen->selection,
                      game::LockerSlotRef::locker(0, seen->tabs[0].front().cell_x, seen->tabs[0].front().cell_y));
        }
    }
}

}  // namespace
}  // namespace vanto::preview
