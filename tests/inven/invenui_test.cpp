// The bag window's geometry and drawing: placements, grid rows, the sort
// button's wait, the footer, counts, the action row and the carried icon.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cmath>
#include <string>
#include <variant>
#include <vector>

#include "bag_fixture.hpp"

namespace vanto::inven {
namespace invenui_test {

using namespace test;

struct Drawn : Bag {
    ui::FontCell fonts{builtin_fonts()};
    TooltipUi tip{nullptr, nullptr, nullptr, &fonts};
    ui::UiDrawList panel(std::uint32_t w = 800, std::uint32_t h = 600) {
        return draw_inventory_panel(window.ui, *state, tip, w, h);
    }
    static const ui::TextCmd* text(const ui::UiDrawList& list, std::string_view t) {
        for (const ui::UiDrawCmd& c : list)
            if (const auto* x = std::get_if<ui::TextCmd>(&c); x && x->text == t) return x;
        return nullptr;
    }
    // The grid's cell backgrounds: slot-sheet quads of the cell side.
    static std::size_t cells(const ui::UiDrawList& list, float side) {
        std::size_t n = 0;
        for (const ui::UiDrawCmd& c : list)
            if (const auto* q = std::get_if<ui::ImageCmd>(&c);
                q && q->name == "@inventory-slots.png" && std::abs(q->corners[1].x - q->corners[0].x - side) < 0.01f &&
                q->uv[0].y < 0.5f && !(q->uv[0].x == 0.0f && q->uv[0].y == 0.25f) && q->uv[0].y < 0.26f &&
                !(q->uv[0].y == 0.25f && q->uv[0].x > 0.0f))
                ++n;
        return n;
    }
};

TEST(InventoryLayout, Placements) {
    struct Case {
        std::uint32_t w, h;
        bool touch, narrow;
        float scale, panel_left, detail_left, detail_width, detail_height;
    } cases[] = {
        {759, 760, false, true, 735.0f / 360.0f, 12, 12, 735, 634},
        {760, 761, false, false, 1.0f, 400, 58, 342, 620},
        {800, 600, false, false, 1.0f, 440, 98, 342, 544},
        {1280, 720, false, false, 1.1377778f, 870.4f, 481.28f, 389.12f, 637.1555f},
    };
    for (const Case& c : cases) {
        const InventoryLayout l = compute_inventory_layout(c.w, c.h, c.touch);
        EXPECT_EQ(l.narrow, c.narrow) << c.w << "x" << c.h;
        EXPECT_NEAR(l.scale, c.scale, 1e-4f) << c.w << "x" << c.h;
        EXPECT_NEAR(l.inventory_rect.left, c.panel_left, 0.01f) << c.w << "x" << c.h;
        EXPECT_NEAR(l.detail_rect.left, c.detail_left, 0.01f) << c.w << "x" << c.h;
        EXPECT_NEAR(l.detail_rect.width, c.detail_width, 0.01f) << c.w << "x" << c.h;
        EXPECT_NEAR(l.detail_rect.height, c.detail_height, 0.01f) << c.w << "x" << c.h;
    }
    EXPECT_EQ(visible_grid_rows(compute_inventory_layout(800, 600, false)), 9u);
}

TEST(InventoryLayout, BagRowsAndTheirCells) {
    Bag b;
    std::vector<BagGridEntry> cells;
    b.state->inventory.bag_value = 8;
    list_bag_cells(*b.state, 0, cells);
    EXPECT_EQ(cells.size(), 72u);
    b.state->inventory.bag_value = 60;
    list_bag_cells(*b.state, 0, cells);
    EXPECT_EQ(cells.size(), 300u);
    b.put_in_bag(kPotion, 4, 2);
    b.put_in_bag(kSword, 1, 0);
    b.put_in_bag(kPotion, 0, 1);
    b.put_in_bag(kScroll, 2, 3);
    list_bag_cells(*b.state, 0, cells);
    EXPECT_EQ(cells[16].kind, 1);
    EXPECT_EQ(cells[15].kind, 0);
    list_bag_cells(*b.state, 5, cells);  // consumables, by row then column
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[0].y, 1);
    EXPECT_EQ(cells[1].x, 4);
    list_bag_cells(*b.state, 2, cells);  // weapons
    ASSERT_EQ(cells.size(), 1u);
}

TEST(InventoryDrawing, AFilteredGridStopsAfterItsLastEntryAndScrollsToItsLastPage) {
    Drawn d;
    d.ui().inventory_open = true;
    const float side = 286.0f / 6.0f - 4.0f;
    for (std::uint16_t i = 0; i < 7; ++i) d.put_in_bag(kPotion, i % 6, i / 6, 2);
    d.ui().category = 5;
    EXPECT_EQ(Drawn::cells(d.panel(), side), 7u);
    d.ui().category = 0;
    d.ui().scroll_row = 30;
    const ui::UiDrawList list = d.panel();
    EXPECT_EQ(Drawn::cells(list, side), 9u * 6u - 6u * 5u);  // 4 rows: all of them shown
    EXPECT_EQ(d.ui().scroll_row, 30u);
}

TEST(InventoryDrawing, SortButtonWaitsFiveSeconds) {
    Drawn d;
    d.ui().inventory_open = true;
    const auto at = d.clock.now();
    d.ui().last_sort_at = at;
    d.clock.set(at + std::chrono::milliseconds(4990));
    const ui::UiDrawList waiting = d.panel();
    const ui::TextCmd* label = Drawn::text(waiting, "Array");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->colour, 0xFF8C9098u);
    d.clock.set(at + std::chrono::milliseconds(5000));
    EXPECT_EQ(Drawn::text(d.panel(), "Array")->colour, 0xFFF0F0F0u);
}

