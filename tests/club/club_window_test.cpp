// The club window's pieces that need no screen: its layouts, the button list
// the viewer's powers give, the list rows and the date and record texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "club/club_actions.hpp"
#include "club/club_buttons.hpp"
#include "club/club_layout.hpp"
#include "club/club_rows.hpp"
#include "club/club_state.hpp"
#include "data/game_text.hpp"
#include "ui/edit_state.hpp"
#include "worldmap/world_map_state.hpp"

namespace vanto::club {
namespace club_window_test {

constexpr std::uint32_t kWinOwn = 7;
constexpr std::uint32_t kWinTova = 8;

ClubLayoutInput pointer_input(bool four_tabs = false) { return ClubLayoutInput{false, four_tabs, false, {}}; }

// -- Layout -----------------------------------------------------------------------

TEST(ClubLayout, PointerWindowScalesWithTheScreenHeightWithinItsBounds) {
    struct Case {
        std::uint32_t h;
        float width, height;
        std::uint32_t text_size;
    };
    for (const Case& c : {Case{480, 289.0f, 411.0f, 9}, Case{620, 289.0f, 411.0f, 9}, Case{992, 462.4f, 657.6f, 10},
                          Case{1440, 462.4f, 657.6f, 10}}) {
        SCOPED_TRACE(c.h);
        const ClubWindowLayout l = club_window_layout(pointer_input(), 1920, c.h);
        EXPECT_NEAR(l.window.width, c.width, 1e-3);
        EXPECT_NEAR(l.window.height, c.height, 1e-3);
        EXPECT_EQ(l.text_size, c.text_size);
        EXPECT_FALSE(l.touch);
    }
}

TEST(ClubLayout, ADraggedWindowStaysOnTheScreen) {
    ClubLayoutInput in = pointer_input();
    in.window_moved = true;
    in.window_pos = {true, 5000.0f, -40.0f};
    ClubWindowLayout l = club_window_layout(in, 1024, 600);
    EXPECT_FLOAT_EQ(l.window.right, 1024.0f);
    EXPECT_FLOAT_EQ(l.window.top, 0.0f);
    // Narrower than the window: it sits at the left edge.
    l = club_window_layout(in, 200, 600);
    EXPECT_FLOAT_EQ(l.window.left, 0.0f);
    // A place that is not a number is the corner.
    in.window_pos = {true, std::numeric_limits<float>::quiet_NaN(), 12.7f};
    l = club_window_layout(in, 1024, 600);
    EXPECT_FLOAT_EQ(l.window.left, 0.0f);
    EXPECT_FLOAT_EQ(l.window.top, 12.0f);
}

TEST(ClubLayout, TabsFollowTheClubBattleSwitch) {
    ClubWindowLayout l = club_window_layout(pointer_input(false), 1024, 620);
    const float x0 = l.window.left;
    for (std::size_t i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(l.tabs[i].width, 90.0f);
    EXPECT_FLOAT_EQ(l.tabs[0].left - x0, 5.0f);
    EXPECT_FLOAT_EQ(l.tabs[1].left - x0, 100.0f);
    EXPECT_FLOAT_EQ(l.tabs[2].left - x0, 195.0f);
    EXPECT_FLOAT_EQ(l.tabs[3].width, 0.0f);
    EXPECT_FLOAT_EQ(l.tabs[3].height, 0.0f);
    l = club_window_layout(pointer_input(true), 1024, 620);
    const float lefts[4] = {5, 76, 147, 218};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(l.tabs[i].width, 66.0f);
        EXPECT_FLOAT_EQ(l.tabs[i].left - l.window.left, lefts[i]);
    }
}

TEST(ClubLayout, TouchPanelAndColumns) {
    struct Case {
        std::uint32_t w, h;
        float pw, ph, left_column, row;
        std::uint32_t text_size;
    };
    for (const Case& c : {Case{1920, 1080, 1100, 640, 420, 30, 12}, Case{800, 480, 784, 468, 313.6f, 30, 11}}) {
        SCOPED_TRACE(c.w);
        const ClubWindowLayout l = club_window_layout(ClubLayoutInput{true, false, false, {}}, c.w, c.h);
        EXPECT_FLOAT_EQ(l.window.width, c.pw);
        EXPECT_FLOAT_EQ(l.window.height, c.ph);
        // The left column ends where the tabs begin.
        EXPECT_NEAR(l.tabs[0].left - l.info_label[0].left, c.left_column, 1e-3);
        EXPECT_FLOAT_EQ(l.info_label[0].height, c.row);
        EXPECT_FLOAT_EQ(l.info_label[1].top - l.info_label[0].top, c.row);
        EXPECT_EQ(l.text_size, c.text_size);
        EXPECT_FLOAT_EQ(l.row_height, 36.0f);
        EXPECT_TRUE(l.touch);
    }
}

TEST(ClubLayout, PowersTogglesFillRowByRow) {
    const PowersDialogLayout l = powers_dialog_layout(1024, 768, false);
    EXPECT_FLOAT_EQ(l.toggles[0].top, l.toggles[1].top);
    EXPECT_LT(l.toggles[0].left, l.toggles[1].left);
    EXPECT_FLOAT_EQ(l.toggles[4].top, l.toggles[5].top);
    EXPECT_GT(l.toggles[4].top, l.toggles[2].top);
    EXPECT_FLOAT_EQ(l.toggles[0].left, l.toggles[4].left);
    EXPECT_LE(l.toggles[5].bottom, l.modal.left_button.top);
}

// -- Buttons ----------------------------------------------------------------------

ClubState club_with_members(std::uint32_t own_powers, bool own_master) {
    ClubState club;
    club.info.club_id = 5;
    club.info.master_id = own_master ? kWinOwn : 99;
    insert_club_member(club.info, kWinOwn, "Ann", own_powers);
    insert_club_member(club.info, kWinTova, "Tova", 0);
    return club;
}

std::vector<ClubButton> button_values(const ClubState& club, bool touch = false) {
    const ClubWindowLayout l = club_window_layout(ClubLayoutInput{touch, true, false, {}}, 1024, 768);
    std::vector<ClubButtonRect> list;
    club_window_buttons(club, ClubButtonView{kWinOwn, true, nullptr, nullptr}, l, list);
    std::vector<ClubButton> out;
    for (const ClubButtonRect& b : list) out.push_back(b.button);
    return out;
}

std::vector<ClubButton> action_values(const ClubState& club) {
    std::vector<ClubButton> all = button_values(club), out;
    for (ClubButton b : all)
        if (static_cast<std::uint8_t>(b) >= 9) out.push_back(b);
    return out;
}

TEST(ClubButtons, PowersDecideTheHeaderAndTheMembersPage) {
    using B = ClubButton;
    struct Case {
        std::string name;
        std::uint32_t powers;
        bool master;
        std::vector<B> header;
        std::vector<B> members;
    };
    const std::vector<Case> cases = {
        {"plain member", 0, false, {B::amend_username}, {B::member_withdraw}},
        {"expel power", kPowerExpel, false, {B::amend_username}, {B::member_withdraw, B::member_expel}},
        {"badge power", kPowerBadge, false, {B::modification, B::amend_username}, {B::member_withdraw}},
        {"master", 0, true, {B::dismiss, B::modification, B::amend_username}, {B::hand_over, B::member_expel, B::sub_master}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClubState club = club_with_members(c.powers, c.master);
        club.page = ClubPage::members;
        const std::vector<B> all = button_values(club);
        std::vector<B> header;
        for (B b : all)
            if (b == B::dismiss || b == B::modification || b == B::amend_username) header.push_back(b);
        EXPECT_EQ(header, c.header);
        EXPECT_EQ(all.front(), B::close);
        EXPECT_EQ(action_values(club), c.members);
    }
}

TEST(ClubButtons, DismissLabelFollowsTheScheduledDissolution) {
    ClubState club = club_with_members(0, true);
    for (const auto& [at, label] : std::vector<std::pair<std::int64_t, std::string>>{
             {31622399, "Dismiss"}, {31622400, "Cancel Dismission"}, {kDissolutionCancelled, "Dismiss"}}) {
        club.info.dissolution_at = at;
        EXPECT_EQ(club_button_label(club, nullptr, ClubButton::dismiss), label) << at;
    }
    // A label in the table wins over the built-in one; a blank one does not.
    data::GameTextTable texts;
    texts.entries["CLUB_BUTTON"] = {"Kick", "  "};
    club.info.dissolution_at = 0;
    EXPECT_EQ(club_button_label(club, &texts, ClubButton::member_expel), "Kick");
    EXPECT_EQ(club_button_label(club, &texts, ClubButton::dismiss), "Dismiss");
}

TEST(ClubButtons, EditingTheNoticeKeepsOkWhereComposesNeighbourStood) {
    ClubState club = club_with_members(kPowerNotice, false);
    club.page = ClubPage::notice;
    const ClubWindowLayout l = club_window_layout(pointer_input(true), 1024, 620);
    std::vector<ClubButtonRect> list;
    club_window_buttons(club, ClubButtonView{kWinOwn, true, nullptr, nullptr}, l, list);
    ASSERT_EQ(list.back().button, ClubButton::compose);
    const float compose_left = list.back().rect.left;
    club.notice_editing = true;
    club_window_buttons(club, ClubButtonView{kWinOwn, true, nullptr, nullptr}, l, list);
    ASSERT_GE(list.size(), 3u);
    const ClubButtonRect& ok = list[list.size() - 3];
    EXPECT_EQ(ok.button, ClubButton::notice_ok);
    EXPECT_FLOAT_EQ(ok.rect.left, compose_left + 55.0f);
    EXPECT_EQ(list.back().button, ClubButton::notice_disband);
}

TEST(ClubButtons, WideLabelsShrinkTheRowInProportion) {
    ClubState club = club_with_members(0, true);
    const ClubWindowLayout l = club_window_layout(pointer_input(), 1024, 620);
    // Without fonts the nominal widths stand: 50 + 50 + 120 with gaps fits.
    std::vector<ClubActionWidth> fits = measure_club_action_buttons(
        club, {}, l, {{ClubButton::hand_over, 50}, {ClubButton::member_expel, 50}, {ClubButton::sub_master, 120}});
    EXPECT_FLOAT_EQ(fits[2].width, 120.0f);
    // Four wide buttons: (100 + 5) x 4 = 420 > 279, each becomes floor(100 x 279 / 420) = 66.
    std::vector<ClubActionWidth> wide = measure_club_action_buttons(
        club, {}, l,
        {{ClubButton::notice_ok, 100}, {ClubButton::notice_cancel, 100}, {ClubButton::notice_disband, 100},
         {ClubButton::compose, 100}});
    for (const ClubActionWidth& b : wide) EXPECT_FLOAT_EQ(b.width, 66.0f);
}

TEST(ClubButtons, OneTouchButtonStartsAtTheBarsLeft) {
    ClubState club = club_with_members(0, false);
    club.page = ClubPage::members;
    const ClubWindowLayout l = club_window_layout(ClubLayoutInput{true, true, false, {}}, 1280, 720);
    std::vector<ClubButtonRect> list;
    club_window_buttons(club, ClubButtonView{kWinOwn, true, nullptr, nullptr}, l, list);
    ASSERT_EQ(list.back().button, ClubButton::member_withdraw);
    EXPECT_FLOAT_EQ(list.back().rect.left, l.action_bar.left);
    EXPECT_FLOAT_EQ(list.back().rect.width, std::min(220.0f, l.action_bar.width));
}

TEST(ClubButtons, WithoutClubBattlesThereIsNoHostileTab) {
    ClubState club = club_with_members(0, false);
    const ClubWindowLayout l = club_window_layout(pointer_input(false), 1024, 620);
    std::vector<ClubButtonRect> list;
    club_window_buttons(club, ClubButtonView{kWinOwn, false, nullptr, nullptr}, l, list);
    for (const ClubButtonRect& b : list) EXPECT_NE(b.button, ClubButton::tab_hostile);
}

// -- Rows -------------------------------------------------------------------------

TEST(ClubRows, OnlineMembersComeFirstWithMarksAndOfflineOnesAreGrey) {
    ClubState club;
    club.info.club_id = 5;
    club.info.master_id = 2;
    insert_club_member(club.info, 2, "Ann", 0);
    insert_club_member(club.info, 3, "Brann", 0);
    insert_club_member(club.info, 30, "Tova", kPowerBattle);
    club.info.members[30].online = true;
    std::vector<ClubListRow> rows;
    build_club_list_rows(club, ClubPage::members, {}, nullptr, rows);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].left, "[D]Tova");
    EXPECT_TRUE(rows[0].flag);
    EXPECT_EQ(rows[1].left, "Ann");
    EXPECT_EQ(rows[1].colour, kRowOfflineColour);
    EXPECT_FALSE(rows[1].flag);
    EXPECT_EQ(rows[2].left, "Brann");
    EXPECT_EQ(rows[2].id, 3u);
}

TEST(ClubRows, MarksByPowers) {
    struct Case {
        std::uint32_t powers;
        bool master;
        std::string mark;
    };
    for (const Case& c : {Case{0, true, "[M]"}, Case{0x20, false, "[D]"}, Case{0x01, false, "[S]"},
                          Case{0x40, false, "[C]"}, Case{0x21, false, "[D]"}}) {
        ClubState club;
        club.info.club_id = 5;
        club.info.master_id = c.master ? 4 : 99;
        insert_club_member(club.info, 4, "Ann", c.powers);
        club.info.members[4].online = true;
        std::vector<ClubListRow> rows;
        build_club_list_rows(club, ClubPage::members, {}, nullptr, rows);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].left, c.mark + "Ann") << c.powers;
    }
}

