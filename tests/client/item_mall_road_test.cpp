// The item mall in a running program at 1280 x 720 with the pointer: U opens
// the shop and asks the peer for the catalog, a click on the wings selects
// them, BUY and Enter send one purchase, the peer's answer and lowered points
// show; the ITEM BANK tab asks for the bank, two clicks on the wings' cell
// take them and the peer's answer removes the entry. The game menu's "Shop"
// entry opens the same page.
#include <gtest/gtest.h>

#include <SDL2/SDL_scancode.h>

#include <algorithm>

#include "client/frame_road.hpp"
#include "commerce/item_mall.hpp"
#include "commerce/wear_preview.hpp"
#include "hud/client.hpp"
#include "hud/hud_panels.hpp"
#include "sample/sample_mall.hpp"
#include "support/mall_messages.hpp"

namespace vanto::client {
namespace {

namespace mm = test::mall;

constexpr std::uint32_t kMallRoadWingsProduct = 7001;
constexpr std::uint32_t kMallRoadWingsSlot = 2;

// Two potions of equal sales (slots 0 and 1), the wings most sold, the pet
// egg for combat points and the costume box.
std::vector<test::LoopbackPeer::MallListing> mall_road_catalog() {
    return {{.slot = 0, .sold = 40, .product = 7100, .price = 100, .stock = 3, .category = 1, .item = 0x00000002},
            {.slot = 1, .sold = 40, .product = 7101, .price = 110, .stock = 3, .category = 1, .item = 0x00000002},
            {.slot = kMallRoadWingsSlot, .sold = 90, .product = kMallRoadWingsProduct, .price = 1200, .stock = 5,
             .category = 1, .item = sample::kSampleMallWings},
            {.slot = 3, .sold = 20, .product = 7002, .price = 50, .stock = 20, .currency = 1, .category = 3,
             .item = sample::kSampleMallPetEgg},
            {.slot = 4, .sold = 10, .product = 7007, .price = 800, .stock = 5, .category = 2,
             .item = sample::kSampleMallCostumeBox}};
}

class ItemMallRoad : public FrameRoad {
protected:
    commerce::ItemMall* mall = nullptr;
    game::GameState* st = nullptr;

    void enter() {
        test::LoopbackPeer::MallAnswer answer;
        answer.catalog = mall_road_catalog();
        answer.bank = {{"GIFT-0", 0x00000002}, {"GIFT-1", 0x00000002}, {"GIFT-2", 0x00000002},
                       {"GIFT-3", 0x00000002}};
        peer.mall_answer = answer;
        ASSERT_NO_FATAL_FAILURE(enter_game_drawn(false, 1280, 720));
        st = &state();
        mall = st->services.find<commerce::ItemMall>();
        ASSERT_NE(mall, nullptr);
    }
    commerce::ItemMallState& m() { return mall->mall(); }
    std::vector<test::PeerBytes> field_of(std::uint32_t type) {
        peer.step();
        return peer.received_of(test::PeerRole::field, type);
    }
    commerce::ShopGeometry shop() {
        const auto size = interface_size();
        return commerce::shop_geometry(size[0], size[1], commerce::shown_mall_listings(*st, m(), m().category).size());
    }
    // The middle of a bank cell on the page shown.
    std::array<float, 2> bank_cell(std::uint16_t column, std::uint16_t row) {
        const auto size = interface_size();
        const commerce::BankGeometry g = commerce::bank_geometry(size[0], size[1], false);
        const float s = g.layout.cell;
        return {g.layout.grid.left + column * s + s / 2, 166 + row * s + s / 2};
    }
    const game::NoticeEntry* last_notice() const {
        const auto& n = st->player_state.notices.on_screen;
        return n.empty() ? nullptr : &n.back();
    }
    // U, then frames until the peer's catalog is in.
    void open_shop_by_key() {
        key(SDL_SCANCODE_U);
        redraw();  // the menu's key asks; the mall's next step opens the page
        ASSERT_TRUE(m().shop_open);
        EXPECT_TRUE(shows("Loading Item Mall catalog\xE2\x80\xA6"));
        ASSERT_TRUE(redraw_until([&] { return !m().awaiting_catalog && !m().listings.empty(); }));
        redraw();
    }
};

TEST_F(ItemMallRoad, BuyTheWingsByClicksAndEnterThenTakeThemFromTheBank) {
    ASSERT_NO_FATAL_FAILURE(enter());
    peer.mall_answer->silent_type = 5934;  // the answer comes by hand, after the repeated Enter
    ASSERT_NO_FATAL_FAILURE(open_shop_by_key());
    const auto catalog_requests = field_of(5932);
    ASSERT_EQ(catalog_requests.size(), 1u);
    EXPECT_EQ(catalog_requests[0].size(), 9u);

    // Most sold first; the two of equal sales in slot order; BEST on the first.
    std::vector<std::uint32_t> slots;
    for (const commerce::MallListing& l : commerce::shown_mall_listings(*st, m(), 0)) slots.push_back(l.slot);
    EXPECT_EQ(slots, (std::vector<std::uint32_t>{2, 0, 1, 3, 4}));
    EXPECT_TRUE(shows("BEST"));
    EXPECT_EQ(m().points, (std::array<std::uint32_t, 2>{2000, 40}));

    click(commerce::listing_cell(shop(), 0, 0));
    ASSERT_TRUE(m().selected_listing.has_value());
    EXPECT_EQ(m().selected_listing->item_id, sample::kSampleMallWings);
    EXPECT_TRUE(shows("Wings"));

    click(shop().buy);
    ASSERT_TRUE(m().confirm_open);
    EXPECT_TRUE(shows("Buy Wings for 1,200 E-Point?"));
    key(SDL_SCANCODE_RETURN);
    redraw();
    auto buys = field_of(5934);
    ASSERT_EQ(buys.size(), 1u);
    const auto request = mm::read_purchase_request(buys[0]);
    ASSERT_TRUE(request.has_value());
    EXPECT_EQ(request->product, kMallRoadWingsProduct);
    EXPECT_EQ(request->slot, kMallRoadWingsSlot);
    EXPECT_EQ(m().status_text, "Waiting for purchase confirmation\xE2\x80\xA6");
    EXPECT_TRUE(m().pending_purchase.has_value()) << "BUY stays disabled while the purchase is pending";
    key(SDL_SCANCODE_RETURN);
    redraw();
    EXPECT_EQ(field_of(5934).size(), 1u) << "a second Enter sends nothing";

    // The peer's answer and its lowered points.
    peer.mall_answer->bank.emplace_back("MALL-7001-4", sample::kSampleMallWings);
    peer.send(test::PeerRole::field, mm::purchase_answer(true, kMallRoadWingsProduct, sample::kSampleMallWings));
    peer.send(test::PeerRole::field, mm::purse_with_points(5000, 800, 40));
    ASSERT_TRUE(redraw_until([&] { return !m().pending_purchase && m().points[0] == 800; }));
    redraw();
    const std::string bought = "You bought Wings. Collect it from the Item Bank.";
    const game::NoticeEntry* n = last_notice();
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->text, bought);
    EXPECT_FALSE(n->alert);
    EXPECT_EQ(m().status_text, bought);
    EXPECT_TRUE(shows("800"));

