// The NPC shop window's SELL view, detail panel and amount keypad on draw
// lists: amounts in bundles, totals and their currency, the warnings and when
// a status hides them, the progress labels, PREVIEW splitting the confirm
// row, the bag grid's cells and pick badges, and the keypad drawn where
// the digit field reads it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include <fmt/format.h>

#include "commerce/npc_shop.hpp"
#include "commerce/npc_shop/npc_shop_draw.hpp"
#include "commerce/npc_shop/npc_shop_input.hpp"
#include "commerce/npc_shop/npc_shop_layout.hpp"
#include "game/game_state.hpp"
#include "game/purchase.hpp"
#include "npc_shop_stage.hpp"
#include "net/join_wire.hpp"
#include "rules/items.hpp"
#include "rules/logic.hpp"
#include "sample/sample_shop.hpp"
#include "render/mtf.hpp"
#include "support/draw_lists.hpp"
#include "support/golden.hpp"
#include "support/gpu_device.hpp"
#include "support/ui_picture.hpp"
#include "support/sample_client_root.hpp"
#include "ui/amount_keypad.hpp"
#include "ui/font.hpp"
#include "ui/number_format.hpp"
#include "ui/text_templates.hpp"

namespace vanto::commerce {
namespace npc_shop_detail_test {

constexpr std::uint32_t kDetailRing = npc_shop_stage::kTradeRing;
constexpr std::uint32_t kDetailLetter = npc_shop_stage::kTradeLetter;

ui::FontSystem detail_fonts() {
    ui::FontSystem f;
    ui::set_font_style(f, 3);
    return f;
}

class ShopDetail : public ::testing::Test {
public:
    game::GameState state;
    NpcShopState shop;
    game::PurchaseFeature purchases;
    ui::FontCell fonts{detail_fonts()};
    ui::UiDrawList list;

