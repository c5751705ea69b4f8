// Wrapping and shortening with a face whose characters are all 10 px wide.
#include <gtest/gtest.h>

#include "ui/ui_text_fit.hpp"
#include "ui_draw_fixture.hpp"

namespace vanto::ui {
namespace text_fit_test {

using Lines = std::vector<std::string>;
using test::kDots;

std::string marked(std::string_view s) { return mark_untranslated(s); }

TEST(UiTextFit, EllipsisAndTruncation) {
    test::TenPxFonts f;
    const std::size_t style = f.style(9);
    struct Case {
        std::string text;
        float width;
        std::string ellipsized, truncated;
    } cases[] = {
        {"Hello", 50, "Hello", "Hello"},
        {"Hello", 35, "He" + kDots, "Hel" + kDots},
        {"Hello", 5, kDots, kDots},
        {"Hello", 0, kDots, kDots},
        {"", 0, "", ""},
        {"", -3.5f, "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ellipsize_text(f.cell, 9, c.text, c.width), c.ellipsized) << c.text << " " << c.width;
        EXPECT_EQ(ellipsize_text_in_style(f.cell, style, c.text, c.width), c.ellipsized);
        EXPECT_EQ(truncate_text_to_width(f.cell, style, c.text, c.width), c.truncated) << c.text << " " << c.width;
    }
    EXPECT_FALSE(f.cell.held());
}

TEST(UiTextFit, Wrappers) {
    test::TenPxFonts f;
    const std::size_t s = f.style(9);
    EXPECT_EQ(wrap_words(f.cell, s, "aa bb cc", 50), (Lines{"aa bb", "cc"}));
    EXPECT_EQ(wrap_words(f.cell, s, "aaaaaaaa bb", 50), (Lines{"aaaaaaaa", "bb"}));
    EXPECT_EQ(wrap_words(f.cell, s, "", 50), Lines{});
    EXPECT_EQ(wrap_words(f.cell, s, "aa bb", 0), (Lines{"aa", "bb"}));
    EXPECT_EQ(wrap_words(f.cell, s, "aa  bb", 60), (Lines{"aa  bb"}));  // an empty word keeps its space
    EXPECT_EQ(layout_glyphs(f.cell, s, "aa\n\nbb", 50), (Lines{"aa", "", "bb"}));
    EXPECT_EQ(layout_glyphs(f.cell, s, "aa\n", 50), (Lines{"aa", ""}));
    EXPECT_EQ(wrap_text_lines(f.cell, s, "aa\n\nbb", 50), (Lines{"aa", "bb"}));
    EXPECT_EQ(wrap_text_lines(f.cell, s, "aa\\nbb", 50), (Lines{"aa", "bb"}));
    EXPECT_EQ(wrap_text_lines(f.cell, s, "aa\r\nbb", 50), (Lines{"aa\r", "bb"}));
}

// The information boxes' wrapper splits at any white space: a line feed joins
// words like a blank, runs of blanks collapse and nothing empty is kept.
TEST(UiTextFit, WrapToWidthSplitsAtAnyWhiteSpace) {
    test::TenPxFonts f;
    const std::size_t s = f.style(9);
    const struct Case {
        std::string_view text;
        float width;
        Lines lines;
    } cases[] = {
        {"aa\nbb", 60, {"aa bb"}},                       // joined across the line feed
        {"aa   bb\t\tcc", 80, {"aa bb cc"}},             // runs collapse to one blank
        {"   \n  \t ", 60, {}},                          // blanks only: no line
        {"", 60, {}},
        {"aa bb cc", 50, {"aa bb", "cc"}},
        {"aaaaaaaa bb", 50, {"aaaaaaaa", "bb"}},         // a long word stands alone
        {"aa\xE3\x80\x80" "bb", 60, {"aa bb"}},            // an ideographic space splits too
        {"aa\\nbb", 80, {"aa\\nbb"}},                  // backslash-n is no break here
    };
    for (const Case& c : cases) EXPECT_EQ(wrap_text_to_width(f.cell, s, c.text, c.width), c.lines) << c.text;
    EXPECT_FALSE(f.cell.held());
}

TEST(UiTextFit, RichLines) {
    test::TenPxFonts f;
    const RichText in = {
        {TextRun{"aaaa bbbb", 1}, TextRun{"cc", 2}},   // two runs: never wrapped
        {TextRun{"aa bb cc", 0xFFFF0000}},            // one run, too wide
        {TextRun{"aa", 3}},                           // one run that fits
        {},
    };
    const RichText want = {
        {TextRun{"aaaa bbbb", 1}, TextRun{"cc", 2}},
        {TextRun{"aa bb", 0xFFFF0000}},
        {TextRun{"cc", 0xFFFF0000}},
        {TextRun{"aa", 3}},
        {},
    };
    EXPECT_EQ(wrap_text_runs(f.cell, 9, 50, in), want);
}

// A long translation is cut or wrapped itself, marked so it is drawn as it
// stands; a translation that fits leaves the source text in place.
TEST(UiTextFit, TranslationIsShortenedNotTheSource) {
    test::TenPxFonts f;
    test::ScopedTranslations tr{{"Hi", "Bonjour tout"}, {"Wide source", "Ok"}};
    const std::size_t s = f.style(9);
    EXPECT_EQ(ellipsize_text(f.cell, 9, "Hi", 200), "Hi");
    EXPECT_EQ(ellipsize_text(f.cell, 9, "Hi", 50), marked("Bonj" + kDots));
    EXPECT_EQ(ellipsize_text(f.cell, 9, "Hi", 30), marked("Bo" + kDots));
    EXPECT_EQ(ellipsize_text(f.cell, 9, "Wide source", 20), "Wide source");  // its translation fits
    EXPECT_EQ(truncate_text_to_width(f.cell, s, "Hi", 45), marked("Bonj" + kDots));
    EXPECT_EQ(wrap_words(f.cell, s, "Hi", 80), (Lines{marked("Bonjour"), marked("tout")}));
    EXPECT_EQ(wrap_text_runs(f.cell, 9, 80, RichText{{TextRun{"Hi", 5}}}),
              (RichText{{TextRun{marked("Bonjour"), 5}}, {TextRun{marked("tout"), 5}}}));
}

// A text marked never to translate keeps the mark on every piece.
TEST(UiTextFit, MarkedTextStaysMarked) {
    test::TenPxFonts f;
    test::ScopedTranslations tr{{"cc", "translated"}};
    const std::size_t s = f.style(9);
    EXPECT_EQ(wrap_words(f.cell, s, marked("aa bb cc"), 50), (Lines{marked("aa bb"), marked("cc")}));
    EXPECT_EQ(ellipsize_text(f.cell, 9, marked("Hello"), 35), marked("He" + kDots));
    EXPECT_EQ(ellipsize_text(f.cell, 9, marked("Hello"), 50), marked("Hello"));
}

}  // namespace text_fit_test
}  // namespace vanto::ui
