#include <gtest/gtest.h>

#include <memory>

#include "font_fixture.hpp"
#include "platform/log.hpp"
#include "platform/panic.hpp"
#include "ui/textbox.hpp"

namespace vanto::ui {
namespace textbox_test {

// Without font files every character of a style advances by half its pixel
// size: 6 px at the 12 px of GameText 9 pt. Lines are made 12 px high.
class TextBoxTest : public ::testing::Test {
protected:
    TextBoxTest() {
        tree.fonts = std::make_shared<FontCell>(FontSystem{});
        auto fonts = tree.fonts->hold();
        style = get_text_style(*fonts, "GameText", 9, kStandardStyleWord);
        fonts->style(style).line_height = 12;
    }

    std::size_t make_box(float width, float height, std::uint32_t alignment = kTextLeft | kTextTop, float x = 0,
                         float y = 0) {
        const std::size_t n = new_text_box_node(tree);
        tree.node(n).design_rect = UiRect::from_xywh(0, 0, width, height);
        tree.node(n).placed_rect = UiRect::from_xywh(x, y, width, height);
        text_box_set_style(tree, n, style);
        text_box_of(tree, n).alignment = alignment;
        return n;
    }

    std::vector<std::string> line_texts(std::size_t n, std::size_t paragraph = 0) {
        std::vector<std::string> out;
        for (const auto& line : text_box_of(tree, n).paragraphs.at(paragraph).lines) {
            std::string text;
            for (const auto& w : line.words) text += w.text;
            out.push_back(text);
        }
        return out;
    }

    std::vector<bool> hard_ends(std::size_t n, std::size_t paragraph = 0) {
        std::vector<bool> out;
        for (const auto& line : text_box_of(tree, n).paragraphs.at(paragraph).lines) out.push_back(line.ends_hard_line);
        return out;
    }

