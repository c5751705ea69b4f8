// The bag window's item actions and bag moves: what goes to the field server
// online, what changes at once offline, and the refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bag_fixture.hpp"
#include "audio/named_sound.hpp"
#include "net/item_wire.hpp"

namespace vanto::inven {
namespace bag_actions_test {

using namespace test;

TEST(BagActions, ShredArmsOnTheSelectedCellAndTheSecondPressThereDestroys) {
    Bag b;
    b.go_online();
    b.put_in_bag(kStone, 0, 0);  // A
    b.put_in_bag(kHerb, 1, 0);   // B
    b.select(0, 0);
    run_item_action(b.ui(), *b.state, b.session, ItemActionKind::shred);
    EXPECT_EQ(b.last_notice(), "press Shred again to destroy the item");
    b.select(1, 0);
    run_item_action(b.ui(), *b.state, b.session, ItemActionKind::shred);  // re-arms on B
    EXPECT_TRUE(b.sent().empty());
    run_item_action(b.ui(), *b.state, b.session, ItemActionKind::shred);
    const auto m = b.sent();
    ASSERT_EQ(Bag::types(m), (std::vector<std::uint32_t>{3498, 3500}));
    ASSERT_EQ(m[0].size(), 13u);
    EXPECT_EQ(net::get_u32(m[0], 8), 0u);
    EXPECT_EQ(m[0][12], 1);
    ASSERT_EQ(m[1].size(), 12u);
    EXPECT_EQ(net::get_u16(m[1], 8), 1);
    EXPECT_EQ(net::get_u16(m[1], 10), 0);
    EXPECT_EQ(b.last_notice(), "shredded Herb");
    EXPECT_EQ(b.ui().shred_confirm_kind, kNothingSelected);
}

TEST(BagActions, OnlineDropsSendTheSamePlaceAndOfflineDropsTurnAroundTheCharacter) {
    Bag online;
    online.go_online();
    online.state->own_actor.position = {10, 0, 20};
    online.put_in_bag(kPotion, 0, 0, 3);
    online.put_in_bag(kPotion, 1, 0, 3);
    online.select(0, 0);
    run_item_action(online.ui(), *online.state, online.session, ItemActionKind::drop);
    online.select(1, 0);
    run_item_action(online.ui(), *online.state, online.session, ItemActionKind::drop);
    const auto m = online.sent();
    ASSERT_EQ(Bag::types(m), (std::vector<std::uint32_t>{3195, 3199, 3195, 3199}));
    EXPECT_EQ(net::get_u16(m[2], 8), 1);  // the bag item's cell
    ASSERT_EQ(m[1].size(), 24u);
    EXPECT_EQ(std::vector(m[1].begin() + 8, m[1].end()), std::vector(m[3].begin() + 8, m[3].end()));
    EXPECT_EQ(online.state->inventory.bag.size(), 2u);  // the server moves it
    EXPECT_EQ(online.last_notice(), "dropped Red Potion");

    Bag offline;
    offline.state->own_actor.position = {10, 0, 20};
    offline.put_in_bag(kPotion, 0, 0, 3);
    offline.put_in_bag(kPotion, 1, 0, 3);
    const std::uint32_t n = offline.state->inventory.drop_counter;
    offline.select(0, 0);
    run_item_action(offline.ui(), *offline.state, offline.session, ItemActionKind::drop);
    offline.select(1, 0);
    run_item_action(offline.ui(), *offline.state, offline.session, ItemActionKind::drop);
    EXPECT_TRUE(offline.state->inventory.bag.empty());
    const auto& ground = offline.state->inventory.ground_items;
    ASSERT_EQ(ground.size(), 2u);
    const math::Vec3 p0 = ground.at(n).position, p1 = ground.at(n + 1).position;
    for (const math::Vec3& p : {p0, p1}) EXPECT_NEAR(std::hypot(p.x - 10, p.z - 20), 6.0f, 1e-3f);
    const float a0 = std::atan2(p0.x - 10, p0.z - 20), a1 = std::atan2(p1.x - 10, p1.z - 20);
    EXPECT_NEAR(std::remainder(a1 - a0, 2.0f * 3.14159265f), std::remainder(2.399f, 2.0f * 3.14159265f), 1e-3f);
}

TEST(BagActions, ADroppedWornItemIsTakenFromItsSlotFirst) {
    Bag b;
    b.go_online();
    b.wear(5, kSword);
    b.ui().selection_kind = 1;
    b.ui().selected_slot = 5;
    run_item_action(b.ui(), *b.state, b.session, ItemActionKind::drop);
    const auto m = b.sent();
    ASSERT_EQ(Bag::types(m), (std::vector<std::uint32_t>{3197, 3199}));
    EXPECT_EQ(m[0].size(), 12u);
    EXPECT_EQ(net::get_u32(m[0], 8), 5u);
}

TEST(BagActions, DropRefusals) {
    struct Case {
        std::uint32_t item;
        bool boxes_allowed;
        std::string notice;
    } cases[] = {{kStone, false, "Bound Stone can not be dropped"},
                 {kBox, false, "Destiny Boxes cannot be dropped on this map"},
                 {kBox, true, "dropped Destiny Box"}};
    for (const Case& c : cases) {
        Bag b;
        b.go_online();
        b.state->current_map.destiny_box_drop_allowed = c.boxes_allowed;
        b.put_in_bag(c.item, 0, 0);
        b.select(0, 0);
        run_item_action(b.ui(), *b.state, b.session, ItemActionKind::drop);
        EXPECT_EQ(b.last_notice(), c.notice);
        EXPECT_EQ(b.sent().empty(), c.notice != "dropped Destiny Box") << c.notice;
    }
}

TEST(BagActions, AStackMovedOntoTheSameItemFillsItOfflineAndSwapsOnline) {
    Bag offline;
    offline.put_in_bag(kPotion, 0, 0, 15);
    offline.put_in_bag(kPotion, 3, 2, 10);
    move_bag_item(*offline.state, offline.session, 0, 0, 3, 2);
    ASSERT_NE(offline.at(3, 2), nullptr);
    EXPECT_EQ(offline.at(3, 2)->count, 20);
    ASSERT_NE(offline.at(0, 0), nullptr);
    EXPECT_EQ(offline.at(0, 0)->count, 5);

    Bag online;
    online.go_online();
    online.put_in_bag(kPotion, 0, 0, 15);
    online.put_in_bag(kPotion, 3, 2, 10);
    move_bag_item(*online.state, online.session, 0, 0, 3, 2);
    const auto m = online.sent();
    ASSERT_EQ(Bag::types(m), (std::vector<std::uint32_t>{3195, 3196, 3200}));
    EXPECT_EQ(net::get_u16(m[1], 8), 3);
    EXPECT_EQ(net::get_u16(m[1], 10), 2);
    ASSERT_EQ(m[2].size(), 16u);
    EXPECT_EQ(net::get_u16(m[2], 8), 0);  // the swapped-out stack goes where the moved one was
    EXPECT_EQ(online.at(0, 0)->count, 15);
}

TEST(BagActions, MovesThatGoNowhere) {
    Bag b;
    b.go_online();
    b.put_in_bag(kPotion, 0, 0, 2);
    move_bag_item(*b.state, b.session, 0, 0, 0, 0);  // onto itself
    move_bag_item(*b.state, b.session, 0, 0, 6, 0);  // past the last column
    move_bag_item(*b.state, b.session, 0, 0, 0, 4);  // past the last row of four
    move_bag_item(*b.state, b.session, 1, 0, 2, 0);  // nothing there
    EXPECT_TRUE(b.sent().empty());
    b.wear(kHoldEntry, kStone);
    move_bag_item(*b.state, b.session, 0, 0, 1, 0);
    EXPECT_TRUE(b.sent().empty());
    EXPECT_EQ(b.last_notice(), "Put away the item you are holding first");
    // Offline, a move onto an empty cell or another item swaps them.
    Bag o;
    o.put_in_bag(kPotion, 0, 0, 2);
    o.put_in_bag(kStone, 1, 0);
    move_bag_item(*o.state, o.session, 0, 0, 1, 0);
    EXPECT_EQ(o.at(1, 0)->item_id, kPotion);
    EXPECT_EQ(o.at(0, 0)->item_id, kStone);
}

// Every move that happens sounds the pick-up, online as soon as it is asked
// for; a refused move is quiet.
TEST(BagActions, MovesSoundThePickUp) {
    struct Sounds : audio::SoundOutput {
        std::vector<std::string> played;
        void play_sound(std::uint64_t, std::string_view file, std::uint8_t, bool, float, float) override {
            played.emplace_back(file);
        }
    };
    audio::named_sound_table().register_named_sound("PICKUP_ITEM", "PICKUP_ITEM.wav");
    const auto sounds = std::make_shared<Sounds>();
    audio::set_sound_output(sounds);
    Bag o;
    o.put_in_bag(kPotion, 0, 0, 15);
    o.put_in_bag(kPotion, 1, 0, 10);
    o.put_in_bag(kStone, 2, 0);
    move_bag_item(*o.state, o.session, 0, 0, 1, 0);  // stacks
    move_bag_item(*o.state, o.session, 2, 0, 0, 0);  // swaps
    move_bag_item(*o.state, o.session, 5, 3, 4, 3);  // nothing there
    EXPECT_EQ(sounds->played.size(), 2u);
    Bag online;
    online.go_online();
    online.put_in_bag(kPotion, 0, 0, 2);
    move_bag_item(*online.state, online.session, 0, 0, 4, 1);
    online.wear(kHoldEntry, kStone);
    move_bag_item(*online.state, online.session, 0, 0, 4, 2);  // refused: the hand is full
    audio::set_sound_output(nullptr);
    EXPECT_EQ(sounds->played, (std::vector<std::string>(3, "PICKUP_ITEM.wav")));
}

// Attach and the travel items go to the travel items' owner with the cell and
// the type it tells them apart by; without an owner nothing happens.
TEST(BagActions, AttachAndTravelItemsGoToTheirOwner) {
    struct Travel : TravelItemUse {
        std::vector<std::array<std::uint32_t, 3>> calls;
        void use_travel_item(game::GameState&, net::NetSession&, std::uint16_t x, std::uint16_t y,
                             std::uint32_t type) override {
            calls.push_back({x, y, type});
        }
    };
    constexpr std::uint32_t kCoat = 0x120, kTicket = 0x121, kCard = 0x122;
    for (const bool offered : {true, false}) {
        Bag b;
        b.go_online();
        rules::ItemData& coat = b.add_item(kCoat);
        coat.is_equipment = 1;
        coat.equip_kind = 1;
        coat.item_flags = 0x10;  // takes a costume
        b.add_item(kTicket).item_type = 13;
        b.add_item(kCard).item_type = 44;
        b.publish();
        Travel travel;
        if (offered) b.state->services.offer<TravelItemUse>(&travel, "travel");
        b.put_in_bag(kCoat, 2, 1);
        b.put_in_bag(kTicket, 3, 1);
        b.put_in_bag(kCard, 4, 1);
        b.select(2, 1);
        const std::vector<ItemAction> actions = list_item_actions(b.ui(), *b.state);
        EXPECT_NE(std::ranges::find(actions, ItemAction{ItemActionKind::attach, true}), actions.end());
        run_item_action(b.ui(), *b.state, b.session, ItemActionKind::attach);
        use_inventory_item(*b.state, b.session, 3, 1);
        use_inventory_item(*b.state, b.session, 4, 1);
        EXPECT_TRUE(b.sent().empty());
        EXPECT_EQ(b.state->inventory.bag.size(), 3u);
        if (offered)
            EXPECT_EQ(travel.calls, (std::vector<std::array<std::uint32_t, 3>>{{2, 1, 0}, {3, 1, 13}, {4, 1, 44}}));
        else
            EXPECT_EQ(b.last_notice(), "");
    }
}

TEST(BagActions, HeldItemGoesIntoAnEmptyCell) {
    Bag o;
    o.wear(kHoldEntry, kStone);
    place_held_item(*o.state, o.session, 2, 1);
    ASSERT_NE(o.at(2, 1), nullptr);
    EXPECT_EQ(o.at(2, 1)->item_id, kStone);
    EXPECT_TRUE(o.state->inventory.equip_slots[kHoldEntry].empty());

    Bag b;
    b.go_online();
    b.wear(kHoldEntry, kStone);
    b.put_in_bag(kPotion, 0, 0);
    place_held_item(*b.state, b.session, 0, 0);  // taken
    place_held_item(*b.state, b.session, 4, 3);
    const auto m = b.sent();
    ASSERT_EQ(Bag::types(m), (std::vector<std::uint32_t>{3200}));
    EXPECT_EQ(net::get_u16(m[0], 8), 4);
    EXPECT_EQ(net::get_u16(m[0], 10), 3);
}

TEST(BagActions, ItemNamesAndUnknownIds) {
    Bag b;
    EXPECT_EQ(item_name_of(*b.state, kSword), "Iron Sword");
    EXPECT_EQ(item_name_of(*b.state, 0x00020005), "item 5/2");
}

TEST(BagActions, MoveScrollsTheItemsRowIntoTheMiddle) {
    Bag b;
    b.state->inventory.bag_value = 46;  // 50 rows
    b.put_in_bag(kStone, 2, 40);
    b.ui().screen_w = 800;
    b.ui().screen_h = 600;
    b.ui().category = 3;
    b.select(2, 40);
    const std::uint64_t visible = visible_grid_rows(compute_inventory_layout(800, 600, false));
    ASSERT_EQ(visible, 9u);
    run_item_action(b.ui(), *b.state, b.session, ItemActionKind::move);
    EXPECT_EQ(b.ui().held_state, kMoveMode);
    EXPECT_EQ(b.ui().category, 0);
    EXPECT_EQ(b.ui().selection_kind, kNothingSelected);
    EXPECT_EQ(b.ui().scroll_row, 36u);  // rows 36..44 shown, 40 in the middle
    b.put_in_bag(kStone, 0, 49);
    b.select(0, 49);
    run_item_action(b.ui(), *b.state, b.session, ItemActionKind::move);
    EXPECT_EQ(b.ui().scroll_row, 41u);  // the last page
}

TEST(BagActions, FreeSpotsForTwoSquareItems) {
    Bag b;
    const auto spots = find_free_bag_spots(*b.state, 2, 2, 2);
    ASSERT_TRUE(spots);
    EXPECT_EQ(*spots, (std::vector<BagCellXY>{{0, 0}, {2, 0}}));
    b.put_in_bag(kBig, 0, 0);
    EXPECT_EQ(*find_free_bag_spots(*b.state, 2, 2, 1), (std::vector<BagCellXY>{{2, 0}}));
    EXPECT_FALSE(find_free_bag_spots(*b.state, 2, 2, 7));  // 24 cells hold six
    EXPECT_FALSE(find_free_bag_spots(*b.state, 7, 1, 1));
    b.put_in_bag(0x999, 5, 3);  // unknown to the table
    EXPECT_FALSE(find_free_bag_spots(*b.state, 1, 1, 1));
}

TEST(BagActions, RemoveTakesAWornItemOff) {
    Bag o;
    o.wear(5, kSword);
    o.ui().selection_kind = 1;
    o.ui().selected_slot = 5;
    run_item_action(o.ui(), *o.state, o.session, ItemActionKind::remove);
    EXPECT_TRUE(o.state->inventory.equip_slots[5].empty());
    ASSERT_NE(o.at(0, 0), nullptr);
    EXPECT_EQ(o.last_notice(), "Iron Sword taken off");
    EXPECT_EQ(o.ui().selection_kind, kNothingSelected);  // the slot is empty now

    Bag b;
    b.go_online();
    b.wear(5, kSword);
    request_unequip_to_bag(*b.state, b.session, 5);
    const auto m = b.sent();
    ASSERT_EQ(Bag::types(m), (std::vector<std::uint32_t>{4497}));
    EXPECT_EQ(m[0].size(), 12u);
    EXPECT_EQ(net::get_u32(m[0], 8), 5u);
}

// Online the item is off only when the server's update of the slot says so:
// the notice waits for it, and while one unequip of the slot waits (until the
// update or 10 s) no second one is sent.
TEST(BagActions, AnOnlineUnequipWaitsForTheSlotsUpdate) {
    Bag b;
    b.go_online();
    InventoryResults results;
    b.state->services.offer<InventoryResults>(&results, "items");
    b.state->clock = &b.clock;
    b.wear(5, kSword);
    request_unequip_to_bag(*b.state, b.session, 5);
    request_unequip_to_bag(*b.state, b.session, 5);
    EXPECT_EQ(Bag::types(b.sent()), (std::vector<std::uint32_t>{4497}));
    EXPECT_NE(b.last_notice(), "Iron Sword taken off");
    b.clock.advance(std::chrono::milliseconds(9900));
    request_unequip_to_bag(*b.state, b.session, 5);
    EXPECT_TRUE(b.sent().empty());
    b.clock.advance(std::chrono::milliseconds(100));  // 10 s: the wait has run out
    request_unequip_to_bag(*b.state, b.session, 5);
    EXPECT_EQ(Bag::types(b.sent()), (std::vector<std::uint32_t>{4497}));
    // The slot's update: the notice shows, once.
    finish_unequip_wait(*b.state, 5);
    EXPECT_EQ(b.last_notice(), "Iron Sword taken off");
    EXPECT_FALSE(results.unequip_waits[5].has_value());
    // Another slot's update, or the same again, shows nothing.
    const std::size_t shown = b.state->player_state.notices.history.size();
    finish_unequip_wait(*b.state, 6);
    finish_unequip_wait(*b.state, 5);
    EXPECT_EQ(b.state->player_state.notices.history.size(), shown);
}

TEST(BagActions, SplitOpensWithHalfTheStack) {
    struct Case {
        std::uint32_t item;
        std::uint16_t count;
        std::uint32_t press;
        std::string text;
    } cases[] = {{kPotion, 15, 0, "7"}, {kPotion, 1, kSplitClosed, ""}, {kStone, 4, kSplitClosed, ""}};
    for (const Case& c : cases) {
        Bag b;
        b.put_in_bag(c.item, 1, 1, c.count);
        b.select(1, 1);
        run_item_action(b.ui(), *b.state, b.session, ItemActionKind::split);
        EXPECT_EQ(b.ui().split_press, c.press);
        EXPECT_EQ(b.ui().split_amount_text, c.text);
    }
}

}  // namespace bag_actions_test
}  // namespace vanto::inven
