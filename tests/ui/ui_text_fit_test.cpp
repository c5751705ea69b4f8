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

// The window texts' wrapper: every paragraph kept, single-space words, long
// words cut by characters with the last piece going on as the current line.
TEST(UiTextFit, DrawWrappedText) {
    test::TenPxFonts f;
    const struct Case {
        std::string text;
        float width;
        Lines lines;
    } cases[] = {
        {"", 50, {""}},
        {"a\n", 50, {"a", ""}},
        {"a\n\nb", 50, {"a", "", "b"}},
        {"aa bb", 50, {"aa bb"}},
        {"aa bbb", 50, {"aa", "bbb"}},          // the space at the break is dropped
        {"   aa bb", 50, {"aa bb"}},            // leading spaces vanish
        {"aa  bb", 60, {"aa  bb"}},             // inner spaces stay
        {"aa ", 50, {"aa "}},                   // a trailing space stays
        {"aaaaaaa", 30, {"aaa", "aaa", "a"}},   // cut by characters
        {"aaaaa b", 40, {"aaaa", "a b"}},      // the last piece goes on as the line
        {"a", 5, {"a"}},                        // one character wider than the width stays whole
        {"ab", 5, {"ab"}},                      // even the first character does not fit: left whole
        {"aa bb\\ncc", 100, {"aa bb\\ncc"}},    // backslash-n is no break here
        {"ab\r\ncd", 20, {"ab\r", "cd"}},        // CR stays in the line and adds no width
        {"a\tb", 30, {"a\tb"}},                 // a tab does not split and counts as a space
        {"a\tbc", 30, {"a\tb", "c"}},
    };
    for (const Case& c : cases) EXPECT_EQ(draw_wrapped_text(f.cell, 9, c.text, c.width), c.lines) << c.text;
    EXPECT_FALSE(f.cell.held());
}

// Pieces are measured through their translations but returned as written; a
// marked text is measured without its mark, never translated, and every
// line of it keeps the mark.
TEST(UiTextFit, DrawWrappedTextMeasuresTranslations) {
    test::TenPxFonts f;
    test::ScopedTranslations tr{{"Hi", "Bonjour"}, {"aa bb", "x"}};
    EXPECT_EQ(draw_wrapped_text(f.cell, 9, "Hi", 40), (Lines{"H", "i"}));  // "Bonjour" is 70 px
    EXPECT_EQ(draw_wrapped_text(f.cell, 9, "aa bb", 20), (Lines{"aa bb"}));
    EXPECT_EQ(draw_wrapped_text(f.cell, 9, marked("Hi"), 20), (Lines{marked("Hi")}));
    EXPECT_EQ(draw_wrapped_text(f.cell, 9, marked("aa bb"), 20), (Lines{marked("aa"), marked("bb")}));
}

}  // namespace text_fit_test
}  // namespace vanto::ui
