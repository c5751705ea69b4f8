// The ranking window's geometry and drawing: the layout at the screen sizes
// the window is made for, the rows a point hits (the gap under a row and the
// scroll bar's lane hit none), and what the drawing shows of a state: ranks
// and medals by stored position, the class and school icons and their
// fallback boxes, the own row, the tooltip kept on the screen, club grades,
// the scroll bar's thumb and the footer's own rank.
#include <gtest/gtest.h>

#include <variant>

#include "data/game_text.hpp"
#include "ranking/ranking_draw.hpp"
#include "ranking/ranking_window.hpp"
#include "support/draw_lists.hpp"
#include "ui/font.hpp"

namespace vanto::ranking {
namespace ranking_window_test {

ui::FontSystem fonts_for_test() {
    ui::FontSystem f;
    ui::set_font_style(f, 3);
    return f;
}

const ui::TextCmd* text_of(const ui::UiDrawList& list, std::string_view text) {
    return test::find_shown_text(list, text);
}
std::vector<const ui::ImageCmd*> solid(const ui::UiDrawList& list, std::uint32_t colour) {
    std::vector<const ui::ImageCmd*> out;
    for (const ui::UiDrawCmd& c : list)
        if (const auto* i = std::get_if<ui::ImageCmd>(&c); i && i->name.empty() && i->colour == colour) out.push_back(i);
    return out;
}

TEST(RankingLayout, TheWindowAtItsScreenSizes) {
    const RankingLayout big = ranking_window_layout(1920, 1080, false);
    EXPECT_FLOAT_EQ(big.scale, 1.4f);
    EXPECT_FLOAT_EQ(big.window.width, 1019.2f);
    EXPECT_FLOAT_EQ(big.window.height, 646.8f);
    EXPECT_FLOAT_EQ(big.window.left, 450.0f);
    EXPECT_FLOAT_EQ(big.window.top, 216.0f);
    EXPECT_EQ(big.text_size, 13u);
    EXPECT_FLOAT_EQ(big.row_height, 46.2f);
    const RankingLayout small = ranking_window_layout(800, 600, false);
    EXPECT_FLOAT_EQ(small.scale, 1.0f);
    EXPECT_FLOAT_EQ(small.window.left, 36.0f);
    EXPECT_FLOAT_EQ(small.window.top, 69.0f);
    EXPECT_FLOAT_EQ(small.window.width, 728.0f);
    EXPECT_FLOAT_EQ(small.window.height, 462.0f);
    EXPECT_NEAR(ranking_window_layout(1280, 720, true).scale, 1.5584f, 1e-4f);
    // The nine tabs with gaps of 4 fill 718 units from x 5.
    EXPECT_NEAR(small.tabs[8].left - small.window.left, 646.7778f, 1e-3f);
    EXPECT_NEAR(small.tabs[8].right - small.window.left, 723.0f, 1e-3f);
    // A tiny screen keeps the least scale and a top edge on the screen.
    const RankingLayout tiny = ranking_window_layout(300, 200, false);
    EXPECT_FLOAT_EQ(tiny.scale, 0.6f);
    EXPECT_GE(tiny.window.top, 0.0f);
}

TEST(RankingLayout, RowsLeaveAGapAndTheScrollBarsLaneHitsNone) {
    const RankingLayout l = ranking_window_layout(800, 600, false);
    const float x = l.list.left + 100;
    EXPECT_EQ(ranking_row_at(l, 3, 0, x, l.list.top), std::optional<std::size_t>(0));
    EXPECT_EQ(ranking_row_at(l, 3, 0, x, l.list.top + 31), std::optional<std::size_t>(0));
    EXPECT_FALSE(ranking_row_at(l, 3, 0, x, l.list.top + 32).has_value()) << "the gap under row 0";
    EXPECT_EQ(ranking_row_at(l, 3, 0, x, l.list.top + 33), std::optional<std::size_t>(1));
    EXPECT_FALSE(ranking_row_at(l, 3, 0, x, l.list.top + 3 * 33 + 1).has_value()) << "past the last row";
    EXPECT_FALSE(ranking_row_at(l, 3, 0, l.list.right - 5, l.list.top + 5).has_value()) << "the lane";
    EXPECT_EQ(ranking_row_at(l, 3, 33, x, l.list.top + 5), std::optional<std::size_t>(1)) << "scrolled a row";
    EXPECT_EQ(ranking_hit(l, 3, 0, x, l.list.top + 32, false).target, RankingTarget::window);
    EXPECT_EQ(ranking_hit(l, 3, 0, 2, 2, false).target, RankingTarget::none);
    EXPECT_EQ(ranking_hit(l, 3, 0, 2, 2, true).target, RankingTarget::window);
    EXPECT_EQ(ranking_hit(l, 3, 0, l.close.left + 1, l.close.top + 1, false).target, RankingTarget::close);
    const RankingHit tab = ranking_hit(l, 3, 0, l.tabs[4].left + 1, l.tabs[4].top + 1, false);
    EXPECT_EQ(tab.target, RankingTarget::tab);
    EXPECT_EQ(tab.index, 4u);
    // Ten rows of 33 in a list of 330 cannot move.
    EXPECT_EQ(ranking_max_scroll(l, 10), 0.0f);
    EXPECT_FLOAT_EQ(ranking_max_scroll(l, 11), 33.0f);
}

class RankingDrawing : public ::testing::Test {
protected:
    ui::FontCell fonts{fonts_for_test()};
    data::GameTextTable table;
    RankingTexts texts;
    RankingIcons icons;
    RankingState s;
    RankingScratch scratch;
    ui::UiDrawList list;
    std::uint32_t own_character = 0, own_club = 0;
    bool touch = false;
    std::uint32_t w = 800, h = 600;