// Gold and the premium currency as the game state holds them, grouped.
TEST(InventoryDrawing, GoldAndThePremiumCurrency) {
    Drawn d;
    d.ui().inventory_open = true;
    d.state->inventory.money = 1234567;
    d.state->inventory.premium_points = 12345;
    const ui::UiDrawList list = d.panel();
    EXPECT_NE(Drawn::text(list, "1,234,567"), nullptr);
    const ui::TextCmd* premium = Drawn::text(list, "12,345");
    ASSERT_NE(premium, nullptr);
    EXPECT_EQ(premium->colour, 0xFFE6A23Cu);
}

// On the touch layout a tall screen zooms the character window by
// clamp(h / 400, 1, 1.18): it draws for the smaller screen and its quads and
// texts grow, the texts at the rounded larger size.
TEST(InventoryDrawing, TheTouchLayoutZoomsTheCharacterWindow) {
    struct Character : CharacterWindow {
        std::vector<std::array<std::uint32_t, 2>> sizes;
        void draw(ui::UiDrawList& list, const InventoryUiState&, const game::GameState&, ui::FontCell& fonts,
                  std::uint32_t w, std::uint32_t h) override {
            sizes.push_back({w, h});
            ui::push_quad_command(list, ui::xywh(10.0f, 20.0f, 100.0f, 50.0f), 0xFF000000u);
            const std::size_t style = ui::get_text_style(*fonts.hold(), "GameText", 10, 0x2029);
            list.push_back(ui::TextCmd{"Stats", style, 10.5f, 20.5f, 0xFFFFFFFFu});
        }
        bool update(InventoryUiState&, game::GameState&, net::NetSession&, const ui::FrameInput&, std::uint32_t,
                    std::uint32_t) override {
            return false;
        }
        bool text_entry_open(const game::GameState&) const override { return false; }
        bool slot_selected(const game::GameState&) const override { return false; }
        void clear_slot_selection(game::GameState&) override {}
    };
    struct Case {
        bool touch;
        std::uint32_t w, h;
        std::array<std::uint32_t, 2> drawn_for;
        float zoom;
        std::uint32_t points;
    } cases[] = {
        {true, 600, 900, {508, 763}, 1.18f, 12},  // the zoom's ceiling
        {true, 800, 440, {727, 400}, 1.1f, 11},
        {true, 800, 400, {800, 400}, 1.0f, 10},   // not above 1: as it is
        {false, 600, 900, {600, 900}, 1.0f, 10},  // the pointer layout never zooms
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h << (c.touch ? " touch" : ""));
        Drawn d;
        Character character;
        d.state->services.offer<CharacterWindow>(&character, "character");
        d.state->settings.touch_layout = c.touch;
        d.ui().character_open = true;
        ui::UiDrawList list;
        draw_inventory_window(d.window, *d.state, d.tip, c.w, c.h, list);
        ASSERT_EQ(character.sizes, (std::vector<std::array<std::uint32_t, 2>>{c.drawn_for}));
        const auto* quad = std::get_if<ui::ImageCmd>(&list.at(0));
        ASSERT_NE(quad, nullptr);
        EXPECT_NEAR(quad->corners[2].x, 110.0f * c.zoom, 1e-3f);
        EXPECT_NEAR(quad->corners[2].y, 70.0f * c.zoom, 1e-3f);
        const ui::TextCmd* text = Drawn::text(list, "Stats");
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->x, c.zoom > 1.0f ? std::floor(10.5f * c.zoom) : 10.5f);
        EXPECT_EQ(d.fonts.hold()->style(text->style).point_size, c.points);
    }
}

