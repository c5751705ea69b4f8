// Picking up drops: the Loot command's choice of drop and the pick-up itself,
// offline where the drop moves at once and online where it waits as pending.
#include <gtest/gtest.h>

#include <cmath>

#include "game/ground_items.hpp"
#include "game/world_input.hpp"
#include "inven_fixture.hpp"

namespace vanto::inven {
namespace pickup_test {

using test::InvenStage;

constexpr std::uint32_t kSword = 0x31, kBox = 0x32, kGem = 0x33;

class Pickup : public InvenStage {
protected:
    void SetUp() override {
        InvenStage::SetUp();
        add_item(kSword).name = "Sword";
        rules::ItemData& box = add_item(kBox);
        box.name = "Destiny Box";
        box.item_type = kDestinyBoxType;
        add_item(kGem).name = "Gem";
        publish();
        state->offline = false;
        state->own_actor.position = {0, 0, 0};
    }
    void drop(std::uint32_t id, std::uint32_t item, math::Vec3 at) {
        state->inventory.ground_items.insert_or_assign(id, game::GroundItem{item, at});
    }
    void money(std::uint32_t id, std::uint64_t amount, math::Vec3 at) {
        state->inventory.ground_money.insert_or_assign(id, game::GroundMoney{amount, at});
    }
    void loot() { game::loot_nearest_item(*state, s); }
    // The drop the loot went for: asked for at once or walked to.
    std::optional<std::uint32_t> chosen() const {
        const auto& inv = state->inventory;
        if (inv.pickup_walk) return inv.pickup_target;
        if (inv.pending_item_pickups.size() == 1) return inv.pending_item_pickups.begin()->first;
        if (inv.pending_money_pickups.size() == 1) return inv.pending_money_pickups.begin()->first | game::kMoneyTarget;
        return std::nullopt;
    }
};

TEST_F(Pickup, LootTwiceAsksForTheNearestThenTheNextNearest) {
    drop(7, kSword, {3, 0, 0});
    drop(8, kGem, {0, 4, 0});
    drop(9, kGem, {10, 0, 0});
    loot();
    ASSERT_EQ(state->inventory.pending_item_pickups.size(), 1u);
    EXPECT_TRUE(state->inventory.pending_item_pickups.contains(7));
    loot();
    EXPECT_EQ(state->inventory.pending_item_pickups.size(), 2u);
    EXPECT_TRUE(state->inventory.pending_item_pickups.contains(8));
    EXPECT_FALSE(state->inventory.pending_item_pickups.contains(9));
}

TEST_F(Pickup, LootReachesAsFarAsAThirdOf250) {
    // The height counts: (50, 66.6, 0) lies 83.28 away, (50, 66.7, 0) 83.36.
    struct Case {
        math::Vec3 at;
        bool taken;
    } cases[] = {{{83.3f, 0, 0}, true},  {{83.33333f, 0, 0}, true}, {{0, 0, 83.4f}, false},
                 {{50, 66.6f, 0}, true}, {{50, 66.7f, 0}, false},   {{200, 0, 0}, false}};
    for (const Case& c : cases) {
        state->inventory.ground_items.clear();
        state->inventory.pickup_walk = false;
        state->inventory.pickup_target.reset();
        drop(5, kSword, c.at);
        loot();
        EXPECT_EQ(chosen().has_value(), c.taken) << c.at.x << ", " << c.at.y << ", " << c.at.z;
    }
}

TEST_F(Pickup, ABoxIsPassedOverWhileItsPickupIsOff) {
    state->destiny_box_pickup = 0;
    drop(1, kBox, {2, 0, 0});
    drop(2, kSword, {50, 0, 0});
    loot();
    EXPECT_EQ(chosen(), 2u);
    inven::pick_up_item(*state, s, 1);
    EXPECT_EQ(last_notice(), "Destiny Box pickup is disabled");
    EXPECT_TRUE(last_alert());
    EXPECT_FALSE(state->inventory.pending_item_pickups.contains(1));
    state->destiny_box_pickup = 1;
    state->inventory.pickup_walk = false;
    loot();
    EXPECT_TRUE(state->inventory.pending_item_pickups.contains(1));
}

TEST_F(Pickup, OnEqualDistancesTheItemAndThenTheSmallerIdWins) {
    money(5, 250, {4, 0, 0});
    drop(9, kSword, {0, 0, 4});
    drop(6, kGem, {-4, 0, 0});
    loot();
    EXPECT_EQ(chosen(), 6u);
    state->inventory.pending_item_pickups.clear();
    state->inventory.ground_items.clear();
    drop(6, kGem, {5, 0, 0});
    loot();
    EXPECT_EQ(chosen(), 5u | game::kMoneyTarget);  // the money is nearer
    EXPECT_TRUE(state->inventory.pending_money_pickups.contains(5));
}

TEST_F(Pickup, NothingWhileTheCharacterIsBusy) {
    drop(7, kSword, {3, 0, 0});
    state->own_actor.motion_time = 0.5f;
    loot();
    EXPECT_FALSE(chosen().has_value());
}

TEST_F(Pickup, APendingDropIsNotAskedForAgain) {
    drop(7, kSword, {3, 0, 0});
    inven::pick_up_item(*state, s, 7);
    const auto first = state->inventory.pending_item_pickups.at(7);
    clock.advance(std::chrono::seconds(1));
    inven::pick_up_item(*state, s, 7);
    EXPECT_EQ(state->inventory.pending_item_pickups.at(7), first);
}

TEST_F(Pickup, OfflineTheDropEntersTheFirstFreeCell) {
    state->offline = true;
    put_in_bag(kGem, 0, 0);
    drop(7, kSword, {3, 0, 0});
    inven::pick_up_item(*state, s, 7);
    EXPECT_FALSE(state->inventory.ground_items.contains(7));
    ASSERT_NE(at(1, 0), nullptr);
    EXPECT_EQ(at(1, 0)->item_id, kSword);
    EXPECT_EQ(at(1, 0)->costume_id, net::kNoItem);
    EXPECT_EQ(at(1, 0)->count, 1);
    EXPECT_EQ(last_notice(), "picked up Sword");
    EXPECT_FALSE(last_alert());
}

TEST_F(Pickup, OfflineAFullBagKeepsTheDropOnTheGround) {
    state->offline = true;
    for (std::uint16_t y = 0; y < 4; ++y)
        for (std::uint16_t x = 0; x < 6; ++x) put_in_bag(kGem, x, y);
    drop(7, kSword, {3, 0, 0});
    inven::pick_up_item(*state, s, 7);
    EXPECT_TRUE(state->inventory.ground_items.contains(7));
    EXPECT_EQ(state->inventory.bag.size(), 24u);
    EXPECT_EQ(last_notice(), "the inventory is full");
    EXPECT_TRUE(last_alert());
}

TEST_F(Pickup, OfflineMoneyGoesIntoThePurseAndItsMirror) {
    state->offline = true;
    state->inventory.money = 1000;
    money(5, 250, {3, 0, 0});
    inven::pick_up_item(*state, s, 5 | game::kMoneyTarget);
    EXPECT_EQ(state->inventory.money, 1250u);
    EXPECT_EQ(state->own_info->money, 1250u);
    EXPECT_FALSE(state->inventory.ground_money.contains(5));
    EXPECT_EQ(last_notice(), "Gained 250 gold.");
    EXPECT_EQ(sounds->played, std::vector<std::string>{"PICKUP_ITEM.wav"});
}

}  // namespace pickup_test
}  // namespace vanto::inven