    void SetUp() override {
        auto logic = std::make_shared<rules::GameLogicData>(test::shared_sample_client_root().logic());
        npc_shop_stage::add_ring_and_letter(*logic);
        state.logic = std::move(logic);
        state.own_info = std::make_unique<net::JoinRecord>();
        state.own_info->class_bits = 1;
        state.inventory.money = 5000;
        state.own_info->contribution_points = 1000;
        state.own_info->activity_points = 200;
        state.services.offer<game::PurchaseFeature>(&purchases, "purchases");
        ASSERT_TRUE(finish_npc_shop(state, shop, parse_shop_definition(sample::sample_mirel_shop_text(), state.logic->items)));
    }
    void select(std::uint32_t item, std::uint16_t amount) {
        for (std::size_t i = 0; i < shop.definition.goods.size(); ++i)
            if (shop.definition.goods[i].item_id == item) shop.selected_goods = i;
        shop.buy_amount = amount;
    }
    void draw() {
        list.clear();
        draw_npc_shop_window(list, state, shop, fonts, 1280, 720);
    }
    bool shows(std::string_view text) const { return test::has_text(list, text); }
    game::ShopPurchase& status() { return purchases.purchase(); }
    void bag_item(std::uint32_t id, std::uint16_t x, std::uint16_t y, std::uint64_t serial, std::uint16_t count = 1) {
        net::ItemRecord r = net::empty_item_record();
        r.item_id = id;
        r.cell_x = x;
        r.cell_y = y;
        r.serial = serial;
        r.count = count;
        state.inventory.bag.push_back(r);
    }
    std::size_t slot_cells(std::uint32_t cell) const {
        const ui::UiRect uv = slot_cell_uv(cell);
        std::size_t n = 0;
        for (const ui::ImageCmd* i : test::images_named(list, kSlotAtlas))
            if (i->uv[0].x == uv.left && i->uv[0].y == uv.top) ++n;
        return n;
    }
};

TEST_F(ShopDetail, AmountsInBundlesAndTotalsByCurrency) {
    select(sample::kSampleShopArrows, 3);
    draw();
    EXPECT_TRUE(shows("3 \u00D7 10"));
    const std::int64_t price = shop.definition.goods[*shop.selected_goods].price;
    EXPECT_TRUE(shows(ui::format_grouped_number(3 * price))) << "the total counts units of sale";
    EXPECT_FALSE(shows("PREVIEW"));
    // A Contribution-Point total of exactly one has no plural.
    select(sample::kSampleShopCharm, 1);
    ShopGoods& charm = shop.definition.goods[*shop.selected_goods];
    charm.currency = kCurrencyContribution;
    charm.price = 1;
    draw();
    EXPECT_TRUE(shows("1 Contribution Point"));
    shop.buy_amount = 2;
    draw();
    EXPECT_TRUE(shows("2 Contribution Points"));
}

TEST_F(ShopDetail, WarningsShowOnlyWithoutAStatus) {
    struct Case {
        std::uint32_t item;
        const char* warning;
    } cases[] = {{sample::kSampleShopCrown, "Not enough gold"}, {sample::kSampleShopToken, "Needs 300 Activity Points"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.warning);
        select(c.item, 1);
        status() = {};
        draw();
        EXPECT_TRUE(shows(c.warning));
        status().status_text = "You need more gold.";
        status().status_alert = 1;
        draw();
        EXPECT_FALSE(shows(c.warning));
        EXPECT_TRUE(shows("You need more gold."));
    }
}

TEST_F(ShopDetail, ProgressLabels) {
    select(sample::kSampleShopSword, 5);
    status().running = 1;
    status().total = 5;
    status().done = 2;
    draw();
    EXPECT_TRUE(shows("BUYING\u2026 2 / 5"));
    status().total = 1;
    status().done = 0;
    draw();
    EXPECT_TRUE(shows("BUYING\u2026"));
    status() = {};
    shop.sell_mode = true;
    shop.multi_sell = true;
    shop.queued_sales_total = 4;
    shop.queued_sales_done = 1;
    shop.sell_queue_length = 3;
    shop.sell_queue.resize(4);
    draw();
    EXPECT_TRUE(shows("Selling 2 of 4\u2026"));
    EXPECT_TRUE(shows("SELLING 2/4\u2026"));
    // While the sale runs "Multi sell" is greyed and "Select all" disabled.
    bool greyed = false;
    for (const ui::ImageCmd* i : test::images_named(list, kSlotAtlas))
        greyed = greyed || i->colour == kShopDisabledTint;
    EXPECT_TRUE(greyed);
    const ui::TextCmd* select_all = test::find_text(list, "Select all");
    ASSERT_NE(select_all, nullptr);
    EXPECT_EQ(select_all->colour, kShopDisabledLabel);
}

TEST_F(ShopDetail, PreviewSplitsTheConfirmRowForWearableGoods) {
    const NpcShopLayout l = npc_shop_window_layout(false, false, 1280, 720);
    select(sample::kSampleShopSword, 1);
    ASSERT_TRUE(goods_have_wear_preview(state, sample::kSampleShopSword));
    draw();
    EXPECT_TRUE(shows("PREVIEW"));
    const ConfirmRow row = buy_confirm_row(l, true);
    EXPECT_EQ(row.preview.width, std::floor(0.34f * l.confirm_button.width));
    EXPECT_EQ(row.buy.left, l.confirm_button.left + row.preview.width + 8);
    EXPECT_EQ(row.buy.right, l.confirm_button.right);
    select(sample::kSampleShopPotion, 1);
    draw();
    EXPECT_FALSE(shows("PREVIEW"));
    EXPECT_EQ(buy_confirm_row(l, false).buy.width, l.confirm_button.width);
}

TEST_F(ShopDetail, AShortTooltipHasNoScrollLimit) {
    select(sample::kSampleShopPotion, 1);
    shop.detail_scroll_limit = 77;
    draw();
    EXPECT_EQ(shop.detail_scroll_limit, 0.0f);
}

TEST_F(ShopDetail, BagGridCellsAndPickBadges) {
    shop.sell_mode = true;
    draw();
    EXPECT_EQ(slot_cells(0), 24u) << "an empty bag fills its 24 cells";
    bag_item(kDetailRing, 0, 0, 1);
    bag_item(kDetailLetter, 1, 0, 2);
    bag_item(kDetailRing, 2, 0, 3, 1);
    bag_item(sample::kSampleShopPotion, 3, 0, 4, 7);
    shop.multi_sell = true;
    shop.sell_picks = {{kDetailRing, 2, 0, 3}, {kDetailRing, 0, 0, 1}};
    draw();
    EXPECT_TRUE(shows("7"));
    const auto texts = test::texts_of(list);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "1"), 1) << "the badge; a stack of 1 shows no count";
    const ui::TextCmd* first = test::find_text(list, "1");
    const ui::TextCmd* second = test::find_text(list, "2");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    const NpcShopLayout l = npc_shop_window_layout(false, true, 1280, 720);
    EXPECT_GT(first->x, bag_cell_rect(l, 2).left) << "badge 1 on the first pick, the third cell";
    EXPECT_LT(second->x, bag_cell_rect(l, 1).left) << "badge 2 on the second pick, the first cell";
    EXPECT_EQ(slot_cells(7), 1u) << "the letter's dimmed cell";
    // A search matching two items shows just those two cells.
    shop.search_text = "potion";
    draw();
    EXPECT_EQ(slot_cells(0), 0u);
}

