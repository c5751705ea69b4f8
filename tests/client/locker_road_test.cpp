// The account locker in a running program: a click on Mirel opens her
// service window and a click on "Locker" asks the field server for all five
// tabs of her locker, in order, and for nothing else of the locker. Against
// the loopback peer's locker: potions dragged onto their stack, the sword
// taken out by a double click, a deposit typed on the keypad, a put-down the
// peer refuses, a pick-up after which the peer closes the connection, and a
// deposit the peer leaves unanswered.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "client/mirel_road.hpp"
#include "commerce/locker.hpp"
#include "commerce/locker/view/locker_layout.hpp"
#include "game/auto_potion.hpp"
#include "game/purchase.hpp"
#include "net/wire.hpp"
#include "quest/npc_service_window.hpp"
#include "quest/npc_talk_data.hpp"
#include "quest/quest_feature.hpp"
#include "sample/sample_hunt.hpp"
#include "sample/sample_npc.hpp"
#include "support/item_messages.hpp"
#include "support/world_messages.hpp"
#include "ui/keypad_layout.hpp"

namespace vanto::client {
namespace {

class LockerRoad : public MirelRoad {
protected:
    commerce::LockerFeature* locker = nullptr;

    void enter() {
        ASSERT_NO_FATAL_FAILURE(enter_at(1024, 768));
        locker = st->services.find<commerce::LockerFeature>();
        ASSERT_NE(locker, nullptr);
    }
};

constexpr std::uint32_t kLockerRoadSword = 0x00000001;  // the sample's short sword, storable
constexpr std::uint32_t kLockerRoadMana = sample::kSampleManaPotion;

std::uint32_t locker_road_cell(std::uint16_t x, std::uint16_t y) { return std::uint32_t{x} | std::uint32_t{y} << 16; }

// The locker at Mirel with the peer's locker behind it: tab 0 holds 17 mana
// potions at (2, 1) and the sword at (0, 0), the bag only 3 mana potions at
// (2, 0), on both sides.
class LockerPeerRoad : public LockerRoad {
protected:
    void open_at_mirel() {
        ASSERT_NO_FATAL_FAILURE(enter());
        peer.locker_answer.emplace();
        test::LoopbackPeer::LockerAnswer& a = *peer.locker_answer;
        a.tabs[0][locker_road_cell(2, 1)] = {kLockerRoadMana, 0x10C0001, 17};
        a.tabs[0][locker_road_cell(0, 0)] = {kLockerRoadSword, 0x10C0002, 1};
        a.bag[locker_road_cell(2, 0)] = {kLockerRoadMana, 0x10C0003, 3};
        peer.send(test::PeerRole::field, test::item::gold(a.bag_gold));
        for (const net::ItemRecord& r : st->inventory.bag)
            if (!r.empty()) peer.send(test::PeerRole::field, test::item::bag_remove(r.cell_x, r.cell_y));
        peer.send(test::PeerRole::field,
                  test::item::bag_put(2, 0, test::item::Item{.id = kLockerRoadMana, .serial = 0x10C0003, .count = 3}));
        ASSERT_TRUE(redraw_until([&] { return st->inventory.bag.size() == 1u && st->inventory.money == a.bag_gold; }));
        const game::FieldPlayer& mirel = mirel_at(30);
        ASSERT_NO_FATAL_FAILURE(click_actor(mirel));
        ASSERT_TRUE(redraw_until([&] { return npc->window().window_open != 0; }));
        ASSERT_NO_FATAL_FAILURE(click_service(quest::kServiceLocker));
        ASSERT_TRUE(redraw_until([&] { return locker->state().open() && locker->state().tabs[0].size() == 2u; }));
        redraw();
    }
    commerce::LockerLayout lay() { return commerce::layout_locker_window(locker->state(), false, 1024, 768); }
    std::array<float, 2> locker_cell(std::uint16_t x, std::uint16_t y) {
        const commerce::LockerLayout l = lay();
        return {l.locker_origin.x + (x + 0.5f) * l.cell, l.locker_origin.y + (y + 0.5f) * l.cell};
    }
    std::array<float, 2> bag_cell(std::uint16_t x, std::uint16_t y) {
        const commerce::LockerLayout l = lay();
        return {l.bag_origin.x + (x + 0.5f) * l.cell, l.bag_origin.y + (y + 0.5f) * l.cell};
    }
    // A drag well past the 6·s pixels that tell it from a click.
    void drag(std::array<float, 2> from, std::array<float, 2> to) {
        move_to(from[0], from[1]);
        button(platform::ElementState::pressed);
        move_to(from[0] + 20, from[1]);
        move_to(to[0], to[1]);
        button(platform::ElementState::released);
    }
    void press_keys(std::string_view keys) {
        const ui::AmountKeypadLayout d = ui::locker_amount_dialog_layout(1024, 768, false);
        for (const char c : keys) click(d.keys[c == '0' ? 10 : static_cast<std::size_t>(c - '1')]);
    }
    void ok() { click(ui::locker_amount_dialog_layout(1024, 768, false).first_button); }
    const game::LockerMove& move() { return st->services.find<game::PurchaseFeature>()->locker_move(); }
    const net::ItemRecord* tab0_at(std::uint16_t x, std::uint16_t y) {
        for (const net::ItemRecord& r : locker->state().tabs[0])
            if (r.cell_x == x && r.cell_y == y) return &r;
        return nullptr;
    }
    bool hand_empty() const {
        return st->inventory.equip_slots.size() <= game::kHoldSlot || st->inventory.equip_slots[game::kHoldSlot].empty();
    }
    // The client's tab 0 and bag are the peer's, cell for cell.
    void expect_lists_as_the_peer_says() {
        const test::LoopbackPeer::LockerAnswer& a = *peer.locker_answer;
        ASSERT_EQ(locker->state().tabs[0].size(), a.tabs[0].size());
        for (const auto& [cell, i] : a.tabs[0]) {
            SCOPED_TRACE(cell);
            const net::ItemRecord* r = tab0_at(static_cast<std::uint16_t>(cell & 0xFFFF), static_cast<std::uint16_t>(cell >> 16));
            ASSERT_NE(r, nullptr);
            EXPECT_EQ(r->item_id, i.item);
            EXPECT_EQ(r->count, i.count);
        }
        ASSERT_EQ(st->inventory.bag.size(), a.bag.size());
        for (const net::ItemRecord& r : st->inventory.bag) {
            const auto it = a.bag.find(locker_road_cell(r.cell_x, r.cell_y));
            ASSERT_NE(it, a.bag.end()) << r.cell_x << "," << r.cell_y;
            EXPECT_EQ(r.item_id, it->second.item);
            EXPECT_EQ(r.count, it->second.count);
        }
        EXPECT_TRUE(hand_empty());
    }
};

TEST_F(LockerRoad, LockerAtMirelAsksForTheFiveTabsOfHerLocker) {
    ASSERT_NO_FATAL_FAILURE(enter());
    const game::FieldPlayer& mirel = mirel_at(30);
    ASSERT_NO_FATAL_FAILURE(click_actor(mirel));
    ASSERT_TRUE(redraw_until([&] { return npc->window().window_open != 0; }));
    ASSERT_NO_FATAL_FAILURE(click_service(quest::kServiceLocker));
    ASSERT_TRUE(redraw_until([&] { return field_of(3333).size() >= 5; }));
    redraw();
    const auto asked = field_of(3333);
    ASSERT_EQ(asked.size(), 5u) << "one request per tab, once";
    for (std::uint32_t tab = 0; tab < 5; ++tab) {
        SCOPED_TRACE(tab);
        ASSERT_EQ(asked[tab].size(), 16u);
        EXPECT_EQ(net::get_u32(asked[tab], 8), tab);
        EXPECT_EQ(net::get_u32(asked[tab], 12), kMirelId) << "the locker id is the NPC's";
    }
    EXPECT_TRUE(locker->state().open());
    EXPECT_EQ(npc->window().window_open, 0) << "the service window gives way to the locker";
    for (const std::uint32_t type : {3345u, 3346u, 3458u, 3460u, 4896u})
        EXPECT_TRUE(field_of(type).empty()) << type;
    EXPECT_TRUE(peer.received_of(test::PeerRole::game, 3333).empty());
}

TEST_F(LockerPeerRoad, DraggedPotionsJoinTheirStackAndADoubleClickTakesTheSwordOut) {
    ASSERT_NO_FATAL_FAILURE(open_at_mirel());
    drag(bag_cell(2, 0), locker_cell(2, 1));
    ASSERT_TRUE(redraw_until([&] { return !field_of(3339).empty(); }));
    const auto held = field_of(3195);
    ASSERT_EQ(held.size(), 1u);
    ASSERT_EQ(held[0].size(), 12u);
    EXPECT_EQ(net::get_u32(held[0], 8), locker_road_cell(2, 0));
    const auto put = field_of(3339);
    ASSERT_EQ(put.size(), 1u);
    ASSERT_EQ(put[0].size(), 20u);
    EXPECT_EQ(net::get_u32(put[0], 8), 0u);
    EXPECT_EQ(net::get_u32(put[0], 12), kMirelId);
    EXPECT_EQ(net::get_u16(put[0], 16), 2);
    EXPECT_EQ(net::get_u16(put[0], 18), 1);
    ASSERT_TRUE(redraw_until([&] { return !move().since && tab0_at(2, 1) && tab0_at(2, 1)->count == 20; }));
    redraw();
    EXPECT_TRUE(shows("20")) << "the merged stack as the peer counts it";
    ASSERT_NO_FATAL_FAILURE(expect_lists_as_the_peer_says());

    const auto sword = locker_cell(0, 0);
    click_at(sword[0], sword[1]);
    click_at(sword[0], sword[1]);  // 60 ms of the held clock after the first
    ASSERT_TRUE(redraw_until([&] { return !field_of(3200).empty(); }));
    const auto taken = field_of(3338);
    ASSERT_EQ(taken.size(), 1u);
    ASSERT_EQ(taken[0].size(), 20u);
    EXPECT_EQ(net::get_u32(taken[0], 8), 0u);
    EXPECT_EQ(net::get_u32(taken[0], 12), kMirelId);
    EXPECT_EQ(net::get_u16(taken[0], 16), 0);
    EXPECT_EQ(net::get_u16(taken[0], 18), 0);
    const auto down = field_of(3200);
    ASSERT_EQ(down.size(), 1u);
    ASSERT_EQ(down[0].size(), 16u);
    EXPECT_EQ(net::get_u16(down[0], 8), 0) << "the first free bag cell";
    EXPECT_EQ(net::get_u16(down[0], 10), 0);
    ASSERT_TRUE(redraw_until([&] { return !move().since && st->inventory.bag.size() == 1u; }));
    ASSERT_NO_FATAL_FAILURE(expect_lists_as_the_peer_says());
}

TEST_F(LockerPeerRoad, ADepositTypedOnTheKeypadGoesOutOnceAndTheLockerGoldFollowsThePeer) {
    ASSERT_NO_FATAL_FAILURE(open_at_mirel());
    click(lay().deposit);
    ASSERT_EQ(locker->state().dialog_purpose, commerce::kDepositDialog);
    press_keys("1200");
    ok();
    ASSERT_TRUE(redraw_until([&] { return locker->state().gold == 2400u; }));
    const auto sent = field_of(3345);
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(sent[0].size(), 24u);
    EXPECT_EQ(net::get_u64(sent[0], 8), 1200u);
    EXPECT_EQ(net::get_u32(sent[0], 16), kMirelId);
    EXPECT_EQ(st->inventory.money, 3800u);
    redraw();
    EXPECT_TRUE(shows("2,400"));
    EXPECT_FALSE(locker->state().pending.waiting());
}

// The peer refuses the put-down into a free cell with a 3202 (a full tab):
// the status says so in the error colour, the potions go back to their bag
// cell at the next update, and both lists end as the peer keeps them.
TEST_F(LockerPeerRoad, ARefusedPutDownGoesBackAndTheListsEndAsThePeerSays) {
    ASSERT_NO_FATAL_FAILURE(open_at_mirel());
    peer.locker_answer->refuse_type = 3340;
    drag(bag_cell(2, 0), locker_cell(4, 2));
    ASSERT_TRUE(redraw_until([&] { return !field_of(3200).empty(); }));
    ASSERT_EQ(field_of(3340).size(), 1u);
    EXPECT_EQ(move().message, "Unable to store item due to full storage limit.");
    EXPECT_EQ(move().message_error, 1);
    const auto back = field_of(3200);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(net::get_u16(back[0], 8), 2) << "the potions' own cell";
    EXPECT_EQ(net::get_u16(back[0], 10), 0);
    ASSERT_TRUE(redraw_until([&] { return !move().since && hand_empty() && st->inventory.bag.size() == 1u; }));
    redraw();
    EXPECT_TRUE(shows("Unable to store item due to full storage limit."));
    ASSERT_NO_FATAL_FAILURE(expect_lists_as_the_peer_says());
    EXPECT_EQ(field_of(3340).size(), 1u);
}

// The peer closes the field connection once the potions are on the hand:
// the locker closes, the move ends, nothing more leaves, and the lists stay
// as the peer last sent them.
TEST_F(LockerPeerRoad, AConnectionClosedBehindThePickUpClosesTheLockerAndSendsNothingMore) {
    ASSERT_NO_FATAL_FAILURE(open_at_mirel());
    peer.locker_answer->close_after_type = 3195;
    drag(bag_cell(2, 0), locker_cell(4, 2));
    ASSERT_TRUE(redraw_until([&] { return !locker->state().open(); }));
    for (int i = 0; i < 10; ++i) redraw();
    EXPECT_FALSE(move().since.has_value());
    EXPECT_EQ(field_of(3195).size(), 1u);
    for (const std::uint32_t type : {3339u, 3340u, 3200u, 3460u}) EXPECT_TRUE(field_of(type).empty()) << type;
    EXPECT_TRUE(st->inventory.bag.empty()) << "the peer took the potions off the bag";
    ASSERT_GT(st->inventory.equip_slots.size(), game::kHoldSlot);
    EXPECT_EQ(st->inventory.equip_slots[game::kHoldSlot].item_id, kLockerRoadMana) << "and laid them on the hand";
    EXPECT_EQ(locker->state().tabs[0].size(), 2u);
}

// A deposit the peer never answers waits 8 s of the shell's clock (20 ms a
// frame), then says so with the error mark, and the next deposit goes out.
TEST_F(LockerPeerRoad, AnUnansweredDepositGivesUpAfterEightSeconds) {
    ASSERT_NO_FATAL_FAILURE(open_at_mirel());
    peer.locker_answer->silent_type = 3345;
    click(lay().deposit);
    press_keys("100");
    ok();
    ASSERT_EQ(field_of(3345).size(), 1u);
    redraw_for(std::chrono::milliseconds(7600));
    EXPECT_TRUE(locker->state().pending.waiting()) << "still waiting at 7.6 s";
    ASSERT_TRUE(redraw_within(std::chrono::milliseconds(800), [&] { return !locker->state().pending.waiting(); }))
        << "given up by 8.4 s";
    EXPECT_EQ(move().message, "The locker did not answer. Please try again.");
    EXPECT_EQ(move().message_error, 1);
    peer.locker_answer->silent_type.reset();
    click(lay().deposit);
    press_keys("100");
    ok();
    ASSERT_TRUE(redraw_until([&] { return locker->state().gold == 1300u; }));
    EXPECT_EQ(field_of(3345).size(), 2u);
}

}  // namespace
}  // namespace vanto::client
