// The server's answers about the bag, the body, gold and drops, from the
// peer's messages through the session's decoders and the stage's dispatcher
// rows the items feature registers.
#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <optional>

#include "game/auto_potion.hpp"
#include "game/ground_items.hpp"
#include "game/quest_feature.hpp"
#include "game/status_state.hpp"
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
        rules::ItemData& gem = add_item(kGem);
        gem.name = "Gem";
        gem.max_stack = 20;
        gem.stackable = 1;
        gem.item_flags = 0x4;  // may be dropped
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

// Other code changes the bag directly (the offline swap of two cells, an item
// taken out of the middle): the server's next answers still reach the records
// at their cells and keep the bag's order.
TEST_F(Results, AnswersReachTheirCellsAfterTheBagChangedDirectly) {
    deliver({im::bag_put(0, 0, {kGem, net::kNoItem, 1, 3}), im::bag_put(1, 0, {kSword, net::kNoItem, 2, 2}),
             im::bag_put(2, 0, {kGem, net::kNoItem, 3, 4}), im::bag_put(3, 0, {kGem, net::kNoItem, 4, 6})});
    state->offline = true;
    move_bag_item(*state, s, 0, 0, 1, 0);  // the gem and the sword swap cells in place
    ASSERT_TRUE(take_bag_item_at(*state, 2, 0).has_value());
    state->offline = false;

    deliver({im::bag_count(0, 0, 5), im::bag_put(3, 0, {kGem, net::kNoItem, 5, 2}),
             im::bag_move(1, 0, 2, 0, {kGem, net::kNoItem, 1, 9})});
    const auto& bag = state->inventory.bag;
    ASSERT_EQ(bag.size(), 3u);
    EXPECT_EQ(bag[0].item_id, kSword);  // now at (0, 0), and counted there
    EXPECT_EQ(bag[0].cell_x, 0);
    EXPECT_EQ(bag[0].count, 5);
    EXPECT_EQ(bag[1].serial, 5u);  // the put at (3, 0)
    EXPECT_EQ(bag[2].serial, 1u);  // the gem moved from (1, 0) with its new count
    EXPECT_EQ(bag[2].cell_x, 2);
    EXPECT_EQ(bag[2].count, 9);
    EXPECT_EQ(at(1, 0), nullptr);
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

    // The player's own drop (a gem from the bag window) within 3 s: no notice.
    state->status.clock = &clock;  // the stage gives both the same clock
    put_in_bag(kGem, 0, 0);
    InventoryUiState& ui = inventory_window(*state)->ui;
    ui.selection_kind = 0;
    ui.selected_x = ui.selected_y = 0;
    run_item_action(ui, *state, s, ItemActionKind::drop);
    ASSERT_EQ(last_notice(), "dropped Gem");
    state->player_state.notices.history.clear();
    wear(kRightHand, kSword);
    deliver({im::equip_clear(kRightHand, false)});
    clock.advance(std::chrono::seconds(2));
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
    skill.learn_price = 250;
    logic.skills.insert(skill.id, skill);
    rules::SkillData free_skill;
    free_skill.id = 0x11;
    free_skill.learn[0].skill_points = 1;
    logic.skills.insert(free_skill.id, free_skill);
    publish();
    state->player_state.learned = {{0x10, 1}, {0x11, 0}, {0x99, 3}};
    state->skill_points = 5;
    state->inventory.money = 1000;
    state->player_state.skill_bar.fill(0x10);
    state->player_state.selected_skill = 0x10;
    deliver({im::stat_reset(0, 0, 1)});
    EXPECT_EQ(state->skill_points, 13);
    // The learning's gold comes back to the purse and its shown copy; an unknown skill gives none.
    EXPECT_EQ(state->inventory.money, 1250u);
    EXPECT_EQ(state->own_info->money, 1250u);
    EXPECT_TRUE(state->player_state.learned.empty());
    for (std::uint32_t s : state->player_state.skill_bar) EXPECT_EQ(s, game::kEmptySkillSlot);
    EXPECT_EQ(state->player_state.selected_skill, game::kEmptySkillSlot);
    EXPECT_EQ(last_notice(), "Stats and skills reset! Your points are back to spend.");

    // Free skill points stop at 4294967295.
    state->player_state.learned = {{0x10, 2}};
    state->skill_points = -10;  // 4294967286 as the u32 it is
    state->inventory.money = std::numeric_limits<std::uint64_t>::max() - 10;
    apply_stat_reset(*state, 0);
    EXPECT_EQ(static_cast<std::uint32_t>(state->skill_points), std::numeric_limits<std::uint32_t>::max());
    // So does the purse at its top.
    EXPECT_EQ(state->inventory.money, std::numeric_limits<std::uint64_t>::max());
}

