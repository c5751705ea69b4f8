// The own pet's tick step through the game screen: it follows its owner,
// picks up loot, drinks for its owner, and sends and gives up the requests
// the pet window prepared. The peer reads what the pet sends.
#include <gtest/gtest.h>

#include <bit>

#include "automation_stage.hpp"
#include "game/step.hpp"
#include "pet/actions.hpp"
#include "pet/pets.hpp"

namespace vanto::game {
namespace pet_actions_test {

using namespace automation_stage;

constexpr std::uint32_t kPetId = 0x4242;
constexpr std::uint32_t kPickupSkillA = 500, kPickupSkillB = 501, kPotionSkillId = 502;
constexpr std::uint32_t kCard = 0x00070005;  // main 5, sub 7

float f32_at(const PeerBytes& m, std::size_t at) { return std::bit_cast<float>(net::get_u32(m, at)); }

class PetStage : public AutomationStage {
protected:
    GameState::PetRecord& pet() { return *st->own_pet; }
    void enter_with_pet(math::Vec3 at) {
        ASSERT_NO_FATAL_FAILURE(enter_stage());
        own_points(1000, 1000, 1000, 1000);
        st->own_actor.position = {0, 0, 0};
        GameState::PetRecord p;
        p.actor.position = at;
        p.actor.speeds = {20.0f, 40.0f};
        p.name = "Biscuit";
        p.id = kPetId;
        p.satiety = 10;
        st->own_pet = std::move(p);
        for (const auto [id, kind] : {std::pair{kPickupSkillA, 19u}, std::pair{kPickupSkillB, 20u},
                                      std::pair{kPotionSkillId, pet::kPotionSkill}}) {
            rules::SkillData d;
            d.id = id;
            d.name = "pet skill " + std::to_string(id);
            d.effect_kind = kind;
            st->player_state.skills.insert(id, d);
        }
    }
    // The owner walks instead of running (the R key, as the player does).
    void owner_walks() {
        ui::FrameInput r = idle_input(0);
        r.keys[0x13] = ui::kKeyReleased;
        step(r);
        ASSERT_EQ(st->own_actor.running, 0);
        new_field();
    }
    void ground_item(std::uint32_t id, math::Vec3 at) {
        st->inventory.ground_items[id] = GroundItem{kHealing, at};
    }
};

// The pet looks every half second: 40 units away it stays, 40.01 away it
// walks to 20 units short of the owner, 61 away it runs; the peer reads the
// move field by field.
TEST_F(PetStage, ThePetFollowsPastFortyUnitsAndRunsPastSixty) {
    ASSERT_NO_FATAL_FAILURE(enter_with_pet({0, 0, 40.0f}));
    ASSERT_NO_FATAL_FAILURE(owner_walks());
    struct Case {
        float distance;
        std::optional<std::uint32_t> kind;
    };
    for (const Case& c : {Case{40.0f, std::nullopt}, Case{40.01f, pet::kPetWalk}, Case{61.0f, pet::kPetRun}}) {
        SCOPED_TRACE(c.distance);
        pet().actor.position = {0, 0, c.distance};
        steps(1, 0.5f);
        const auto moves = new_field_of(pet::kPetMoveType);
        if (!c.kind) {
            EXPECT_TRUE(moves.empty());
            EXPECT_TRUE(pet().actor.path.empty());
            continue;
        }
        ASSERT_EQ(moves.size(), 1u);
        const PeerBytes& m = moves[0];
        ASSERT_EQ(m.size(), pet::kPetMoveSize);
        EXPECT_EQ(net::get_u32(m, 8), kPetId);
        EXPECT_FLOAT_EQ(f32_at(m, 12), 0.0f);
        EXPECT_FLOAT_EQ(f32_at(m, 20), c.distance);
        EXPECT_FLOAT_EQ(f32_at(m, 24), 0.0f);
        EXPECT_FLOAT_EQ(f32_at(m, 28), 0.0f);
        EXPECT_NEAR(f32_at(m, 32), 20.0f, 1e-4f);
        EXPECT_EQ(net::get_u32(m, 36), *c.kind);
        // It arrives and reports that it stands.
        steps(10, 0.5f);
        const auto stands = new_field_of(pet::kPetStandType);
        ASSERT_EQ(stands.size(), 1u);
        ASSERT_EQ(stands[0].size(), pet::kPetStandSize);
        EXPECT_EQ(net::get_u32(stands[0], 8), kPetId);
        EXPECT_EQ(net::get_u32(stands[0], 12), pet::kPetStop);
        EXPECT_NEAR(f32_at(stands[0], 24), 20.0f, 1e-3f);
        EXPECT_EQ(stands[0][28], 0u);
    }
}

// A candidate within 12 units is picked up where the pet stands; one just
// farther makes it run there first.
TEST_F(PetStage, ThePetPicksUpWithinTwelveUnitsAndWalksToFartherLoot) {
    ASSERT_NO_FATAL_FAILURE(enter_with_pet({0, 0, 10}));
    pet().skill_a = kPickupSkillA;
    ground_item(0x7001, {0, 0, 22});
    ground_item(0x7002, {0, 0, 22.01f});
    st->pet.pickup_lists[0] = {{0x7002, {0, 0, 22.01f}, kKindGroundItem}, {0x7001, {0, 0, 22}, kKindGroundItem}};
    // The pick-up starts in one frame and goes out in the next, the pet not moving.
    steps(2, 0.05f);
    const auto sent = new_field();
    ASSERT_EQ(sent.size(), 2u);
    // It stops where it stands, then picks up.
    EXPECT_EQ(net::get_u32(sent[0], 4), pet::kPetStandType);
    EXPECT_EQ(net::get_u32(sent[0], 12), pet::kPetStop);
    const std::vector<PeerBytes> picks{sent[1]};
    EXPECT_EQ(net::get_u32(picks[0], 4), pet::kPetPickUpType);
    ASSERT_EQ(picks[0].size(), pet::kPetPickUpSize);
    EXPECT_EQ(net::get_u32(picks[0], 8), kKindGroundItem);
    EXPECT_EQ(net::get_u32(picks[0], 12), 0x7001u);
    EXPECT_EQ(picks[0][16], 1u);
    EXPECT_TRUE(st->inventory.pending_item_pickups.contains(0x7001));
    // The next candidate lies 12.01 away: the pet runs to it.
    steps(1, 0.05f);
    const auto moves = new_field_of(pet::kPetMoveType);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(net::get_u32(moves[0], 36), pet::kPetRun);
    EXPECT_NEAR(f32_at(moves[0], 32), 22.01f, 1e-4f);
    EXPECT_TRUE(st->pet.pickup.active);
    EXPECT_TRUE(new_field_of(pet::kPetPickUpType).empty());
    // Once there it picks the item up.
    for (int i = 0; i < 40 && st->pet.pickup.active; ++i) steps(1, 0.05f);
    EXPECT_FALSE(st->pet.pickup.active);
    const auto second = new_field_of(pet::kPetPickUpType);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(net::get_u32(second[0], 12), 0x7002u);
}

// Loot the bag cannot take is passed over: a full bag (6 × 4 cells) takes a
// healing potion only onto a stack of it with room.
TEST_F(PetStage, ThePetPassesOverLootTheBagCannotTake) {
    struct Case {
        std::uint32_t last_item;
        bool picked;
    };
    ASSERT_NO_FATAL_FAILURE(enter_with_pet({0, 0, 10}));
    pet().skill_a = kPickupSkillA;
    for (const Case& c : {Case{kStamina, false}, Case{kHealing, true}}) {
        SCOPED_TRACE(c.picked);
        std::vector<BagEntry> full;
        for (std::uint16_t i = 0; i < 24; ++i)
            full.push_back({i == 23 ? c.last_item : kStamina, static_cast<std::uint16_t>(i % 6),
                            static_cast<std::uint16_t>(i / 6)});
        fill_bag(full);
        for (auto& r : st->inventory.bag) r.count = 100;  // the stamina stacks are full
        st->inventory.bag.back().count = 5;
        st->inventory.pending_item_pickups.clear();
        ground_item(0x7005, {0, 0, 15});
        st->pet.pickup_lists[0] = {{0x7005, {0, 0, 15}, kKindGroundItem}};
        steps(2, 0.05f);
        EXPECT_EQ(new_field_of(pet::kPetPickUpType).size(), c.picked ? 1u : 0u);
        EXPECT_TRUE(st->pet.pickup_lists[0].empty());
    }
}

TEST_F(PetStage, APickUpSkillInSlotBAloneAsksEveryTwoSeconds) {
    ASSERT_NO_FATAL_FAILURE(enter_with_pet({0, 0, 10}));
    pet().skill_a = 0xFFFFFFFFu;
    pet().skill_b = kPickupSkillB;
    pet().slot_b_unlocked = 1;
    steps(1, 0.25f);
    auto asks = new_field();
    ASSERT_EQ(asks.size(), 1u);
    EXPECT_EQ(net::get_u32(asks[0], 4), pet::kPickupCandidatesBType);
    ASSERT_EQ(asks[0].size(), pet::kPickupCandidatesSize);
    EXPECT_EQ(net::get_u32(asks[0], 8), kPetId);
    EXPECT_EQ(net::get_u32(asks[0], 12), 1u);  // kind 20
    steps(7, 0.25f);
    EXPECT_TRUE(new_field_of(pet::kPickupCandidatesBType).empty());
    steps(1, 0.25f);
    EXPECT_EQ(new_field_of(pet::kPickupCandidatesBType).size(), 1u);
    // Slot B stays locked without its flag: nothing is asked.
    pet().slot_b_unlocked = 0;
    steps(20, 0.25f);
    EXPECT_TRUE(new_field_of(pet::kPickupCandidatesBType).empty());
    EXPECT_TRUE(new_field_of(pet::kPickupCandidatesAType).empty());
}

TEST_F(PetStage, APetThatLeavesEndsItsPickUpAndForgetsItsCandidates) {
    ASSERT_NO_FATAL_FAILURE(enter_with_pet({0, 0, 0}));
    pet().skill_a = kPickupSkillA;
    ground_item(0x7003, {0, 0, 50});
    ground_item(0x7004, {0, 0, 60});
    st->pet.pickup_lists[0] = {{0x7004, {0, 0, 60}, kKindGroundItem}, {0x7003, {0, 0, 50}, kKindGroundItem}};
    st->pet.pickup_lists[1] = {{0x7004, {0, 0, 60}, kKindGroundItem}};
    steps(1, 0.05f);
    ASSERT_TRUE(st->pet.pickup.active);
    st->own_pet.reset();
    steps(1, 0.05f);
    EXPECT_FALSE(st->pet.pickup.active);
    EXPECT_TRUE(st->pet.pickup_lists[0].empty());
    EXPECT_TRUE(st->pet.pickup_lists[1].empty());
}

// A feeding waits for its card in slot 21; without it nothing goes out and
// after 8 s it gives up, asking for the card's state instead.
TEST_F(PetStage, AFeedingWithoutItsWornCardTimesOutAfterEightSeconds) {
    ASSERT_NO_FATAL_FAILURE(enter_with_pet({0, 0, 10}));
    const PetCardRef card{0, kCard, 5, 7};
    st->pet.feed = PetFeedRequest{.clock = clock.now(), .card = card, .food_main = 9, .food_sub = 1, .value = 3};
    steps(4, 0.25f);
    clock.advance(std::chrono::seconds(8));
    steps(2, 0.25f);
    EXPECT_TRUE(new_field_of(pet::kPetFeedType).empty());
    EXPECT_TRUE(st->pet.feed.has_value());
    clock.advance(std::chrono::milliseconds(1));
    steps(1, 0.25f);
    EXPECT_FALSE(st->pet.feed.has_value());
    EXPECT_EQ(notices(pet::kFeedTimeoutText), 1u);
    EXPECT_TRUE(st->player_state.notices.history.back().alert);
    EXPECT_TRUE(new_field_of(pet::kPetFeedType).empty());
    // The card is not worn: the query it scheduled asks nothing.
    EXPECT_FALSE(st->pet.item_refresh.due);
    EXPECT_TRUE(new_field_of(pet::kItemQueryType).empty());
}

// With the card worn the feeding goes out at once; an upgrade whose bag
// entry is not the pet's card waits, times out after 10 s and asks for the
// card's state (3200 with the held item's cell).
TEST_F(PetStage, AWornCardSendsTheFeedingAndAnUnansweredUpgradeAsksForTheCard) {
    ASSERT_NO_FATAL_FAILURE(enter_with_pet({0, 0, 10}));
    st->inventory.equip_slots[kHoldSlot].item_id = kCard;
    const PetCardRef card{0, kCard, 5, 7};
    st->pet.feed = PetFeedRequest{.clock = clock.now(), .card = card, .food_main = 9, .food_sub = 1, .value = 3};
    pet().key = 0xABCD;
    pet().card_key = 99;
    fill_bag({{kHealing, 2, 1}});
    st->pet.upgrade = PetUpgradeRequest{.clock = clock.now(), .card = card, .card_id = 0xABCD};
    steps(1, 0.05f);
    const auto feeds = new_field_of(pet::kPetFeedType);
    ASSERT_EQ(feeds.size(), 1u);
    ASSERT_EQ(feeds[0].size(), pet::kPetCardRequestSize);
    EXPECT_EQ(net::get_u16(feeds[0], 8), 9u);
    EXPECT_EQ(net::get_u16(feeds[0], 10), 1u);
    EXPECT_EQ(net::get_u32(feeds[0], 12), 3u);
    steps(5, 0.05f);
    EXPECT_TRUE(new_field_of(pet::kPetFeedType).empty());
    EXPECT_TRUE(new_field_of(pet::kPetUpgradeType).empty());
    clock.advance(std::chrono::seconds(10) + std::chrono::milliseconds(1));
    steps(1, 0.05f);
    EXPECT_EQ(notices(pet::kUpgradeTimeoutText), 1u);
    steps(1, 0.05f);
    const auto queries = new_field_of(pet::kItemQueryType);
    ASSERT_EQ(queries.size(), 1u);
    ASSERT_EQ(queries[0].size(), pet::kItemQuerySize);
    EXPECT_EQ(net::get_u16(queries[0], 8), 5u);
    EXPECT_EQ(net::get_u16(queries[0], 10), 7u);
    // The pet's card (carrying the pet's card id) in the bag: the upgrade
    // goes out with that card's cell and the pet's type.
    net::set_item_pet_id(st->inventory.bag[0], 0xABCD);
    pet().pet_type = 14;
    st->pet.upgrade = PetUpgradeRequest{.clock = clock.now(), .card = card, .card_id = 0xABCD};
    steps(1, 0.05f);
    const auto upgrades = new_field_of(pet::kPetUpgradeType);
    ASSERT_EQ(upgrades.size(), 1u);
    EXPECT_EQ(net::get_u16(upgrades[0], 8), 2u);
    EXPECT_EQ(net::get_u16(upgrades[0], 10), 1u);
    EXPECT_EQ(net::get_u32(upgrades[0], 12), 14u);
}

// After a map change the pet is summoned again once (the pets feature's
// 3924 with the card's cell), in the first frame after landing on the map
// the change armed it for, with the card found in the bag.
TEST_F(PetStage, ThePetIsSummonedAgainOnceAfterTheMapChangeItWaitedFor) {
    ASSERT_NO_FATAL_FAILURE(enter_with_pet({0, 0, 10}));
    st->own_pet.reset();
    fill_bag({{kHealing, 0, 0}, {kCard, 3, 2}});
    st->inventory.bag[1].serial = 77;
    new_field();
    const std::uint32_t loads = st->tick.ride.map_loads;
    st->pet.card_in_use = BagItemRef{77, kCard, 3, 2};
    st->pet.resummon = {.wanted = true, .map_loads = loads + 1};
    steps(3, 0.05f);
    EXPECT_TRUE(new_field_of(pet::kSummonRequestType).empty());  // another map's load
    st->pet.resummon.map_loads = loads;
    clear_landing(*st);  // the map move lands anew
    steps(3, 0.05f);
    EXPECT_TRUE(new_field_of(pet::kSummonRequestType).empty());
    steps(10, 0.05f);
    const auto asked = new_field_of(pet::kSummonRequestType);
    ASSERT_EQ(asked.size(), 1u);
    ASSERT_EQ(asked[0].size(), pet::kSummonRequestSize);
    EXPECT_EQ(net::get_u16(asked[0], 8), 3u);
    EXPECT_EQ(net::get_u16(asked[0], 10), 2u);
    EXPECT_FALSE(st->pet.resummon.wanted);
    steps(10, 0.05f);
    EXPECT_TRUE(new_field_of(pet::kSummonRequestType).empty());
}

class PetPotions : public PetStage {
protected:
    std::shared_ptr<rules::GameLogicData> logic;
    static constexpr std::uint32_t kBigPotion = 0x00090002;
    void enter_potions() {
        ASSERT_NO_FATAL_FAILURE(enter_with_pet({0, 0, 10}));
        pet().skill_a = kPotionSkillId;
        logic = std::make_shared<rules::GameLogicData>(*st->logic);
        rules::ItemData big;
        big.id = kBigPotion;
        big.item_type = kPotionItemType;
        big.has_potion = true;
        big.potion_kind = 1;
        big.potion_amount = 500;
        big.potion_cooldown = 4;
        logic->items.insert(kBigPotion, big);
        st->logic = logic;
        fill_bag({{kBigPotion, 0, 0}, {kMana, 1, 0}, {kHealing, 2, 0}});
        st->quick_item_slots[0] = {1, kBigPotion};
        st->quick_item_slots[1] = {1, kMana};
    }
    std::vector<std::array<std::uint16_t, 2>> drinks(int frames, float dt) {
        std::vector<std::array<std::uint16_t, 2>> out;
        for (int i = 0; i < frames; ++i) {
            step(idle_input(dt));
            for (const auto& m : new_field_of(kPotionUseType)) out.push_back(cell_of(m));
        }
        return out;
    }
};

// A 500-point potion waits while only 400 points are missing, unless the
// points are below a fifth; 10 % of 3000 counts as 300.
TEST_F(PetPotions, APotionIsUsedWhenItsAmountFitsOrThePointsAreLow) {
    struct Case {
        std::uint32_t hp, mp;
        std::vector<std::array<std::uint16_t, 2>> used;
    };
    const Case cases[] = {
        {2600, 3000, {}},          // 400 missing
        {2500, 3000, {{0, 0}}},    // 500 missing
        {3000, 2700, {{1, 0}}},    // 300 missing: 10 % of 3000
        {3000, 2701, {}},          // 299 missing
        {590, 3000, {{0, 0}}},     // below a fifth: whatever the amount
    };
    ASSERT_NO_FATAL_FAILURE(enter_potions());
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hp << " " << c.mp);
        st->pet.potion_item_cooldowns.clear();
        st->pet.potion_cooldown = 0;
        own_points(c.hp, 3000, c.mp, 3000);
        new_field();
        st->pet.potion_item_cooldowns.clear();
        st->pet.potion_cooldown = 0;
        EXPECT_EQ(drinks(1, 0.01f), c.used);
    }
}

