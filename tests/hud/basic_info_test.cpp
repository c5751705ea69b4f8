// The basic information bars, the level badge, the own effect icons with their
// gauges, the icon grid and the clock box.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "frame_fixture.hpp"
#include "hud/hud_panels.hpp"
#include "info_fixture.hpp"

namespace vanto::hud {
namespace basic_info_test {

using namespace info_test;

constexpr std::uint32_t kW = 1024, kH = 768;

class BasicInfo : public ::testing::Test {
protected:
    InfoScene scene;
    ui::UiDrawList list;

    void draw(std::uint32_t w = kW, std::uint32_t h = kH) {
        list.clear();
        draw_basic_info(list, scene.view(), scene.fonts, w, h, scene.grid);
    }
    StatusPanelFrame frame(std::uint32_t w = kW, std::uint32_t h = kH) {
        return status_panel_frame(scene.view().hud, w, h);
    }
};

TEST_F(BasicInfo, BarsFillByTheirShareAndShowTheirNumbers) {
    scene.base.points = {0, 1500, 1500, 1500, 20, 80, 0, 0};
    scene.base.exp = 4527;
    scene.base.exp_needed = 10000;
    draw();
    const StatusPanelFrame f = frame();
    // HP 0 of 1500: no fill, "0".
    EXPECT_TRUE(images(list, "fill_HP.png").empty());
    ASSERT_NE(text(list, "0"), nullptr);
    // MP full: the whole fill and the whole texture width.
    const auto mp = images(list, "fill_MP.png");
    ASSERT_EQ(mp.size(), 1u);
    EXPECT_FLOAT_EQ(width_of(*mp[0]), 100.0f * f.s);
    EXPECT_FLOAT_EQ(mp[0]->uv[1].x, 0.9f);
    EXPECT_NE(text(list, "1500"), nullptr);
    // EXP 4527 of 10000: 0.4527 of the bar, cut in the texture alike.
    const auto exp = images(list, "fill_EXP.png");
    ASSERT_EQ(exp.size(), 1u);
    EXPECT_NEAR(width_of(*exp[0]), 0.4527f * 100.0f * f.s, 1e-3f);
    EXPECT_NEAR(exp[0]->uv[1].x, 0.1f + 0.4527f * 0.8f, 1e-5f);
    EXPECT_NE(text(list, "45.27%"), nullptr);
    // SP 20 of 80 reads its current value only; its fill starts inside the bar.
    EXPECT_NE(text(list, "20"), nullptr);
    const auto sp = images(list, "fill_SP.png");
    ASSERT_EQ(sp.size(), 1u);
    EXPECT_FLOAT_EQ(sp[0]->corners[0].x, f.ox + f.s * (50 + 0 + 2));
    EXPECT_FLOAT_EQ(sp[0]->corners[0].y, f.oy + f.s * (4 + 24 + 1));
}

TEST_F(BasicInfo, AnExpRequirementBelowOneShowsNoFill) {
    scene.base.exp = 50;
    scene.base.exp_needed = 0;
    draw();
    EXPECT_TRUE(images(list, "fill_EXP.png").empty());
    EXPECT_NE(text(list, "0.00%"), nullptr);
}

TEST_F(BasicInfo, WithoutTheCpFeatureTheCpRowIsLeftOutAndTheOthersStay) {
    scene.base.points = {10, 20, 10, 20, 10, 20, 5, 10};
    scene.base.display_cp = true;
    draw();
    EXPECT_EQ(images(list, "bar_CP.png").size(), 1u);
    EXPECT_EQ(images(list, "fill_CP.png").size(), 1u);
    const ui::UiDrawList with_cp = list;
    scene.base.display_cp = false;
    draw();
    EXPECT_TRUE(images(list, "bar_CP.png").empty());
    EXPECT_TRUE(images(list, "fill_CP.png").empty());
    EXPECT_EQ(text(list, "5"), nullptr);
    for (const char* bar : {"bar_HP.png", "bar_MP.png", "bar_SP.png", "bar_EXP.png"}) {
        ASSERT_EQ(images(list, bar).size(), 1u);
        EXPECT_EQ(images(list, bar)[0]->corners, images(with_cp, bar)[0]->corners) << bar;
    }
}

TEST_F(BasicInfo, TheLevelIsCentredInGold) {
    scene.base.level = 7;
    draw();
    const ui::TextCmd* level = text(list, "7");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->colour, 0xFFFFD700u);
    const StatusPanelFrame f = frame();
    // The group (4, 6), the badge (2, 3) and the text box (4, 12, 28 wide).
    const float tw = static_cast<float>(scene.measure("7", static_cast<std::uint32_t>(std::lround(8 * f.s))).width);
    EXPECT_FLOAT_EQ(level->x, f.ox + f.s * (4 + 2 + 4) + (f.s * 28 - tw) * 0.5f);
    EXPECT_FLOAT_EQ(level->y, f.oy + f.s * (6 + 3 + 12));
    // On the touch layout the badge's own top is ignored.
    scene.touch = true;
    draw();
    const StatusPanelFrame t = frame();
    ASSERT_NE(text(list, "7"), nullptr);
    EXPECT_FLOAT_EQ(text(list, "7")->y, t.oy + t.s * (6 + 12));
}

// Remaining seconds of a 10 s buff and the gauge they give.
struct GaugeCase {
    std::uint16_t slot;
    std::uint32_t skill;
    float left;
    std::uint16_t level;
    const char* fill;
    float share;
};

TEST_F(BasicInfo, EffectGaugesShrinkAndChangeColour) {
    const GaugeCase cases[] = {
        {0, kBuff, 3.0f, 0, "gauge_red.png", 0.3f},
        {0, kBuff, 5.0f, 0, "gauge_yellow.png", 0.5f},
        {0, kBuff, 7.0f, 0, "gauge_green.png", 0.7f},
        // Level 12 takes the level-8 duration of 8 s (the others are 10 s).
        {0, kBuff, 6.0f, 12, "gauge_green.png", 0.75f},
        // No duration in the table: the effect's own life (10 s).
        {0, kLifeBuff, 2.0f, 0, "gauge_red.png", 0.2f},
        // Slots 18 and up are always full.
        {18, kBuff, 1.0f, 0, "gauge_green.png", 1.0f},
    };
    for (const GaugeCase& c : cases) {
        scene.effects.clear();
        scene.effect(c.slot, c.skill, c.left, 10.0f, c.level);
        draw();
        const auto fills = images_starting(list, "gauge_");
        ASSERT_EQ(fills.size(), 2u) << c.left;  // the back, then the fill
        EXPECT_EQ(fills[0]->name, "gauge_back.png");
        EXPECT_EQ(fills[1]->name, c.fill) << c.left << " level " << c.level;
        const float g = effect_icon_area(scene.view(), kW, kH).scale;
        EXPECT_NEAR(height_of(*fills[1]), c.share * 30.0f * g, 1e-3f) << c.left;
        // Filled from the bottom, on the screen and in the texture.
        EXPECT_NEAR(fills[1]->corners[3].y, fills[0]->corners[3].y, 1e-3f);
        EXPECT_NEAR(fills[1]->uv[0].y, 1.0f - c.share, 1e-5f);
        EXPECT_FLOAT_EQ(fills[1]->uv[3].y, 1.0f);
    }
}

TEST_F(BasicInfo, TheSkillIconComesFromItsCellOfTheSheet) {
    scene.effect(3, kBuff, 5.0f);
    draw();
    const auto icons = images(list, "skill_icons.png");
    ASSERT_EQ(icons.size(), 1u);
    EXPECT_FLOAT_EQ(icons[0]->uv[0].x, (35.0f * 2 + 0.25f) / 512.0f);
    EXPECT_FLOAT_EQ(icons[0]->uv[0].y, (35.0f * 1 + 0.25f) / 256.0f);
    EXPECT_FLOAT_EQ(icons[0]->uv[2].x - icons[0]->uv[0].x, 35.0f / 512.0f);
    EXPECT_FLOAT_EQ(icons[0]->uv[2].y - icons[0]->uv[0].y, 35.0f / 256.0f);
}

TEST_F(BasicInfo, OneIconPerSkillAndGroupInGroupOrder) {
    scene.effect(20, kLifeBuff, 5.0f);
    scene.effect(5, kBuff, 5.0f);
    scene.effect(2, kBuff, 5.0f);    // the same skill in group 0: only the lower slot
    scene.effect(15, kBuff, 5.0f);   // the same skill in group 1 has its own icon
    scene.effect(7, kUnknownSkill, 5.0f);  // not in the table: no icon, no cell
    scene.effects[9] = EffectRecord{{34}, kLocked, 5.0f, 10.0f, 0};  // impact 34 in group 0: hidden
    const auto slots = effect_icon_slots(scene.view(), scene.grid);
    EXPECT_EQ(std::vector<std::uint16_t>(slots.begin(), slots.end()), (std::vector<std::uint16_t>{2, 15, 20}));
    // An order list puts its skills first.
    scene.effect(4, kLocked, 5.0f);
    const std::uint32_t order0[] = {kLocked};
    InfoView v = scene.view();
    v.order[0] = order0;
    const auto ordered = effect_icon_slots(v, scene.grid);
    EXPECT_EQ(std::vector<std::uint16_t>(ordered.begin(), ordered.end()), (std::vector<std::uint16_t>{4, 2, 15, 20}));
}

TEST_F(BasicInfo, TheGridRunsRowByRowAndANarrowScreenKeepsOneColumn) {
    for (std::uint16_t s = 0; s < 6; ++s) scene.effect(s, s % 2 ? kBuff : kLocked, 5.0f);
    // Only two skills: two cells.
    const auto cells = layout_effect_icons(scene.view(), kW, kH, scene.grid);
    ASSERT_EQ(cells.size(), 2u);
    const EffectIconArea a = effect_icon_area(scene.view(), kW, kH);
    EXPECT_FLOAT_EQ(cells[1].rect.left - cells[0].rect.left, 42.0f * a.scale);
    EXPECT_FLOAT_EQ(cells[0].rect.width, 41.0f * a.scale);
    // A screen narrower than the margin still gets one column, so the second
    // icon goes one row down.
    const EffectIconArea narrow = effect_icon_area(scene.view(), 200, kH);
    EXPECT_EQ(narrow.columns, 1u);
    const auto stacked = layout_effect_icons(scene.view(), 200, kH, scene.grid);
    ASSERT_EQ(stacked.size(), 2u);
    EXPECT_FLOAT_EQ(stacked[1].rect.left, stacked[0].rect.left);
    EXPECT_FLOAT_EQ(stacked[1].rect.top - stacked[0].rect.top, 39.0f * narrow.scale);
}

TEST_F(BasicInfo, StatusIconsAndThePremiumBadgeFollowTheEffects) {
    scene.effect(0, kBuff, 5.0f);
    scene.events.exp_rate = 1.5f;
    scene.events.speed_mask = 2;
    scene.events.premium = 1;
    scene.base.wall = platform::WallClock::time_point(std::chrono::seconds(1000));
    scene.events.premium_expiry = 2000;
    const auto status = layout_status_icons(scene.view(), kW, kH, scene.grid);
    ASSERT_EQ(status.size(), 2u);
    const EffectIconArea a = effect_icon_area(scene.view(), kW, kH);
    const float x0 = a.panel.left;
    EXPECT_FLOAT_EQ(status[0].rect.left, x0 + 42.0f * a.scale + 3.0f * a.scale);
    EXPECT_FLOAT_EQ(status[1].rect.left, x0 + 2 * 42.0f * a.scale + 3.0f * a.scale);
    const auto badge = premium_badge_rect(scene.view(), kW, kH, scene.grid);
    ASSERT_TRUE(badge.has_value());
    EXPECT_FLOAT_EQ(badge->left, x0 + 3 * 42.0f * a.scale + 3.0f * a.scale);
    EXPECT_EQ(buff_icon_count(scene.view(), kW, kH, scene.grid), 4u);
    // Expired premium time gives no badge.
    scene.events.premium_expiry = 1000;
    EXPECT_FALSE(premium_badge_rect(scene.view(), kW, kH, scene.grid).has_value());
}

// ---- The clock ----

TEST(GameClock, WallTimeWithTheServerZoneAndOffset) {
    EXPECT_EQ(format_game_clock(1797124025, 0), "2026/12/13 (Sun)  09:07:05");
    EXPECT_EQ(format_game_clock(1797124025, 3600), "2026/12/13 (Sun)  10:07:05");
    // Before 1970 reads as 0: 1970-01-01 08:00 on a Thursday.
    EXPECT_EQ(format_game_clock(-5, 0), "1970/01/01 (Thu)  08:00:00");
    // A negative offset past the epoch stays on the calendar.
    EXPECT_EQ(format_game_clock(0, -28801), "1969/12/31 (Wed)  23:59:59");
    EXPECT_EQ(format_game_clock(951782400 - 28800, 0), "2000/02/29 (Tue)  00:00:00");
}

TEST_F(BasicInfo, TheClockBoxShowsTheWallTime) {
    scene.base.wall = platform::WallClock::time_point(std::chrono::seconds(1797124025));
    draw();
    const ui::TextCmd* clock = text(list, "2026/12/13 (Sun)  09:07:05");
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(clock->colour, 0xFFF0E6C8u);
    EXPECT_FLOAT_EQ(clock->y, 5.0f);
    const float box = static_cast<float>(scene.measure(clock->text, 9).width) + 20.0f;
    EXPECT_FLOAT_EQ(clock->x, std::floor((kW - box) * 0.5f) + 10.0f);
}

TEST_F(BasicInfo, OnTheTouchLayoutATargetHidesTheClock) {
    scene.touch = true;
    scene.base.has_target = true;
    draw();
    for (const std::string& t : texts(list)) EXPECT_EQ(t.find('/'), std::string::npos) << t;
    scene.base.has_target = false;
    draw();
    const auto all = texts(list);
    EXPECT_TRUE(std::any_of(all.begin(), all.end(), [](const std::string& t) { return t.find('/') != std::string::npos; }));
}

TEST_F(BasicInfo, ThePointerClockKeepsClearOfTheAutoPotionButtonAndInsideTheScreen) {
    const auto clock_x = [&] {
        for (const std::string& t : texts(list))
            if (t.find('/') != std::string::npos) return text(list, t)->x - 10.0f;
        return -1.0f;
    };
    scene.base.auto_potion_button = [] { return std::optional<RoundButton>(RoundButton{{600.0f, 30.0f}, 20.0f}); };
    draw();
    const float box = static_cast<float>(scene.measure(format_game_clock(0, 0), 9).width) + 20.0f;
    EXPECT_FLOAT_EQ(clock_x(), 600.0f + 20.0f + 34.0f);
    // Wherever the button stands, a drawn clock is right of it and inside the screen.
    for (float cx : {700.0f, 760.0f, 820.0f, 880.0f}) {
        SCOPED_TRACE(cx);
        scene.base.auto_potion_button = [cx] { return std::optional<RoundButton>(RoundButton{{cx, 30.0f}, 20.0f}); };
        draw();
        if (clock_x() < 0) continue;
        EXPECT_GE(clock_x(), cx + 20.0f + 4.0f);
        EXPECT_LE(clock_x() + box, kW - 4.0f);
    }
    // Far right: no room beside the button, so no clock over it.
    scene.base.auto_potion_button = [] { return std::optional<RoundButton>(RoundButton{{1010.0f, 30.0f}, 20.0f}); };
    draw();
    EXPECT_EQ(clock_x(), -1.0f);
    // No button: centred.
    scene.base.auto_potion_button = [] { return std::optional<RoundButton>(); };
    draw();
    EXPECT_FLOAT_EQ(clock_x(), std::floor((kW - box) * 0.5f));
}

TEST_F(BasicInfo, MissingControlsLeaveImagesOutButDrawTheTexts) {
    scene.config.clear();
    scene.base.points = {5, 10, 0, 0, 0, 0, 0, 0};
    scene.base.level = 3;
    scene.effect(0, kBuff, 5.0f);
    draw();
    EXPECT_NE(text(list, "5"), nullptr);
    EXPECT_NE(text(list, "3"), nullptr);
    // The skill icon still comes (its sheet is the skill's), the gated images do not.
    EXPECT_EQ(images(list, "skill_icons.png").size(), 1u);
    EXPECT_TRUE(images_starting(list, "gauge_").empty());
}


// An exclusive window's path starts a new list: the basic information comes
// back in it as the window's companion, under the window, and only once.
class BasicInfoFrame : public test::FrameFixture {
protected:
    InfoScene scene;
};

TEST_F(BasicInfoFrame, TheGmWindowsPathDrawsTheBasicInformationUnderIt) {
    scene.base.points = {5, 10, 0, 0, 0, 0, 0, 0};
    frame.set_draw_row(DrawSlot::basic_info, [this](const FramePass& pass, ui::UiDrawList& l) {
        draw_basic_info(l, scene.view(), scene.fonts, pass.width, pass.height, scene.grid);
    });
    ExclusiveWindow& gm = frame.exclusive(ExclusivePath::gm_window);
    gm.guard = [](const FramePass&) { return true; };
    gm.draw = [this](const FramePass& pass, ui::UiDrawList& l) {
        frame.draw_piece(DrawSlot::name_plates, pass, l);  // none registered: nothing
        frame.draw_piece(DrawSlot::basic_info, pass, l);
        l.push_back(ui::TextCmd{"gm window", 0, 0, 0, 0});
    };
    EXPECT_EQ(run().end, FrameEnd::exclusive);
    EXPECT_EQ(images(list, "bar_HP.png").size(), 1u);
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(std::get<ui::TextCmd>(list.back()).text, "gm window");
}

}  // namespace basic_info_test
}  // namespace vanto::hud
