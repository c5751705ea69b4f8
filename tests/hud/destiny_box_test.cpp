// The Destiny Box HUD: the gauge's colours and time text, the banner's
// layered copies, the window's grid on two screens, the switch and the
// leader rule, and the button that a blocking window hides.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "hud/destiny_box.hpp"
#include "platform/key_codes.hpp"

namespace vanto::hud {
namespace {

TEST(DestinyBoxGauge, ColoursFollowTheShareLeft) {
    struct Case {
        float remaining, total;
        std::string_view control;
    };
    const Case cases[] = {
        {10.0f, 30.0f, "MINIBAR_GAUGE_YELLOW"}, {9.8f, 30.0f, "MINIBAR_GAUGE_RED"},
        {20.0f, 30.0f, "MINIBAR_GAUGE_GREEN"},  {5.0f, 0.0f, "MINIBAR_GAUGE_GREEN"},  // total 0 counts as 0.001 s
        {-1.0f, 30.0f, "MINIBAR_GAUGE_RED"},
    };
    for (const Case& c : cases) EXPECT_EQ(destiny_box_gauge(c.remaining, c.total).control, c.control) << c.remaining;
    EXPECT_FLOAT_EQ(destiny_box_gauge(5.0f, 0.0f).share, 1.0f);
    EXPECT_FLOAT_EQ(destiny_box_gauge(std::numeric_limits<float>::quiet_NaN(), 30.0f).share, 0.0f);
    EXPECT_FLOAT_EQ(destiny_box_gauge(std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity()).share,
                    0.0f);
}

TEST(DestinyBoxGauge, TimeTextRoundsUp) {
    EXPECT_EQ(destiny_box_time_text(0.2f), "1s");
    EXPECT_EQ(destiny_box_time_text(12.0f), "12s");
    EXPECT_EQ(destiny_box_time_text(-3.0f), "0s");
    EXPECT_EQ(destiny_box_time_text(std::numeric_limits<float>::quiet_NaN()), "0s");
}

// Times from the server out of any real range: no cast overflows (the
// sanitizers would stop the test), the text saturates and a time that is not
// a finite number shows an empty gauge and ends the box at the next tick.
TEST(DestinyBoxGauge, TimesOutOfRangeGiveStableTextsAndAnEmptyGauge) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float remaining, total;
        std::string_view text;
        float share;
        bool ends;
    };
    const Case cases[] = {
        {kInf, 30.0f, "0s", 0.0f, true},         {kNaN, 30.0f, "0s", 0.0f, true},
        {1e19f, 30.0f, "99999s", 1.0f, false},   {3.4e38f, 30.0f, "99999s", 1.0f, false},
        {-1.0f, 30.0f, "0s", 0.0f, true},        {-kInf, 30.0f, "0s", 0.0f, true},
        {99999.5f, 30.0f, "99999s", 1.0f, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(destiny_box_time_text(c.remaining), c.text) << c.remaining;
        EXPECT_FLOAT_EQ(destiny_box_gauge(c.remaining, c.total).share, c.share) << c.remaining;
        DestinyBoxState b;
        b.active_kind = 3;
        b.remaining = c.remaining;
        b.total = c.total;
        advance_destiny_box(b, 0.02f);
        EXPECT_EQ(b.active_kind == 0, c.ends) << c.remaining;
    }
}

TEST(DestinyBoxBanner, CopiesFadeInTurn) {
    const auto early = destiny_box_banner(0.25f);
    EXPECT_EQ(early[0].alpha, 92u);  // 100 · (1 − 0.05 / 0.7)
    EXPECT_EQ(early[1].alpha, 100u);
    EXPECT_EQ(early[2].alpha, 255u);
    const auto late = destiny_box_banner(1.0f);
    EXPECT_EQ(late[0].alpha, 0u);
    EXPECT_EQ(late[1].alpha, 0u);
    EXPECT_EQ(late[2].alpha, 145u);  // 255 · (1 − 0.3 / 0.7), truncated
    for (const BannerCopy& c : destiny_box_banner(1.7f)) EXPECT_EQ(c.alpha, 0u);
    const auto first = destiny_box_banner(0.05f);
    EXPECT_GT(first[0].alpha, 0u);
    EXPECT_EQ(first[1].alpha, 0u);  // not started yet
}

TEST(DestinyBoxWindow, GridOnTwoScreens) {
    const DestinyBoxWindowLayout wide = destiny_box_window_layout(1280, 720);
    EXPECT_FLOAT_EQ(wide.panel.width, 820.0f);
    EXPECT_FLOAT_EQ(wide.panel.height, 696.0f);
    EXPECT_EQ(wide.columns, 3u);
    EXPECT_EQ(wide.rows, 4u);
    const DestinyBoxWindowLayout tall = destiny_box_window_layout(600, 800);
    EXPECT_FLOAT_EQ(tall.panel.width, 580.0f);
    EXPECT_FLOAT_EQ(tall.panel.height, 720.0f);
    EXPECT_EQ(tall.columns, 2u);
    EXPECT_EQ(tall.rows, 6u);
    // The twelfth box ends inside the panel, above the notes.
    const ui::UiRect last = tall.box(11);
    EXPECT_LE(last.bottom, tall.panel.bottom - 118.0f);
    EXPECT_FLOAT_EQ(tall.box(1).left - tall.box(0).left, tall.cell_width);
}

struct Pointer {
    DestinyBoxState box;
    std::uint8_t pickup = 1;
    DestinyBoxView view;
    Pointer() { view.buff_icons = ui::UiRect::from_xywh(10, 100, 120, 40); }
    DestinyBoxInput click(const ui::UiRect& r, std::uint32_t w = 1280, std::uint32_t h = 720) {
        ui::FrameInput in;
        in.cursor = {static_cast<std::int32_t>(r.left + r.width / 2), static_cast<std::int32_t>(r.top + r.height / 2)};
        in.left = ui::kButtonReleased;
        return handle_destiny_box_input(box, pickup, view, in, w, h);
    }
};

TEST(DestinyBoxInput, TheButtonOpensTheWindowUnlessSomethingBlocks) {
    Pointer p;
    const ui::UiRect button = destiny_box_button_rect(p.view, 1280, 720);
    EXPECT_FLOAT_EQ(button.left, 10.0f);
    EXPECT_FLOAT_EQ(button.top, 148.0f);
    EXPECT_FLOAT_EQ(button.width, 42.0f);
    p.view.pet_present = true;
    EXPECT_FLOAT_EQ(destiny_box_button_rect(p.view, 1280, 720).left, 152.0f);
    p.view.pet_present = false;
    p.view.blocking = true;
    EXPECT_FALSE(p.click(button).took);
    EXPECT_EQ(p.box.open, 0);
    p.view.blocking = false;
    p.view.request_pending = true;
    EXPECT_FALSE(p.click(button).took);
    p.view.request_pending = false;
    const DestinyBoxInput r = p.click(button);
    EXPECT_TRUE(r.took);
    EXPECT_EQ(r.action, DestinyBoxAction::opened);
    EXPECT_EQ(p.box.open, 1);
    // Open, the window still answers with the bag up: Escape closes it.
    p.view.blocking = true;
    ui::FrameInput esc;
    esc.keys[platform::kKeyEscape] = ui::kKeyPressed;
    EXPECT_TRUE(handle_destiny_box_input(p.box, p.pickup, p.view, esc, 1280, 720).took);
    EXPECT_EQ(p.box.open, 0);
}

TEST(DestinyBoxInput, TheSwitchAndThePartyLeader) {
    struct Case {
        bool in_party;
        std::uint32_t leader;
        DestinyBoxAction action;
        std::uint8_t pickup_after;
    };
    const Case cases[] = {
        {false, 0, DestinyBoxAction::flipped, 0},
        {true, 7, DestinyBoxAction::send_flip, 0},
        {true, 8, DestinyBoxAction::leader_only, 1},
    };
    for (const Case& c : cases) {
        Pointer p;
        p.box.open = 1;
        p.view.in_party = c.in_party;
        p.view.leader_id = c.leader;
        p.view.own_id = 7;
        const DestinyBoxInput r = p.click(destiny_box_window_layout(1280, 720).toggle);
        EXPECT_TRUE(r.took);
        EXPECT_EQ(r.action, c.action) << c.leader;
        EXPECT_EQ(p.pickup, c.pickup_after) << c.leader;
        EXPECT_EQ(p.box.open, 1);
    }
    Pointer p;
    p.box.open = 1;
    EXPECT_EQ(p.click(destiny_box_window_layout(1280, 720).close).action, DestinyBoxAction::closed);
    EXPECT_EQ(p.box.open, 0);
}

TEST(DestinyBoxClock, TheBoxEndsAndTheBannerAges) {
    DestinyBoxState b;
    b.active_kind = 3;
    b.remaining = 1.0f;
    b.total = 30.0f;
    b.banner_kind = 3;
    advance_destiny_box(b, 0.6f);
    EXPECT_EQ(b.active_kind, 3u);
    EXPECT_FLOAT_EQ(b.banner_time, 0.6f);
    advance_destiny_box(b, 0.6f);
    EXPECT_EQ(b.active_kind, 0u);
    EXPECT_FLOAT_EQ(b.remaining, 0.0f);
}

}  // namespace
}  // namespace vanto::hud