TEST(InventoryDrawing, FooterStatusTexts) {
    struct Case {
        bool holding;
        std::uint8_t held;
        bool touch;
        std::string_view status;
        std::vector<std::string_view> shown, hidden;
    } cases[] = {
        {true, kNothingHeld, false, "Your inventory is empty", {"Tap empty slot to place"}, {"Your inventory is empty"}},
        {true, kMoveMode, false, "", {"Tap empty slot to place"}, {"Click a slot to move it there"}},
        {false, kMoveMode, true, "Your inventory is empty", {"Your inventory is empty", "Tap a slot to move it there"}, {}},
        {false, kMoveMode, false, "", {"Click a slot to move it there"}, {"Tap empty slot to place"}},
        {false, kDragging, false, "", {"Let go on a slot to move it"}, {}},
    };
    for (const Case& c : cases) {
        Drawn d;
        d.ui().inventory_open = true;
        d.put_in_bag(kPotion, 0, 0, 2);
        if (c.holding) d.wear(kHoldEntry, kStone);
        d.ui().held_state = c.held;
        d.ui().touch_layout = c.touch;
        d.ui().status_message = c.status;
        const ui::UiDrawList list = d.panel();
        for (std::string_view t : c.shown) EXPECT_NE(Drawn::text(list, t), nullptr) << t;
        for (std::string_view t : c.hidden) EXPECT_EQ(Drawn::text(list, t), nullptr) << t;
    }
}

TEST(InventoryDrawing, StackCountOfOneShowsOnlyForKindsThatStack) {
    Drawn d;
    d.ui().inventory_open = true;
    d.put_in_bag(kStone, 0, 0, 1);
    EXPECT_EQ(Drawn::text(d.panel(), "1"), nullptr);
    d.state->inventory.bag.clear();
    d.put_in_bag(kPotion, 0, 0, 1);
    EXPECT_NE(Drawn::text(d.panel(), "1"), nullptr);
    d.state->inventory.bag.clear();
    d.put_in_bag(kStone, 0, 0, 3);
    EXPECT_NE(Drawn::text(d.panel(), "3"), nullptr);
}

