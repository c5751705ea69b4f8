// Putting bag items on and using them, offline where the bag changes at once
// and online where the refusals and cool-downs decide whether a request goes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/hostility_facts.hpp"
#include "inven/inven.hpp"
#include "item_fixture.hpp"
#include "net/session.hpp"
#include "pet/actions.hpp"
#include "support/net_pump.hpp"
#include "hud/info_view.hpp"

namespace vanto::inven {
namespace use_test {

using test::ItemWorld;

constexpr std::uint32_t kRing = 0x21, kSword = 0x22, kGreatSword = 0x23, kShield = 0x24, kArrows = 0x25;
constexpr std::uint32_t kSpear = 0x26, kBow = 0x27, kCostume = 0x28, kOtherArrows = 0x29, kPotion = 0x2A;
constexpr std::uint32_t kBox86 = 0x2B, kOddItem = 0x2C, kReward = 0x2D, kPickBox = 0x2E;

struct Gear : ItemWorld {
    ItemsState items;
    net::NetSession session;

    Gear() {
        const auto wearable = [&](std::uint32_t id, std::uint32_t type, std::uint32_t kind, std::uint32_t weapon) {
            rules::ItemData& d = add_item(id);
            d.name = "Item" + std::to_string(id);
            d.item_type = type;
            d.is_equipment = 1;
            d.equip_kind = kind;
            d.weapon_kind = weapon;
            return &d;
        };
        wearable(kRing, 0, 8, 0);
        wearable(kSword, 0, 5, 1);
        wearable(kGreatSword, 0, 5, 1)->hand_kind = 3;
        wearable(kShield, 0, 5, 0)->item_type = 3;  // kind 5 of another type: the left hand
        wearable(kArrows, 1, 0, 0);
        wearable(kOtherArrows, 1, 0, 0);
        wearable(kSpear, 0, 5, 4);
        wearable(kBow, 0, 5, 7);
        rules::ItemData& potion = add_item(kPotion);
        potion.name = "Red Potion";
        potion.item_type = 2;
        potion.potion_kind = 1;
        potion.potion_amount = 50;
        rules::ItemData& chest = add_item(kBox86);
        chest.item_type = 86;
        chest.name = "Lucky Chest";
        rules::ItemData& odd = add_item(kOddItem);
        odd.item_type = 5;
        odd.name = "Odd Stone";
        add_item(kReward).name = "Reward";
        rules::ItemData& box = add_item(kPickBox);
        box.item_type = 12;
        box.choice_count = 2;
        box.box_items = {{kReward, 1}, {kReward, 2}, {kReward, 3}};
        publish();
        state->services.offer<ItemsState>(&items, "items");
        state->offline = true;
    }
    std::string last_notice() const {
        const auto& h = state->player_state.notices.history;
        return h.empty() ? std::string() : std::string(h.back().text);
    }
    bool last_alert() const {
        const auto& h = state->player_state.notices.history;
        return !h.empty() && h.back().alert;
    }
    std::uint32_t worn(std::size_t slot) const { return state->inventory.equip_slots[slot].item_id; }
    void equip(std::uint16_t x, std::uint16_t y) { equip_item(*state, session, x, y); }
};

TEST(ItemUse, RingsAlternateAndAnyEquipFlipsTheToggle) {
    Gear g;
    g.put_in_bag(kRing, 0, 0);
    g.put_in_bag(kRing, 1, 0);
    g.put_in_bag(kSword, 2, 0);
    g.put_in_bag(kRing, 3, 0);
    g.equip(0, 0);
    EXPECT_EQ(g.worn(9), kRing);
    EXPECT_EQ(g.last_notice(), "Equipped Item33");
    g.equip(1, 0);
    EXPECT_EQ(g.worn(10), kRing);
    g.equip(2, 0);  // the sword flips the toggles too
    EXPECT_EQ(g.worn(5), kSword);
    EXPECT_EQ(g.items.ring_toggle, 1);
    g.equip(3, 0);  // into slot 10 again; the old ring takes the cell
    EXPECT_EQ(g.worn(10), kRing);
    ASSERT_EQ(g.state->inventory.bag.size(), 1u);
    EXPECT_EQ(g.state->inventory.bag[0].cell_x, 3);
    EXPECT_EQ(g.state->model_dirty, 1);
}

TEST(ItemUse, SecondSetTakesTheRightHandWeapon) {
    Gear g;
    g.state->own_actor.weapon_set = 1;
    g.put_in_bag(kSword, 0, 0);
    g.put_in_bag(kShield, 1, 0);
    g.equip(0, 0);
    g.equip(1, 0);
    EXPECT_EQ(g.worn(11), kSword);
    EXPECT_EQ(g.worn(12), kShield);
    EXPECT_TRUE(g.state->inventory.equip_slots[5].empty());
}

TEST(ItemUse, TwoHandedNeedsRoomForTheLeftHand) {
    Gear g;
    g.wear(5, kSword);
    g.wear(6, kShield);
    g.state->inventory.bag_value = 0;  // 4 rows
    for (std::uint16_t y = 0; y < 4; ++y)
        for (std::uint16_t x = 0; x < 6; ++x) g.put_in_bag(x == 0 && y == 0 ? kGreatSword : kPotion, x, y);
    g.equip(0, 0);
    EXPECT_EQ(g.last_notice(), "Make space in your bag for the left-hand item");
    EXPECT_EQ(g.worn(5), kSword);
    g.state->inventory.equip_slots[5] = net::empty_item_record();
    g.equip(0, 0);
    EXPECT_EQ(g.worn(5), kGreatSword);
}

TEST(ItemUse, AmmunitionNeedsItsWeapon) {
    Gear g;
    g.put_in_bag(kArrows, 0, 0);
    g.equip(0, 0);
    EXPECT_EQ(g.last_notice(), "Equip the matching bow, spear or gun before its ammunition");
    g.wear(5, kSpear);
    g.equip(0, 0);
    EXPECT_EQ(g.last_notice(), "Equip the matching bow, spear or gun before its ammunition");
    g.wear(5, kBow);
    g.equip(0, 0);
    EXPECT_EQ(g.worn(6), kArrows);
}

TEST(ItemUse, CooldownHoldsOnlyOnline) {
    Gear g;
    g.state->offline = false;
    g.put_in_bag(kRing, 0, 0);
    g.put_in_bag(kRing, 1, 0);
    g.equip(0, 0);
    EXPECT_EQ(g.last_notice(), "Equipped Item33");
    EXPECT_FLOAT_EQ(g.state->tick.gear_cooldowns[kEquipCooldownIndex], 1.0f);
    EXPECT_EQ(g.state->inventory.bag.size(), 2u);  // online the server moves it
    g.equip(1, 0);
    EXPECT_EQ(g.last_notice(), "Wait a moment before changing equipment again");
    g.state->offline = true;
    g.equip(1, 0);
    EXPECT_EQ(g.last_notice(), "Equipped Item33");
}

TEST(ItemUse, UnknownCostumeIsRefused) {
    Gear g;
    g.put_in_bag(kSword, 0, 0).costume_id = 0x7777;
    g.equip(0, 0);
    EXPECT_EQ(g.last_notice(), "The combined costume is not in the item data");
    g.state->inventory.bag[0].costume_id = kCostume;
    g.add_item(kCostume).class_mask = 0x40;
    g.publish();
    g.equip(0, 0);
    EXPECT_EQ(g.last_notice(), "This costume is not available for your class");
}

TEST(ItemUse, ReloadPrefersTheHeldKindThenTopLeft) {
    Gear g;
    g.wear(5, kBow);
    g.put_in_bag(kOtherArrows, 0, 0);
    g.put_in_bag(kArrows, 5, 3);
    g.put_in_bag(kArrows, 2, 1);
    g.put_in_bag(kArrows, 1, 1);
    g.items.reload = {true, kLeftHand, kArrowType, kArrows};
    EXPECT_TRUE(inven::reload_ammunition(*g.state, g.session, false));
    EXPECT_EQ(g.worn(6), kArrows);
    EXPECT_EQ(g.state->inventory.bag.size(), 3u);
    for (const auto& r : g.state->inventory.bag) EXPECT_FALSE(r.cell_x == 1 && r.cell_y == 1);
    EXPECT_FALSE(g.items.reload.active);
    // Emptied again, a forced call finds the first fitting ammunition by cell.
    g.state->inventory.equip_slots[6] = net::empty_item_record();
    EXPECT_TRUE(inven::reload_ammunition(*g.state, g.session, true));
    EXPECT_EQ(g.worn(6), kOtherArrows);
}

TEST(ItemUse, ReloadOnlineStartsBothCooldowns) {
    Gear g;
    g.state->offline = false;
    g.state->own_actor.weapon_set = 1;
    g.wear(11, kBow);
    g.put_in_bag(kArrows, 0, 0);
    EXPECT_FALSE(inven::reload_ammunition(*g.state, g.session, false));  // nothing armed
    EXPECT_TRUE(inven::reload_ammunition(*g.state, g.session, true));
    EXPECT_EQ(g.items.reload.slot, kSecondLeftHand);
    EXPECT_FLOAT_EQ(g.state->tick.gear_cooldowns[kEquipCooldownIndex], 1.0f);
    EXPECT_FLOAT_EQ(g.state->tick.gear_cooldowns[kReloadCooldownIndex], 5.0f);
    EXPECT_TRUE(g.state->inventory.equip_slots[12].empty());
    EXPECT_TRUE(inven::reload_ammunition(*g.state, g.session, false));  // still armed, waiting
}

// A travel item (an enchant card, type 6) goes to the travel use only while
// no busy marker or exclusive session holds the own character; held, the
// use is silent. The standing's and the travel use's owners stand in here.
TEST(ItemUse, ATravelItemWaitsWhileTheCharacterIsHeld) {
    struct Standing final : game::OwnStandingFacts {
        game::OwnStanding own;
        game::OwnStanding own_standing(const game::GameState&) const override { return own; }
    };
    struct Travel final : TravelItemUse {
        std::vector<std::uint32_t> uses;
        void use_travel_item(game::GameState&, net::NetSession&, std::uint16_t, std::uint16_t,
                             std::uint32_t item_type) override {
            uses.push_back(item_type);
        }
    };
    Gear g;
    Standing standing;
    Travel travel;
    g.state->services.offer<game::OwnStandingFacts>(&standing, "test");
    g.state->services.offer<TravelItemUse>(&travel, "test");
    constexpr std::uint32_t kCard = 0x2F;
    rules::ItemData& card = g.add_item(kCard);
    card.name = "Enchant Card";
    card.item_type = 6;
    g.publish();
    g.put_in_bag(kCard, 2, 0);
    struct Case {
        const char* held_by;
        game::OwnStanding own;
    };
    const Case cases[] = {{"the busy flag", {.busy = 1}},
                          {"a running activity", {.activity_counter = 1}},
                          {"an open session", {.activity_a = 0x501}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.held_by);
        standing.own = c.own;
        const std::size_t notices = g.state->player_state.notices.history.size();
        use_inventory_item(*g.state, g.session, 2, 0);
        EXPECT_TRUE(travel.uses.empty());
        EXPECT_EQ(g.state->player_state.notices.history.size(), notices);
    }
    standing.own = {};
    use_inventory_item(*g.state, g.session, 2, 0);
    EXPECT_EQ(travel.uses, std::vector<std::uint32_t>{6});
}

TEST(ItemUse, OfflinePotionLeavesTheStackSmaller) {
    Gear g;
    g.put_in_bag(kPotion, 0, 0, 5);
    g.put_in_bag(kPotion, 1, 0, 1);
    use_inventory_item(*g.state, g.session, 0, 0);
    EXPECT_EQ(g.state->inventory.bag[0].count, 4);
    EXPECT_EQ(g.last_notice(), "used Red Potion");
    use_inventory_item(*g.state, g.session, 1, 0);
    EXPECT_EQ(g.state->inventory.bag.size(), 1u);
}

TEST(ItemUse, PotionRefusals) {
    Gear g;
    g.put_in_bag(kPotion, 0, 0, 5);
    g.state->current_map.hp_potions_forbidden = true;
    g.add_effect(3, 34, 1.0f);
    use_inventory_item(*g.state, g.session, 0, 0);
    EXPECT_EQ(g.last_notice(), "Potions are blocked by an active effect");
    g.state->player_state.own_buffs.clear();
    struct Case {
        std::uint32_t kind;
        bool refused;
    };
    for (const Case c : {Case{1, true}, {2, false}, {4, true}, {6, true}, {12, true}, {13, true}, {3, false}}) {
        g.logic.items.insert(kPotion, [&] {
            rules::ItemData d = *rules::find_item_data(g.logic.items, kPotion);
            d.potion_kind = c.kind;
            return d;
        }());
        g.publish();
        use_inventory_item(*g.state, g.session, 0, 0);
        EXPECT_EQ(g.last_notice() == "HP potions can not be used on this map", c.refused) << c.kind;
    }
    EXPECT_EQ(g.state->inventory.bag[0].count, 3);  // kinds 2 and 3 were drunk
}

TEST(ItemUse, KindsWithoutAUseAndBoxes) {
    Gear g;
    g.put_in_bag(kOddItem, 0, 0);
    g.put_in_bag(kBox86, 1, 0);
    use_inventory_item(*g.state, g.session, 0, 0);
    EXPECT_EQ(g.last_notice(), "Odd Stone: this kind of item can not be used from the inventory");
    use_inventory_item(*g.state, g.session, 1, 0);
    EXPECT_EQ(g.last_notice(), "opened Lucky Chest");
}

TEST(ItemUse, LevelComesBeforeTheRewardBoxRules) {
    Gear g;
    g.logic.items.insert(kPickBox, [&] {
        rules::ItemData d = *rules::find_item_data(g.logic.items, kPickBox);
        d.required_level = 60;
        d.name = "Box";
        d.box_items.resize(1);  // incomplete as well
        return d;
    }());
    g.publish();
    g.put_in_bag(kPickBox, 0, 0);
    use_inventory_item(*g.state, g.session, 0, 0);
    EXPECT_EQ(g.last_notice(), "Box: requires level 60");
}

TEST(ItemUse, RewardBoxDataMustFitItsPickCount) {
    Gear g;
    g.put_in_bag(kPickBox, 0, 0);
    const rules::ItemData base = *rules::find_item_data(g.logic.items, kPickBox);
    std::vector<std::vector<rules::ItemBoxEntry>> broken = {
        {{kReward, 1}},                               // fewer than the pick count
        {{kReward, 1}, {0x9999, 1}},                  // an unknown item
        std::vector<rules::ItemBoxEntry>(21, {kReward, 1}),  // a reward past slot 19
    };
    for (const auto& list : broken) {
        rules::ItemData d = base;
        d.box_items = list;
        g.logic.items.insert(kPickBox, d);
        g.publish();
        g.state->player_state.notices = {};
        use_inventory_item(*g.state, g.session, 0, 0);
        EXPECT_EQ(g.last_notice(), "This reward box has incomplete item data") << list.size();
    }
}

TEST(ItemUse, RewardBoxWaitsTwelveWholeSeconds) {
    Gear g;
    vanto::test::ManualClock clock;
    g.session.clock = &clock;
    g.state->offline = false;
    rules::ItemData plain_box = *rules::find_item_data(g.logic.items, kPickBox);
    plain_box.choice_count = 0;  // no pick: the server chooses
    g.logic.items.insert(kPickBox, plain_box);
    g.publish();
    g.put_in_bag(kPickBox, 0, 0);
    use_inventory_item(*g.state, g.session, 0, 0);
    ASSERT_TRUE(g.items.reward_box_sent_at.has_value());
    EXPECT_EQ(*g.items.reward_box_sent_at, clock.now());
    EXPECT_TRUE(g.state->player_state.notices.history.empty());  // the request shows nothing
    const auto sent = clock.now();
    clock.set(sent + std::chrono::milliseconds(11900));
    use_inventory_item(*g.state, g.session, 0, 0);
    ASSERT_FALSE(g.state->player_state.notices.history.empty());
    EXPECT_EQ(g.last_notice(), "Waiting for the reward box result");
    EXPECT_FALSE(g.state->player_state.notices.history.back().alert);
    EXPECT_EQ(*g.items.reward_box_sent_at, sent);
    clock.set(sent + std::chrono::milliseconds(12000));
    use_inventory_item(*g.state, g.session, 0, 0);
    EXPECT_EQ(*g.items.reward_box_sent_at, clock.now());
}

}  // namespace use_test
}  // namespace vanto::inven

