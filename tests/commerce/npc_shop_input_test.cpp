// The NPC shop window's input through the game screen's input pass: closing
// with Escape and the close button, the typed amount on the keypad, drag
// scrolling that cancels a click, hold-to-repeat of "+", picking types,
// "Select all" and the wheel over one area at a time.
#include <gtest/gtest.h>

#include "commerce/npc_shop/npc_shop_input.hpp"
#include "commerce/wear_preview.hpp"
#include "commerce/npc_shop/npc_shop_layout.hpp"
#include "npc_shop_stage.hpp"
#include "platform/key_codes.hpp"
#include "ui/text_templates.hpp"

namespace vanto::commerce {
namespace npc_shop_input_test {

using namespace npc_shop_stage;

constexpr std::uint32_t kInputW = 1024, kInputH = 768;

class ShopInput : public ShopTrade {
protected:
    NpcShopLayout layout() const { return npc_shop_window_layout(false, shop_sell(), kInputW, kInputH); }
    bool shop_sell() const { return test::feature_of<NpcShop>(*st).shop().sell_mode; }
    // One frame of the screen with this input.
    void step(float x, float y, std::uint8_t left, float dt = 0.0f, std::int32_t wheel = 0,
              std::initializer_list<std::pair<std::uint8_t, std::uint8_t>> keys = {}) {
        ui::FrameInput in;
        in.keys.fill(ui::kKeyUp);
        for (const auto& [code, state] : keys) in.keys[code] = state;
        in.cursor = {static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)};
        in.left = left;
        in.wheel = wheel;
        in.frame_time = dt;
        peer.step();
        screen->input(in);
        screen->update();
        peer.step();
    }
    void click_point(float x, float y) {
        step(x, y, ui::kButtonPressed);
        step(x, y, ui::kButtonReleased);
    }
    void click_rect(const ui::UiRect& r) { click_point(r.left + r.width / 2, r.top + r.height / 2); }
    void key(std::uint8_t code, std::uint8_t state) { step(0, 0, ui::kButtonUp, 0, 0, {{code, state}}); }
    // The centre of keypad key `label`.
    std::pair<float, float> keypad_key(std::string_view label) {
        const ui::DigitKeypadLayout k = ui::digit_keypad_layout(kInputW, kInputH);
        for (std::size_t i = 0; i < std::size(ui::kDigitKeypadLabels); ++i)
            if (ui::kDigitKeypadLabels[i] == label)
                return {k.keys_left + static_cast<float>(i % 3) * k.inner_width / 3 + k.key_width / 2,
                        k.keys_top + static_cast<float>(i / 3) * k.row_pitch + k.key_height / 2};
        return {k.confirm_left + k.button_width / 2, k.buttons_top + 10};
    }
};

TEST_F(ShopInput, EscapeCancelsATypedAmountAndItsLaterReleaseCloses) {
    ASSERT_NO_FATAL_FAILURE(enter_shop(sample::kSampleMirelClass));
    ASSERT_NO_FATAL_FAILURE(select(sample::kSampleShopPotion, 3));
    click_rect(layout().amount_field);
    ASSERT_TRUE(shop().amount_text.has_value());
    // Down and up in one frame: only the entry ends.
    key(platform::kKeyEscape, ui::kKeyTapped);
    EXPECT_FALSE(shop().amount_text.has_value());
    EXPECT_TRUE(shop().open);
    EXPECT_EQ(shop().buy_amount, 3) << "cancel keeps the amount";
    click_rect(layout().amount_field);
    key(platform::kKeyEscape, ui::kKeyPressed);
    EXPECT_FALSE(shop().amount_text.has_value());
    EXPECT_TRUE(shop().open);
    key(platform::kKeyEscape, ui::kKeyReleased);
    EXPECT_FALSE(shop().open);
}

TEST_F(ShopInput, ReleasingOverTheCloseButtonClosesEvenAfterADrag) {
    ASSERT_NO_FATAL_FAILURE(enter_shop(sample::kSampleMirelClass));
    const NpcShopLayout l = layout();
    step(l.main_list.left + 20, l.main_list.top + 20, ui::kButtonPressed);
    step(l.close_button.left + 2, l.close_button.top + 2, ui::kButtonHeld | ui::kButtonMoved);
    EXPECT_TRUE(shop().open);
    step(l.close_button.left + 2, l.close_button.top + 2, ui::kButtonReleased);
    EXPECT_FALSE(shop().open);
}

TEST_F(ShopInput, AMoveBeyondTheThresholdScrollsInsteadOfSelecting) {
    struct Case {
        float extra;
        bool selects;
    } cases[] = {{0.0f, true}, {1.0f, false}};
    ASSERT_NO_FATAL_FAILURE(enter_shop(sample::kSampleMirelClass));
    shop().selected_type = -1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extra);
        shop().selected_goods = 0;
        const NpcShopLayout l = layout();
        const ui::UiRect card = goods_card_rect(l, 1);
        // The cursor moves in whole pixels: 10·g rounded down selects, one more drags.
        const float x = std::floor(card.left + 10), y = std::floor(card.bottom - 5);
        const float d = std::floor(kShopDragThreshold * l.scale) + c.extra;
        step(x, y, ui::kButtonPressed);
        step(x, y - d, ui::kButtonHeld | ui::kButtonMoved);
        step(x, y - d, ui::kButtonReleased);
        EXPECT_EQ(shop().selected_goods, c.selects ? std::optional<std::uint64_t>{visible_goods(*st, shop())[1]}
                                                   : std::optional<std::uint64_t>{0});
    }
}

