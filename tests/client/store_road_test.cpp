// The personal store in a running program against the loopback peer: a
// seller with an open store stands in view with her sign over her head; the
// player menu's "Market" on her, and on the touch layout a tap on her sign,
// each send the field server the request for her store, and she joins the
// visited sellers. Buying from her by clicks; the own store from the game
// menu's "Market" by clicks, keys, finger taps and the wheel; dying and a lost
// connection with store screens up.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "client/frame_road.hpp"
#include "client/game_screen.hpp"
#include "commerce/private_market.hpp"
#include "game/game_state.hpp"
#include "game/player_menu.hpp"
#include "hud/client.hpp"
#include "hud/game_overlay.hpp"
#include "hud/hud_panels.hpp"
#include "net/wire.hpp"
#include "support/item_messages.hpp"
#include "ui/input_gate.hpp"
#include "support/motion_messages.hpp"
#include "support/store_messages.hpp"
#include "support/world_messages.hpp"

namespace vanto::client {
namespace store_road_test {

constexpr std::uint32_t kRoadBrisa = 0x44C;  // 1100

class StoreRoad : public FrameRoad {
protected:
    game::GameState* st = nullptr;

    // In the game with Brisa 30 units away where the window shows her, her
    // store open with one listing.
    void enter_with_brisa(bool touch, std::uint32_t width = 1024, std::uint32_t height = 768) {
        ASSERT_NO_FATAL_FAILURE(enter_game(touch, width, height));
        st = &state();
        const math::Vec3 own = st->own_actor.position;
        const float sw = static_cast<float>(client->screen_size[0]), sh = static_cast<float>(client->screen_size[1]);
        std::optional<math::Vec3> at;
        const std::array<std::array<float, 2>, 8> offsets{
            {{18, 24}, {-18, 24}, {24, 18}, {-24, 18}, {30, 0}, {-30, 0}, {0, 30}, {0, -30}}};
        for (const auto& o : offsets) {
            if (at) break;
            const math::Vec3 p{own.x + o[0], own.y, own.z + o[1]};
            const auto shown = window_point({p.x, p.y + 30, p.z});
            if (!shown) continue;
            const float x = (*shown)[0], y = (*shown)[1];
            if (x > 200 && y > 200 && x < sw - 200 && y < sh - 200) at = p;
        }
        ASSERT_TRUE(at.has_value());
        peer.send(test::PeerRole::field, test::world::player_appear({.id = kRoadBrisa, .map_id = peer.script.map_id,
                                                                     .name = "Brisa",
                                                                     .position = {at->x, at->y, at->z}}));
        if (peer.store_answer) {
            peer.announce_seller_store(kRoadBrisa, "Brisa's Bazaar");
        } else {
            peer.send(test::PeerRole::field, test::store::seller_title(kRoadBrisa, "Brisa's Bazaar"));
            peer.send(test::PeerRole::field, test::store::seller_listing({.seller = kRoadBrisa, .item = 0x00000001,
                                                                          .price = 1500, .quantity = 1}));
        }
        ASSERT_TRUE(redraw_until([&] {
            const auto* m = st->services.find<commerce::PrivateMarket>();
            return st->player_map.contains(kRoadBrisa) && m && m->store_open(*st, kRoadBrisa);
        }));
        redraw();
    }
    commerce::PersonalStore& store() { return st->services.find<commerce::PrivateMarket>()->store(); }
    // The view requests once `count` arrived; with 0, after five frames.
    std::vector<test::PeerBytes> views(std::size_t count = 1) {
        if (count > 0) return peer_got(3607, count);
        for (int i = 0; i < 5; ++i) redraw();
        return peer.received_of(test::PeerRole::field, 3607);
    }
    std::optional<commerce::SignHit> brisa_sign() {
        commerce::SignHitList::Lease hits = store().sign_hits.lease();
        for (const commerce::SignHit& h : *hits)
            if (h.seller == kRoadBrisa) return h;
        return std::nullopt;
    }
    hud::HudView view() {
        auto* screen = dynamic_cast<StageScreen*>(controller().game());
        return screen && screen->stage_frame() ? screen->stage_frame()->hud_view() : hud::HudView{};
    }
};

TEST_F(StoreRoad, TheMarketEntryOnASellerAsksForHerStore) {
    ASSERT_NO_FATAL_FAILURE(enter_with_brisa(false));
    // Her sign stands over her head, naming her; her name plate gives way.
    ASSERT_TRUE(brisa_sign().has_value());
    EXPECT_TRUE(shows(" Brisa"));
    EXPECT_FALSE(shows("Brisa"));
    // A click on her body selects her; "Market" is among her entries.
    const game::FieldPlayer& brisa = st->player_map.at(kRoadBrisa);
    ASSERT_TRUE(brisa.model.has_value());
    const auto shown = window_point_of(brisa);
    ASSERT_TRUE(shown.has_value());
    click_at(std::round((*shown)[0]) / scale(), std::round((*shown)[1]) / scale());
    redraw();
    ASSERT_EQ(st->input.selected_target.id, kRoadBrisa);
    const hud::HudView v = view();
    const auto size = interface_size();
    std::vector<hud::PlayerMenuEntry> entries;
    game::player_menu_entries(*st, {.view = &v, .width = size[0], .height = size[1]}, entries);
    std::optional<ui::UiRect> market;
    for (const auto& e : entries)
        if (e.label == hud::kMenuMarket) market = e.rect;
    ASSERT_TRUE(market.has_value());
    click_at(market->left + 8, market->top + market->height / 2);
    const auto sent = views();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(test::store::read_view_request(sent[0]), kRoadBrisa);
    EXPECT_TRUE(store().visited_sellers.contains(kRoadBrisa));
    EXPECT_EQ(store().view_mode, commerce::kViewSeller);
}

TEST_F(StoreRoad, ATapOnHerSignAsksForHerStore) {
    ASSERT_NO_FATAL_FAILURE(enter_with_brisa(true));
    const auto sign = brisa_sign();
    ASSERT_TRUE(sign.has_value());
    // The touch layout's hit rectangle (interface units, as the tap) reaches
    // 8 beyond the board: a tap 4 outside its left edge still counts.
    const float x = sign->rect.left + 4, y = sign->rect.top + sign->rect.height / 2;
    touch_down(x, y);
    touch_up(x, y);
    const auto sent = views();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(test::store::read_view_request(sent[0]), kRoadBrisa);
    EXPECT_TRUE(store().visited_sellers.contains(kRoadBrisa));
}

// Buying by clicks: her sign, her listings, the confirmation and the amount.
TEST_F(StoreRoad, BuyingFromBrisaByClicks) {
    ASSERT_NO_FATAL_FAILURE(enter_with_brisa(false, 1280, 720));
    st->inventory.money = 100000;
    const auto sign = brisa_sign();
    ASSERT_TRUE(sign.has_value());
    click(sign->rect);
    auto sent = views();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].size(), 12u);
    EXPECT_TRUE(store().visited_sellers.contains(kRoadBrisa));
    ASSERT_EQ(store().view_mode, commerce::kViewSeller);
    // Her listings come again: potions, the sword, and a ring already sold.
    peer.send(test::PeerRole::field, test::store::seller_listing({.seller = kRoadBrisa, .store_x = 0, .item = 0x00000002,
                                                                  .count = 5, .price = 150, .quantity = 30}));
    peer.send(test::PeerRole::field, test::store::seller_listing({.seller = kRoadBrisa, .store_x = 1, .item = 0x00000001,
                                                                  .price = 1500, .quantity = 1}));
    peer.send(test::PeerRole::field, test::store::seller_listing({.seller = kRoadBrisa, .store_x = 2, .item = 0x00010001,
                                                                  .price = 900, .quantity = 0, .sold = true}));
    ASSERT_TRUE(redraw_until([&] { return store().seller_stores.at(kRoadBrisa).listings.size() == 3; }));
    redraw();
    EXPECT_TRUE(shows("SOLD"));
    const auto size = interface_size();
    const commerce::PersonalStoreLayout l = commerce::personal_store_ui_scale(size[0], size[1], false);
    // The sword: the confirmation, and Yes buys one.
    click(commerce::store_grid_cell(l, l.store_grid, 1, 0));
    ASSERT_EQ(store().confirm_dialog, commerce::kConfirmBuy);
    EXPECT_TRUE(shows("Do you want to purchase [", true));
    const commerce::StoreDialogRects d = commerce::store_confirm_dialog_rects(l, size[0], size[1]);
    click(d.first_button);
    sent = peer_got(3605, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].size(), 20u);
    const auto buy = test::store::read_buy_request(sent[0]);
    ASSERT_TRUE(buy);
    EXPECT_EQ(buy->seller, kRoadBrisa);
    EXPECT_EQ(buy->x, 1);
    EXPECT_EQ(buy->quantity, 1u);
    peer.send(test::PeerRole::field, test::store::buy_result(1, kRoadBrisa, 1, 0, 1));
    peer.send(test::PeerRole::field, test::store::listing_update(kRoadBrisa, 1, 0, 0, true));
    ASSERT_TRUE(redraw_until([&] { return store().seller_stores.at(kRoadBrisa).listings.at({1, 0}).sold; }));
    const std::string bought = commerce::personal_store_text(store(), "EMPMARKET_BUY_FB_OK");
    const auto& notices = st->player_state.notices.on_screen;
    EXPECT_TRUE(std::any_of(notices.begin(), notices.end(), [&](const auto& n) { return n.text == bought; }));
    // The potions: the amount dialog; "3" and OK buy three.
    click(commerce::store_grid_cell(l, l.store_grid, 0, 0));
    ASSERT_EQ(store().confirm_dialog, commerce::kConfirmBuyAmount);
    redraw();
    ASSERT_EQ(store().focused_field, commerce::kBuyAmountField);
    type("3");
    click(d.first_button);
    sent = peer_got(3605, 2);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(test::store::read_buy_request(sent[1])->quantity, 3u);
    EXPECT_EQ(test::store::read_buy_request(sent[1])->x, 0);
    // Brisa closes her store: the window closes.
    peer.send(test::PeerRole::field, test::store::store_closed(kRoadBrisa));
    ASSERT_TRUE(redraw_until([&] { return store().view_mode == commerce::kViewNone; }));
}

