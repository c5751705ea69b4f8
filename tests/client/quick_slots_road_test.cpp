// The quick item slots through the program's own road against the loopback
// peer: a click on a slot drinks its potion, the bag's Assign action and a
// box of the chooser put the wolf card on a slot through the hold slot, and
// offline the same road sets the slot at once so Q drinks from the stack.
#include <gtest/gtest.h>

#include <SDL2/SDL_scancode.h>

#include <algorithm>
#include <string>
#include <vector>

#include "client/frame_road.hpp"
#include "inven/inven.hpp"
#include "inven/quick_item.hpp"
#include "hud/reward_box.hpp"
#include "net/wire.hpp"
#include "sample/sample_hunt.hpp"
#include "sample/sample_quick.hpp"
#include "sample/sample_tooltip.hpp"
#include "sample/sample_workshop.hpp"
#include "support/draw_lists.hpp"
#include "support/item_messages.hpp"
#include "support/summon_messages.hpp"
#include "support/world_messages.hpp"
#include "workshop/workshop_entry.hpp"

namespace vanto::client {
namespace quick_slots_road_test {

constexpr std::uint32_t kPotion = sample::kSampleHealingPotion;
constexpr std::uint32_t kCard = sample::kSampleWolfCard;

struct BagItem {
    std::uint32_t id;
    std::uint16_t count, x, y;
};

class QuickSlotsRoad : public FrameRoad {
protected:
    // The join's lists with a bag of five potions at (2, 1) and the wolf card
    // at (0, 0), quick slot 0 on the potions; the peer answers the slots.
    void enter_with_the_bag(bool touch = false, const std::vector<BagItem>& extra = {}) {
        std::vector<test::PeerBytes> parts;
        for (test::PeerBytes& p : test::LoopbackPeer::every_join_list()) {
            const std::uint32_t kind = net::get_u32(p, 8);
            if (kind != 2 && kind != 14) parts.push_back(std::move(p));
        }
        std::vector<BagItem> bag{{kPotion, 5, 2, 1}, {kCard, 1, 0, 0}, {sample::kSampleHuntersCache, 1, 1, 0}};
        bag.insert(bag.end(), extra.begin(), extra.end());
        test::PeerMessage items(1035, 16 + 80 * std::size(bag));
        items.u32(8, 2).u32(12, static_cast<std::uint32_t>(std::size(bag)));
        test::LoopbackPeer::QuickSlotAnswer answer;
        for (std::size_t i = 0; i < std::size(bag); ++i) {
            const std::size_t at = 16 + 80 * i;
            items.u32(at, bag[i].id).u32(at + 4, 0xFFFFFFFFu).u16(at + 32, bag[i].count);
            items.u16(at + 72, bag[i].x).u16(at + 74, bag[i].y);
            answer.bag[std::uint32_t{bag[i].x} | std::uint32_t{bag[i].y} << 16] = bag[i].id;
        }
        parts.push_back(items);
        // Slot 0 the potions, slot 2 a return scroll the bag does not hold.
        parts.push_back(test::PeerMessage(1035, 40)
                            .u32(8, 14).u32(12, 3)
                            .u32(16, 1).u32(20, kPotion)
                            .u32(24, 0).u32(28, 0xFFFFFFFFu)
                            .u32(32, 1).u32(36, sample::kSampleReturnScroll));
        peer.script.join_parts = parts;
        peer.quick_slot_answer = answer;
        ASSERT_NO_FATAL_FAILURE(enter_game_drawn(touch, touch ? 1280 : 1024, touch ? 720 : 768));
        ASSERT_EQ(state().inventory.bag.size(), bag.size());
        ASSERT_EQ(state().quick_item_slots[0], (game::QuickSlot{1, kPotion}));
    }
    std::vector<test::PeerBytes> field_of(std::uint32_t type) { return peer.received_of(test::PeerRole::field, type); }
    std::uint32_t W() const { return interface_size()[0]; }
    std::uint32_t H() const { return interface_size()[1]; }
    void click_rect(const ui::UiRect& r) { click_at(r.left + r.width / 2, r.top + r.height / 2); }
    inven::InventoryWindow& window() { return *state().services.find<inven::InventoryWindow>(); }
    // A click, or a tap on the touch layout.
    void poke(float x, float y) {
        if (!state().settings.touch_layout) return click_at(x, y);
        touch_down(x, y);
        touch_up(x, y);
    }
    void poke(const ui::UiRect& r) { poke(r.left + r.width / 2, r.top + r.height / 2); }
    // Opens the bag (I), selects the item at the cell and presses its action.
    void press_action(std::uint16_t x, std::uint16_t y, inven::ItemActionKind kind) {
        if (!window().ui.inventory_open) key(SDL_SCANCODE_I);
        redraw();
        ASSERT_TRUE(window().ui.inventory_open);
        const inven::InventoryLayout l = inven::compute_inventory_layout(W(), H(), state().settings.touch_layout);
        const float c = 286.0f * l.scale / 6.0f;
        poke(l.inventory_rect.left + 12.0f * l.scale + (x + 0.5f) * c,
             l.inventory_rect.top + 82.0f * l.scale + (y + 0.5f) * c);
        ASSERT_EQ(window().ui.selection_kind, 0);
        const std::vector<inven::ItemAction> actions = inven::list_item_actions(window().ui, state());
        const auto it = std::find(actions.begin(), actions.end(), inven::ItemAction{kind, true});
        ASSERT_NE(it, actions.end());
        const ui::UiRect d = l.detail_rect;
        const float p = (d.width - 16.0f) / static_cast<float>(actions.size());
        poke(d.left + 8.0f + p * (static_cast<float>(it - actions.begin()) + 0.5f), d.bottom - 30.0f);
    }
    void assign_from_bag(std::uint16_t x, std::uint16_t y) {
        ASSERT_NO_FATAL_FAILURE(press_action(x, y, inven::ItemActionKind::assign));
        ASSERT_NE(window().quick_slot_choose.flag, 0u);
        redraw();
        EXPECT_TRUE(test::has_text(list(), inven::kChooseSlotText));
    }
    void close_bag() {
        for (int i = 0; i < 3 && window().ui.inventory_open; ++i) {
            key(SDL_SCANCODE_ESCAPE);
            redraw();
        }
        ASSERT_FALSE(window().ui.inventory_open);
    }
    inven::QuickSlotFrame slot_frame() {
        return inven::QuickSlotFrame{.session = stage_frame()->session(), .w = W(), .h = H(),
                                     .touch = state().settings.touch_layout,
                                     .layout = &state().settings.hud_layout,
                                     .gate = &stage_frame()->frame().gate()};
    }
};

TEST_F(QuickSlotsRoad, AClickOnSlotZeroDrinksItsPotion) {
    ASSERT_NO_FATAL_FAILURE(enter_with_the_bag());
    EXPECT_TRUE(test::has_text(list(), "Q"));
    EXPECT_TRUE(test::has_text(list(), "5"));
    click_rect(inven::quick_slot_rect(nullptr, W(), H(), false, 0));
    ASSERT_TRUE(redraw_until([&] { return !field_of(3292).empty(); }));
    const auto uses = field_of(3292);
    ASSERT_EQ(uses.size(), 1u);
    ASSERT_EQ(uses[0].size(), 12u);
    EXPECT_EQ(net::get_u16(uses[0], 8), 2);
    EXPECT_EQ(net::get_u16(uses[0], 10), 1);
}

// An open trade is an exclusive session of the own character: while it runs
// Q sends no potion use and a workshop card (the Rando Card) double-clicked
// in the bag opens nothing and asks the server nothing, both silently; once
// the trade ends both work again. (The trade window holds the keys and the
// bag by itself too; tests/game's stage services test shows the marker alone.)
TEST_F(QuickSlotsRoad, WhileATradeHoldsTheCharacterQAndAWorkshopCardDoNothing) {
    constexpr std::uint32_t kBob = 0x501;
    ASSERT_NO_FATAL_FAILURE(enter_with_the_bag(false, {{sample::kSampleRandoCard, 1, 3, 0}}));
    const math::Vec3 own = state().own_actor.position;
    peer.send(test::PeerRole::field, test::world::player_appear({.id = kBob, .map_id = peer.script.map_id, .name = "Bob",
                                                                 .position = {own.x + 3, own.y, own.z + 4}}));
    ASSERT_TRUE(redraw_until([&] { return state().player_map.contains(kBob); }));
    peer.send(test::PeerRole::field, test::summon::trade_open(kBob, 0));
    ASSERT_TRUE(redraw_until([&] { return state().tick.trade.active == 1; }));
    const workshop::Workshop& shop = *state().services.find<workshop::Workshop>();
    const std::size_t notices = state().player_state.notices.history.size();
    const auto try_both = [&] {
        key(SDL_SCANCODE_Q);
        for (int i = 0; i < 5; ++i) redraw();
        if (!window().ui.inventory_open) key(SDL_SCANCODE_I);
        redraw();
        const inven::InventoryLayout l = inven::compute_inventory_layout(W(), H(), false);
        const float c = 286.0f * l.scale / 6.0f;
        const float x = l.inventory_rect.left + 12.0f * l.scale + 3.5f * c, y = l.inventory_rect.top + 82.0f * l.scale + 0.5f * c;
        click_at(x, y);
        click_at(x, y);
        redraw();
    };
    try_both();
    EXPECT_TRUE(field_of(3292).empty());
    EXPECT_TRUE(field_of(3496).empty());
    EXPECT_EQ(shop.state().mode, workshop::WorkshopMode::Closed);
    EXPECT_EQ(state().player_state.notices.history.size(), notices);  // silent

    peer.send(test::PeerRole::field, test::summon::trade_done());
    ASSERT_TRUE(redraw_until([&] { return state().tick.trade.active == 0; }));
    try_both();
    ASSERT_TRUE(redraw_until([&] { return !field_of(3292).empty(); }));
    ASSERT_TRUE(redraw_until([&] { return field_of(3496).size() == 1; }));
    EXPECT_EQ(shop.state().mode, workshop::WorkshopMode::ItemRebuild);
}

TEST_F(QuickSlotsRoad, AssignThenBoxTwoPutsTheCardOnSlotTwo) {
    ASSERT_NO_FATAL_FAILURE(enter_with_the_bag());
    ASSERT_NO_FATAL_FAILURE(assign_from_bag(0, 0));
    const inven::ShortcutChooserLayout l = inven::shortcut_chooser_layout(W(), H(), false);
    click_rect(l.slots[2]);
    EXPECT_EQ(window().quick_slot_choose.flag, 0u);
    ASSERT_TRUE(redraw_until([&] { return state().quick_item_slots[2].item_id == kCard; }));
    EXPECT_EQ(state().quick_item_slots[2].set, 1u);
    std::vector<std::uint32_t> road;
    for (const auto& m : peer.received(test::PeerRole::field)) {
        const std::uint32_t type = net::get_u32(m, 4);
        if (type == 3195 || type == 3327 || type == 3328) road.push_back(type);
    }
    EXPECT_EQ(road, (std::vector<std::uint32_t>{3195, 3327}));
    const auto hold = field_of(3195), set = field_of(3327);
    ASSERT_EQ(hold.size(), 1u);
    ASSERT_EQ(hold[0].size(), 12u);
    EXPECT_EQ(net::get_u32(hold[0], 8), 0u);  // the card's cell (0, 0)
    ASSERT_EQ(set.size(), 1u);
    ASSERT_EQ(set[0].size(), 12u);
    EXPECT_EQ(net::get_u16(set[0], 8), 2);
    EXPECT_EQ(net::get_u16(set[0], 10), 1);
    // The wait ended with the answer: the hold slot is empty again and no
    // failure follows.
    redraw_for(std::chrono::seconds(6));
    EXPECT_TRUE(state().inventory.equip_slots[game::kHoldSlot].empty());
    for (const auto& n : state().player_state.notices.history) EXPECT_NE(n.text, game::kShortcutFailedText);
}

// The server stays silent on a slot clear: while its answer is awaited
// neither a click, nor Q, nor another right click starts a request; after
// 5 s the wait gives up with its notice and a click drinks again.
TEST_F(QuickSlotsRoad, WhileASlotRequestWaitsNothingStartsAnother) {
    ASSERT_NO_FATAL_FAILURE(enter_with_the_bag());
    peer.quick_slot_answer->silent = true;
    const ui::UiRect slot0 = inven::quick_slot_rect(nullptr, W(), H(), false, 0);
    const ui::UiRect slot1 = inven::quick_slot_rect(nullptr, W(), H(), false, 1);
    right_click(slot0);
    ASSERT_TRUE(redraw_until([&] { return field_of(3328).size() == 1; }));
    click_rect(slot0);
    key(SDL_SCANCODE_Q);
    right_click(slot1);
    redraw_for(std::chrono::milliseconds(400));
    EXPECT_TRUE(field_of(3292).empty());
    EXPECT_EQ(field_of(3328).size(), 1u);
    EXPECT_EQ(state().quick_item_slots[0], (game::QuickSlot{1, kPotion}));
    const auto failed = [&] {
        const auto& h = state().player_state.notices.history;
        return std::any_of(h.begin(), h.end(), [](const auto& n) { return n.text == game::kShortcutFailedText; });
    };
    EXPECT_FALSE(failed());
    // 20 ms a frame: the 5 s run out within 250 frames.
    ASSERT_TRUE(redraw_until(failed));
    click_rect(slot0);
    ASSERT_TRUE(redraw_until([&] { return field_of(3292).size() == 1; }));
}

// The server moves the chosen card to another cell while the chooser is
// open over the bag: the frame ends the choice at once, without a word or a
// request, and a click where box 4 was assigns nothing.
TEST_F(QuickSlotsRoad, AChosenItemTheServerMovedEndsTheChoiceSilently) {
    ASSERT_NO_FATAL_FAILURE(enter_with_the_bag());
    ASSERT_NO_FATAL_FAILURE(assign_from_bag(0, 0));
    ASSERT_TRUE(window().ui.inventory_open);
    const std::size_t notices = state().player_state.notices.history.size();
    test::item::Item card;
    card.id = kCard;
    peer.send(test::PeerRole::field, test::item::bag_move(0, 0, 4, 3, card));
    ASSERT_TRUE(redraw_until([&] { return window().quick_slot_choose.flag == 0; }));
    const auto& bag = state().inventory.bag;
    EXPECT_TRUE(std::any_of(bag.begin(), bag.end(), [](const net::ItemRecord& r) {
        return r.item_id == kCard && r.cell_x == 4 && r.cell_y == 3;
    }));
    redraw();
    EXPECT_FALSE(test::has_text(list(), inven::kChooseSlotText));
    click_rect(inven::shortcut_chooser_layout(W(), H(), false).slots[4]);
    redraw_for(std::chrono::milliseconds(200));
    EXPECT_TRUE(field_of(3195).empty());
    EXPECT_TRUE(field_of(3327).empty());
    EXPECT_EQ(state().quick_item_slots[4].set, 0u);
    EXPECT_EQ(state().player_state.notices.history.size(), notices);
}

// Offline the same road sets the slot at once and sends nothing; Q then
// drinks one potion of the stack of five.
TEST_F(QuickSlotsRoad, OfflineAssignThenQDrinksFromTheStack) {
    ASSERT_NO_FATAL_FAILURE(enter_offline_game());
    redraw();
    ASSERT_TRUE(state().offline);
    // The fixture's bag: five potions in the first free cell.
    const auto cell = inven::first_free_bag_cell(state());
    ASSERT_TRUE(cell.has_value());
    net::ItemRecord potions = net::empty_item_record();
    potions.item_id = kPotion;
    potions.count = 5;
    inven::put_bag_item(state(), potions, cell->first, cell->second);
    ASSERT_NO_FATAL_FAILURE(assign_from_bag(cell->first, cell->second));
    click_rect(inven::shortcut_chooser_layout(W(), H(), false).slots[0]);
    EXPECT_EQ(state().quick_item_slots[0], (game::QuickSlot{1, kPotion}));
    key(SDL_SCANCODE_ESCAPE);  // the bag closes
    redraw();
    key(SDL_SCANCODE_Q);
    redraw();
    const net::ItemRecord* left = inven::find_bag_item(state(), cell->first, cell->second);
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->count, 4u);
}

// The bar with the return scroll out of stock and the wolf card's slot lit
// while its assignment waits (the peer stays silent), on both layouts; the
// chooser on both layouts.
class QuickSlotPictures : public QuickSlotsRoad, public ::testing::WithParamInterface<bool> {};

TEST_P(QuickSlotPictures, BarAndChooser) {
    const bool touch = GetParam();
    const std::string size = touch ? "touch_1280x720" : "pointer_1024x768";
    ASSERT_NO_FATAL_FAILURE(enter_with_the_bag(touch));
    peer.quick_slot_answer->silent = true;
    ASSERT_NO_FATAL_FAILURE(assign_from_bag(0, 0));
    ui::FontCell& fonts = *stage_frame()->loan().fonts;
    ui::UiDrawList chooser;
    inven::draw_shortcut_chooser(chooser, state(), fonts, W(), H(), touch);
    ASSERT_FALSE(chooser.empty());
    expect_picture_of("quick_slot_chooser_" + size + ".png", chooser);
    poke(inven::shortcut_chooser_layout(W(), H(), touch).slots[3]);
    ASSERT_TRUE(redraw_until([&] { return !field_of(3195).empty(); }));
    ASSERT_NO_FATAL_FAILURE(close_bag());
    const auto* shortcuts = state().services.find<game::Shortcuts>();
    ASSERT_NE(shortcuts, nullptr);
    ASSERT_EQ(shortcuts->pending.state, 1u);
    ASSERT_EQ(shortcuts->pending.slot, 3u);
    ui::UiDrawList bar;
    inven::draw_quick_slot_bar(bar, state(), fonts, slot_frame());
    ASSERT_FALSE(bar.empty());
    EXPECT_TRUE(test::has_text(bar, "0"));
    expect_picture_of("quick_slot_bar_" + size + ".png", bar);
    // The silence ends in the notice.
    ASSERT_TRUE(redraw_until([&] { return shortcuts->pending.state == game::kShortcutNone; }));
    bool failed = false;
    for (const auto& n : state().player_state.notices.history) failed = failed || n.text == game::kShortcutFailedText;
    EXPECT_TRUE(failed);
}
INSTANTIATE_TEST_SUITE_P(Layouts, QuickSlotPictures, ::testing::Values(false, true));

// The hunter's cache offline: Use opens the window on page 1 of 2, two
// choices enable the claim, and the claim puts the two rewards into the
// bag's first free cells and takes the cache away.
TEST_F(QuickSlotsRoad, OfflineRewardBoxClaimsTwoRewards) {
    ASSERT_NO_FATAL_FAILURE(enter_offline_game());
    redraw();
    const auto cell = inven::first_free_bag_cell(state());
    ASSERT_TRUE(cell.has_value());
    net::ItemRecord cache = net::empty_item_record();
    cache.item_id = sample::kSampleHuntersCache;
    cache.count = 1;
    inven::put_bag_item(state(), cache, cell->first, cell->second);
    ASSERT_NO_FATAL_FAILURE(press_action(cell->first, cell->second, inven::ItemActionKind::use));
    redraw();
    const hud::RewardBox* box = state().services.find<hud::RewardBox>();
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->is_open());
    EXPECT_TRUE(test::has_text(list(), "Page 1 / 2"));
    EXPECT_TRUE(test::has_text(list(), "Choose 2  \u00B7  0 selected"));
    const hud::RewardBoxLayout l = hud::reward_box_layout(W(), H());
    click_rect(l.cell(1));
    EXPECT_TRUE(test::has_text(list(), "Choose 2  \u00B7  1 selected"));
    click_rect(l.cell(4));
    EXPECT_TRUE(test::has_text(list(), "Choose 2  \u00B7  2 selected"));
    expect_frame_picture("reward_box_1024x768.png");
    const auto spots = inven::find_free_bag_spots(state(), 1, 1, 2);
    ASSERT_TRUE(spots.has_value());
    const std::size_t before = state().inventory.bag.size();
    click_rect(l.claim);
    EXPECT_FALSE(box->is_open());
    EXPECT_EQ(inven::find_bag_item(state(), cell->first, cell->second), nullptr);
    EXPECT_EQ(state().inventory.bag.size(), before + 1);
    const net::ItemRecord* first = inven::find_bag_item(state(), (*spots)[0].first, (*spots)[0].second);
    const net::ItemRecord* second = inven::find_bag_item(state(), (*spots)[1].first, (*spots)[1].second);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->item_id, 0x00010001u);                 // the cache's second reward
    EXPECT_EQ(second->item_id, sample::kSampleStaminaPotion);  // its fifth
    EXPECT_EQ(second->count, 5u);
}

}  // namespace quick_slots_road_test
}  // namespace vanto::client
