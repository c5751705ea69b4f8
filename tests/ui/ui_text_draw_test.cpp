// Placement rules of the text pushers, with a face whose characters are all
// 10 px wide at 9 pt (12 px line box and ascent from the face's metrics).
#include <gtest/gtest.h>

#include <cmath>

#include "ui/kept_paragraph.hpp"
#include "ui/ui_clock.hpp"
#include "ui/ui_text_draw.hpp"
#include "ui_draw_fixture.hpp"

namespace vanto::ui {
namespace text_draw_test {

using test::text_at;
using test::kDots;

struct Pos {
    float x, y;
    std::uint32_t colour;
    friend bool operator==(const Pos&, const Pos&) = default;
};
std::ostream& operator<<(std::ostream& os, const Pos& p) {
    return os << "(" << p.x << "," << p.y << " #" << std::hex << p.colour << std::dec << ")";
}
Pos pos_of(const UiDrawList& list, std::size_t i) {
    const auto& t = text_at(list, i);
    return {t.x, t.y, t.colour};
}


TEST(UiTextDraw, PointPlacement) {
    test::TenPxFonts f;
    UiDrawList list;
    push_text_at(list, f.cell, 9, 10.7f, -0.2f, 1, "A");
    push_text_at_rounded(list, f.cell, 9, 10.7f, -0.2f, 2, "A");
    push_text_from_str(list, f.cell, 9, 10.7f, -0.2f, 3, "A");
    push_text_at_styled(list, f.cell, 9, 10.7f, -0.2f, 4, "A");
    push_note_text(list, f.cell, 1.5f, 2.5f, "note");
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(pos_of(list, 0), (Pos{10, -1, 1}));
    EXPECT_EQ(pos_of(list, 1), (Pos{10, -1, 2}));
    EXPECT_EQ(pos_of(list, 2), (Pos{10.7f, -0.2f, 3}));
    EXPECT_EQ(pos_of(list, 3), (Pos{10.7f, -0.2f, 4}));
    EXPECT_EQ(pos_of(list, 4), (Pos{1.5f, 2.5f, kNoteTextColour}));
    EXPECT_EQ(f.point_size_of(text_at(list, 4).style), 8u);
    EXPECT_EQ(text_at(list, 0).style, f.style(9));
}

TEST(UiTextDraw, CentredAndShadowed) {
    test::TenPxFonts f;
    UiDrawList list;
    push_text_centered_x(list, f.cell, 9, 100.0f, 20.7f, 0xFFFFFFFF, "Hello");  // 50 px wide
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(pos_of(list, 0), (Pos{76, 21, kTextShadowColour}));
    EXPECT_EQ(pos_of(list, 1), (Pos{75, 20, 0xFFFFFFFF}));
    list.clear();
    push_text_centered_on(list, f.cell, f.style(9), 100.5f, 3.5f, 7, "Hel");
    EXPECT_EQ(pos_of(list, 0), (Pos{85.5f, 3.5f, 7}));
    list.clear();
    draw_shadowed_text(list, f.cell, 9, 0.5f, 0.5f, 35, 7, "Hello");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(pos_of(list, 0), (Pos{1, 1, kTextShadowColour}));
    EXPECT_EQ(text_at(list, 1).text, "He" + kDots);
}

TEST(UiTextDraw, LetterSpacing) {
    test::TenPxFonts f;
    UiDrawList list;
    push_text_per_char(list, f.cell, 5.5f, 2.2f, "ab", 9, 9, 1.5f);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(text_at(list, 0).text, "a");
    EXPECT_EQ(pos_of(list, 0), (Pos{5, 2, 9}));
    EXPECT_EQ(pos_of(list, 1), (Pos{16.5f, 2, 9}));
}

TEST(UiTextDraw, RectanglesShortenTheirText) {
    test::TenPxFonts f;
    const UiRect narrow = UiRect::from_xywh(0, 0, 0.5f, 20);
    using Pusher = void (*)(UiDrawList&, FontCell&, std::uint32_t, const UiRect&, std::uint32_t, std::string_view);
    const Pusher shortening[] = {push_text_vcentered, push_text_vcentered_pair, push_text_centered_in_rect,
                                 push_text_in_rect, push_text_right_in_rect};
    for (Pusher p : shortening) {
        UiDrawList list;
        p(list, f.cell, 9, narrow, 1, "Hello");
        p(list, f.cell, 9, narrow, 1, "");
        EXPECT_EQ(text_at(list, 0).text, kDots);
        EXPECT_EQ(text_at(list, 1).text, "");
    }
    UiDrawList list;
    push_text_centered_full(list, f.cell, 9, narrow, 1, "Hello");
    EXPECT_EQ(text_at(list, 0).text, "Hello");

    // Placement in a 100 x 30 rectangle at (10, 20): "Hi" is 20 x 13.
    const std::size_t s9 = f.style(9);
    auto line_height = [&] {
        auto held = f.cell.hold();
        return static_cast<float>(held->style(s9).line_height);
    }();
    const UiRect r = UiRect::from_xywh(10, 20, 100, 30);
    const float vy = std::floor(20 + (30 - line_height) / 2);
    list.clear();
    push_text_aligned(list, f.cell, 9, r, 1, "Hi", true);
    push_text_aligned(list, f.cell, 9, r, 1, "Hi", false);
    push_text_right_in_rect(list, f.cell, 9, r, 1, "Hi");
    push_text_vcentered_at(list, f.cell, 9, r, 1, "Hi", true);
    push_text_top_left(list, f.cell, r, "Hi", 9, 1);
    EXPECT_EQ(pos_of(list, 0), (Pos{50, vy, 1}));
    EXPECT_EQ(pos_of(list, 1), (Pos{10, vy, 1}));
    EXPECT_EQ(pos_of(list, 2), (Pos{90, vy, 1}));
    EXPECT_EQ(pos_of(list, 3), (Pos{90, vy, 1}));
    EXPECT_EQ(pos_of(list, 4), (Pos{10, 20, 1}));
}

TEST(UiTextDraw, ShrinkToFitStopsAtEightPoints) {
    test::TenPxFonts f;
    // "Hello" is 80 px at 14 pt, 70 at 13, 65 at 12 and 11, 55 at 10, 50 at 9, 45 at 8.
    struct Case {
        std::uint32_t start;
        float width;
        std::uint32_t final_size;
    } cases[] = {{14, 74, 13}, {14, 84, 14}, {14, 20, 8}, {8, 10, 8}, {9, 54, 9}, {9, 53, 8}, {10, 53, 8}};
    for (const auto& c : cases) {
        UiDrawList list;
        push_text_shrink_to_fit(list, f.cell, c.start, UiRect::from_xywh(0, 0, c.width, 40), "Hello", 0xFF00FF00);
        ASSERT_EQ(list.size(), 6u);
        EXPECT_EQ(f.point_size_of(text_at(list, 5).style), c.final_size) << c.start << " " << c.width;
    }
    UiDrawList list;
    push_text_shrink_to_fit(list, f.cell, 9, UiRect::from_xywh(0, 0, 60, 40), "Hello", 0xFF00FF00);
    const auto& main = text_at(list, 5);
    const float X = main.x, Y = main.y;
    EXPECT_EQ(X, 5);
    const Pos want[] = {{X - 1, Y, kShrinkOutlineColour}, {X + 1, Y, kShrinkOutlineColour}, {X, Y - 1, kShrinkOutlineColour},
                        {X, Y + 1, kShrinkOutlineColour}, {X + 1, Y + 1, kShrinkOutlineColour}, {X, Y, 0xFF00FF00}};
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(pos_of(list, i), want[i]) << i;
}

TEST(UiTextDraw, RunsAndParagraphs) {
    test::TenPxFonts f;
    UiDrawList list;
    // The first run is wider than the line: it alone is drawn, shortened.
    push_text_runs(list, f.cell, 9, UiRect::from_xywh(0, 0, 35, 20), RichLine{{"Hello", 1}, {"World", 2}});
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(text_at(list, 0).text, "He" + kDots);
    list.clear();
    push_text_runs(list, f.cell, 9, UiRect::from_xywh(3.5f, 0, 100, 20), RichLine{{"ab", 1}, {"cd", 2}});
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(text_at(list, 1).x, 23);
    EXPECT_EQ(text_at(list, 1).colour, 2u);

    // Height 50 with lines of 20: two lines; the third would end at 60 > 50 + 7.
    list.clear();
    const RichText three = {{{"a", 1}}, {{"b", 1}}, {{"c", 1}}};
    push_rich_paragraph(list, f.cell, 9, UiRect::from_xywh(0, 100, 80, 50), 20, three);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(text_at(list, 0).text, "a");
    EXPECT_EQ(text_at(list, 1).text, "b");
    EXPECT_EQ(text_at(list, 1).y - text_at(list, 0).y, 20);
}

// A kept paragraph's runs that fit are referred to from the list, long ones
// included (no copy, no heap call); a run that must be shortened is a new
// text and copied; the plain form copies every run.
TEST(UiTextDraw, KeptParagraphsReferToTheirLines) {
    test::TenPxFonts f;
    const std::string long_run(70, 'x');  // past a command's in-place bytes, 700 px wide
    const RichText lines = {{{long_run, 1}}, {{std::string(100, 'y'), 2}}};
    const UiRect box = UiRect::from_xywh(0, 0, 800, 40);
    UiDrawList kept;
    push_kept_wrapped_paragraph(kept, f.cell, 9, box, 20, lines);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(text_at(kept, 0).text, long_run);
    EXPECT_EQ(text_at(kept, 0).text.data(), lines[0][0].text.data());
    EXPECT_TRUE(text_at(kept, 1).text.ends_with(kDots));
    EXPECT_LT(text_at(kept, 1).text.size(), 100u);
    EXPECT_NE(text_at(kept, 1).text.data(), lines[1][0].text.data());
    UiDrawList copied;
    push_wrapped_paragraph(copied, f.cell, 9, box, 20, lines);
    ASSERT_EQ(copied.size(), 2u);
    EXPECT_EQ(text_at(copied, 0).text, long_run);
    EXPECT_NE(text_at(copied, 0).text.data(), lines[0][0].text.data());
    // Placed the same either way.
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(pos_of(kept, i), pos_of(copied, i));
        EXPECT_EQ(text_at(kept, i).text, text_at(copied, i).text);
    }
}

TEST(UiTextDraw, MarqueeScrollsOnlyWhenTooWide) {
    test::TenPxFonts f;
    const std::size_t s = f.style(9);
    UiDrawList list;
    push_marquee_text(list, f.cell, s, UiRect::from_xywh(0, 0, 58, 20), 1, "Hello", 0.0f);  // exactly w - 8
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(text_at(list, 0).text, "Hello");
    EXPECT_EQ(text_at(list, 0).x, 4);
    list.clear();
    platform::Clock clock;
    clock.set({});
    AnimationTime marquee;
    push_marquee_text(list, f.cell, s, UiRect::from_xywh(0, 0, 57, 20), 1, "Hello",
                      marquee.seconds(clock.now()));  // one pixel wider
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(text_at(list, 0).text, mark_untranslated("Hell"));
    EXPECT_EQ(text_at(list, 0).x, 4);

    list.clear();
    push_marquee_game_text(list, f.cell, UiRect::from_xywh(0, 0, 15.9f, 20), "Hello", 9, 1, 0.0f);
    EXPECT_TRUE(list.empty());
    push_marquee_game_text(list, f.cell, UiRect::from_xywh(0, 0, 16, 20), "Hello", 9, 1, 0.0f);
    EXPECT_EQ(list.size(), 1u);
}

TEST(UiTextDraw, ScrollerCycle) {
    test::TenPxFonts f;
    const std::size_t s = f.style(9);
    // "Hello" + six spaces: a cycle of 110 px, 110 / 38 + 1.4 seconds.
    const float period = 110.0f / kMarqueeSpeed + kMarqueePause;
    struct Case {
        float time;
        std::string piece;
        float x;
    } cases[] = {
        {0.0f, "Hell", 100},
        {1.4f, "Hell", 100},
        {1.4f + 10.0f / 38.0f, "ello", 100},
        {1.4f + 15.0f / 38.0f, "ello ", 95},        // 'e' half gone: starts left of x
        {period + 0.5f, "Hell", 100},               // the cycle restarted
    };
    for (const auto& c : cases) {
        UiDrawList list;
        draw_text_in_box(list, f.cell, s, 100, 7.5f, 45, 1, "Hello", c.time);
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(text_at(list, 0).text, mark_untranslated(c.piece)) << c.time;
        EXPECT_FLOAT_EQ(text_at(list, 0).x, c.x) << c.time;
        EXPECT_EQ(text_at(list, 0).y, 7);
    }
    // Translated first: the scroller moves the translation.
    test::ScopedTranslations tr{{"Hello", "Salut"}};
    UiDrawList list;
    draw_text_in_box(list, f.cell, s, 0, 0, 45, 1, "Hello", 0);
    EXPECT_EQ(text_at(list, 0).text, mark_untranslated("Salu"));
}

}  // namespace text_draw_test
}  // namespace vanto::ui