// The peer closes the field connection while the buy confirmation is up:
// the store screens close at once, nothing more is sent, and the bag and the
// gold stay as the peer last sent them.
TEST_F(StoreRoad, ALostConnectionWhileBuyingClosesTheStoreScreens) {
    ASSERT_NO_FATAL_FAILURE(enter_with_brisa(false, 1280, 720));
    const auto sign = brisa_sign();
    ASSERT_TRUE(sign.has_value());
    click(sign->rect);
    ASSERT_EQ(store().view_mode, commerce::kViewSeller);
    peer.send(test::PeerRole::field, test::store::seller_listing({.seller = kRoadBrisa, .store_x = 1, .item = 0x00000001,
                                                                  .price = 1500, .quantity = 1}));
    ASSERT_TRUE(redraw_until([&] { return store().seller_stores.at(kRoadBrisa).listings.contains({1, 0}); }));
    const auto size = interface_size();
    const commerce::PersonalStoreLayout l = commerce::personal_store_ui_scale(size[0], size[1], false);
    click(commerce::store_grid_cell(l, l.store_grid, 1, 0));
    ASSERT_EQ(store().confirm_dialog, commerce::kConfirmBuy);
    const auto bag = st->inventory.bag;
    const auto money = st->inventory.money;
    const std::size_t sent_before = peer.received(test::PeerRole::field).size();
    peer.close(test::PeerRole::field);
    ASSERT_TRUE(redraw_until([&] { return store().view_mode == commerce::kViewNone; }));
    EXPECT_EQ(store().confirm_dialog, commerce::kNoConfirm);
    EXPECT_EQ(store().focused_field, commerce::kNoField);
    // Yes where the dialog stood finds nothing.
    click(commerce::store_confirm_dialog_rects(l, size[0], size[1]).first_button);
    EXPECT_EQ(peer.received(test::PeerRole::field).size(), sent_before);
    EXPECT_EQ(st->inventory.bag.size(), bag.size());
    EXPECT_EQ(st->inventory.money, money);
}

