// Trading at the NPC shop in a running program, by clicks at 1280 × 720
// against the loopback peer, which the test answers: Oswin's stackable page
// goods in one request, Mirel's swords typed on the keypad and bought piece
// by piece, the peer refusing a purchase part way, and the search box that
// the input method follows and that Escape first releases and then closes.
#include <gtest/gtest.h>

#include <SDL2/SDL_scancode.h>

#include <algorithm>

#include "client/game_screen.hpp"
#include "client/npc_shop_road.hpp"
#include "commerce/wear_preview.hpp"
#include "worldmap/wear_preview.hpp"

namespace vanto::client {
namespace {

using NpcShopTradeRoad = MerchantRoad;

TEST_F(NpcShopTradeRoad, OswinsStackablePageGoodsGoInOneRequest) {
    ASSERT_NO_FATAL_FAILURE(enter());
    ASSERT_NO_FATAL_FAILURE(open_shop(sample::kSampleOswinClass));
    const auto& goods = shop->shop().definition.goods;
    const auto it = std::find_if(goods.begin(), goods.end(), [&](const commerce::ShopGoods& g) {
        return g.kind == commerce::kGoodsPage && g.page == 2 && commerce::npc_buy_limits(*st, g).stackable;
    });
    ASSERT_NE(it, goods.end());
    ASSERT_NO_FATAL_FAILURE(pick_goods(static_cast<std::size_t>(it - goods.begin())));
    for (int i = 0; i < 4; ++i) click(layout().plus_button);
    EXPECT_EQ(shop->shop().buy_amount, 5);
    click(layout().confirm_button);
    const auto requests = sent(3242);
    ASSERT_EQ(requests.size(), 1u);
    const test::PeerBytes& m = requests[0];
    ASSERT_EQ(m.size(), 26u);
    EXPECT_EQ(net::get_u32(m, 8), sample::kSampleOswinClass);
    EXPECT_EQ(net::get_u32(m, 12), 2u);
    EXPECT_EQ(net::get_u32(m, 16), kShopRoadMerchant);
    EXPECT_EQ(net::get_u16(m, 20), it->column_or_option);
    EXPECT_EQ(net::get_u16(m, 22), it->row);
    EXPECT_EQ(net::get_u16(m, 24), 5);
    redraw();
    EXPECT_TRUE(shows("BUYING…"));
    click(layout().confirm_button);
    EXPECT_EQ(sent(3242).size(), 1u) << "a second click sends nothing";
    peer.send(test::PeerRole::field, test::replies::bag_item_put(0, 0, it->item_id));
    ASSERT_TRUE(redraw_until([&] { return status().running == 0; }));
    EXPECT_EQ(status().status_text, "Purchase complete. Your item is in the bag.");
    EXPECT_EQ(status().status_alert, 0);
}

// A merchant who never answers: the purchase waits on the shell's clock (20 ms
// a frame) past 3.8 s and gives up soon after 4 s with the plain failure.
TEST_F(NpcShopTradeRoad, ASilentMerchantEndsThePurchaseAfterFourSeconds) {
    ASSERT_NO_FATAL_FAILURE(enter());
    ASSERT_NO_FATAL_FAILURE(open_shop(sample::kSampleOswinClass));
    const auto& goods = shop->shop().definition.goods;
    const auto it = std::find_if(goods.begin(), goods.end(),
                                 [](const commerce::ShopGoods& g) { return g.kind == commerce::kGoodsPage; });
    ASSERT_NE(it, goods.end());
    ASSERT_NO_FATAL_FAILURE(pick_goods(static_cast<std::size_t>(it - goods.begin())));
    click(layout().confirm_button);
    ASSERT_EQ(sent(3242).size(), 1u);
    redraw_for(std::chrono::milliseconds(3800));
    EXPECT_NE(status().running, 0) << "still waiting at 3.8 s";
    ASSERT_TRUE(redraw_within(std::chrono::milliseconds(500), [&] { return status().running == 0; })) << "given up by 4.3 s";
    EXPECT_EQ(status().status_text, "Purchase failed. Check your gold and bag space.");
    redraw();
    EXPECT_TRUE(shows("Purchase failed. Check your gold and bag space."));
    EXPECT_EQ(sent(3242).size(), 1u);
}

TEST_F(NpcShopTradeRoad, MirelsSwordsTypedOnTheKeypadArriveOneByOne) {
    ASSERT_NO_FATAL_FAILURE(enter());
    ASSERT_NO_FATAL_FAILURE(open_shop(sample::kSampleMirelClass));
    const auto& goods = shop->shop().definition.goods;
    const auto it = std::find_if(goods.begin(), goods.end(),
                                 [](const commerce::ShopGoods& g) { return g.item_id == sample::kSampleShopSword; });
    ASSERT_NE(it, goods.end());
    ASSERT_NO_FATAL_FAILURE(pick_goods(static_cast<std::size_t>(it - goods.begin())));
    click(layout().amount_field);
    redraw();
    EXPECT_TRUE(shows("How many? (1 - 999)") || shows("How many? (1 - ", true));
    click_keypad("2");
    click_keypad("0");
    click_keypad("OK");
    ASSERT_EQ(shop->shop().buy_amount, 20);
    // The sword can be tried on: BUY is the right part of the row.
    const commerce::ConfirmRow row = commerce::buy_confirm_row(layout(), true);
    click(row.buy);
    ASSERT_EQ(sent(4498).size(), 8u);
    for (const auto& m : sent(4498)) {
        ASSERT_EQ(m.size(), 18u);
        EXPECT_EQ(net::get_u32(m, 8), sample::kSampleMirelClass);
        EXPECT_EQ(net::get_u32(m, 12), sample::kSampleShopSword);
        EXPECT_EQ(net::get_u16(m, 16), 0);
    }
    for (std::uint16_t i = 1; i <= 20; ++i) {
        peer.send(test::PeerRole::field, test::replies::bag_item_put(i % 6, i / 6, sample::kSampleShopSword));
        ASSERT_TRUE(redraw_until([&] { return status().done == i; })) << i;
        redraw();
        EXPECT_EQ(sent(4498).size(), std::min<std::size_t>(8u + i, 20u)) << i;
        if (i == 5) {
            EXPECT_TRUE(shows("BUYING… 5 / 20"));
        }
    }
    EXPECT_EQ(status().status_text, "Bought 20. They are in your bag.");
}

TEST_F(NpcShopTradeRoad, EscapeFirstReleasesTheSearchThenCloses) {
    ASSERT_NO_FATAL_FAILURE(enter());
    ASSERT_NO_FATAL_FAILURE(open_shop(sample::kSampleMirelClass));
    ASSERT_NE(shop->shop().selected_type, -1);
    click(layout().search_box);
    ASSERT_TRUE(shop->shop().search_focus);
    type("s");
    redraw();
    EXPECT_EQ(shop->shop().search_text, "s");
    EXPECT_EQ(shop->shop().selected_type, -1) << "the first character jumps to All";
    key(SDL_SCANCODE_BACKSPACE);
    redraw();
    EXPECT_EQ(shop->shop().search_text, "");
    EXPECT_EQ(shop->shop().selected_type, -1) << "deleting it does not jump back";
    key(SDL_SCANCODE_ESCAPE);
    redraw();
    EXPECT_FALSE(shop->shop().search_focus);
    EXPECT_TRUE(shop->shop().open);
    key(SDL_SCANCODE_ESCAPE);
    redraw();
    EXPECT_FALSE(shop->shop().open);
}

TEST_F(NpcShopTradeRoad, ThePeersRefusalAfterThreeOfEightStopsThePurchase) {
    ASSERT_NO_FATAL_FAILURE(enter());
    peer.shop_answer.emplace();
    peer.shop_answer->gold = 1'000'000;
    peer.shop_answer->piece_price = 800;
    peer.shop_answer->refuse_after = 3;
    // The join's two bag items stand where the client has them.
    for (const net::ItemRecord& r : st->inventory.bag)
        peer.shop_answer->bag[std::uint32_t{r.cell_x} | std::uint32_t{r.cell_y} << 16] = {r.item_id, r.serial, r.count};
    ASSERT_NO_FATAL_FAILURE(open_shop(sample::kSampleMirelClass));
    ASSERT_NO_FATAL_FAILURE(pick_item(sample::kSampleShopSword));
    click(layout().amount_field);
    click_keypad("8");
    click_keypad("OK");
    ASSERT_EQ(shop->shop().buy_amount, 8);
    click(commerce::buy_confirm_row(layout(), true).buy);
    ASSERT_TRUE(redraw_until([&] { return status().running == 0; }));
    EXPECT_EQ(status().status_text, "Bought 3 of 8. You need more gold.");
    EXPECT_EQ(status().status_alert, 1);
    redraw();
    EXPECT_TRUE(shows("Bought 3 of 8. You need more gold."));
    EXPECT_EQ(sent(4498).size(), 8u) << "no piece follows the refusal";
    EXPECT_EQ(std::ranges::count_if(st->inventory.bag, [](const net::ItemRecord& r) {
                  return r.item_id == sample::kSampleShopSword;
              }),
              3);
    EXPECT_EQ(st->inventory.money, 1'000'000u - 3 * 800u);
}

TEST_F(NpcShopTradeRoad, TheInputMethodFollowsTheSearchBox) {
    ASSERT_NO_FATAL_FAILURE(enter());
    ASSERT_NO_FATAL_FAILURE(open_shop(sample::kSampleMirelClass));
    click(layout().search_box);
    ASSERT_TRUE(shop->shop().search_focus);
    window.ime_areas.clear();
    type("a");
    redraw();
    ASSERT_FALSE(window.ime_areas.empty());
    const ui::UiRect box = layout().search_box;
    const float m = scale();
    EXPECT_EQ(window.ime_areas.back(), (std::array<int, 4>{static_cast<int>(box.left * m), static_cast<int>(box.top * m),
                                                           static_cast<int>(box.width * m),
                                                           static_cast<int>(box.height * m)}));
    key(SDL_SCANCODE_ESCAPE);
    redraw();
    ASSERT_FALSE(shop->shop().search_focus);
    window.ime_areas.clear();
    redraw();
    EXPECT_TRUE(window.ime_areas.empty()) << "a released search box is no field";
}

TEST_F(NpcShopTradeRoad, TheWearPreviewFigureTurnsAsItsModelIsDragged) {
    ASSERT_NO_FATAL_FAILURE(enter());
    ASSERT_NO_FATAL_FAILURE(open_shop(sample::kSampleMirelClass));
    ASSERT_NO_FATAL_FAILURE(pick_item(sample::kSampleShopSword));
    click(commerce::buy_confirm_row(layout(), true).preview);
    const auto* panel = st->services.find<commerce::WearPreviewPanel>();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->state().open);
    auto* screen = dynamic_cast<StageScreen*>(controller().game());
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(redraw_until([&] { return st->status.wear_preview.figure.model.has_value(); }));
    const float before = screen->previews().last_yaw_of(kWearPreviewFigure);
    const auto size = interface_size();
    const worldmap::WearPreviewLayout w = worldmap::wear_preview_layout(static_cast<float>(size[0]),
                                                                        static_cast<float>(size[1]), false);
    // A drag of 100 pixels to the right over the figure turns it by −1.2.
    const float x = w.preview.left + 20, y = (w.preview.top + w.preview.bottom) / 2;
    drag_at(x, y, 100.0f, 0.0f, 4);
    EXPECT_TRUE(panel->state().open) << "a release inside the panel keeps it";
    EXPECT_NEAR(panel->input().angle, -1.2f, 1e-3f);
    EXPECT_NEAR(screen->previews().last_yaw_of(kWearPreviewFigure), before - 1.2f, 1e-3f);
    // The clock alone turns the other figures, never this one.
    client->shell->clock.advance(std::chrono::milliseconds(1500));
    redraw();
    EXPECT_NEAR(screen->previews().last_yaw_of(kWearPreviewFigure), before - 1.2f, 1e-3f);
}

}  // namespace
}  // namespace vanto::client
