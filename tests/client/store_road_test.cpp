// The personal store in a running program against the loopback peer: a
// seller with an open store stands in view with her sign over her head; the
// player menu's "Market" on her, and on the touch layout a tap on her sign,
// each send the field server the request for her store, and she joins the
// visited sellers.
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
#include "hud/game_overlay.hpp"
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
        peer.send(test::PeerRole::field, test::store::seller_title(kRoadBrisa, "Brisa's Bazaar"));
        peer.send(test::PeerRole::field,
                  test::store::seller_listing({.seller = kRoadBrisa, .item = 0x00000001, .price = 1500, .quantity = 1}));
        ASSERT_TRUE(redraw_until([&] {
            const auto* m = st->services.find<commerce::PrivateMarket>();
            return st->player_map.contains(kRoadBrisa) && m && m->store_open(*st, kRoadBrisa);
        }));
        redraw();
    }
    commerce::PersonalStore& store() { return st->services.find<commerce::PrivateMarket>()->store(); }
    std::vector<test::PeerBytes> views() {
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
    // Her sign stands over her head.
    ASSERT_TRUE(brisa_sign().has_value());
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
    sent = peer.received_of(test::PeerRole::field, 3605);
    for (int i = 0; i < 5 && sent.empty(); ++i) {
        redraw();
        sent = peer.received_of(test::PeerRole::field, 3605);
    }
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
    for (int i = 0; i < 5; ++i) redraw();
    sent = peer.received_of(test::PeerRole::field, 3605);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(test::store::read_buy_request(sent[1])->quantity, 3u);
    EXPECT_EQ(test::store::read_buy_request(sent[1])->x, 0);
    // Brisa closes her store: the window closes.
    peer.send(test::PeerRole::field, test::store::store_closed(kRoadBrisa));
    ASSERT_TRUE(redraw_until([&] { return store().view_mode == commerce::kViewNone; }));
}

}  // namespace store_road_test
}  // namespace vanto::client
