// The social texts: class masks, duel ranges, the duel question, the blank
// game text rule and the tooltip panel's place.
#include <gtest/gtest.h>

#include <algorithm>
#include <variant>

#include "data/game_text.hpp"
#include "game/game_state.hpp"
#include "inven/inven.hpp"
#include "social/social_text.hpp"
#include "ui/font.hpp"
#include "ui/text_templates.hpp"

namespace vanto::social {
namespace {

TEST(SocialText, ClassMasksNameEachClassOnce) {
    struct Case {
        std::uint32_t mask;
        const char* text;
    };
    const Case cases[] = {
        {0x0041, "Brawler"},           {0x0402, "Swordsman, Gunner"}, {0xFFFF, "All Class"},
        {0, "All Class"},              {0x10000, ""},                 {0x1FFFF, "All Class"},
        {0x0030, "Extreme"},           {0xC004, "Archer, Magician"},  {0x3208, "Shaman, Assassin"},
    };
    for (const Case& c : cases) EXPECT_EQ(format_class_mask(c.mask), c.text) << std::hex << c.mask;
}

TEST(SocialText, DuelRangesAreNumbersOrTheUnlimitedText) {
    data::GameTextTable texts;
    EXPECT_EQ(format_duel_range(0, &texts), "0");
    EXPECT_EQ(format_duel_range(30, &texts), "30");
    EXPECT_EQ(format_duel_range(65535, &texts), "Unlimited");
    EXPECT_EQ(format_duel_range(65535, nullptr), "Unlimited");
    texts.entries["UNLIMITED"] = {"No limit"};
    EXPECT_EQ(format_duel_range(65535, &texts), "No limit");
    texts.entries["UNLIMITED"] = {"  "};
    EXPECT_EQ(format_duel_range(65535, &texts), "Unlimited");
}

TEST(SocialText, TheDuelQuestionReplacesEveryNameMarkAndNothingElse) {
    struct Case {
        const char* tpl;
        const char* text;
    };
    const Case cases[] = {
        {"Fight %s?", "Fight Bob?"}, {"%s vs %s", "Bob vs Bob"}, {"%d rounds with %s", "%d rounds with Bob"},
        {"100%", "100%"},           {"%%s", "%Bob"},             {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(duel_question_text(c.tpl, "Bob"), c.text) << c.tpl;
}

TEST(SocialText, ABlankGameTextGivesTheBuiltInText) {
    data::GameTextTable texts;
    texts.entries["SPACES"] = {"   \t"};
    texts.entries["PADDED"] = {" x "};
    texts.entries["EMPTY"] = {""};
    EXPECT_EQ(ui::game_text_unless_blank(texts, "SPACES", 0, "Built in"), "Built in");
    EXPECT_EQ(ui::game_text_unless_blank(texts, "PADDED", 0, "Built in"), " x ");
    EXPECT_EQ(ui::game_text_unless_blank(texts, "EMPTY", 0, "Built in"), "Built in");
    EXPECT_EQ(ui::game_text_unless_blank(texts, "MISSING", 0, "Built in"), "Built in");
    EXPECT_EQ(ui::game_text_unless_blank(texts, "PADDED", 3, "Built in"), "Built in");
}

// The details panel sits where it is asked, even when it runs off the
// screen: the caller places it, this never moves it.
TEST(SocialText, TheTooltipPanelStaysAtThePointGiven) {
    ui::FontCell fonts{ui::FontSystem{}};
    game::GameState state;
    inven::ItemTooltip tip;
    tip.title = "Tempest Blade of the Northern Hills";
    const inven::TooltipUi tip_ui{nullptr, nullptr, nullptr, &fonts};
    ui::UiDrawList list;
    // Near the corner of a 1024 x 768 screen.
    const ui::UiRect panel = draw_text_tooltip(tip, state, tip_ui, list, 1000.0f, 750.0f, 1.0f);
    EXPECT_FLOAT_EQ(panel.left, 1000.0f);
    EXPECT_FLOAT_EQ(panel.top, 750.0f);
    EXPECT_GT(panel.width, 24.0f);
    EXPECT_GT(panel.bottom, 768.0f);
    ASSERT_GE(list.size(), 5u);
    const auto& fill = std::get<ui::ImageCmd>(list[0]);
    EXPECT_EQ(fill.colour, kTooltipPanelFill);
    EXPECT_FLOAT_EQ(fill.corners[0].x, 1000.0f);
    EXPECT_FLOAT_EQ(fill.corners[0].y, 750.0f);
    for (std::size_t i = 1; i < 5; ++i) EXPECT_EQ(std::get<ui::ImageCmd>(list[i]).colour, kTooltipPanelBorder) << i;
    // The title is drawn inside the panel.
    EXPECT_TRUE(std::any_of(list.begin(), list.end(), [](const ui::UiDrawCmd& c) {
        const auto* t = std::get_if<ui::TextCmd>(&c);
        return t && t->x >= 1000.0f && t->y >= 750.0f;
    }));
}

}  // namespace
}  // namespace vanto::social
