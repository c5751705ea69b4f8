// The NPC shop window's geometry for the pointer and the touch layout, and
// its lists: type tabs, the goods under the type and the search, the bag
// items and the scroll limits.
#include <gtest/gtest.h>

#include <memory>

#include "commerce/npc_shop/npc_shop_layout.hpp"
#include "game/game_state.hpp"
#include "rules/logic.hpp"

namespace vanto::commerce {
namespace npc_shop_layout_test {

constexpr float kLayoutTol = 0.05f;

TEST(NpcShopLayout, WindowAndScaleByScreen) {
    struct Case {
        bool touch;
        std::uint32_t w, h;
        float left, top, width, height, g;
        std::uint64_t goods_columns, bag_columns;
    } cases[] = {
        {false, 1280, 720, 20, 20, 1240, 680, 680.0f / 660.0f, 3, 12},
        {false, 1920, 1080, 340, 160, 1240, 760, 1.15f, 2, 10},
        {false, 600, 400, 0, 0, 600, 400, 0.85f, 1, 4},
        {true, 1280, 720, 0, 0, 1280, 720, 1.4f, 2, 7},
        {true, 800, 480, 0, 0, 800, 480, 1.0f, 1, 6},
    };
    for (const Case& c : cases) {
        const NpcShopLayout l = npc_shop_window_layout(c.touch, false, c.w, c.h);
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << (c.touch ? " touch" : " pointer"));
        EXPECT_NEAR(l.window.left, c.left, kLayoutTol);
        EXPECT_NEAR(l.window.top, c.top, kLayoutTol);
        EXPECT_NEAR(l.window.width, c.width, kLayoutTol);
        EXPECT_NEAR(l.window.height, c.height, kLayoutTol);
        EXPECT_NEAR(l.scale, c.g, 1e-4f);
        EXPECT_EQ(l.goods_columns, c.goods_columns);
        EXPECT_EQ(l.touch, c.touch);
        EXPECT_EQ(l.bag_columns, c.bag_columns);
    }
}

TEST(NpcShopLayout, PointerRectanglesAt1280x720) {
    const NpcShopLayout l = npc_shop_window_layout(false, false, 1280, 720);
    const ui::UiRect card = goods_card_rect(l, 0);
    EXPECT_NEAR(card.left, 166.7f, kLayoutTol);
    EXPECT_NEAR(card.top, 104.5f, kLayoutTol);
    EXPECT_NEAR(card.width, 187.4f, kLayoutTol);
    EXPECT_NEAR(card.height, 55.6f, kLayoutTol);
    const ui::UiRect fourth = goods_card_rect(l, 4);
    EXPECT_NEAR(fourth.left, card.left + card.width + 6 * l.scale, kLayoutTol);
    EXPECT_NEAR(fourth.top, card.top + card.height + 6 * l.scale, kLayoutTol);
    EXPECT_NEAR(l.detail_panel.width, 496.0f, kLayoutTol);
    EXPECT_NEAR(l.detail_panel.left, 751.6f, kLayoutTol);
    EXPECT_NEAR(l.max_button.right, l.detail_panel.right - 12 * l.scale, 0.01f);
    EXPECT_NEAR(l.header_height, 38 * l.scale, 1e-4f);
    EXPECT_NEAR(l.close_button.right, l.window.right - 8 * l.scale, 0.01f);
    EXPECT_NEAR(l.search_box.right + 12 * l.scale, l.money_box.left, 0.01f);
}

TEST(NpcShopLayout, SellTabHasNoTypeListAndTheGridBelowTheMultiSellRow) {
    const NpcShopLayout buy = npc_shop_window_layout(false, false, 1280, 720);
    const NpcShopLayout sell = npc_shop_window_layout(false, true, 1280, 720);
    const float g = sell.scale;
    EXPECT_EQ(sell.type_list.width, 0.0f);
    EXPECT_NEAR(sell.main_list.left, sell.window.left + 12 * g, 0.01f);
    EXPECT_NEAR(sell.main_list.top, sell.multi_sell_button.bottom + 8 * g, 0.01f);
    EXPECT_NEAR(buy.main_list.top, buy.type_list.top, 0.01f) << "goods cards start at the body top";
    EXPECT_EQ(sell.bag_cell, std::floor(sell.main_list.width / static_cast<float>(sell.bag_columns)));
    const ui::UiRect cell = bag_cell_rect(sell, sell.bag_columns + 1);
    EXPECT_NEAR(cell.top, sell.main_list.top + sell.bag_cell + 2, 0.01f);
    EXPECT_NEAR(cell.width, sell.bag_cell - 4, 0.01f);

    EXPECT_EQ(npc_shop_scroll_target(false, buy, buy.type_list.left + 1, buy.type_list.top + 1), NpcShopScrollArea::type_list);
    EXPECT_EQ(npc_shop_scroll_target(false, buy, buy.main_list.left, buy.main_list.bottom), NpcShopScrollArea::main_list);
    EXPECT_EQ(npc_shop_scroll_target(false, buy, buy.detail_area.right, buy.detail_area.top), NpcShopScrollArea::detail_area);
    EXPECT_EQ(npc_shop_scroll_target(false, buy, buy.window.left + 1, buy.window.top + 1), NpcShopScrollArea::none);
}

constexpr std::uint32_t kListFireSword = 0x0001'0701;
constexpr std::uint32_t kListSword = 0x0001'0702;
constexpr std::uint32_t kListEpee = 0x0001'0703;
constexpr std::uint32_t kListMissing = 0x0001'07FF;

class NpcShopLists : public ::testing::Test {
protected:
    void SetUp() override {
        auto logic = std::make_shared<rules::GameLogicData>();
        auto add = [&logic](std::uint32_t id, std::string name) {
            rules::ItemData d;
            d.id = id;
            d.name = std::move(name);
            logic->items.insert(id, d);
        };
        add(kListFireSword, "Fire Sword of Ash");
        add(kListSword, "Sword");
        add(kListEpee, "épée longue");
        state.logic = logic;
        shop.definition.type_titles = {{1, "Arms"}, {4, "Blades"}};
        auto goods = [](std::uint32_t id, std::uint16_t type) {
            ShopGoods g;
            g.item_id = id;
            g.type_key = type;
            return g;
        };
        shop.definition.goods = {goods(kListFireSword, 1), goods(kListSword, 1), goods(kListEpee, 4), goods(kListMissing, 1),
                                 goods(kListFireSword, 4)};
        shop.selected_type = -1;
    }
    game::GameState state;
    NpcShopState shop;
};

TEST_F(NpcShopLists, TypeTabs) {
    EXPECT_EQ(npc_shop_type_tabs(shop), (std::vector<ShopTypeTab>{{-1, "All"}, {1, "Arms"}, {4, "Blades"}}));
    shop.definition.type_titles = {{4, "Blades"}};
    EXPECT_EQ(npc_shop_type_tabs(shop), (std::vector<ShopTypeTab>{{4, "Blades"}}));
    shop.definition.type_titles.clear();
    EXPECT_TRUE(npc_shop_type_tabs(shop).empty());
    const NpcShopLayout l = npc_shop_window_layout(false, false, 1280, 720);
    EXPECT_EQ(npc_shop_max_scroll(state, shop, l, NpcShopScrollArea::type_list), 0.0f);
}

TEST_F(NpcShopLists, SearchWordsInAnyCaseAndOrder) {
    struct Case {
        const char* search;
        std::int16_t type;
        std::vector<std::uint64_t> visible;
    } cases[] = {
        {"", -1, {0, 1, 2, 4}},
        {"  sword   FIRE ", -1, {0, 4}},
        {"\u3000sword\u00A0fire", -1, {0, 4}},
        {"ÉPÉE", -1, {2}},
        {"   ", -1, {0, 1, 2, 4}},
        {"sword", 1, {0, 1}},
        {"fire", 4, {4}},
        {"nothing", -1, {}},
    };
    for (const Case& c : cases) {
        shop.search_text = c.search;
        shop.selected_type = c.type;
        EXPECT_EQ(visible_goods(state, shop), c.visible) << '"' << c.search << "\" type " << c.type;
    }
    shop.search_text = "  sword   FIRE ";
    EXPECT_TRUE(item_matches_search(state, shop, kListFireSword));
    EXPECT_FALSE(item_matches_search(state, shop, kListSword));
    EXPECT_FALSE(item_matches_search(state, shop, kListMissing));
    EXPECT_EQ(shop_type_count(state, shop, -1), 2u);
    EXPECT_EQ(shop_type_count(state, shop, 1), 1u);
    shop.search_text = "   ";
    EXPECT_TRUE(item_matches_search(state, shop, kListMissing)) << "a blank search matches every item";
    EXPECT_EQ(shop_type_count(state, shop, 1), 3u) << "the type count counts goods the item table lacks";
}

TEST_F(NpcShopLists, BagItemsInCellOrderFilteredOnTheSellTabOnly) {
    auto bag_item = [](std::uint32_t id, std::uint16_t x, std::uint16_t y) {
        net::ItemRecord r = net::empty_item_record();
        r.item_id = id;
        r.cell_x = x;
        r.cell_y = y;
        return r;
    };
    state.inventory.bag = {bag_item(kListSword, 3, 1), bag_item(kListEpee, 5, 0), bag_item(kListFireSword, 0, 1),
                           bag_item(kListMissing, 0, 0)};
    shop.search_text = "sword";
    auto ids = [&] {
        std::vector<std::uint32_t> out;
        for (const net::ItemRecord* r : shop_bag_items(state, shop)) out.push_back(r->item_id);
        return out;
    };
    EXPECT_EQ(ids(), (std::vector<std::uint32_t>{kListMissing, kListEpee, kListFireSword, kListSword}));
    shop.sell_mode = true;
    EXPECT_EQ(ids(), (std::vector<std::uint32_t>{kListFireSword, kListSword}));
}

TEST_F(NpcShopLists, MainListScrollLimit) {
    const NpcShopLayout l = npc_shop_window_layout(false, false, 600, 400);  // one goods column
    for (int i = 0; i < 20; ++i) shop.definition.goods.push_back(shop.definition.goods[0]);
    const float g = l.scale;
    const std::size_t n = visible_goods(state, shop).size();
    EXPECT_NEAR(npc_shop_max_scroll(state, shop, l, NpcShopScrollArea::main_list),
                static_cast<float>(n) * (l.card_height + 6 * g) - 6 * g - l.main_list.height, 0.01f);
    shop.detail_scroll_limit = 42;
    EXPECT_EQ(npc_shop_max_scroll(state, shop, l, NpcShopScrollArea::detail_area), 42.0f);
}

}  // namespace npc_shop_layout_test
}  // namespace vanto::commerce
