// The timed notice panels as pure drawing: the centre notice (size, width,
// box and fade), the alert banner's choice and fade, and the admin message
// box (wrap width, place, frame pieces, fade and its touch-layout place under
// the centre notice). Draw lists are compared; ages come from a held clock.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <deque>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "client/stage_notices.hpp"
#include "ui/font.hpp"
#include "ui/ui_text_fit.hpp"
#include "ui/window_text.hpp"

namespace vanto::client {
namespace notice_panels_test {

using namespace std::chrono_literals;
using Time = platform::SteadyClock::time_point;

// An image command's rectangle, from its top-left and bottom-right corners.
std::optional<ui::UiRect> quad_rect(const ui::UiDrawCmd& c) {
    const auto* q = std::get_if<ui::ImageCmd>(&c);
    if (!q) return std::nullopt;
    const ui::UiPoint a = q->corners[0], b = q->corners[2];
    return ui::UiRect::from_xywh(a.x, a.y, b.x - a.x, b.y - a.y);
}

class NoticePanels : public ::testing::Test {
protected:
    ui::FontCell fonts{[] {
        ui::FontSystem f;
        ui::set_font_style(f, 3);
        return f;
    }()};
    const Time start = Time{} + 1000s;
    void SetUp() override {
        if (ui::FontSystem probe; !ui::set_font_style(probe, 3)) GTEST_SKIP() << "the build has no built-in fonts";
    }
    NoticeFrame frame(std::uint32_t w, std::uint32_t h, bool touch, Time now) {
        NoticeFrame f{.fonts = fonts};
        f.width = w;
        f.height = h;
        f.touch_layout = touch;
        f.now = now;
        return f;
    }
    game::PinnedNotice notice(std::string text) { return game::PinnedNotice{std::move(text), 0xFFFFD27Au, start}; }
    std::vector<const ui::TextCmd*> texts(const ui::UiDrawList& list) {
        std::vector<const ui::TextCmd*> out;
        for (const ui::UiDrawCmd& c : list)
            if (const auto* t = std::get_if<ui::TextCmd>(&c)) out.push_back(t);
        return out;
    }
    std::vector<const ui::UiDrawCmd*> quads(const ui::UiDrawList& list) {
        std::vector<const ui::UiDrawCmd*> out;
        for (const ui::UiDrawCmd& c : list)
            if (!std::holds_alternative<ui::TextCmd>(c)) out.push_back(&c);
        return out;
    }
    static std::uint32_t alpha(std::uint32_t colour) { return colour >> 24; }
};

std::uint32_t colour_of(const ui::UiDrawCmd& c) {
    return std::visit([](const auto& x) -> std::uint32_t {
        if constexpr (requires { x.colour; }) return x.colour;
        else return 0;
    }, c);
}

TEST_F(NoticePanels, TheCentreNoticeTakesItsSizeAndWidthFromTheLayout) {
    WrappedLines cache;
    const std::optional<game::PinnedNotice> n = notice("Hello");
    struct Case {
        const char* name;
        std::uint32_t w, h;
        bool touch;
        float max_width;
        std::uint32_t points;
    };
    const Case cases[] = {
        {"pointer, wide: no upper bound", 1280, 720, false, 793.6f, 12},
        {"pointer, narrow: at least 260", 300, 400, false, 260.0f, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto l = layout_center_notice(n, frame(c.w, c.h, c.touch, start + 1s), cache);
        ASSERT_TRUE(l.has_value());
        EXPECT_NEAR(l->max_width, c.max_width, 0.01f);
        EXPECT_EQ(l->style, ui::game_text_style(fonts, c.points));
    }
    // The touch layout keeps clear of the auto-potion button (right edge 200)
    // and the party panel (x 10, scale 1) with no side placement.
    NoticeFrame f = frame(1280, 720, true, start + 1s);
    f.auto_potion = hud::RoundButton{{180, 300}, 20};
    f.party = hud::PartyDisplayPlace{10, 50, 1, {}};
    const auto t = layout_center_notice(n, f, cache);
    ASSERT_TRUE(t.has_value());
    EXPECT_NEAR(t->max_width, 704.0f, 0.01f);
    EXPECT_EQ(t->style, ui::game_text_style(fonts, 13));
    EXPECT_EQ(t->box.top, 8.0f);
}

TEST_F(NoticePanels, ATwoLineNoticeFadesInItsLastSecondAndIsGoneAfterEight) {
    WrappedLines cache;
    const std::optional<game::PinnedNotice> n = notice("First line\nSecond line");
    const NoticeFrame f = frame(1024, 768, false, start + 1s);
    const auto l = layout_center_notice(n, f, cache);
    ASSERT_TRUE(l.has_value());
    ASSERT_EQ(l->lines.size(), 2u);
    const float h = ui::ag_height_of(fonts, l->style);
    EXPECT_EQ(l->box.height, 2 * (h + 4) + 14);
    EXPECT_EQ(l->box.top, 96.0f);
    EXPECT_EQ(l->box.left, std::floor(512 - l->box.width / 2));
    // Full at 1 s: the box at alpha 200 of 255, the text whole.
    ui::UiDrawList full;
    draw_fading_notice(full, *n, *l, f);
    ASSERT_EQ(texts(full).size(), 4u);  // a shadow and the line, twice
    EXPECT_EQ(alpha(texts(full)[1]->colour), 255u);
    EXPECT_EQ(alpha(colour_of(*quads(full)[0])), 200u);
    // Half way through its last second.
    const NoticeFrame late = frame(1024, 768, false, start + 7500ms);
    const auto l2 = layout_center_notice(n, late, cache);
    ASSERT_TRUE(l2.has_value());
    ui::UiDrawList half;
    draw_fading_notice(half, *n, *l2, late);
    EXPECT_EQ(alpha(texts(half)[1]->colour), 127u);
    EXPECT_EQ(alpha(texts(half)[0]->colour), 99u);  // the shadow
    EXPECT_EQ(alpha(colour_of(*quads(half)[0])), 99u);
    EXPECT_FALSE(layout_center_notice(n, frame(1024, 768, false, start + 8010ms), cache).has_value());
    EXPECT_FALSE(layout_center_notice(std::nullopt, f, cache).has_value());
}

TEST_F(NoticePanels, TheAlertBannerShowsTheNewestQualifyingEntry) {
    std::deque<game::NoticeEntry> list;
    const auto entry = [](std::string text, bool alert, float age, std::string payload = {}) {
        game::NoticeEntry e;
        e.text = std::move(text);
        e.alert = alert;
        e.age = age;
        e.payload = std::move(payload);
        return e;
    };
    list.push_back(entry("older alert", true, 2.75f));
    list.push_back(entry("with a payload", true, 0.5f, "item"));
    list.push_back(entry("not an alert", false, 0.1f));
    const AlertBanner banner = alert_banner(list);
    ASSERT_NE(banner.entry, nullptr);
    EXPECT_EQ(banner.text, "older alert");
    ui::UiDrawList drawn;
    draw_alert_banner(drawn, fonts, banner, false, 1024, 768);
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(alpha(colour_of(drawn[0])), 100u);  // floor(200 x 0.5)
    list.front().age = 3.0f;
    EXPECT_EQ(alert_banner(list).entry, nullptr);
}

TEST_F(NoticePanels, TheAdminBoxWrapsAndStandsWhereItsControlsSay) {
    chat::RecentLines admin;
    admin.changed = start;
    admin.lines = {"[Admin]The server restarts at twelve o'clock tonight for the festival of lanterns, so "
                   "travellers of every road and town should log out before then."};
    WrappedLines cache;
    // Every control missing: wrapped at 343, the default place, only the dark body and the lines.
    const NoticeFrame bare = frame(1280, 960, false, start + 1s);
    ui::UiDrawList list;
    draw_admin_message(list, admin, bare, std::nullopt, cache);
    EXPECT_EQ(cache.width, 343.0f);
    ASSERT_GE(cache.lines.size(), 2u);
    for (float w : cache.widths) EXPECT_LE(w, 343.0f);
    const auto q = quads(list);
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(colour_of(*q[0]), 176u << 24);
    const std::optional<ui::UiRect> body = quad_rect(*q[0]);
    ASSERT_TRUE(body.has_value());
    EXPECT_EQ(body->left - 2, std::floor(44.0f * 1280 / 1024));
    EXPECT_EQ(body->top - 2, std::floor(std::max(95.0f * 960 / 768, 6.0f)));
    const auto lines = texts(list);
    ASSERT_EQ(lines.size(), cache.lines.size());
    for (const ui::TextCmd* t : lines) EXPECT_EQ(t->colour, 0xFFFF0000u);
    // The buff icons lower it when their bottom is further down.
    NoticeFrame buffs = bare;
    buffs.buff_icons_bottom = 300;
    ui::UiDrawList lower;
    draw_admin_message(lower, admin, buffs, std::nullopt, cache);
    EXPECT_EQ(quad_rect(*quads(lower)[0])->top - 2, 306.0f);
    // With the controls: the dummy's width, the display's place, the eight
    // edges drawn from their textures and the body missing: a dark quad.
    ui::UiConfig config;
    ui::ControlCfg dummy;
    dummy.rect = ui::UiRect::from_xywh(10, 10, 200, 20);
    config["BASIC_ADMIN_MESSAGE_DUMMY"] = dummy;
    ui::ControlCfg display;
    display.rect = ui::UiRect::from_xywh(512, 384, 10, 10);
    config["ADMIN_MESSAGE_DISPLAY"] = display;
    for (const char* part : {"LEFT", "RIGHT", "TOP", "BOTTOM", "LEFTTOP", "RIGHTTOP", "LEFTBOTTOM", "RIGHTBOTTOM"}) {
        ui::ControlCfg c;
        c.texture = "frame.png";
        config[std::string("BASIC_LINE_BOX_EX_") + part + "_CHAT"] = c;
    }
    NoticeFrame configured = bare;
    configured.config = &config;
    ui::UiDrawList framed;
    draw_admin_message(framed, admin, configured, std::nullopt, cache);
    EXPECT_EQ(cache.width, 200.0f);
    const auto fq = quads(framed);
    ASSERT_EQ(fq.size(), 9u);
    EXPECT_EQ(colour_of(*fq[0]), 176u << 24);
    EXPECT_EQ(quad_rect(*fq[0])->left - 2, 640.0f);
    EXPECT_EQ(quad_rect(*fq[0])->top - 2, 480.0f);
    // Fading: half alpha at 9.75 s, gone at 10 s; an empty list draws nothing.
    ui::UiDrawList fading;
    draw_admin_message(fading, admin, frame(1280, 960, false, start + 9750ms), std::nullopt, cache);
    EXPECT_EQ(alpha(texts(fading)[0]->colour), 127u);
    ui::UiDrawList gone;
    draw_admin_message(gone, admin, frame(1280, 960, false, start + 10s), std::nullopt, cache);
    EXPECT_TRUE(gone.empty());
    chat::RecentLines empty;
    empty.changed = start;
    ui::UiDrawList none;
    draw_admin_message(none, empty, bare, std::nullopt, cache);
    EXPECT_TRUE(none.empty());
}

TEST_F(NoticePanels, OnTheTouchLayoutTheAdminBoxStandsUnderTheCentreNotice) {
    chat::RecentLines admin;
    admin.changed = start + 5s;
    admin.lines = {"[Admin]Server restart at 12"};
    WrappedLines center_cache, admin_cache;
    const std::optional<game::PinnedNotice> n = notice("Centre notice");
    const auto top_of = [&](const NoticeFrame& f) {
        const auto center = layout_center_notice(n, f, center_cache);
        ui::UiDrawList list;
        draw_admin_message(list, admin, f, center, admin_cache);
        return quad_rect(*quads(list)[0])->top - 4;
    };
    const NoticeFrame showing = frame(1280, 720, true, start + 6s);
    const auto center = layout_center_notice(n, showing, center_cache);
    ASSERT_TRUE(center.has_value());
    EXPECT_EQ(top_of(showing), std::floor(center->box.bottom + 6));
    // After the notice's eight seconds it moves back up to the HUD line.
    EXPECT_EQ(top_of(frame(1280, 720, true, start + 8100ms)), 8.0f);
    // The battlefield notify button pushes it below the button line.
    NoticeFrame battle = frame(1280, 720, true, start + 8100ms);
    battle.battlefield_button = true;
    const float q = std::clamp(1280.0f / 1100, 0.85f, 1.3f);
    EXPECT_EQ(top_of(battle), std::floor(std::floor(6.0f) + 54 * q + 6));
}

}  // namespace notice_panels_test
}  // namespace vanto::client