TEST(InventoryActions, ActionRows) {
    using K = ItemActionKind;
    struct Case {
        std::uint32_t item;
        std::uint16_t count;
        bool touch;
        std::vector<ItemAction> actions;
    } cases[] = {
        {kSword, 1, false, {{K::equip, true}, {K::drop, true}, {K::use, false}, {K::shred, true}, {K::link, true}, {K::assign, false}}},
        {kPotion, 1, false, {{K::split, false}, {K::drop, true}, {K::use, true}, {K::shred, true}, {K::link, true}, {K::assign, true}}},
        {kPotion, 2, true, {{K::split, true}, {K::drop, true}, {K::use, true}, {K::shred, true}, {K::link, true}, {K::assign, true}, {K::move, true}}},
        {kStone, 1, false, {{K::equip, false}, {K::drop, false}, {K::use, false}, {K::shred, true}, {K::link, true}, {K::assign, false}}},
    };
    for (const Case& c : cases) {
        Bag b;
        b.put_in_bag(c.item, 2, 1, c.count);
        b.select(2, 1);
        b.ui().touch_layout = c.touch;
        EXPECT_EQ(list_item_actions(b.ui(), *b.state), c.actions) << c.item;
    }
    Bag worn;
    worn.wear(5, kSword);
    worn.ui().selection_kind = 1;
    worn.ui().selected_slot = 5;
    EXPECT_EQ(list_item_actions(worn.ui(), *worn.state).front(), (ItemAction{K::remove, true}));
    worn.ui().selected_slot = 6;  // empty
    EXPECT_TRUE(list_item_actions(worn.ui(), *worn.state).empty());
}

TEST(InventoryDrawing, ShredReadsConfirmOnlyOnTheItemItWaitsFor) {
    Drawn d;
    d.ui().inventory_open = true;
    d.put_in_bag(kStone, 0, 0);
    d.put_in_bag(kHerb, 1, 0);
    d.select(0, 0);
    run_item_action(d.ui(), *d.state, d.session, ItemActionKind::shred);
    const ui::UiDrawList armed = d.panel();
    EXPECT_NE(Drawn::text(armed, "Confirm"), nullptr);
    EXPECT_EQ(Drawn::text(armed, "Shred"), nullptr);
    d.select(1, 0);
    const ui::UiDrawList other = d.panel();
    EXPECT_EQ(Drawn::text(other, "Confirm"), nullptr);
    EXPECT_NE(Drawn::text(other, "Shred"), nullptr);
}

TEST(InventoryDrawing, AChosenCategoryHasNoMovingMarksAndNoGridHits) {
    Drawn d;
    d.ui().inventory_open = true;
    d.put_in_bag(kPotion, 0, 0, 2);
    d.ui().held_state = kMoveMode;
    const InventoryLayout l = compute_inventory_layout(800, 600, false);
    const float cx = l.inventory_rect.left + 12 + 286.0f / 12.0f, cy = 82 + 286.0f / 12.0f;
    d.ui().pointer_x = cx + 286.0f / 6.0f;
    d.ui().pointer_y = cy;
    const auto marks = [](const ui::UiDrawList& list, std::uint32_t colour) {
        std::size_t n = 0;
        for (const ui::UiDrawCmd& c : list)
            if (const auto* q = std::get_if<ui::ImageCmd>(&c); q && q->name.empty() && q->colour == colour) ++n;
        return n;
    };
    const ui::UiDrawList all = d.panel();
    EXPECT_EQ(marks(all, 0xFFD8B46A), 4u);  // the held cell's outline
    EXPECT_EQ(marks(all, 0xFF7CF0FF), 4u);  // the cell under the pointer
    const auto hit = hit_test_bag_grid(d.ui(), *d.state, l, cx, cy);
    ASSERT_TRUE(hit);
    EXPECT_EQ(*hit, (BagCellXY{0, 0}));
    d.ui().category = 5;
    const ui::UiDrawList filtered = d.panel();
    EXPECT_EQ(marks(filtered, 0xFFD8B46A), 0u);
    EXPECT_EQ(marks(filtered, 0xFF7CF0FF), 0u);
    EXPECT_FALSE(hit_test_bag_grid(d.ui(), *d.state, l, cx, cy));
}