    UiTree tree;
    std::size_t style = 0;
    test::ScopedEnv no_windir{"WINDIR", std::nullopt};
};

TEST_F(TextBoxTest, Wrapping) {
    struct Case {
        const char* name;
        float width;
        std::string text;
        std::vector<std::string> lines;
        std::vector<bool> hard;
    } cases[] = {
        {"empty", 100, "", {""}, {true}},
        {"CR LF splits", 100, "Hello\r\nWorld", {"Hello", "World"}, {true, true}},
        {"trailing CR LF", 100, "Hello\r\n", {"Hello", ""}, {true, true}},
        {"lone LF does not split", 100, "Hello\nWorld", {"Hello\nWorld"}, {true}},
        {"lone CR does not split", 100, "Hi\rYo", {"Hi\rYo"}, {true}},
        {"break at the space", 48, "Hello World", {"Hello", " World"}, {false, true}},
        {"digits break where they overflow", 30, "1234567890", {"12345", "67890"}, {false, true}},
        {"punctuation too", 30, "Ab,de!?x", {"Ab,de", "!?x"}, {false, true}},
        {"a space first is no break point", 36, " Abcdefgh", {" Abcde", "fgh"}, {false, true}},
        {"long word after words", 69, "AA BB CC DDDDDDDDDDDD", {"AA BB CC", " DDDDDDDDDD", "DD"}, {false, false, true}},
    };
    for (const auto& c : cases) {
        const std::size_t n = make_box(c.width, 500);
        text_box_add_paragraph(tree, n, c.text, 0xFF00FF00);
        EXPECT_EQ(line_texts(n), c.lines) << c.name;
        EXPECT_EQ(hard_ends(n), c.hard) << c.name;
        EXPECT_EQ(text_box_of(tree, n).total_lines, static_cast<std::int32_t>(c.lines.size())) << c.name;
    }
    const std::size_t lf = make_box(100, 500);
    text_box_add_paragraph(tree, lf, "AA\nBB", 0);
    EXPECT_EQ(text_box_of(tree, lf).paragraphs[0].lines[0].width, 24);  // the LF has no width
}

TEST_F(TextBoxTest, CharacterWiderThanTheBoxGetsItsOwnLine) {
    const std::size_t n = make_box(4, 500);
    log::Capture cap(log::Level::warn);
    text_box_add_paragraph(tree, n, "AB\r\nC", 0);
    EXPECT_EQ(line_texts(n), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(hard_ends(n), (std::vector<bool>{false, true, true}));
    std::size_t warnings = 0;
    for (const auto& line : cap.lines()) warnings += line.find("text box too small for [") != std::string::npos;
    EXPECT_EQ(warnings, 2u);  // once per piece
    EXPECT_TRUE(cap.contains("text box too small for [AB]"));
}

TEST_F(TextBoxTest, LineLimitDropsOldestLines) {
    struct Case {
        const char* name;
        std::string oldest;
        std::vector<std::string> oldest_after;
        std::size_t paragraphs_after;
    } cases[] = {
        {"oldest paragraph vanishes", "A\r\nB", {}, 98},
        {"oldest paragraph keeps a line", "A\r\nB\r\nC", {"C"}, 98},
    };
    for (const auto& c : cases) {
        const std::size_t n = make_box(100, 500);
        text_box_add_paragraph(tree, n, c.oldest, 0);
        while (text_box_of(tree, n).total_lines < 99) text_box_add_paragraph(tree, n, "x", 0);
        const std::int32_t index = text_box_add_paragraph(tree, n, "1\r\n2\r\n3", 0);
        const TextBox& box = text_box_of(tree, n);
        EXPECT_EQ(box.total_lines, 100) << c.name;
        EXPECT_EQ(box.paragraphs.size(), c.paragraphs_after) << c.name;
        EXPECT_EQ(index, static_cast<std::int32_t>(c.paragraphs_after) - 1) << c.name;
        if (!c.oldest_after.empty()) EXPECT_EQ(line_texts(n, 0), c.oldest_after) << c.name;
        else EXPECT_EQ(line_texts(n, 0), std::vector<std::string>{"x"}) << c.name;
    }
    // A single line is never trimmed.
    const std::size_t n = make_box(100, 500);
    text_box_of(tree, n).line_limit = 1;
    text_box_add_single_line(tree, n, "one");
    text_box_add_single_line(tree, n, "two");
    EXPECT_EQ(text_box_of(tree, n).total_lines, 2);
}

TEST_F(TextBoxTest, SetTextAndClear) {
    const std::size_t n = make_box(100, 500);
    text_box_set_text(tree, n, "same", 0xFFFF0000);
    text_box_set_text(tree, n, "same", 0xFF0000FF);
    EXPECT_EQ(text_box_of(tree, n).paragraphs[0].lines[0].words[0].colour, 0xFFFF0000u);
    text_box_set_text(tree, n, "other", 0xFF0000FF);
    ASSERT_EQ(text_box_of(tree, n).paragraphs.size(), 1u);
    EXPECT_EQ(text_box_text(tree, n), "other");

    text_box_add_paragraph(tree, n, "more", 0);
    EXPECT_EQ(text_box_text(tree, n), "other more");
    EXPECT_EQ(text_box_paragraph_text(tree, n, 5), "");

    TextBox& box = text_box_of(tree, n);
    box.selected_paragraph = 1;
    box.hovered_paragraph = 1;
    box.scroll_line = 1;
    text_box_clear(tree, n);
    EXPECT_EQ(box.total_lines, 0);
    EXPECT_EQ(box.scroll_line, 0);
    EXPECT_EQ(box.selected_paragraph, 1);  // marker off: left alone
    EXPECT_EQ(box.hovered_paragraph, 1);

    const std::size_t unstyled = new_text_box_node(tree);
    EXPECT_EQ(text_box_add_paragraph(tree, unstyled, "ignored", 0), 0);
    EXPECT_TRUE(text_box_of(tree, unstyled).paragraphs.empty());
}

TEST_F(TextBoxTest, TranslatedTextIsWrappedAndSourceKept) {
    test::ScopedTranslations tr{{"KEY_OK", "Fine"}};
    const std::size_t n = make_box(100, 500);
    text_box_add_paragraph(tree, n, "KEY_OK", 0);
    EXPECT_EQ(line_texts(n), std::vector<std::string>{"Fine"});
    EXPECT_EQ(text_box_of(tree, n).paragraphs[0].source, "KEY_OK");
}

TEST_F(TextBoxTest, EveryWrappedLineKeepsTheNoTranslateMark) {
    // The table would translate the pieces of the second line if they lost the mark.
    test::ScopedTranslations tr{{"World", "Erde und Himmel"}, {"Hello", "Hallo"}};
    const std::string mark(kUntranslatedMark);
    for (std::uint32_t alignment : {kTextLeft | kTextTop, kTextJustify}) {
        SCOPED_TRACE(alignment);
        const std::size_t n = make_box(48, 500, alignment);
        text_box_add_paragraph(tree, n, mark + "Hello World\r\nHello", 0);
        const auto& lines = text_box_of(tree, n).paragraphs[0].lines;
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[1].width, 36);  // " World" measured as written, not as its translation
        for (const auto& line : lines)
            for (const auto& word : line.words)
                if (!word.text.empty()) EXPECT_TRUE(word.text.starts_with(mark)) << word.text;
        UiDrawList list;
        push_text_box_words(tree, n, list);
        ASSERT_FALSE(list.empty());
        for (const auto& cmd : list)
            if (const auto* text = std::get_if<TextCmd>(&cmd)) EXPECT_TRUE(text->text.starts_with(mark)) << text->text;
        // Joined, the text carries the mark once (justified lines drop their spaces).
        EXPECT_EQ(text_box_paragraph_text(tree, n, 0),
                  mark + (alignment == kTextJustify ? "HelloWorldHello" : "Hello WorldHello"));
    }
}

TEST_F(TextBoxTest, VisibleLinesWithGaps) {
    struct Case {
        const char* name;
        std::uint32_t alignment;
        float height;
        int paragraphs;
        std::int32_t scroll, want_visible, want_scroll;
    } cases[] = {
        {"normal, exactly fits", kTextLeft | kTextTop, 26, 2, 0, 2, 0},
        {"bottom, equal is not below", kTextLeft | kTextBottomAnchored, 26, 2, 0, 1, 0},
        {"bottom, scroll clamped", kTextLeft | kTextBottomAnchored, 60, 10, 9, 4, 6},
        {"normal, too small still shows one", kTextLeft, 5, 3, 0, 1, 0},
    };
    for (const auto& c : cases) {
        const std::size_t n = make_box(100, c.height, c.alignment);
        for (int i = 0; i < c.paragraphs; ++i) text_box_add_paragraph(tree, n, "A", 0);
        text_box_of(tree, n).scroll_line = c.scroll;
        text_box_layout(tree, n);
        EXPECT_EQ(text_box_of(tree, n).visible_lines, c.want_visible) << c.name;
        EXPECT_EQ(text_box_of(tree, n).scroll_line, c.want_scroll) << c.name;
    }
}

TEST_F(TextBoxTest, PlacementOfLines) {
    const UiRect r = UiRect::from_xywh(100.4f, 10.2f, 200, 100);
    struct Case {
        const char* name;
        std::uint32_t alignment;
        float x, y;
    } cases[] = {
        {"left", kTextLeft | kTextTop, 101, 11},
        {"right", kTextRight, 251, 11},
        {"left wins over right", kTextLeft | kTextRight, 101, 11},
        {"centre", kTextCenterX, 176, 11},  // ceil(75 + 101)
        {"none", 0, 101, 11},
        {"centred vertically", kTextCenterY, 101, 55},  // ceil(10.2 + (100 - 12) / 2)
        {"top beats centre", kTextTop | kTextCenterY, 101, 11},
        {"bottom-anchored", kTextBottomAnchored, 101, 99},  // ceil(110.2 - 12)
        {"bottom-anchored from the top", kTextBottomAnchored | kTextTop, 101, 11},
    };
    for (const auto& c : cases) {
        const std::size_t n = make_box(r.width, r.height, c.alignment, r.left, r.top);
        text_box_set_text(tree, n, "ABCDEFGH", 0);
        text_box_of(tree, n).paragraphs[0].lines[0].width = 50;  // a 50-pixel line
        text_box_layout(tree, n);
        const auto& word = text_box_of(tree, n).paragraphs[0].lines[0].words[0];
        EXPECT_FLOAT_EQ(word.x, c.x) << c.name;
        EXPECT_FLOAT_EQ(word.y, c.y) << c.name;
    }
}

TEST_F(TextBoxTest, ScrollPastTheEndChangesNothing) {
    const std::size_t n = make_box(100, 100);
    text_box_add_paragraph(tree, n, "A", 0);
    text_box_add_paragraph(tree, n, "B", 0);
    const auto before = text_box_of(tree, n).paragraphs[1].lines[0].words[0].y;
    text_box_of(tree, n).scroll_line = 5;
    tree.node(n).placed_rect = UiRect::from_xywh(50, 50, 100, 100);
    text_box_layout(tree, n);
    EXPECT_EQ(text_box_of(tree, n).paragraphs[1].lines[0].words[0].y, before);
    EXPECT_EQ(text_box_of(tree, n).first_visible_paragraph, 0);
}

TEST_F(TextBoxTest, JustifiedLinesAndParagraphBoxes) {
    const std::size_t n = make_box(69, 500, kTextJustify);
    text_box_add_paragraph(tree, n, "AA BB CC DDDDDDDDDDDD", 0);
    const auto& lines = text_box_of(tree, n).paragraphs[0].lines;
    ASSERT_EQ(lines.size(), 3u);
    ASSERT_EQ(lines[0].words.size(), 3u);
    EXPECT_EQ(lines[0].width, 48);
    // 21 spare pixels over two gaps: 11 after the first word, the remaining 10 after the second.
    EXPECT_FLOAT_EQ(lines[0].words[0].x, 0);
    EXPECT_FLOAT_EQ(lines[0].words[1].x, 29);
    EXPECT_FLOAT_EQ(lines[0].words[2].x, 57);
    // After a soft break the leading empty word is skipped and its space given out.
    ASSERT_EQ(lines[1].words.size(), 2u);
    EXPECT_TRUE(lines[1].words[0].text.empty());
    EXPECT_FLOAT_EQ(lines[1].words[1].x, 0);
    EXPECT_FLOAT_EQ(lines[1].words[1].y, 14);
    const UiRect& box = text_box_of(tree, n).paragraphs[0].box;
    EXPECT_FLOAT_EQ(box.width, 66);
    EXPECT_FLOAT_EQ(box.height, 12 * 3 + 2 * 2);

    // The paragraph's last line is not widened.
    const std::size_t last = make_box(69, 500, kTextJustify);
    text_box_add_paragraph(tree, last, "AA BB CC", 0);
    const auto& words = text_box_of(tree, last).paragraphs[0].lines[0].words;
    EXPECT_FLOAT_EQ(words[1].x, 18);
    EXPECT_FLOAT_EQ(words[2].x, 36);
}

TEST_F(TextBoxTest, AbsurdBoxSizesStayDefined) {
    for (float width : {3e38f, -3e38f}) {
        const std::size_t n = make_box(100, 500, kTextJustify);
        text_box_add_paragraph(tree, n, "AA BB CC DDDDDDDDDDDDDDDDDD", 0);
        tree.node(n).placed_rect = UiRect::from_xywh(-1e30f, 0, width, 500);
        text_box_layout(tree, n);
        EXPECT_EQ(text_box_of(tree, n).total_lines, 3) << width;
    }
}

TEST_F(TextBoxTest, OnlyExactJustifySplitsWords) {
    const std::size_t n = make_box(200, 500, kTextJustify | kTextLeft);
    text_box_add_paragraph(tree, n, "a  b ", 0);
    EXPECT_EQ(text_box_of(tree, n).paragraphs[0].lines[0].words.size(), 1u);
    const std::size_t split = make_box(200, 500, kTextJustify);
    text_box_add_paragraph(tree, split, "a  b ", 0);
    const auto& words = text_box_of(tree, split).paragraphs[0].lines[0].words;
    ASSERT_EQ(words.size(), 4u);
    EXPECT_EQ(words[1].width, 0);
    EXPECT_EQ(words[1].height, text_box_of(tree, split).space_height);
    EXPECT_EQ(words[3].text, "");
}

TEST_F(TextBoxTest, FitFontSize) {
    std::int32_t w9 = 0, w8 = 0, w7 = 0;
    {
        auto fonts = tree.fonts->hold();
        w9 = static_cast<std::int32_t>(measure_text(*fonts, get_text_style(*fonts, "GameText", 9, kStandardStyleWord), "ABCD").width);
        w8 = static_cast<std::int32_t>(measure_text(*fonts, get_text_style(*fonts, "GameText", 8, kStandardStyleWord), "ABCD").width);
        w7 = static_cast<std::int32_t>(measure_text(*fonts, get_text_style(*fonts, "GameText", 7, kStandardStyleWord), "ABCD").width);
    }
    ASSERT_GT(w9, w8);
    ASSERT_GT(w8, w7);
    struct Case {
        const char* name;
        float width;
        std::uint32_t points;
    } cases[] = {{"fits at 9", static_cast<float>(w9), 9}, {"fits at 8", static_cast<float>(w8), 8},
                 {"fits at neither", static_cast<float>(w8 - 1), 7}};
    const std::vector<std::string> texts{"AB", "ABCD"};
    for (const auto& c : cases) {
        const std::size_t n = make_box(c.width, 50);
        text_box_fit_font_size(tree, n, texts);
        auto fonts = tree.fonts->hold();
        EXPECT_EQ(fonts->style(*text_box_of(tree, n).style).point_size, c.points) << c.name;
    }

    const std::size_t button = new_button_node(tree);
    const std::size_t caption = make_box(static_cast<float>(w8), 50);
    std::get<ButtonPayload>(tree.node(button).kind).caption = caption;
    set_button_caption_fitted(tree, button, texts);
    EXPECT_EQ(text_box_text(tree, caption), "AB");
    EXPECT_EQ(text_box_of(tree, caption).paragraphs[0].colour, kCaptionColour);
    EXPECT_THROW(set_button_caption_fitted(tree, caption, texts), PanicUnwind);
}

TEST_F(TextBoxTest, NotATextBoxIsABrokenInvariant) {
    const std::size_t plain = tree.append(PlainControl{});
    try {
        text_box_add_paragraph(tree, plain, "x", 0);
        FAIL() << "no panic";
    } catch (const PanicUnwind& p) {
        EXPECT_NE(p.message.find(fmt::format("node {} is not a text box", plain)), std::string::npos) << p.message;
    }
}

TEST_F(TextBoxTest, MarkerFollowsThePointer) {
    ControlCfg line;
    line.rect = UiRect::from_xywh(0, 0, 10, 10);
    line.texture = "line.tga";
    tree.config[std::string(kHoverLineControl)] = line;
    const std::size_t n = make_box(100, 100, kTextLeft | kTextTop, 10, 20);
    text_box_of(tree, n).marker = MarkerState::on;
    add_text_box_hover_line(tree, n);
    const TextBox& box = text_box_of(tree, n);
    ASSERT_EQ(box.marker, MarkerState::on_with_node);
    const std::size_t marker = box.marker_node;
    EXPECT_EQ(tree.node(n).children, std::vector<std::size_t>{marker});
    EXPECT_FALSE(tree.node(marker).visible);
    EXPECT_EQ(tree.node(marker).layout_flags, SIZE_X | SIZE_Y);

    text_box_add_paragraph(tree, n, "A", 0);
    text_box_add_paragraph(tree, n, "B", 0);  // second paragraph at y 34..46
    text_box_pointer_event(tree, n, 50, 40, kInputPointerInside, true);
    EXPECT_EQ(box.hovered_paragraph, 1);
    EXPECT_EQ(box.selected_paragraph, -1);
    EXPECT_FALSE(tree.node(marker).visible);
    text_box_pointer_event(tree, n, 50, 40, kInputPointerInside | kInputReleased, true);
    EXPECT_EQ(box.selected_paragraph, 1);
    ASSERT_TRUE(tree.node(marker).visible);
    EXPECT_EQ(tree.node(marker).colour, kHoverLineColour);
    const UiRect& at = tree.node(marker).placed_rect;
    EXPECT_FLOAT_EQ(at.left, 10);
    EXPECT_FLOAT_EQ(at.width, 100);  // the box's width, not the paragraph's
    EXPECT_FLOAT_EQ(at.top, 34);
    EXPECT_FLOAT_EQ(at.height, 12);

    // Inactive: nothing moves.
    text_box_pointer_event(tree, n, 50, 21, kInputPointerInside | kInputReleased, false);
    EXPECT_EQ(box.selected_paragraph, 1);

    text_box_clear(tree, n);
    EXPECT_EQ(box.selected_paragraph, -1);
    EXPECT_FALSE(tree.node(marker).visible);
}

TEST_F(TextBoxTest, DrawingWordsAndColours) {
    const std::size_t n = make_box(100, 12, kTextLeft | kTextTop, 0, 0);
    text_box_add_paragraph(tree, n, "one", 0xFF000001);
    text_box_add_paragraph(tree, n, "two", 0xFF000002);
    UiDrawList list;
    push_text_box_words(tree, n, list);
    ASSERT_EQ(list.size(), 1u);  // only one line fits
    EXPECT_EQ(std::get<TextCmd>(list[0]).text, "one");
    EXPECT_EQ(std::get<TextCmd>(list[0]).colour, 0xFF000001u);

    TextBox& box = text_box_of(tree, n);
    box.scroll_line = 1;
    box.paragraphs[1].use_override_colour = true;
    box.paragraphs[1].override_colour = 0xFF0000AA;
    text_box_layout(tree, n);
    list.clear();
    push_text_box_words(tree, n, list);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(std::get<TextCmd>(list[0]).text, "two");
    EXPECT_EQ(std::get<TextCmd>(list[0]).colour, 0xFF0000AAu);
    box.highlight_on = true;
    box.highlight_paragraph = 1;
    list.clear();
    push_text_box_words(tree, n, list);
    EXPECT_EQ(std::get<TextCmd>(list[0]).colour, 0xFFFFFFFFu);
}

TEST_F(TextBoxTest, RewrapAllAfterTheStyleChanged) {
    const std::size_t n = make_box(30, 500);
    text_box_add_paragraph(tree, n, "ABCDEFGH", 0);
    text_box_add_single_line(tree, n, "ABCDEFGH");
    text_box_of(tree, n).scroll_line = 5;
    ASSERT_EQ(text_box_of(tree, n).total_lines, 3);
    {
        auto fonts = tree.fonts->hold();
        for (char c = 'A'; c <= 'H'; ++c) fonts->style(style).advances[static_cast<std::uint32_t>(c)] = 3;
    }
    text_box_rewrap_all(tree);
    const TextBox& box = text_box_of(tree, n);
    EXPECT_EQ(box.total_lines, 2);
    EXPECT_EQ(line_texts(n, 0), std::vector<std::string>{"ABCDEFGH"});
    EXPECT_EQ(box.paragraphs[1].lines[0].width, 24);
    EXPECT_EQ(box.scroll_line, 1);
}

TEST_F(TextBoxTest, AddControlConfiguresAndAttaches) {
    ControlCfg cfg;
    cfg.rect = UiRect::from_xywh(5, 6, 70, 20);
    tree.config["LABEL"] = cfg;
    const std::size_t root = tree.append(GroupControl{});
    const std::size_t n = add_text_box_left(tree, root, "LABEL", style);
    EXPECT_EQ(tree.node(root).children, std::vector<std::size_t>{n});
    EXPECT_EQ(tree.node(n).layout_flags, ALIGN_TOP);
    EXPECT_EQ(text_box_of(tree, n).alignment, kTextLeft);
    EXPECT_EQ(text_box_of(tree, n).space_width, 6);
    text_box_add_paragraph(tree, n, "Hi", 0);
    EXPECT_FLOAT_EQ(text_box_of(tree, n).paragraphs[0].lines[0].words[0].x, 5);
    // Placing the parent moves the words along.
    layout_children(tree, root, UiRect::from_xywh(100, 100, 200, 200));
    EXPECT_FLOAT_EQ(text_box_of(tree, n).paragraphs[0].lines[0].words[0].x, 105);
    EXPECT_FLOAT_EQ(text_box_of(tree, n).paragraphs[0].lines[0].words[0].y, 106);
}

}  // namespace textbox_test
}  // namespace vanto::ui