    // The ITEM BANK tab: one request naming the character and the account.
    click(shop().layout.page_switch);
    const auto bank_requests = field_of(3471);
    ASSERT_EQ(bank_requests.size(), 1u);
    const auto bank_request = mm::read_bank_request(bank_requests[0]);
    ASSERT_TRUE(bank_request.has_value());
    EXPECT_EQ(bank_request->character, st->own_id);
    EXPECT_EQ(bank_request->account, "tester");
    EXPECT_TRUE(bank_request->zeros_after);
    ASSERT_TRUE(redraw_until([&] { return m().bank_entries.size() == 5; }));
    const commerce::BankEntry& wings = m().bank_entries.back();
    EXPECT_EQ(wings.item_id, sample::kSampleMallWings);
    EXPECT_EQ(wings.column, 4);
    EXPECT_EQ(wings.row, 0);

    // Two clicks on its cell take it; the peer removes it and answers code 1.
    const auto cell = bank_cell(4, 0);
    click_at(cell[0], cell[1]);
    click_at(cell[0], cell[1]);
    const auto takes = field_of(3473);
    ASSERT_EQ(takes.size(), 1u);
    const auto take = mm::read_take_request(takes[0]);
    ASSERT_TRUE(take.has_value());
    EXPECT_EQ(take->cell, 4u);
    EXPECT_EQ(take->code, "MALL-7001-4");
    ASSERT_TRUE(redraw_until([&] { return m().bank_entries.size() == 4; }));
    EXPECT_FALSE(m().bank_selection.has_value());
    ASSERT_TRUE(redraw_until([&] { return m().status_text == "The item is in your bag."; }));
    EXPECT_FALSE(m().status_is_error);
}

// The peer's switches: a refused purchase shows the game's text with the
// name as an alert and leaves the points; after a connection the peer closes
// behind its answer no further purchase leaves and the points stay its last.
TEST_F(ItemMallRoad, RefusedPurchaseThenAConnectionClosedAfterTheAnswer) {
    ASSERT_NO_FATAL_FAILURE(enter());
    peer.mall_answer->premium = 3000;
    peer.mall_answer->refuse_purchases = true;
    ASSERT_NO_FATAL_FAILURE(open_shop_by_key());
    const auto buy_wings = [&] {
        click(commerce::listing_cell(shop(), 0, 0));
        click(shop().buy);
        ASSERT_TRUE(m().confirm_open);
        key(SDL_SCANCODE_RETURN);
        redraw();
    };
    ASSERT_NO_FATAL_FAILURE(buy_wings());
    ASSERT_TRUE(redraw_until([&] { return !m().pending_purchase && m().status_is_error; }));
    const game::NoticeEntry* n = last_notice();
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->text, "Could not buy Wings.");
    EXPECT_TRUE(n->alert);
    EXPECT_EQ(m().points[0], 3000u);

