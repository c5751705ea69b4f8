// The standalone automatic potion, the shortcut keys and the shortcut wait,
// through the game screen's in-game step with the loopback peer reading the
// requests.
#include <gtest/gtest.h>

#include <optional>
#include <tuple>
#include <vector>

#include "automation_stage.hpp"
#include "game/auto_potion.hpp"
#include "game/automation_feature.hpp"

namespace vanto::game {
namespace auto_potion_test {

using namespace automation_stage;

class PotionStage : public AutomationStage {
protected:
    // Healing at (3, 1), mana at (4, 2), stamina at (5, 0).
    void enter_with_potions() {
        ASSERT_NO_FATAL_FAILURE(enter_stage());
        ASSERT_NE(st->services.find<AutomationFeature>(), nullptr);
        fill_bag({{kHealing, 3, 1}, {kMana, 4, 2}, {kStamina, 5, 0}});
    }
    // The shortcut wait and the held item, which the automation feature keeps.
    Shortcuts& shortcuts() { return st->services.find<AutomationFeature>()->shortcuts(); }
    void potion_on(std::array<std::uint8_t, 3> marks) {
        auto& cfg = st->settings.auto_potion.settings;
        cfg.on = true;
        cfg.marks = marks;
    }
    ui::FrameInput keys(std::initializer_list<std::size_t> pressed, std::uint8_t state = ui::kKeyPressed) {
        ui::FrameInput in = idle_input(0.02f);
        for (std::size_t k : pressed) in.keys[k] = state;
        return in;
    }
};

TEST_F(PotionStage, ADrinkSendsTheUseWithThePotionsBagCell) {
    ASSERT_NO_FATAL_FAILURE(enter_with_potions());
    own_points(40, 100, 100, 100);
    potion_on({50, 0, 0});
    steps(1, 0.02f);
    const auto uses = new_field_of(kPotionUseType);
    ASSERT_EQ(uses.size(), 1u);
    ASSERT_EQ(uses[0].size(), kPotionUseSize);
    EXPECT_EQ(net::get_u32(uses[0], 0), kPotionUseSize);
    EXPECT_EQ(cell_of(uses[0]), (std::array<std::uint16_t, 2>{3, 1}));
    // The healing potion's own cooldown (5 s) and the shared one hold the next drink.
    EXPECT_FLOAT_EQ(st->auto_potion.bars[kBarHp], 5.0f);
    EXPECT_FLOAT_EQ(st->auto_potion.shared, kSharedPotionCooldown);
    steps(240, 0.02f);  // 4.8 s
    EXPECT_TRUE(new_field_of(kPotionUseType).empty());
    steps(12, 0.02f);
    EXPECT_EQ(new_field_of(kPotionUseType).size(), 1u);
}

// Bars are tried lowest fill first, equal fills in the order HP, MP, SP;
// one potion a frame, the shared cooldown holding the next.
TEST_F(PotionStage, TheLowestBarDrinksFirst) {
    struct Case {
        std::uint32_t hp, mp;
        std::array<std::uint8_t, 3> marks;
        std::array<std::uint16_t, 2> first, second;
    };
    const Case cases[] = {
        {40, 20, {50, 30, 0}, {4, 2}, {3, 1}},  // MP at 20 % below HP at 40 %
        {25, 25, {50, 30, 0}, {3, 1}, {4, 2}},  // equal: HP first
    };
    ASSERT_NO_FATAL_FAILURE(enter_with_potions());
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hp << "/" << c.mp);
        st->auto_potion = {};
        own_points(c.hp, 100, c.mp, 100);
        new_field();
        potion_on(c.marks);
        step(idle_input(0.02f));
        auto uses = new_field_of(kPotionUseType);
        ASSERT_EQ(uses.size(), 1u);
        EXPECT_EQ(cell_of(uses[0]), c.first);
        steps(20, 0.02f);  // past the shared 0.35 s
        uses = new_field_of(kPotionUseType);
        ASSERT_EQ(uses.size(), 1u);
        EXPECT_EQ(cell_of(uses[0]), c.second);
        st->settings.auto_potion.settings.on = false;
    }
}

