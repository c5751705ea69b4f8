// The shared skill texts: the weapon requirement, the effect number, the
// stat name and the effect sentence.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "rules/skills.hpp"
#include "skill/skill.hpp"

namespace vanto::skill {
namespace {

rules::SkillData weapons(std::uint32_t right, std::uint32_t left, std::uint8_t wildcard) {
    rules::SkillData s;
    s.right_weapon = right;
    s.left_weapon = left;
    s.wildcard = wildcard;
    return s;
}

TEST(SkillTexts, WeaponTextByHandCodes) {
    struct Case {
        std::uint32_t right, left;
        std::uint8_t wildcard;
        const char* text;
    };
    const Case cases[] = {
        {1, 22, 0, "Right: Sword"},
        {22, 8, 0, "Left: Bow"},
        {22, 22, 1, "Any weapon \u00B7 Hidden weapon allowed"},
        {22, 22, 0, "Any weapon"},
        {20, 22, 0, "Right: Unknown weapon"},
        {19, 21, 0, "Right: Unknown weapon \u00B7 Left: Unknown weapon"},
        {1, 8, 0, "Right: Sword \u00B7 Left: Bow"},
        {18, 0, 1, "Right: Fist \u00B7 Left: Unarmed \u00B7 Hidden weapon allowed"},
        {3, 22, 0, "Right: Sword / Blade"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(skill_weapon_text(weapons(c.right, c.left, c.wildcard)), c.text) << c.right << "/" << c.left;
}

TEST(SkillTexts, OwnWeaponTextStandsAlone) {
    rules::SkillData s = weapons(1, 8, 1);
    s.weapon_text = "Twin blades only";
    EXPECT_EQ(skill_weapon_text(s), "Twin blades only");
}

TEST(SkillTexts, EffectNumberRoundsToTwoDecimals) {
    struct Case {
        float x;
        const char* text;
    };
    const Case cases[] = {{0.999f, "1"},  {0.125f, "0.13"}, {-0.004f, "0"},   {1.5f, "1.5"}, {-3.1f, "-3.1"},
                          {2.0f, "2"},    {-0.125f, "-0.13"}, {0.0f, "0"},   {-0.0f, "0"},  {15.0f, "15"},
                          {0.05f, "0.05"}, {1234.567f, "1234.57"}};
    for (const Case& c : cases) EXPECT_EQ(format_effect_number(c.x), c.text) << c.x;
}

// Skill-file values past any integer's range: printed whole, no cast that
// overflows (the sanitizers would stop the test).
TEST(SkillTexts, EffectNumberOutOfRangeIsStable) {
    struct Case {
        float x;
        const char* text;
    };
    const Case cases[] = {
        {1e19f, "9999999980506447872"},
        {-1e19f, "-9999999980506447872"},
        {3.4e38f, "339999995214436424907732413799364296704"},
        {std::numeric_limits<float>::infinity(), "inf"},
        {-std::numeric_limits<float>::infinity(), "-inf"},
        {std::numeric_limits<float>::quiet_NaN(), "nan"},
        {-std::numeric_limits<float>::quiet_NaN(), "nan"},
    };
    for (const Case& c : cases) EXPECT_EQ(format_effect_number(c.x), c.text) << c.x;
}

TEST(SkillTexts, StatDisplayName) {
    struct Case {
        const char* name;
        const char* text;
    };
    const Case cases[] = {{"Max HP + amount", "max HP"}, {"HP+MP", "HP"},       {"Heal amount", "heal"},
                          {"", "stat"},                  {"+ amount", "stat"},  {"Attack Speed", "attack speed"},
                          {"  Defense - x ", "defense"}, {"SP Recovery amount", "SP recovery"}};
    for (const Case& c : cases) EXPECT_EQ(stat_display_name(c.name), c.text) << c.name;
}

TEST(SkillTexts, EffectSentences) {
    rules::SkillData enemy;
    enemy.target_side = 1;
    enemy.target_mode = 1;
    EXPECT_EQ(skill_effect_text(enemy, "Defense", -20.0f, 1.0f, 10.0f), "Decreases the enemy's defense by 20 for 10 s");
    rules::SkillData own;
    own.effect_scope = 1;
    EXPECT_EQ(skill_effect_text(own, "Attack", 0.15f, 100.0f, 0.0f), "Permanently increases your attack by 15%");
    EXPECT_EQ(skill_effect_text(own, "Attack", -2.5f, 1.0f, 3.0f), "Decreases your attack by 2.5 for 3 s");
    rules::SkillData area;
    area.target_area = 3;
    EXPECT_EQ(skill_effect_text(area, "Heal amount", 40.0f, 1.0f, 0.0f), "Increases the target's heal by 40");
    rules::SkillData self;
    EXPECT_EQ(skill_effect_text(self, "Max HP + amount", 100.0f, 1.0f, -1.0f), "Increases your max HP by 100");
}

// A skill of scope 1 speaks of the own character, whatever its target fields say.
TEST(SkillTexts, ScopeOneNeverNamesATarget) {
    rules::SkillData s;
    s.effect_scope = 1;
    s.target_side = 1;
    s.target_mode = 2;
    s.target_area = 3;
    for (float duration : {0.0f, 5.0f}) {
        const std::string text = skill_effect_text(s, "Defense", 5.0f, 1.0f, duration);
        EXPECT_EQ(text.find("enemy"), std::string::npos) << text;
        EXPECT_EQ(text.find("target"), std::string::npos) << text;
        EXPECT_NE(text.find("your defense"), std::string::npos) << text;
    }
}

}  // namespace
}  // namespace vanto::skill
