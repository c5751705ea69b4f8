// The social texts: class masks, duel ranges, the duel question, the blank
// game text rule and the tooltip panel's place.
#include <gtest/gtest.h>

#include "data/game_text.hpp"
#include "social/social_text.hpp"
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

}  // namespace
}  // namespace vanto::social
