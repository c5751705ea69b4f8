// The personal store window, its dialogs and the touch keypad as draw lists:
// what each view mode, bag scroll and dialog shows, in which colours, and
// the pictures of the store being set up, a visited store with its buy
// confirmation, the keypad in both modes and the title dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <string>
#include <vector>

#include "commerce/private_market.hpp"
#include "game/game_state.hpp"
#include "support/golden.hpp"
#include "support/gpu_device.hpp"
#include "support/sample_client_root.hpp"
#include "support/store_items.hpp"
#include "support/ui_picture.hpp"
#include "ui/font.hpp"

namespace vanto::commerce {
namespace store_window_test {

constexpr std::uint32_t kWinOwn = 77;
constexpr std::uint32_t kWinBrisa = 1100;
constexpr std::uint32_t kWinSword = 0x00000001;   // the sample's Short Sword
constexpr std::uint32_t kWinPotion = 0x00000002;  // a stackable potion of the sample

ui::FontSystem window_fonts() {
    ui::FontSystem f;
    ui::set_font_style(f, 3);
    return f;
}

class StoreWindow : public ::testing::Test {
protected:
    game::GameState state;
    PersonalStore store;
    ui::FontCell fonts{window_fonts()};
    inven::TooltipUi tips{nullptr, nullptr, nullptr, &fonts};
    ui::EditState edit;
    ui::UiDrawList list;
    std::uint32_t w = 1280, h = 720;
    std::array<std::int32_t, 2> pointer{-1, -1};

    void SetUp() override {
        auto logic = std::make_shared<rules::GameLogicData>(test::shared_sample_client_root().logic());
        const auto ensure = [&](std::uint32_t id, std::string_view name, std::uint16_t stack) {
            rules::ItemData d;
            if (const rules::ItemData* found = rules::find_item_data(logic->items, id)) d = *found;
            d.id = id;
            if (d.name.empty()) d.name = std::string(name);
            d.max_stack = stack;
            d.trade_flags = 2;
            logic->items.insert(d.id, d);
        };
        ensure(kWinSword, "Short Sword", 1);
        ensure(kWinPotion, "Small HP Potion", 50);
        state.logic = logic;
        state.own_id = kWinOwn;
        state.own_actor.label = "Ann";
        state.player_map[kWinBrisa].label = "Brisa";
        state.inventory.money = 123456;
        state.inventory.bag = {test::store::bag_record(kWinSword, 1, 0, 0), test::store::bag_record(kWinPotion, 12, 1, 0)};
        fill_personal_store_texts(store, {});
    }
    void draw() {
        list.clear();
        const StoreWindowEnv env{state, store, fonts, tips, &edit, pointer, true};
        draw_personal_store_window(env, w, h, list);
    }
    // Brisa's store on view: the potions, the sword and a ring already sold.
    void brisa() {
        SellerStore& s = store.seller_stores[kWinBrisa];
        s.seller = kWinBrisa;
        s.title = "Brisa's Bazaar";
        s.open = true;
        s.listings[{0, 0}] = {test::store::bag_record(kWinPotion, 30, 0, 0), 150, {1, 0}, 30, false};
        s.listings[{1, 0}] = {test::store::bag_record(kWinSword, 1, 1, 0), 1500, {0, 0}, 1, false};
        s.listings[{2, 0}] = {test::store::bag_record(kWinSword, 1, 2, 0), 900, {0, 1}, 0, true};
        store.view_mode = kViewSeller;
        store.viewed_seller = kWinBrisa;
    }
    void own() {
        store.view_mode = kViewOwn;
        store.viewed_seller = kWinOwn;
        store.own_title = "My Shop";
    }
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const ui::UiDrawCmd& c : list)
            if (const auto* t = std::get_if<ui::TextCmd>(&c)) out.push_back(t->text.str());
        return out;
    }
    const ui::TextCmd* text(std::string_view s) const {
        for (const ui::UiDrawCmd& c : list)
            if (const auto* t = std::get_if<ui::TextCmd>(&c); t && t->text == s) return t;
        return nullptr;
    }
    std::ptrdiff_t index_of_text(std::string_view s) const {
        for (std::size_t i = 0; i < list.size(); ++i)
            if (const auto* t = std::get_if<ui::TextCmd>(&list[i]); t && t->text == s)
                return static_cast<std::ptrdiff_t>(i);
        return -1;
    }
    bool has_quad(std::uint32_t colour) const {
        return std::any_of(list.begin(), list.end(), [&](const ui::UiDrawCmd& c) {
            const auto* q = std::get_if<ui::ImageCmd>(&c);
            return q && q->colour == colour;
        });
    }
    void expect_picture(const std::string& name) {
        ASSERT_NE(test::gpu_device(), nullptr) << "no headless GL device: " << test::gpu_device_error();
        const test::SampleClientRoot& root = test::shared_sample_client_root();
        const test::FolderTextures textures(root.path(), render::mtf_keys_from(root.keys()));
        const std::vector<std::uint8_t> picture = test::ui_picture(list, w, h, textures.source(), fonts);
        EXPECT_EQ(test::check_golden(name, picture, w, h), "");
    }
};

