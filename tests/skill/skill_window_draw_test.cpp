// The skill window's page as draw commands: the letter-spaced titles, the tab
// names with their fallbacks, and what the page shows or leaves out for an
// empty tab, a skill at its maximum, a raise under way, a passive skill, a
// short description and the newest notice.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/game_state.hpp"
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

// A description line wider than a draw command holds in place is drawn in
// pieces of at most 63 bytes, cut before blanks, one after the other on the
// line: together they read the whole line.
TEST_F(Page, ALongDescriptionLineIsDrawnInPiecesThatReadTheWholeLine) {
    rules::SkillData& s = add(1, 9);
    s.description = "Every word of this sentence runs on across the wide panel of a large screen, far past the room "
                    "one draw command keeps for its text.";
    list.clear();
    skills.ui.skill_window_open = 1;
    draw_skill_window(skills.ui, state, skills, list, {fonts, nullptr, 1920, 1080}, room);
    const auto line = std::find_if(room.lines.begin(), room.lines.end(),
                                   [](const SkillWindowLine& l) { return l.text.find("Every word") != std::string::npos; });
    ASSERT_NE(line, room.lines.end());
    ASSERT_GT(line->text.size(), ui::DrawString::kInlineSize);
    ASSERT_GE(line->pieces.size(), 2u);
    std::vector<const ui::TextCmd*> drawn;
    for (const SkillWindowLinePiece& p : line->pieces) {
        const ui::TextCmd* t = text(std::string_view(line->text).substr(p.begin, p.end - p.begin));
        ASSERT_NE(t, nullptr) << p.begin;
        drawn.push_back(t);
    }
    std::string whole;
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        EXPECT_LE(drawn[i]->text.size(), ui::DrawString::kInlineSize);
        if (i > 0) {
            EXPECT_GT(drawn[i]->x, drawn[i - 1]->x);
            EXPECT_EQ(drawn[i]->y, drawn[0]->y);
            EXPECT_EQ(drawn[i]->text.view().front(), ' ') << "cut before a blank";
        }
        whole += drawn[i]->text.view();
    }
    EXPECT_EQ(whole, line->text);
}

// The cost line names the skill record's learn price for a skill not yet
// learned and no gold for a raise; gold short of the price shows the refusal.
TEST_F(Page, TheCostLineNamesTheLearnPrice) {
    struct Case {
        const char* name;
        bool learned;
        std::uint64_t money;
        std::string_view line;
    } cases[] = {
        {"unlearned, enough gold", false, 750, "Cost: 1 skill point(s)   750 gold"},
        {"unlearned, short by one", false, 749, "Requires 750 gold"},
        {"learned: a raise", true, 0, "Cost: 2 skill point(s)   0 gold"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state.player_state.skills = {};
        state.player_state.learned.clear();
        rules::SkillData& s = add(1, 9);
        s.learn_price = 750;
        s.learn[0].skill_points = 1;
        s.learn[1].skill_points = 2;
        state.skill_points = 5;
        if (c.learned) state.player_state.learned[s.id] = 0;
        state.inventory.money = c.money;
        draw();
        EXPECT_NE(text(c.line), nullptr);
    }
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
