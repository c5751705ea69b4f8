// The skill window's page as draw commands: the letter-spaced titles, the tab
// names with their fallbacks, and what the page shows or leaves out for an
// empty tab, a skill at its maximum, a raise under way, a passive skill, a
// short description and the newest notice.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/sinks.hpp"
#include "rules/skills.hpp"
#include "skill/skillui/window.hpp"
#include "skill/skillui/window_draw.hpp"
#include "ui/font.hpp"

namespace vanto::skill {
namespace skill_window_draw_test {

constexpr std::uint32_t kActive = 0xFFD6C49Cu, kInactive = 0xFF777B71u;

TEST(SkillWindowTexts, LetterSpacedUpper) {
    const std::pair<std::string, std::string> cases[] = {
        {"Dex", "D E X"}, {"a b", "A   B"}, {"", ""}, {"x", "X"}, {"\xC3\xA9t\xC3\xA9", "\xC3\xA9 T \xC3\xA9"}};
    for (const auto& [in, out] : cases) EXPECT_EQ(letter_spaced_upper(in), out) << in;
}

TEST(SkillWindowTexts, TabNamesFallBackAndEtcReadsBasic) {
    const auto none = skill_tab_names(nullptr, 0);
    EXPECT_EQ(none, (std::array<std::string, 4>{"Dex", "Pow", "Int", "Basic"}));
    data::GameTextTable texts;
    texts.entries["SKILL_TAB_TITLE_FIGHTER"] = {"Sword", "?missing", "", "ETC"};
    texts.entries["SKILL_TAB_TITLE_EXTREME"] = {"Etc", "etc", "Edge"};
    EXPECT_EQ(skill_tab_names(&texts, 0), (std::array<std::string, 4>{"Sword", "Pow", "Int", "Basic"}));
    EXPECT_EQ(skill_tab_names(&texts, 6), skill_tab_names(&texts, 0));
    EXPECT_EQ(skill_tab_names(&texts, 5), (std::array<std::string, 4>{"Basic", "Basic", "Edge", "Basic"}));
    EXPECT_EQ(skill_tab_names(&texts, 1), none);  // the arms' key is missing
}

class Page : public testing::Test {
protected:
    game::GameState state;
    SkillState skills;
    ui::FontCell fonts{[] {
        ui::FontSystem f;
        ui::set_font_style(f, 3);
        return f;
    }()};
    SkillWindowRoom room;
    ui::UiDrawList list;

