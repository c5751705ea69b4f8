// The NPC shop window's picture on draw lists: title, money box, type rows,
// goods cards with their names and prices, the slot buttons, the search box's
// cut at whole characters, and goldens of Mirel's shop on the pointer and the
// touch layout and of Oswin's sale pages at 600 × 400.
#include <gtest/gtest.h>

#include <memory>

#include "commerce/npc_shop.hpp"
#include "commerce/npc_shop/npc_shop_draw.hpp"
#include "commerce/npc_shop/npc_shop_layout.hpp"
#include "rules/crows.hpp"
#include "sample/sample_npc.hpp"
#include "game/game_state.hpp"
#include "net/join_wire.hpp"
#include "rules/logic.hpp"
#include "sample/sample_shop.hpp"
#include "render/mtf.hpp"
#include "support/draw_lists.hpp"
#include "support/golden.hpp"
#include "support/gpu_device.hpp"
#include "support/sample_client_root.hpp"
#include "support/ui_picture.hpp"
#include "ui/font.hpp"

namespace vanto::commerce {
namespace npc_shop_draw_test {

ui::FontSystem shop_draw_fonts() {
    ui::FontSystem f;
    ui::set_font_style(f, 3);
    return f;
}

class ShopDrawing : public ::testing::Test {
protected:
    game::GameState state;
    NpcShopState shop;
    ui::FontCell fonts{shop_draw_fonts()};
    ui::UiDrawList list;