TEST(ClubRows, PlacesOnTheOwnMap) {
    struct Case {
        float x, z;
        std::string text;
    };
    for (const Case& c : {Case{1234.6f, -80.2f, "(24,-1)"}, Case{260.0f, 30.0f, "(05,00)"}, Case{-3000.0f, 612.0f, "(-60,12)"}}) {
        std::string place;
        club_member_place_into(place, c.x, c.z, 0.0f, 0.0f);
        EXPECT_EQ(place, c.text);
    }

    ClubState club;
    club.info.club_id = 5;
    insert_club_member(club.info, 4, "Ann", 0);
    ClubMember& m = club.info.members[4];
    m.online = true;
    m.map_id = 3;
    m.position = {260.0f, 30.0f};
    worldmap::MinimapInfo mini;
    std::vector<ClubListRow> rows;
    build_club_list_rows(club, ClubPage::members, ClubRowPlace{3, &mini, nullptr}, nullptr, rows);
    EXPECT_EQ(rows.at(0).right, "(05,00)");
    // Without the minimap information the own map gives no place.
    build_club_list_rows(club, ClubPage::members, ClubRowPlace{3, nullptr, nullptr}, nullptr, rows);
    EXPECT_EQ(rows.at(0).right, "");
}

TEST(ClubRows, AllianceAndBattleRows) {
    ClubState club;
    club.info.club_id = 5;
    club.info.alliance_id = 5;
    club.info.alliance_clubs = {{5, "Ember"}, {6, "Ash"}};
    club.info.battles[9] = ClubBattle{"Thorns", 0, 0, 9, 3, 1, 2, 1, true};
    club.info.battles[11] = ClubBattle{"Moss", 0, 0, 11, 0, 0, 0, 0, false};
    std::vector<ClubListRow> rows;
    build_club_list_rows(club, ClubPage::alliance, {}, nullptr, rows);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].left, "[M]Ember");
    EXPECT_EQ(rows[1].left, "[C]Ash");
    build_club_list_rows(club, ClubPage::hostile, {}, nullptr, rows);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].left, "[VS]Same Club Thorns");
    EXPECT_EQ(rows[0].right, "Kill:3(2) Death:1(1)");
    EXPECT_EQ(rows[0].id, 9u);
    EXPECT_EQ(rows[1].left, "[VS] Moss");
    build_club_list_rows(club, ClubPage::notice, {}, nullptr, rows);
    EXPECT_TRUE(rows.empty());
}

