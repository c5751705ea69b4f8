// Trading at the NPC shop in a running program, by clicks at 1280 × 720
// against the loopback peer, which the test answers: Oswin's stackable page
// goods in one request, Mirel's swords typed on the keypad and bought piece
// by piece, and the search box that Escape first releases and then closes.
#include <gtest/gtest.h>

#include <SDL2/SDL_scancode.h>

#include <algorithm>

#include "client/frame_road.hpp"
#include "commerce/npc_shop.hpp"
#include "commerce/npc_shop/npc_shop_input.hpp"
#include "commerce/npc_shop/npc_shop_layout.hpp"
#include "game/purchase.hpp"
#include "net/wire.hpp"
#include "sample/sample_npc.hpp"
#include "sample/sample_shop.hpp"
#include "support/item_messages.hpp"
#include "support/reply_messages.hpp"
#include "support/world_messages.hpp"
#include "ui/text_templates.hpp"

namespace vanto::client {
namespace {

constexpr std::uint32_t kTradeRoadMerchant = 0x722;

class NpcShopTradeRoad : public FrameRoad {
protected:
    game::GameState* st = nullptr;
    commerce::NpcShop* shop = nullptr;

    void enter() {
        ASSERT_NO_FATAL_FAILURE(enter_game_drawn(false, 1280, 720));
        st = &state();
        shop = st->services.find<commerce::NpcShop>();
        ASSERT_NE(shop, nullptr);
        peer.send(test::PeerRole::field, test::item::gold(1'000'000));
        ASSERT_TRUE(redraw_until([&] { return st->inventory.money == 1'000'000; }));
    }
    // The merchant of `crow` in reach, its shop open.
    void open_shop(std::uint32_t crow) {
        const math::Vec3 own = st->own_actor.position;
        peer.send(test::PeerRole::field,
                  test::world::creature_appear({.id = kTradeRoadMerchant, .map_id = peer.script.map_id, .class_id = crow,
                                                .position = {own.x + 20, own.y, own.z}}));
        ASSERT_TRUE(redraw_until([&] { return st->creature_map.contains(kTradeRoadMerchant); }));
        shop->open(*st, kTradeRoadMerchant, game::kKindNpc);
        ASSERT_TRUE(redraw_until([&] { return shop->shop().open; }));
    }
    commerce::NpcShopLayout layout() {
        const auto size = interface_size();
        return commerce::npc_shop_window_layout(false, shop->shop().sell_mode, size[0], size[1]);
    }
    const game::ShopPurchase& status() { return st->services.find<game::PurchaseFeature>()->purchase(); }
    std::vector<test::PeerBytes> sent(std::uint32_t type) {
        peer.step();
        return peer.received_of(test::PeerRole::field, type);
    }
    // Clicks the type row of `goods`, then its card.
    void pick_goods(std::size_t goods) {
        const commerce::NpcShopState& s = shop->shop();
        const auto tabs = commerce::npc_shop_type_tabs(s);
        const auto row = std::find_if(tabs.begin(), tabs.end(),
                                      [&](const commerce::ShopTypeTab& t) { return t.key == s.definition.goods[goods].type_key; });
        ASSERT_NE(row, tabs.end());
        click(commerce::type_row_rect(layout(), static_cast<std::uint64_t>(row - tabs.begin()), 0));
        const auto listed = commerce::visible_goods(*st, s);
        const auto at = std::find(listed.begin(), listed.end(), goods);
        ASSERT_NE(at, listed.end());
        click(commerce::goods_card_rect(layout(), static_cast<std::uint64_t>(at - listed.begin())));
        ASSERT_EQ(s.selected_goods, goods);
    }
    void click_keypad(std::string_view label) {
        const auto size = interface_size();
        const ui::DigitKeypadLayout k = ui::digit_keypad_layout(size[0], size[1]);
        if (label == "OK") return click_at(k.confirm_left + k.button_width / 2, k.buttons_top + 18);
        for (std::size_t i = 0; i < std::size(ui::kDigitKeypadLabels); ++i)
            if (ui::kDigitKeypadLabels[i] == label)
                return click_at(k.keys_left + static_cast<float>(i % 3) * k.inner_width / 3 + k.key_width / 2,
                                k.keys_top + static_cast<float>(i / 3) * k.row_pitch + k.key_height / 2);
    }
};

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
    EXPECT_EQ(net::get_u32(m, 16), kTradeRoadMerchant);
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

}  // namespace
}  // namespace vanto::client
