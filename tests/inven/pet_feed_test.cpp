// Feeding a pet online: nothing goes out and nothing is kept pending while
// the field connection is closed, whatever the hold slot holds.
#include <gtest/gtest.h>

#include "game/auto_potion.hpp"
#include "inven_fixture.hpp"

namespace vanto::inven {
namespace {

using test::InvenStage;

constexpr std::uint32_t kCard = 0x61, kFood = 0x62;

class PetFeed : public InvenStage {
protected:
    void SetUp() override {
        InvenStage::SetUp();
        rules::ItemData& card = add_item(kCard);
        card.item_type = 35;
        card.name = "Wolf Card";
        card.pet_type = 4;
        rules::ItemData& food = add_item(kFood);
        food.item_type = 36;
        food.name = "Pet Food";
        publish();
        state->offline = false;
    }
};

TEST_F(PetFeed, NothingWithoutAFieldConnection) {
    ASSERT_FALSE(net::field_open(s));
    put_in_bag(kCard, 2, 1);
    put_in_bag(kFood, 4, 3, 5);
    for (bool holding : {false, true}) {
        state->inventory.equip_slots[game::kHoldSlot].item_id = holding ? kCard : net::kNoItem;
        use_inventory_item(*state, s, 4, 3);
        EXPECT_TRUE(state->player_state.notices.history.empty()) << holding;
        EXPECT_FALSE(state->pet.feed.has_value()) << holding;
        EXPECT_EQ(at(4, 3)->count, 5) << holding;
    }
}

}  // namespace
}  // namespace vanto::inven