// On the touch layout an open bag holds the input: a tap on Brisa's sign
// under it neither asks for her store nor marks her visited.
TEST_F(StoreRoad, ASignUnderAnotherWindowOpensNothing) {
    ASSERT_NO_FATAL_FAILURE(enter_with_brisa(true, 1280, 720));
    const auto sign = brisa_sign();
    ASSERT_TRUE(sign.has_value());
    const auto size = interface_size();
    tap(hud::menu_button_rect(view(), size[0], size[1]));
    hud::GameMenuState& menu = stage_frame()->find<hud::GameMenu>()->state();
    ASSERT_TRUE(menu.open);
    std::size_t bag = 0;
    while (hud::kMenuEntries[bag].label != "Bag") ++bag;
    tap(hud::menu_cell_rect(size[0], size[1], bag, menu.scroll));
    ASSERT_TRUE(stage_frame()->frame().gate().is_open(ui::GateEntry::bag));
    const float x = sign->rect.left + sign->rect.width / 2, y = sign->rect.top + sign->rect.height / 2;
    touch_down(x, y);
    touch_up(x, y);
    EXPECT_TRUE(views(0).empty());
    EXPECT_FALSE(store().visited_sellers.contains(kRoadBrisa));
    EXPECT_EQ(store().view_mode, commerce::kViewNone);
}

// With too little gold for one potion the amount dialog's OK only says so.
TEST_F(StoreRoad, TooLittleGoldForOneUnitSendsNothing) {
    ASSERT_NO_FATAL_FAILURE(enter_with_brisa(false, 1280, 720));
    peer.send(test::PeerRole::field, test::item::gold(100));
    ASSERT_TRUE(redraw_until([&] { return st->inventory.money == 100; }));
    const auto sign = brisa_sign();
    ASSERT_TRUE(sign.has_value());
    click(sign->rect);
    ASSERT_EQ(store().view_mode, commerce::kViewSeller);
    peer.send(test::PeerRole::field, test::store::seller_listing({.seller = kRoadBrisa, .store_x = 0, .item = 0x00000002,
                                                                  .count = 5, .price = 150, .quantity = 30}));
    ASSERT_TRUE(redraw_until([&] { return store().seller_stores.at(kRoadBrisa).listings.contains({0, 0}); }));
    const auto size = interface_size();
    const commerce::PersonalStoreLayout l = commerce::personal_store_ui_scale(size[0], size[1], false);
    click(commerce::store_grid_cell(l, l.store_grid, 0, 0));
    ASSERT_EQ(store().confirm_dialog, commerce::kConfirmBuyAmount);
    redraw();
    type("2");
    click(commerce::store_confirm_dialog_rects(l, size[0], size[1]).first_button);
    for (int i = 0; i < 3; ++i) redraw();
    EXPECT_TRUE(peer.received_of(test::PeerRole::field, 3605).empty());
    EXPECT_EQ(store().confirm_dialog, commerce::kNoConfirm);
    const auto& notices = st->player_state.notices.on_screen;
    ASSERT_FALSE(notices.empty());
    EXPECT_EQ(notices.back().text, "Not enough gold.");
    EXPECT_TRUE(notices.back().alert);
}

// ---- Against the peer's own store answers ----

constexpr std::uint32_t kRoadHealing = 0x00000002;  // stackable
constexpr std::uint32_t kRoadBlade = 0x00000001;
constexpr std::uint32_t kRoadCap = 0x00010001;

// The peer keeps Brisa's store as the sample server does (30 potions at 150,
// the sword at 1,500, a cap already sold) and the buyer's bag as the join
// sends it, with 5,000 gold.
class PeerStoreRoad : public StoreRoad {
protected:
    void enter_at_brisas_store() {
        peer.store_answer.emplace();
        test::LoopbackPeer::StoreAnswer& a = *peer.store_answer;
        a.sellers[kRoadBrisa] = {{.x = 0, .item = kRoadHealing, .price = 150, .quantity = 30},
                                 {.x = 1, .item = kRoadBlade, .price = 1500, .quantity = 1},
                                 {.x = 2, .item = kRoadCap, .price = 900, .quantity = 0, .sold = true}};
        a.bag = {{1 | 2 << 16, {.item = test::PeerJoinLists::bag[0]}}, {3, {.item = test::PeerJoinLists::bag[1]}}};
        a.gold = 5000;
        ASSERT_NO_FATAL_FAILURE(enter_with_brisa(false, 1280, 720));
        peer.send(test::PeerRole::field, test::item::gold(a.gold));
        ASSERT_TRUE(redraw_until([&] { return st->inventory.money == 5000; }));
        // Her sign asks for her store; the peer answers with her three listings.
        const auto sign = brisa_sign();
        ASSERT_TRUE(sign.has_value());
        click(sign->rect);
        ASSERT_EQ(views().size(), 1u);
        ASSERT_TRUE(redraw_until([&] { return listings().size() == 3; }));
        ASSERT_EQ(store().view_mode, commerce::kViewSeller);
    }
    const commerce::StoreListings& listings() { return store().seller_stores.at(kRoadBrisa).listings; }
    commerce::PersonalStoreLayout layout() {
        const auto size = interface_size();
        return commerce::personal_store_ui_scale(size[0], size[1], false);
    }
    void click_listing(int x) { click(commerce::store_grid_cell(layout(), layout().store_grid, x, 0)); }
    void yes() {
        const auto size = interface_size();
        click(commerce::store_confirm_dialog_rects(layout(), size[0], size[1]).first_button);
    }
    // The potions' amount dialog: `amount` typed and taken.
    void buy_potions(const std::string& amount) {
        click_listing(0);
        ASSERT_EQ(store().confirm_dialog, commerce::kConfirmBuyAmount);
        redraw();
        ASSERT_EQ(store().focused_field, commerce::kBuyAmountField);
        type(amount);
        yes();
    }
    const net::ItemRecord* bag_item(std::uint16_t x, std::uint16_t y) {
        for (const net::ItemRecord& r : st->inventory.bag)
            if (r.cell_x == x && r.cell_y == y) return &r;
        return nullptr;
    }
    std::string text_of(std::string_view key) { return commerce::personal_store_text(store(), key); }
    bool notice_shown(std::string_view text, bool alert) {
        const auto& n = st->player_state.notices.on_screen;
        return std::any_of(n.begin(), n.end(), [&](const auto& e) { return e.text == text && e.alert == alert; });
    }
};