    void SetUp() override {
        state.logic = std::make_shared<rules::GameLogicData>(test::shared_sample_client_root().logic());
        state.own_info = std::make_unique<net::JoinRecord>();
        state.inventory.money = 5000;
        state.own_info->contribution_points = 1000;
        state.own_info->activity_points = 200;
        ASSERT_TRUE(finish_npc_shop(state, shop, parse_shop_definition(sample::sample_mirel_shop_text(), state.logic->items)));
        // A shop definition file sells for gold; the charm as a sale page sells it.
        ShopGoods& charm = shop.definition.goods[kDrawCharm];
        ASSERT_EQ(charm.item_id, sample::kSampleShopCharm);
        charm.currency = kCurrencyContribution;
        charm.price = 5;
    }
    static constexpr std::size_t kDrawCharm = 4;
    void draw(std::uint32_t w = 1280, std::uint32_t h = 720) {
        list.clear();
        draw_npc_shop_window(list, state, shop, fonts, w, h);
    }
    const ShopGoods& goods_of(std::uint32_t item) {
        for (const ShopGoods& g : shop.definition.goods)
            if (g.item_id == item) return g;
        throw std::runtime_error("no such goods");
    }
    const ui::TextCmd* text_with_colour(std::string_view text, std::uint32_t colour) {
        for (const ui::UiDrawCmd& c : list)
            if (const auto* t = std::get_if<ui::TextCmd>(&c); t && t->text == text && t->colour == colour) return t;
        return nullptr;
    }
};

TEST_F(ShopDrawing, ClosedDrawsNothingAndTheTitleFallsBackToMerchant) {
    shop.open = false;
    draw();
    EXPECT_TRUE(list.empty());
    shop.open = true;
    draw();
    EXPECT_TRUE(test::has_text(list, "Mirel's Goods"));
    shop.definition.title = "   ";
    draw();
    EXPECT_TRUE(test::has_text(list, "Merchant"));
}

TEST_F(ShopDrawing, MoneyBoxShowsPointsOnlyForPointGoods) {
    shop.selected_type = 2;
    draw();
    EXPECT_TRUE(test::has_text(list, "1,000 CP")) << "the charm is sold for points";
    EXPECT_TRUE(test::has_text(list, "5,000"));
    std::erase_if(shop.definition.goods, [](const ShopGoods& g) { return g.currency == kCurrencyContribution; });
    draw();
    EXPECT_FALSE(test::has_text(list, "1,000 CP"));
    EXPECT_TRUE(test::has_text(list, "5,000"));
}

TEST_F(ShopDrawing, CoinPictureBySide) {
    struct Case {
        float side;
        std::string_view sprite;
    } cases[] = {{16, kSmallCoin}, {17, kLargeCoin}};
    for (const Case& c : cases) {
        ui::UiDrawList coin;
        draw_shop_coin(coin, ui::xywh(0, 0, c.side, c.side));
        ASSERT_EQ(coin.size(), 1u);
        const auto& img = std::get<ui::ImageCmd>(coin[0]);
        EXPECT_EQ(img.name, c.sprite);
        if (c.sprite == kLargeCoin) {
            EXPECT_NEAR(img.uv[0].x, 0.0823f, 1e-5f);
            EXPECT_NEAR(img.uv[1].x, 0.4183f, 1e-5f);
        }
    }
}

TEST_F(ShopDrawing, PricesByCurrencyAndWhatThePlayerCanAfford) {
    shop.selected_type = 2;
    draw();
    EXPECT_NE(text_with_colour("1,000,000", kShopDearColour), nullptr) << "the crown is dearer than 5,000 gold";
    EXPECT_NE(text_with_colour("800", kShopPriceColour), nullptr) << "the sword";
    EXPECT_NE(text_with_colour("5 Contribution Points", kShopPriceColour), nullptr);
    EXPECT_NE(text_with_colour("100", kShopDearColour), nullptr) << "the token needs 300 Activity Points";
    shop.definition.goods[kDrawCharm].price = 1;
    draw();
    EXPECT_TRUE(test::has_text(list, "1 Contribution Point"));
}

TEST_F(ShopDrawing, ALongNameShowsAtMostTwoLinesTheLastCut) {
    shop.selected_type = 2;
    for (const bool touch : {false, true}) {
        SCOPED_TRACE(touch ? "touch" : "pointer");
        state.settings.touch_layout = touch;
        draw();
        const auto texts = test::texts_of(list);
        // The name's lines come between the crown's price and the cloak's.
        const auto first = std::find_if(texts.begin(), texts.end(), [](const std::string& t) { return t.starts_with("Cloak"); });
        const auto price = std::find(first, texts.end(), std::string("450"));
        ASSERT_NE(first, texts.end());
        ASSERT_NE(price, texts.end());
        const auto lines = price - first;
        EXPECT_GE(lines, 1);
        EXPECT_LE(lines, 2);
        EXPECT_TRUE((price - 1)->ends_with("…")) << testing::PrintToString(texts);
        EXPECT_EQ(std::count_if(texts.begin(), texts.end(), [](const std::string& t) { return t.ends_with("Hills"); }), 0);
    }
}

TEST_F(ShopDrawing, TypeRowsCountTheGoodsTheSearchLetThrough) {
    shop.selected_type = -1;
    shop.search_text = "sword";
    draw();
    EXPECT_NE(text_with_colour("Potions", kShopEmptyTypeColour), nullptr);
    EXPECT_TRUE(test::has_text(list, "0"));
    EXPECT_TRUE(test::has_text(list, "1"));
    shop.search_text = "nothing like it";
    draw();
    EXPECT_TRUE(test::has_text(list, "No goods match \u201Cnothing like it\u201D"));
    shop.search_text = "   ";
    shop.definition.goods.clear();
    draw();
    EXPECT_TRUE(test::has_text(list, "Nothing for sale here."));
}

TEST_F(ShopDrawing, SlotButtonLooks) {
    const NpcShopStyles styles = npc_shop_styles(fonts, npc_shop_window_layout(false, false, 1280, 720));
    struct Case {
        bool hovered, enabled;
        std::uint32_t cell, tint, label;
    } cases[] = {{false, true, 11, 0xFFFFFFFF, 0xFF123456},
                 {true, true, 12, 0xFFFFFFFF, 0xFF123456},
                 {true, false, 11, kShopDisabledTint, kShopDisabledLabel}};
    for (const Case& c : cases) {
        ui::UiDrawList b;
        draw_shop_slot_button(b, fonts, styles, c.hovered, ui::xywh(10, 10, 100, 30), "MAX", c.enabled, 0xFF123456);
        const ui::ImageCmd* img = test::find_image(b, kSlotAtlas);
        ASSERT_NE(img, nullptr);
        EXPECT_EQ(img->colour, c.tint);
        EXPECT_FLOAT_EQ(img->uv[0].x, slot_cell_uv(c.cell).left);
        EXPECT_FLOAT_EQ(img->uv[0].y, slot_cell_uv(c.cell).top);
        const ui::TextCmd* label = test::find_text(b, "MAX");
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->colour, c.label);
    }
}

TEST_F(ShopDrawing, TouchLayoutHasNoDimAndNoHover) {
    const NpcShopLayout pointer = npc_shop_window_layout(false, false, 1280, 720);
    shop.cursor_x = pointer.close_button.left + 1;
    shop.cursor_y = pointer.close_button.top + 1;
    draw();
    const auto* dim = std::get_if<ui::ImageCmd>(&list.front());
    ASSERT_NE(dim, nullptr);
    EXPECT_EQ(dim->colour, 0x99000000u);
    EXPECT_EQ(test::images_named(list, kShopIcons).front()->colour, 0xFFFFFFFFu) << "the hovered close icon";
    state.settings.touch_layout = true;
    draw();
    EXPECT_NE(std::get<ui::ImageCmd>(list.front()).colour, 0x99000000u);
    EXPECT_EQ(test::images_named(list, kShopIcons).front()->colour, 0xFFC8CCD2u);
}

TEST_F(ShopDrawing, GoldenMirelsShop) {
    ASSERT_NE(test::gpu_device(), nullptr) << "no headless GL device: " << test::gpu_device_error();
    const test::SampleClientRoot& root = test::shared_sample_client_root();
    const test::FolderTextures textures(root.path(), render::mtf_keys_from(root.keys()));
    struct Case {
        bool touch;
        const char* golden;
    } cases[] = {{false, "npc_shop_mirel_1280x720.png"}, {true, "npc_shop_mirel_touch_1280x720.png"}};
    for (const Case& c : cases) {
        state.settings.touch_layout = c.touch;
        shop.selected_type = 2;
        shop.selected_goods = 2;
        draw();
        const std::vector<std::uint8_t> picture = test::ui_picture(list, 1280, 720, textures.source(), fonts);
        EXPECT_EQ(test::check_golden(c.golden, picture, 1280, 720), "");
    }
}

TEST_F(ShopDrawing, ALongSearchKeepsItsEndAndWholeCharacters) {
    // Three-byte and two-byte characters: the front is dropped a whole character at a time.
    std::string typed;
    for (int i = 0; i < 40; ++i) typed += "日本é";
    typed += "end";
    for (const bool focused : {false, true}) {
        SCOPED_TRACE(focused ? "held" : "not held");
        shop.search_text = typed;
        shop.search_focus = focused;
        draw();
        const ui::TextCmd* shown = nullptr;
        for (const ui::UiDrawCmd& c : list)
            if (const auto* t = std::get_if<ui::TextCmd>(&c)) {
                const std::string_view v = t->text;
                if (v.size() > 3 && typed.ends_with(v)) shown = t;
            }
        ASSERT_NE(shown, nullptr);
        const std::string_view v = shown->text;
        EXPECT_LT(v.size(), typed.size()) << "the text is cut to the box";
        EXPECT_NE(static_cast<unsigned char>(v.front()) & 0xC0u, 0x80u) << "the cut never starts inside a character";
        const NpcShopLayout l = npc_shop_window_layout(false, false, 1280, 720);
        EXPECT_GE(shown->x, l.search_box.left);
    }
}

TEST_F(ShopDrawing, GoldenOswinsSalePagesAt600x400) {
    ASSERT_NE(test::gpu_device(), nullptr) << "no headless GL device: " << test::gpu_device_error();
    const test::SampleClientRoot& root = test::shared_sample_client_root();
    const rules::CrowData* oswin = rules::find_crow_data(state.logic->crows, sample::kSampleOswinClass);
    ASSERT_NE(oswin, nullptr);
    ASSERT_TRUE(finish_npc_shop(state, shop, load_npc_shop_goods(root.path(), root.keys(), *oswin, state.logic->items)));
    ASSERT_FALSE(shop.definition.goods.empty());
    shop.selected_goods = 0;
    const test::FolderTextures textures(root.path(), render::mtf_keys_from(root.keys()));
    draw(600, 400);
    const std::vector<std::uint8_t> picture = test::ui_picture(list, 600, 400, textures.source(), fonts);
    EXPECT_EQ(test::check_golden("npc_shop_oswin_600x400.png", picture, 600, 400), "");
}

}  // namespace npc_shop_draw_test
}  // namespace vanto::commerce
