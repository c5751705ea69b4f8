// The bag window through the program's own road: I and the game menu's "Bag"
// open it, a click on the sword shows its detail panel and Equip asks the
// server to put it on, a potion dragged onto an empty cell moves through the
// hold slot, and Sort asks for the bag to be arranged.
#include <gtest/gtest.h>

#include <SDL2/SDL_scancode.h>

#include <algorithm>
#include <string>
#include <vector>

#include "client/frame_road.hpp"
#include "hud/hud_panels.hpp"
#include "inven/inven.hpp"
#include "net/item_wire.hpp"
#include "net/wire.hpp"
#include "sample/sample_game.hpp"
#include "support/draw_lists.hpp"
#include "support/item_messages.hpp"
#include "ui/input_gate.hpp"

namespace vanto::client {
namespace bag_road_test {

constexpr std::uint32_t kSword = 0x00000001;  // the sample's short sword
constexpr std::uint32_t kTonic = 0x00030002;  // piles to 20
constexpr std::uint32_t kTempestBlade = 0x00000030;  // the sample item whose tooltip shows every section

class BagRoad : public FrameRoad {
protected:
    // The join's lists with a bag of the sword at (0, 1), two tonic stacks
    // (15 at (3, 0), 10 at (4, 0)) and the Tempest Blade at (1, 1).
    struct BagEntry {
        std::uint32_t id;
        std::uint16_t count, x, y;
    };
    void enter_with_the_bag(std::uint32_t w = 1280, std::uint32_t h = 720, bool touch = false) {
        enter_with({{kSword, 1, 0, 1}, {kTonic, 15, 3, 0}, {kTonic, 10, 4, 0}, {kTempestBlade, 1, 1, 1}}, w, h, touch);
    }
    void enter_with(const std::vector<BagEntry>& bag, std::uint32_t w = 1280, std::uint32_t h = 720, bool touch = false) {
        std::vector<test::PeerBytes> parts;
        for (test::PeerBytes& p : test::LoopbackPeer::every_join_list())
            if (net::get_u32(p, 8) != 2) parts.push_back(std::move(p));
        test::PeerMessage items(1035, 16 + 80 * std::size(bag));
        items.u32(8, 2).u32(12, static_cast<std::uint32_t>(std::size(bag)));
        for (std::size_t i = 0; i < std::size(bag); ++i) {
            const std::size_t at = 16 + 80 * i;
            items.u32(at, bag[i].id).u32(at + 4, 0xFFFFFFFFu).u16(at + 32, bag[i].count);
            items.u16(at + 72, bag[i].x).u16(at + 74, bag[i].y);
        }
        parts.push_back(items);
        peer.script.join_parts = parts;
        ASSERT_NO_FATAL_FAILURE(enter_game_drawn(touch, w, h));
        ASSERT_EQ(state().inventory.bag.size(), bag.size());
    }
    void enter_with_the_bag_touch() { enter_with_the_bag(1280, 720, true); }
    inven::InventoryUiState& bag() { return state().services.find<inven::InventoryWindow>()->ui; }
    std::uint32_t W() const { return interface_size()[0]; }
    std::uint32_t H() const { return interface_size()[1]; }
    inven::InventoryLayout layout() { return inven::compute_inventory_layout(W(), H(), state().settings.touch_layout); }
    std::array<float, 2> cell(std::uint16_t x, std::uint16_t y) {
        const inven::InventoryLayout l = layout();
        const float c = 286.0f * l.scale / 6.0f;
        return {l.inventory_rect.left + 12.0f * l.scale + (x + 0.5f) * c, l.inventory_rect.top + 82.0f * l.scale + (y + 0.5f) * c};
    }
    std::vector<test::PeerBytes> field_of(std::uint32_t type) { return peer.received_of(test::PeerRole::field, type); }
    // Opens the bag, selects the stack at the cell and presses Split on the action row.
    void open_split_at(std::uint16_t x, std::uint16_t y) {
        key(SDL_SCANCODE_I);
        redraw();
        const auto at = cell(x, y);
        click_at(at[0], at[1]);
        const std::vector<inven::ItemAction> actions = inven::list_item_actions(bag(), state());
        const auto split = std::ranges::find_if(actions, [](const inven::ItemAction& a) {
            return a.kind == inven::ItemActionKind::split;
        });
        ASSERT_NE(split, actions.end());
        const ui::UiRect d = layout().detail_rect;
        const float p = (d.width - 16.0f) / static_cast<float>(actions.size());
        click_at(d.left + 8.0f + p * (static_cast<float>(split - actions.begin()) + 0.5f), d.bottom - 30.0f);
        ASSERT_NE(bag().split_press, inven::kSplitClosed);
    }
};

TEST_F(BagRoad, ISwordEquipDragAndSort) {
    ASSERT_NO_FATAL_FAILURE(enter_with_the_bag());
    EXPECT_FALSE(test::has_text(list(), "Array"));
    key(SDL_SCANCODE_I);
    redraw();
    ASSERT_TRUE(bag().inventory_open);
    EXPECT_TRUE(test::has_text(list(), "Array"));
    EXPECT_TRUE(test::has_text(list(), "4 / 24"));

    // The sword: its detail panel with the action row.
    const auto sword = cell(0, 1);
    click_at(sword[0], sword[1]);
    ASSERT_EQ(bag().selection_kind, 0);
    EXPECT_EQ(bag().selected_y, 1);
    EXPECT_TRUE(test::has_text(list(), "ITEM DETAILS"));
    EXPECT_TRUE(test::has_text(list(), "Equip"));
    const std::vector<inven::ItemAction> actions = inven::list_item_actions(bag(), state());
    ASSERT_FALSE(actions.empty());
    ASSERT_EQ(actions.front(), (inven::ItemAction{inven::ItemActionKind::equip, true}));
    const ui::UiRect d = layout().detail_rect;
    const float p = (d.width - 16.0f) / static_cast<float>(actions.size());
    click_at(d.left + 8.0f + p / 2.0f, d.bottom - 30.0f);
    ASSERT_TRUE(redraw_until([&] { return !field_of(net::kEquipRequestType).empty(); }));
    const auto equip = field_of(net::kEquipRequestType);
    ASSERT_EQ(equip.size(), 1u);
    EXPECT_EQ(equip[0].size(), 16u);
    EXPECT_EQ(net::get_u16(equip[0], 8), 0);
    EXPECT_EQ(net::get_u16(equip[0], 10), 1);
    EXPECT_EQ(net::get_u32(equip[0], 12), 5u);  // the right hand

    // Close the detail panel (Escape), wait past the double click, drag a tonic onto an empty cell.
    key(SDL_SCANCODE_ESCAPE);
    redraw();
    ASSERT_EQ(bag().selection_kind, inven::kNothingSelected);
    ASSERT_TRUE(bag().inventory_open);
    const auto from = cell(3, 0), to = cell(5, 2);
    move_to(from[0], from[1]);
    button(platform::ElementState::pressed);
    move_to(from[0] + 10, from[1] + 10);
    ASSERT_EQ(bag().held_state, inven::kDragging);
    // While the item is carried the world takes no click, also off the window.
    const ui::InputGate& gate = stage_frame()->frame().gate();
    const float off_x = 4.0f, off_y = static_cast<float>(H()) - 4.0f;
    EXPECT_TRUE(gate.is_open(ui::GateEntry::held_item));
    EXPECT_TRUE(ui::is_world_input_blocked(gate, off_x, off_y, W(), H()));
    move_to(to[0], to[1]);
    EXPECT_TRUE(test::find_image(list(), "item_icon_sample.png"));
    button(platform::ElementState::released);
    EXPECT_FALSE(gate.is_open(ui::GateEntry::held_item));
    EXPECT_FALSE(ui::is_world_input_blocked(gate, off_x, off_y, W(), H()));
    ASSERT_TRUE(redraw_until([&] { return !field_of(net::kPlaceHeldType).empty(); }));
    const auto field = peer.received(test::PeerRole::field);
    std::vector<std::uint32_t> moves;
    for (const auto& m : field)
        if (net::get_u32(m, 4) == net::kHoldBagCellType || net::get_u32(m, 4) == net::kPlaceHeldType)
            moves.push_back(net::get_u32(m, 4));
    EXPECT_EQ(moves, (std::vector<std::uint32_t>{3195, 3200}));
    const auto place = field_of(net::kPlaceHeldType);
    EXPECT_EQ(net::get_u16(place[0], 8), 5);
    EXPECT_EQ(net::get_u16(place[0], 10), 2);
    EXPECT_EQ(net::get_u16(field_of(net::kHoldBagCellType)[0], 8), 3);

    // Sort.
    const ui::UiRect i = layout().inventory_rect;
    click_at(i.left + 60.0f * layout().scale, i.bottom - 30.0f * layout().scale);
    ASSERT_TRUE(redraw_until([&] { return !field_of(net::kInventorySortType).empty(); }));
    EXPECT_EQ(field_of(net::kInventorySortType)[0].size(), 1208u);
}

// Split on the tonic stack's action row opens the split dialog; Enter sends
// one 28-byte request for the quantity the dialog opened with, the button
// waits, and the server's yes (6007, result 1) closes the dialog with
// "Stack split".
TEST_F(BagRoad, SplitOnTheActionRowSendsTheRequestAndTheAnswerClosesIt) {
    ASSERT_NO_FATAL_FAILURE(enter_with({{kTonic, 15, 3, 0}}));
    key(SDL_SCANCODE_I);
    redraw();
    const auto tonic = cell(3, 0);
    click_at(tonic[0], tonic[1]);
    const std::vector<inven::ItemAction> actions = inven::list_item_actions(bag(), state());
    const auto split = std::ranges::find_if(actions, [](const inven::ItemAction& a) {
        return a.kind == inven::ItemActionKind::split;
    });
    ASSERT_NE(split, actions.end());
    ASSERT_TRUE(split->enabled);
    const ui::UiRect d = layout().detail_rect;
    const float p = (d.width - 16.0f) / static_cast<float>(actions.size());
    click_at(d.left + 8.0f + p * (static_cast<float>(split - actions.begin()) + 0.5f), d.bottom - 30.0f);
    ASSERT_NE(bag().split_press, inven::kSplitClosed);
    const std::string opened = bag().split_amount_text;
    ASSERT_FALSE(opened.empty());
    key(SDL_SCANCODE_RETURN);
    ASSERT_TRUE(redraw_until([&] { return !field_of(net::kSplitStackType).empty(); }));
    const auto ask = field_of(net::kSplitStackType);
    ASSERT_EQ(ask.size(), 1u);
    ASSERT_EQ(ask[0].size(), 28u);
    EXPECT_EQ(net::get_u16(ask[0], 8), 3);
    EXPECT_EQ(net::get_u16(ask[0], 10), 0);
    EXPECT_EQ(std::to_string(net::get_u16(ask[0], 12)), opened);
    EXPECT_EQ(net::get_u32(ask[0], 14), kTonic);
    EXPECT_EQ(net::get_u16(ask[0], 26), 15);
    EXPECT_TRUE(test::has_text(list(), "Waiting\xE2\x80\xA6"));
    const test::item::Split sent{3, 0, net::get_u16(ask[0], 12), kTonic, net::get_u64(ask[0], 18), 15};
    peer.send(test::PeerRole::field, test::item::split_result(sent, 1));
    ASSERT_TRUE(redraw_until([&] { return bag().split_press == inven::kSplitClosed; }));
    EXPECT_TRUE(std::ranges::any_of(state().player_state.notices.history,
                                    [](const auto& n) { return n.text == "Stack split"; }));
    EXPECT_EQ(field_of(net::kSplitStackType).size(), 1u);
}

// A click on the blade puts its tooltip in the detail panel: the title, the
// requirement lines and the add-on rows (label and value), each inside the
// panel.
TEST_F(BagRoad, AClickedItemsTooltipIsDrawnInTheDetailPanel) {
    ASSERT_NO_FATAL_FAILURE(enter_with_the_bag());
    key(SDL_SCANCODE_I);
    redraw();
    const auto blade = cell(1, 1);
    click_at(blade[0], blade[1]);
    ASSERT_EQ(bag().selection_kind, 0);
    ASSERT_EQ(bag().selected_x, 1);
    redraw();
    const ui::UiRect d = layout().detail_rect;
    const float s = scale();
    std::vector<std::string> in_panel;
    for (const ui::UiDrawCmd& c : list())
        if (const auto* t = std::get_if<ui::TextCmd>(&c);
            t && t->x / s >= d.left && t->x / s <= d.right && t->y / s >= d.top && t->y / s <= d.bottom)
            in_panel.emplace_back(t->text);
    std::string seen;
    for (const std::string& t : in_panel) seen += t + " | ";
    for (const std::string_view text : {"Tempest Blade", "All classes", "Level 1~60", "Defense", "+12"})
        EXPECT_TRUE(std::ranges::find(in_panel, text) != in_panel.end()) << text << " among " << seen;
}

// The Tempest Blade's school mask is 0: no school restriction, as its
// tooltip reads ("All schools" in the default colour). A double click is no
// longer refused for the school. (Its Pow 12 still refuses it: no feature
// offers the own stat totals yet, so every stat reads 0.)
TEST_F(BagRoad, TheTempestBladeWithSchoolMaskZeroIsWornByADoubleClick) {
    ASSERT_NO_FATAL_FAILURE(enter_with_the_bag());
    const rules::ItemData* blade = rules::find_item_data(state().logic->items, kTempestBlade);
    ASSERT_NE(blade, nullptr);
    ASSERT_EQ(blade->school_mask, 0u);
    EXPECT_NE(inven::check_item_usable(state(), *blade).value_or(""), "your campus can not use this item");
    key(SDL_SCANCODE_I);
    redraw();
    const auto at = cell(1, 1);
    click_at(at[0], at[1]);
    ASSERT_EQ(bag().selected_x, 1);
    redraw();
    EXPECT_TRUE(test::has_text(list(), "All schools"));
    const std::size_t notices = state().player_state.notices.history.size();
    click_at(at[0], at[1]);
    // Usable by the character's own numbers, the double click asks to wear it.
    ASSERT_TRUE(redraw_until([&] { return !field_of(net::kEquipRequestType).empty(); }));
    for (std::size_t i = notices; i < state().player_state.notices.history.size(); ++i)
        EXPECT_NE(state().player_state.notices.history[i].text, "your campus can not use this item");
}

// The sample's weapons are gear and its arrows ammunition: Equip puts the
// short sword (which every class wears) in the right hand, where the arrows'
// slot is the left.
TEST_F(BagRoad, WeaponsGoToTheRightHandAndArrowsToTheLeft) {
    ASSERT_NO_FATAL_FAILURE(enter_with({{kSword, 1, 0, 0}, {sample::kSampleArrows, 50, 1, 0}}));
    key(SDL_SCANCODE_I);
    redraw();
    const auto equip = [&](std::uint16_t x) {
        const auto at = cell(x, 0);
        click_at(at[0], at[1]);
        ASSERT_EQ(bag().selection_kind, 0);
        const std::vector<inven::ItemAction> actions = inven::list_item_actions(bag(), state());
        ASSERT_FALSE(actions.empty());
        ASSERT_EQ(actions.front(), (inven::ItemAction{inven::ItemActionKind::equip, true}));
        const ui::UiRect d = layout().detail_rect;
        const float p = (d.width - 16.0f) / static_cast<float>(actions.size());
        click_at(d.left + 8.0f + p / 2.0f, d.bottom - 30.0f);
    };
    ASSERT_NO_FATAL_FAILURE(equip(0));
    ASSERT_TRUE(redraw_until([&] { return !field_of(net::kEquipRequestType).empty(); }));
    const auto blade = field_of(net::kEquipRequestType);
    ASSERT_EQ(blade.size(), 1u);
    EXPECT_EQ(net::get_u32(blade[0], 12), 5u);  // the right hand

    // The arrows are ammunition, worn in the left hand.
    const auto arrows = cell(1, 0);
    click_at(arrows[0], arrows[1]);
    ASSERT_EQ(bag().selected_x, 1);
    const inven::SlotCategory slot = inven::item_slot_category(
        *rules::find_item_data(state().logic->items, sample::kSampleArrows), state().inventory.equip_slots);
    EXPECT_TRUE(slot.wearable);
    EXPECT_EQ(slot.slot, 6u);
}

TEST_F(BagRoad, TheGameMenusBagEntryOpensTheBagAndItsCloseButtonShutsIt) {
    ASSERT_NO_FATAL_FAILURE(enter_with_the_bag());
    const hud::GameMenuState& menu = stage_frame()->find<hud::GameMenu>()->state();
    click(hud::menu_button_rect(stage_frame()->hud_view(), W(), H()));
    ASSERT_TRUE(menu.open);
    std::size_t bag_cell = 0;
    for (std::size_t c = 0; c < hud::kMenuEntryCount; ++c)
        if (hud::kMenuEntries[c].label == "Bag") bag_cell = c;
    click(hud::menu_cell_rect(W(), H(), bag_cell, menu.scroll));
    redraw();
    ASSERT_TRUE(bag().inventory_open);
    EXPECT_TRUE(test::has_text(list(), "Array"));
    const inven::InventoryLayout l = layout();
    click_at(l.inventory_rect.right - 25.0f * l.scale, l.inventory_rect.top + 25.0f * l.scale);
    EXPECT_FALSE(bag().inventory_open);
}

}  // namespace bag_road_test
}  // namespace vanto::client