// One potion per half second; the same item waits for its own cooldown.
TEST_F(PetPotions, PotionsWaitForTheSkillAndTheirOwnCooldowns) {
    ASSERT_NO_FATAL_FAILURE(enter_potions());
    st->quick_item_slots[1] = {1, kHealing};  // 100 points
    own_points(400, 3000, 3000, 3000);        // low: both potions would do
    new_field();
    st->pet.potion_item_cooldowns.clear();
    st->pet.potion_cooldown = 0;
    EXPECT_EQ(drinks(1, 0.1f), (std::vector<std::array<std::uint16_t, 2>>{{0, 0}}));
    EXPECT_TRUE(drinks(4, 0.1f).empty());  // the skill's half second
    EXPECT_EQ(drinks(2, 0.1f), (std::vector<std::array<std::uint16_t, 2>>{{2, 0}}));
    // The big potion's 4 s and the healing potion's 5 s.
    EXPECT_TRUE(drinks(30, 0.1f).empty());
    EXPECT_EQ(drinks(12, 0.1f), (std::vector<std::array<std::uint16_t, 2>>{{0, 0}}));
}

TEST_F(PetPotions, ABlockingBuffOrAHungryPetUsesNothing) {
    ASSERT_NO_FATAL_FAILURE(enter_potions());
    st->player_state.own_buffs[kFirstBuffSlot] = OwnBuff{.values = {std::uint64_t{kPotionsBlockedEffect}}, .skill_id = 3, .time_left = 600};
    own_points(100, 3000, 100, 3000);
    EXPECT_TRUE(drinks(10, 0.1f).empty());
    st->player_state.own_buffs.clear();
    pet().satiety = 0;
    EXPECT_TRUE(drinks(10, 0.1f).empty());
    pet().satiety = 1;
    EXPECT_EQ(drinks(1, 0.1f).size(), 1u);
}

}  // namespace pet_actions_test
}  // namespace vanto::game