TEST_F(Results, AResetTakesTheAllocationsBackInRounds) {
    using Six = std::array<std::uint16_t, 6>;
    struct Case {
        Six before;
        std::uint16_t points;
        Six after;
        std::uint16_t free_before, free_after;
    } cases[] = {
        {{1, 0, 5, 0, 0, 0}, 3, {0, 0, 3, 0, 0, 0}, 10, 13},
        {{4, 9, 1, 0, 2, 7}, 0xFFFF, {0, 0, 0, 0, 0, 0}, 0, 23},
        {{2, 2, 0, 0, 0, 0}, 9, {0, 0, 0, 0, 0, 0}, 1, 5},      // fewer allocated than asked
        {{3, 3, 3, 3, 3, 3}, 0, {3, 3, 3, 3, 3, 3}, 7, 7},
        {{50, 0, 0, 0, 0, 0}, 0xFFFF, {0, 0, 0, 0, 0, 0}, 65530, 65535},  // saturates
    };
    state->status.own_info_record = std::make_unique<net::CharacterInfoRecord>();
    for (const Case& c : cases) {
        state->status.attributes = c.before;
        state->stat_points = c.free_before;
        state->tick.stat_request.pending = 1;
        state->tick.stat_request.elapsed = 2.0f;
        state->tick.stat_request.points.fill(1);
        apply_stat_reset(*state, c.points);
        EXPECT_EQ(state->status.attributes, c.after) << c.points;
        EXPECT_EQ(state->stat_points, c.free_after) << c.points;
        EXPECT_EQ(state->own_info->attribute_points, c.free_after);
        EXPECT_EQ(state->status.own_info_record->attributes, c.after);
        EXPECT_EQ(state->tick.stat_request.pending, 0u);
        EXPECT_EQ(state->tick.stat_request.elapsed, 0.0f);
        EXPECT_EQ(state->tick.stat_request.points, decltype(state->tick.stat_request.points){});
    }
    // The server's answer reaches the same refund.
    state->status.attributes = {1, 0, 5, 0, 0, 0};
    state->stat_points = 0;
    deliver({im::stat_reset(0, 3, 1)});
    EXPECT_EQ(state->status.attributes, (Six{0, 0, 3, 0, 0, 0}));
    EXPECT_EQ(state->stat_points, 3);
}

TEST_F(Results, OnlyEquipmentDropsByItsWearPart) {
    for (std::string_view key : {"ITEMDROP_SHOES", "ITEMDROP_RING"})
        audio::named_sound_table().register_named_sound(key, std::string(key) + ".wav");
    constexpr std::uint32_t kBoots = 0x51, kTrinket = 0x52;
    rules::ItemData& boots = add_item(kBoots);
    boots.is_equipment = 1;
    boots.equip_kind = 4;
    rules::ItemData& trinket = add_item(kTrinket);  // type 0, a kind field that is no wear part
    trinket.equip_kind = 6;
    publish();
    deliver({im::ground_item(kBoots, 1, 0, 0, 0, 0.0f), im::ground_item(kTrinket, 2, 0, 0, 0, 0.0f)});
    EXPECT_EQ(sounds->played, (std::vector<std::string>{"ITEMDROP_SHOES.wav", "ITEMDROP_COIN.wav"}));
}

// The split dialog's request as its submit leaves it: 4 of the 10 gems at
// (1, 0) to go to a free cell.
class SplitAnswers : public Results {
protected:
    static constexpr std::uint64_t kSerial = 0x5151;
    InventoryUiState* ui = nullptr;
    void SetUp() override {
        Results::SetUp();
        put_in_bag(kGem, 1, 0, 10).serial = kSerial;
        ui = &inventory_window(*state)->ui;
        open_split_dialog(*ui, *state, 1, 0);
        ASSERT_NE(ui->split_press, kSplitClosed);
        ui->split_amount = 4;
        ui->split_count_before = 10;
        ui->split_sent_at = clock.now();
    }
    vanto::test::item::Split echo() const { return {1, 0, 4, kGem, kSerial, 10}; }
    long splits_shown() const {
        const auto shown = notices();
        return std::count(shown.begin(), shown.end(), "Stack split");
    }
};

