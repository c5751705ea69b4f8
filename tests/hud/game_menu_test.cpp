// The game menu: its geometry, and its input and hot keys driven through the
// frame's input pass (the menu registered in its step as the game stage
// registers it), with test windows behind the openers.
#include "hud/hud_panels.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "hud/client.hpp"
#include "hud/frame_fixture.hpp"

namespace vanto::hud {
namespace {

TEST(GameMenuGeometry, SizesFollowTheScreen) {
    struct Case {
        std::uint32_t w, h;
        float item, row, panel, content;
        float grid_top, grid_height, range;
        std::uint32_t label;
    };
    const Case cases[] = {
        {800, 600, 60, 68, 324, 488, 102, 396, 0, 10},
        {1280, 400, 54, 62, 294, 998, 90, 220, 0, 9},
        {1280, 300, 54, 62, 294, 998, 90, 120, 78, 9},
        {800, 360, 54, 62, 294, 518, 90, 180, 18, 9},
        {200, 600, 35, 40, 199, 13, 74, 452, 0, 9},
        {150, 600, 25, 29, 149, 13, 63, 474, 0, 9},
        {1280, 720, 62, 71, 334, 958, 105, 510, 0, 10},
        {1920, 1080, 76, 87, 404, 1528, 121, 838, 0, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        const MenuSizes z = menu_sizes(c.w, c.h);
        EXPECT_EQ(z.item, c.item);
        EXPECT_EQ(z.row, c.row);
        const ui::UiRect p = menu_panel_rect(c.w, c.h);
        EXPECT_EQ(p.width, c.panel);
        EXPECT_EQ(p.left, static_cast<float>(c.w) - c.panel);
        EXPECT_EQ(p.height, static_cast<float>(c.h));
        const MenuGrid g = menu_grid_rect(c.w, c.h);
        EXPECT_EQ(g.rect.left, c.content);
        EXPECT_EQ(g.rect.top, c.grid_top);
        EXPECT_EQ(g.rect.height, c.grid_height);
        EXPECT_EQ(g.item, c.item);
        EXPECT_EQ(menu_scroll_range(c.w, c.h), c.range);
        EXPECT_EQ(menu_label_points(z.item), c.label);
    }
}

TEST(GameMenuGeometry, CellsAndTheirHitTest) {
    // 800 x 600: header at y 12, grid rows from 102 every 74, footer at 520.
    EXPECT_EQ(menu_cell_rect(800, 600, 0, 0).left, 488.0f);
    EXPECT_EQ(menu_cell_rect(800, 600, 3, 0).left, 668.0f);
    EXPECT_EQ(menu_cell_rect(800, 600, kMenuCloseCell, 0).left, 728.0f);
    EXPECT_EQ(menu_cell_rect(800, 600, 9, 0).top, 176.0f);  // "Map": row 1, column 0
    EXPECT_EQ(menu_cell_rect(800, 600, 9, 0).left, 488.0f);
    EXPECT_EQ(menu_cell_rect(800, 600, 21, 0).left, 488.0f);  // "Chars": footer column 0
    EXPECT_EQ(menu_cell_rect(800, 600, 19, 0).left, 548.0f);  // "Control": column 1
    EXPECT_EQ(menu_cell_rect(800, 600, 23, 0).left, 728.0f);  // "Leave": column 4
    EXPECT_EQ(menu_cell_rect(800, 600, 23, 0).top, 520.0f);
    // Edges are inside; a grid row only partly visible is not hit.
    EXPECT_EQ(menu_cell_at(800, 600, 0, 488, 102), 4u);
    EXPECT_EQ(menu_cell_at(800, 600, 0, 548, 170), 4u);  // on the shared edge: the first cell
    EXPECT_EQ(menu_cell_at(800, 600, 0, 549, 170), 5u);
    EXPECT_EQ(menu_cell_at(800, 600, 0, 300, 300), kMenuEntryCount);
    // 800 x 360: the third row (cells 14..18) is cut until scrolled by 18.
    EXPECT_FALSE(menu_cell_visible(800, 360, 14, 0));
    EXPECT_TRUE(menu_cell_visible(800, 360, 14, 18));
    EXPECT_FALSE(menu_cell_visible(800, 360, 4, 18));
}

// The game menu in the frame's step 25 and hot keys in step 38, as the game
// stage registers them; the windows are flags the test keeps.
class GameMenuFrame : public test::FrameFixture {
protected:
    GameMenu menu;
    std::array<bool, ui::kGateEntryCount> open{};
    std::vector<std::string> opened;
    int bank_requests = 0, mall_requests = 0, gesture_resets = 0;
    std::vector<std::string> notices;
    settings::ClientOptions options;
    int saves = 0;

    bool& window(ui::GateEntry e) { return open[static_cast<std::size_t>(e)]; }

    void SetUp() override {
        width = 800;
        height = 600;
        for (std::size_t i = 0; i < open.size(); ++i)
            frame.gate().register_entry(static_cast<ui::GateEntry>(i),
                                        ui::GateHook{+[](const void* o) { return *static_cast<const bool*>(o); },
                                                     nullptr, &open[i]});
        frame.gate().register_entry(
            ui::GateEntry::game_menu,
            ui::GateHook{+[](const void* m) { return static_cast<const GameMenu*>(m)->state().open; }, nullptr, &menu});
        GameMenuHost& host = menu.host();
        const auto opener = [this](MenuAction a, ui::GateEntry e, const char* name) {
            menu.host().open[static_cast<std::size_t>(a)] = [this, e, name] {
                window(e) = !window(e);
                opened.push_back(name);
            };
        };
        opener(MenuAction::codex, ui::GateEntry::codex, "codex");
        opener(MenuAction::zavidid, ui::GateEntry::pandora, "pandora");
        opener(MenuAction::ranking, ui::GateEntry::ranking, "ranking");
        opener(MenuAction::bag, ui::GateEntry::bag, "bag");
        const auto closer = [this](MenuWindow w, ui::GateEntry e) {
            menu.host().close[static_cast<std::size_t>(w)] = [this, e] { window(e) = false; };
        };
        closer(MenuWindow::codex, ui::GateEntry::codex);
        closer(MenuWindow::pandora, ui::GateEntry::pandora);
        closer(MenuWindow::ranking, ui::GateEntry::ranking);
        closer(MenuWindow::bag, ui::GateEntry::bag);
        closer(MenuWindow::skill, ui::GateEntry::skill);
        closer(MenuWindow::item_bank, ui::GateEntry::mall_bank);
        closer(MenuWindow::item_mall, ui::GateEntry::mall_shop);
        host.request_item_bank = [this] { ++bank_requests; };
        host.request_item_mall = [this] { ++mall_requests; };
        host.cancel_gestures = [this] { ++gesture_resets; };
        host.notice = [this](std::string_view t) { notices.emplace_back(t); };
        host.options = &options;
        host.save_options = [this] { ++saves; };
        frame.set_input_handler(InputSlot::game_menu, [this](FramePass& pass, const ui::FrameInput& in) {
            const HudView view{};
            return menu.handle_game_menu_input({frame.gate(), view, pass.width, pass.height}, in, pass.logout_request);
        });
        frame.set_input_handler(InputSlot::display_hotkeys, [this](FramePass& pass, const ui::FrameInput& in) {
            const HudView view{};
            menu.handle_display_hotkeys({frame.gate(), view, pass.width, pass.height}, in);
            return false;
        });
    }
    FrameResult at(float x, float y, std::uint8_t left) {
        ui::FrameInput in;
        in.cursor = {static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)};
        in.left = left;
        return run(in);
    }
    void tap(const ui::UiRect& r) {
        const float x = r.left + r.width / 2, y = r.top + r.height / 2;
        at(x, y, ui::kButtonPressed);
        at(x, y, ui::kButtonHeld);
        at(x, y, ui::kButtonReleased);
    }
    void unfold() {
        menu.state().open = true;
    }
    FrameResult press_key(std::uint8_t code, std::uint8_t alt = ui::kKeyUp) {
        ui::FrameInput in;
        in.keys[code] = ui::kKeyPressed;
        in.keys[0x38] = alt;
        return run(in);
    }
    ui::UiRect cell(std::size_t c) { return menu_cell_rect(width, height, c, menu.state().scroll); }
};

TEST_F(GameMenuFrame, TheButtonUnfoldsThePanelAndTheWorldHearsTheInterfaceTookIt) {
    const HudView view{};
    tap(menu_button_rect(view, width, height));
    EXPECT_TRUE(menu.state().open);
    EXPECT_EQ(gesture_resets, 1);
    EXPECT_TRUE(world.updates.back().interface_has_input);
    tap(cell(kMenuCloseCell));
    EXPECT_FALSE(menu.state().open);
}

// Press an entry, move more than 3 px, release: the grid scrolls and the
// entry does nothing; a move of 3 px still chooses it.
TEST_F(GameMenuFrame, ADraggedPressScrollsAndOpensNothing) {
    height = 360;  // the grid scrolls by up to 18 px
    unfold();
    const ui::UiRect bag = cell(2);
    const ui::UiRect map = cell(9);
    at(map.left + 10, map.top + 20, ui::kButtonPressed);
    at(map.left + 10, map.top + 10, ui::kButtonHeld);
    at(map.left + 10, map.top + 10, ui::kButtonReleased);
    EXPECT_EQ(menu.state().scroll, 10.0f);
    EXPECT_TRUE(menu.state().open);
    EXPECT_TRUE(opened.empty());
    // Three pixels are not a drag: the header's "Bag" opens.
    at(bag.left + 10, bag.top + 20, ui::kButtonPressed);
    at(bag.left + 10, bag.top + 17, ui::kButtonHeld);
    at(bag.left + 10, bag.top + 17, ui::kButtonReleased);
    EXPECT_EQ(opened, (std::vector<std::string>{"bag"}));
    EXPECT_FALSE(menu.state().open);
}

TEST_F(GameMenuFrame, PressingOneEntryAndReleasingOverAnotherRunsNothing) {
    unfold();
    const ui::UiRect bag = cell(2), skill = cell(3);
    at(bag.left + 5, bag.top + 5, ui::kButtonPressed);
    at(skill.left + 5, bag.top + 5, ui::kButtonReleased);
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(menu.state().pressed_action, kNoMenuAction);
}

TEST_F(GameMenuFrame, TheWheelScrollsWithinTheRange) {
    height = 360;
    unfold();
    ui::FrameInput in;
    in.cursor = {600, 200};
    in.wheel = -240;  // two notches down: 128 px, held to 18
    run(in);
    EXPECT_EQ(menu.state().scroll, 18.0f);
    in.wheel = 30;  // 16 px up
    run(in);
    EXPECT_EQ(menu.state().scroll, 2.0f);
    in.wheel = 120;
    run(in);
    EXPECT_EQ(menu.state().scroll, 0.0f);
}

// A press outside the unfolded panel folds it; the rest of that click is
// swallowed and reaches no later step nor the world.
TEST_F(GameMenuFrame, APressOutsideFoldsAndSwallowsTheClick) {
    unfold();
    int later = 0;
    frame.set_input_handler(InputSlot::quick_slot_click, [&](FramePass&, const ui::FrameInput& in) {
        if (in.left & (ui::kButtonPressed | ui::kButtonReleased)) ++later;
        return false;
    });
    at(100, 300, ui::kButtonPressed);
    EXPECT_FALSE(menu.state().open);
    at(100, 300, ui::kButtonHeld);
    at(100, 300, ui::kButtonReleased);
    EXPECT_FALSE(menu.state().swallow_until_release);
    EXPECT_EQ(later, 0);
    for (const test::Update& u : world.updates) EXPECT_TRUE(u.interface_has_input);
    // The next click is the world's again.
    at(100, 300, ui::kButtonPressed);
    EXPECT_EQ(later, 1);
}

// Codex, Zavidid's Box and the ranking never stand on each other.
TEST_F(GameMenuFrame, RankingWithTheCodexOpenClosesTheCodex) {
    window(ui::GateEntry::codex) = true;
    unfold();
    tap(cell(10));  // "Ranking"
    EXPECT_FALSE(window(ui::GateEntry::codex));
    EXPECT_TRUE(window(ui::GateEntry::ranking));
    EXPECT_EQ(opened, (std::vector<std::string>{"ranking"}));
}

// Every exit writes its kind; the frame ends before the world.
TEST_F(GameMenuFrame, TheExitsEndTheFrameWithTheirKind) {
    struct Case {
        std::size_t cell;
        std::uint8_t kind;
    };
    for (const Case& c : {Case{21, kLogoutToCharacters}, Case{22, kLogoutToLogin}, Case{23, kLogoutLeave}}) {
        SCOPED_TRACE(c.cell);
        unfold();
        const ui::UiRect r = cell(c.cell);
        at(r.left + 5, r.top + 5, ui::kButtonPressed);
        world.clear();
        const FrameResult res = at(r.left + 5, r.top + 5, ui::kButtonReleased);
        EXPECT_EQ(res.end, FrameEnd::logout);
        EXPECT_EQ(res.logout_request, c.kind);
        EXPECT_TRUE(world.updates.empty());
        EXPECT_TRUE(list.empty());
        EXPECT_EQ(run().end, FrameEnd::normal);
    }
}

// Escape folds or unfolds; with another window up it only folds; it never
// unfolds over the Destiny Box.
TEST_F(GameMenuFrame, EscapeFoldsAndUnfolds) {
    press_key(0x01);
    EXPECT_TRUE(menu.state().open);
    press_key(0x01);
    EXPECT_FALSE(menu.state().open);
    window(ui::GateEntry::friends) = true;  // not one of the windows that keep Escape
    press_key(0x01);
    EXPECT_TRUE(menu.state().open);
    window(ui::GateEntry::bag) = true;
    press_key(0x01);
    EXPECT_FALSE(menu.state().open);
    press_key(0x01);
    EXPECT_FALSE(menu.state().open);
    window(ui::GateEntry::bag) = false;
    window(ui::GateEntry::destiny_box) = true;
    press_key(0x01);
    EXPECT_FALSE(menu.state().open);
}

TEST_F(GameMenuFrame, TheHotKeys) {
    // B with the item bank open closes it without a request; closed, it asks.
    window(ui::GateEntry::mall_bank) = true;
    press_key(0x30);
    EXPECT_FALSE(window(ui::GateEntry::mall_bank));
    EXPECT_EQ(bank_requests, 0);
    press_key(0x30);
    EXPECT_EQ(bank_requests, 1);
    press_key(0x16);
    EXPECT_EQ(mall_requests, 1);
    // F9: on, saved, said; with Alt held nothing.
    press_key(0x43);
    EXPECT_TRUE(options.character_simple);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(notices.back(), "Simple characters: on");
    press_key(0x43, ui::kKeyHeld);
    EXPECT_TRUE(options.character_simple);
    EXPECT_EQ(saves, 1);
    press_key(0x44);
    EXPECT_TRUE(options.hide_skill_effect);
    EXPECT_EQ(notices.back(), "Skill effects hidden");
    press_key(0x44);
    EXPECT_EQ(notices.back(), "Skill effects shown");
}

// The menu's guards in the frame: folded under the settings window it takes
// nothing; with an NPC dialogue up it takes nothing and forgets its press.
TEST_F(GameMenuFrame, WindowsThatKeepTheMenuFolded) {
    const HudView view{};
    for (ui::GateEntry e : {ui::GateEntry::settings, ui::GateEntry::key_binding, ui::GateEntry::npc_talk,
                            ui::GateEntry::npc_shop, ui::GateEntry::skill}) {
        SCOPED_TRACE(static_cast<int>(e));
        open.fill(false);
        window(e) = true;
        tap(menu_button_rect(view, width, height));
        EXPECT_FALSE(menu.state().open);
    }
}

}  // namespace
}  // namespace vanto::hud