// The window keeps the battle rows' words between frames: they are read again
// when it is handed another table (a language switch loads new tables), and
// the alliance word only once an alliance battle shows.
TEST(ClubRows, KeptWordsFollowTheTableTheyWereReadFrom) {
    ClubState club;
    club.info.battles[9] = ClubBattle{"Thorns", 0, 0, 9, 3, 1, 2, 1, false};
    data::GameTextTable english, other;
    english.entries["CLUB_BATTLE_INFO"] = {"Kill:%d(%d) Death:%d(%d)", "", "", "", "Allied"};
    other.entries["CLUB_BATTLE_INFO"] = {"K %d/%d D %d/%d", "", "", "", "Bund"};
    ClubRowWords words;
    std::vector<ClubListRow> rows;
    build_club_list_rows(club, ClubPage::hostile, {}, &english, rows, &words);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].right, "Kill:3(2) Death:1(1)");
    EXPECT_FALSE(words.alliance_made);
    club.info.battles[9].alliance = true;
    build_club_list_rows(club, ClubPage::hostile, {}, &english, rows, &words);
    EXPECT_EQ(rows[0].left, "[VS]Allied Thorns");
    build_club_list_rows(club, ClubPage::hostile, {}, &other, rows, &words);
    EXPECT_EQ(rows[0].left, "[VS]Bund Thorns");
    EXPECT_EQ(rows[0].right, "K 3/2 D 1/1");
    build_club_list_rows(club, ClubPage::hostile, {}, nullptr, rows, &words);
    EXPECT_EQ(rows[0].left, "[VS]Same Club Thorns");
    EXPECT_EQ(rows[0].right, "Kill:3(2) Death:1(1)");
}