// A buy the peer grants brings the item into the first free bag cell and
// the lowered gold, and marks the listing as the peer updates it.
TEST_F(PeerStoreRoad, ABuyBringsTheItemAndTheGold) {
    ASSERT_NO_FATAL_FAILURE(enter_at_brisas_store());
    EXPECT_TRUE(listings().at({2, 0}).sold);
    click_listing(1);
    ASSERT_EQ(store().confirm_dialog, commerce::kConfirmBuy);
    yes();
    ASSERT_TRUE(redraw_until([&] { return listings().at({1, 0}).sold; }));
    ASSERT_EQ(peer.received_of(test::PeerRole::field, 3605).size(), 1u);
    ASSERT_NE(bag_item(0, 0), nullptr);
    EXPECT_EQ(bag_item(0, 0)->item_id, kRoadBlade);
    EXPECT_EQ(st->inventory.money, 3500u);
    EXPECT_TRUE(notice_shown(text_of("EMPMARKET_BUY_FB_OK"), false));
    // Three potions: they land in the next free cell and 27 stay on offer.
    ASSERT_NO_FATAL_FAILURE(buy_potions("3"));
    ASSERT_TRUE(redraw_until([&] { return listings().at({0, 0}).quantity == 27; }));
    EXPECT_FALSE(listings().at({0, 0}).sold);
    ASSERT_NE(bag_item(1, 0), nullptr);
    EXPECT_EQ(bag_item(1, 0)->item_id, kRoadHealing);
    EXPECT_EQ(bag_item(1, 0)->count, 3);
    EXPECT_EQ(st->inventory.money, 3050u);
    EXPECT_EQ(peer.store_answer->sellers.at(kRoadBrisa)[0].quantity, 27u);
    // The sold sword: a click offers nothing and sends nothing.
    click_listing(1);
    EXPECT_EQ(store().confirm_dialog, commerce::kNoConfirm);
    EXPECT_EQ(peer.received_of(test::PeerRole::field, 3605).size(), 2u);
}

// Each buy result the peer refuses with shows its text as an alert, and
// nothing changes hands: not the bag, not the gold, not the listing.
TEST_F(PeerStoreRoad, ARefusedBuyShowsItsTextAndChangesNothing) {
    ASSERT_NO_FATAL_FAILURE(enter_at_brisas_store());
    struct Refusal {
        std::uint32_t code;
        std::string_view key;
    };
    const std::array<Refusal, 5> refusals{{{2, "EMPMARKET_BUY_FB_NUM"},
                                           {3, "EMPMARKET_BUY_FB_LOWMONEY"},
                                           {5, "EMPMARKET_BUY_FB_NOINVEN"},
                                           {6, "EMPMARKET_BUY_FB_NOTIME"},
                                           {0, "EMPMARKET_BUY_FB_FAIL"}}};
    const std::size_t bag = st->inventory.bag.size();
    std::size_t sent = 0;
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.code);
        peer.store_answer->refuse_type = 3605;
        peer.store_answer->refuse_code = r.code;
        ASSERT_NO_FATAL_FAILURE(buy_potions("2"));
        ASSERT_TRUE(redraw_until([&] { return notice_shown(text_of(r.key), true); }));
        EXPECT_EQ(peer.received_of(test::PeerRole::field, 3605).size(), ++sent);
        EXPECT_EQ(st->inventory.bag.size(), bag);
        EXPECT_EQ(st->inventory.money, 5000u);
        // A "not enough" answer carries the units left: still all 30.
        EXPECT_EQ(listings().at({0, 0}).quantity, 30u);
        EXPECT_FALSE(listings().at({0, 0}).sold);
        st->player_state.notices.on_screen.clear();
    }
}

// Brisa closes her store while the buy confirmation is up: the view ends,
// the confirmation goes, her sign and her visited mark go with her store
// and her name plate comes back; neither Yes where the dialog stood nor her
// old sign sends anything.
TEST_F(PeerStoreRoad, HerStoreClosingWhileViewedDropsTheConfirmation) {
    ASSERT_NO_FATAL_FAILURE(enter_at_brisas_store());
    const auto sign = brisa_sign();
    ASSERT_TRUE(sign.has_value());
    ASSERT_TRUE(store().visited_sellers.contains(kRoadBrisa));
    click_listing(1);
    ASSERT_EQ(store().confirm_dialog, commerce::kConfirmBuy);
    peer.close_seller_store(kRoadBrisa);
    ASSERT_TRUE(redraw_until([&] { return store().view_mode == commerce::kViewNone; }));
    EXPECT_EQ(store().confirm_dialog, commerce::kNoConfirm);
    EXPECT_FALSE(store().seller_stores.contains(kRoadBrisa));
    EXPECT_FALSE(store().visited_sellers.contains(kRoadBrisa));
    redraw();
    EXPECT_FALSE(brisa_sign().has_value());
    EXPECT_TRUE(shows("Brisa"));
    EXPECT_FALSE(shows(" Brisa"));
    yes();
    click(sign->rect);
    for (int i = 0; i < 5; ++i) redraw();
    EXPECT_TRUE(peer.received_of(test::PeerRole::field, 3605).empty());
    EXPECT_EQ(peer.received_of(test::PeerRole::field, 3607).size(), 1u);
    EXPECT_EQ(store().view_mode, commerce::kViewNone);
}

constexpr std::uint32_t kRoadPermit = 0x00000034;  // the sample's store permit
constexpr std::uint32_t kRoadPotion = 0x00000046;  // the shop's potion: stackable
constexpr std::uint32_t kRoadSword = 0x00000001;   // not stackable