namespace vanto::inven {
namespace use_test {

constexpr std::uint32_t kBook = 0x40, kFood = 0x41;

TEST(ItemUse, PetSkillBook) {
    Gear g;
    rules::ItemData& book = g.add_item(kBook);
    book.item_type = 40;
    book.teaches_pet_skill = 1;
    book.pet_skill_id = 77;
    rules::ItemData& empty_book = g.add_item(kFood);
    empty_book.item_type = 40;
    empty_book.name = "Blank";
    g.publish();
    g.put_in_bag(kFood, 1, 0);
    use_inventory_item(*g.state, g.session, 1, 0);
    EXPECT_EQ(g.last_notice(), "This pet skill book has no skill data");
    g.put_in_bag(kBook, 0, 0, 2);
    use_inventory_item(*g.state, g.session, 0, 0);
    EXPECT_EQ(g.last_notice(), "Summon a pet before using its skill book");
    g.state->own_pet.emplace();
    use_inventory_item(*g.state, g.session, 0, 0);
    EXPECT_EQ(g.last_notice(), "Pet skill learned");
    EXPECT_EQ(g.state->own_pet->learned_skills, std::vector<std::uint32_t>{77});
    EXPECT_EQ(g.state->inventory.bag[1].count, 1);
    use_inventory_item(*g.state, g.session, 0, 0);
    EXPECT_EQ(g.last_notice(), "Your pet already knows this skill");
    g.state->own_pet->learned_skills.clear();
    g.state->offline = false;
    use_inventory_item(*g.state, g.session, 0, 0);
    EXPECT_TRUE(g.state->pet.skill_book_clock.has_value());
    EXPECT_EQ(g.state->own_pet->learned_skills.size(), 0u);  // the server teaches it
}

// A pet card asks the pet window's summoner for its pet, naming the card
// by serial, item number and the cell used; the card stays in the bag.
TEST(ItemUse, APetCardAsksItsPetSummoned) {
    struct Summoner : pet::PetSummoner {
        std::vector<game::BagItemRef> asked;
        void request_pet_summon(game::GameState&, net::NetSession&, const game::BagItemRef& card) override {
            asked.push_back(card);
        }
    };
    constexpr std::uint32_t kPetCard = 0x00050007;
    Gear g;
    g.add_item(kPetCard).item_type = 35;
    g.publish();
    Summoner summoner;
    g.state->services.offer<pet::PetSummoner>(&summoner, "pet window");
    g.put_in_bag(kOddItem, 0, 0);
    const net::ItemRecord card = g.put_in_bag(kPetCard, 3, 2);
    use_inventory_item(*g.state, g.session, 3, 2);
    ASSERT_EQ(summoner.asked.size(), 1u);
    EXPECT_EQ(summoner.asked[0].handle, card.serial);
    EXPECT_EQ(summoner.asked[0].item_id, kPetCard);
    EXPECT_EQ(summoner.asked[0].cell_x, 3);
    EXPECT_EQ(summoner.asked[0].cell_y, 2);
    EXPECT_EQ(g.state->inventory.bag.size(), 2u);
    g.state->services.withdraw_owner("pet window");
}

TEST(ItemUse, CardsWithoutTheirOwnersEndQuietly) {
    Gear g;
    for (std::uint32_t type : {31u, 78u, 35u, 6u, 11u, 18u, 19u, 21u, 26u, 59u}) {
        g.logic.items.insert(kFood, [&] {
            rules::ItemData d;
            d.id = kFood;
            d.item_type = type;
            d.name = "Card";
            return d;
        }());
        g.publish();
        g.state->inventory.bag.clear();
        g.put_in_bag(kFood, 0, 0);
        g.state->player_state.notices = {};
        use_inventory_item(*g.state, g.session, 0, 0);
        EXPECT_TRUE(g.state->player_state.notices.history.empty()) << type;
        EXPECT_EQ(g.state->inventory.bag.size(), 1u) << type;
    }
    g.logic.items.insert(kFood, [&] {
        rules::ItemData d;
        d.id = kFood;
        d.item_type = 37;
        return d;
    }());
    g.publish();
    use_inventory_item(*g.state, g.session, 0, 0);
    EXPECT_EQ(g.last_notice(), "Summon the pet you want to rename first");
}

}  // namespace use_test
}  // namespace vanto::inven