TEST_F(PotionStage, ABarWithoutMaximumOrMarkOrWhileBlockedNeverDrinks) {
    ASSERT_NO_FATAL_FAILURE(enter_with_potions());
    own_points(0, 0, 100, 100, 100, 100);  // no HP maximum (no death without one)
    potion_on({95, 0, 0});
    steps(20, 0.05f);
    EXPECT_TRUE(new_field_of(kPotionUseType).empty());
    // A buff that forbids potions holds even a low bar.
    st->player_state.own_buffs[kFirstBuffSlot] = OwnBuff{.values = {kPotionsBlockedEffect}, .skill_id = 9, .time_left = 600};
    own_points(10, 100, 100, 100);
    steps(20, 0.05f);
    EXPECT_TRUE(new_field_of(kPotionUseType).empty());
    st->player_state.own_buffs.clear();
    steps(1, 0.05f);
    EXPECT_EQ(new_field_of(kPotionUseType).size(), 1u);
}

TEST_F(PotionStage, QAndWInOneFrameUseBothSlotsQFirst) {
    ASSERT_NO_FATAL_FAILURE(enter_with_potions());
    st->quick_item_slots[0] = {1, kMana};
    st->quick_item_slots[1] = {1, kHealing};
    step(keys({kShortcutKeys[0], kShortcutKeys[1]}));
    const auto uses = new_field_of(kPotionUseType);
    ASSERT_EQ(uses.size(), 2u);
    EXPECT_EQ(cell_of(uses[0]), (std::array<std::uint16_t, 2>{4, 2}));
    EXPECT_EQ(cell_of(uses[1]), (std::array<std::uint16_t, 2>{3, 1}));
    // A held key does not use again.
    step(keys({kShortcutKeys[0]}, ui::kKeyHeld));
    EXPECT_TRUE(new_field_of(kPotionUseType).empty());
}

TEST_F(PotionStage, AKeyForAnItemNoLongerInTheBagSaysSo) {
    ASSERT_NO_FATAL_FAILURE(enter_with_potions());
    st->quick_item_slots[2] = {1, 0x00050009};
    step(keys({kShortcutKeys[2]}));
    EXPECT_TRUE(new_field_of(kPotionUseType).empty());
    EXPECT_EQ(notices(kShortcutOutOfStockText), 1u);
    EXPECT_TRUE(st->player_state.notices.history.back().alert);
    // An empty slot says nothing.
    step(keys({kShortcutKeys[3]}));
    EXPECT_EQ(notices(kShortcutOutOfStockText), 1u);
}

TEST_F(PotionStage, CtrlQWithNothingHeldAndNoBagCellClearsSlotZero) {
    ASSERT_NO_FATAL_FAILURE(enter_with_potions());
    st->quick_item_slots[0] = {1, kHealing};
    step(keys({kLeftCtrl, kShortcutKeys[0]}));
    const auto sent = new_field();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(net::get_u32(sent[0], 4), kQuickSlotClearType);
    ASSERT_EQ(sent[0].size(), kQuickSlotClearSize);
    EXPECT_EQ(net::get_u16(sent[0], 8), 0u);
    EXPECT_EQ(shortcuts().pending.state, 0u);
    // The server's answer (3329: slot 0 empty) ends the wait and empties the slot.
    deliver({test::PeerMessage(3329, 18).u16(8, 0).u16(10, 0).u32(14, 0xFFFFFFFFu)});
    EXPECT_EQ(shortcuts().pending.state, kShortcutNone);
    EXPECT_EQ(st->quick_item_slots[0].set, 0u);
}

// A fake bag window: open or closed, with a cell under the pointer.
struct FakeBag final : BagWindow {
    bool open = true;
    std::optional<BagCell> hovered;
    bool bag_window_open(const GameState&) const override { return open; }
    std::optional<BagCell> hovered_bag_cell(const GameState&) const override { return hovered; }
};

