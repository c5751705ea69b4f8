// The bag window's input pass: clicks, double clicks, swipes, dragging with
// its scrolling, the window keys, the sort button and the split dialog.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>

#include "bag_fixture.hpp"
#include "game/auto_potion.hpp"
#include "platform/key_codes.hpp"

namespace vanto::inven {
namespace invenui_input_test {

using namespace test;

constexpr std::uint8_t kKeyI = 0x17;

struct Pad : Bag {
    std::uint32_t w = 800, h = 600;
    bool touch = false;
    float dt = 0.0f;

    Pad() { ui().inventory_open = true; }
    InventoryLayout layout() const { return compute_inventory_layout(w, h, state->settings.touch_layout); }
    // The centre of a shown grid cell.
    ui::UiPoint cell(std::uint16_t col, std::uint16_t row) const {
        const InventoryLayout l = layout();
        const float c = 286.0f * l.scale / 6.0f;
        return {l.inventory_rect.left + 12.0f * l.scale + (col + 0.5f) * c,
                l.inventory_rect.top + 82.0f * l.scale + (static_cast<float>(row) - static_cast<float>(window.ui.scroll_row) + 0.5f) * c};
    }
    ui::FrameInput input(ui::UiPoint p, std::uint8_t left) const {
        ui::FrameInput in;
        in.cursor = {static_cast<std::int32_t>(std::lround(p.x)), static_cast<std::int32_t>(std::lround(p.y))};
        in.left = left;
        in.frame_time = dt;
        if (touch && left != ui::kButtonUp) {
            in.touches[0].active = true;
            in.touches[0].x = in.cursor[0];
            in.touches[0].y = in.cursor[1];
        }
        return in;
    }
    bool frame(const ui::FrameInput& in) { return update_inventory_window(window, *state, session, in, w, h); }
    bool press(ui::UiPoint p) { return frame(input(p, ui::kButtonPressed)); }
    bool hold(ui::UiPoint p) { return frame(input(p, ui::kButtonHeld)); }
    bool release(ui::UiPoint p) { return frame(input(p, ui::kButtonReleased)); }
    bool idle(ui::UiPoint p = {0, 0}) { return frame(input(p, ui::kButtonUp)); }
    bool click(ui::UiPoint p) {
        press(p);
        return release(p);
    }
    bool key(std::uint8_t code, std::uint8_t state_bits = ui::kKeyPressed) {
        ui::FrameInput in = input({0, 0}, ui::kButtonUp);
        in.keys[code] = state_bits;
        return frame(in);
    }
    // The detail panel's action button k of n.
    ui::UiPoint action(std::size_t k, std::size_t n) const {
        const ui::UiRect& d = layout().detail_rect;
        const float p = (d.width - 16.0f) / static_cast<float>(n);
        return {d.left + 8.0f + static_cast<float>(k) * p + p / 2.0f, d.bottom - 30.0f};
    }
    ui::UiPoint sort_button() const {
        const ui::UiRect& i = layout().inventory_rect;
        return {i.left + 60.0f, i.bottom - 30.0f};
    }
};

TEST(InventoryPanelInput, TwoClicksWithinTheDoubleClickTimeUseTheItem) {
    for (const float gap : {0.3f, 0.4f}) {
        Pad p;
        p.go_online();
        p.put_in_bag(kPotion, 1, 0, 5);
        p.click(p.cell(1, 0));
        EXPECT_EQ(p.ui().selection_kind, 0);
        p.dt = gap;
        p.idle(p.cell(1, 0));
        p.dt = 0;
        p.click(p.cell(1, 0));
        const auto uses = p.sent();
        EXPECT_EQ(Bag::types(uses), gap < 0.35f ? std::vector<std::uint32_t>{3292} : std::vector<std::uint32_t>{})
            << gap;
    }
}

TEST(InventoryPanelInput, ATouchSwipeScrollsAndATapSelects) {
    struct Case {
        float move;
        bool selects;
        std::uint64_t row;
    } cases[] = {{8.0f, true, 0}, {-60.0f, false, 1}};
    for (const Case& c : cases) {
        Pad p;
        p.touch = true;
        p.state->inventory.bag_value = 20;  // 24 rows
        p.put_in_bag(kStone, 2, 3);
        const ui::UiPoint at = p.cell(2, 3);
        p.press(at);
        p.hold({at.x, at.y + c.move});
        p.release({at.x, at.y + c.move});
        EXPECT_EQ(p.ui().selection_kind == 0, c.selects) << c.move;
        EXPECT_EQ(p.ui().scroll_row, c.row) << c.move;
    }
}

TEST(InventoryPanelInput, AnEmptyCellTakesTheHeldItemOnlyInTheWholeGrid) {
    Pad p;
    p.go_online();
    p.wear(kHoldEntry, kStone);
    p.put_in_bag(kPotion, 0, 0, 2);
    p.ui().category = 5;
    p.click(p.cell(3, 0));  // the consumables list has one entry
    EXPECT_TRUE(p.sent().empty());
    p.ui().category = 0;
    p.click(p.cell(4, 2));
    const auto m = p.sent();
    ASSERT_EQ(Bag::types(m), (std::vector<std::uint32_t>{3200}));
    EXPECT_EQ(net::get_u16(m[0], 8), 4);
    EXPECT_EQ(net::get_u16(m[0], 10), 2);
}

TEST(InventoryPanelInput, DisabledButtons) {
    Pad p;
    p.put_in_bag(kStone, 0, 0);
    p.click(p.cell(0, 0));
    p.click(p.action(0, 6));  // Equip, disabled: not wearable
    EXPECT_EQ(p.last_notice(), "Bound Stone can not be worn");
    p.state->player_state.notices.history.clear();
    p.put_in_bag(kPotion, 1, 0, 1);
    p.click(p.cell(1, 0));
    p.click(p.action(0, 6));  // Split of a stack of one
    EXPECT_EQ(p.ui().split_press, kSplitClosed);
    EXPECT_TRUE(p.state->player_state.notices.history.empty());
}

TEST(InventoryPanelInput, SortRequestsAndRefusals) {
    Pad online;
    online.go_online();
    online.put_in_bag(kPotion, 0, 0, 2);
    online.ui().category = 5;
    online.ui().status_message = "Your inventory is empty";
    online.click(online.sort_button());
    online.clock.set(online.clock.now() + std::chrono::milliseconds(4900));
    online.click(online.sort_button());
    const auto m = online.sent();
    ASSERT_EQ(Bag::types(m), (std::vector<std::uint32_t>{4771}));
    EXPECT_EQ(m[0].size(), 1208u);
    EXPECT_EQ(online.ui().category, 0);
    EXPECT_TRUE(online.ui().status_message.empty());

    struct Case {
        bool connected, holding, empty;
        std::string_view status;
    } cases[] = {{false, false, false, "Can't arrange the bag right now"},
                 {true, true, false, "Finish the current action before sorting"},
                 {true, false, true, "Your inventory is empty"}};
    for (const Case& c : cases) {
        Pad p;
        if (c.connected) p.go_online();
        if (!c.empty) p.put_in_bag(kPotion, 0, 0, 2);
        if (c.holding) p.wear(kHoldEntry, kStone);
        p.click(p.sort_button());
        EXPECT_EQ(p.ui().status_message, c.status);
        if (c.connected) EXPECT_TRUE(p.sent().empty()) << c.status;
    }
}

TEST(InventoryWindowInput, APointerPressBecomesADragAfterSixPixels) {
    for (const float moved : {6.0f, 7.0f}) {
        Pad p;
        p.put_in_bag(kStone, 1, 1);
        const ui::UiPoint at = p.cell(1, 1);
        p.press(at);
        EXPECT_EQ(p.ui().selection_kind, 0);
        p.hold({at.x + moved, at.y});
        EXPECT_EQ(p.ui().held_state, moved > 6.0f ? kDragging : kNothingHeld) << moved;
        EXPECT_EQ(p.ui().selection_kind, moved > 6.0f ? kNothingSelected : 0) << moved;
    }
}

TEST(InventoryWindowInput, ATouchHoldStartsTheDragAtThirtyEightHundredths) {
    struct Case {
        float held;
        float moved;
        std::uint8_t state;
    } cases[] = {{0.37f, 0, kNothingHeld}, {0.38f, 0, kDragging}, {0.5f, 11.0f, kNothingHeld}};
    for (const Case& c : cases) {
        Pad p;
        p.touch = true;
        p.put_in_bag(kStone, 1, 1);
        const ui::UiPoint at = p.cell(1, 1);
        p.press(at);
        if (c.moved > 0) p.hold({at.x, at.y + c.moved});
        p.dt = c.held;
        p.hold({at.x, at.y + c.moved});
        EXPECT_EQ(p.ui().held_state, c.state) << c.held;
    }
}

TEST(InventoryWindowInput, LettingGoElsewhereSendsNothingAndOnACellMoves) {
    Pad p;
    p.go_online();
    p.put_in_bag(kPotion, 1, 1, 3);
    const auto drag_to = [&](ui::UiPoint to) {
        const ui::UiPoint at = p.cell(1, 1);
        p.press(at);
        p.hold({at.x + 20, at.y});
        EXPECT_EQ(p.ui().held_state, kDragging);
        p.hold(to);
        p.release(to);
        EXPECT_EQ(p.ui().held_state, kNothingHeld);
        p.dt = 0.5f;  // the next press is no double click
        p.idle();
        p.dt = 0;
    };
    drag_to(p.cell(1, 1));  // the source cell
    drag_to({100, 300});     // outside the grid
    EXPECT_TRUE(p.sent().empty());
    drag_to(p.cell(4, 2));
    const auto m = p.sent();
    ASSERT_EQ(Bag::types(m), (std::vector<std::uint32_t>{3195, 3200}));
    EXPECT_EQ(net::get_u16(m[0], 8), 1);
    EXPECT_EQ(net::get_u16(m[1], 8), 4);
    EXPECT_EQ(net::get_u16(m[1], 10), 2);
}

TEST(InventoryWindowInput, DraggingIntoTheBandsScrollsTheGrid) {
    Pad p;
    p.state->inventory.bag_value = 16;  // 20 rows, 9 shown: last page at row 11
    p.ui().scroll_row = 2;
    p.put_in_bag(kStone, 1, 6);
    const ui::UiPoint at = p.cell(1, 6);
    p.press(at);
    p.hold({at.x + 20, at.y});
    ASSERT_EQ(p.ui().held_state, kDragging);
    const ui::UiPoint top{at.x, 85.0f};
    p.dt = 0.05f;
    p.hold(top);  // the timer starts at 0.16: the first step waits
    EXPECT_EQ(p.ui().scroll_row, 2u);
    p.hold(top);
    p.hold(top);
    EXPECT_EQ(p.ui().scroll_row, 2u);
    p.hold(top);  // 0.2 s in
    EXPECT_EQ(p.ui().scroll_row, 1u);
    for (int i = 0; i < 20; ++i) p.hold(top);
    EXPECT_EQ(p.ui().scroll_row, 0u);
    p.hold(at);  // out of the band
    const float bottom = 82.0f + (600.0f - 140.0f) - 5.0f;
    p.hold({at.x, bottom});  // entered again: one row at once
    EXPECT_EQ(p.ui().scroll_row, 1u);
    for (int i = 0; i < 100; ++i) p.hold({at.x, bottom});
    EXPECT_EQ(p.ui().scroll_row, 11u);
}

TEST(InventoryWindowInput, EscapeEndsCarryingThenTheSelectionThenTheWindows) {
    Pad p;
    p.ui().character_open = true;
    p.put_in_bag(kStone, 1, 1);
    p.put_in_bag(kPotion, 2, 1, 3);
    p.click(p.cell(2, 1));
    p.ui().held_state = kMoveMode;
    p.ui().held_x = p.ui().held_y = 1;
    EXPECT_TRUE(p.key(platform::kKeyEscape));
    EXPECT_EQ(p.ui().held_state, kNothingHeld);
    EXPECT_EQ(p.ui().selection_kind, 0);
    p.key(platform::kKeyEscape);
    EXPECT_EQ(p.ui().selection_kind, kNothingSelected);
    EXPECT_TRUE(p.ui().inventory_open);
    p.key(platform::kKeyEscape);
    EXPECT_FALSE(p.ui().inventory_open);
    EXPECT_FALSE(p.ui().character_open);
}

TEST(InventoryWindowInput, TheIKeyKeepsTheCharacterWindowOnlyWhereBothStandSideBySide) {
    struct Case {
        std::uint32_t w, h;
        bool touch, character_stays;
    } cases[] = {{1280, 720, false, true}, {1280, 720, true, false}, {600, 900, false, false}};
    for (const Case& c : cases) {
        Pad p;
        p.w = c.w;
        p.h = c.h;
        p.state->settings.touch_layout = c.touch;
        p.ui().inventory_open = false;
        p.ui().character_open = true;
        p.key(kKeyI);
        EXPECT_TRUE(p.ui().inventory_open);
        EXPECT_EQ(p.ui().character_open, c.character_stays) << c.w << " " << c.touch;
    }
}

struct Split : Pad {
    struct Recorder final : SplitStackDialog {
        int submits = 0;
        std::string amount;
        void draw(ui::UiDrawList&, const InventoryUiState&, const game::GameState&, ui::FontCell&, std::uint32_t,
                  std::uint32_t) override {}
        void submit(InventoryUiState& ui, game::GameState&, net::NetSession&) override {
            ++submits;
            amount = ui.split_amount_text;
        }
    } recorder;
    Split() {
        w = 1280;
        h = 720;
        state->services.offer<SplitStackDialog>(&recorder, "test");
        put_in_bag(kPotion, 0, 0, 7);
        open_split_dialog(ui(), *state, 0, 0);
    }
};

TEST(SplitDialogInput, AKeypadClickTypesAndEnterSubmits) {
    Split s;
    ASSERT_EQ(s.ui().split_amount_text, "3");
    s.click({800, 320});  // the keypad's 5 replaces the preset
    EXPECT_EQ(s.ui().split_amount_text, "5");
    for (int i = 0; i < 6; ++i) s.key(0x03);  // main-row 2
    EXPECT_EQ(s.ui().split_amount_text, "52222");
    s.key(platform::kKeyReturn);
    EXPECT_EQ(s.recorder.submits, 1);
    EXPECT_EQ(s.recorder.amount, "52222");
}

TEST(SplitDialogInput, HalfAndMax) {
    struct Case {
        std::uint16_t count;
        std::uint16_t max_stack;
        bool gone;
        std::string half, most;
    } cases[] = {{7, 20, false, "3", "6"}, {2, 20, false, "1", "1"}, {7, 5, false, "3", "5"}, {7, 20, true, "0", "0"}};
    for (const Case& c : cases) {
        Split s;
        s.state->inventory.bag.front().count = c.count;
        rules::ItemData potion = *s.logic.items.find(kPotion);
        potion.max_stack = c.max_stack;
        s.logic.items.insert(kPotion, potion);
        s.publish();
        if (c.gone) s.state->inventory.bag.clear();
        // Half and Max sit on the quick row.
        const float mx = (1280.0f - 660.0f) / 2.0f, y0 = 58.0f + (720.0f - 336.0f) / 2.0f, qb = 290.0f / 3.0f;
        s.click({mx + 16 + (qb + 6) + qb / 2, y0 + 140});
        EXPECT_EQ(s.ui().split_amount_text, c.half) << c.count << "/" << c.max_stack;
        s.click({mx + 16 + 2 * (qb + 6) + qb / 2, y0 + 140});
        EXPECT_EQ(s.ui().split_amount_text, c.most) << c.count << "/" << c.max_stack;
        s.key(0x04);  // the next digit replaces it
        EXPECT_EQ(s.ui().split_amount_text, "3");
    }
}

TEST(SplitDialogInput, APendingRequestWaitsEightSeconds) {
    Split s;
    const auto sent = s.clock.now();
    s.ui().split_sent_at = sent;
    s.clock.set(sent + std::chrono::seconds(8));
    s.key(0x04);
    EXPECT_EQ(s.ui().split_amount_text, "3");
    EXPECT_TRUE(s.ui().split_message.empty());
    s.clock.set(sent + std::chrono::milliseconds(8001));
    s.idle();
    EXPECT_EQ(s.ui().split_message, "No confirmation received. Check the stack, then try again.");
    EXPECT_FALSE(s.ui().split_sent_at);
    s.key(platform::kKeyEscape, ui::kKeyReleased);
    EXPECT_EQ(s.ui().split_press, kSplitClosed);
}

}  // namespace invenui_input_test
}  // namespace vanto::inven

namespace vanto::inven {
namespace invenui_input_test {

TEST(InventoryWindowInput, TheDraggedItemIsTheOneTheShortcutKeysHold) {
    Pad p;
    game::Shortcuts shortcuts;
    p.state->services.offer<game::Shortcuts>(&shortcuts, "test");
    p.put_in_bag(kPotion, 1, 1, 3);
    const ui::UiPoint at = p.cell(1, 1);
    p.press(at);
    p.hold({at.x + 20, at.y});
    ASSERT_EQ(p.ui().held_state, kDragging);
    EXPECT_TRUE(shortcuts.held.held);
    EXPECT_EQ(shortcuts.held.column, 1);
    EXPECT_EQ(shortcuts.held.item_id, kPotion);
    p.release({at.x + 20, at.y});
    EXPECT_FALSE(shortcuts.held.held);
}

}  // namespace invenui_input_test
}  // namespace vanto::inven