TEST_F(StoreWindow, NothingIsDrawnWithoutAStoreOrDialog) {
    draw();
    EXPECT_TRUE(list.empty());
}

TEST_F(StoreWindow, ListingsShowCountsAndTheSoldMarkInOrder) {
    brisa();
    store.seller_stores[kWinBrisa].listings[{3, 0}] = {test::store::bag_record(kWinPotion, 65535, 3, 0), 1, {3, 0}, 65535, false};
    draw();
    const std::vector<std::string> t = texts();
    EXPECT_EQ(std::count(t.begin(), t.end(), "30"), 1);
    EXPECT_EQ(std::count(t.begin(), t.end(), "1"), 0);  // a count of 1 shows nothing
    EXPECT_EQ(std::count(t.begin(), t.end(), "65535"), 1);
    // The sold ring: icon, the red cover, then "SOLD".
    const std::ptrdiff_t sold = index_of_text(kStoreSoldMark);
    ASSERT_GE(sold, 1);
    const auto* cover = std::get_if<ui::ImageCmd>(&list[static_cast<std::size_t>(sold - 1)]);
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->colour, 0xA0B02020u);
    // The seller's name in gold, the "Cancel" button of a visited store.
    ASSERT_NE(text("Brisa"), nullptr);
    EXPECT_EQ(text("Brisa")->colour, 0xFFFFD700u);
    EXPECT_NE(text("Cancel"), nullptr);
    EXPECT_EQ(text("Begin"), nullptr);
}

TEST_F(StoreWindow, ScrollButtonsFollowTheBagRows) {
    own();
    struct Case {
        const char* name;
        std::uint16_t extra_rows;
        std::uint16_t scroll;
        bool up, down;
        bool bag_cells;
    };
    const std::vector<Case> cases{
        {"four rows at the top", 0, 0, false, false, true},
        {"fifty extra rows make 50, not 54", 50, 46, true, false, true},
        {"fifty extra rows, scrolled to 45", 50, 45, true, true, true},
        {"scrolled past the last row", 0, 4, true, false, false},
    };
    for (const Case& c : cases) {
        state.inventory.bag_value = c.extra_rows;
        store.bag_scroll = c.scroll;
        draw();
        const ui::TextCmd* up = text(kStoreScrollUp);
        const ui::TextCmd* down = text(kStoreScrollDown);
        ASSERT_TRUE(up && down) << c.name;
        EXPECT_EQ(up->colour, c.up ? kStoreButtonText : 0xFFA8ACACu) << c.name;
        EXPECT_EQ(down->colour, c.down ? kStoreButtonText : 0xFFA8ACACu) << c.name;
        // The bag's cells: 24 store cells always, 24 bag cells while rows are shown.
        const auto cells = std::count_if(list.begin(), list.end(), [](const ui::UiDrawCmd& d) {
            const auto* q = std::get_if<ui::ImageCmd>(&d);
            return q && q->colour == 0xFF101315;
        });
        EXPECT_EQ(cells, c.bag_cells ? 48 : 24) << c.name;
    }
}

TEST_F(StoreWindow, TouchDimsFirstAndTheCoinFollowsTheScale) {
    own();
    state.settings.touch_layout = true;
    draw();
    const auto* first = std::get_if<ui::ImageCmd>(&list.front());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->colour, 0x99050808u);
    EXPECT_EQ(first->corners[2].x, 1280);
    state.settings.touch_layout = false;
    const auto coin = [&] {
        for (const ui::UiDrawCmd& c : list)
            if (const auto* q = std::get_if<ui::ImageCmd>(&c);
                q && (q->name == kStoreCoinImage || q->name == kStoreCoinHdImage))
                return q->name.str();
        return std::string();
    };
    w = 1280, h = 720;  // s 1.16: 12.8 pixels
    draw();
    EXPECT_EQ(coin(), kStoreCoinImage);
    w = 1920, h = 1080;  // s 1.6: 17.6 pixels
    draw();
    EXPECT_EQ(coin(), kStoreCoinHdImage);
    EXPECT_FALSE(has_quad(0x99050808u));
}