TEST_F(ShopInput, HoldingPlusRepeatsFasterAndInTens) {
    ASSERT_NO_FATAL_FAILURE(enter_shop(sample::kSampleMirelClass, 10'000'000));
    ASSERT_NO_FATAL_FAILURE(select(sample::kSampleShopPotion, 1));
    const NpcShopLayout l = layout();
    const float x = l.plus_button.left + l.plus_button.width / 2, y = l.plus_button.top + l.plus_button.height / 2;
    step(x, y, ui::kButtonPressed);
    EXPECT_EQ(shop().buy_amount, 2) << "one step on the press";
    // Frames of 0.01 s; amounts checked away from the boundaries.
    struct Mark {
        int frame;
        std::uint16_t amount;
    } marks[] = {{44, 2}, {159, 16}, {161, 40}, {245, 68}, {260, 100}};
    int at = 0;
    for (const Mark& m : marks) {
        for (; at < m.frame; ++at) step(x, y, ui::kButtonHeld, 0.01f);
        EXPECT_EQ(shop().buy_amount, m.amount) << m.frame;
    }
    for (int i = 0; i < 300; ++i) step(x, y, ui::kButtonHeld, 0.01f);
    EXPECT_EQ(shop().buy_amount, max_buy_amount(*st, shop()));
    EXPECT_EQ(shop().buy_amount, kMaxBuyAmount);
    step(x, y, ui::kButtonReleased, 0.01f);
    step(x, y, ui::kButtonUp, 1.0f);
    EXPECT_FALSE(shop().hold_active);
}

TEST_F(ShopInput, TypedAmountsOnTheKeypad) {
    struct Case {
        const char* digits;
        std::uint16_t amount;
    } cases[] = {{"0099", 99}, {"0", 1}, {"", 1}, {"1234567890", 999}, {"5", 5}};
    ASSERT_NO_FATAL_FAILURE(enter_shop(sample::kSampleMirelClass, 10'000'000));
    ASSERT_NO_FATAL_FAILURE(select(sample::kSampleShopPotion, 7));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.digits);
        click_rect(layout().amount_field);
        ASSERT_TRUE(shop().amount_text.has_value());
        for (const char* d = c.digits; *d; ++d) {
            const auto [kx, ky] = keypad_key(std::string_view(d, 1));
            click_point(kx, ky);
        }
        EXPECT_LE(shop().amount_text.value_or("").size(), ui::kMaxDigitFieldBytes) << "a tenth digit is not taken";
        const auto [ox, oy] = keypad_key("OK");
        click_point(ox, oy);
        EXPECT_FALSE(shop().amount_text.has_value());
        EXPECT_EQ(shop().buy_amount, c.amount);
    }
}

