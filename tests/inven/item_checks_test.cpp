// The own character's item checks: which requirement refuses an item first,
// and whether the worn weapons and ammunition allow a skill.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/character_stats.hpp"
#include "inven/inven.hpp"
#include "item_fixture.hpp"

namespace vanto::inven {
namespace checks_test {

using test::ItemWorld;

constexpr std::uint32_t kItem = 0x10;

std::string message_of(const ItemWorld& w, const rules::ItemData& d) {
    return check_item_usable(*w.state, d).value_or("usable");
}

TEST(ItemChecks, ClassMaskZeroRefusesEveryClassFirst) {
    ItemWorld w;
    rules::ItemData& d = w.add_item(kItem);
    d.class_mask = 0;
    d.req_level_min = 99;  // would fail later
    d.school_mask = 0;
    for (std::uint32_t bits : {0x1u, 0x10u, 0x20u, 0x8000u, 0u}) {
        w.state->own_info->class_bits = bits;
        EXPECT_EQ(message_of(w, d), "your class can not use this item") << bits;
    }
}

TEST(ItemChecks, LevelAllowanceCoversOnlyRightHandWeapons) {
    ItemWorld w;
    w.logic.constants.level_allowance = 5;
    w.publish();
    w.state->player_state.level = 55;
    rules::ItemData right;
    right.class_mask = right.school_mask = 0xFFFFFFFFu;
    right.alignment = 2;
    right.is_equipment = 1;
    right.equip_kind = 5;
    right.req_level_min = 60;
    right.item_type = 0;
    EXPECT_EQ(message_of(w, right), "usable");
    rules::ItemData other = right;
    other.item_type = 1;
    EXPECT_EQ(message_of(w, other), "requires level 60");
    rules::ItemData not_equipment = right;
    not_equipment.is_equipment = 0;
    EXPECT_EQ(message_of(w, not_equipment), "requires level 60");
    w.state->player_state.level = 54;
    EXPECT_EQ(message_of(w, right), "requires level 60");
}

TEST(ItemChecks, MaximumLevelIgnoresTheAllowance) {
    ItemWorld w;
    w.logic.constants.level_allowance = 5;
    w.publish();
    w.state->player_state.level = 30;
    rules::ItemData& d = w.add_item(kItem);
    d.item_type = 0;
    d.is_equipment = 1;
    d.equip_kind = 5;
    d.req_level_max = 30;
    EXPECT_EQ(message_of(w, d), "usable");
    d.req_level_max = 29;
    EXPECT_EQ(message_of(w, d), "only up to level 29");
}

TEST(ItemChecks, SchoolAboveThirtyOneTestsBit31) {
    ItemWorld w;
    rules::ItemData& d = w.add_item(kItem);
    d.school_mask = 0x80000000u;
    w.state->own_actor.school = 40;
    EXPECT_EQ(message_of(w, d), "usable");
    w.state->own_actor.school = 3;
    EXPECT_EQ(message_of(w, d), "your campus can not use this item");
    d.school_mask = 0x8u;
    EXPECT_EQ(message_of(w, d), "usable");
}

// Mask 0 is no school restriction (the tooltip's "all schools"), for every
// school number; a mask with bits set still refuses the others.
TEST(ItemChecks, SchoolMaskZeroRestrictsNoSchool) {
    ItemWorld w;
    rules::ItemData& d = w.add_item(kItem);
    d.school_mask = 0;
    for (std::uint16_t school : {0, 1, 2, 31, 40}) {
        w.state->own_actor.school = school;
        EXPECT_EQ(message_of(w, d), "usable") << school;
    }
    d.school_mask = 0x2u;
    w.state->own_actor.school = 0;
    EXPECT_EQ(message_of(w, d), "your campus can not use this item");
}

TEST(ItemChecks, AlignmentFollowsTheBrightnessSign) {
    ItemWorld w;
    rules::ItemData& d = w.add_item(kItem);
    struct Case {
        std::uint32_t alignment;
        std::int32_t brightness;
        bool usable;
    };
    const Case cases[] = {{1, 0, false}, {1, -1, true}, {0, 0, true}, {0, -1, false}, {0, 500, true}, {2, -9, true}};
    for (const Case& c : cases) {
        d.alignment = c.alignment;
        w.state->status.brightness = static_cast<std::uint32_t>(c.brightness);
        EXPECT_EQ(message_of(w, d), c.usable ? "usable" : "your alignment does not meet this item's requirement")
            << c.alignment << " at " << c.brightness;
    }
}

struct StatsAt final : game::CharacterStats {
    game::CharacterStatTotals totals;
    game::CharacterStatTotals character_stat_totals(const game::GameState&) const override { return totals; }
};

TEST(ItemChecks, StatsNameTheFirstShortOne) {
    ItemWorld w;
    StatsAt stats;
    stats.totals.stats = {10, 20, 30, 40, 50, 60};
    w.state->services.offer<game::CharacterStats>(&stats, "character");
    rules::ItemData& d = w.add_item(kItem);
    d.req_stats = {10, 20, 30, 40, 50, 60};  // each exactly met
    EXPECT_EQ(message_of(w, d), "usable");
    d.req_stats = {10, 21, 30, 41, 50, 60};
    EXPECT_EQ(message_of(w, d), "requires Vit 21 (current 20)");
    d.req_stats = {10, 20, 30, 40, 51, 61};
    EXPECT_EQ(message_of(w, d), "requires Native INT 51 (current 50)");
    d.req_stats = {0, 0, 0, 0, 0, 61};
    EXPECT_EQ(message_of(w, d), "requires Stm 61 (current 60)");
    d.req_stats = {};
    d.req_melee = 5;
    EXPECT_EQ(message_of(w, d), "requires Melee 5 / Missile 0");
    stats.totals.melee = 5;
    EXPECT_EQ(message_of(w, d), "usable");
    d.bound_account = 77;
    EXPECT_EQ(message_of(w, d), "this item belongs to another account");
    stats.totals.account_id = 77;
    EXPECT_EQ(message_of(w, d), "usable");
}

TEST(ItemChecks, UnsetStatsReadZero) {
    ItemWorld w;
    rules::ItemData& d = w.add_item(kItem);
    d.req_stats = {0, 0, 1, 0, 0, 0};
    EXPECT_EQ(message_of(w, d), "requires Int 1 (current 0)");
    d.req_stats = {};
    d.req_contribution_points = 3;
    w.state->own_info->contribution_points = 2;
    EXPECT_EQ(message_of(w, d), "activity / contribution requirements are not met");
    w.state->own_info->contribution_points = 3;
    EXPECT_EQ(message_of(w, d), "usable");
}

// Weapons of the fixture's table: kinds by id.
constexpr std::uint32_t kSword = 0x101, kSpear = 0x104, kBow = 0x107, kGun = 0x10A;
constexpr std::uint32_t kArrows = 0x201, kBullets = 0x239, kBoots = 0x301;

ItemWorld armoury() {
    ItemWorld w;
    for (auto [id, kind] : {std::pair{kSword, 1u}, {kSpear, 4u}, {kBow, 7u}, {kGun, 10u}}) {
        rules::ItemData& d = w.add_item(id);
        d.is_equipment = 1;
        d.weapon_kind = kind;
    }
    w.add_item(kArrows).item_type = kArrowType;
    w.add_item(kBullets).item_type = kBulletType;
    w.add_item(kBoots).weapon_kind = 7;  // not equipment: counts as kind 0
    w.publish();
    return w;
}

TEST(ItemChecks, WeaponCodesByKind) {
    ItemWorld w = armoury();
    const auto* items = &w.state->logic->items;
    const auto item = [&](std::uint32_t id) { return rules::find_item_data(*items, id); };
    EXPECT_TRUE(weapon_matches_requirement(22, nullptr, false));
    EXPECT_FALSE(weapon_matches_requirement(0, nullptr, false));
    EXPECT_TRUE(weapon_matches_requirement(0, item(kBoots), false));
    EXPECT_TRUE(weapon_matches_requirement(3, item(kSword), false));
    EXPECT_TRUE(weapon_matches_requirement(13, item(kGun), false));
    EXPECT_TRUE(weapon_matches_requirement(14, item(kGun), false));
    EXPECT_TRUE(weapon_matches_requirement(8, item(kBow), false));
    EXPECT_TRUE(weapon_matches_requirement(5, item(kSpear), false));
    EXPECT_FALSE(weapon_matches_requirement(8, item(kSpear), false));
    EXPECT_FALSE(weapon_matches_requirement(20, item(kSword), true));
    rules::ItemData hidden;
    hidden.is_equipment = 1;
    hidden.weapon_kind = 15;
    EXPECT_TRUE(weapon_matches_requirement(18, &hidden, false));
    EXPECT_TRUE(weapon_matches_requirement(1, &hidden, true));
    EXPECT_FALSE(weapon_matches_requirement(1, &hidden, false));
}

TEST(ItemChecks, SkillAmmunitionInTheLeftHand) {
    ItemWorld w = armoury();
    rules::SkillData& s = w.add_skill(7);
    s.right_weapon = 8;
    for (auto& l : s.levels) l.arrows = 1;
    w.wear(kRightHand, kBow);
    EXPECT_EQ(skill_equipment_requirement(*w.state, s).value_or("met"), "Equip arrows in the left hand");
    w.wear(kLeftHand, kBullets);
    EXPECT_EQ(skill_equipment_requirement(*w.state, s).value_or("met"), "Equip arrows in the left hand");
    w.wear(kLeftHand, kArrows);
    EXPECT_EQ(skill_equipment_requirement(*w.state, s).value_or("met"), "met");
    w.wear(kRightHand, kSpear);
    EXPECT_EQ(skill_equipment_requirement(*w.state, s).value_or("met"), "Requires Right: Bow");
}

TEST(ItemChecks, NoRequirementPassesWithEmptyHands) {
    ItemWorld w = armoury();
    rules::SkillData& s = w.add_skill(7);
    EXPECT_EQ(skill_equipment_requirement(*w.state, s), std::nullopt);
}

TEST(ItemChecks, InactiveSetServesOnlySetSwitchingClasses) {
    ItemWorld w = armoury();
    rules::SkillData& s = w.add_skill(7);
    s.right_weapon = 1;
    w.wear(kSecondRightHand, kSword);
    w.wear(kRightHand, kSpear);
    for (std::uint32_t bits : {0x10u, 0x20u, 0x31u, 0x1u, 0x40u, 0x8u}) {
        w.state->own_info->class_bits = bits;
        const bool switches = (bits & 0x30u) != 0;
        EXPECT_EQ(skill_equipment_requirement(*w.state, s).value_or("met"), switches ? "met" : "Requires Right: Sword")
            << bits;
    }
    // With the second set active, the first set is the other one.
    w.state->own_actor.weapon_set = 1;
    w.state->own_info->class_bits = 0x1;
    EXPECT_EQ(skill_equipment_requirement(*w.state, s), std::nullopt);
}

TEST(ItemChecks, SkillLevelPicksTheAmmunitionEntry) {
    ItemWorld w = armoury();
    rules::SkillData& s = w.add_skill(7);
    s.levels[8].bullets = 2;
    w.state->player_state.learned[7] = 12;  // above 8: entry 8
    EXPECT_EQ(skill_equipment_requirement(*w.state, s).value_or("met"), "Equip bullets in the left hand");
    w.state->player_state.learned[7] = 3;
    EXPECT_EQ(skill_equipment_requirement(*w.state, s), std::nullopt);
}

}  // namespace checks_test
}  // namespace vanto::inven
