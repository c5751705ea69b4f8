// The bonus-time gauge through the program's own road: the loopback peer's
// field server sends the event's messages, the dispatcher hands them to the
// battle pass feature, the game's step counts their seconds and the HUD draws
// the gauge under the minimap, with its tooltip under the pointer.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>

#include "battlepass/battle_pass_window.hpp"
#include "battlepass/bonus_time.hpp"
#include "client/frame_road.hpp"
#include "game/game_state.hpp"
#include "platform/log.hpp"
#include "support/status_messages.hpp"

namespace vanto::client {
namespace bonus_time_road_test {

namespace sm = test::status;

class BonusTimeRoad : public FrameRoad {
protected:
    void enter_at_level(std::uint16_t level) {
        ASSERT_NO_FATAL_FAILURE(enter_game_drawn(false, 1024, 768));
        // The wall clock stands still: a start time a number of seconds ago
        // stays that many seconds ago however slow the machine is.
        client->shell->clock.advance_wall(std::chrono::seconds(0));
        peer.send(test::PeerRole::field, sm::level_up(0, level, 0));
        ASSERT_TRUE(redraw_until([&] { return state().player_state.level == level; }));
    }
    // The server's time now, as the client projects it.
    std::int64_t server_now() {
        const auto wall = client->shell->clock.wall_now().time_since_epoch();
        return std::chrono::duration_cast<std::chrono::seconds>(wall).count() + state().status.bonus_time.clock_offset;
    }
    const game::BonusGauge& gauge() { return state().tick.bonus_gauge; }
    battlepass::BattlePassWindowFeature& feature() {
        return *state().services.find<battlepass::BattlePassWindowFeature>();
    }
    battlepass::BonusGaugeLook look() {
        const auto size = interface_size();
        const hud::HudView view = stage_frame()->hud_view();
        return battlepass::BonusGaugeLook{*client->fonts, nullptr, nullptr, false, false,
                                          ui::hud_side_panel_rect(hud::side_input(view), size[0], size[1])};
    }
    ui::UiRect gauge_area() {
        const auto size = interface_size();
        return battlepass::bonus_gauge_place(look(), size[0], size[1]).whole;
    }
    void send(const test::PeerBytes& m) { peer.send(test::PeerRole::field, m); }
    using FrameRoad::send;
    // The gauge's commands alone, as the HUD drew them this frame.
    ui::UiDrawList gauge_list() {
        const ui::UiRect area = gauge_area();
        ui::UiDrawList out;
        for (const ui::UiDrawCmd& c : list()) {
            ui::UiDrawCmd copy = c;
            if (ui::clip_draw_cmd(*client->fonts, ui::UiRect::from_xywh(area.left - 2, area.top - 2, 260, 80), copy))
                out.push_back(copy);
        }
        return out;
    }
};

// 4301 over levels 1 to 200 with the own level 10 and a state whose charge
// began 15 s ago: the gauge charges and shows what is left; every message is logged
// with the level; the tooltip shows the rates and the remaining time.
TEST_F(BonusTimeRoad, TheGaugeChargesUnderTheMinimapWithItsTooltip) {
    ASSERT_NO_FATAL_FAILURE(enter_at_level(10));
    log::Capture cap(log::Level::info);
    // The state message keeps the rates (a charge that starts clears them).
    send(sm::bonus_time_info(1, 200, 90, 30, 1.5f, 2.0f));
    send(sm::bonus_time_state(true, server_now() - 15, 90, 30, 1, 200));
    ASSERT_TRUE(redraw_until([&] { return gauge().running && gauge().shown_charge == 75; }));
    EXPECT_TRUE(gauge().active);
    EXPECT_FALSE(gauge().consuming);
    EXPECT_TRUE(shows("01:15"));
    const auto lines = cap.lines();
    const auto logged = [&](std::string_view what) {
        return std::ranges::any_of(lines, [&](const std::string& l) {
            return l.find("VantoClient::bonus_time") != std::string::npos && l.find(what) != std::string::npos &&
                   l.find("(level 10)") != std::string::npos;
        });
    };
    EXPECT_TRUE(logged("bonus time: event info, levels 1-200, charge 90 s, bonus 30 s, rates 1.50/2.00"));
    EXPECT_TRUE(logged("bonus time: state active, start "));
    // The gauge stands under the minimap's panel.
    const auto size = interface_size();
    const ui::SidePanelLayout side = look().side;
    ASSERT_NE(side.kind, 2);
    EXPECT_FLOAT_EQ(gauge_area().top, side.panel.bottom + 31);
    (void)size;
    // The tooltip under the pointer: the rates from the sample's text, the
    // time from the built-in second line.
    EXPECT_FALSE(shows("Exp: 1.50 Item: 2.00"));
    const ui::UiRect g = gauge_area();
    move_to(g.left + g.width / 2, g.top + g.height / 2);
    EXPECT_TRUE(shows("Exp: 1.50 Item: 2.00"));
    EXPECT_TRUE(shows("Remaining: 01:15"));
    ASSERT_NO_FATAL_FAILURE(expect_picture_of("bonus_time_charging_tooltip.png", gauge_list()));
}

// vanto_rs.ini's [HUD] BonusGaugeConfigured puts the gauge where the
// interface configuration places it although the minimap stands there: the
// sample gives no BONUSTIME_EVENT_GAUGE, so at the built-in W - 353 - 111, 28.
TEST_F(BonusTimeRoad, TheConfiguredPlaceFlagTakesTheGaugeFromUnderTheMinimap) {
    {
        std::ofstream ini(dir.path() / "vanto_rs.ini", std::ios::binary);
        ini << "[HUD]\r\nBonusGaugeConfigured = 1\r\n";
    }
    ASSERT_NO_FATAL_FAILURE(enter_at_level(10));
    ASSERT_TRUE(state().settings.hud_layout.bonus_gauge_configured);
    send(sm::bonus_time_info(1, 200, 90, 30, 1.5f, 2.0f));
    send(sm::bonus_time_state(true, server_now() - 15, 90, 30, 1, 200));
    ASSERT_TRUE(redraw_until([&] { return gauge().running && gauge().shown_charge == 75; }));
    redraw();
    ASSERT_NE(look().side.kind, 2);  // the minimap is there
    const ui::TextCmd* clock = test::find_text(list(), "01:15");
    ASSERT_NE(clock, nullptr);
    const float left = static_cast<float>(interface_size()[0]) - 353 - battlepass::kGaugeWidth;
    EXPECT_GE(clock->x, left);
    EXPECT_LT(clock->x, left + battlepass::kTimeBoxWidth);
    EXPECT_GE(clock->y, 28.0f);
    EXPECT_LT(clock->y, 28.0f + battlepass::kGaugeHeight);
}

// With the own level above the range the gauge stays hidden although the
// event runs; a state message of the same charge time and active 0 clears
// only the active flag.
TEST_F(BonusTimeRoad, OutOfRangeHidesTheGaugeAndAnInactiveStateClearsOnlyActive) {
    ASSERT_NO_FATAL_FAILURE(enter_at_level(250));
    send(sm::bonus_time_info(1, 200, 60, 30, 1.5f, 2.0f));
    ASSERT_TRUE(redraw_until([&] { return gauge().active; }));
    redraw();
    EXPECT_FALSE(gauge().running);
    EXPECT_EQ(state().status.bonus_time.in_range, 0);
    EXPECT_FALSE(shows("01:00"));
    send(sm::bonus_time_state(false, server_now(), 60, 45, 300, 400));
    ASSERT_TRUE(redraw_until([&] { return !gauge().active; }));
    EXPECT_EQ(state().status.bonus_time.level_min, 1);
    EXPECT_EQ(state().status.bonus_time.level_max, 200);
    EXPECT_EQ(gauge().consume_seconds, 30u);
    // Levelling into the range shows the gauge once the event runs again.
    send(sm::bonus_time_state(true, server_now() - 5, 60, 30, 1, 300));
    ASSERT_TRUE(redraw_until([&] { return gauge().active && gauge().running; }));
    EXPECT_EQ(state().status.bonus_time.level_max, 300);
}

// The bonus period: a start time of 0 keeps the elapsed time, the banner
// shows and fades, the bar empties with the bonus seconds; when it has run
// out the gauge reads 00:00 until the server restarts the charge.
TEST_F(BonusTimeRoad, TheBonusPeriodKeepsTheElapsedTimeAndShowsItsBanner) {
    ASSERT_NO_FATAL_FAILURE(enter_at_level(10));
    send(sm::bonus_time_info(1, 200, 20, 10, 1.5f, 2.0f));
    send(sm::bonus_charge_starts(server_now() - 18));
    ASSERT_TRUE(redraw_until([&] { return gauge().running && gauge().elapsed >= 18; }));
    const float before = gauge().elapsed;
    send(sm::bonus_time_starts(0, 1.75f, 2.5f));
    ASSERT_TRUE(redraw_until([&] { return gauge().consuming; }));
    EXPECT_GE(gauge().elapsed, before);
    EXPECT_LT(gauge().elapsed, before + 1);
    EXPECT_TRUE(state().tick.bonus_banner.on);
    EXPECT_TRUE(shows("BONUS TIME"));
    EXPECT_EQ(feature().bonus_rates().exp, 1.75f);
    const ui::UiRect g = gauge_area();
    move_to(g.left + g.width / 2, g.top + g.height / 2);
    EXPECT_TRUE(shows("Exp: 1.75 Item: 2.50"));
    ASSERT_NO_FATAL_FAILURE(expect_picture_of("bonus_time_bonus_tooltip.png", gauge_list()));
    // The banner goes after its life.
    EXPECT_TRUE(redraw_within(std::chrono::seconds(4), [&] { return !state().tick.bonus_banner.on; }));
    EXPECT_FALSE(shows("BONUS TIME"));
    // The charge restarts from the server: the rates go, the bar refills from empty.
    send(sm::bonus_charge_starts(0));
    ASSERT_TRUE(redraw_until([&] { return !gauge().consuming; }));
    EXPECT_EQ(feature().bonus_rates().exp, 0.0f);
    EXPECT_LT(gauge().elapsed, 1.0f);
    // 4302 ends the event: the gauge goes.
    send(sm::bonus_time_ended());
    ASSERT_TRUE(redraw_until([&] { return !gauge().active && !gauge().running; }));
    EXPECT_FALSE(shows("00:20"));
}

TEST(BonusTimeClock, MinutesAndSecondsOfWhatIsLeft) {
    const std::pair<std::int64_t, std::string_view> cases[] = {
        {75, "01:15"}, {0, "00:00"}, {-3, "00:00"}, {59, "00:59"}, {3600, "60:00"}};
    for (const auto& [seconds, text] : cases) EXPECT_EQ(battlepass::bonus_time_clock(seconds), text) << seconds;
}

TEST(BonusTimeBanner, FadesInAndOutOverItsLife) {
    EXPECT_EQ(battlepass::bonus_banner_alpha(0), 0.0f);
    EXPECT_FLOAT_EQ(battlepass::bonus_banner_alpha(0.125f), 0.5f);
    EXPECT_EQ(battlepass::bonus_banner_alpha(1.5f), 1.0f);
    EXPECT_NEAR(battlepass::bonus_banner_alpha(3.25f), 0.5f, 1e-5);
    EXPECT_EQ(battlepass::bonus_banner_alpha(3.7f), 0.0f);
}

}  // namespace bonus_time_road_test
}  // namespace vanto::client