// Ctrl+W over the bag's mana potion: the item goes to the hold slot (3195),
// and the confirmation 3327 follows once the hold slot has it. While that
// waits no key uses anything; an unconfirmed wait gives up at 5 s.
TEST_F(PotionStage, AnAssignmentWaitsForTheHoldSlotThenConfirmsOrGivesUp) {
    ASSERT_NO_FATAL_FAILURE(enter_with_potions());
    FakeBag bag;
    bag.hovered = BagCell{4, 2};
    st->services.withdraw<BagWindow>();  // the items feature's window stands in for the test's
    st->services.offer<BagWindow>(&bag, "test");
    st->quick_item_slots[0] = {1, kHealing};
    step(keys({kRightCtrl, kShortcutKeys[1]}));
    auto sent = new_field();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(net::get_u32(sent[0], 4), kHoldBagItemType);
    EXPECT_EQ(net::get_u32(sent[0], 8), 4u | 2u << 16);
    EXPECT_EQ(shortcuts().pending.state, 1u);
    // A shortcut key meanwhile does nothing and says nothing.
    step(keys({kShortcutKeys[0]}));
    EXPECT_TRUE(new_field().empty());
    EXPECT_EQ(st->player_state.notices.history.size(), 0u);
    // The server puts the potion in the hold slot.
    st->inventory.equip_slots[kHoldSlot].item_id = kMana;
    steps(1, 0.5f);
    sent = new_field();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(net::get_u32(sent[0], 4), kQuickSlotSetType);
    ASSERT_EQ(sent[0].size(), kQuickSlotSetSize);
    EXPECT_EQ(net::get_u16(sent[0], 8), 1u);
    EXPECT_EQ(net::get_u16(sent[0], 10), 1u);
    // No answer: the wait gives up 5 s after the confirmation, once.
    steps(9, 0.5f);  // 4.5 s
    EXPECT_EQ(notices(kShortcutFailedText), 0u);
    steps(1, 0.5f);
    EXPECT_EQ(shortcuts().pending.state, kShortcutNone);
    steps(20, 0.5f);
    EXPECT_EQ(notices(kShortcutFailedText), 1u);
    EXPECT_TRUE(st->player_state.notices.history.back().alert);
    EXPECT_EQ(new_field_of(kQuickSlotSetType).size(), 0u);
}

// The server's value of the slot ends the wait only when it is the one asked for.
TEST_F(PotionStage, TheServersSlotValueEndsAMatchingAssignment) {
    ASSERT_NO_FATAL_FAILURE(enter_with_potions());
    FakeBag bag;
    bag.hovered = BagCell{3, 1};
    st->services.withdraw<BagWindow>();  // the items feature's window stands in for the test's
    st->services.offer<BagWindow>(&bag, "test");
    step(keys({kLeftCtrl, kShortcutKeys[2]}));
    ASSERT_EQ(shortcuts().pending.state, 1u);
    struct Case {
        std::uint16_t slot, state;
        std::uint32_t item;
        bool ends;
    };
    for (const Case& c : {Case{1, 1, kHealing, false}, Case{2, 1, kMana, false}, Case{2, 0, kHealing, false},
                          Case{2, 1, kHealing, true}}) {
        SCOPED_TRACE(testing::Message() << c.slot << " " << c.state << " " << c.item);
        deliver({test::PeerMessage(3329, 18).u16(8, c.slot).u16(10, c.state).u32(14, c.item)});
        EXPECT_EQ(shortcuts().pending.state == kShortcutNone, c.ends);
        EXPECT_EQ(st->quick_item_slots[c.slot], (QuickSlot{c.state == 1 ? 1u : 0u, c.item}));
    }
    steps(30, 0.25f);
    EXPECT_EQ(notices(kShortcutFailedText), 0u);
}

TEST_F(PotionStage, AHeldItemFallsWhenTheBagClosesAndAKeyAssignsIt) {
    ASSERT_NO_FATAL_FAILURE(enter_with_potions());
    FakeBag bag;
    st->services.withdraw<BagWindow>();  // the items feature's window stands in for the test's
    st->services.offer<BagWindow>(&bag, "test");
    shortcuts().held = {true, 5, 0, kStamina};
    steps(1, 0.02f);
    EXPECT_TRUE(shortcuts().held.held);
    // A key while holding assigns the held item to its slot.
    step(keys({kShortcutKeys[4]}));
    EXPECT_FALSE(shortcuts().held.held);
    auto holds = new_field_of(kHoldBagItemType);
    ASSERT_EQ(holds.size(), 1u);
    EXPECT_EQ(net::get_u32(holds[0], 8), 5u);
    EXPECT_EQ(shortcuts().pending.slot, 4u);
    // Closing the bag drops a hold on the next frame.
    shortcuts().held = {true, 3, 1, kHealing};
    bag.open = false;
    steps(1, 0.02f);
    EXPECT_FALSE(shortcuts().held.held);
}