namespace vanto::client {
namespace bag_road_test {

// ---- Pictures of the bag window on the sample client ----

class BagPicture : public BagRoad {};

TEST_F(BagPicture, Pointer1280x720WithTheSwordSelected) {
    ASSERT_NO_FATAL_FAILURE(enter_with_the_bag(1280, 720));
    key(SDL_SCANCODE_I);
    const auto sword = cell(0, 1);
    click_at(sword[0], sword[1]);
    ASSERT_EQ(bag().selection_kind, 0);
    move_to(sword[0], sword[1] + 60.0f);  // off the cells: no hover mark
    ASSERT_NO_FATAL_FAILURE(expect_frame_picture("bag_sword_selected_1280x720.png"));
}

TEST_F(BagPicture, Narrow600x900DetailPage) {
    // The lobby's pages stand landscape: the game is entered there and the
    // window turned upright after.
    ASSERT_NO_FATAL_FAILURE(enter_with_the_bag(1280, 720));
    send(platform::event::Resized{600, 900});
    redraw();
    ASSERT_EQ(W(), 600u);
    key(SDL_SCANCODE_I);
    ASSERT_TRUE(layout().narrow);
    const auto tonic = cell(3, 0);
    click_at(tonic[0], tonic[1]);
    ASSERT_EQ(bag().selection_kind, 0);
    EXPECT_FALSE(test::has_text(list(), "Array"));  // the detail page stands in the grid's place
    ASSERT_NO_FATAL_FAILURE(expect_frame_picture("bag_narrow_detail_600x900.png"));
}

// The split dialog wide, the keypad beside the quantity, with a typed
// quantity; and narrow, the keypad below, while its request waits.
TEST_F(BagPicture, SplitDialogWide1024x768) {
    ASSERT_NO_FATAL_FAILURE(enter_with({{kTonic, 15, 3, 0}}, 1024, 768));
    ASSERT_NO_FATAL_FAILURE(open_split_at(3, 0));
    key(SDL_SCANCODE_4);  // the first digit replaces the opening quantity
    redraw();
    ASSERT_EQ(bag().split_amount_text, "4");
    EXPECT_TRUE(test::has_text(list(), "Keep 11  +  New 4  =  15"));
    ASSERT_NO_FATAL_FAILURE(expect_frame_picture("split_dialog_wide_1024x768.png"));
}

TEST_F(BagPicture, SplitDialogNarrowWaiting640x480) {
    ASSERT_NO_FATAL_FAILURE(enter_with({{kTonic, 15, 3, 0}}, 1280, 720));
    send(platform::event::Resized{640, 480});
    redraw();
    ASSERT_EQ(W(), 640u);
    ASSERT_NO_FATAL_FAILURE(open_split_at(3, 0));
    key(SDL_SCANCODE_RETURN);
    ASSERT_TRUE(redraw_until([&] { return !field_of(net::kSplitStackType).empty(); }));
    EXPECT_TRUE(test::has_text(list(), "Waiting\xE2\x80\xA6"));
    ASSERT_NO_FATAL_FAILURE(expect_frame_picture("split_dialog_narrow_waiting_640x480.png"));
}

// On a screen too low for the narrow dialog its rows shrink into it: every
// key and button is drawn inside the screen, and a click where Cancel is
// drawn closes the dialog.
TEST_F(BagRoad, TheNarrowSplitDialogFitsALowScreenAndItsCancelIsClickable) {
    ASSERT_NO_FATAL_FAILURE(enter_with({{kTonic, 15, 3, 0}}, 1280, 720));
    send(platform::event::Resized{640, 480});
    redraw();
    ASSERT_EQ(W(), 640u);
    ASSERT_NO_FATAL_FAILURE(open_split_at(3, 0));
    redraw();
    for (std::string_view label : {"1", "Half", "Max", "Clear", "0", "Back", "Cancel", "Split"}) {
        const ui::TextCmd* t = test::find_text(list(), label);
        ASSERT_NE(t, nullptr) << label;
        EXPECT_LT(t->y + 16.0f, 480.0f) << label;
    }
    // A keypad digit where it is drawn types it.
    const ui::TextCmd* seven = test::find_text(list(), "7");
    ASSERT_NE(seven, nullptr);
    click_at(seven->x + 3.0f, seven->y + 6.0f);
    redraw();
    EXPECT_EQ(bag().split_amount_text, "7");
    const ui::TextCmd* cancel = test::find_text(list(), "Cancel");
    ASSERT_NE(cancel, nullptr);
    click_at(cancel->x + 10.0f, cancel->y + 6.0f);
    redraw();
    EXPECT_EQ(bag().split_press, inven::kSplitClosed);
    EXPECT_TRUE(field_of(net::kSplitStackType).empty());
}

TEST_F(BagPicture, Touch1280x720DraggingATonic) {
    ASSERT_NO_FATAL_FAILURE(enter_with_the_bag_touch());
    ASSERT_TRUE(state().settings.touch_layout);
    key(SDL_SCANCODE_I);
    redraw();
    ASSERT_TRUE(bag().inventory_open);
    const auto from = cell(4, 0);
    touch_down(from[0], from[1]);
    for (int i = 0; i < 25 && bag().held_state != inven::kDragging; ++i) redraw();  // held 0.38 s
    ASSERT_EQ(bag().held_state, inven::kDragging);
    const auto to = cell(2, 2);
    send(platform::event::Touch{platform::TouchPhase::moved, to[0] * scale(), to[1] * scale(), touch_id});
    redraw();
    ASSERT_NO_FATAL_FAILURE(expect_frame_picture("bag_touch_dragging_1280x720.png"));
}

}  // namespace bag_road_test
}  // namespace vanto::client