TEST_F(SplitAnswers, TheServersYesClosesTheDialogOnce) {
    deliver({im::split_result(echo(), 1)});
    EXPECT_EQ(ui->split_press, kSplitClosed);
    EXPECT_TRUE(ui->split_amount_text.empty());
    EXPECT_EQ(splits_shown(), 1);
    EXPECT_FALSE(last_alert());
    // The new stack and the source that follow find the dialog closed.
    deliver({im::bag_put(3, 0, {kGem, net::kNoItem, kSerial, 4}), im::bag_count(1, 0, 6)});
    EXPECT_EQ(splits_shown(), 1);
    EXPECT_EQ(at(3, 0)->count, 4);
    EXPECT_EQ(at(1, 0)->count, 6);
}

TEST_F(SplitAnswers, TheNewStackAndTheSourceTogetherCloseIt) {
    for (const bool source_first : {false, true}) {
        SCOPED_TRACE(source_first);
        state->player_state.notices.history.clear();
        open_split_dialog(*ui, *state, 1, 0);
        ui->split_amount = 4;
        ui->split_count_before = 10;
        ui->split_sent_at = clock.now();
        ui->split_new_done = ui->split_source_done = 0;
        state->inventory.bag.front().count = 10;  // the gem stack at (1, 0)
        const auto put = im::bag_put(3, 0, {kGem, net::kNoItem, kSerial, 4});
        const auto count = im::bag_count(1, 0, 6);
        deliver({source_first ? count : put});
        EXPECT_NE(ui->split_press, kSplitClosed);
        EXPECT_EQ(splits_shown(), 0);
        deliver({source_first ? put : count});
        EXPECT_EQ(ui->split_press, kSplitClosed);
        EXPECT_EQ(splits_shown(), 1);
        deliver({im::split_result(echo(), 1)});
        EXPECT_EQ(splits_shown(), 1);
    }
}

TEST_F(SplitAnswers, AnAnswerThatDoesNotEchoTheRequestIsIgnored) {
    using Split = vanto::test::item::Split;
    const Split base = echo();
    std::vector<Split> others(6, base);
    others[0].x = 2;
    others[1].y = 1;
    others[2].amount = 5;
    others[3].count_before = 9;
    others[4].serial = kSerial + 1;
    others[5].item_id = kSword;
    for (const Split& o : others) deliver({im::split_result(o, 1), im::split_result(o, 2)});
    // Neither a put at the source cell, nor one of another serial or amount,
    // nor a count other than before − amount counts.
    deliver({im::bag_put(1, 0, {kGem, net::kNoItem, kSerial, 4}), im::bag_put(4, 0, {kGem, net::kNoItem, 9, 4}),
             im::bag_put(5, 0, {kGem, net::kNoItem, kSerial, 3}), im::bag_count(1, 0, 7)});
    EXPECT_NE(ui->split_press, kSplitClosed);
    EXPECT_TRUE(ui->split_sent_at.has_value());
    EXPECT_TRUE(ui->split_message.empty());
    EXPECT_EQ(splits_shown(), 0);
}

TEST_F(SplitAnswers, ARefusalKeepsTheDialogOpenAndStopsTheWait) {
    deliver({im::split_result(echo(), 2)});
    EXPECT_NE(ui->split_press, kSplitClosed);
    EXPECT_FALSE(ui->split_sent_at.has_value());
    EXPECT_EQ(ui->split_message, "Split rejected. Check the stack, inventory lock, and free space.");
    EXPECT_EQ(splits_shown(), 0);
    // No longer waiting: a late yes changes nothing.
    deliver({im::split_result(echo(), 1)});
    EXPECT_NE(ui->split_press, kSplitClosed);
}

// The workshop's side offered as its owner would.
class WorkshopRefresh : public Results {
protected:
    static constexpr std::uint32_t kLockCard = 0x61;
    static constexpr std::uint64_t kSerial = 0x77;
    WorkshopAnswers shop;
    void SetUp() override {
        Results::SetUp();
        put_in_bag(kSword, 2, 1).serial = kSerial;
        shop.gear_selected = true;
        shop.gear_x = 2;
        shop.gear_y = 1;
        shop.gear_item_id = kSword;
        shop.gear_serial = kSerial;
        state->services.offer<WorkshopAnswers>(&shop, "crafting");
    }
    void TearDown() override {
        state->services.withdraw<WorkshopAnswers>();
        Results::TearDown();
    }
    vanto::test::item::Item rebuilt() const {
        vanto::test::item::Item item{kSword, net::kNoItem, kSerial, 1};
        item.options = {{{3, 10}, {5, 7}, {0, 0}, {9, 2}}};
        item.grades = {4, 2, 1, 0, 6, 0, 3};
        return item;
    }
};