    peer.mall_answer->refuse_purchases = false;
    peer.mall_answer->close_after_type = 5934;
    ASSERT_NO_FATAL_FAILURE(buy_wings());
    ASSERT_TRUE(redraw_until([&] { return !m().pending_purchase && m().points[0] == 1800; }));
    ASSERT_TRUE(redraw_until([&] { return !peer.connected(test::PeerRole::field); }));
    for (int i = 0; i < 10; ++i) redraw();
    // The program's own answer to the lost connection takes the input from
    // here; Enter and clicks send no purchase.
    click(commerce::listing_cell(shop(), 0, 0));
    click(shop().buy);
    key(SDL_SCANCODE_RETURN);
    for (int i = 0; i < 10; ++i) redraw();
    EXPECT_EQ(field_of(5934).size(), 2u) << "nothing more leaves";
    EXPECT_EQ(m().points[0], 1800u) << "the peer's last balances";
}

// PREVIEW beside BUY for goods the character can wear: a click dresses the
// own character in the wings and the preview stands over the page, which
// stays open and sends nothing; Escape closes the preview first, then the
// page. Goods nobody can try on have no PREVIEW: the whole row buys.
TEST_F(ItemMallRoad, PreviewOpensTheWearPreviewOverThePage) {
    ASSERT_NO_FATAL_FAILURE(enter());
    ASSERT_NO_FATAL_FAILURE(open_shop_by_key());
    auto* panel = st->services.find<commerce::WearPreviewPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(shows("PREVIEW")) << "nothing selected";

    click(commerce::listing_cell(shop(), 0, 0));
    ASSERT_EQ(m().selected_listing->item_id, sample::kSampleMallWings);
    EXPECT_TRUE(shows("PREVIEW"));
    const commerce::ConfirmRow row = commerce::mall_buy_row(shop(), true);
    ASSERT_GT(row.preview.width, 0.0f);
    EXPECT_LT(row.preview.right, row.buy.left);
    click(row.preview);
    ASSERT_TRUE(panel->state().open);
    EXPECT_EQ(panel->state().item_id, sample::kSampleMallWings);
    ASSERT_TRUE(st->status.wear_preview.look.has_value()) << "the own character dressed for the figure";
    EXPECT_TRUE(m().shop_open);
    EXPECT_FALSE(m().confirm_open);
    redraw();
    EXPECT_TRUE(shows("ITEM PREVIEW")) << "drawn over the page";
    EXPECT_TRUE(shows("ITEM MALL"));
    EXPECT_TRUE(field_of(5934).empty());

    key(SDL_SCANCODE_ESCAPE);
    redraw();
    EXPECT_FALSE(panel->state().open);
    EXPECT_TRUE(m().shop_open) << "the page did not see the preview's Escape";
    EXPECT_FALSE(shows("ITEM PREVIEW"));

    // The pet egg: no PREVIEW, and the row's left part is the buy button.
    const auto egg = std::find_if(commerce::shown_mall_listings(*st, m(), 0).begin(),
                                  commerce::shown_mall_listings(*st, m(), 0).end(),
                                  [](const commerce::MallListing& l) { return l.item_id == sample::kSampleMallPetEgg; });
    ASSERT_NE(egg, commerce::shown_mall_listings(*st, m(), 0).end());
    click(commerce::listing_cell(shop(), static_cast<std::size_t>(egg - commerce::shown_mall_listings(*st, m(), 0).begin()), 0));
    ASSERT_EQ(m().selected_listing->item_id, sample::kSampleMallPetEgg);
    redraw();
    EXPECT_FALSE(shows("PREVIEW"));
    click(row.preview);
    EXPECT_FALSE(panel->state().open);
    EXPECT_TRUE(m().confirm_open);
}

TEST_F(ItemMallRoad, TheGameMenusShopEntryOpensTheSamePage) {
    ASSERT_NO_FATAL_FAILURE(enter());
    const auto size = interface_size();
    hud::GameMenu* menu = stage_frame()->find<hud::GameMenu>();
    ASSERT_NE(menu, nullptr);
    click(hud::menu_button_rect(stage_frame()->hud_view(), size[0], size[1]));
    ASSERT_TRUE(menu->state().open);
    const auto shop = std::find_if(hud::kMenuEntries.begin(), hud::kMenuEntries.end(),
                                   [](const hud::MenuEntry& e) { return e.action == hud::MenuAction::shop; });
    ASSERT_NE(shop, hud::kMenuEntries.end());
    EXPECT_EQ(shop->label, "Shop");
    click(hud::menu_cell_rect(size[0], size[1], static_cast<std::size_t>(shop - hud::kMenuEntries.begin()),
                              menu->state().scroll));
    ASSERT_TRUE(redraw_until([&] { return m().shop_open && !m().awaiting_catalog && !m().listings.empty(); }));
    EXPECT_EQ(field_of(5932).size(), 1u);
    EXPECT_TRUE(shows("ITEM MALL"));
}

}  // namespace
}  // namespace vanto::client
