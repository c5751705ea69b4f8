// The battle pass window's layout at the screen sizes that switch its forms,
// the reward panel's inner places, and the hit test's order and edges.
#include <gtest/gtest.h>

#include "battlepass/view.hpp"

namespace vanto::battlepass {
namespace {

struct LayoutCase {
    std::uint32_t w, h;
    bool narrow, short_layout;
    float margin, header, footer, card_h, card_w, card_top, action_w;
};

class LayoutTable : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutTable, FormsAndSizes) {
    const LayoutCase& c = GetParam();
    const BattlePassLayout l = battle_pass_layout(c.w, c.h);
    EXPECT_EQ(l.narrow, c.narrow);
    EXPECT_EQ(l.short_layout, c.short_layout);
    EXPECT_FLOAT_EQ(l.margin, c.margin);
    EXPECT_FLOAT_EQ(l.header, c.header);
    EXPECT_FLOAT_EQ(l.footer, c.footer);
    EXPECT_NEAR(l.card_h, c.card_h, 1e-3);
    EXPECT_NEAR(l.card_w, c.card_w, 1e-3);
    EXPECT_NEAR(l.card_top, c.card_top, 1e-3);
    EXPECT_NEAR(l.action.width, c.action_w, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, LayoutTable,
    ::testing::Values(
        // 0.29 H = 208.8; 0.7 of it; 720 - 90 - 46 - 208.8; clamp(256, 184, 266)
        LayoutCase{1280, 720, false, false, 30, 72, 90, 208.8f, 146.16f, 375.2f, 256},
        // narrow: min(230, 234); 600 - 32
        LayoutCase{600, 900, true, false, 16, 58, 112, 230, 161, 900 - 112 - 32 - 230, 568},
        // short: min(136, 155) = 136; 500 - 64 - 26 - 136 = 274
        LayoutCase{1000, 500, false, true, 16, 58, 64, 136, 95.2f, 274, 200},
        // very low: header 50, footer 64; card height at its least
        LayoutCase{800, 360, false, true, 16, 50, 64, 111.6f, 92, 360 - 64 - 26 - 111.6f, 184}));

TEST(BattlePassLayout, ScrollLimitAtTheWideScreen) {
    const BattlePassLayout l = battle_pass_layout(1280, 720);
    // 15 × 156.16 − 10 − (1280 − 60 − 96)
    EXPECT_NEAR(l.scroll_limit, 15 * 156.16f - 10 - 1124, 1e-2);
    EXPECT_NEAR(l.scroll_limit, 1208.4f, 1e-2);
    EXPECT_FLOAT_EQ(battle_pass_layout(200000, 720).scroll_limit, 0.0f);
}

// Buttons before cards; a card's edges count; the gap between cards is none.
TEST(BattlePassLayout, HitTestOrderAndEdges) {
    const BattlePassLayout l = battle_pass_layout(1280, 720);
    EXPECT_EQ(hit_test_battle_pass(l, l.close.left, l.close.top, 0), kHitClose);
    EXPECT_EQ(hit_test_battle_pass(l, l.refresh.right, l.refresh.bottom, 0), kHitRefresh);
    EXPECT_EQ(hit_test_battle_pass(l, l.bank.left + 1, 20, 0), kHitBank);
    EXPECT_EQ(hit_test_battle_pass(l, l.previous.left + 1, l.previous.top + 1, 0), kHitPrevious);
    EXPECT_EQ(hit_test_battle_pass(l, l.next.left + 1, l.next.top + 1, 0), kHitNext);
    EXPECT_EQ(hit_test_battle_pass(l, l.action.left + 1, l.action.top + 1, 0), kHitAction);
    EXPECT_EQ(hit_test_battle_pass(l, l.reward.left + 1, l.reward.top + 1, 0), kHitReward);
    const float y = l.card_top + 10;
    EXPECT_EQ(hit_test_battle_pass(l, l.carousel_left, y, 0), 0u);
    EXPECT_EQ(hit_test_battle_pass(l, l.carousel_left + l.card_w + 5, y, 0), std::nullopt);
    EXPECT_EQ(hit_test_battle_pass(l, l.carousel_left + l.pitch, y, 0), 1u);
    EXPECT_EQ(hit_test_battle_pass(l, l.carousel_left, y, l.pitch), 1u);
    EXPECT_EQ(hit_test_battle_pass(l, l.carousel_left, l.card_top - 1, 0), std::nullopt);
}

// The reward panel outside the short layout: the name's band by the panel's
// height, the icon box of whole side under it, the details button only when
// 64 pixels stay above it, and up to three description lines under the box.
struct RewardCase {
    std::uint32_t w, h;
    float band;
    std::uint32_t points;
    float icon_top, side, inset;
    bool button;
    std::size_t lines;
};

class RewardPanelTable : public ::testing::TestWithParam<RewardCase> {};

TEST_P(RewardPanelTable, IconBoxButtonAndDescription) {
    const RewardCase& c = GetParam();
    const BattlePassLayout l = battle_pass_layout(c.w, c.h);
    const RewardPanelLayout rp = reward_panel_layout(l);
    EXPECT_FLOAT_EQ(rp.band, c.band);
    EXPECT_EQ(rp.name_points, c.points);
    EXPECT_FLOAT_EQ(rp.icon.left, l.reward.left + 12);
    EXPECT_NEAR(rp.icon.top, c.icon_top, 1e-3);
    EXPECT_FLOAT_EQ(rp.icon.width, c.side);
    EXPECT_FLOAT_EQ(rp.icon.height, c.side);
    EXPECT_FLOAT_EQ(rp.icon_inset, c.inset);
    EXPECT_EQ(rp.button, c.button);
    if (c.button) EXPECT_NEAR(rp.details_button.top, l.reward.bottom - 50, 1e-3);
    EXPECT_EQ(rp.description_lines, c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, RewardPanelTable,
    ::testing::Values(
        // panel 84..357.2 (not tall): box at 84 + 44 + 40; min(139.2, 128, 200.7); no room under it
        RewardCase{1280, 720, 40, 18, 168, 128, 15, true, 0},
        // panel 84..678 (tall): band 72; the box at its largest; three lines of 18
        RewardCase{1920, 1080, 72, 25, 200, 128, 15, true, 3},
        // narrow, panel 164..508 (tall at 300): band 52, box at most 92, inset round(11.04)
        RewardCase{600, 900, 52, 20, 260, 92, 11, true, 3},
        // panel 84..272: 54 pixels above the button's place, so no button; the box takes the 94 left
        RewardCase{800, 600, 40, 18, 168, 94, 11, false, 0}));

// The selection is brought into the carousel from either side, within the limit.
TEST(BattlePassLayout, FittingTheSelection) {
    const BattlePassLayout l = battle_pass_layout(1280, 720);
    BattlePassView v;
    v.selected_day = 14;
    fit_battle_pass_selection(v, l);
    EXPECT_NEAR(v.scroll, l.scroll_limit, 1e-2);
    v.selected_day = 2;
    fit_battle_pass_selection(v, l);
    EXPECT_NEAR(v.scroll, 2 * l.pitch, 1e-2);
    v.selected_day = 99;  // taken as day 15
    v.scroll = 0;
    fit_battle_pass_selection(v, l);
    EXPECT_NEAR(v.scroll, l.scroll_limit, 1e-2);
}

}  // namespace
}  // namespace vanto::battlepass