// The battle figures fill the template as texts: a width pads on the left
// whatever its flags say, so a data text of "K:%-3hd(%hd)" right-aligns.
TEST(ClubRows, BattleFiguresFollowTheFiguresTemplateOfTheTexts) {
    ClubState club;
    club.info.battles[9] = ClubBattle{"Thorns", 0, 0, 9, 3, 1, 2, 1, false};
    struct Case {
        const char* what;
        std::optional<std::string> figures;  // CLUB_BATTLE_INFO 0; none: no such text
        std::string want;
    };
    const Case cases[] = {
        {"the built-in template", std::nullopt, "Kill:3(2) Death:1(1)"},
        {"a left-flagged width", "K:%-3hd(%hd)", "K:  3(2)"},
        {"zero padding", "K:%03hd D:%02hd", "K:003 D:02"},
        {"a blank text", "  ", "Kill:3(2) Death:1(1)"},
        {"only ideographic spaces", "\xE3\x80\x80", "Kill:3(2) Death:1(1)"},
        {"a precision is written back", "K:%.2f", "K:%.2f"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        data::GameTextTable texts;
        if (c.figures) texts.entries["CLUB_BATTLE_INFO"] = {*c.figures};
        std::vector<ClubListRow> rows;
        build_club_list_rows(club, ClubPage::hostile, {}, &texts, rows);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].right, c.want);
    }
}