TEST_F(ShopDetail, TheKeypadDrawsItsKeysWhereTheFieldReadsThem) {
    struct Case {
        const char* key;
        std::string before, after;
    } cases[] = {{"7", "12", "127"}, {"Back", "12", "1"}, {"Clear", "12", ""}};
    ui::UiDrawList pad;
    ui::draw_amount_keypad(pad, fonts, 1280, 720, "How many? (1 - 999)", "", "OK");
    EXPECT_TRUE(test::has_text(pad, "How many? (1 - 999)"));
    EXPECT_TRUE(test::has_text(pad, "0")) << "an empty value shows 0";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const ui::TextCmd* label = test::find_text(pad, c.key);
        ASSERT_NE(label, nullptr);
        // The label sits 8 right and 10 down of its key's top left.
        const ui::DigitKeypadLayout k = ui::digit_keypad_layout(1280, 720);
        ui::FrameInput in;
        in.keys.fill(ui::kKeyUp);
        in.cursor = {static_cast<std::int32_t>(label->x - 8 + k.key_width / 2),
                     static_cast<std::int32_t>(label->y - 10 + k.key_height / 2)};
        in.left = ui::kButtonReleased;
        std::string digits = c.before;
        EXPECT_EQ(ui::edit_digit_field(digits, in, 1280, 720), ui::DigitFieldResult::editing);
        EXPECT_EQ(digits, c.after);
    }
    const ui::DigitKeypadLayout k = ui::digit_keypad_layout(1280, 720);
    EXPECT_EQ(k.panel_left, 445);
    EXPECT_EQ(k.panel_top, 140);
    EXPECT_EQ(k.key_width, 116);
    EXPECT_EQ(k.key_height, 66.5f);
    EXPECT_EQ(k.keys_top, 232);
}

