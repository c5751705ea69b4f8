// The character's numbers over a game state whose tables the tests write:
// the total primary stats, the stat page values, the maxima, the stat vector
// and the stat table's placement.
#include "character/char_logic.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "game/game_state.hpp"
#include "game/movement.hpp"
#include "net/item_record.hpp"
#include "rules/logic.hpp"

namespace vanto::character {
namespace char_logic_test {

constexpr std::uint32_t kSword = 100;     // weapon type 3, damage 100..200
constexpr std::uint32_t kBow = 101;       // weapon type 7
constexpr std::uint32_t kRing = 102;      // item type 1 with pool add-ons
constexpr std::uint32_t kCostume = 103;   // costume-stats flag
constexpr std::uint32_t kBareCostume = 104;  // no costume-stats flag
constexpr std::uint32_t kBoots = 105;

class CharLogic : public ::testing::Test {
protected:
    game::GameState state;
    std::shared_ptr<rules::GameLogicData> logic = std::make_shared<rules::GameLogicData>();

    void SetUp() override {
        logic->classes.records.resize(rules::kClassCount);
        logic->items.reserve(16);  // references to records stay valid
        state.own_info = std::make_unique<net::JoinRecord>();
        state.own_info->class_bits = 1;
        state.player_state.level = 1;
        state.inventory.equip_slots.assign(game::kEquipSlots, net::empty_item_record());
        state.logic = logic;
    }
    rules::ClassRecord& cls(std::size_t i = 0) {
        rules::ClassRecord& r = logic->classes.records[i];
        r.loaded = true;
        return r;
    }
    // The record of `id`, added as plain equipment the first time.
    rules::ItemData& item(std::uint32_t id) {
        if (const rules::ItemData* known = rules::find_item_data(logic->items, id))
            return logic->items.insert(id, *known);
        rules::ItemData d;
        d.id = id;
        d.is_equipment = 1;
        return logic->items.insert(id, d);
    }
    net::ItemRecord& wear(std::size_t slot, std::uint32_t id, std::uint32_t costume = net::kNoItem) {
        net::ItemRecord& r = state.inventory.equip_slots[slot];
        r.item_id = id;
        r.costume_id = costume;
        return r;
    }
    void scale(std::uint64_t kind, std::string text) {
        logic->comment_table.entries["EMRANDOM_OPT_SCALE"][kind] = {std::move(text)};
    }
    void learn(std::uint32_t id, rules::SkillData skill, std::uint16_t level = 1) {
        state.player_state.skills.insert(id, std::move(skill));
        state.player_state.learned[id] = level;
    }
};

// --- Total primary stats -------------------------------------------------------------

TEST_F(CharLogic, StartStatsGrowthAndSpentPoints) {
    cls().begin_stats = {10, 11, 12, 13, 14, 15};
    cls().levelup_stats = {2.5f, 0, 0, 1, 0, 0};
    const StatPoints spent{1, 2, 3, 4, 5, 6};
    for (std::uint16_t level : {0, 1}) {
        state.player_state.level = level;
        EXPECT_EQ(primary_stats(state, spent, {}), (StatPoints{11, 13, 15, 17, 19, 21})) << level;
    }
    state.player_state.level = 3;  // L = 2: growth 5 and 2
    EXPECT_EQ(primary_stats(state, spent, {}), (StatPoints{16, 13, 15, 19, 19, 21}));
}

TEST_F(CharLogic, TheClassMaskPicksTheClassTable) {
    cls(0).begin_stats[kPow] = 1;
    cls(1).begin_stats[kPow] = 2;
    cls(15).begin_stats[kPow] = 16;
    const struct {
        std::uint32_t mask;
        std::size_t index;
        std::uint16_t pow;
    } cases[] = {{0, 0, 1}, {1, 0, 1}, {0x0006, 1, 2}, {0x8000, 15, 16}, {0x100000, 15, 16}};
    for (const auto& c : cases) {
        EXPECT_EQ(stat_class_index(c.mask), c.index) << c.mask;
        state.own_info->class_bits = c.mask;
        EXPECT_EQ(compute_primary_stats(state)[kPow], c.pow) << c.mask;
    }
}

TEST_F(CharLogic, AddOnsCostumesAndStatOptions) {
    cls().begin_stats = {10, 10, 10, 10, 10, 10};
    rules::ItemData& boots = item(kBoots);
    boots.addons[0] = {8, 5};     // Pow
    boots.addons[1] = {18, -30};  // Str and Sta: below zero
    boots.addons[2] = {17, 1};    // Pow, Spi, Dex
    item(kCostume).flag_byte = 0x10;
    item(kCostume).addons[0] = {12, 7};  // Int
    item(kBareCostume).addons[0] = {12, 100};
    wear(4, kBoots, kCostume);
    wear(3, kBoots, kBareCostume);
    // Each pair of boots: Pow +6, Spi +1, Dex +1, Str and Sta -30; one costume Int +7.
    EXPECT_EQ(compute_primary_stats(state), (StatPoints{22, 0, 12, 12, 17, 0}));

    // A kind-7 item counts nothing, nor does its costume.
    item(kBoots).kind = 7;
    EXPECT_EQ(compute_primary_stats(state), (StatPoints{10, 10, 10, 10, 10, 10}));
}

TEST_F(CharLogic, AStatOptionFollowsItsScale) {
    cls().begin_stats = {10, 10, 10, 10, 10, 10};
    item(kBoots);
    wear(4, kBoots).options[1] = {22, static_cast<std::int16_t>(0xFFFF)};  // -1
    const struct {
        const char* scale;
        std::uint16_t pow;
    } cases[] = {{"2f", 8}, {"", 9}, {"2F", 9}, {nullptr, 9}};
    for (const auto& c : cases) {
        logic->comment_table.entries.clear();
        if (c.scale) scale(22, c.scale);
        EXPECT_EQ(compute_primary_stats(state)[kPow], c.pow) << (c.scale ? c.scale : "missing");
    }
}

TEST_F(CharLogic, ThePendingOverlayCountsOnlyInItsCall) {
    cls().begin_stats = {10, 10, 10, 10, 10, 10};
    EXPECT_EQ(compute_primary_stats(state, {0, 0, 0, 3, 0, 0})[kDex], 13);
    EXPECT_EQ(compute_primary_stats(state)[kDex], 10);
}

// --- Stat page values ----------------------------------------------------------------

TEST_F(CharLogic, ClassGrowthAndStatTerms) {
    rules::ClassRecord& c = cls();
    c.constants = {{"wBEGIN_PA", 10}, {"fLVLUP_PA", 2}, {"fPA_POW", 1}, {"fPA_DEX", 0.5f}};
    c.begin_stats = {20, 0, 0, 10, 0, 0};
    state.player_state.level = 4;  // L = 3
    // No fCONV_PA: the growth term is 0; melee = 20 + 5.
    EXPECT_EQ(compute_stat_page_values(state).melee, 25);
    c.constants["fCONV_PA"] = 1;
    EXPECT_EQ(compute_stat_page_values(state).melee, 16 + 25);
    EXPECT_EQ(class_growth_value(&c, 3, "PA"), 16);
    EXPECT_EQ(class_growth_value(nullptr, 3, "PA"), 0);
}

TEST_F(CharLogic, StatusSixFixesHitAndAvoid) {
    cls().constants = {{"fHIT_DEX", 2}, {"fAVOID_DEX", 3}};
    cls().begin_stats[kDex] = 10;
    item(kBoots).hit = 40;
    wear(4, kBoots);
    StatPageValues v = compute_stat_page_values(state);
    EXPECT_EQ(v.hit_rate, 60);
    EXPECT_EQ(v.avoid_rate, 30);
    state.own_actor.statuses.push_back({6, 0});
    v = compute_stat_page_values(state);
    EXPECT_EQ(v.hit_rate, 30);
    EXPECT_EQ(v.avoid_rate, 30);
}

TEST_F(CharLogic, TheAttackAddsMeleeOrMissileByTheRightHand) {
    cls().constants = {{"fPA_POW", 1}, {"fSA_DEX", 1}};
    cls().begin_stats = {40, 0, 0, 70, 0, 0};
    item(kBow).weapon_kind = 7;
    item(kSword).weapon_kind = 3;
    struct Case {
        std::uint32_t right;
        std::int64_t attack;
    } cases[] = {{net::kNoItem, 40}, {kSword, 40}, {kBow, 70}};
    for (const Case& c : cases) {
        wear(5, c.right);
        const StatPageValues v = compute_stat_page_values(state);
        EXPECT_EQ(v.min_attack, c.attack) << c.right;
        EXPECT_EQ(v.max_attack, c.attack) << c.right;
    }
    // The second weapon set: slot 11 is the right hand.
    wear(5, net::kNoItem);
    wear(11, kBow);
    state.own_actor.weapon_set = 1;
    EXPECT_EQ(compute_stat_page_values(state).min_attack, 70);
}

TEST_F(CharLogic, FlooredWrappedAndNegativeValues) {
    item(kBoots).addons[0] = {14, -20};  // melee
    item(kBoots).addons[1] = {4, -5};    // defense
    wear(4, kBoots);
    StatPageValues v = compute_stat_page_values(state);
    EXPECT_EQ(v.melee, 0);   // floored by the skill merge
    EXPECT_EQ(v.defense, 1);  // negative after the rate
    // A buff taking melee below zero: the wrapped value shows 1.
    rules::SkillData buff;
    buff.basic_effect.type = 13;
    buff.basic_effect.values.fill(-3);
    state.player_state.skills.insert(900, buff);
    state.player_state.own_buffs[game::kFirstBuffSlot] = {{}, 900, 10, 10, 2};
    v = compute_stat_page_values(state);
    EXPECT_EQ(v.melee, 1);
    // A negative resistance shows 0.
    item(kBoots).resists = {-5, 3, 0, 0, 0};
    v = compute_stat_page_values(state);
    EXPECT_EQ(v.resists[0], 0);
    EXPECT_EQ(v.resists[1], 3);
}

TEST_F(CharLogic, KindTwentyOnACostumeSkipsEnergy) {
    item(kBoots);
    item(kCostume).flag_byte = 0x10;
    item(kCostume).is_equipment = 3;  // counts (bit 0), but not exactly 1: no energy damage
    item(kCostume).addons[0] = {20, 9};
    wear(4, kBoots, kCostume);
    StatPageValues v = compute_stat_page_values(state);
    EXPECT_EQ(v.melee, 9);
    EXPECT_EQ(v.missile, 9);
    EXPECT_EQ(v.energy, 0);
    // With the flag exactly 1 the costume's kind 20 joins the energy damage.
    item(kCostume).is_equipment = 1;
    EXPECT_EQ(compute_stat_page_values(state).energy, 9);
    // On the item itself: energy directly and as energy damage.
    item(kBoots).addons[0] = {20, 9};
    wear(4, kBoots);
    v = compute_stat_page_values(state);
    EXPECT_EQ(v.melee, 9);
    EXPECT_EQ(v.missile, 9);
    EXPECT_EQ(v.energy, 18);
}

// The stat page counts a worn item only when its equipment flag is exactly
// 1 (the primary stats take any flag but 0).
TEST_F(CharLogic, TheStatPageCountsAnItemWhoseFlagIsOne) {
    cls().begin_stats = {10, 10, 10, 10, 10, 10};
    rules::ItemData& boots = item(kBoots);
    boots.addons[0] = {4, 7};  // defense
    boots.addons[1] = {8, 2};  // Pow
    wear(4, kBoots);
    const struct {
        std::uint32_t flag;
        std::int64_t defense;
        std::uint16_t pow;
    } cases[] = {{0, 0, 10}, {1, 7, 12}, {3, 0, 12}, {2, 0, 12}};
    for (const auto& c : cases) {
        item(kBoots).is_equipment = c.flag;
        EXPECT_EQ(compute_stat_page_values(state).defense, c.defense) << c.flag;
        EXPECT_EQ(compute_primary_stats(state)[kPow], c.pow) << c.flag;
    }
}

TEST_F(CharLogic, TheWeaponGradeBonus) {
    logic->constants.damage_grade = 5;
    logic->constants.damage_grade_rate = 10;
    logic->constants.grade_max = 10;
    item(kSword).damage_max = 200;
    struct Case {
        std::uint8_t grade;
        std::int64_t bonus;
    } cases[] = {{0, 0}, {3, 15}, {6, 60}, {12, 120}};
    for (const Case& c : cases) {
        wear(5, kSword).attack_grade = c.grade;
        const StatPageValues v = compute_stat_page_values(state);
        EXPECT_EQ(v.max_attack, 200 + c.bonus) << int(c.grade);
        EXPECT_EQ(v.min_attack, c.bonus) << int(c.grade);
        EXPECT_EQ(v.energy, c.bonus) << int(c.grade);
    }
    // An option of kind 12 raises the grade by its scaled value: 3 + 3 = 6.
    scale(12, "1.5f");
    net::ItemRecord& sword = wear(5, kSword);
    sword.attack_grade = 3;
    sword.options[0] = {12, 2};
    EXPECT_EQ(compute_stat_page_values(state).max_attack, 200 + 60);
}

TEST_F(CharLogic, PassiveSkillsNeedTheWeaponAndNoMount) {
    item(kSword).weapon_kind = 1;
    item(kBow).weapon_kind = 3;
    rules::SkillData passive;
    passive.passive = 1;
    passive.right_weapon = 3;  // weapon types 1 and 2
    passive.basic_effect.type = 6;  // defense
    passive.basic_effect.values.fill(7);
    rules::SkillSpecialAddon special;
    special.kind = 11;  // melee
    special.values.fill(4);
    passive.special_addons.push_back(special);
    learn(901, passive);
    struct Case {
        std::uint32_t right;
        std::uint8_t mounted;
        std::int64_t defense, melee;
    } cases[] = {{kSword, 0, 7, 4}, {kBow, 0, 0, 0}, {net::kNoItem, 0, 0, 0}, {kSword, 1, 0, 0}};
    for (const Case& c : cases) {
        wear(5, c.right);
        state.own_actor.mounted = c.mounted;
        const StatPageValues v = compute_stat_page_values(state);
        EXPECT_EQ(v.defense, c.defense) << c.right << " " << int(c.mounted);
        EXPECT_EQ(v.melee, c.melee) << c.right << " " << int(c.mounted);
    }
    EXPECT_TRUE(passive_weapon_met(22, nullptr, false));
    EXPECT_TRUE(passive_weapon_met(3, rules::find_item_data(logic->items, kSword), false));
    rules::ItemData hidden;
    hidden.is_equipment = 1;
    hidden.weapon_kind = 15;
    EXPECT_TRUE(passive_weapon_met(0, &hidden, true));
    EXPECT_FALSE(passive_weapon_met(0, &hidden, false));
    hidden.is_equipment = 2;  // bit 0 clear
    EXPECT_FALSE(passive_weapon_met(15, &hidden, true));
}

TEST_F(CharLogic, RatesFromConsumablesTimedEffectsAndTheBonus) {
    StatPageValues v = compute_stat_page_values(state);
    EXPECT_FLOAT_EQ(v.damage_rate, 1.0f);
    apply_consumable_effect(v, {1, 26, 20});
    EXPECT_FLOAT_EQ(v.damage_rate, 1.2f);
    apply_consumable_effect(v, {0, 26, 20});  // not active
    apply_consumable_effect(v, {1, 27, 50});
    EXPECT_FLOAT_EQ(v.damage_rate, 1.2f);
    EXPECT_FLOAT_EQ(v.defense_rate, 1.5f);
    state.own_actor.quest_effect_kind = 3;
    state.own_actor.quest_effect_value = 10;
    state.server_events.speed_mask = 4;
    state.server_events.attack_bonus = 20;
    EXPECT_FLOAT_EQ(compute_stat_page_values(state).damage_rate, 1.3f);
}

// --- Maxima, the vector and the table ----------------------------------------------

TEST_F(CharLogic, MaximaByClassTableAndPoolAddOns) {
    cls(0).constants = {{"fHP_STR", 2.9999998f}};
    cls(0).begin_stats[kStr] = 110;
    cls(1).constants = {{"fHP_STR", 3.3f}};
    cls(1).begin_stats[kStr] = 100;
    cls(15).constants = {{"fHP_STR", 1}};
    cls(15).begin_stats[kStr] = 7;
    const struct {
        std::uint32_t mask;
        std::int64_t hp;
    } cases[] = {{0, 330}, {1, 330}, {0x0006, 330}, {0x8000, 7}};
    for (const auto& c : cases) {
        state.own_info->class_bits = c.mask;
        EXPECT_EQ(compute_max_pools(state).hp, c.hp) << c.mask;
    }
    state.own_info->class_bits = 0x8000;
    rules::ItemData& ring = item(kRing);
    ring.item_type = 1;
    ring.addons[0] = {5, 120};
    ring.addons[1] = {7, -20};
    ring.addons[2] = {1, 40};
    wear(9, kRing);
    EXPECT_EQ(compute_max_pools(state), (MaxPools{127, 0, -20}));
    // The second weapon set: slots 5 and 6 add nothing.
    wear(9, net::kNoItem);
    wear(5, kRing);
    wear(6, kRing);
    EXPECT_EQ(compute_max_pools(state).hp, 7 + 240);
    state.own_actor.weapon_set = 1;
    EXPECT_EQ(compute_max_pools(state).hp, 7);
}

TEST_F(CharLogic, TheVectorKeepsItsOrder) {
    EXPECT_EQ(character_stat_entries(state), CharacterStatVector{});
    state.logic.reset();
    EXPECT_EQ(character_stat_entries(state), CharacterStatVector{});
    state.logic = logic;
    cls().begin_stats = {1, 2, 3, 4, 5, 6};
    cls().constants = {{"fHP_STR", 10}, {"fMP_SPI", 100}, {"fSP_STA", 1000}};
    item(kBoots).resists = {11, 12, 13, 14, 15};
    item(kBoots).defense = 9;
    wear(4, kBoots);
    const CharacterStatVector v = character_stat_entries(state);
    const CharacterStatVector want = {1, 4, 3, 2, 6, 0, 0, 9, 0, 0, 0, 0, 0, 20, 300, 6000, 11, 12, 13, 14, 15};
    EXPECT_EQ(v, want);
}

TEST(StatTable, PlacementOfTheTableLineAndResistances) {
    const StatTableFrame compact = stat_table_frame(100, 400, 300, 120, true, false);
    EXPECT_EQ(compact.x0, 532);
    EXPECT_EQ(compact.width, 168);
    EXPECT_EQ(compact.y0, 115);
    EXPECT_EQ(compact.pitch, 19);
    const StatTableFrame wide = stat_table_frame(100, 400, 300, 120, false, true);
    EXPECT_EQ(wide.x0, 400);
    EXPECT_EQ(wide.y0, 370);
    EXPECT_EQ(wide.pitch, 21);
    EXPECT_EQ(stat_table_frame(100, 400, 300, 120, false, false).y0, 426);
    const StatTableLine line = stat_table_line(wide);
    EXPECT_EQ(line.x0, 408);
    EXPECT_EQ(line.x1, 692);
    EXPECT_EQ(line.y0, 370 + 231 + 7);
    EXPECT_EQ(line.y1, 370 + 231 + 8);
    const ResistanceCell ice = resistance_cell(wide, 1, false);
    EXPECT_EQ(ice.label_x, 412);
    EXPECT_EQ(ice.y, 370 + 231 + 14 + 22);
    EXPECT_EQ(ice.value_x, 412 + 150 - 65);
    const ResistanceCell wind = resistance_cell(compact, 4, true);
    EXPECT_EQ(wind.label_x, 532 + 12 + 84);
    EXPECT_EQ(wind.y, 115 + 209 + 14 + 19);
    EXPECT_EQ(wind.value_x, wind.label_x + 84 - 50);
}

}  // namespace char_logic_test
}  // namespace vanto::character