namespace vanto::inven {
namespace use_test {

// The kinds other features own reach them with the item's cell, and the
// bag keeps the item (the owner's request or window decides what follows).
TEST(ItemUse, KindsOfOtherOwnersReachTheirServices) {
    struct Owners : LockerCards, PersonalStorePermit, pet::PetDualSkillCard, DestinyBoxWindow {
        std::vector<std::string> calls;
        void open_locker_by_item_kind1(game::GameState&, net::NetSession&, std::uint16_t x, std::uint16_t y) override {
            calls.push_back(fmt("locker1", x, y));
        }
        void open_locker_by_item_kind2(game::GameState&, net::NetSession&, std::uint16_t x, std::uint16_t y) override {
            calls.push_back(fmt("locker2", x, y));
        }
        void try_open_personal_store(game::GameState&, std::uint16_t x, std::uint16_t y) override {
            calls.push_back(fmt("store", x, y));
        }
        void use_pet_dual_skill_card(game::GameState&, net::NetSession&, std::uint16_t x, std::uint16_t y) override {
            calls.push_back(fmt("dual", x, y));
        }
        void open_destiny_box(game::GameState&) override { calls.push_back("destiny"); }
        static std::string fmt(std::string_view what, std::uint16_t x, std::uint16_t y) {
            return std::string(what) + " " + std::to_string(x) + "," + std::to_string(y);
        }
    };
    struct Case {
        std::uint32_t type;
        std::string call;
    };
    const Case cases[] = {{18, "locker2 4,3"}, {19, "locker1 4,3"}, {21, "store 4,3"},
                          {59, "dual 4,3"},    {26, "destiny"}};
    for (const Case& c : cases) {
        Gear g;
        Owners owners;
        g.state->services.offer<LockerCards>(&owners, "owners");
        g.state->services.offer<PersonalStorePermit>(&owners, "owners");
        g.state->services.offer<pet::PetDualSkillCard>(&owners, "owners");
        g.state->services.offer<DestinyBoxWindow>(&owners, "owners");
        g.add_item(kFood).item_type = c.type;
        g.publish();
        g.put_in_bag(kOddItem, 0, 0);
        g.put_in_bag(kFood, 4, 3);
        use_inventory_item(*g.state, g.session, 4, 3);
        EXPECT_EQ(owners.calls, std::vector<std::string>{c.call}) << c.type;
        EXPECT_EQ(g.state->inventory.bag.size(), 2u) << c.type;
        EXPECT_TRUE(g.state->player_state.notices.history.empty()) << c.type;
    }
}

// The use-confirm item opens the buff HUD's oblivion confirm for its cell;
// nothing is used until the player accepts.
TEST(ItemUse, TheUseConfirmItemArmsTheConfirmForItsCell) {
    Gear g;
    hud::BuffHudState confirms;
    g.state->services.offer<hud::BuffHudState>(&confirms, "hud");
    g.add_item(kFood).item_type = 11;
    g.publish();
    g.put_in_bag(kFood, 2, 5);
    use_inventory_item(*g.state, g.session, 2, 5);
    EXPECT_EQ(confirms.oblivion, 1);
    EXPECT_EQ(confirms.oblivion_cell, (std::array<std::uint16_t, 2>{2, 5}));
    EXPECT_EQ(g.state->inventory.bag.size(), 1u);
}

// A battle pass key that takes the item ends the use before the kinds'
// requests; one that does not lets the item go on; a level refusal comes first.
TEST(ItemUse, TheBattlePassKeyComesAfterTheLevelAndBeforeTheRequest) {
    struct Key : BattlePassKey {
        bool takes = true;
        int asked = 0;
        bool use_battle_pass_key(game::GameState&, net::NetSession&, std::uint16_t, std::uint16_t) override {
            ++asked;
            return takes;
        }
    };
    Gear g;
    Key key;
    g.state->services.offer<BattlePassKey>(&key, "pass");
    g.put_in_bag(kBox86, 0, 0);
    use_inventory_item(*g.state, g.session, 0, 0);
    EXPECT_EQ(key.asked, 1);
    EXPECT_TRUE(g.state->player_state.notices.history.empty());
    EXPECT_EQ(g.state->inventory.bag.size(), 1u);
    key.takes = false;
    use_inventory_item(*g.state, g.session, 0, 0);
    EXPECT_EQ(g.last_notice(), "opened Lucky Chest");
    EXPECT_TRUE(g.state->inventory.bag.empty());
    g.logic.items.insert(kBox86, [&] {
        rules::ItemData d = *rules::find_item_data(g.logic.items, kBox86);
        d.required_level = 60;
        return d;
    }());
    g.publish();
    g.put_in_bag(kBox86, 0, 0);
    use_inventory_item(*g.state, g.session, 0, 0);
    EXPECT_EQ(g.last_notice(), "Lucky Chest: requires level 60");
    EXPECT_EQ(key.asked, 2);
}

constexpr std::uint32_t kPetCardA = 0x51, kPetCardB = 0x52, kPetFood = 0x53;

struct Feeding : Gear {
    Feeding() {
        rules::ItemData& a = add_item(kPetCardA);
        a.item_type = 35;
        a.name = "Wolf Card";
        a.pet_type = 4;
        rules::ItemData& b = add_item(kPetCardB);
        b.item_type = 35;
        b.name = "Owl Card";
        b.pet_type = 9;
        rules::ItemData& food = add_item(kPetFood);
        food.item_type = 36;
        food.name = "Pet Food";
        publish();
    }
    void summon(std::uint16_t card_x, std::uint16_t card_y, std::int32_t satiety) {
        auto& pet = state->own_pet.emplace();
        pet.name = "Rex";
        pet.card_key = static_cast<std::uint32_t>(card_x) | (static_cast<std::uint32_t>(card_y) << 16);
        pet.satiety = satiety;
    }
};

TEST(ItemUse, FoodGoesToTheSummonedPetsCardElseTheFirstCard) {
    Feeding g;
    g.put_in_bag(kPetFood, 0, 0, 3);
    use_inventory_item(*g.state, g.session, 0, 0);
    EXPECT_EQ(g.last_notice(), "You need a pet card in your inventory to feed");
    EXPECT_EQ(g.state->inventory.bag[0].count, 3);
    g.put_in_bag(kPetCardB, 5, 2);
    g.put_in_bag(kPetCardA, 1, 0);
    use_inventory_item(*g.state, g.session, 0, 0);
    EXPECT_EQ(g.last_notice(), "Owl Card ate the food");  // first in bag order, not in cell order
    EXPECT_EQ(g.state->inventory.bag[0].count, 2);
    g.summon(1, 0, 999);
    use_inventory_item(*g.state, g.session, 0, 0);
    EXPECT_EQ(g.last_notice(), "Rex ate the food");
    EXPECT_EQ(g.state->own_pet->satiety, 1000);
    use_inventory_item(*g.state, g.session, 0, 0);
    EXPECT_EQ(g.last_notice(), "Your pet is already full");
    EXPECT_TRUE(g.last_alert());
    EXPECT_EQ(g.state->inventory.bag[0].count, 1);
}

TEST(ItemUse, FeedingWaitsForTheCharacterAndAPendingFeed) {
    Feeding g;
    g.put_in_bag(kPetFood, 0, 0, 3);
    g.put_in_bag(kPetCardA, 1, 0);
    g.state->own_actor.motion_time = 0.5f;
    use_inventory_item(*g.state, g.session, 0, 0);
    EXPECT_EQ(g.last_notice(), "Finish your current action before feeding your pet");
    g.state->own_actor.motion_time = 0;
    g.state->pet.feed.emplace();
    g.state->player_state.notices = {};
    use_inventory_item(*g.state, g.session, 0, 0);
    EXPECT_TRUE(g.state->player_state.notices.history.empty());
    EXPECT_EQ(g.state->inventory.bag[0].count, 3);
}

}  // namespace use_test
}  // namespace vanto::inven