TEST_F(ShopDetail, GoldenSellViewPurchaseAndKeypad) {
    ASSERT_NE(test::gpu_device(), nullptr) << "no headless GL device: " << test::gpu_device_error();
    const test::SampleClientRoot& root = test::shared_sample_client_root();
    const test::FolderTextures textures(root.path(), render::mtf_keys_from(root.keys()));
    bag_item(kDetailRing, 0, 0, 1);
    bag_item(kDetailLetter, 1, 0, 2);
    bag_item(kDetailRing, 2, 0, 3);
    bag_item(sample::kSampleShopPotion, 3, 0, 4, 7);
    struct Case {
        const char* golden;
        std::function<void(ShopDetail&)> set;
    } cases[] = {
        {"npc_shop_sell_picks_1280x720.png",
         [](ShopDetail& t) {
             t.shop.sell_mode = true;
             t.shop.multi_sell = true;
             t.shop.sell_picks = {{kDetailRing, 2, 0, 3}, {kDetailRing, 0, 0, 1}};
             t.shop.cursor_x = 0;
         }},
        {"npc_shop_buying_1280x720.png",
         [](ShopDetail& t) {
             t.shop.sell_mode = false;
             t.select(sample::kSampleShopArrows, 3);
             t.status().running = 1;
             t.status().total = 5;
             t.status().done = 2;
             t.status().status_text = "Buying… 2 of 5";
         }},
        {"npc_shop_keypad_1280x720.png",
         [](ShopDetail& t) {
             t.status() = {};
             t.select(sample::kSampleShopPotion, 1);
             t.shop.amount_text = "12";
         }},
        {"npc_shop_sword_1280x720.png",
         [](ShopDetail& t) {
             t.shop.amount_text.reset();
             t.shop.selected_type = 2;
             t.select(sample::kSampleShopSword, 1);
             // The pointer rests on the sword's card.
             const NpcShopLayout l = npc_shop_window_layout(t.state.settings.touch_layout, false, 1280, 720);
             const std::vector<std::uint64_t> listed = visible_goods(t.state, t.shop);
             const auto at = std::find(listed.begin(), listed.end(), *t.shop.selected_goods);
             ASSERT_NE(at, listed.end());
             const ui::UiRect card = goods_card_rect(l, static_cast<std::uint64_t>(at - listed.begin()));
             t.shop.cursor_x = (card.left + card.right) / 2;
             t.shop.cursor_y = (card.top + card.bottom) / 2;
         }},
    };
    // Each picture on the pointer layout, then on the touch layout.
    const std::int16_t first_type = shop.selected_type;
    for (const bool touch : {false, true}) {
        state.settings.touch_layout = touch;
        for (const Case& c : cases) {
            std::string golden = c.golden;
            if (touch) golden.insert(golden.find("_1280x720"), "_touch");
            SCOPED_TRACE(golden);
            c.set(*this);
            draw();
            const std::vector<std::uint8_t> picture = test::ui_picture(list, 1280, 720, textures.source(), fonts);
            EXPECT_EQ(test::check_golden(golden, picture, 1280, 720), "");
        }
        shop.selected_type = first_type;
        shop.cursor_x = shop.cursor_y = 0;
        status() = {};
    }
}


// Every command of a list as one line of text, to compare two lists whole.
std::vector<std::string> kept_shop_commands(const ui::UiDrawList& list) {
    std::vector<std::string> out;
    for (const ui::UiDrawCmd& cmd : list)
        out.push_back(std::visit(
            [](const auto& c) {
                using T = std::decay_t<decltype(c)>;
                if constexpr (std::is_same_v<T, ui::TextCmd>)
                    return fmt::format("text {} {} {} {} {:x}", c.text.view(), c.style, c.x, c.y, c.colour);
                else if constexpr (std::is_same_v<T, ui::ImageCmd>)
                    return fmt::format("image {} {},{} {},{} {},{} {:x}", c.name.view(), c.corners[0].x, c.corners[0].y,
                                       c.corners[2].x, c.corners[2].y, c.uv[0].x, c.uv[0].y, c.colour);
                else
                    return fmt::format("triangle {} {},{} {:x}", c.name.view(), c.points[0].x, c.points[0].y, c.colour);
            },
            cmd));
    return out;
}