TEST_F(StoreWindow, APointerTooltipStaysInsideTheScreen) {
    own();
    store.hovered_target = StoreTarget::make(kTargetBag, 0, 0);
    pointer = {1270, 100};
    draw();
    float right = 0;
    for (const ui::UiDrawCmd& c : list)
        if (const auto* q = std::get_if<ui::ImageCmd>(&c); q && q->colour == 0xE80C0F14) right = q->corners[1].x;
    EXPECT_EQ(right, 1280 - 4);
}

TEST_F(StoreWindow, TheTitleDialogEnablesOkOnlyForATitleInItsField) {
    store.title_dialog_open = true;
    edit.characters = ui::to_chars("typed elsewhere");
    store.focused_field = kNoField;
    draw();
    EXPECT_EQ(text("typed elsewhere"), nullptr);
    ASSERT_NE(text("OK"), nullptr);
    EXPECT_EQ(text("OK")->colour, 0xFFA8ACACu);
    store.focused_field = kTitleField;
    for (const auto& [typed, enabled] : {std::pair{"   ", false}, std::pair{"  a  ", true}}) {
        edit.characters = ui::to_chars(typed);
        draw();
        EXPECT_EQ(text("OK")->colour, enabled ? kStoreButtonText : 0xFFA8ACACu) << typed;
    }
}

TEST_F(StoreWindow, ALongNameWrapsIntoAtMostThreeCentredLines) {
    brisa();
    rules::GameLogicData logic = *state.logic;
    rules::ItemData sword = *rules::find_item_data(logic.items, kWinSword);
    sword.name = "Sword of the Very Long Name That Goes On and On Through the Whole Market Square and Past the "
                 "Fountain Where the Sellers Stand All Day Long Until the Sun Sets Behind the Hills";
    logic.items.insert(sword.id, sword);
    state.logic = std::make_shared<rules::GameLogicData>(std::move(logic));
    store.confirm_dialog = kConfirmBuy;
    store.confirm_cell = {1, 0};
    draw();
    // The dialog's own texts come after its shade.
    std::size_t shade = 0;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (const auto* q = std::get_if<ui::ImageCmd>(&list[i]); q && q->colour == 0x66000000) shade = i;
    int lines = 0;
    for (std::size_t i = shade; i < list.size(); ++i)
        if (const auto* t = std::get_if<ui::TextCmd>(&list[i]); t && t->text.view() != "Yes" && t->text.view() != "No")
            ++lines;
    EXPECT_EQ(lines, 3);
    EXPECT_NE(std::find_if(list.begin(), list.end(),
                           [](const ui::UiDrawCmd& c) {
                               const auto* t = std::get_if<ui::TextCmd>(&c);
                               return t && t->text.starts_with("Do you want to purchase [Sword of the");
                           }),
              list.end());
}

TEST_F(StoreWindow, TheRegisterDialogGroupsThePriceAndHidesAQuantityItDoesNotNeed) {
    own();
    store.register_form = RegisterForm{"1234567", "1234", {1, 0}, true};
    draw();
    EXPECT_NE(text("1,234,567"), nullptr);
    EXPECT_NE(text("1234"), nullptr);
    EXPECT_NE(text("Amount"), nullptr);
    store.register_form = RegisterForm{"1500", "", {0, 0}, false};
    draw();
    EXPECT_EQ(text("Amount"), nullptr);
}

