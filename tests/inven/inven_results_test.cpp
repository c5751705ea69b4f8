// The server's answers about the bag, the body, gold and drops, from the
// peer's messages through the session's decoders and the stage's dispatcher
// rows the items feature registers.
#include <gtest/gtest.h>

#include <limits>

#include "game/auto_potion.hpp"
#include "game/ground_items.hpp"
#include "game/quest_feature.hpp"
#include "inven_fixture.hpp"

namespace vanto::inven {
namespace results_test {

using test::InvenStage;
namespace im = vanto::test::item;

constexpr std::uint32_t kSword = 0x41, kArrows = 0x42, kGem = 0x43;

class Results : public InvenStage {
protected:
    void SetUp() override {
        InvenStage::SetUp();
        rules::ItemData& sword = add_item(kSword);
        sword.name = "Sword";
        sword.is_equipment = 1;
        sword.equip_kind = 5;
        rules::ItemData& arrows = add_item(kArrows);
        arrows.name = "Arrows";
        arrows.item_type = kArrowType;
        add_item(kGem).name = "Gem";
        publish();
        state->offline = false;
    }
    ItemsState& items() { return *items_state(*state); }
    InventoryResults& memory() { return *inventory_results(*state); }
};

TEST_F(Results, BagEventsReplaceMoveAndCountAtTheirCells) {
    put_in_bag(kGem, 0, 0, 3);
    put_in_bag(kGem, 1, 0, 5);
    put_in_bag(kGem, 2, 0, 1);
    deliver({im::bag_put(0, 0, {kSword, net::kNoItem, 77, 1})});
    ASSERT_EQ(state->inventory.bag.size(), 3u);  // replaced, not added
    EXPECT_EQ(at(0, 0)->item_id, kSword);
    EXPECT_EQ(at(0, 0)->serial, 77u);

    deliver({im::bag_move(1, 0, 2, 0, {kGem, net::kNoItem, 5, 5})});
    ASSERT_EQ(state->inventory.bag.size(), 2u);  // source and target gone, the moved one added
    EXPECT_EQ(at(1, 0), nullptr);
    EXPECT_EQ(at(2, 0)->count, 5);

    deliver({im::bag_count(2, 0, 9), im::bag_count(4, 4, 9), im::bag_remove(0, 0)});
    EXPECT_EQ(at(2, 0)->count, 9);
    EXPECT_EQ(at(0, 0), nullptr);
    EXPECT_EQ(state->inventory.bag.size(), 1u);
}

TEST_F(Results, ACellBeyondTheLargestBagIsDroppedAndALaterRowKept) {
    struct Case {
        std::uint16_t x, y;
        bool kept;
    } cases[] = {{6, 0, false}, {0, 50, false}, {5, 49, true}, {0, 10, true}};
    for (const Case& c : cases) {
        state->inventory.bag.clear();
        deliver({im::bag_put(c.x, c.y, {kGem})});
        EXPECT_EQ(at(c.x, c.y) != nullptr, c.kept) << c.x << "," << c.y;
    }
}

TEST_F(Results, TheHoldSlotsClearingLeavesModelAndMemoryAlone) {
    wear(game::kHoldSlot, kSword);
    deliver({im::equip_clear(game::kHoldSlot, false)});
    EXPECT_TRUE(state->inventory.equip_slots[game::kHoldSlot].empty());
    EXPECT_EQ(state->model_dirty, 0);
    EXPECT_FALSE(memory().last_unequip.at.has_value());

    wear(kRightHand, kSword);
    deliver({im::equip_clear(kRightHand, false)});
    EXPECT_EQ(state->model_dirty, 1);
    EXPECT_EQ(memory().last_unequip.item_id, kSword);
    EXPECT_TRUE(memory().last_unequip.at.has_value());
}

TEST_F(Results, UsedUpAmmunitionArmsItsOwnRefill) {
    wear(kLeftHand, kArrows);
    state->tick.gear_cooldowns[kReloadCooldownIndex] = 3.0f;
    deliver({im::equip_clear(kLeftHand, true)});
    EXPECT_TRUE(items().reload.active);
    EXPECT_EQ(items().reload.slot, kLeftHand);
    EXPECT_EQ(items().reload.preferred_ammo, kArrows);
    EXPECT_EQ(items().reload.ammo_type, kArrowType);
    EXPECT_EQ(state->tick.gear_cooldowns[kReloadCooldownIndex], 0.0f);
    EXPECT_TRUE(state->inventory.equip_slots[kLeftHand].empty());
    EXPECT_FALSE(memory().last_unequip.at.has_value());

    // A move onto the armed slot disarms it.
    deliver({im::equip_move(game::kHoldSlot, kLeftHand, {kArrows})});
    EXPECT_FALSE(items().reload.active);
    EXPECT_EQ(state->inventory.equip_slots[kLeftHand].item_id, kArrows);

    // Taken off without being used up: no refill.
    deliver({im::equip_clear(kLeftHand, false)});
    EXPECT_FALSE(items().reload.active);
}

TEST_F(Results, GearFallingSoonAfterItWasTakenOffIsTheDeathDrop) {
    const std::string death = "Sword dropped on the ground when you died. Pick it up before someone else does!";
    wear(kRightHand, kSword);
    deliver({im::equip_clear(kRightHand, false)});
    clock.advance(std::chrono::seconds(2));
    deliver({im::ground_item(kSword, 900, 5, 0, 5, 0.0f), im::ground_item(kSword, 901, 5, 0, 5, 0.0f)});
    const auto shown = notices();
    EXPECT_EQ(std::count(shown.begin(), shown.end(), death), 1);
    EXPECT_TRUE(last_alert());
    ASSERT_TRUE(state->inventory.ground_items.contains(900));
    EXPECT_EQ(state->inventory.ground_items.at(900).item_id, kSword);
    EXPECT_EQ(sounds->played.size(), 2u);  // the drop sound of each

    // The player's own drop within 3 s: no notice.
    state->player_state.notices.history.clear();
    wear(kRightHand, kSword);
    deliver({im::equip_clear(kRightHand, false)});
    memory().last_drop_at = clock.now();
    deliver({im::ground_item(kSword, 902, 5, 0, 5, 0.0f)});
    EXPECT_TRUE(notices().empty());
}

TEST_F(Results, DeathDropNeedsTheWindowAndTheReach) {
    struct Case {
        int seconds;
        float x;
        bool notice;
    } cases[] = {{2, 11.0f, true}, {3, 5.0f, false}, {1, 12.0f, false}};
    for (const Case& c : cases) {
        state->player_state.notices.history.clear();
        wear(kRightHand, kSword);
        deliver({im::equip_clear(kRightHand, false)});
        clock.advance(std::chrono::seconds(c.seconds));
        deliver({im::ground_item(kSword, 900, c.x, 0, 0, 0.0f)});
        EXPECT_EQ(notices().size(), c.notice ? 1u : 0u) << c.seconds << " s, " << c.x;
    }
}

TEST_F(Results, AnOldDropIsQuietAndCoinsRing) {
    wear(kRightHand, kSword);
    deliver({im::equip_clear(kRightHand, false)});
    deliver({im::ground_item(kSword, 900, 0, 0, 0, 0.0f, 47)});
    EXPECT_TRUE(sounds->played.empty());
    EXPECT_TRUE(notices().empty());
    EXPECT_TRUE(state->inventory.ground_items.contains(900));  // kept, only quiet

    deliver({im::ground_money(12, 1, 2, 3, 250, 0.0f), im::ground_money(13, 1, 2, 3, 50, 1.0f)});
    EXPECT_EQ(sounds->played, std::vector<std::string>{"ITEMDROP_COIN.wav"});
    EXPECT_EQ(state->inventory.ground_money.at(12).amount, 250u);
    EXPECT_EQ(state->inventory.ground_money.at(13).position, (math::Vec3{1, 2, 3}));
}

TEST_F(Results, PickUpAnswersShowAndSound) {
    deliver({im::picked_up(kSword), im::gold_gain(1250, 250)});
    EXPECT_EQ(notices(), (std::vector<std::string>{"picked up Sword", "Gained 250 gold."}));
    EXPECT_EQ(state->inventory.money, 1250u);
    EXPECT_EQ(state->own_info->money, 1250u);
    EXPECT_EQ(sounds->played, (std::vector<std::string>{"PICKUP_ITEM.wav", "PICKUP_ITEM.wav"}));
    deliver({im::gold(77)});
    EXPECT_EQ(state->inventory.money, 77u);
    EXPECT_EQ(notices().size(), 2u);
}

// A quest item the item table does not know is named by the items feature's
// rule; a known one by its name.
TEST_F(Results, AQuestNoticeNamesAnUnknownItemByItsNumbers) {
    using vanto::test::PeerMessage;
    game::QuestFeature quests;
    quests.attach(*host);
    deliver({PeerMessage(3574, 12).u32(8, 0x00020005u), PeerMessage(3574, 12).u32(8, kSword)});
    std::vector<std::string> shown;
    for (const auto& n : state->player_state.notices.on_screen) shown.emplace_back(n.text);
    EXPECT_EQ(shown, (std::vector<std::string>{"Quest item: item 5/2", "Quest item: Sword"}));
    state->services.withdraw_owner(quests.name());
}

// The purse's message of 24 bytes or more also carries the premium currency;
// a shorter one leaves the last amount as it was.
TEST_F(Results, ThePursesLongMessageCarriesThePremiumCurrency) {
    using vanto::test::PeerMessage;
    deliver({PeerMessage(3048, 24).u64(8, 900).u32(16, 12345).u32(20, 7)});
    EXPECT_EQ(state->inventory.money, 900u);
    EXPECT_EQ(state->inventory.premium_points, 12345u);
    deliver({PeerMessage(3048, 23).u64(8, 40).u32(16, 1)});
    EXPECT_EQ(state->inventory.money, 40u);
    EXPECT_EQ(state->inventory.premium_points, 12345u);
    deliver({PeerMessage(3048, 28).u64(8, 41).u32(16, 0)});
    EXPECT_EQ(state->inventory.premium_points, 0u);
}

TEST_F(Results, NamedResultsByTheirTables) {
    struct Case {
        std::uint32_t type, code;
        const char* text;  // empty: no notice
        bool alert;
    } cases[] = {
        {3192, 0, "This drop is no longer available", true},
        {3192, 4, "Move closer to the drop", true},
        {3192, 9, "Unable to pick up this item", true},
        {3389, 1, "Reward box opened", false},
        {3389, 3, "The reward box is no longer in that slot", true},
        {3389, 7, "The server could not open the reward box", true},
        {3453, 1, "character card: done", false},
        {3478, 2, "open box failed", true},
        {3501, 1, "", false},
        {3501, 0, "shred failed", true},
        {4489, 0, "", false},
        {4489, 1, "", false},
    };
    for (const Case& c : cases) {
        state->player_state.notices.history.clear();
        deliver({im::action_result(c.type, c.code)});
        if (std::string(c.text).empty()) {
            EXPECT_TRUE(notices().empty()) << c.type << " " << c.code;
        } else {
            EXPECT_EQ(last_notice(), c.text) << c.type << " " << c.code;
            EXPECT_EQ(last_alert(), c.alert) << c.type << " " << c.code;
        }
    }
}

TEST_F(Results, AFarPickUpEmptiesThePendingOnesAndABoxAnswerItsStamp) {
    state->inventory.pending_item_pickups.insert_or_assign(5, clock.now());
    state->inventory.pending_item_pickups.insert_or_assign(6, clock.now());
    items().reward_box_sent_at = clock.now();
    deliver({im::action_result(3192, 4), im::action_result(3389, 1)});
    EXPECT_TRUE(state->inventory.pending_item_pickups.empty());
    EXPECT_FALSE(items().reward_box_sent_at.has_value());
}

TEST_F(Results, ARefusedHoldEndsTheShortcutWaitFromTheBag) {
    game::Shortcuts shortcuts;
    shortcuts.pending.state = 1;
    shortcuts.pending.awaiting = 1;
    state->services.offer<game::Shortcuts>(&shortcuts, "automation");
    deliver({im::hold_refused(3195, 1)});
    EXPECT_EQ(shortcuts.pending.state, 1u);  // accepted
    EXPECT_TRUE(notices().empty());
    deliver({im::hold_refused(3195, 2)});
    EXPECT_EQ(shortcuts.pending.state, game::kShortcutNone);
    EXPECT_EQ(last_notice(), "That item can't be moved there");
    EXPECT_TRUE(last_alert());
    state->services.withdraw<game::Shortcuts>();
}

TEST_F(Results, ExpansionAndResetResults) {
    deliver({im::inven_expand(2, 1)});
    EXPECT_EQ(state->inventory.bag_value, 2);
    EXPECT_EQ(state->own_info->bag_value, 2);
    EXPECT_EQ(last_notice(), "Inventory expanded");
    deliver({im::inven_expand(9, 3)});
    EXPECT_EQ(last_notice(), "Inventory is already fully expanded");
    EXPECT_EQ(state->inventory.bag_value, 2);
    deliver({im::stat_reset(4, 0, 3)});
    EXPECT_EQ(last_notice(), "Not enough inventory space (free 4 slots)");
}

TEST_F(Results, AResetGivesTheSkillPointsBackAndEmptiesTheBar) {
    rules::SkillData skill;
    skill.id = 0x10;
    skill.learn[0].skill_points = 3;
    skill.learn[1].skill_points = 4;
    skill.learn[2].skill_points = 100;
    logic.skills.insert(skill.id, skill);
    publish();
    state->player_state.learned = {{0x10, 1}, {0x99, 3}};
    state->skill_points = 5;
    state->player_state.skill_bar.fill(0x10);
    state->player_state.selected_skill = 0x10;
    deliver({im::stat_reset(0, 0, 1)});
    EXPECT_EQ(state->skill_points, 12);
    EXPECT_TRUE(state->player_state.learned.empty());
    for (std::uint32_t s : state->player_state.skill_bar) EXPECT_EQ(s, game::kEmptySkillSlot);
    EXPECT_EQ(state->player_state.selected_skill, game::kEmptySkillSlot);
    EXPECT_EQ(last_notice(), "Stats and skills reset! Your points are back to spend.");

    // Free skill points stop at 4294967295.
    state->player_state.learned = {{0x10, 2}};
    state->skill_points = -10;  // 4294967286 as the u32 it is
    apply_stat_reset(*state, 0);
    EXPECT_EQ(static_cast<std::uint32_t>(state->skill_points), std::numeric_limits<std::uint32_t>::max());
}

TEST(RecentlyUnequipped, CountsThreeSecondsAndAFutureStampAsNow) {
    const auto t0 = platform::SteadyClock::time_point(std::chrono::hours(1));
    const LastUnequip memory{7, t0};
    EXPECT_TRUE(recently_unequipped(7, memory, t0 + std::chrono::milliseconds(2999)));
    EXPECT_FALSE(recently_unequipped(7, memory, t0 + std::chrono::seconds(3)));
    EXPECT_FALSE(recently_unequipped(8, memory, t0));
    EXPECT_TRUE(recently_unequipped(7, memory, t0 - std::chrono::seconds(60)));
    EXPECT_FALSE(recently_unequipped(7, LastUnequip{7, std::nullopt}, t0));
}

}  // namespace results_test
}  // namespace vanto::inven