// What the window keeps between frames (the detail tooltip and its drawn
// view, the wrapped card names and hint, its lists) follows every change a
// player or the server makes: after each, the kept frame is the one a window
// with nothing kept draws.
TEST_F(ShopDetail, KeptDrawingFollowsEveryChange) {
    bag_item(kDetailRing, 0, 0, 1);
    bag_item(kDetailLetter, 1, 0, 2);
    bag_item(sample::kSampleShopPotion, 2, 0, 3, 7);
    std::uint32_t width = 1280, height = 720;
    const auto rename = [](ShopDetail& t, std::uint32_t item, std::string name) {
        auto logic = std::make_shared<rules::GameLogicData>(*t.state.logic);
        rules::ItemData d = *rules::find_item_data(logic->items, item);
        d.name = std::move(name);
        logic->items.insert(item, d);
        t.state.logic = std::move(logic);
    };
    struct Case {
        const char* what;
        std::function<void(ShopDetail&)> change;
    } cases[] = {
        {"the first goods", [](ShopDetail& t) { t.select(sample::kSampleShopSword, 1); }},
        {"other goods", [](ShopDetail& t) { t.select(sample::kSampleShopCloak, 2); }},
        {"the detail area scrolled", [](ShopDetail& t) { t.shop.detail_scroll = 12; }},
        {"scrolled back", [](ShopDetail& t) { t.shop.detail_scroll = 0; }},
        {"the selected item renamed in a new table",
         [&](ShopDetail& t) { rename(t, sample::kSampleShopCloak, "Mantle of the Long Winter Nights Renamed"); }},
        {"a card's name renamed", [&](ShopDetail& t) { rename(t, sample::kSampleShopSword, "Blade"); }},
        {"the gold the tooltip reads", [](ShopDetail& t) { t.state.inventory.money = 12; }},
        {"the fonts' face style", [](ShopDetail& t) { ui::set_font_style(*t.fonts.hold(), 1); }},
        {"a narrower window", [&](ShopDetail&) { width = 800, height = 600; }},
        {"the touch layout", [](ShopDetail& t) { t.state.settings.touch_layout = true; }},
        {"the SELL tab with nothing picked", [](ShopDetail& t) { t.shop.sell_mode = true; }},
        {"the ring picked", [](ShopDetail& t) { t.shop.sale_cell_request = std::pair<std::uint16_t, std::uint16_t>{0, 0}; }},
        {"the letter picked", [](ShopDetail& t) { t.shop.sale_cell_request = std::pair<std::uint16_t, std::uint16_t>{1, 0}; }},
        {"the picked letter sold", [](ShopDetail& t) { t.state.inventory.bag.erase(t.state.inventory.bag.begin() + 1); }},
        {"multi sell's hint", [](ShopDetail& t) {
             t.shop.sale_cell_request.reset();
             t.shop.multi_sell = true;
         }},
        {"two picks", [](ShopDetail& t) { t.shop.sell_picks = {{kDetailRing, 0, 0, 1}, {sample::kSampleShopPotion, 2, 0, 3}}; }},
        {"back on the BUY tab", [](ShopDetail& t) { t.shop.sell_mode = false; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change(*this);
        list.clear();
        draw_npc_shop_window(list, state, shop, fonts, width, height);
        const std::vector<std::string> kept = kept_shop_commands(list);
        NpcShopState fresh = shop;
        fresh.draw_keep.reset();
        ui::UiDrawList fresh_list;
        draw_npc_shop_window(fresh_list, state, fresh, fonts, width, height);
        const std::vector<std::string> fresh_commands = kept_shop_commands(fresh_list);
        EXPECT_EQ(kept.size(), fresh_commands.size());
        const auto differ = std::mismatch(kept.begin(), kept.end(), fresh_commands.begin(), fresh_commands.end());
        if (differ.first != kept.end() || differ.second != fresh_commands.end())
            ADD_FAILURE() << "command " << (differ.first - kept.begin()) << " kept: "
                          << (differ.first != kept.end() ? *differ.first : "none") << ", drawn afresh: "
                          << (differ.second != fresh_commands.end() ? *differ.second : "none");
        EXPECT_EQ(shop.detail_scroll_limit, fresh.detail_scroll_limit);
    }
}

}  // namespace npc_shop_detail_test
}  // namespace vanto::commerce