// The own store: the permit, ten potions and the sword in the bag at (0, 0),
// (1, 0) and (2, 0), as the join sends them.
class OwnStoreRoad : public FrameRoad {
protected:
    void enter_with_goods(bool touch) {
        std::vector<test::PeerBytes> parts;
        for (test::PeerBytes& p : test::LoopbackPeer::every_join_list())
            if (net::get_u32(p, 8) != 2) parts.push_back(std::move(p));
        struct Good {
            std::uint32_t id;
            std::uint16_t count, x;
        };
        const std::array<Good, 3> goods{{{kRoadPermit, 1, 0}, {kRoadPotion, 10, 1}, {kRoadSword, 1, 2}}};
        test::PeerMessage items(1035, 16 + 80 * goods.size());
        items.u32(8, 2).u32(12, static_cast<std::uint32_t>(goods.size()));
        for (std::size_t i = 0; i < goods.size(); ++i) {
            const std::size_t at = 16 + 80 * i;
            items.u32(at, goods[i].id).u32(at + 4, 0xFFFFFFFFu).u16(at + 32, goods[i].count);
            items.u16(at + 72, goods[i].x).u16(at + 74, 0);
        }
        parts.push_back(items);
        peer.script.join_parts = parts;
        ASSERT_NO_FATAL_FAILURE(enter_game_drawn(touch, 1280, 720));
        ASSERT_EQ(state().inventory.bag.size(), goods.size());
    }
    commerce::PersonalStore& store() { return state().services.find<commerce::PrivateMarket>()->store(); }
    std::uint32_t W() const { return interface_size()[0]; }
    std::uint32_t H() const { return interface_size()[1]; }
    commerce::PersonalStoreLayout layout() { return commerce::personal_store_ui_scale(W(), H(), state().settings.touch_layout); }
    ui::UiRect bag_cell(int c) { return commerce::store_grid_cell(layout(), layout().bag_grid, c, 0); }
    // The requests of `type` once `count` arrived; with 0, after three frames.
    std::vector<test::PeerBytes> field_of(std::uint32_t type, std::size_t count = 0) {
        if (count > 0) return peer_got(type, count);
        for (int i = 0; i < 3; ++i) redraw();
        return peer.received_of(test::PeerRole::field, type);
    }
    // A click, or a tap on the touch layout.
    void press(const ui::UiRect& r) { state().settings.touch_layout ? tap(r) : click(r); }
    // The game menu's "Market".
    void market_from_the_menu() {
        const hud::HudView view = stage_frame()->hud_view();
        press(hud::menu_button_rect(view, W(), H()));
        hud::GameMenuState& menu = stage_frame()->find<hud::GameMenu>()->state();
        ASSERT_TRUE(menu.open);
        std::size_t market = 0;
        while (hud::kMenuEntries[market].label != hud::kMenuMarket) ++market;
        const ui::UiRect cell = hud::menu_cell_rect(W(), H(), market, menu.scroll);
        ASSERT_LT(cell.bottom, static_cast<float>(H()));
        press(cell);
        ASSERT_TRUE(store().title_dialog_open);
        redraw();  // the title field takes the keyboard
        ASSERT_EQ(store().focused_field, commerce::kTitleField);
    }
    void erase(std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) key(SDL_SCANCODE_BACKSPACE);
        redraw();
    }
    // The title "My Shop" typed and taken: the own store stands.
    void own_store_named() {
        ASSERT_NO_FATAL_FAILURE(market_from_the_menu());
        type("My Shop");
        press(commerce::store_title_dialog_rects(layout(), W(), H()).first_button);
        ASSERT_EQ(store().view_mode, commerce::kViewOwn);
    }
};

TEST_F(OwnStoreRoad, TheOwnStoreByClicks) {
    ASSERT_NO_FATAL_FAILURE(enter_with_goods(false));
    ASSERT_NO_FATAL_FAILURE(market_from_the_menu());
    const commerce::StoreDialogRects title = commerce::store_title_dialog_rects(layout(), W(), H());
    // A blank title changes nothing.
    type("   ");
    click(title.first_button);
    EXPECT_TRUE(store().title_dialog_open);
    EXPECT_TRUE(field_of(3593).empty());
    erase(3);
    type("My Shop");
    click(title.first_button);
    auto sent = field_of(3593, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].size(), 109u);
    EXPECT_EQ(test::store::read_title_request(sent[0])->title_bytes, "My Shop");
    ASSERT_EQ(store().view_mode, commerce::kViewOwn);
    redraw();
    EXPECT_TRUE(shows("Begin"));
    EXPECT_TRUE(shows("End"));

    // The sword: the register dialog with the price focused; 1500 is shown grouped.
    click(bag_cell(2));
    ASSERT_TRUE(store().register_form.has_value());
    redraw();
    ASSERT_EQ(store().focused_field, commerce::kPriceField);
    type("1500");
    EXPECT_TRUE(shows("1,500", true));
    click(commerce::store_register_dialog_rects(layout(), W(), H()).first_button);
    EXPECT_FALSE(store().register_form.has_value());
    sent = field_of(3595, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].size(), 24u);
    const auto reg = test::store::read_register_request(sent[0]);
    ASSERT_TRUE(reg);
    EXPECT_EQ(reg->price, 1500u);
    EXPECT_EQ(reg->quantity, 1u);
    EXPECT_EQ(reg->bag_x, 2);
    peer.send(test::PeerRole::field, test::store::register_result(1, 2, 0, 1500, 1, 0, 0));
    ASSERT_TRUE(redraw_until([&] { return store().own_listings.size() == 1; }));

    // "Begin" opens it with the permit's cell; the answer shows "Open" and only "End".
    click(layout().begin_button);
    sent = field_of(3599, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].size(), 12u);
    EXPECT_EQ(test::store::read_open_request(sent[0])->x, 0);
    peer.send(test::PeerRole::field, test::store::open_result(1));
    ASSERT_TRUE(redraw_until([&] { return store().own_open; }));
    redraw();
    EXPECT_TRUE(shows("Open"));
    EXPECT_FALSE(shows("Begin"));
    EXPECT_TRUE(shows("End"));
    click(layout().begin_button);  // where "Begin" stood: nothing
    EXPECT_EQ(field_of(3599, 1).size(), 1u);

    // "End" asks first; Yes closes the store and the window.
    click(layout().end_button);
    ASSERT_EQ(store().confirm_dialog, commerce::kConfirmClose);
    redraw();
    EXPECT_TRUE(shows("Are you sure you want to close?"));
    EXPECT_TRUE(field_of(3602).empty());
    click(commerce::store_confirm_dialog_rects(layout(), W(), H()).first_button);
    sent = field_of(3602, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].size(), 8u);
    EXPECT_EQ(store().view_mode, commerce::kViewNone);
    EXPECT_FALSE(store().own_open);
}

