// The ranking popups' layouts from an empty interface configuration, the
// school filter, and what the TOP 10 and Capture the Flag result popups draw
// from the records.
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "battle/battle_popups.hpp"
#include "data/game_text.hpp"
#include "support/draw_lists.hpp"
#include "ui/font.hpp"

namespace vanto::battle {
namespace battle_popups_test {

constexpr std::uint32_t kOwn = 0x00012345;

ui::FontSystem popup_fonts() {
    ui::FontSystem f;
    ui::set_font_style(f, 3);
    return f;
}

BattleRankRow row(std::uint32_t id, std::uint16_t rank, std::uint16_t school = 0, std::string_view name = "Row") {
    BattleRankRow r;
    r.character_id = id;
    r.rank = rank;
    r.school_rank = rank;
    r.school = school;
    for (std::size_t i = 0; i < name.size(); ++i) r.name.bytes[i] = name[i];
    r.name.size = static_cast<std::uint8_t>(name.size());
    return r;
}

std::string_view plain(std::string_view t) {
    if (t.starts_with(ui::kUntranslatedMark)) t.remove_prefix(ui::kUntranslatedMark.size());
    return t;
}
const ui::TextCmd* text_of(const ui::UiDrawList& list, std::string_view text) {
    for (const ui::UiDrawCmd& c : list)
        if (const auto* t = std::get_if<ui::TextCmd>(&c); t && plain(t->text) == text) return t;
    return nullptr;
}
std::size_t count_text(const ui::UiDrawList& list, std::string_view text) {
    std::size_t n = 0;
    for (const ui::UiDrawCmd& c : list)
        if (const auto* t = std::get_if<ui::TextCmd>(&c); t && plain(t->text) == text) ++n;
    return n;
}
std::size_t solid_quads(const ui::UiDrawList& list, std::uint32_t colour) {
    std::size_t n = 0;
    for (const ui::UiDrawCmd& c : list)
        if (const auto* i = std::get_if<ui::ImageCmd>(&c); i && i->name.empty() && i->colour == colour) ++n;
    return n;
}

class Popups : public ::testing::Test {
protected:
    BattleState battle;
    ui::UiConfig config;
    data::GameTextTable texts;
    ui::FontCell fonts{popup_fonts()};
    PopupUi ui{config, texts, fonts};
    bool touch = false;
    std::uint32_t w = 1280, h = 720;

