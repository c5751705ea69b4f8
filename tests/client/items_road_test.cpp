// The items feature through the real keys against the loopback peer: the
// quick-slot keys use a potion and put on two rings, the equipment cool-down
// holding a change that comes too soon.
#include <gtest/gtest.h>

#include <SDL2/SDL_scancode.h>

#include <chrono>
#include <string>
#include <vector>

#include "client/frame_road.hpp"
#include "net/item_wire.hpp"
#include "net/wire.hpp"
#include "rules/items.hpp"
#include "sample/sample_game.hpp"
#include "sample/sample_tables.hpp"
#include "support/visual_messages.hpp"
#include "support/world_messages.hpp"

namespace vanto::client {
namespace items_road_test {

constexpr std::uint32_t kSamplePotion = 0x00000002;

class ItemsRoad : public FrameRoad {
protected:
    // The join's lists with a bag of five potions at (2, 1), the silver ring at
    // (0, 0), the gold ring at (1, 0), and the quick slots 0, 1 and 2 on them.
    void enter_with_the_bag() {
        std::vector<test::PeerBytes> parts;
        for (test::PeerBytes& p : test::LoopbackPeer::every_join_list()) {
            const std::uint32_t kind = net::get_u32(p, 8);
            if (kind != 2 && kind != 14) parts.push_back(std::move(p));
        }
        const struct {
            std::uint32_t id;
            std::uint16_t count, x, y;
        } bag[] = {{kSamplePotion, 5, 2, 1}, {sample::kSampleSilverRing, 1, 0, 0}, {sample::kSampleGoldRing, 1, 1, 0}};
        test::PeerMessage items(1035, 16 + 80 * std::size(bag));
        items.u32(8, 2).u32(12, static_cast<std::uint32_t>(std::size(bag)));
        for (std::size_t i = 0; i < std::size(bag); ++i) {
            const std::size_t at = 16 + 80 * i;
            items.u32(at, bag[i].id).u32(at + 4, 0xFFFFFFFFu).u16(at + 32, bag[i].count);
            items.u16(at + 72, bag[i].x).u16(at + 74, bag[i].y);
        }
        parts.push_back(items);
        test::PeerMessage slots(1035, 16 + 8 * 3);
        slots.u32(8, 14).u32(12, 3);
        const std::uint32_t slot_items[] = {kSamplePotion, sample::kSampleSilverRing, sample::kSampleGoldRing};
        for (std::size_t i = 0; i < 3; ++i) slots.u32(16 + 8 * i, 1).u32(20 + 8 * i, slot_items[i]);
        parts.push_back(slots);
        peer.script.join_parts = parts;
        ASSERT_NO_FATAL_FAILURE(enter_game_drawn());
        ASSERT_EQ(state().inventory.bag.size(), 3u);
        ASSERT_EQ(state().quick_item_slots[1].item_id, sample::kSampleSilverRing);
    }
    std::vector<test::PeerBytes> field_of(std::uint32_t type) { return peer.received_of(test::PeerRole::field, type); }
    void wait_seconds(double s) {
        for (int i = 0; i < static_cast<int>(s / 0.02 + 0.5); ++i) redraw();
    }
    bool noticed(const std::string& text) {
        for (const auto& n : state().player_state.notices.history)
            if (n.text == text) return true;
        return false;
    }
};

TEST_F(ItemsRoad, QDrinksThePotionOfQuickSlotZero) {
    ASSERT_NO_FATAL_FAILURE(enter_with_the_bag());
    key(SDL_SCANCODE_Q);
    ASSERT_TRUE(redraw_until([&] { return !field_of(3292).empty(); }));
    wait_seconds(0.2);
    const auto uses = field_of(3292);
    ASSERT_EQ(uses.size(), 1u);
    ASSERT_EQ(uses[0].size(), 12u);
    EXPECT_EQ(net::get_u16(uses[0], 8), 2);
    EXPECT_EQ(net::get_u16(uses[0], 10), 1);
    const rules::ItemData* potion = rules::find_item_data(state().logic->items, kSamplePotion);
    ASSERT_NE(potion, nullptr);
    EXPECT_TRUE(noticed("used " + potion->name));
}

TEST_F(ItemsRoad, WThenEPutTheRingsIntoBothRingSlots) {
    ASSERT_NO_FATAL_FAILURE(enter_with_the_bag());
    key(SDL_SCANCODE_W);
    ASSERT_TRUE(redraw_until([&] { return field_of(net::kEquipRequestType).size() == 1; }));
    wait_seconds(1.1);
    key(SDL_SCANCODE_E);
    ASSERT_TRUE(redraw_until([&] { return field_of(net::kEquipRequestType).size() == 2; }));
    const auto equips = field_of(net::kEquipRequestType);
    for (const auto& m : equips) ASSERT_EQ(m.size(), 16u);
    EXPECT_EQ(net::get_u16(equips[0], 8), 0);
    EXPECT_EQ(net::get_u32(equips[0], 12), 9u);
    EXPECT_EQ(net::get_u16(equips[1], 8), 1);
    EXPECT_EQ(net::get_u32(equips[1], 12), 10u);
    EXPECT_FALSE(noticed("Wait a moment before changing equipment again"));
}

TEST_F(ItemsRoad, ERightAfterWIsHeldByTheCooldown) {
    ASSERT_NO_FATAL_FAILURE(enter_with_the_bag());
    key(SDL_SCANCODE_W);
    ASSERT_TRUE(redraw_until([&] { return field_of(net::kEquipRequestType).size() == 1; }));
    wait_seconds(0.5);
    key(SDL_SCANCODE_E);
    wait_seconds(0.2);
    EXPECT_EQ(field_of(net::kEquipRequestType).size(), 1u);
    EXPECT_TRUE(noticed("Wait a moment before changing equipment again"));
}

// The heavy blade in the right hand makes Strike cost 10 SP more: with 12 SP
// of 100 (Strike itself costs 5) a right click on the wolf is refused before
// any request.
TEST_F(ItemsRoad, TheSurchargeWeaponLeavesTooLittleSpForStrike) {
    peer.script.join_messages = [this](std::uint32_t id) {
        test::PeerBytes answer = test::LoopbackPeer::skill_join_answer(id, peer.script.map_id, "Ann");
        answer[28] = 1;  // class bits: the brawler
        answer[29] = answer[30] = answer[31] = 0;
        const auto put_u32 = [&](std::size_t at, std::uint32_t v) {
            for (std::size_t i = 0; i < 4; ++i) answer[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
        };
        put_u32(204, 12);   // SP now
        put_u32(208, 100);  // SP at most
        std::vector<test::PeerBytes> out{answer};
        for (test::PeerBytes& p : test::visuals::skill_join_parts()) out.push_back(std::move(p));
        // The worn list up to the right hand, the heavy blade in it.
        test::PeerMessage worn(1035, 16 + 72 * 6);
        worn.u32(8, 1).u32(12, 6);
        for (std::size_t slot = 0; slot < 6; ++slot) {
            const std::size_t at = 16 + 72 * slot;
            worn.u32(at, slot == 5 ? sample::kSampleHeavyBlade : 0xFFFFFFFFu).u32(at + 4, 0xFFFFFFFFu).u16(at + 32, 1);
        }
        out.push_back(worn);
        return out;
    };
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn());
    ASSERT_EQ(state().inventory.equip_slots[5].item_id, sample::kSampleHeavyBlade);
    ASSERT_EQ(state().player_state.selected_skill, sample::kSampleStrike);
    ASSERT_EQ(state().player_state.points[4], 12u);
    const math::Vec3 own = state().own_actor.position;
    constexpr std::uint32_t kWolf = 0x6D1;
    peer.send(test::PeerRole::field, test::world::creature_appear({.id = kWolf, .map_id = peer.script.map_id,
                                                                   .class_id = 1, .position = {own.x + 8, own.y, own.z + 6}}));
    ASSERT_TRUE(redraw_until([&] { return state().creature_map.contains(kWolf); }));
    redraw();
    const auto at = window_point(state().creature_map.at(kWolf).position + math::Vec3{0, 8, 0});
    ASSERT_TRUE(at.has_value());
    send(platform::event::CursorMoved{(*at)[0], (*at)[1]});
    redraw();
    send(platform::event::MouseInput{platform::MouseButton::right, platform::ElementState::pressed});
    redraw();
    send(platform::event::MouseInput{platform::MouseButton::right, platform::ElementState::released});
    ASSERT_TRUE(redraw_until([&] { return noticed("Not enough SP"); }));
    wait_seconds(0.5);
    EXPECT_TRUE(field_of(3303).empty());
}

}  // namespace items_road_test
}  // namespace vanto::client
