// The trade window's layout on pointer and touch screens, the title of a
// long name, and when the window has the keys.
#include <gtest/gtest.h>

#include <functional>

#include "support/ui_rects.hpp"
#include "trade_fixture.hpp"

namespace vanto::social::test_trade {
namespace {

TEST(TradeLayoutTable, SizesFollowTheScreenAndTheLayout) {
    struct Case {
        bool touch;
        std::uint32_t w, h;
        float cell;
        std::uint64_t columns, rows;
        ui::UiRect window;
        ui::UiPoint own, partner;
    };
    const Case cases[] = {
        {false, 1024, 768, 39, 12, 4, ui::xywh(461, 120, 546, 528), {475, 180}, {739, 180}},
        {true, 700, 1200, 64, 6, 4, ui::xywh(134, 131, 432, 938), {148, 197}, {148, 419}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w);
        const TradeLayout l = trade_window_layout(c.touch, c.w, c.h);
        EXPECT_EQ(l.cell, c.cell);
        EXPECT_EQ(l.bag_columns, c.columns);
        EXPECT_EQ(l.bag_rows, c.rows);
        test::expect_rect(l.window, c.window.left, c.window.top, c.window.width, c.window.height, "window");
        EXPECT_EQ((ui::UiPoint{l.own_panel.left, l.own_panel.top}), c.own);
        EXPECT_EQ((ui::UiPoint{l.partner_panel.left, l.partner_panel.top}), c.partner);
        // The grids, the gold row and the buttons lie inside the window, one under another.
        EXPECT_LE(l.own_grid.bottom, l.own_gold.top);
        EXPECT_LE(l.own_panel.bottom, l.hint.top);
        EXPECT_LE(l.hint.bottom, l.bag_grid.top);
        EXPECT_LE(l.bag_grid.bottom, l.prev.top);
        EXPECT_LE(l.status.bottom, l.lock.top + 0.01f);
        EXPECT_NEAR(l.cancel.bottom + (c.touch ? 14 : 14), l.window.bottom, 0.01f);
        EXPECT_NEAR(l.cancel.right, l.bag_grid.right, 0.01f);
    }
}

TEST(TradeLayoutTable, TallAndSmallSizesAndAShortScreen) {
    // 800 x 600 uses the tall title bar (50), 800 x 550 the small one (40).
    EXPECT_EQ(trade_window_layout(false, 800, 600).title_bar.height, 50);
    EXPECT_EQ(trade_window_layout(false, 800, 550).title_bar.height, 40);
    const TradeLayout l = trade_window_layout(false, 1024, 300);
    EXPECT_EQ(l.bag_rows, 1u);
    EXPECT_EQ(l.cell, 16);
    EXPECT_EQ(l.bag_grid.height, 16);
}

class TradeFocus : public TradeStage {};

TEST_F(TradeFocus, TheWindowHasTheKeysOnlyWithNothingOverIt) {
    ASSERT_NO_FATAL_FAILURE(enter_trade_stage());
    EXPECT_FALSE(trade_window_has_focus(*st, social()));
    ASSERT_NO_FATAL_FAILURE(open_trade());
    EXPECT_TRUE(trade_window_has_focus(*st, social()));
    struct Case {
        const char* name;
        std::function<void()> cover, uncover;
    };
    const Case cases[] = {
        {"keypad", [&] { social().window.gold_keypad_open = true; }, [&] { social().window.gold_keypad_open = false; }},
        {"details", [&] { social().window.details_open = true; }, [&] { social().window.details_open = false; }},
        {"request", [&] { session().request_box = game::RequestBox{{}, game::kTradeRequestBox, 5, 0}; },
         [&] { session().request_box.reset(); }},
        {"duel modal", [&] { session().duel_box = game::DuelBox{}; }, [&] { session().duel_box.reset(); }},
        {"touch layout", [&] { st->settings.touch_layout = true; }, [&] { st->settings.touch_layout = false; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.cover();
        EXPECT_FALSE(trade_window_has_focus(*st, social()));
        c.uncover();
        EXPECT_TRUE(trade_window_has_focus(*st, social()));
    }
}

TEST_F(TradeFocus, ALongPartnerNameIsCutInTheTitle) {
    // The portrait touch window is the narrowest; names are at most 32 bytes.
    ASSERT_NO_FATAL_FAILURE(enter_trade_stage(true, 700, 1200));
    ASSERT_NO_FATAL_FAILURE(bob_in_view(kBob, std::string(32, 'W')));
    ASSERT_NO_FATAL_FAILURE(open_trade());
    std::string title;
    for (const ui::UiDrawCmd& c : drawn())
        if (const auto* t = std::get_if<ui::TextCmd>(&c); t && t->text.view().find("Trade  ") != std::string_view::npos)
            title = std::string(t->text.view());
    EXPECT_TRUE(title.starts_with("Trade  \xC2\xB7  WWW")) << title;
    EXPECT_TRUE(title.ends_with(ui::kEllipsis)) << title;
    EXPECT_LT(title.size(), std::string("Trade  \xC2\xB7  ").size() + 32);
}

}  // namespace
}  // namespace vanto::social::test_trade