    PopupView view() { return PopupView{battle, ui, touch, w, h, kOwn, WindowAnchor{ui::xywh(300, 100, 530, 450), 1, 9}, nullptr}; }
    // An image control with a texture of its own.
    void picture(std::string_view id) {
        ui::ControlCfg c;
        c.texture = std::string(id) + ".png";
        c.rect = ui::xywh(0, 0, 30, 30);
        c.texture_rect = ui::ltrb(0, 0, 1, 1);
        config.emplace(std::string(id), c);
    }
};

TEST_F(Popups, LayoutsFromAnEmptyConfiguration) {
    const WindowAnchor window{ui::xywh(300, 100, 530, 450), 1, 9};
    const Top10Layout sw = top10_popup_layout(kTop10SchoolWars, ui, false, window, 1920, 1080);
    const Top10Layout ctf = top10_popup_layout(kTop10CaptureFlag, ui, false, window, 1920, 1080);
    EXPECT_FLOAT_EQ(sw.close.left - sw.popup.left, 176);
    EXPECT_FLOAT_EQ(ctf.close.left - ctf.popup.left, 267);
    EXPECT_FLOAT_EQ(ctf.popup.width, 360);
    EXPECT_EQ(sw.heading_count, 4u);
    EXPECT_EQ(ctf.heading_count, 6u);
    EXPECT_EQ(ctf.headings[1].text, "Result");
    EXPECT_FLOAT_EQ(sw.rows[9].top - sw.popup.top, 47 + 31 * 9);

    const TopRankingLayout top = top_ranking_popup_layout(config, 1920, 1080, false);
    EXPECT_FLOAT_EQ(top.scale, 1.4f);
    EXPECT_EQ(top.font_size, 10u);
    EXPECT_FLOAT_EQ(top.popup.left, std::round((1920 - 730 * 1.4f) / 2));
    EXPECT_FLOAT_EQ(top.slots[0].top, top.list.top + 26 * 1.4f);
    EXPECT_FLOAT_EQ(top.columns[10].x, 654 * 1.4f);
    EXPECT_FLOAT_EQ(top.tabs[3].left - top.popup.left, 320 * 1.4f);
    const TopRankingLayout small = top_ranking_popup_layout(config, 1024, 768, false);
    EXPECT_FLOAT_EQ(small.scale, std::min(768 / 620.0f, 1024 / 740.0f));
    EXPECT_EQ(small.font_size, 9u);
    const TopRankingLayout touch_top = top_ranking_popup_layout(config, 1280, 720, true);
    EXPECT_FLOAT_EQ(touch_top.scale, (720 - 12) / 448.0f);
    EXPECT_EQ(touch_top.font_size, 10u);

    // The Zurodiv Wars TOP 10 beside the window: right of it when it fits, else left of it, never off screen.
    struct Case {
        float window_left, window_width;
        float want_left;
    };
    for (const Case& c : {Case{1000, 530, 1530}, Case{1290, 530, 1290 - 269}, Case{200, 1620, 0}}) {
        SCOPED_TRACE(c.window_left);
        const WindowAnchor a{ui::xywh(c.window_left, 50, c.window_width, 450), 1, 9};
        const ZurodivTop10Layout z = zurodiv_top10_layout(false, config, a, 1920, 1080);
        EXPECT_FLOAT_EQ(z.popup.left, c.want_left);
        EXPECT_FLOAT_EQ(z.popup.top, 50);
        EXPECT_FLOAT_EQ(z.close.left - z.popup.left, 156);
    }
    // Touch: centred, scaled to the screen.
    const ZurodivTop10Layout zt = zurodiv_top10_layout(true, config, window, 1280, 720);
    EXPECT_FLOAT_EQ(zt.scale, (720 - 16) / 407.0f);
    EXPECT_FLOAT_EQ(zt.popup.left, std::round((1280 - 269 * zt.scale) / 2));
    EXPECT_EQ(zt.font_size, 11u);
}

TEST_F(Popups, AControlMovesItsRectangle) {
    ui::ControlCfg close;
    close.rect = ui::xywh(10, 20, 50, 10);
    config.emplace("CTF_RESULT_BUTTON_CLOSE", close);
    const TopRankingLayout l = top_ranking_popup_layout(config, 1920, 1080, false);
    EXPECT_FLOAT_EQ(l.close.left, l.popup.left + 14);
    EXPECT_FLOAT_EQ(l.close.height, 14);
}

TEST_F(Popups, SchoolTabsSelectRowsInListOrder) {
    const std::vector<BattleRankRow> rows{row(1, 1, 0), row(2, 2, 1), row(3, 3, 1), row(4, 4, 2)};
    struct Case {
        std::uint64_t tab;
        std::vector<std::uint32_t> ids;
    };
    for (const Case& c : {Case{0, {1, 2, 3, 4}}, Case{1, {1}}, Case{2, {2, 3}}, Case{3, {4}}, Case{4, {}}}) {
        std::vector<const BattleRankRow*> out{&rows[0]};
        select_rank_rows(rows, c.tab, out);
        std::vector<std::uint32_t> ids;
        for (const BattleRankRow* r : out) ids.push_back(r->character_id);
        EXPECT_EQ(ids, c.ids) << c.tab;
    }
}

TEST_F(Popups, ZurodivTop10ShowsNoneOrItsRowsWithoutGaps) {
    battle.window.open = 1;
    battle.window.zurodiv_top_open = 1;
    battle.zurodiv.result_rows.rows = {row(0xFFFFFFFF, 1), row(9, 0)};
    ui::UiDrawList list;
    draw_window_top10_popup(list, view());
    const ui::TextCmd* none = text_of(list, "None");
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->colour, 0xFFC0C0C0u);

