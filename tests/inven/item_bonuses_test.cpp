// What the worn items, passive skills and active effects add up to, the SP
// a skill really costs and the random options on a stat range.
#include <gtest/gtest.h>

#include <cmath>

#include "game/character_stats.hpp"
#include "inven/inven.hpp"
#include "item_fixture.hpp"

namespace vanto::inven {
namespace bonuses_test {

using test::ItemWorld;

constexpr std::uint32_t kRing = 0x11, kCostume = 0x12, kPlain = 0x13, kGun = 0x14, kCharm = 0x15, kBlade = 0x16;

rules::ItemData& with_volume(rules::ItemData& d, float e, float v) {
    d.special_addons[1] = {6, e};
    d.special_addons[3] = {5, 1000.0f};  // another type: ignored
    d.addon_volume = {6, v};
    return d;
}

TEST(ItemBonuses, NothingLearnedGivesOnePlusTheEquipmentSum) {
    ItemWorld w;
    rules::ItemData& ring = with_volume(w.add_item(kRing), 0.25f, 50.0f);
    ring.is_equipment = 1;
    w.publish();
    w.wear(9, kRing);
    w.wear(10, kRing);
    const EquipmentBonusTotals t = sum_equipment_bonuses(*w.state);
    EXPECT_FLOAT_EQ(t.total_factor, 1.5f);
    EXPECT_FLOAT_EQ(t.volume_total, 1.0f);
    EXPECT_EQ(t.skill_time_factor, 1.0f);
    EXPECT_EQ(t.extra_targets, 0);
    EXPECT_EQ(t.attack_reach_bonus, 0.0f);
}

TEST(ItemBonuses, TypeSevenCountsNothingCostumeIncluded) {
    ItemWorld w;
    rules::ItemData& charm = with_volume(w.add_item(kCharm), 2.0f, 10.0f);
    charm.is_equipment = 1;
    charm.item_type = 7;
    rules::ItemData& costume = with_volume(w.add_item(kCostume), 3.0f, 10.0f);
    costume.is_equipment = 1;
    costume.item_flags = 0x10;
    w.publish();
    w.wear(6, kCharm, kCostume);
    EXPECT_EQ(sum_equipment_bonuses(*w.state).total_factor, 1.0f);
    EXPECT_EQ(sum_equipment_bonuses(*w.state).volume_total, 0.0f);
}

TEST(ItemBonuses, CostumeWithStatFlagCountsOnAnyItem) {
    ItemWorld w;
    w.add_item(kPlain);  // no is_equipment
    rules::ItemData& costume = with_volume(w.add_item(kCostume), 3.0f, 200.0f);
    costume.is_equipment = 1;
    costume.item_flags = 0x10;
    w.publish();
    w.wear(1, kPlain, kCostume);
    EXPECT_FLOAT_EQ(sum_equipment_bonuses(*w.state).total_factor, 4.0f);
    EXPECT_FLOAT_EQ(sum_equipment_bonuses(*w.state).volume_total, 2.0f);
    // Without the flag bit the costume only dresses the item.
    w.logic.items.insert(kCostume, [&] {
        rules::ItemData d = costume;
        d.item_flags = 0x8;
        return d;
    }());
    w.publish();
    EXPECT_EQ(sum_equipment_bonuses(*w.state).total_factor, 1.0f);
}

TEST(ItemBonuses, BaseFactorByEffectsAndTimedModifiers) {
    ItemWorld w;
    EXPECT_EQ(base_effect_factor(*w.state), 1.0f);
    w.add_effect(15, 26, 1.0f);  // another key: nothing
    EXPECT_EQ(base_effect_factor(*w.state), 1.0f);
    w.add_effect(14, 26, 1.0f);
    EXPECT_EQ(base_effect_factor(*w.state), 0.0f);
    w.state->player_state.own_buffs.clear();
    w.state->own_actor.statuses = {{2, 0.0f}, {1, 0.5f}};
    EXPECT_EQ(base_effect_factor(*w.state), 0.5f);
    w.state->own_actor.statuses = {{1, 0.5f}, {4, 7.0f}, {2, 0.0f}};
    EXPECT_EQ(base_effect_factor(*w.state), 0.0f);
    w.state->own_actor.statuses = {{3, 0.25f}, {5, 0.25f}, {6, 9.0f}};
    EXPECT_EQ(base_effect_factor(*w.state), 1.5f);
}

struct Hands {
    std::uint32_t right_kind;  // 0: empty
    bool applies;
};

TEST(ItemBonuses, PassiveNeedsItsWeapons) {
    ItemWorld w;
    rules::ItemData& gun = w.add_item(kGun);
    gun.is_equipment = 1;
    rules::SkillData& passive = w.add_skill(40);
    passive.passive = 1;
    passive.left_weapon = 22;
    passive.right_weapon = 13;
    passive.effects = {{13, {}, "", 0}, {12, {}, "", 0}, {19, {}, "", 0}, {32, {}, "", 0}, {33, {}, "", 0}};
    for (auto& e : passive.effects) e.values.fill(1.0f);
    passive.effects[0].values[8] = 4.0f;
    passive.effects[1].values[8] = 2.9f;
    w.state->player_state.learned[40] = 12;  // entry 8
    const Hands cases[] = {{10, true}, {9, true}, {11, true}, {0, false}, {8, false}};
    for (const Hands& c : cases) {
        w.logic.items.insert(kGun, [&] {
            rules::ItemData d = gun;
            d.weapon_kind = c.right_kind;
            return d;
        }());
        w.publish();
        w.wear(5, kGun);
        if (c.right_kind == 0) w.state->inventory.equip_slots[5] = net::empty_item_record();
        const EquipmentBonusTotals t = sum_equipment_bonuses(*w.state);
        SCOPED_TRACE(c.right_kind);
        EXPECT_EQ(t.attack_reach_bonus, c.applies ? 4.0f : 0.0f);
        EXPECT_EQ(t.extra_targets, c.applies ? 2 : 0);
        EXPECT_EQ(t.skill_time_factor, c.applies ? 2.0f : 1.0f);
        EXPECT_EQ(t.skill_range_bonus, c.applies ? 1.0f : 0.0f);
        EXPECT_EQ(t.skill_area_bonus, c.applies ? 1.0f : 0.0f);
    }
}

TEST(ItemBonuses, ActiveEffectsSkipTheFactorKey) {
    ItemWorld w;
    w.add_effect(3, 18, 0.25f);   // below 14: lowers the factor
    w.add_effect(14, 18, 5.0f);   // the factor key: skipped
    w.add_effect(20, 18, 0.25f);  // above 14
    w.add_effect(20, 32, 2.0f);
    w.add_effect(2, 19, -3.0f);   // the time factor never drops below 0
    const EquipmentBonusTotals t = sum_equipment_bonuses(*w.state);
    EXPECT_FLOAT_EQ(t.total_factor, 0.5f);
    EXPECT_EQ(t.skill_range_bonus, 2.0f);
    EXPECT_EQ(t.skill_time_factor, 0.0f);
    w.add_effect(4, 18, 10.0f);
    EXPECT_EQ(sum_equipment_bonuses(*w.state).total_factor, 0.0f);  // never below 0
}

TEST(ItemBonuses, ReachSumsRoundUpward) {
    ItemWorld w;
    rules::SkillData& passive = w.add_skill(40);
    passive.passive = 1;
    passive.effects = {{13, {}, "", 0}};
    passive.effects[0].values.fill(1.0f);
    w.state->player_state.learned[40] = 0;
    w.add_effect(1, 13, 0.00000001f);
    const float reach = sum_equipment_bonuses(*w.state).attack_reach_bonus;
    EXPECT_EQ(reach, std::nextafter(1.0f, 2.0f));
    EXPECT_EQ(reach, 1.00000012f);
}

TEST(ItemBonuses, HandValueFromTheRightWeapon) {
    ItemWorld w;
    w.logic.constants.bare_hand_value = 3;
    rules::ItemData& blade = w.add_item(kBlade);
    blade.is_equipment = 1;
    blade.weapon_kind = 2;
    blade.hand_value = 9;
    w.publish();
    EXPECT_EQ(sum_equipment_bonuses(*w.state).hand_value, 3);
    w.wear(5, kBlade);
    EXPECT_EQ(sum_equipment_bonuses(*w.state).hand_value, 9);
    w.state->own_actor.weapon_set = 1;  // the first set is put away
    EXPECT_EQ(sum_equipment_bonuses(*w.state).hand_value, 3);
}

TEST(ItemBonuses, SpCostAddsTheHandsSurcharges) {
    ItemWorld w;
    rules::SkillData& s = w.add_skill(9);
    for (std::size_t l = 0; l < s.levels.size(); ++l) s.levels[l].sp_cost = static_cast<std::uint16_t>(10 + l);
    EXPECT_EQ(skill_sp_cost(*w.state, s), 10u);  // empty hands, not learned: level 0
    w.state->player_state.learned[9] = 12;
    EXPECT_EQ(skill_sp_cost(*w.state, s), 18u);
    rules::ItemData& blade = w.add_item(kBlade);
    blade.is_equipment = 1;
    blade.skill_sp_surcharge = 10;
    rules::ItemData& plain = w.add_item(kPlain);
    plain.skill_sp_surcharge = 50;  // not equipment: not counted
    w.publish();
    w.wear(5, kBlade);
    w.wear(6, kPlain);
    w.wear(11, kBlade);
    EXPECT_EQ(skill_sp_cost(*w.state, s), 28u);
    w.wear(12, kBlade);
    w.state->own_actor.weapon_set = 1;
    EXPECT_EQ(skill_sp_cost(*w.state, s), 38u);
}

TEST(ItemBonuses, ActiveWeaponKindAboveSix) {
    ItemWorld w;
    rules::ItemData& gun = w.add_item(kGun);
    gun.is_equipment = 1;
    gun.weapon_kind = 7;
    rules::ItemData& blade = w.add_item(kBlade);
    blade.is_equipment = 1;
    blade.weapon_kind = 6;
    w.publish();
    EXPECT_FALSE(check_active_weapon_kind(*w.state));
    w.wear(5, kBlade);
    EXPECT_FALSE(check_active_weapon_kind(*w.state));
    w.wear(11, kGun);
    EXPECT_FALSE(check_active_weapon_kind(*w.state));
    w.state->own_actor.weapon_set = 1;
    EXPECT_TRUE(check_active_weapon_kind(*w.state));
}

TEST(ItemBonuses, OptionRange) {
    struct Case {
        std::array<net::ItemOption, 4> options;
        std::uint32_t lo, hi, want_lo, want_hi;
    };
    const Case cases[] = {
        {{{{1, 1000}, {18, 20}, {}, {}}}, 100, 150, 132, 187},
        {{{{18, -20}, {}, {}, {}}}, 100, 150, 100, 150},
        {{{{18, 20}, {}, {}, {}}}, 100, 150, 120, 170},
        {{{{}, {}, {}, {}}}, 100, 150, 100, 150},
        {{{{1, 1000}, {1, 5000}, {}, {}}}, 150, 100, 110, 110},  // the first kind 1; the lower of the pair
        {{{{1, -20000}, {}, {}, {}}}, 100, 150, 0, 0},
    };
    for (const Case& c : cases) {
        const auto [lo, hi] = apply_item_option_range(c.options, c.lo, c.hi);
        EXPECT_EQ(lo, c.want_lo) << c.options[0].value;
        EXPECT_EQ(hi, c.want_hi) << c.options[0].value;
    }
}

}  // namespace bonuses_test
}  // namespace vanto::inven