TEST_F(ShopInput, ATypeWithoutTheSelectedGoodsSelectsItsFirst) {
    ASSERT_NO_FATAL_FAILURE(enter_shop(sample::kSampleMirelClass));
    const std::vector<ShopTypeTab> tabs = npc_shop_type_tabs(shop());
    ASSERT_GE(tabs.size(), 3u);
    ASSERT_EQ(tabs[0].key, -1);
    shop().buy_amount = 4;
    click_rect(type_row_rect(layout(), 2, 0));
    EXPECT_EQ(shop().selected_type, tabs[2].key);
    const std::vector<std::uint64_t> listed = visible_goods(*st, shop());
    ASSERT_FALSE(listed.empty());
    EXPECT_EQ(shop().selected_goods, listed.front());
    EXPECT_EQ(shop().buy_amount, 1);
    // "All" still lists it: the selection stays.
    shop().buy_amount = 4;
    click_rect(type_row_rect(layout(), 0, 0));
    EXPECT_EQ(shop().selected_goods, listed.front());
    EXPECT_EQ(shop().buy_amount, 4);
    // A type with no goods leaves nothing selected.
    shop().definition.type_titles[9] = "Empty";
    const std::vector<ShopTypeTab> more = npc_shop_type_tabs(shop());
    click_rect(type_row_rect(layout(), more.size() - 1, 0));
    EXPECT_EQ(shop().selected_type, 9);
    EXPECT_FALSE(shop().selected_goods.has_value());
}

TEST_F(ShopInput, SelectAllTwiceAddsThenRemovesTheListedSellableItems) {
    ASSERT_NO_FATAL_FAILURE(enter_shop(sample::kSampleMirelClass));
    deliver({im::bag_put(0, 0, {.id = kTradeRing, .serial = 1}), im::bag_put(1, 0, {.id = kTradeLetter, .serial = 2}),
             im::bag_put(2, 0, {.id = kTradeRing, .serial = 3})});
    click_rect(layout().sell_tab);
    ASSERT_TRUE(shop().sell_mode);
    click_rect(layout().multi_sell_button);
    ASSERT_TRUE(shop().multi_sell);
    click_rect(layout().select_all_button);
    EXPECT_EQ(shop().sell_picks, (std::vector<SellPick>{{kTradeRing, 0, 0, 1}, {kTradeRing, 2, 0, 3}}));
    click_rect(layout().select_all_button);
    EXPECT_TRUE(shop().sell_picks.empty());
    // A pick of the letter is refused with its line.
    click_rect(bag_cell_rect(layout(), 1));
    EXPECT_TRUE(shop().sell_picks.empty());
    EXPECT_EQ(status().status_text, kNotSellableText);
    click_rect(bag_cell_rect(layout(), 2));
    click_rect(bag_cell_rect(layout(), 0));
    EXPECT_EQ(shop().sell_picks, (std::vector<SellPick>{{kTradeRing, 2, 0, 3}, {kTradeRing, 0, 0, 1}}));
}

TEST_F(ShopInput, TheWheelScrollsOnlyTheAreaUnderThePointer) {
    ASSERT_NO_FATAL_FAILURE(enter_shop(sample::kSampleMirelClass));
    for (std::uint16_t t = 10; t < 40; ++t) shop().definition.type_titles[t] = "More";
    shop().detail_scroll_limit = 500;
    const NpcShopLayout l = layout();
    step(l.type_list.left + 10, l.type_list.top + 10, ui::kButtonUp, 0, -1);
    EXPECT_GT(shop().type_scroll, 0.0f);
    EXPECT_EQ(shop().detail_scroll, 0.0f);
    const float types = shop().type_scroll;
    step(l.detail_area.left + 10, l.detail_area.top + 10, ui::kButtonUp, 0, -1);
    EXPECT_EQ(shop().type_scroll, types);
    EXPECT_GT(shop().detail_scroll, 0.0f) << "the draw step's limit holds the detail area";
}

// --- The wear preview, opened by PREVIEW ---

// Worn pieces told apart by their ids (items of the sample table).
constexpr std::uint32_t kPreviewMain = sample::kSampleShopArmour, kPreviewOff = sample::kSampleShopCloak,
                        kPreviewSecondMain = sample::kSampleShopCrown, kPreviewSecondOff = sample::kSampleShopCharm;