    // Empty rows are skipped: the next row takes the first place; the own name shows in blue.
    battle.zurodiv.result_rows.rows = {row(0xFFFFFFFF, 1, 0, "Gone"), row(7, 0, 0, "Zero"), row(8, 2, 1, "Kira"),
                                       row(kOwn, 3, 2, "Me")};
    list.clear();
    draw_window_top10_popup(list, view());
    EXPECT_EQ(text_of(list, "None"), nullptr);
    EXPECT_EQ(text_of(list, "Gone"), nullptr);
    EXPECT_EQ(text_of(list, "Zero"), nullptr);
    const ZurodivTop10Layout l = zurodiv_top10_layout(false, config, view().window, w, h);
    const ui::TextCmd* kira = text_of(list, "Kira");
    ASSERT_NE(kira, nullptr);
    EXPECT_GE(kira->y, l.rows[0].top);
    EXPECT_LT(kira->y, l.rows[0].bottom);
    ASSERT_NE(text_of(list, "Me"), nullptr);
    EXPECT_EQ(text_of(list, "Me")->colour, kOwnRowColour);
    EXPECT_EQ(text_of(list, "Kira")->colour, 0xFFFFFFFFu);
    // The school boxes fall back to the school colours.
    EXPECT_EQ(solid_quads(list, 0xFFFF6B5A), 1u);
    EXPECT_EQ(solid_quads(list, 0xFF6BE07A), 1u);
}

TEST_F(Popups, SchoolWarsTop10WithNoRowsIsAnEmptyList) {
    battle.window.open = 1;
    battle.window.tab = 1;
    battle.schoolwars.schoolwars_top_open = 1;
    ui::UiDrawList list;
    draw_window_top10_popup(list, view());
    EXPECT_EQ(text_of(list, "None"), nullptr);
    EXPECT_NE(text_of(list, "TOP 10"), nullptr);
    EXPECT_NE(text_of(list, "Close"), nullptr);
    // The tab decides: on the Capture the Flag tab nothing of it shows.
    battle.window.tab = 2;
    list.clear();
    draw_window_top10_popup(list, view());
    EXPECT_TRUE(list.empty());
}

TEST_F(Popups, CaptureTheFlagTop10WinAndLoseCells) {
    battle.window.open = 1;
    battle.window.tab = 2;
    battle.ctf.ctf_top_open = 1;
    BattleRankRow red = row(5, 1, 0, "Reda");
    red.team = kRedTeam;
    BattleRankRow blue = row(6, 2, 1, "Blua");
    blue.team = kBlueTeam;
    blue.class_index = 20;
    battle.ctf.result_rows.rows = {red, blue};
    picture("CAPTURE_THE_FLAG_RESULT_RANKSLOT_IMAGE_WIN");
    picture("CTF_RESULT_RANKSLOT_IMAGE_BRAWLER_MALE");

    struct Case {
        std::uint16_t winner;
        std::size_t win_images, lose_texts;
    };
    for (const Case& c : {Case{0, 1, 1}, Case{1, 1, 1}, Case{2, 0, 0}}) {
        SCOPED_TRACE(c.winner);
        battle.ctf.winner = c.winner;
        ui::UiDrawList list;
        draw_window_top10_popup(list, view());
        EXPECT_EQ(test::images_named(list, "CAPTURE_THE_FLAG_RESULT_RANKSLOT_IMAGE_WIN.png").size(), c.win_images);
        EXPECT_EQ(count_text(list, "LOSE"), c.lose_texts);
        if (c.lose_texts) EXPECT_EQ(text_of(list, "LOSE")->colour, 0xFFFF0000u);
        EXPECT_EQ(count_text(list, "WIN"), 0u);
        // The red row's class picture (class 0) falls back to the ranking's; class 20 draws none.
        EXPECT_EQ(test::images_named(list, "CTF_RESULT_RANKSLOT_IMAGE_BRAWLER_MALE.png").size(), 1u);
        // The team cells as boxes in the team colours.
        EXPECT_EQ(solid_quads(list, 0xFFD83A3A), 1u);
        EXPECT_EQ(solid_quads(list, 0xFF3A78D8), 1u);
    }
}

TEST_F(Popups, CaptureTheFlagResultTable) {
    battle.ctf.ranking_open = 1;
    for (std::uint16_t i = 0; i < 20; ++i) {
        BattleRankRow r = row(i == 3 ? kOwn : 100 + i, i + 1, 0, i == 19 ? "Last" : (i == 15 ? "Sixteenth" : "Row"));
        r.team = i % 2 == 0 ? kRedTeam : 7;
        battle.ctf.ranking_rows.rows.push_back(r);
    }
    const CtfResultLayout l = ctf_result_layout(1280, 720, false);
    EXPECT_FLOAT_EQ(l.popup.left, 360);
    EXPECT_FLOAT_EQ(l.popup.top, 150);
    EXPECT_FLOAT_EQ(l.popup.width, 560);
    EXPECT_FLOAT_EQ(l.popup.height, 420);
    EXPECT_FLOAT_EQ(l.close.width, 30);
    EXPECT_FLOAT_EQ(ctf_result_layout(1280, 720, true).close.width, 40);
    EXPECT_EQ(l.rows_shown, 16u);

    struct Case {
        std::uint16_t winner;
        std::string_view line;
    };
    for (const Case& c : {Case{0, "Red Team wins"}, Case{1, "Blue Team wins"}, Case{2, "Draw"}}) {
        battle.ctf.winner = c.winner;
        ui::UiDrawList list;
        draw_result_popups(list, view());
        ASSERT_NE(text_of(list, c.line), nullptr) << c.line;
        EXPECT_EQ(text_of(list, c.line)->colour, 0xFFECB04Au);
        EXPECT_NE(text_of(list, "Capture the Flag - Result"), nullptr);
        EXPECT_NE(text_of(list, "Close"), nullptr);  // outside the battle
        EXPECT_NE(text_of(list, "Sixteenth"), nullptr);
        EXPECT_EQ(text_of(list, "Last"), nullptr);
        EXPECT_EQ(count_text(list, "Red"), 8u);
        EXPECT_EQ(count_text(list, "Blue"), 8u);
        EXPECT_EQ(text_of(list, "Red")->colour, 0xFFD8443Au);
        EXPECT_EQ(text_of(list, "Blue")->colour, 0xFF3A8CE0u);
        EXPECT_EQ(solid_quads(list, 0x40ECB04A), 1u);
    }
    battle.flags.ctf_in_battle = 1;
    ui::UiDrawList list;
    draw_result_popups(list, view());
    EXPECT_NE(text_of(list, "Leave Battlefield"), nullptr);
    // Only the value 1 draws.
    battle.ctf.ranking_open = 2;
    list.clear();
    draw_ctf_result_popup(list, view());
    EXPECT_TRUE(list.empty());
}

TEST_F(Popups, TopRankingRowPainter) {
    const TopRankingLayout l = top_ranking_popup_layout(config, 1280, 720, false);
    picture("CTF_RESULT_RANKSLOT_IMAGE_SWORDMAN_MALE");
    BattleRankRow own = row(kOwn, 4, 1, "Me");
    own.class_index = 1;
    own.damage = 12345;
    own.contribution = 77;
    BattleRankRow other = row(9, 5, 0, "Them");
    other.class_index = 20;
    ui::UiDrawList list;
    draw_top_ranking_row(list, ui, 100, 31, own, 2, l, kOwn);
    draw_top_ranking_row(list, ui, 131, 31, other, 5, l, kOwn);
    EXPECT_EQ(text_of(list, "Me")->colour, kOwnRowColour);
    EXPECT_EQ(text_of(list, "12345")->colour, kOwnRowColour);
    EXPECT_EQ(text_of(list, "Them")->colour, 0xFFFFFFFFu);
    EXPECT_NE(text_of(list, "2"), nullptr);  // the rank given, not the row's
    EXPECT_NE(text_of(list, "77"), nullptr);
    EXPECT_EQ(test::images_named(list, "CTF_RESULT_RANKSLOT_IMAGE_SWORDMAN_MALE.png").size(), 1u);
    std::size_t images = 0;
    for (const ui::UiDrawCmd& c : list)
        if (const auto* i = std::get_if<ui::ImageCmd>(&c); i && !i->name.empty()) ++images;
    EXPECT_EQ(images, 1u);  // class 20 has no picture
}

// A scroll past the end (a list that shrank under it) shows the last page
// and is left as it is; the own row is the first of all rows whatever the tab.
TEST_F(Popups, TopRankingScrollPastTheEndShowsTheLastPage) {
    battle.flags.top_ranking_open = 1;
    for (std::uint16_t i = 0; i < 14; ++i) {
        const std::string name = "R" + std::to_string(i + 1);
        battle.zurodiv.top_ranking_rows.rows.push_back(row(i == 12 ? kOwn : 100 + i, i + 1, i % 2, name));
    }
    battle.window.top_ranking_scroll = 99;
    ui::UiDrawList list;
    draw_result_popups(list, view());
    EXPECT_EQ(battle.window.top_ranking_scroll, 99u);
    EXPECT_EQ(text_of(list, "R4"), nullptr);
    EXPECT_NE(text_of(list, "R5"), nullptr);
    EXPECT_NE(text_of(list, "R14"), nullptr);
    EXPECT_EQ(count_text(list, "R13"), 2u);  // its slot and the own-row slot

    // School tab 1 (school 0): seven rows fit, the own row (school 0) stays pinned.
    battle.window.top_ranking_tab = 1;
    battle.window.top_ranking_scroll = 0;
    list.clear();
    draw_result_popups(list, view());
    EXPECT_EQ(text_of(list, "R2"), nullptr);
    EXPECT_NE(text_of(list, "R1"), nullptr);
    EXPECT_EQ(count_text(list, "R13"), 2u);
    // Tab 2 (school 1) has no own row of its own; the pinned one still shows.
    battle.window.top_ranking_tab = 2;
    list.clear();
    draw_result_popups(list, view());
    EXPECT_EQ(text_of(list, "R1"), nullptr);
    EXPECT_EQ(count_text(list, "R13"), 1u);
    EXPECT_EQ(text_of(list, "R13")->colour, kOwnRowColour);
}

}  // namespace battle_popups_test
}  // namespace vanto::battle