TEST_F(StoreWindow, TheKeypadShowsTheSnapshotInBothModes) {
    state.settings.touch_layout = true;
    own();
    store.register_form = RegisterForm{"1500", "3", {1, 0}, true};
    store.keypad_field = kPriceField;
    draw();
    EXPECT_NE(text("1,500\xE2\x96\x8F"), nullptr);
    EXPECT_NE(text("3"), nullptr);
    EXPECT_NE(text("Total  4,500"), nullptr);
    const std::vector<std::string> shown = texts();
    EXPECT_EQ(std::find_if(shown.begin(), shown.end(), [](const std::string& s) { return s.starts_with("Gold  "); }),
              shown.end());
    ASSERT_NE(text("Put on sale"), nullptr);
    EXPECT_EQ(text("Put on sale")->colour, 0xFFFFFFFFu);
    EXPECT_EQ(text("Max")->colour, 0xFFA8ACACu);
    // A sword: field 2 is disabled and shows "1".
    store.register_form = RegisterForm{"1500", "", {0, 0}, false};
    draw();
    EXPECT_NE(text("Total  1,500"), nullptr);
    ASSERT_NE(text("1"), nullptr);
    EXPECT_EQ(text("1")->colour, 0xFFA8ACACu);
    EXPECT_EQ(text("Put on sale")->colour, 0xFFFFFFFFu);
    // Buying: the price greyed and grouped, the gold, the maximum, OK off while empty.
    store.register_form.reset();
    brisa();
    store.confirm_dialog = kConfirmBuyAmount;
    store.confirm_cell = {0, 0};
    store.keypad_field = kBuyAmountField;
    store.buy_amount_text.clear();
    draw();
    ASSERT_NE(text("150"), nullptr);
    EXPECT_EQ(text("150")->colour, 0xFFA8ACACu);
    EXPECT_NE(text("Gold  123,456"), nullptr);
    EXPECT_NE(text("max 30"), nullptr);
    EXPECT_NE(text("0\xE2\x96\x8F"), nullptr);  // an empty focused value
    EXPECT_EQ(text("Max")->colour, 0xFFFFFFFFu);
    ASSERT_NE(text("OK"), nullptr);
    EXPECT_EQ(text("OK")->colour, 0xFFA8ACACu);
    // A price whose product overflows shows the largest value.
    store.seller_stores[kWinBrisa].listings[{0, 0}].unit_price = 4'000'000'000'000'000'000ull;
    state.inventory.money = std::numeric_limits<std::int64_t>::max();
    store.buy_amount_text = "9";
    draw();
    EXPECT_NE(text("Total  9,223,372,036,854,775,807"), nullptr);
}

TEST_F(StoreWindow, AKeypadWithoutSnapshotHidesTheConfirmDialogToo) {
    state.settings.touch_layout = true;
    brisa();
    store.confirm_dialog = kConfirmBuyAmount;
    store.confirm_cell = {5, 3};  // no listing there
    store.keypad_field = kBuyAmountField;
    draw();
    EXPECT_EQ(text("Put on sale"), nullptr);
    EXPECT_EQ(text("OK"), nullptr);
    EXPECT_EQ(text(personal_store_text(store, "BUY_PILE_ITEM")), nullptr);
}

// ---- Pictures ---------------------------------------------------------------------------

TEST_F(StoreWindow, GoldenOwnStoreWithTheRegisterDialog) {
    own();
    store.own_listings[{0, 0}] = {test::store::bag_record(kWinPotion, 5, 1, 0), 150, {1, 0}, 5, false};
    store.register_form = RegisterForm{"1500", "", {0, 0}, false};
    store.focused_field = kPriceField;
    edit.characters = ui::to_chars("1500");
    draw();
    expect_picture("store_register_1280x720.png");
}

TEST_F(StoreWindow, GoldenBrisasStoreWithTheBuyConfirmation) {
    brisa();
    store.confirm_dialog = kConfirmBuy;
    store.confirm_cell = {1, 0};
    draw();
    expect_picture("store_buy_confirm_1280x720.png");
}

TEST_F(StoreWindow, GoldenTouchKeypadRegisterAndBuy) {
    state.settings.touch_layout = true;
    own();
    store.register_form = RegisterForm{"1500", "3", {1, 0}, true};
    store.keypad_field = kQuantityField;
    draw();
    expect_picture("store_keypad_register_1280x720.png");
    store.register_form.reset();
    brisa();
    store.confirm_dialog = kConfirmBuyAmount;
    store.confirm_cell = {0, 0};
    store.keypad_field = kBuyAmountField;
    store.buy_amount_text = "4";
    draw();
    expect_picture("store_keypad_buy_1280x720.png");
}

TEST_F(StoreWindow, GoldenTitleDialog) {
    store.title_dialog_open = true;
    store.focused_field = kTitleField;
    edit.characters = ui::to_chars("My Shop");
    draw();
    expect_picture("store_title_1280x720.png");
}

}  // namespace store_window_test
}  // namespace vanto::commerce