class ShopPreview : public ShopInput {
protected:
    WearPreviewPanel& panel() { return test::feature_of<WearPreviewPanel>(*st); }
    std::uint32_t piece_of(std::uint32_t item) { return rules::find_item_data(st->logic->items, item)->wear_item_id; }
    void dress(std::uint8_t weapon_set) {
        net::CharacterLook look;
        look.worn.resize(13);
        look.worn[5].item_id = kPreviewMain;
        look.worn[6].item_id = kPreviewOff;
        look.worn[11].item_id = kPreviewSecondMain;
        look.worn[12].item_id = kPreviewSecondOff;
        look.grades.assign(13, 3);
        st->own_actor.look = look;
        st->own_actor.weapon_set = weapon_set;
        st->own_info->class_bits = 0xFFFFFFFFu;
    }
    void click_preview() { click_rect(buy_confirm_row(layout(), true).preview); }
};

TEST_F(ShopPreview, PreviewDressesTheOwnLookAndWaitsForTheFigure) {
    struct Case {
        std::uint8_t weapon_set;
        std::uint32_t slot6, slot11, slot12;
    } cases[] = {{0, kPreviewOff, kPreviewSecondMain, kPreviewSecondOff}, {1, kPreviewSecondOff, kPreviewMain, kPreviewOff}};
    ASSERT_NO_FATAL_FAILURE(enter_shop(sample::kSampleMirelClass));
    for (const Case& c : cases) {
        SCOPED_TRACE(int{c.weapon_set});
        // The open panel holds the pointer: it is closed before the next PREVIEW.
        if (panel().state().open) key(platform::kKeyEscape, ui::kKeyTapped);
        ASSERT_FALSE(panel().state().open);
        dress(c.weapon_set);
        ASSERT_NO_FATAL_FAILURE(select(sample::kSampleShopSword, 1));
        click_preview();
        ASSERT_TRUE(panel().state().open);
        EXPECT_EQ(panel().state().item_id, sample::kSampleShopSword);
        const game::WearPreview& figure = st->status.wear_preview;
        ASSERT_TRUE(figure.look.has_value());
        ASSERT_EQ(figure.look->worn.size(), kWearPreviewPieces);
        EXPECT_EQ(figure.look->worn[5].item_id, piece_of(sample::kSampleShopSword));
        EXPECT_EQ(figure.look->grades[5], 0);
        EXPECT_EQ(figure.look->worn[6].item_id, c.slot6);
        EXPECT_EQ(figure.look->worn[11].item_id, c.slot11);
        EXPECT_EQ(figure.look->worn[12].item_id, c.slot12);
        EXPECT_EQ(figure.look->worn[20].item_id, net::kNoWornItem) << "padded to 21 pieces";
        EXPECT_EQ(panel().state().render_state, worldmap::kWearPreviewLoading) << "until the figure is built";
    }
    // A second preview while one is open (the item mall's button) replaces it.
    panel().open(*st, sample::kSampleShopSword);
    EXPECT_TRUE(panel().state().open);
    EXPECT_EQ(st->status.wear_preview.built, 0) << "the figure is built again";
}

TEST_F(ShopPreview, AnItemTheClassCannotWearLeavesThePreviewAsItWas) {
    ASSERT_NO_FATAL_FAILURE(enter_shop(sample::kSampleMirelClass));
    dress(0);
    ASSERT_NO_FATAL_FAILURE(select(sample::kSampleShopSword, 1));
    click_preview();
    ASSERT_TRUE(panel().state().open);
    const std::size_t notices = st->player_state.notices.on_screen.size();
    panel().open(*st, sample::kSampleShopPotion);
    ASSERT_EQ(st->player_state.notices.on_screen.size(), notices + 1);
    EXPECT_EQ(st->player_state.notices.on_screen.back().text, kCannotWearText);
    EXPECT_TRUE(st->player_state.notices.on_screen.back().alert);
    EXPECT_TRUE(panel().state().open);
    EXPECT_EQ(panel().state().item_id, sample::kSampleShopSword);
}

TEST_F(ShopPreview, EscapeClosesThePanelAndNothingElseSeesIt) {
    ASSERT_NO_FATAL_FAILURE(enter_shop(sample::kSampleMirelClass));
    dress(0);
    ASSERT_NO_FATAL_FAILURE(select(sample::kSampleShopSword, 1));
    click_preview();
    ASSERT_TRUE(panel().state().open);
    key(platform::kKeyEscape, ui::kKeyTapped);
    EXPECT_FALSE(panel().state().open);
    EXPECT_TRUE(shop().open) << "the shop did not see the key";
}

}  // namespace npc_shop_input_test
}  // namespace vanto::commerce