    rules::SkillData& add(std::uint16_t sub, std::uint32_t max_level) {
        rules::SkillData s;
        s.id = std::uint32_t{sub} << 16;  // group 0: the first tab of class flags 0
        s.name = "Skill " + std::to_string(sub);
        s.max_level = max_level;
        s.sort_value = sub;
        s.description = "Short.";
        for (auto& l : s.learn) l.level = 1;
        return state.player_state.skills.insert(s.id, s);
    }
    void draw() {
        list.clear();
        skills.ui.skill_window_open = 1;
        draw_skill_window(skills.ui, state, skills, list, {fonts, nullptr, 1280, 800}, room);
    }
    const ui::TextCmd* text(std::string_view t) const {
        for (const ui::UiDrawCmd& c : list)
            if (const auto* x = std::get_if<ui::TextCmd>(&c); x && x->text == t) return x;
        return nullptr;
    }
    bool any_text_starting(std::string_view t) const {
        return std::ranges::any_of(list, [&](const ui::UiDrawCmd& c) {
            const auto* x = std::get_if<ui::TextCmd>(&c);
            return x && x->text.starts_with(t);
        });
    }
    std::uint32_t label_colour(std::string_view t) const {
        const ui::TextCmd* x = text(t);
        EXPECT_NE(x, nullptr) << t;
        return x ? x->colour : 0;
    }
};

// An empty tab: no row is highlighted, no detail panel or action button is
// drawn, and both bottom buttons are inactive.
TEST_F(Page, AnEmptyTabShowsNothingToActOn) {
    draw();
    EXPECT_NE(text("No skills in this category"), nullptr);
    EXPECT_FALSE(std::ranges::any_of(list, [](const ui::UiDrawCmd& c) {
        const auto* q = std::get_if<ui::ImageCmd>(&c);
        return q && q->colour == 0xFF20231Du;
    }));
    EXPECT_EQ(text("Not learned"), nullptr);
    EXPECT_EQ(text("L E A R N  S K I L L"), nullptr);
    EXPECT_EQ(text("M A X"), nullptr);
    EXPECT_EQ(label_colour("A S S I G N  T O  S L O T"), kInactive);
    EXPECT_EQ(label_colour("R E M O V E  F R O M  H O T B A R"), kInactive);
    EXPECT_EQ(skills.ui.detail_scroll_max, 0u);
}

// A learned skill at its maximum: both raise buttons inactive and the refusal
// instead of the cost. A short description: no scroll buttons, no "Scroll".
TEST_F(Page, ASkillAtItsMaximumShowsTheRefusalInsteadOfTheCost) {
    add(1, 3);
    state.player_state.learned[1u << 16] = 2;
    state.player_state.skill_bar[4] = 1u << 16;
    draw();
    EXPECT_EQ(label_colour("+  A D D  S K I L L  P O I N T"), kInactive);
    EXPECT_EQ(label_colour("M A X"), kInactive);
    EXPECT_NE(text("Maximum level reached"), nullptr);
    EXPECT_FALSE(any_text_starting("Cost:"));
    EXPECT_NE(text("Level 3 / 3"), nullptr);
    EXPECT_EQ(label_colour("R E M O V E  F R O M  H O T B A R"), kActive);
    EXPECT_EQ(label_colour("A S S I G N  T O  S L O T"), kActive);
    EXPECT_EQ(text("\xE2\x86\x91"), nullptr);
    EXPECT_FALSE(any_text_starting("Scroll"));
    EXPECT_EQ(skills.ui.detail_scroll_max, 0u);
}

// The raise to the maximum of another skill leaves "M A X" on this one; its
// own shows "STOP". A raisable skill shows its cost.
TEST_F(Page, TheRaiseOfAnotherSkillStillShowsMax) {
    add(1, 9);
    add(2, 9);
    state.player_state.learned[1u << 16] = 0;
    state.player_state.learned[2u << 16] = 0;
    skills.auto_raise = {true, 2u << 16};
    draw();
    EXPECT_EQ(label_colour("M A X"), kActive);
    EXPECT_EQ(text("STOP"), nullptr);
    EXPECT_NE(text("Cost: 0 skill point(s)   0 gold"), nullptr);
    skills.auto_raise = {true, 1u << 16};
    draw();
    EXPECT_EQ(label_colour("STOP"), kActive);
    EXPECT_EQ(text("M A X"), nullptr);
}

// A learned passive skill cannot go on the bar: its assign button is inactive.
TEST_F(Page, APassiveSkillLeavesAssignInactive) {
    add(1, 9).passive = 1;
    state.player_state.learned[1u << 16] = 0;
    draw();
    EXPECT_EQ(label_colour("A S S I G N  T O  S L O T"), kInactive);
}

// The newest notice shows above the buttons while younger than 5 s, in the
// alert colour when it is one.
TEST_F(Page, TheNewestNoticeShowsForFiveSeconds) {
    add(1, 9);
    game::push_notice(state.player_state.notices, std::nullopt, "Requires 3 gold", true);
    draw();
    ASSERT_NE(text("Requires 3 gold"), nullptr);
    EXPECT_EQ(text("Requires 3 gold")->colour, kWindowAlertNotice);
    game::push_notice(state.player_state.notices, std::nullopt, "Skill learned", false);
    draw();
    ASSERT_NE(text("Skill learned"), nullptr);
    EXPECT_EQ(text("Skill learned")->colour, kWindowPlainNotice);
    state.player_state.notices.on_screen.back().age = 5.0f;
    draw();
    EXPECT_EQ(text("Skill learned"), nullptr);
}

// A description longer than the panel: the arrows, the "Scroll" line and a
// scroll maximum the input clamps with.
TEST_F(Page, ALongDescriptionScrolls) {
    std::string d;
    for (int i = 0; i < 40; ++i) d += "One more line of the story.\\n";
    add(1, 9).description = d;
    draw();
    EXPECT_GT(skills.ui.detail_scroll_max, 0u);
    EXPECT_NE(text("\xE2\x86\x91"), nullptr);
    EXPECT_TRUE(any_text_starting("Scroll 1/"));
    skills.ui.detail_scroll = 1000;
    draw();
    EXPECT_TRUE(any_text_starting("Scroll " + std::to_string(skills.ui.detail_scroll_max + 1) + "/"));
}

}  // namespace skill_window_draw_test
}  // namespace vanto::skill