TEST_F(WorkshopRefresh, LocksFollowTheItemAndChangedOptionsAreMarked) {
    put_in_bag(kLockCard, 0, 3);
    shop.lock_card = kLockCard;
    shop.lock_card_count = 2;
    shop.locked_kinds = {5, 9};
    shop.snapshot_taken = true;
    shop.snapshot = {{{3, 4}, {5, 1}, {0, 0}, {8, 2}}};
    shop.changed = {false, true, true, true};
    deliver({im::bag_refresh(2, 1, rebuilt())});
    EXPECT_EQ(shop.lock_flags, (std::array<bool, 4>{false, true, false, true}));
    EXPECT_FALSE(shop.snapshot_taken);
    // Option 0 changed its value; 1 and 3 changed but are locked; 2 is empty.
    EXPECT_EQ(shop.changed, (std::array<bool, 4>{true, false, false, false}));
    EXPECT_EQ(shop.result_at, clock.now());
    EXPECT_EQ(at(2, 1)->options[3].kind, 9);  // and the bag has the new record
}

TEST_F(WorkshopRefresh, MoreLocksThanTheCardAllowsAreAllDropped) {
    // The card is not in the bag: nothing may stay locked.
    shop.lock_card = kLockCard;
    shop.lock_card_count = 4;
    shop.locked_kinds = {3};
    deliver({im::bag_refresh(2, 1, rebuilt())});
    EXPECT_EQ(shop.lock_flags, (std::array<bool, 4>{}));
    EXPECT_TRUE(shop.locked_kinds.empty());
    EXPECT_FALSE(shop.result_at.has_value());  // no snapshot was taken
}

TEST_F(WorkshopRefresh, AnotherCellOrPageLeavesTheLocks) {
    shop.lock_flags = {true, false, false, false};
    shop.lock_card = kLockCard;
    put_in_bag(kLockCard, 0, 3);
    shop.lock_card_count = 1;
    shop.locked_kinds = {5};
    deliver({im::bag_refresh(3, 1, rebuilt())});
    shop.page = 1;
    deliver({im::bag_refresh(2, 1, rebuilt())});
    EXPECT_EQ(shop.lock_flags, (std::array<bool, 4>{true, false, false, false}));
}

TEST_F(WorkshopRefresh, TheEnchantReadsItsGradeByte) {
    struct Case {
        std::uint32_t stat;
        std::uint8_t kind;
        std::optional<std::uint8_t> grade;
    } cases[] = {{1, 0, 4}, {2, 0, 2}, {3, 0, 1}, {7, 0, 3}, {0, 0, std::nullopt}, {8, 0, std::nullopt}};
    for (const Case& c : cases) {
        shop.enchant_result_at = shop.enchant_second_at = clock.now();
        shop.enchant_stat_index = c.stat;
        shop.enchant_result_kind = c.kind;
        shop.enchant_new_grade = 99;
        deliver({im::bag_refresh(2, 1, rebuilt())});
        EXPECT_EQ(shop.enchant_new_grade, c.grade) << c.stat;
    }
    // The item lost, or another serial: the grade is left alone.
    shop.enchant_stat_index = 1;
    shop.enchant_new_grade = 99;
    shop.enchant_result_kind = WorkshopAnswers::kEnchantItemLost;
    deliver({im::bag_refresh(2, 1, rebuilt())});
    shop.enchant_result_kind = 0;
    auto other = rebuilt();
    other.serial = 1;
    deliver({im::bag_refresh(2, 1, other)});
    EXPECT_EQ(shop.enchant_new_grade, 99);
}

TEST_F(WorkshopRefresh, ARefusedHoldEndsTheWorkshopsOwnWait) {
    shop.request_kind = WorkshopAnswers::kHoldRequestKind;
    shop.request_at = clock.now();
    deliver({im::hold_refused(3196, 2)});
    EXPECT_TRUE(shop.request_at.has_value());
    deliver({im::hold_refused(3195, 2)});
    EXPECT_FALSE(shop.request_at.has_value());
    EXPECT_EQ(shop.message, "The material could not be moved");
    EXPECT_EQ(last_notice(), "That item can't be moved there");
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