    void SetUp() override {
        table.entries["CLUB_GRADE"] = {"Fledgling", "Sworn", "Renowned"};
        texts = load_ranking_texts(&table);
        icons.classes[0] = true;  // br_m.png is in the client
        toggle_ranking_window(s);
        s.loading = false;
        s.cursor_x = s.cursor_y = -100;
    }
    RankingLayout layout() const { return ranking_window_layout(w, h, touch); }
    void put(std::uint64_t category, std::size_t position, RankingRow row) {
        auto& c = s.categories[category];
        if (c.size() <= position) c.resize(position + 1);
        c[position] = std::move(row);
    }
    static RankingPlayer player(std::uint32_t id, std::uint32_t flags = 0, std::uint16_t club = 0) {
        RankingPlayer p;
        p.character_id = id;
        p.name = p.label = "P" + std::to_string(id);
        p.class_flags = flags;
        p.club_id = club;
        if (club != 0) p.club_name = p.club_label = "Ember";
        return p;
    }
    void draw() {
        list.clear();
        const RankingLook look{fonts, texts, icons, nullptr, nullptr, own_character, own_club, touch, w, h};
        draw_ranking_window(list, s, look, scratch);
    }
    std::optional<std::string_view> tooltip_at(float x, float y) {
        s.cursor_x = x;
        s.cursor_y = y;
        const RankingLook look{fonts, texts, icons, nullptr, nullptr, own_character, own_club, touch, w, h};
        collect_ranking_rows(s.categories, s.category, scratch.rows);
        return ranking_tooltip(s, look, layout(), scratch.rows);
    }
};

TEST_F(RankingDrawing, RanksComeFromThePositionMedalsForTheFirstThree) {
    for (std::size_t p : {0u, 3u, 40u}) put(kKillCategory, p, player(10 + static_cast<std::uint32_t>(p)));
    draw();
    const auto medals = test::images_named(list, "@ranking-medals.png");
    ASSERT_EQ(medals.size(), 1u);
    EXPECT_FLOAT_EQ(medals[0]->uv[0].x, 0.0f);
    EXPECT_FLOAT_EQ(medals[0]->uv[1].x, 1.0f / 3.0f);
    const RankingLayout l = layout();
    ASSERT_NE(text_of(list, "4"), nullptr);
    EXPECT_EQ(text_of(list, "4")->colour, 0xFFFFD700u);
    // Rank 4 stands at list index 1.
    EXPECT_GT(text_of(list, "4")->y, l.list.top + l.row_height);
    EXPECT_LT(text_of(list, "4")->y, l.list.top + 2 * l.row_height);
    ASSERT_NE(text_of(list, "41"), nullptr);
    EXPECT_EQ(text_of(list, "41")->colour, 0xFFD8D8D8u);
    EXPECT_EQ(ranking_rank_colour(11), 0xFFFFFFE0u);
    EXPECT_EQ(ranking_rank_colour(30), 0xFF98FB98u);
    EXPECT_EQ(ranking_rank_colour(31), 0xFF87CEFAu);
}

TEST_F(RankingDrawing, ClassIconsAndTheirFallbackBoxes) {
    put(kKillCategory, 0, player(1, 0));          // class 0: br_m.png
    put(kKillCategory, 1, player(2, 0x100000));   // class 15: "TR"
    put(kKillCategory, 2, player(3, 0x2));        // class 1: sm_m.png missing, "SW"
    draw();
    EXPECT_EQ(test::images_named(list, "br_m.png").size(), 1u);
    EXPECT_EQ(test::images_named(list, "sm_m.png").size(), 0u);
    EXPECT_NE(text_of(list, "TR"), nullptr);
    EXPECT_NE(text_of(list, "SW"), nullptr);
    EXPECT_EQ(text_of(list, "TR")->colour, 0xFFD5B479u);
    // Every player has a school icon: Orvane's is missing, so its box shows.
    EXPECT_NE(text_of(list, "OV"), nullptr);
    // Classes 12 to 15 have no texture at all: their box shows even when every icon is known.
    icons.classes.fill(true);
    draw();
    EXPECT_NE(text_of(list, "TR"), nullptr);
    EXPECT_EQ(test::images_named(list, "sm_m.png").size(), 1u);
}

TEST_F(RankingDrawing, TheOwnRowIsGreenBorderedAndTheFooterNamesItsRank) {
    put(kRichCategory, 0, player(1));
    put(kRichCategory, 11, player(7));
    s.category = kRichCategory;
    own_character = 7;
    draw();
    EXPECT_EQ(solid(list, 0xE01C3020u).size(), 1u);
    EXPECT_EQ(solid(list, 0xFF6CD46Au).size(), 4u);
    ASSERT_NE(text_of(list, "P7"), nullptr);
    EXPECT_EQ(text_of(list, "P7")->colour, 0xFF98FB98u);
    EXPECT_NE(text_of(list, "Your rank: #12"), nullptr);
    own_character = 8;
    draw();
    EXPECT_NE(text_of(list, "You are not ranked."), nullptr);
}

TEST_F(RankingDrawing, GuildRowsTheGradeTheBadgeBoxAndTheFooterWithoutAClub) {
    s.category = kGuildCategory;
    RankingClub c;
    c.club_id = 0;
    c.name = c.label = "Nameless";
    c.grade = 3;
    c.alliance = 5;
    put(kGuildCategory, 0, c);
    c.club_id = 4;
    c.grade = 1;
    put(kGuildCategory, 1, c);
    own_club = 0;
    draw();
    EXPECT_NE(text_of(list, "3"), nullptr);
    EXPECT_NE(text_of(list, "Sworn"), nullptr);
    EXPECT_EQ(solid(list, 0xFF2A2E31u).size(), 2u) << "both badges as boxes, club 0 too";
    EXPECT_NE(text_of(list, "Your guild is not ranked."), nullptr);
    EXPECT_EQ(text_of(list, "5")->colour, 0xFFFFD700u);
    EXPECT_EQ(ranking_grade_text(texts, 3), "3");
    EXPECT_EQ(ranking_grade_text(texts, 2), "Renowned");
}

TEST_F(RankingDrawing, TooltipsNameTheIconsAndStayOnTheScreen) {
    put(kKillCategory, 0, player(1, 0x2, 5));
    put(kKillCategory, 1, player(2, 0x1, 0));
    const RankingLayout l = layout();
    const float y0 = l.list.top + 5, y1 = l.list.top + l.row_height + 5;
    const auto at = [&](float column, float y) { return tooltip_at(l.list.left + column * l.scale, y); };
    EXPECT_EQ(at(300, y0), std::optional<std::string_view>("SwordsMan [M]"));
    EXPECT_EQ(at(380, y0), std::optional<std::string_view>("Orvane"));
    EXPECT_EQ(at(430, y0), std::optional<std::string_view>("Ember"));
    EXPECT_FALSE(at(430, y1).has_value()) << "no club, no tooltip";
    EXPECT_FALSE(at(100, y0).has_value());
    // Near the right edge the box ends 4 pixels before it: a long club name
    // on a narrow screen.
    w = 400;
    RankingPlayer long_club = player(3, 0x1, 6);
    long_club.club_name = long_club.club_label = "Keepers of the Northern Hills";
    put(kKillCategory, 0, long_club);
    const RankingLayout n = layout();
    s.cursor_x = n.list.left + 430 * n.scale;
    s.cursor_y = n.list.top + 5;
    draw();
    ASSERT_NE(text_of(list, "Keepers of the Northern Hills"), nullptr);
    const auto boxes = solid(list, 0xF0101214u);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_LT(boxes[0]->corners[0].x, s.cursor_x + 14.0f);
    EXPECT_FLOAT_EQ(boxes[0]->corners[1].x, static_cast<float>(w) - 4.0f);
}

TEST_F(RankingDrawing, TheScrollBarShowsOnlyWhenTheRowsOverflow) {
    const RankingLayout l = layout();
    for (std::size_t p = 0; p < 10; ++p) put(kKillCategory, p, player(static_cast<std::uint32_t>(p + 1)));
    draw();
    EXPECT_TRUE(solid(list, 0x30FFFFFFu).empty());
    put(kKillCategory, 10, player(99));
    draw();
    ASSERT_EQ(solid(list, 0x30FFFFFFu).size(), 1u);
    const float lh = l.list.height;
    const float thumb = std::max(lh * lh / (lh + l.row_height), 24.0f);
    bool found = false;
    for (const ui::ImageCmd* i : solid(list, 0xFFD5B479u))
        found = found || std::abs((i->corners[2].y - i->corners[1].y) - thumb) < 1e-3f;
    EXPECT_TRUE(found);
}

TEST_F(RankingDrawing, TheEmptyListAndTheStatusLine) {
    struct Case {
        const char* what;
        bool loading, waiting, has_data;
        float clock, age;
        const char* list_text;
        const char* status;
    };
    const Case cases[] = {
        {"loading, one dot", true, false, false, 0.1f, 0, "Loading.", "Updating..."},
        {"loading, three dots", true, false, false, 0.7f, 0, "Loading...", "Updating..."},
        {"nothing yet", false, false, false, 9.0f, 0, "No ranking yet.", nullptr},
        {"waiting", false, true, true, 0, 0, "Please wait 1.5 sec(s).", "Please wait 1.5 sec(s)."},
        {"59 s old", false, false, true, 0, 59.0f, "No ranking yet.", "Updated just now"},
        {"75 s old", false, false, true, 0, 75.0f, "No ranking yet.", "Updated 1 min ago"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        s.loading = c.loading;
        s.waiting = c.waiting;
        s.wait_time = 2.5f;
        s.wait_elapsed = 1.0f;
        s.has_data = c.has_data;
        s.clock = c.clock;
        s.data_age = c.age;
        draw();
        EXPECT_NE(text_of(list, c.list_text), nullptr);
        for (const char* status : {"Updating...", "Updated just now", "Updated 1 min ago"})
            if (!c.status || std::string_view(status) != c.status) EXPECT_EQ(text_of(list, status), nullptr) << status;
        if (c.status) EXPECT_NE(text_of(list, c.status), nullptr);
    }
    s.open = false;
    draw();
    EXPECT_TRUE(list.empty());
}

}  // namespace ranking_window_test
}  // namespace vanto::ranking