// Dying with the own store open closes every store screen and tells the server.
TEST_F(OwnStoreRoad, DyingWithTheOwnStoreOpenClosesIt) {
    ASSERT_NO_FATAL_FAILURE(enter_with_goods(false));
    ASSERT_NO_FATAL_FAILURE(own_store_named());
    peer.send(test::PeerRole::field, test::store::register_result(1, 2, 0, 1500, 1, 0, 0));
    peer.send(test::PeerRole::field, test::store::open_result(1));
    ASSERT_TRUE(redraw_until([&] { return store().own_open; }));
    peer.send(test::PeerRole::field, test::motion::actor_motion(0, state().own_id, 10));
    ASSERT_TRUE(redraw_until([&] { return state().own_actor.dead != 0; }));
    redraw();
    EXPECT_EQ(store().view_mode, commerce::kViewNone);
    EXPECT_FALSE(store().own_open);
    EXPECT_EQ(store().confirm_dialog, commerce::kNoConfirm);
    const auto sent = field_of(3602, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(test::store::read_close_request(sent[0]));
}

// Tab moves between the register dialog's fields; Escape closes each dialog
// without a request, and on the own store's panels asks before closing.
TEST_F(OwnStoreRoad, TabAndEscapeInTheDialogs) {
    ASSERT_NO_FATAL_FAILURE(enter_with_goods(false));
    // Escape leaves the title dialog and forgets the permit.
    ASSERT_NO_FATAL_FAILURE(market_from_the_menu());
    key(SDL_SCANCODE_ESCAPE);
    redraw();
    EXPECT_FALSE(store().title_dialog_open);
    EXPECT_FALSE(store().pending_permit.has_value());
    EXPECT_EQ(store().focused_field, commerce::kNoField);
    EXPECT_TRUE(field_of(3593).empty());
    ASSERT_NO_FATAL_FAILURE(own_store_named());

    // The potions: the price, Tab to the quantity, Tab back to the price.
    click(bag_cell(1));
    ASSERT_TRUE(store().register_form.has_value());
    redraw();
    ASSERT_EQ(store().focused_field, commerce::kPriceField);
    type("150");
    key(SDL_SCANCODE_TAB);
    redraw();
    ASSERT_EQ(store().focused_field, commerce::kQuantityField);
    type("4");
    key(SDL_SCANCODE_TAB);
    redraw();
    EXPECT_EQ(store().focused_field, commerce::kPriceField);
    ASSERT_TRUE(store().register_form.has_value());
    EXPECT_EQ(store().register_form->price_text, "150");
    EXPECT_EQ(store().register_form->quantity_text, "4");
    // Escape drops the form: nothing is registered.
    key(SDL_SCANCODE_ESCAPE);
    redraw();
    EXPECT_FALSE(store().register_form.has_value());
    EXPECT_EQ(store().focused_field, commerce::kNoField);
    EXPECT_EQ(store().view_mode, commerce::kViewOwn);
    EXPECT_TRUE(field_of(3595).empty());

    // Escape on the panels asks to close; Escape again keeps the store.
    key(SDL_SCANCODE_ESCAPE);
    redraw();
    ASSERT_EQ(store().confirm_dialog, commerce::kConfirmClose);
    key(SDL_SCANCODE_ESCAPE);
    redraw();
    EXPECT_EQ(store().confirm_dialog, commerce::kNoConfirm);
    EXPECT_EQ(store().view_mode, commerce::kViewOwn);
    EXPECT_TRUE(field_of(3602).empty());
}

// The touch keypad, tapped with fingers: digits, "Max", snapping, and the
// register request it sends.
TEST_F(OwnStoreRoad, TheKeypadByTaps) {
    ASSERT_NO_FATAL_FAILURE(enter_with_goods(true));
    ASSERT_NO_FATAL_FAILURE(own_store_named());
    // A tap on the potions selects them; a second tap at once opens the keypad on the price.
    tap(bag_cell(1));
    EXPECT_FALSE(store().register_form.has_value());
    tap(bag_cell(1));
    ASSERT_TRUE(store().register_form.has_value());
    ASSERT_EQ(store().keypad_field, commerce::kPriceField);
    const commerce::PersonalStoreKeypadLayout k = commerce::personal_store_keypad_layout(W(), H());
    const auto press_key = [&](std::size_t i) { tap(k.keypad_keys[i]); };
    const std::string& price = store().register_form->price_text;
    press_key(12);  // "0" into an empty price
    EXPECT_EQ(price, "0");
    press_key(5);  // "5"
    EXPECT_EQ(price, "5");
    press_key(commerce::kKeypadClear);
    press_key(0), press_key(1), press_key(11);  // "1", "2", "000"
    EXPECT_EQ(store().register_form->price_text, "12000");
    for (int i = 0; i < 7; ++i) press_key(0);
    EXPECT_EQ(store().register_form->price_text, "120001111111");  // the twelfth went in
    press_key(1);
    EXPECT_EQ(store().register_form->price_text, "120001111111");  // the thirteenth did not
    press_key(commerce::kKeypadMax);  // nothing on the price
    EXPECT_EQ(store().register_form->price_text, "120001111111");
    press_key(commerce::kKeypadClear);
    press_key(0), press_key(5), press_key(12), press_key(12);  // "1500"
    EXPECT_EQ(store().register_form->price_text, "1500");
    // The quantity: "Max" gives the bag's ten; "1" "00" snaps to them; keyboard digits work too.
    tap(k.quantity_field);
    ASSERT_EQ(store().keypad_field, commerce::kQuantityField);
    press_key(commerce::kKeypadMax);
    EXPECT_EQ(store().register_form->quantity_text, "10");
    press_key(commerce::kKeypadClear);
    press_key(0), press_key(13);
    EXPECT_EQ(store().register_form->quantity_text, "10");
    press_key(commerce::kKeypadClear);
    key(SDL_SCANCODE_3);
    redraw();
    EXPECT_EQ(store().register_form->quantity_text, "3");
    redraw();
    EXPECT_TRUE(shows("1,500"));
    EXPECT_TRUE(shows("Total  4,500", true));
    tap(k.confirm_button);
    EXPECT_FALSE(store().register_form.has_value());
    EXPECT_EQ(store().keypad_field, commerce::kNoField);
    const auto sent = field_of(3595, 1);
    ASSERT_EQ(sent.size(), 1u);
    const auto reg = test::store::read_register_request(sent[0]);
    ASSERT_TRUE(reg);
    EXPECT_EQ(reg->price, 1500u);
    EXPECT_EQ(reg->quantity, 3u);
    EXPECT_EQ(reg->bag_x, 1);
}

// Fingers on the bag: a second tap on the same slot acts only within 0.45 s,
// a release more than 12 pixels from its press is no tap, and a drag of more
// than a cell pitch scrolls the bag and clears the selection.
TEST_F(OwnStoreRoad, TapsDoubleTapsAndDragsOnTheBag) {
    ASSERT_NO_FATAL_FAILURE(enter_with_goods(true));
    ASSERT_NO_FATAL_FAILURE(own_store_named());
    peer.send(test::PeerRole::field, test::item::inven_expand(10, 1));
    ASSERT_TRUE(redraw_until([&] { return state().inventory.bag_value >= 10; }));
    const auto selected = [&] { return store().selected_target; };
    // Two taps on the sword, the second 0.45 s after the first: it only selects.
    const ui::UiRect sword = bag_cell(2);
    tap(sword);
    ASSERT_EQ(selected(), commerce::StoreTarget::make(commerce::kTargetBag, 2, 0));
    client->shell->clock.advance(std::chrono::milliseconds(410));  // a tap's two frames make it 450
    tap(sword);
    EXPECT_FALSE(store().register_form.has_value());
    client->shell->clock.advance(std::chrono::milliseconds(400));  // 440
    tap(sword);
    ASSERT_TRUE(store().register_form.has_value());
    tap(commerce::personal_store_keypad_layout(W(), H()).cancel_button);
    ASSERT_FALSE(store().register_form.has_value());

    // A finger lifted 13 pixels from where it went down selects nothing new.
    tap(bag_cell(1));
    ASSERT_EQ(selected(), commerce::StoreTarget::make(commerce::kTargetBag, 1, 0));
    touch_down(sword.left + 5, sword.top + 5);
    touch_up(sword.left + 5 + 13, sword.top + 5);
    EXPECT_EQ(selected(), commerce::StoreTarget::make(commerce::kTargetBag, 1, 0));
    touch_down(sword.left + 5, sword.top + 5);
    touch_up(sword.left + 5, sword.top + 5 + 13);
    EXPECT_EQ(selected(), commerce::StoreTarget::make(commerce::kTargetBag, 1, 0));
    touch_down(sword.left + 5, sword.top + 5);
    touch_up(sword.left + 5 + 12, sword.top + 5 + 12);  // within 12 both ways: a tap
    EXPECT_EQ(selected(), commerce::StoreTarget::make(commerce::kTargetBag, 2, 0));

    // A finger dragged up by more than a cell pitch scrolls and clears the selection.
    const float pitch = layout().cell_pitch;
    const float x = sword.left + 5, y = sword.top + 2 * pitch + 5;
    send(platform::event::Touch{platform::TouchPhase::started, x * scale(), y * scale(), ++touch_id});
    redraw();
    send(platform::event::Touch{platform::TouchPhase::moved, x * scale(), (sword.top + 4) * scale(), touch_id});
    redraw();
    EXPECT_EQ(store().bag_scroll, 2);
    EXPECT_EQ(selected().kind(), commerce::kTargetNone);
    send(platform::event::Touch{platform::TouchPhase::ended, x * scale(), (sword.top + 4) * scale(), touch_id});
    redraw();
}

// The wheel scrolls the bag only over its panel, never before row 0 nor past
// the last full page.
TEST_F(OwnStoreRoad, TheWheelScrollsTheBagOverItsPanel) {
    ASSERT_NO_FATAL_FAILURE(enter_with_goods(false));
    ASSERT_NO_FATAL_FAILURE(own_store_named());
    peer.send(test::PeerRole::field, test::item::inven_expand(2, 1));  // 6 rows: the last page starts at row 2
    ASSERT_TRUE(redraw_until([&] { return state().inventory.bag_value == 2; }));
    const auto wheel_over = [&](const ui::UiRect& panel, float lines) {
        send(platform::event::CursorMoved{(panel.left + 20) * scale(), (panel.top + 100) * scale()});
        send(platform::event::MouseWheel{0, lines});
        redraw();
    };
    wheel_over(layout().store_panel, -1);
    EXPECT_EQ(store().bag_scroll, 0);
    wheel_over(layout().bag_panel, 1);
    EXPECT_EQ(store().bag_scroll, 0);
    wheel_over(layout().bag_panel, -1);
    EXPECT_EQ(store().bag_scroll, 1);
    for (int i = 0; i < 4; ++i) wheel_over(layout().bag_panel, -1);
    EXPECT_EQ(store().bag_scroll, 2);
    wheel_over(layout().bag_panel, 1);
    EXPECT_EQ(store().bag_scroll, 1);
}

// ---- The own store against the peer's answers ----

class PeerOwnStoreRoad : public OwnStoreRoad {
protected:
    void enter_with_a_named_store() {
        peer.store_answer.emplace();
        ASSERT_NO_FATAL_FAILURE(enter_with_goods(false));
        ASSERT_NO_FATAL_FAILURE(own_store_named());
        ASSERT_TRUE(redraw_until([&] { return store().own_title == "My Shop"; }));
    }
    // The bag cell's register dialog: the price, a quantity for a stack, OK.
    void register_cell(int cell, std::string_view price, std::string_view quantity = {}) {
        click(bag_cell(cell));
        ASSERT_TRUE(store().register_form.has_value());
        redraw();
        ASSERT_EQ(store().focused_field, commerce::kPriceField);
        type(std::string(price));
        if (!quantity.empty()) {
            key(SDL_SCANCODE_TAB);
            redraw();
            type(std::string(quantity));
        }
        click(commerce::store_register_dialog_rects(layout(), W(), H()).first_button);
    }
    ui::UiRect listing_cell(int x, int y) { return commerce::store_grid_cell(layout(), layout().store_grid, x, y); }
    const game::NoticeEntry* last_notice() {
        const auto& n = state().player_state.notices.on_screen;
        return n.empty() ? nullptr : &n.back();
    }
    std::string text_of(std::string_view key) { return commerce::personal_store_text(store(), key); }
    bool last_notice_is(std::string_view text, bool alert) {
        const game::NoticeEntry* n = last_notice();
        return n && n->text == text && n->alert == alert;
    }
    bool own_sign() {
        commerce::SignHitList::Lease hits = store().sign_hits.lease();
        return std::any_of(hits->begin(), hits->end(),
                           [&](const commerce::SignHit& h) { return h.seller == state().own_id; });
    }
};

// The own store from the title to the close, each step as the peer answers
// it: listings land in the cells the peer chose, a take-back removes one,
// "Begin" opens the store under its title and "End" closes it.
TEST_F(PeerOwnStoreRoad, TheOwnStoreAsThePeerAnswersIt) {
    ASSERT_NO_FATAL_FAILURE(enter_with_a_named_store());
    ASSERT_NO_FATAL_FAILURE(register_cell(2, "1500"));
    ASSERT_TRUE(redraw_until([&] { return store().own_listings.contains({0, 0}); }));
    EXPECT_TRUE(last_notice_is(text_of("EMPMARKET_REGITEM_FB_OK"), false));
    const commerce::StoreListing& sword = store().own_listings.at({0, 0});
    EXPECT_EQ(sword.item.item_id, kRoadSword);
    EXPECT_EQ(sword.unit_price, 1500u);
    EXPECT_EQ(sword.bag_cell, (commerce::StoreCell{2, 0}));
    ASSERT_NO_FATAL_FAILURE(register_cell(1, "150", "4"));
    ASSERT_TRUE(redraw_until([&] { return store().own_listings.contains({1, 0}); }));
    EXPECT_EQ(store().own_listings.at({1, 0}).quantity, 4u);
    EXPECT_EQ(store().own_listings.at({1, 0}).item.item_id, kRoadPotion);

    // A click on the sword's listing takes it back.
    click(listing_cell(0, 0));
    ASSERT_TRUE(redraw_until([&] { return !store().own_listings.contains({0, 0}); }));
    EXPECT_EQ(field_of(3597, 1).size(), 1u);
    EXPECT_EQ(store().own_listings.size(), 1u);
    EXPECT_EQ(peer.store_answer->own.size(), 1u);

    // "Begin": the open result and the own title for the own id.
    click(layout().begin_button);
    ASSERT_TRUE(redraw_until([&] { return store().own_open; }));
    EXPECT_TRUE(last_notice_is(text_of("EMPMARKET_OPEN_FB_OK"), false));
    EXPECT_TRUE(state().personal_store_open);
    redraw();
    EXPECT_TRUE(own_sign());

    // "End" and Yes: the peer closes the store for the own id.
    click(layout().end_button);
    ASSERT_EQ(store().confirm_dialog, commerce::kConfirmClose);
    click(commerce::store_confirm_dialog_rects(layout(), W(), H()).first_button);
    ASSERT_EQ(field_of(3602, 1).size(), 1u);
    for (int i = 0; i < 5; ++i) redraw();
    EXPECT_FALSE(peer.store_answer->own_open);
    EXPECT_FALSE(store().own_open);
    EXPECT_FALSE(state().personal_store_open);
    EXPECT_TRUE(store().own_listings.empty());
    EXPECT_EQ(store().view_mode, commerce::kViewNone);
    EXPECT_FALSE(own_sign());
}

// Each register result the peer refuses with shows its text as an alert
// and adds no listing. With the peer closing the field connection right
// after a register it leaves unanswered, the own listings stay as the peer
// last sent them.
TEST_F(PeerOwnStoreRoad, RefusedAndUnansweredRegistersAddNoListing) {
    ASSERT_NO_FATAL_FAILURE(enter_with_a_named_store());
    struct Refusal {
        std::uint32_t code;
        std::string_view key;
    };
    const std::array<Refusal, 4> refusals{{{2, "EMPMARKET_REGITEM_FB_MAXNUM"},
                                           {3, "EMPMARKET_REGITEM_FB_REGITEM"},
                                           {4, "EMPMARKET_REGITEM_FB_NOSALE"},
                                           {0, "EMPMARKET_REGITEM_FB_FAIL"}}};
    std::size_t sent = 0;
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.code);
        peer.store_answer->refuse_type = 3595;
        peer.store_answer->refuse_code = r.code;
        ASSERT_NO_FATAL_FAILURE(register_cell(2, "1500"));
        ASSERT_TRUE(redraw_until([&] { return last_notice_is(text_of(r.key), true); }));
        ++sent;
        EXPECT_EQ(field_of(3595, sent).size(), sent);
        EXPECT_TRUE(store().own_listings.empty());
    }
    ASSERT_NO_FATAL_FAILURE(register_cell(2, "1500"));
    ASSERT_TRUE(redraw_until([&] { return store().own_listings.size() == 1; }));

    peer.store_answer->silent_type = 3595;
    peer.store_answer->close_after_type = 3595;
    ASSERT_NO_FATAL_FAILURE(register_cell(1, "150", "4"));
    ASSERT_TRUE(redraw_until([&] { return !peer.connected(test::PeerRole::field); }));
    EXPECT_EQ(peer_got(3595, sent + 2).size(), sent + 2);
    ASSERT_EQ(store().own_listings.size(), 1u);
    EXPECT_EQ(store().own_listings.begin()->first, (commerce::StoreCell{0, 0}));
    EXPECT_EQ(store().own_listings.begin()->second.item.item_id, kRoadSword);
}