TEST(InventoryDrawing, FitTextStyleStopsAtSixPoints) {
    ui::FontCell fonts{builtin_fonts()};
    std::size_t ten, six, four;
    {
        auto held = fonts.hold();
        ten = ui::get_text_style(*held, "GameText", 10, 0x2029);
        six = ui::get_text_style(*held, "GameText", 6, 0x2029);
        four = ui::get_text_style(*held, "GameText", 4, 0x2029);
    }
    const std::string wide(200, 'W');
    EXPECT_EQ(fit_text_style(fonts, ten, wide, 10.0f), six);
    EXPECT_EQ(fit_text_style(fonts, four, wide, 10.0f), four);
    EXPECT_EQ(fit_text_style(fonts, ten, "W", 1000.0f), ten);
    const std::size_t styles = fonts.hold()->styles.size();
    EXPECT_EQ(fit_text_style(fonts, six, wide, 1.0f), six);  // not measured: no new style either
    EXPECT_EQ(fonts.hold()->styles.size(), styles);
}

TEST(InventoryDrawing, TheDraggedItemOnThePointer) {
    struct Case {
        std::uint32_t w, h;
        bool touch;
        float side, centre_y;
    } cases[] = {
        {1920, 1080, false, 81.3511f, 500.0f},
        {1920, 1080, true, 97.4518f, 500.0f - 0.8f * 97.4518f},  // the touch layout's own scale, 640 / 360
        {720, 1280, false, 286.0f * 1.93333f / 6.0f, 500.0f},
    };
    for (const Case& c : cases) {
        Bag b;
        b.ui().touch_layout = c.touch;
        b.put_in_bag(kSword, 1, 1);
        b.ui().held_state = kDragging;
        b.ui().held_x = b.ui().held_y = 1;
        b.ui().pointer_x = 700;
        b.ui().pointer_y = 500;
        ui::UiDrawList list;
        draw_held_item(b.ui(), *b.state, c.w, c.h, list);
        ASSERT_EQ(list.size(), 6u);  // shadow, icon, four outline bars
        const auto& icon = std::get<ui::ImageCmd>(list[1]);
        EXPECT_NEAR(icon.corners[1].x - icon.corners[0].x, c.side, 0.01f) << c.w << " " << c.touch;
        EXPECT_NEAR((icon.corners[0].x + icon.corners[1].x) / 2, 700.0f, 0.01f);
        EXPECT_NEAR((icon.corners[0].y + icon.corners[2].y) / 2, c.centre_y, 0.01f);
        EXPECT_EQ(icon.colour, 0xE6FFFFFFu);
        b.state->inventory.bag.clear();  // the cell no longer holds it
        list.clear();
        draw_held_item(b.ui(), *b.state, c.w, c.h, list);
        EXPECT_TRUE(list.empty());
    }
}

TEST(InventoryDrawing, TouchLayoutNeverSetsTheSideWidth) {
    Drawn d;
    d.ui().inventory_open = d.ui().character_open = true;
    draw_inventory_window(d.window, *d.state, d.tip, 1280, 720);
    EXPECT_EQ(d.window.inventory_side_width, 409u);
    EXPECT_NE(Drawn::text(draw_inventory_window(d.window, *d.state, d.tip, 1280, 720), "Array"), nullptr);
    d.state->settings.touch_layout = true;
    const ui::UiDrawList list = draw_inventory_window(d.window, *d.state, d.tip, 1280, 720);
    EXPECT_EQ(d.window.inventory_side_width, 0u);
    EXPECT_EQ(Drawn::text(list, "Array"), nullptr);  // the character window alone
}

}  // namespace invenui_test
}  // namespace vanto::inven