// Which bag potion a bar drinks: the preferred one only, else the greatest
// heal, the earlier on a tie; on a map that forbids HP potions no potion of an
// HP kind for any bar; an item the table lacks sends nothing.
TEST_F(PotionStage, TheBagPotionChosenForABar) {
    constexpr std::uint32_t kHeal200 = 0x00300002, kHeal500a = 0x00310002, kHeal500b = 0x00320002;
    constexpr std::uint32_t kBothBars = 0x00330002, kUnknown = 0x00340002;
    ASSERT_NO_FATAL_FAILURE(enter_with_potions());
    auto logic = std::make_shared<rules::GameLogicData>(*st->logic);
    for (const auto& [id, kind, heal] : {std::tuple{kHeal200, 1u, 200}, std::tuple{kHeal500a, 1u, 500},
                                         std::tuple{kHeal500b, 1u, 500}, std::tuple{kBothBars, 4u, 900}}) {
        rules::ItemData d;
        d.id = id;
        d.item_type = kPotionItemType;
        d.has_potion = true;
        d.potion_kind = kind;
        d.potion_amount = static_cast<std::uint16_t>(heal);
        logic->items.insert(id, d);
    }
    st->logic = logic;
    struct Case {
        const char* name;
        std::vector<BagEntry> bag;
        std::uint8_t bar;
        std::uint32_t preferred;
        bool hp_forbidden;
        std::optional<std::array<std::uint16_t, 2>> cell;
    };
    const Case cases[] = {
        {"greatest heal", {{kHeal200, 0, 0}, {kHeal500a, 1, 0}}, kBarHp, kAnyPotion, false, {{1, 0}}},
        {"earlier of equal heals", {{kHeal500b, 2, 0}, {kHeal500a, 1, 0}}, kBarHp, kAnyPotion, false, {{2, 0}}},
        {"a missing preferred potion is not replaced", {{kHeal200, 0, 0}}, kBarHp, kHeal500a, false, std::nullopt},
        {"the preferred one though weaker", {{kHeal500a, 1, 0}, {kHeal200, 0, 0}}, kBarHp, kHeal200, false,
         {{0, 0}}},
        {"no HP kind on a map that forbids them, even for MP", {{kBothBars, 0, 0}, {kMana, 1, 0}}, kBarMp,
         kAnyPotion, true, {{1, 0}}},
        {"an item the table lacks", {{kUnknown, 0, 0}}, kBarHp, kAnyPotion, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The server's answer to the last drink arrives before the new bag.
        st->settings.auto_potion.settings.on = false;
        own_points(10, 100, 10, 100);
        steps(2, 0.02f);
        new_field();
        st->auto_potion = {};
        st->current_map.hp_potions_forbidden = c.hp_forbidden;
        fill_bag(c.bag);
        st->settings.auto_potion.settings = {.on = true, .marks = {50, 50, 0}, .items = {kAnyPotion, kAnyPotion, kAnyPotion}};
        st->settings.auto_potion.settings.items[c.bar] = c.preferred;
        st->settings.auto_potion.settings.marks[c.bar == kBarHp ? kBarMp : kBarHp] = 0;
        step(idle_input(0.02f));
        const auto uses = new_field_of(kPotionUseType);
        if (!c.cell) {
            EXPECT_TRUE(uses.empty());
            EXPECT_EQ(st->auto_potion.shared, 0.0f) << "no cooldown without a drink";
            continue;
        }
        ASSERT_EQ(uses.size(), 1u);
        EXPECT_EQ(cell_of(uses[0]), *c.cell);
    }
}

}  // namespace auto_potion_test
}  // namespace vanto::game