// An open result the peer refuses with shows its text as an alert; the
// store stays closed and "Begin" sends nothing more (the permit is spent).
class PeerOpenRefusedRoad : public PeerOwnStoreRoad,
                            public testing::WithParamInterface<std::pair<std::uint32_t, std::string_view>> {};

TEST_P(PeerOpenRefusedRoad, ARefusedOpenShowsItsTextAndKeepsTheStoreClosed) {
    ASSERT_NO_FATAL_FAILURE(enter_with_a_named_store());
    ASSERT_NO_FATAL_FAILURE(register_cell(2, "1500"));
    ASSERT_TRUE(redraw_until([&] { return store().own_listings.size() == 1; }));
    peer.store_answer->refuse_type = 3599;
    peer.store_answer->refuse_code = GetParam().first;
    click(layout().begin_button);
    ASSERT_TRUE(redraw_until([&] { return last_notice_is(GetParam().second, true); }));
    EXPECT_FALSE(store().own_open);
    EXPECT_FALSE(state().personal_store_open);
    EXPECT_EQ(store().view_mode, commerce::kViewOwn);
    click(layout().begin_button);
    EXPECT_EQ(field_of(3599, 1).size(), 1u);
    EXPECT_FALSE(store().own_open);
}

// The failure's text is the sample's own.
INSTANTIATE_TEST_SUITE_P(Codes, PeerOpenRefusedRoad,
                         testing::Values(std::pair<std::uint32_t, std::string_view>{4, "Your personal store could not be opened."},
                                         std::pair<std::uint32_t, std::string_view>{
                                             6, "Personal stores are closed for now. Try again later."}));

}  // namespace store_road_test
}  // namespace vanto::client
