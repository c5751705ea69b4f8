// The personal store's windows and their input: the rectangles drawing and
// input share, the grid and double-tap tests, the keypad's digit rule, and
// the store's frame step driven by the pointer and keys through the game
// screen's frame against the loopback peer.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "../game/combat_stage.hpp"
#include "client/game_screen.hpp"
#include "client/stage_frame.hpp"
#include "commerce/private_market.hpp"
#include "commerce/private_market/store_keypad.hpp"
#include "game/movement.hpp"
#include "hud/hud_panels.hpp"
#include "support/net_pump.hpp"
#include "support/sample_client_root.hpp"
#include "support/store_items.hpp"
#include "support/stage_features.hpp"
#include "support/store_messages.hpp"
#include "ui/number_format.hpp"
#include "ui/pointer_tests.hpp"

namespace vanto::commerce {
namespace store_input_test {

namespace sm = test::store;
using test::PeerBytes;

// ---- Layout ---------------------------------------------------------------------------

TEST(StoreLayout, ScaleAndOriginsFollowTheScreenAndTheLayout) {
    struct Case {
        const char* name;
        std::uint32_t w, h;
        bool touch;
        float scale;
        float x0, x1, y0;
    };
    const std::vector<Case> cases{
        {"pointer 1920 x 1080 is held at 1.6", 1920, 1080, false, 1.6f, 571, 966, 340},
        {"pointer 600 high is raised to 1", 1280, 600, false, 1.0f, 397, 644, 175},
        {"touch 800 x 480", 800, 480, true, 784.0f / 486.0f, std::floor(400 - 243 * (784.0f / 486.0f)),
         std::floor(400 + 4 * (784.0f / 486.0f)), std::floor((480 - 249 * (784.0f / 486.0f)) / 2)},
        {"touch 400 x 300 stays 1 past the edges", 400, 300, true, 1.0f, -43, 204, 25},
    };
    for (const Case& c : cases) {
        const PersonalStoreLayout l = personal_store_ui_scale(c.w, c.h, c.touch);
        EXPECT_NEAR(l.scale, c.scale, 1e-5) << c.name;
        EXPECT_EQ(l.store_panel.left, c.x0) << c.name;
        EXPECT_EQ(l.bag_panel.left, c.x1) << c.name;
        EXPECT_EQ(l.store_panel.top, c.y0) << c.name;
        EXPECT_EQ(store_bag_visible_rows(l), 4) << c.name;
    }
}

TEST(StoreLayout, TheKeypadOnA1280By720Screen) {
    const PersonalStoreKeypadLayout k = personal_store_keypad_layout(1280, 720);
    EXPECT_EQ(k.window.left, 200);
    EXPECT_EQ(k.window.top, 100);
    EXPECT_EQ(k.window.width, 880);
    EXPECT_EQ(k.window.height, 520);
    EXPECT_EQ(k.info_width, 422);
    EXPECT_EQ(k.price_field.height, 66);
    EXPECT_EQ(k.quantity_field.top, 100 + 96 + 66);
    // Columns 110 wide, rows 123 high, each key 3 in from its cell.
    EXPECT_EQ(k.keypad_keys[1].left - k.keypad_keys[0].left, 110);
    EXPECT_EQ(k.keypad_keys[4].top - k.keypad_keys[0].top, 123);
    EXPECT_EQ(k.keypad_keys[0].left, 200 + 422 + 4 + 3);
    // "0" spans two columns; "00" and "Max" take the last two.
    EXPECT_EQ(k.keypad_keys[12].width, 214);
    EXPECT_EQ(k.keypad_keys[13].left, k.keypad_keys[2].left);
    EXPECT_EQ(k.keypad_keys[14].left, k.keypad_keys[3].left);
    EXPECT_EQ(k.keypad_keys[14].top, k.keypad_keys[11].top + 123);
    EXPECT_EQ(k.confirm_button.left, 200 + 26 + (422 - 34) / 2.0f);
}

// ---- Grid cells and the double tap -------------------------------------------------------

TEST(StorePointerTests, CellsHaveInclusiveEdgesAndGaps) {
    const ui::CellGrid grid{100, 200, 36, 35};
    struct Case {
        const char* name;
        ui::UiPoint p;
        ui::GridCellHit listing;
    };
    const std::vector<Case> cases{
        {"top left corner", {100, 200}, {ui::kGridCellListing, 0, 0}},
        {"right edge of the first cell", {135, 210}, {ui::kGridCellListing, 0, 0}},
        {"the gap between columns", {135.5f, 210}, {}},
        {"next column", {136, 210}, {ui::kGridCellListing, 1, 0}},
        {"last cell", {100 + 5 * 36 + 35, 200 + 3 * 36 + 35}, {ui::kGridCellListing, 5, 3}},
        {"below the fourth row", {110, 200 + 4 * 36 + 1}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(ui::store_listing_cell_at(grid, c.p), c.listing) << c.name;
    // The bag: a listing found first wins; rows count from the first shown.
    const ui::GridCellHit listing{ui::kGridCellListing, 2, 1};
    EXPECT_EQ(ui::store_bag_cell_at(listing, 4, grid, {110, 210}, 7), listing);
    EXPECT_EQ(ui::store_bag_cell_at({}, 4, grid, {140, 250}, 7), (ui::GridCellHit{ui::kGridCellBag, 1, 8}));
    EXPECT_EQ(ui::store_bag_cell_at({}, 1, grid, {140, 250}, 7), ui::GridCellHit{});
    EXPECT_EQ(ui::store_bag_cell_at({}, 0, grid, {110, 210}, 0), ui::GridCellHit{});
}

TEST(StorePointerTests, ADoubleTapIsTheSameCellWithinFortyFiveHundredths) {
    using namespace std::chrono;
    const platform::SteadyClock::time_point t0(hours(1));
    const ui::GridCellHit cell{ui::kGridCellBag, 2, 3};
    const ui::CellTap last{cell, t0};
    EXPECT_TRUE(ui::is_same_cell_double_click(cell, last, t0 + milliseconds(449)));
    EXPECT_FALSE(ui::is_same_cell_double_click(cell, last, t0 + milliseconds(450)));
    EXPECT_FALSE(ui::is_same_cell_double_click({ui::kGridCellBag, 2, 4}, last, t0));
    EXPECT_FALSE(ui::is_same_cell_double_click(cell, std::nullopt, t0));
    // A stamp later than now counts as at once.
    EXPECT_TRUE(ui::is_same_cell_double_click(cell, last, t0 - seconds(3)));
}

// ---- Numbers ----------------------------------------------------------------------------

TEST(StoreNumbers, DigitsAppendWithinTheLimitWithoutLeadingZeros) {
    struct Case {
        std::string before;
        std::size_t limit;
        std::string typed;
        std::string after;
    };
    const std::vector<Case> cases{
        {"", 12, "0", "0"},          {"0", 12, "5", "5"},         {"0", 12, "00", "0"},
        {"12", 12, "000", "12000"},  {"12345678901", 12, "2", "123456789012"},
        {"123456789012", 12, "3", "123456789012"},                {"12345", 6, "000", "123450"},
    };
    for (const Case& c : cases) {
        std::string t = c.before;
        ui::append_digits(t, c.limit, c.typed);
        EXPECT_EQ(t, c.after) << c.before << " + " << c.typed;
    }
}

TEST(StoreNumbers, TextsReadAsNumbersOrZero) {
    struct Case {
        std::string text;
        std::int64_t value;
    };
    const std::vector<Case> cases{{"", 0},
                                  {"+", 0},
                                  {"-5", -5},
                                  {"+7", 7},
                                  {"12a", 0},
                                  {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
                                  {"9223372036854775808", 0},
                                  {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()}};
    for (const Case& c : cases) EXPECT_EQ(read_signed_amount(c.text), c.value) << c.text;
    EXPECT_EQ(saturated_total(4'000'000'000'000'000, 9'999), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(saturated_total(-4'000'000'000'000'000, 9'999), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(read_count("4294967296"), std::nullopt);
    EXPECT_EQ(read_count("4294967295"), 4294967295u);
    // What gold buys: a price of 0 or 1 divides by 1; the count saturates, never wraps.
    EXPECT_EQ(store_affordable_count(1000, 0), 1000u);
    EXPECT_EQ(store_affordable_count(1000, 1), 1000u);
    EXPECT_EQ(store_affordable_count(1000, 300), 3u);
    EXPECT_EQ(store_affordable_count(std::uint64_t{1} << 40, 1), std::numeric_limits<std::uint32_t>::max());
}

// ---- The frame step through the game screen ----------------------------------------------

constexpr std::uint32_t kInputPermit = 0x00000160;
constexpr std::uint32_t kInputPotion = 0x00000161;
constexpr std::uint32_t kInputSword = 0x00000162;
constexpr std::uint32_t kInputBrisa = 1100;
constexpr std::uint32_t kInputW = 1280;
constexpr std::uint32_t kInputH = 720;

rules::ItemData input_item(std::uint32_t id, std::string name, std::uint32_t type, std::uint16_t stack) {
    rules::ItemData d;
    d.id = id;
    d.name = std::move(name);
    d.item_type = type;
    d.trade_flags = 0x2;
    d.max_stack = stack;
    return d;
}

class StoreInput : public game::combat_stage::CombatStage {
protected:
    ui::EditState edit;

    void enter_store(bool touch) {
        auto logic = std::make_shared<rules::GameLogicData>(test::shared_sample_client_root().logic());
        for (rules::ItemData d : {input_item(kInputPermit, "Personal Store Permit", kStorePermitType, 1),
                                  input_item(kInputPotion, "Potion", 0, 50), input_item(kInputSword, "Sword", 3, 1)})
            logic->items.insert(d.id, d);
        auto record = join(kOwn, game::test_fixture::kListedMap, "Ann", {});
        ASSERT_NE(record, nullptr);
        auto state = game::test_fixture::build_stage(std::move(record));
        state->logic = std::move(logic);
        state->settings.touch_layout = touch;
        st = state.get();
        client::StageFrameLoan loan;
        loan.entry = &edit;
        screen = std::make_unique<client::StageScreen>(std::move(state), &s, loan);
        screen->set_view_size(kInputW, kInputH);
        test::pump(s, peer, 5);
        st->inventory.bag = {test::store::bag_record(kInputPermit, 1, 0, 0), test::store::bag_record(kInputPotion, 10, 1, 0),
                             test::store::bag_record(kInputSword, 1, 2, 0)};
        st->inventory.money = 100000;
        place_player(kInputBrisa, std::nullopt, {30, 0, 0}).label = "Brisa";
    }
    PrivateMarket& market() { return test::feature_of<PrivateMarket>(*st); }
    PersonalStore& store() { return market().store(); }
    PersonalStoreLayout layout() { return personal_store_ui_scale(kInputW, kInputH, st->settings.touch_layout); }

    void input_frame(ui::FrameInput in) {
        in.frame_time = 0;
        peer.step();
        screen->input(in);
        screen->update();
        peer.step();
    }
    ui::FrameInput at(ui::UiPoint p) {
        ui::FrameInput in;
        in.keys.fill(ui::kKeyUp);
        in.cursor = {static_cast<std::int32_t>(std::lround(p.x)), static_cast<std::int32_t>(std::lround(p.y))};
        return in;
    }
    // A press and a release at the point, one frame each.
    void click(ui::UiPoint p) {
        ui::FrameInput in = at(p);
        in.left = ui::kButtonPressed;
        input_frame(in);
        in.left = ui::kButtonReleased;
        input_frame(in);
    }
    void click(const ui::UiRect& r) { click(ui::UiPoint{r.left + r.width / 2, r.top + r.height / 2}); }
    void key(std::size_t code) {
        ui::FrameInput in = at({0, 0});
        in.keys[code] = ui::kKeyTapped;
        input_frame(in);
    }
    void wheel_at(ui::UiPoint p, std::int32_t wheel) {
        ui::FrameInput in = at(p);
        in.wheel = wheel;
        input_frame(in);
    }
    std::vector<PeerBytes> field_of(std::uint32_t type) {
        test::pump(s, peer, 20);
        return peer.received_of(test::PeerRole::field, type);
    }
    // The own store set up: the title dialog confirmed with "My Shop".
    void own_store_set_up() {
        use_personal_store_permit(*st, store());
        input_frame(at({0, 0}));  // the title field takes the focus
        ASSERT_EQ(store().focused_field, kTitleField);
        edit.characters = ui::to_chars("My Shop");
        key(platform::kKeyReturn);
        ASSERT_EQ(store().view_mode, kViewOwn);
    }
    void brisa_store() {
        deliver({sm::seller_title(kInputBrisa, "Brisa's Bazaar"),
                 sm::seller_listing({.seller = kInputBrisa, .store_x = 0, .store_y = 0, .item = kInputPotion,
                                     .count = 5, .price = 150, .quantity = 30}),
                 sm::seller_listing({.seller = kInputBrisa, .store_x = 1, .store_y = 0, .item = kInputSword,
                                     .price = 1500, .quantity = 1})});
        view_store_of_clicked_player(*st, store(), s, kInputBrisa);
        ASSERT_EQ(store().view_mode, kViewSeller);
        deliver({sm::seller_listing({.seller = kInputBrisa, .store_x = 0, .store_y = 0, .item = kInputPotion,
                                     .count = 5, .price = 150, .quantity = 30}),
                 sm::seller_listing({.seller = kInputBrisa, .store_x = 1, .store_y = 0, .item = kInputSword,
                                     .price = 1500, .quantity = 1})});
    }
    ui::UiRect store_cell(int c, int r) { return store_grid_cell(layout(), layout().store_grid, c, r); }
    ui::UiRect bag_cell(int c, int r) { return store_grid_cell(layout(), layout().bag_grid, c, r); }
};

TEST_F(StoreInput, KeypadDigitsMaxAndSnapping) {
    ASSERT_NO_FATAL_FAILURE(enter_store(true));
    ASSERT_NO_FATAL_FAILURE(own_store_set_up());
    // A tap on the potions selects them; a second tap at once opens the keypad on the price.
    click(bag_cell(1, 0));
    click(bag_cell(1, 0));
    ASSERT_TRUE(store().register_form);
    ASSERT_EQ(store().keypad_field, kPriceField);
    const PersonalStoreKeypadLayout k = personal_store_keypad_layout(kInputW, kInputH);
    const auto press = [&](std::size_t key) { click(k.keypad_keys[key]); };
    std::string& price = store().register_form->price_text;
    press(12);  // "0" into an empty price
    EXPECT_EQ(price, "0");
    press(5);  // "5"
    EXPECT_EQ(price, "5");
    press(kKeypadClear);
    press(0), press(1);
    press(11);  // "000" after "12"
    EXPECT_EQ(store().register_form->price_text, "12000");
    for (int i = 0; i < 7; ++i) press(0);
    EXPECT_EQ(store().register_form->price_text.size(), 12u);  // the twelfth digit went in
    press(1);
    EXPECT_EQ(store().register_form->price_text, "120001111111");  // the thirteenth did not
    press(kKeypadMax);  // nothing on the price
    EXPECT_EQ(store().register_form->price_text, "120001111111");
    press(kKeypadBackspace);
    EXPECT_EQ(store().register_form->price_text, "12000111111");
    // The quantity: "Max" sets the bag's total, a larger number snaps to it.
    click(k.quantity_field);
    ASSERT_EQ(store().keypad_field, kQuantityField);
    press(kKeypadClear);
    press(kKeypadMax);
    EXPECT_EQ(store().register_form->quantity_text, "10");
    press(kKeypadClear);
    press(0), press(13);  // "1" then "00" gives 100, above the 10 in the bag
    EXPECT_EQ(store().register_form->quantity_text, "10");
    // Keyboard digits work on the touch layout as well (scan code 4 is "3").
    press(kKeypadClear);
    key(4);
    EXPECT_EQ(store().register_form->quantity_text, "3");
}

TEST_F(StoreInput, KeypadConfirmAsksForMissingNumbersAndSendsPriceZero) {
    ASSERT_NO_FATAL_FAILURE(enter_store(true));
    ASSERT_NO_FATAL_FAILURE(own_store_set_up());
    click(bag_cell(2, 0));  // the sword: not stackable
    click(bag_cell(2, 0));
    ASSERT_TRUE(store().register_form);
    const PersonalStoreKeypadLayout k = personal_store_keypad_layout(kInputW, kInputH);
    click(k.confirm_button);  // an empty price keeps the keypad
    EXPECT_TRUE(store().register_form);
    EXPECT_TRUE(field_of(3595).empty());
    click(k.keypad_keys[12]);
    click(k.confirm_button);
    EXPECT_FALSE(store().register_form);
    EXPECT_EQ(store().keypad_field, kNoField);
    const auto sent = field_of(3595);
    ASSERT_EQ(sent.size(), 1u);
    const auto r = sm::read_register_request(sent[0]);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->price, 0u);
    EXPECT_EQ(r->quantity, 1u);
    EXPECT_EQ(r->bag_x, 2);
}

TEST_F(StoreInput, TapsDoubleTapsAndDrags) {
    ASSERT_NO_FATAL_FAILURE(enter_store(true));
    ASSERT_NO_FATAL_FAILURE(own_store_set_up());
    st->inventory.bag_value = 10;  // 14 bag rows
    // Two taps 0.45 s apart only select.
    click(bag_cell(2, 0));
    clock.advance(std::chrono::milliseconds(450));
    click(bag_cell(2, 0));
    EXPECT_FALSE(store().register_form);
    EXPECT_EQ(store().selected_target, StoreTarget::make(kTargetBag, 2, 0));
    clock.advance(std::chrono::milliseconds(440));
    click(bag_cell(2, 0));
    EXPECT_TRUE(store().register_form);
    store().register_form.reset();
    store().keypad_field = kNoField;
    // A release 13 pixels from its press is no tap.
    click(bag_cell(1, 0));
    EXPECT_EQ(store().selected_target, StoreTarget::make(kTargetBag, 1, 0));
    const ui::UiRect c = bag_cell(2, 0);
    ui::FrameInput in = at({c.left + 5, c.top + 5});
    in.left = ui::kButtonPressed;
    input_frame(in);
    in = at({c.left + 5 + 13, c.top + 5});
    in.left = ui::kButtonReleased;
    input_frame(in);
    EXPECT_EQ(store().selected_target, StoreTarget::make(kTargetBag, 1, 0));
    // A drag of more than a cell pitch up the bag scrolls and clears the selection.
    const float pitch = layout().cell_pitch;
    in = at({c.left + 5, c.top + 2 * pitch + 5});
    in.left = ui::kButtonPressed;
    input_frame(in);
    in = at({c.left + 5, c.top + 5 - 1});
    in.left = ui::kButtonHeld;
    input_frame(in);
    EXPECT_EQ(store().bag_scroll, 2);
    EXPECT_EQ(store().selected_target.kind(), kTargetNone);
}

TEST_F(StoreInput, TheWheelScrollsTheBagOnlyOverItsPanelAndWithinItsRows) {
    ASSERT_NO_FATAL_FAILURE(enter_store(false));
    ASSERT_NO_FATAL_FAILURE(own_store_set_up());
    st->inventory.bag_value = 2;  // 6 rows: the last full page starts at row 2
    const ui::UiRect bag = layout().bag_panel, left = layout().store_panel;
    wheel_at({left.left + 20, left.top + 100}, -120);
    EXPECT_EQ(store().bag_scroll, 0);
    wheel_at({bag.left + 20, bag.top + 100}, 120);
    EXPECT_EQ(store().bag_scroll, 0);
    for (int i = 0; i < 4; ++i) wheel_at({bag.left + 20, bag.top + 100}, -120);
    EXPECT_EQ(store().bag_scroll, 2);
    // A full bag stops at row 50, whatever the extra rows say.
    st->inventory.bag_value = 200;
    for (int i = 0; i < 60; ++i) wheel_at({bag.left + 20, bag.top + 100}, -120);
    EXPECT_EQ(store().bag_scroll, 46);
    click(layout().scroll_up);
    EXPECT_EQ(store().bag_scroll, 42);
}

TEST_F(StoreInput, TheBuyConfirmationSendsOnceAndClosesAtOnce) {
    ASSERT_NO_FATAL_FAILURE(enter_store(false));
    ASSERT_NO_FATAL_FAILURE(brisa_store());
    click(store_cell(1, 0));  // the sword
    ASSERT_EQ(store().confirm_dialog, kConfirmBuy);
    const StoreDialogRects d = store_confirm_dialog_rects(layout(), kInputW, kInputH);
    click(d.first_button);
    EXPECT_EQ(store().confirm_dialog, kNoConfirm);
    // Enter and a second click on the next frames find no dialog.
    key(platform::kKeyReturn);
    click(d.first_button);
    const auto sent = field_of(3605);
    ASSERT_EQ(sent.size(), 1u);
    const auto b = sm::read_buy_request(sent[0]);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->seller, kInputBrisa);
    EXPECT_EQ(b->x, 1);
    EXPECT_EQ(b->quantity, 1u);
}

TEST_F(StoreInput, TheBuyAmountTakesWhatTheGoldBuys) {
    ASSERT_NO_FATAL_FAILURE(enter_store(false));
    ASSERT_NO_FATAL_FAILURE(brisa_store());
    st->inventory.money = 450;  // three potions at 150
    click(store_cell(0, 0));
    ASSERT_EQ(store().confirm_dialog, kConfirmBuyAmount);
    input_frame(at({0, 0}));
    ASSERT_EQ(store().focused_field, kBuyAmountField);
    edit.characters = ui::to_chars("7x");
    key(platform::kKeyReturn);
    auto sent = field_of(3605);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sm::read_buy_request(sent[0])->quantity, 3u);
    // Too little gold for one: the notice, and nothing goes out.
    st->inventory.money = 100;
    click(store_cell(0, 0));
    input_frame(at({0, 0}));
    edit.characters = ui::to_chars("2");
    key(platform::kKeyReturn);
    EXPECT_EQ(field_of(3605).size(), 1u);
    const auto& notices = st->player_state.notices.on_screen;
    ASSERT_FALSE(notices.empty());
    EXPECT_EQ(notices.back().text, "Not enough gold.");
    EXPECT_TRUE(notices.back().alert);
}

TEST_F(StoreInput, TheOwnSignTakesTheClickButOpensNothing) {
    ASSERT_NO_FATAL_FAILURE(enter_store(false));
    {
        SignHitList::Lease hits = store().sign_hits.lease();
        hits->push_back({kInputBrisa, ui::xywh(100, 100, 80, 40)});
        hits->push_back({kOwn, ui::xywh(120, 110, 80, 40)});  // drawn last, over Brisa's
    }
    deliver({sm::seller_title(kInputBrisa, "Brisa's Bazaar")});
    // The sign list is redrawn each frame from the stores in view; hold it for the click.
    const auto refill = [&] {
        SignHitList::Lease hits = store().sign_hits.lease();
        hits->clear();
        hits->push_back({kInputBrisa, ui::xywh(100, 100, 80, 40)});
        hits->push_back({kOwn, ui::xywh(120, 110, 80, 40)});
    };
    refill();
    ui::FrameInput in = at({130, 120});
    in.left = ui::kButtonReleased;
    input_frame(in);
    EXPECT_EQ(store().view_mode, kViewNone);
    EXPECT_TRUE(store().visited_sellers.empty());
    EXPECT_TRUE(field_of(3607).empty());
    // Where only Brisa's sign lies, the click visits her.
    refill();
    in = at({105, 105});
    in.left = ui::kButtonReleased;
    input_frame(in);
    EXPECT_EQ(store().view_mode, kViewSeller);
    EXPECT_TRUE(store().visited_sellers.contains(kInputBrisa));
    EXPECT_EQ(field_of(3607).size(), 1u);
}

TEST_F(StoreInput, ALostConnectionClosesTheStoreScreensWithoutARequest) {
    ASSERT_NO_FATAL_FAILURE(enter_store(false));
    ASSERT_NO_FATAL_FAILURE(brisa_store());
    click(store_cell(0, 0));
    input_frame(at({0, 0}));
    ASSERT_EQ(store().focused_field, kBuyAmountField);
    const std::size_t sent_before = peer.received(test::PeerRole::field).size();
    peer.close(test::PeerRole::field);
    for (int i = 0; i < 20 && store().view_mode != kViewNone; ++i) input_frame(at({0, 0}));
    EXPECT_EQ(store().view_mode, kViewNone);
    EXPECT_EQ(store().confirm_dialog, kNoConfirm);
    EXPECT_EQ(store().focused_field, kNoField);
    EXPECT_FALSE(edit.active);
    EXPECT_EQ(peer.received(test::PeerRole::field).size(), sent_before);
}

TEST_F(StoreInput, TheOwnStoreByClicks) {
    ASSERT_NO_FATAL_FAILURE(enter_store(false));
    use_personal_store_permit(*st, store());
    input_frame(at({0, 0}));
    const StoreDialogRects title = store_title_dialog_rects(layout(), kInputW, kInputH);
    // A blank title changes nothing.
    edit.characters = ui::to_chars("   ");
    click(title.first_button);
    EXPECT_TRUE(store().title_dialog_open);
    EXPECT_TRUE(field_of(3593).empty());
    edit.characters = ui::to_chars("My Shop");
    click(title.first_button);
    auto sent = field_of(3593);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].size(), 109u);
    ASSERT_EQ(store().view_mode, kViewOwn);
    // The sword: the register dialog with the price focused; 1500 and OK.
    click(bag_cell(2, 0));
    ASSERT_TRUE(store().register_form);
    input_frame(at({0, 0}));
    ASSERT_EQ(store().focused_field, kPriceField);
    edit.characters = ui::to_chars("1500");
    click(store_register_dialog_rects(layout(), kInputW, kInputH).first_button);
    EXPECT_FALSE(store().register_form);
    sent = field_of(3595);
    ASSERT_EQ(sent.size(), 1u);
    const auto r = sm::read_register_request(sent[0]);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->price, 1500u);
    EXPECT_EQ(r->quantity, 1u);
    deliver({sm::register_result(1, 2, 0, 1500, 1, 0, 0)});
    ASSERT_EQ(store().own_listings.size(), 1u);
    // "Begin" opens it with the permit's cell; the answer leaves "End" alone.
    click(layout().begin_button);
    sent = field_of(3599);
    ASSERT_EQ(sent.size(), 1u);
    const auto open = sm::read_open_request(sent[0]);
    ASSERT_TRUE(open);
    EXPECT_EQ(open->x, 0);
    deliver({sm::open_result(1)});
    EXPECT_TRUE(store().own_open);
    // "End" asks first; Yes closes the store and the window.
    click(layout().end_button);
    ASSERT_EQ(store().confirm_dialog, kConfirmClose);
    EXPECT_TRUE(field_of(3602).empty());
    click(store_confirm_dialog_rects(layout(), kInputW, kInputH).first_button);
    EXPECT_EQ(field_of(3602).size(), 1u);
    EXPECT_EQ(store().view_mode, kViewNone);
    EXPECT_FALSE(store().own_open);
}

TEST_F(StoreInput, DyingWithTheOwnStoreOpenClosesItAndSaysSo) {
    ASSERT_NO_FATAL_FAILURE(enter_store(false));
    ASSERT_NO_FATAL_FAILURE(own_store_set_up());
    deliver({sm::register_result(1, 2, 0, 1500, 1, 0, 0), sm::open_result(1)});
    ASSERT_TRUE(store().own_open);
    game::mark_own_character_dead(*st, true);
    input_frame(at({0, 0}));
    EXPECT_EQ(store().view_mode, kViewNone);
    EXPECT_FALSE(store().own_open);
    EXPECT_EQ(field_of(3602).size(), 1u);
}

}  // namespace store_input_test
}  // namespace vanto::commerce
