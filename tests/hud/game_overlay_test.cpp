// The target panel's geometry and drawing, its health trail, the action
// grid and the request cards.
#include "hud/game_overlay.hpp"
#include "ui/font.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <string>
#include <vector>

namespace vanto::hud {
namespace {

using namespace std::chrono_literals;
using Clock = platform::SteadyClock;

const ui::TextCmd* find_text(const ui::UiDrawList& list, std::string_view needle) {
    for (const auto& c : list)
        if (const auto* t = std::get_if<ui::TextCmd>(&c); t && t->text.find(needle) != std::string::npos) return t;
    return nullptr;
}
bool has_quad(const ui::UiDrawList& list, std::uint32_t colour) {
    return std::any_of(list.begin(), list.end(), [&](const ui::UiDrawCmd& c) {
        const auto* i = std::get_if<ui::ImageCmd>(&c);
        return i && i->colour == colour;
    });
}

TEST(MenuGrid, ColumnsAndRowsFollowTheScreenWidth) {
    const std::vector<std::string_view> seven{kMenuTrade, kMenuDuel, kMenuParty, kMenuWhisper,
                                              kMenuFriend, kMenuEquipment, kMenuMarket};
    struct Case {
        std::uint32_t w;
        std::uint32_t columns;
        std::size_t rows;
    };
    for (const Case c : {Case{699, 3, 3}, Case{700, 6, 2}}) {
        SCOPED_TRACE(c.w);
        EXPECT_EQ(menu_columns(c.w), c.columns);
        const ui::UiRect r = ui::UiRect::from_xywh(200, 24, 262, 64);
        std::vector<PlayerMenuEntry> out;
        layout_menu_grid(seven, r, 100, c.w, out);
        ASSERT_EQ(out.size(), 7u);
        EXPECT_FLOAT_EQ(out[0].rect.left, r.left - 38);
        EXPECT_FLOAT_EQ(out[0].rect.top, 112);
        EXPECT_FLOAT_EQ(out[0].rect.height, 42);
        EXPECT_FLOAT_EQ(out[0].rect.width, (r.width + 38) / static_cast<float>(c.columns) - 6);
        EXPECT_FLOAT_EQ(out.back().rect.top, 112 + 48.0f * static_cast<float>(c.rows - 1));
    }
}

// 12 icons on a 250-px pointer panel: 11 would fit, 10 are placed and "+2" is told.
TEST(TargetIcons, MoreIconsThanRoomLeaveRoomForTheCount) {
    const ui::UiRect r = ui::UiRect::from_xywh(100, 24, 250, 64);
    std::vector<TargetIcon> icons(12);
    std::vector<PlacedIcon> placed;
    std::size_t hidden = 0;
    place_target_icons(r, false, false, icons, placed, hidden);
    EXPECT_EQ(placed.size(), 10u);
    EXPECT_EQ(hidden, 2u);
    EXPECT_FLOAT_EQ(placed[0].rect.top, r.top + 52);
    EXPECT_FLOAT_EQ(placed[1].rect.left, r.left + 23);
    icons.resize(11);
    place_target_icons(r, false, true, icons, placed, hidden);
    EXPECT_EQ(placed.size(), 11u);
    EXPECT_EQ(hidden, 0u);
    EXPECT_FLOAT_EQ(placed[0].rect.top, r.top + 65);  // under the hint line
    EXPECT_FLOAT_EQ(target_panel_bottom(r, placed), r.top + 85);
}

// 80 % to 50 %: the trail holds 0.45 s, then shrinks 0.65 a second, at
// most 0.1625 in one long frame.
TEST(HealthTrail, ALossIsHeldThenShrinks) {
    TargetMemory m;
    const Clock::time_point t0{};
    EXPECT_FLOAT_EQ(m.update_trail(2, 7, 0.8f, t0), 0.8f);
    EXPECT_FLOAT_EQ(m.update_trail(2, 7, 0.5f, t0 + 10ms), 0.8f);
    EXPECT_FLOAT_EQ(m.update_trail(2, 7, 0.5f, t0 + 450ms), 0.8f);
    EXPECT_NEAR(m.update_trail(2, 7, 0.5f, t0 + 560ms), 0.8f - 0.11f * 0.65f, 1e-5f);
    const float before = m.trail;
    EXPECT_NEAR(m.update_trail(2, 7, 0.5f, t0 + 2560ms), before - 0.1625f, 1e-5f);
    EXPECT_FLOAT_EQ(m.update_trail(2, 7, 0.5f, t0 + 4s), 0.5f);  // never below the health
    EXPECT_FLOAT_EQ(m.update_trail(2, 7, 0.9f, t0 + 5s), 0.9f);  // a gain moves it up at once
}

TEST(HealthTrail, ANewTargetWithTheSameHealthShowsNoTrail) {
    TargetMemory m;
    const Clock::time_point t0{};
    m.update_trail(2, 7, 0.8f, t0);
    m.update_trail(2, 7, 0.5f, t0 + 10ms);
    EXPECT_FLOAT_EQ(m.update_trail(2, 8, 0.5f, t0 + 20ms), 0.5f);
}

TEST(RecentRequests, ARequestIsRecentForThreeSeconds) {
    TargetMemory m;
    const Clock::time_point t0{};
    m.note_sent(kMenuTrade, 5, t0);
    EXPECT_TRUE(m.recently_sent(kMenuTrade, 5, t0 + 2999ms));
    EXPECT_FALSE(m.recently_sent(kMenuTrade, 5, t0 + 3s));
    EXPECT_FALSE(m.recently_sent(kMenuParty, 5, t0));
    EXPECT_FALSE(m.recently_sent(kMenuTrade, 6, t0));
}

struct PanelDraw : ::testing::Test {
    ui::FontCell fonts{ui::FontSystem{}};
    ui::UiDrawList out;
    ui::UiRect r = ui::UiRect::from_xywh(300, 24, 250, 64);
    TargetPanelView view;
    void draw() {
        out.clear();
        draw_target_panel(out, fonts, view, r, 1024, 768);
    }
};

TEST_F(PanelDraw, AnUnknownMaximumShowsHpUnknownAndAnEmptyBar) {
    view.kind = kTargetMonster;
    view.name = "Wolf";
    view.hp = 10;
    view.hp_max = 0;
    draw();
    EXPECT_NE(find_text(out, "HP unknown"), nullptr);
    EXPECT_EQ(find_text(out, "%"), nullptr);
    EXPECT_FALSE(has_quad(out, 0xffb72e28));
    view.hp_max = 40;
    draw();
    EXPECT_NE(find_text(out, "10 / 40"), nullptr);
    EXPECT_NE(find_text(out, "25%"), nullptr);
    EXPECT_TRUE(has_quad(out, 0xffb72e28));
}

// Level 0: no badge and the name at the panel's left; a level: "Lv" and the name after it.
TEST_F(PanelDraw, TheLevelBadgeMovesTheName) {
    view.kind = kTargetMonster;
    view.name = "Wolf";
    draw();
    EXPECT_EQ(find_text(out, "Lv"), nullptr);
    EXPECT_FLOAT_EQ(find_text(out, "Wolf")->x, r.left);
    view.level = 12;
    draw();
    ASSERT_NE(find_text(out, "Lv"), nullptr);
    EXPECT_GT(find_text(out, "Wolf")->x, r.left + 25);
}

// An NPC: the gold pill, the amber bar, no hint; a friendly player gets the hint.
TEST_F(PanelDraw, KindsChooseThePillTheBarAndTheHint) {
    view.kind = kTargetNpc;
    view.name = "Guard";
    view.hp = view.hp_max = 10;
    draw();
    const ui::TextCmd* pill = find_text(out, "NPC");
    ASSERT_NE(pill, nullptr);
    EXPECT_EQ(target_kind_label(kTargetNpc, false, false).colour, 0xffd9b45au);
    EXPECT_TRUE(has_quad(out, 0xffb58a2e));
    EXPECT_EQ(find_text(out, "Click for player details"), nullptr);
    view.kind = kTargetPlayer;
    draw();
    EXPECT_NE(find_text(out, "PLAYER"), nullptr);
    EXPECT_TRUE(has_quad(out, 0xff2f9447));
    EXPECT_NE(find_text(out, "Click for player details / equipment"), nullptr);
    view.enemy = true;
    draw();
    EXPECT_NE(find_text(out, "ENEMY"), nullptr);
    EXPECT_TRUE(has_quad(out, 0xffb72e28));
    EXPECT_EQ(find_text(out, "Click for player details"), nullptr);
}

// A status with 2.5 s left reads "2.5" in red and its border blinks; the
// count of the icons left out follows the last one.
TEST_F(PanelDraw, AStatusEndingSoonReadsRedAndBlinks) {
    view.kind = kTargetMonster;
    view.name = "Wolf";
    TargetIcon stun;
    stun.status_flag = 1;
    stun.status_kind = 2;
    stun.remaining = 2.5f;
    stun.fraction = 0.5f;
    TargetIcon lasting;
    lasting.remaining = std::numeric_limits<float>::infinity();
    std::vector<PlacedIcon> placed{{ui::UiRect::from_xywh(300, 76, 20, 20), stun},
                                   {ui::UiRect::from_xywh(323, 76, 20, 20), lasting}};
    view.icons = placed;
    view.hidden_icons = 2;
    draw();
    const auto it = std::find_if(out.begin(), out.end(), [](const ui::UiDrawCmd& c) {
        const auto* t = std::get_if<ui::TextCmd>(&c);
        return t && t->text == "2.5";
    });
    ASSERT_NE(it, out.end());
    const ui::TextCmd* time = &std::get<ui::TextCmd>(*it);
    EXPECT_EQ(time->colour, 0xffff6a5au);
    const std::uint32_t alpha = static_cast<std::uint32_t>((std::abs(std::sin(9 * 2.5f)) * 0.45f + 0.55f) * 255 + 0.5f);
    EXPECT_TRUE(has_quad(out, alpha << 24 | 0x00f0a93a));
    EXPECT_NE(find_text(out, "STUNNED  2.5"), nullptr);  // the pill names the strongest status
    const ui::TextCmd* more = find_text(out, "+2");
    ASSERT_NE(more, nullptr);
    EXPECT_FLOAT_EQ(more->x, 348);
}

TEST(RequestCards, CountsAndPlaces) {
    RequestCardInputs in;
    in.extent = ui::UiRect::from_xywh(400, 24, 300, 80);
    EXPECT_FALSE(layout_request_badges(in, 0, 1024, 768).has_value());
    const auto five = layout_request_badges(in, 5, 1024, 768);
    ASSERT_TRUE(five.has_value());
    EXPECT_EQ(five->cards.size(), 3u);
    EXPECT_TRUE(five->more);
    EXPECT_FLOAT_EQ(five->header.top, 112);
    EXPECT_FLOAT_EQ(five->more_line.top, five->cards.back().card.bottom);
    EXPECT_FLOAT_EQ(five->cards[0].second_button.right, five->header.right - 8);
    const auto three = layout_request_badges(in, 3, 1024, 768);
    EXPECT_FALSE(three->more);
}

// On a screen too narrow for both margins the right one wins.
TEST(RequestCards, ANarrowScreenKeepsFourPixelsWithTheRightLimitWinning) {
    RequestCardInputs in;
    in.extent = ui::UiRect::from_xywh(0, 24, 200, 80);
    const auto fits = layout_request_badges(in, 1, 400, 600);
    EXPECT_FLOAT_EQ(fits->header.left, 4);
    in.extent = ui::UiRect::from_xywh(300, 24, 200, 80);
    const auto right = layout_request_badges(in, 1, 400, 600);
    EXPECT_FLOAT_EQ(right->header.right, 396);
    const auto narrow = layout_request_badges(in, 1, 300, 600);
    EXPECT_FLOAT_EQ(narrow->header.left, -4);  // 300 - 300 - 4: the right limit
}

// The player menu's last row pushes the cards down.
TEST(RequestCards, AnOpenMenuMovesTheCardsBelowItsLastRow) {
    RequestCardInputs in;
    in.extent = ui::UiRect::from_xywh(400, 24, 300, 80);
    std::vector<PlayerMenuEntry> entries{{ui::UiRect::from_xywh(360, 116, 80, 42), kMenuTrade},
                                         {ui::UiRect::from_xywh(360, 164, 80, 42), kMenuMarket}};
    in.entries = entries;
    const auto cards = layout_request_badges(in, 1, 1024, 768);
    EXPECT_FLOAT_EQ(cards->header.top, 214);
}

}  // namespace
}  // namespace vanto::hud
