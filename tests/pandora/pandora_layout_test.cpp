// Zavidid's Box's layout and hit tests over the screen sizes and flavours
// the frame hands them.
#include "pandora/pandora_layout.hpp"

#include <gtest/gtest.h>

namespace vanto::pandora {
namespace {

struct ScaleCase {
    std::uint32_t w, h;
    bool touch;
    float scale, x, y;
    std::uint32_t font;
};

TEST(PandoraLayout, ScaleOriginAndFontFollowTheScreen) {
    const ScaleCase cases[] = {
        {1280, 720, false, 1.125f, 230.0f, 78.0f, 10},
        {800, 480, false, 1.0f, 36.0f, 0.0f, 9},     // the height rule's 1.0; the top clamps to 0
        {1024, 768, true, 1024.0f / 728.0f, 0.0f, 32.0f, 13},
        {1920, 1080, false, 1.4f, 450.0f, 190.0f, 13},  // 12.6 rounds to 13
        {400, 300, false, 0.6f, -19.0f, 0.0f, 9},     // never below 0.6, the left not clamped
        {4000, 3000, true, 4000.0f / 728.0f, 0.0f, 126.0f, 18},
    };
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << (c.touch ? " touch" : ""));
        const PandoraLayout l = pandora_window_layout(c.w, c.h, c.touch);
        EXPECT_NEAR(l.scale, c.scale, 1e-4f);
        // The touch layout fills the width: the floor may take the last float's crumb to -1.
        EXPECT_NEAR(l.window.left, c.x, c.touch ? 1.0f : 0.0f);
        EXPECT_FLOAT_EQ(l.window.top, c.y);
        EXPECT_EQ(l.font_size, c.font);
        EXPECT_NEAR(l.row_height, 40.0f * c.scale, 1e-3f);
    }
    const PandoraLayout l = pandora_window_layout(1280, 720, false);
    EXPECT_FLOAT_EQ(l.window.width, 819.0f);
    EXPECT_FLOAT_EQ(l.window.height, 562.5f);
    // Cells 0..4 on the left, 5..9 on the right, 58 units apart.
    EXPECT_FLOAT_EQ(l.result_cells[5].left, 230.0f + 258.0f * 1.125f);
    EXPECT_FLOAT_EQ(l.result_cells[9].top, 78.0f + (52.0f + 58.0f * 4) * 1.125f);
}

PandoraState open_box(std::size_t results, std::size_t items) {
    PandoraState s;
    s.open = true;
    for (std::size_t i = 0; i < results; ++i) s.results.push_back({100, static_cast<std::int32_t>(i), 1, 0.0f, 0});
    for (std::size_t i = 0; i < items; ++i) s.settings.box_items.push_back({0, -1, static_cast<std::uint32_t>(i + 1), 1.0f, 0});
    return s;
}

TEST(PandoraHitTest, ControlsCellsRowsAndTheWindow) {
    PandoraState s = open_box(3, 11);
    const PandoraLayout l = pandora_window_layout(1280, 720, false);
    const auto mid = [](const ui::UiRect& r) { return std::pair{r.left + r.width / 2, r.top + r.height / 2}; };
    const auto hit = [&](std::pair<float, float> p) { return pandora_hit_test(s, false, 1280, 720, p.first, p.second); };
    EXPECT_EQ(hit(mid(l.close_button)), (PandoraHit{kHitClose, 0}));
    EXPECT_EQ(hit(mid(l.open_button)), (PandoraHit{kHitOpen, 0}));
    EXPECT_EQ(hit(mid(l.clear_button)), (PandoraHit{kHitClearAll, 0}));
    EXPECT_EQ(hit(mid(l.gold_option)), (PandoraHit{kHitGold, 0}));
    EXPECT_EQ(hit(mid(l.premium_option)), (PandoraHit{kHitPremium, 0}));
    EXPECT_EQ(hit(mid(pandora_buy_rect(l.result_cells[2], l.scale))), (PandoraHit{kHitBuy, 2}));
    EXPECT_EQ(hit(mid(pandora_remove_rect(l.result_cells[1], l.scale))), (PandoraHit{kHitRemove, 1}));
    EXPECT_EQ(hit(mid(l.result_cells[0])), (PandoraHit{kHitCell, 0}));
    EXPECT_EQ(hit(mid(l.result_cells[3])), (PandoraHit{kHitWindow, 0})) << "a cell without a result";
    EXPECT_EQ(hit({l.list_area.left + 5, l.list_area.top + 1.5f * l.row_height}), (PandoraHit{kHitRow, 1}));
    // The 10-unit strip at the list's right is the scroll bar's: no row.
    EXPECT_EQ(hit({l.list_area.right - 5 * l.scale, l.list_area.top + 5}), (PandoraHit{kHitWindow, 0}));
    // The 3 pixels under a row belong to none.
    EXPECT_EQ(hit({l.list_area.left + 5, l.list_area.top + l.row_height - 1.5f}), (PandoraHit{kHitWindow, 0}));
    EXPECT_EQ(hit({5, 5}), PandoraHit{}) << "outside the window on the pointer layout";
    EXPECT_EQ(pandora_hit_test(s, true, 1280, 720, 5, 5), (PandoraHit{kHitWindow, 0})) << "the touch layout's screen";
    EXPECT_FALSE(pandora_window_contains(s, false, 5, 5, 1280, 720));
    EXPECT_TRUE(pandora_window_contains(s, false, l.window.left, l.window.bottom, 1280, 720)) << "edges are inside";
    EXPECT_TRUE(pandora_window_contains(s, true, 5, 5, 1280, 720));

    // While the sequence runs every point is the sequence's, and the window takes it.
    s.phase = kPhaseOpening;
    for (const auto& p : {mid(l.close_button), mid(l.result_cells[0]), std::pair{5.0f, 5.0f}})
        EXPECT_EQ(hit(p), (PandoraHit{kHitSequence, 0}));
    EXPECT_TRUE(pandora_window_contains(s, false, 5, 5, 1280, 720));
    s.open = false;
    EXPECT_EQ(hit(mid(l.close_button)), PandoraHit{});
    EXPECT_FALSE(pandora_window_contains(s, true, 5, 5, 1280, 720));
}

// Twelve held results (more than the replies ever hold): only the first ten cells are tested.
TEST(PandoraHitTest, OnlyTheFirstTenResultsAreTested) {
    const PandoraState s = open_box(12, 0);
    const PandoraLayout l = pandora_window_layout(1280, 720, false);
    for (std::size_t i = 0; i < kMaxResults; ++i) {
        const ui::UiRect& c = l.result_cells[i];
        EXPECT_EQ(pandora_hit_test(s, false, 1280, 720, c.left + 10, c.top + 10), (PandoraHit{kHitCell, i}));
    }
}

}  // namespace
}  // namespace vanto::pandora