TEST(ClubRows, RecordAndTimeTexts) {
    EXPECT_EQ(format_battle_record(nullptr, {3, 1, 0}), "3Win 1Lose 0Draw");
    struct Case {
        std::int64_t seconds;
        std::array<std::string, 5> parts;
        std::string date;
    };
    for (const Case& c : {Case{0, {"1970", "1", "1", "0", "0"}, "1970/01/01 00:00"},
                          Case{-1, {"1969", "12", "31", "23", "59"}, "1969/12/31 23:59"},
                          Case{951782400, {"2000", "2", "29", "0", "0"}, "2000/02/29 00:00"}}) {
        EXPECT_EQ(split_unix_time(c.seconds), c.parts) << c.seconds;
        EXPECT_EQ(club_window_date(c.seconds), c.date);
    }
}

// -- Text rules -------------------------------------------------------------------

TEST(ClubTextRules, ForbiddenNameCharactersAllowTheSpace) {
    for (const auto& [text, bad] : std::vector<std::pair<std::string, bool>>{
             {"Ann Lee", false}, {"Ann.Lee", true}, {"a'b", true}, {"tab\there", true}, {"\xC3\xA9t\xC3\xA9", false},
             {"back\\slash", true}, {"", false}}) {
        EXPECT_EQ(has_forbidden_name_char(text), bad) << text;
    }
}

TEST(ClubTextRules, NoticeLimits) {
    std::string eleven;
    for (int i = 0; i < 11; ++i) eleven += "line" + std::to_string(i) + "\n";
    const std::string kept = limit_notice_text(eleven);
    EXPECT_EQ(std::count(kept.begin(), kept.end(), '\n'), 9);
    EXPECT_EQ(kept.substr(kept.rfind('\n') + 1), "line9");
    EXPECT_EQ(limit_notice_text(std::string(45, 'x')), std::string(40, 'x'));
    // Characters, not bytes: 45 two-byte letters keep 40 of them.
    std::string wide;
    for (int i = 0; i < 45; ++i) wide += "\xC3\xA9";
    EXPECT_EQ(limit_notice_text(wide).size(), 80u);
    EXPECT_EQ(limit_notice_text("a\n"), "a\n");
    std::vector<char32_t> chars = ui::to_chars("ab");
    insert_line_feed(chars, 1);
    EXPECT_EQ(ui::to_utf8(chars), "a\nb");
    insert_line_feed(chars, 99);
    EXPECT_EQ(ui::to_utf8(chars), "a\nb\n");
}

TEST(ClubTextRules, BattleLengthStaysWithinTheDataBounds) {
    struct Case {
        std::int64_t minutes;
        std::uint32_t least, most;
        std::int32_t want;
    };
    for (const Case& c : {Case{0, 60, 240, 60}, Case{70, 60, 240, 70}, Case{300, 60, 240, 240}, Case{70, 60, 65, 65},
                          Case{10, 90, 60, 90}, Case{200, 90, 60, 90}})
        EXPECT_EQ(clamp_battle_minutes(c.minutes, c.least, c.most), c.want) << c.minutes << " " << c.least << " " << c.most;
}

}  // namespace club_window_test
}  // namespace vanto::club
