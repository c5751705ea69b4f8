// The skill window's information text: the worked example line by line, the
// level bounds, costs, numbers, status names, descriptions, target lines,
// requirements with the premium time, and the two stat helpers.
#include "skill/skill_info.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "game/character_stats.hpp"
#include "game/game_state.hpp"
#include "platform/clock.hpp"

namespace vanto::skill {
namespace skill_info_test {

constexpr std::uint32_t kH = kInfoHeaderColour, kP = kInfoPlainColour, kE = kInfoEffectColour;
constexpr std::uint32_t kMet = kInfoMetColour, kUnmet = kInfoUnmetColour, kD = kInfoDescriptionColour;

struct Totals final : game::CharacterStats {
    game::CharacterStatTotals totals;
    game::CharacterStatTotals character_stat_totals(const game::GameState&) const override { return totals; }
};

class SkillInfo : public testing::Test {
protected:
    game::GameState state;
    platform::Clock clock;

    void SetUp() override {
        state.clock = &clock;
        state.player_state.level = 12;
        state.skill_points = 0;
    }
    // The worked example: an active melee strike on one enemy.
    static rules::SkillData strike() {
        rules::SkillData s;
        s.id = 0x00010001;
        s.name = "Strike";
        s.level_count = 5;
        s.target_side = 1;
        s.target_mode = 1;
        s.target_area = 0;
        s.base_range = 10;
        s.basic_effect.type = 0;
        s.basic_effect.stat_name = "HP";
        s.basic_effect.scale = 1;
        s.description = "Strikes hard.\\nStuns.";
        for (auto& l : s.levels) {
            l.cooldown = 2.5f;
            l.effect_value = -150;
            l.mp_cost = 30;
            l.hits = 1;
        }
        s.learn[1].level = 10;
        s.learn[1].skill_points = 1;
        return s;
    }
    std::vector<std::string> texts(const std::vector<SkillInfoLine>& lines) {
        std::vector<std::string> out;
        for (const auto& l : lines) out.push_back(l.text);
        return out;
    }
    bool has(const std::vector<SkillInfoLine>& lines, std::string_view text) {
        return std::ranges::any_of(lines, [&](const SkillInfoLine& l) { return l.text == text; });
    }
};

TEST_F(SkillInfo, WorkedExample) {
    const std::vector<SkillInfoLine> want{
        {"TYPE", kH, true},
        {"Active skill \u00b7 melee", kP, false},
        {"Uses: 30 MP", kP, false},
        {"Cooldown: 2.5 s", kP, false},
        {"TARGET", kH, true},
        {"One enemy within 20 m", kP, false},
        {"EFFECT", kH, true},
        {"Deals 150 damage to the enemy's HP", kE, false},
        {"DESCRIPTION", kH, true},
        {"Strikes hard.", kD, false},
        {"Stuns.", kD, false},
        {"NEXT LEVEL NEEDS", kH, true},
        {"Character level 10", kMet, false},
        {"1 skill point(s)", kUnmet, false},
    };
    EXPECT_EQ(skill_info_lines(state, strike(), 0, true), want);
    // Not learned: the requirements of index 0 (none here) under "TO LEARN".
    const auto unlearned = skill_info_lines(state, strike(), 0, false);
    EXPECT_EQ(unlearned.back(), (SkillInfoLine{"TO LEARN", kH, true}));
}

TEST_F(SkillInfo, HighLevelUsesIndexEightButTheWholeLevelForCooldown) {
    rules::SkillData s = strike();
    s.level_count = 9;
    s.cooldown_per_level = 6;
    s.levels[8].cooldown = 1.0f;
    s.levels[8].mp_cost = 44;
    // 12 x 6 / 12 + 1 = 7.
    const auto lines = skill_info_lines(state, s, 12, true);
    EXPECT_TRUE(has(lines, "Uses: 44 MP"));
    EXPECT_TRUE(has(lines, "Cooldown: 7 s"));
    EXPECT_EQ(lines.back(), (SkillInfoLine{"MASTERED", kH, true}));
    EXPECT_EQ(lines[lines.size() - 2].colour, kD);  // nothing between the description and the header
    // The last level of an unlearned skill: no requirement section at all.
    s.level_count = 0;
    EXPECT_EQ(skill_info_lines(state, s, 0, false).back().text, "Stuns.");
}

TEST_F(SkillInfo, CostsAndNumbers) {
    rules::SkillData s = strike();
    s.levels[0].arrows = 2;
    s.basic_effect.scale = 100;
    s.basic_effect.type = 1;
    s.levels[0].effect_value = 0.15f;
    s.levels[0].cooldown = 0;
    s.levels[0].duration = 1.5f;
    s.target_side = 0;
    const auto lines = skill_info_lines(state, s, 0, true);
    EXPECT_TRUE(has(lines, "Uses: 30 MP, 2 arrow(s)"));
    EXPECT_TRUE(has(lines, "Restores 15% MP to the target"));
    EXPECT_TRUE(has(lines, "Lasts: 1.5 s"));
    EXPECT_FALSE(std::ranges::any_of(lines, [](const auto& l) { return l.text.starts_with("Cooldown"); }));
    // Every cost 0: no cost line.
    s.levels[0].arrows = 0;
    s.levels[0].mp_cost = 0;
    EXPECT_FALSE(std::ranges::any_of(skill_info_lines(state, s, 0, true),
                                     [](const auto& l) { return l.text.starts_with("Uses"); }));
}

TEST_F(SkillInfo, StatusEffectNamesAndDetails) {
    rules::SkillData s = strike();
    s.status.kind = 9;
    s.status.name = "Bleed (DoT)";
    s.status.stat_a = "Defense";
    s.status.stat_b = "HP";
    s.status.scale_a = 1;
    s.status.scale_b = 1;
    s.status.levels[0] = {30.0f, -5.0f, 4.0f};
    s.levels[0].duration = 6;
    auto lines = skill_info_lines(state, s, 0, true);
    EXPECT_TRUE(has(lines, "30% chance to inflict Bleed for 6 s"));
    EXPECT_TRUE(has(lines, "   Bleed: Defense: \u22125, HP: +4"));
    s.status.kind = 7;  // poison: the second part is a loss over time
    s.status.levels[0].chance = 100;
    lines = skill_info_lines(state, s, 0, true);
    EXPECT_TRUE(has(lines, "Always inflicts Poison for 6 s"));
    EXPECT_TRUE(has(lines, "   Poison: Defense: \u22125, loses 4 HP over time"));
    s.status.kind = 2;
    EXPECT_TRUE(has(skill_info_lines(state, s, 0, true), "   Stun: cannot move, attack or use skills"));
}

TEST_F(SkillInfo, DescriptionsOfNothingHaveNoHeader) {
    rules::SkillData s = strike();
    for (const char* d : {"", "   ", "\\n  \\n\\n", " \\n\t"}) {
        SCOPED_TRACE(d);
        s.description = d;
        EXPECT_FALSE(has(skill_info_lines(state, s, 0, true), "DESCRIPTION"));
    }
    s.description = "  First.\r\\n\\nSecond  ";
    const auto lines = skill_info_lines(state, s, 0, true);
    EXPECT_TRUE(has(lines, "First."));
    EXPECT_TRUE(has(lines, "Second"));
}

TEST_F(SkillInfo, TargetLinesByShape) {
    struct Case {
        std::uint32_t shape, area_kind, side;
        std::string line;
    };
    const Case cases[] = {
        {0, 0, 1, "Yourself"},
        {0, 1, 1, "Up to 3 enemies within 10 m around you"},  // max(area 4, base range 10)
        {0, 1, 0, "Up to 3 allies (party) within 4 m around you"},
        {1, 3, 1, "Up to 3 enemies in a 90\u00b0 cone in front of you, 20 m long"},
        {1, 1, 2, "Up to 3 targets within 4 m around a target up to 20 m away"},
        {2, 0, 1, "Pierces up to 3 enemies in a straight line, 20 m long"},
        {3, 1, 1, "Up to 3 enemies within 4 m of the spot you choose (20 m away)"},
        {4, 0, 1, "The spot you choose, up to 20 m away"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        rules::SkillData s = strike();
        s.target_mode = c.shape;
        s.target_area = c.area_kind;
        s.target_side = c.side;
        s.levels[0].area = 4;
        s.levels[0].target_count = 3;
        s.levels[0].cone_angle = 90;
        s.levels[0].pierce_count = 2;
        const auto lines = skill_info_lines(state, s, 0, true);
        const auto at = std::ranges::find(lines, SkillInfoLine{"TARGET", kH, true});
        ASSERT_NE(at, lines.end());
        EXPECT_EQ((at + 1)->text, c.line);
    }
    rules::SkillData s = strike();
    s.target_mode = 5;
    s.levels[0].hits = 3;
    const auto lines = skill_info_lines(state, s, 0, true);
    const auto at = std::ranges::find(lines, SkillInfoLine{"TARGET", kH, true});
    ASSERT_NE(at, lines.end());
    EXPECT_EQ((at + 1)->text, "Hits 3 times");
}

TEST_F(SkillInfo, RequirementsWithStatsSkillsAndPremium) {
    rules::SkillData s = strike();
    s.learn[1] = {};
    s.learn[1].stats = {0, 0, 30, 0, 40, 0};
    s.learn[1].required_skill_level = 2;
    s.required_skill = 0x00030010;
    Totals totals;
    totals.totals.stats = {0, 0, 30, 0, 0, 0};
    state.services.offer<game::CharacterStats>(&totals, "test");
    auto lines = skill_info_lines(state, s, 0, true);
    const std::vector<std::string> want{"NEXT LEVEL NEEDS", "Int 30", "Attribute 40", "Skill 16/3 Lv. 3"};
    std::vector<std::string> got = texts(lines);
    got.erase(got.begin(), got.end() - 4);
    EXPECT_EQ(got, want);
    EXPECT_EQ(lines[lines.size() - 3].colour, kMet);
    EXPECT_EQ(lines[lines.size() - 2].colour, kUnmet);
    EXPECT_EQ(lines.back().colour, kUnmet);
    // A known required skill learned at the level asked for; the premium time
    // raises every total by 100 while it runs.
    rules::SkillData other;
    other.id = 0x00030010;
    other.name = "Focus";
    state.player_state.skills.insert(other.id, other);
    state.player_state.learned[other.id] = 2;
    state.server_events.premium = 1;
    state.server_events.premium_expiry = 2'000'000'000;
    clock.set_wall(platform::WallClock::time_point(std::chrono::seconds(1'999'999'999)));
    lines = skill_info_lines(state, s, 0, true);
    EXPECT_EQ(lines.back(), (SkillInfoLine{"Focus Lv. 3", kMet, false}));
    EXPECT_EQ(lines[lines.size() - 2], (SkillInfoLine{"Attribute 40", kMet, false}));
    clock.set_wall(platform::WallClock::time_point(std::chrono::seconds(2'000'000'000)));  // expired
    lines = skill_info_lines(state, s, 0, true);
    EXPECT_EQ(lines[lines.size() - 2].colour, kUnmet);
}

TEST_F(SkillInfo, WeaponLineOnlyForSkillsThatNameOne) {
    rules::SkillData s = strike();
    EXPECT_FALSE(std::ranges::any_of(skill_info_lines(state, s, 0, true),
                                     [](const auto& l) { return l.text.starts_with("Weapon"); }));
    s.weapon_text = "Two swords";
    EXPECT_TRUE(has(skill_info_lines(state, s, 0, true), "Weapon: Two swords"));
}

TEST(SkillInfoTexts, StatChangeAndValue) {
    EXPECT_EQ(stat_change_text(" Attack ", 0.15f, 100), "Attack: +15%");
    EXPECT_EQ(stat_change_text("Attack", -3, 1), "Attack: \u22123");
    EXPECT_EQ(stat_value_text("Max HP + amount", 0.15f, 100), "max HP 15%");
    EXPECT_EQ(stat_value_text("Max HP", -2, 3), "max HP -6");
    for (const auto& [name, value] : {std::pair<const char*, float>{"", 1}, {"NoNe", 1}, {"Attack", 0}}) {
        EXPECT_FALSE(stat_change_text(name, value, 1)) << name;
        EXPECT_FALSE(stat_value_text(name, value, 1)) << name;
    }
}

}  // namespace skill_info_test
}  // namespace vanto::skill
