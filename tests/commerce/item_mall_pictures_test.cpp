// The item mall's pages as pictures and draw lists: the shop page with a
// selection and the confirmation box at three sizes and on the touch layout,
// the bank page with entries, a selection and the page dots; and the frame's
// rules that the lists show (balances or pills by width, the status line's
// fading, the tooltip's scale).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "commerce/item_mall.hpp"
#include "game/game_state.hpp"
#include "platform/socket.hpp"
#include "render/mtf.hpp"
#include "support/golden.hpp"
#include "support/gpu_device.hpp"
#include "support/sample_client_root.hpp"
#include "support/ui_picture.hpp"
#include "ui/font.hpp"

namespace vanto::commerce {
namespace item_mall_pictures_test {

constexpr std::uint32_t kPicSword = 0x00000001;
constexpr std::uint32_t kPicPotion = 0x00000002;
constexpr std::uint32_t kPicCap = 0x00010001;

ui::FontSystem mall_picture_fonts() {
    ui::FontSystem f;
    ui::set_font_style(f, 3);
    return f;
}

class MallPictures : public ::testing::Test {
protected:
    game::GameState state;
    ItemMallState mall;
    ui::FontCell fonts{mall_picture_fonts()};

    void SetUp() override {
        state.logic = std::make_shared<const rules::GameLogicData>(test::shared_sample_client_root().logic());
        // A character that may wear the cap: its selection offers PREVIEW.
        state.own_info = std::make_unique<net::JoinRecord>();
        state.own_info->class_bits = 1;
        mall.points = {2000, 40};
        mall.awaiting_catalog = true;
        handle_item_mall_catalog(state, mall, net::MallCatalogRecord{.kind = 3});
        const std::uint32_t items[] = {kPicCap, kPicPotion, kPicSword};
        for (std::uint32_t i = 0; i < 9; ++i)
            handle_item_mall_catalog(state, mall,
                                     net::MallCatalogRecord{.kind = 1, .slot = i, .sold_count = 90 - 10 * i,
                                                            .product_number = 7000 + i, .price = 1200 - 100 * i,
                                                            .stock = 1 + i, .currency = i % 2, .category = 1 + i % 3,
                                                            .item_id = items[i % 3]});
        handle_item_mall_catalog(state, mall, net::MallCatalogRecord{.kind = 0});
        mall.selected_listing = mall.listings[0];
    }
    ui::UiDrawList draw(std::uint32_t w, std::uint32_t h, bool touch = false) {
        return draw_item_bank_window(state, mall, nullptr, fonts, w, h, touch);
    }
    std::vector<std::string> texts(const ui::UiDrawList& list) const {
        std::vector<std::string> out;
        for (const ui::UiDrawCmd& c : list)
            if (const auto* t = std::get_if<ui::TextCmd>(&c)) out.push_back(t->text.str());
        return out;
    }
    bool has_text(const ui::UiDrawList& list, std::string_view s) const {
        for (const std::string& t : texts(list))
            if (t == s) return true;
        return false;
    }
    void golden(const char* name, std::uint32_t w, std::uint32_t h, bool touch = false) {
        ASSERT_NE(test::gpu_device(), nullptr) << "no headless GL device: " << test::gpu_device_error();
        const ui::UiDrawList list = draw(w, h, touch);
        const test::SampleClientRoot& root = test::shared_sample_client_root();
        const test::FolderTextures textures(root.path(), render::mtf_keys_from(root.keys()));
        const std::vector<std::uint8_t> picture = test::ui_picture(list, w, h, textures.source(), fonts);
        EXPECT_EQ(test::check_golden(name, picture, w, h), "") << name;
    }
};

TEST_F(MallPictures, ShopPages) {
    mall.confirm_open = true;
    mall.confirm_listing = mall.listings[0];
    golden("item_mall_shop_1280x720.png", 1280, 720);
    mall.confirm_open = false;
    golden("item_mall_shop_800x600.png", 800, 600);
    golden("item_mall_shop_600x900.png", 600, 900);
    golden("item_mall_shop_touch_1280x720.png", 1280, 720, true);
}

// PREVIEW shares the buy row only with goods the character can try on.
TEST_F(MallPictures, PreviewBesideBuyOnlyForWearableGoods) {
    struct Case {
        const char* name;
        std::size_t listing;
        std::uint32_t class_bits;
        bool preview;
    };
    for (const Case& c : {Case{"the cap", 0, 1, true}, Case{"the potion", 1, 1, false},
                          Case{"the cap, another class", 0, 0, false}}) {
        mall.selected_listing = mall.listings[c.listing];
        state.own_info->class_bits = c.class_bits;
        EXPECT_EQ(has_text(draw(1280, 720), "PREVIEW"), c.preview) << c.name;
    }
}

TEST_F(MallPictures, BankPage) {
    mall.shop_open = false;
    mall.bank_open = true;
    for (int i = 0; i < 7; ++i)
        handle_item_mall_catalog(state, mall, net::MallBankRecord{1, "GIFT-" + std::to_string(i), i % 2 ? kPicPotion : kPicCap});
    mall.bank_selection = BankCell{1, 0};
    golden("item_bank_1280x720.png", 1280, 720);
}

TEST_F(MallPictures, BalancesLineOrPillsByWidth) {
    // Below 760 the balances stand in one line under the title; from 760 the pills.
    ui::UiDrawList narrow = draw(759, 700);
    EXPECT_TRUE(has_text(narrow, "2,000"));
    EXPECT_TRUE(has_text(narrow, "E-Point "));
    EXPECT_FALSE(has_text(narrow, "Goods paid with E-Point or G-Point go to your Item Bank"));
    ui::UiDrawList wide = draw(760, 700);
    EXPECT_TRUE(has_text(wide, "2,000"));
    EXPECT_FALSE(has_text(wide, "E-Point "));
    EXPECT_TRUE(has_text(wide, "E-Point"));
    // With the largest balances the premium pill would start left of 0.42 W
    // at 760 and is left out (the combat pill, placed first, stays); at 1280 both fit.
    mall.points = {4000000000u, 4000000000u};
    for (const auto [w, pills] : {std::pair{760u, 1u}, std::pair{1280u, 2u}}) {
        std::size_t shown = 0;
        for (const std::string& t : texts(draw(w, 700))) shown += t == "4,000,000,000";
        EXPECT_EQ(shown, pills) << w;
    }
}

TEST_F(MallPictures, StatusFadesUnlessErrorOrPending) {
    struct Case {
        const char* name;
        bool error;
        bool pending;
        float age;
        bool shown;
    };
    for (const Case& c : {Case{"fresh", false, false, 5.9f, true}, Case{"faded", false, false, 6.1f, false},
                          Case{"error stays", true, false, 60.0f, true}, Case{"pending stays", false, true, 60.0f, true}}) {
        set_item_mall_status(state, mall, "Status line", c.error);
        if (c.pending) mall.pending_purchase = PendingPurchase{1, 0};
        else mall.pending_purchase.reset();
        mall_status_age(state) = c.age;
        EXPECT_EQ(has_text(draw(1280, 720), "Status line"), c.shown) << c.name;
    }
}

// 41 goods of one category: three pages, the last with one listing; a
// catalog that shrinks under the last page shows and keeps the new last page.
TEST_F(MallPictures, PagesOfTwentyAndTheirLine) {
    handle_item_mall_catalog(state, mall, net::MallCatalogRecord{.kind = 3});
    for (std::uint32_t i = 0; i < 41; ++i)
        handle_item_mall_catalog(state, mall,
                                 net::MallCatalogRecord{.kind = 1, .slot = i, .sold_count = 100 - i, .product_number = i,
                                                        .price = 10, .stock = 1, .category = 4, .item_id = kPicPotion});
    mall.selected_listing.reset();
    mall.category = 4;
    mall.page = 2;
    const ui::UiDrawList last = draw(1280, 720);
    EXPECT_TRUE(has_text(last, "Page 3 / 3  \xC2\xB7  41 goods"));
    const std::string potion(rules::item_name_of(mall_items(state), kPicPotion));
    std::size_t cards = 0;
    for (const std::string& t : texts(last)) cards += t == potion;
    EXPECT_EQ(cards, 1u);
    handle_item_mall_catalog(state, mall, net::MallCatalogRecord{.kind = 3});
    for (std::uint32_t i = 0; i < 25; ++i)
        handle_item_mall_catalog(state, mall,
                                 net::MallCatalogRecord{.kind = 1, .slot = i, .sold_count = 1, .product_number = i,
                                                        .price = 10, .stock = 1, .category = 4, .item_id = kPicPotion});
    EXPECT_TRUE(has_text(draw(1280, 720), "Page 2 / 2  \xC2\xB7  25 goods"));
}

// BEST marks the first listing of page 0 of "all" only, and only when it sold.
TEST_F(MallPictures, BestOnlyOnTheFirstOfAllsFirstPage) {
    struct Case {
        const char* name;
        std::uint64_t category;
        std::uint64_t page;
        std::uint32_t first_sold;
        bool best;
    };
    for (const Case& c : {Case{"all, page 0", 0, 0, 90, true}, Case{"another category", 1, 0, 90, false},
                          Case{"all, page 1", 0, 1, 90, false}, Case{"sold none", 0, 0, 0, false}}) {
        handle_item_mall_catalog(state, mall, net::MallCatalogRecord{.kind = 3});
        for (std::uint32_t i = 0; i < 30; ++i)
            handle_item_mall_catalog(
                state, mall,
                net::MallCatalogRecord{.kind = 1, .slot = i, .sold_count = i == 0 ? c.first_sold : 0, .product_number = i,
                                       .price = 10, .stock = 1, .category = 1, .item_id = kPicPotion});
        mall.category = c.category;
        mall.page = c.page;
        EXPECT_EQ(has_text(draw(1280, 720), "BEST"), c.best) << c.name;
    }
}

// The menu is a strip along the top below 900 and a column from 900.
TEST(MallShopLayout, MenuStripBelow900) {
    EXPECT_FALSE(shop_geometry(899, 700, 10).layout.wide);
    EXPECT_TRUE(shop_geometry(900, 700, 10).layout.wide);
    EXPECT_LT(shop_geometry(899, 700, 10).layout.categories.height,
              shop_geometry(899, 700, 10).layout.categories.width);
    EXPECT_GT(shop_geometry(900, 700, 10).layout.categories.height,
              shop_geometry(900, 700, 10).layout.categories.width);
}

// The bank page: an empty bank says so beside a disabled TAKE TO BAG; the
// help text is shown without the double quotes it is written with.
TEST_F(MallPictures, EmptyBankAndItsHelpText) {
    data::GameTextTable texts;
    texts.entries["INVENTORY_HELP_BANK"] = {"\"Bought goods wait here.\""};
    mall.shop_open = false;
    mall.bank_open = true;
    const ui::UiDrawList list = draw_item_bank_window(state, mall, &texts, fonts, 1280, 720, false);
    EXPECT_TRUE(has_text(list, "Your bank is empty"));
    EXPECT_TRUE(has_text(list, "Bought goods wait here."));
    EXPECT_FALSE(has_text(list, "\"Bought goods wait here.\""));
    // The button's label in the disabled grey, not the enabled gold.
    bool grey_button = false;
    for (const ui::UiDrawCmd& c : list)
        if (const auto* t = std::get_if<ui::TextCmd>(&c); t && t->text.view() == "TAKE TO BAG")
            grey_button = t->colour != 0xFFD5B479u;
    EXPECT_TRUE(grey_button);
}

// The detail panel's tooltip is kept between frames and drawn again when the
// selection, its scroll or the viewer changes.
TEST_F(MallPictures, DetailTooltipFollowsTheSelectionAndScroll) {
    // The texts of a list with where they stand.
    const auto placed = [&](const ui::UiDrawList& l) {
        std::vector<std::string> out;
        for (const ui::UiDrawCmd& c : l)
            if (const auto* t = std::get_if<ui::TextCmd>(&c))
                out.push_back(t->text.str() + "@" + std::to_string(t->x) + "," + std::to_string(t->y));
        return out;
    };
    const std::string sword_name(rules::item_name_of(mall_items(state), kPicSword));
    const std::string potion_name(rules::item_name_of(mall_items(state), kPicPotion));
    mall.selected_listing = mall.listings[2];
    const auto sword = placed(draw(1280, 600));
    EXPECT_TRUE(has_text(draw(1280, 600), sword_name));
    mall.selected_listing = mall.listings[1];
    const ui::UiDrawList potion = draw(1280, 600);
    EXPECT_TRUE(has_text(potion, potion_name));
    EXPECT_NE(placed(potion), sword);
    mall.selected_listing = mall.listings[2];
    EXPECT_EQ(placed(draw(1280, 600)), sword) << "the same selection draws the same";
    // On a low screen the sword's tooltip is taller than the panel: scrolled
    // down, it moves up, and back at the top it stands as before.
    const auto low = placed(draw(1280, 400));
    ASSERT_GT(mall.detail_limit, 0.0f);
    mall.detail_scroll = mall.detail_limit;
    EXPECT_NE(placed(draw(1280, 400)), low);
    mall.detail_scroll = 0;
    EXPECT_EQ(placed(draw(1280, 400)), low);
}

TEST(MallTooltipScale, StartsAtPanelWidthAndStopsAfterFourReductions) {
    struct Ctx {
        float width_at_one;
        int calls = 0;
    };
    const auto measure = +[](float scale, void* p) {
        auto* c = static_cast<Ctx*>(p);
        ++c->calls;
        return c->width_at_one * scale;
    };
    // Narrower than the panel: the start scale, clamped to 0.64 .. 1.1.
    Ctx narrow{100};
    EXPECT_FLOAT_EQ(mall_tooltip_scale(345, measure, &narrow), 1.0f);
    Ctx tiny{10};
    EXPECT_FLOAT_EQ(mall_tooltip_scale(1000, measure, &tiny), 1.1f);
    // A measure that never shrinks enough: four reductions, then drawn at the fourth.
    const auto stubborn = +[](float, void* p) {
        ++static_cast<Ctx*>(p)->calls;
        return 10000.0f;
    };
    Ctx wide{0};
    const float s = mall_tooltip_scale(345, stubborn, &wide);
    EXPECT_EQ(wide.calls, 4);
    EXPECT_FLOAT_EQ(s, 0.5f);
}

TEST(MallWorkingSize, TouchShrinksBy118) {
    EXPECT_EQ(mall_working_size(1280, true), 1085u);
    EXPECT_EQ(mall_working_size(720, true), 610u);
    EXPECT_EQ(mall_working_size(1280, false), 1280u);
    EXPECT_EQ(mall_working_size(0, true), 1u);
}

}  // namespace item_mall_pictures_test
}  // namespace vanto::commerce
