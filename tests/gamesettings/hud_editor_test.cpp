// The HUD layout editor, started from the settings window's "Edit layout" and
// driven by frame input made from raw mouse and key events: its button grid,
// resizing, the touch layout's skill scale, reset, dragging, Cancel and Save.
#include <gtest/gtest.h>

#include "gamesettings/overlay.hpp"
#include "gamesettings/settings_layout.hpp"
#include "gamesettings/settings_windows.hpp"
#include "hud/hud_panel.hpp"
#include "settings_fixture.hpp"
#include "ui/font.hpp"

namespace vanto::gamesettings {
namespace {

class HudEditor : public ::testing::Test {
protected:
    test::SettingsWorld w;

    // Settings window, "Edit interface" row, "Edit layout".
    void start(bool touch = false) {
        w.hud.touch_layout = touch;
        w.windows.settings.settings_open = true;
        const SettingsLayout l = settings_window_layout(float(w.W), float(w.H), kTabInterface, 0);
        w.click_centre(settings_option_rects(l, 5, 1).front());
        ASSERT_TRUE(w.windows.editor.working);
        ASSERT_FALSE(w.windows.settings.settings_open);
    }
    std::array<ui::UiRect, settings::kHudElementCount> rects() const {
        return hud_element_rects(*w.windows.editor.working, w.hud.touch_layout, w.target.element_defaults, w.W, w.H);
    }
    std::vector<EditorButton> buttons() const {
        const auto r = rects();
        return hud_settings_panel(w.windows.editor.selected, !w.hud.touch_layout, w.W, w.H, r);
    }
    void press(std::string_view label, int times = 1) {
        for (int i = 0; i < times; ++i) {
            const auto all = buttons();
            const auto b = std::find_if(all.begin(), all.end(), [&](const EditorButton& e) { return e.label == label; });
            ASSERT_NE(b, all.end()) << label;
            w.click_centre(b->rect);
        }
    }
    const settings::ElementPlacement& pc_chat() const { return w.windows.editor.working->pc_panels[kChatElement - 25]; }
};

TEST_F(HudEditor, GridOfTheLargeScreen) {
    start();
    EXPECT_EQ(w.windows.editor.selected, kChatElement);
    const auto b = buttons();
    ASSERT_EQ(b.size(), 8u);  // no skill buttons in the PC layout
    const char* labels[] = {"Previous", "Next", "Smaller", "Larger", "Reset", "Reset all", "Cancel", "Save"};
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(b[i].label, labels[i]);
        EXPECT_FLOAT_EQ(b[i].rect.width, 144.5f);
        EXPECT_FLOAT_EQ(b[i].rect.height, 44);
        EXPECT_FLOAT_EQ(b[i].rect.left, 345 + 147.5f * float(i % 4));
        EXPECT_FLOAT_EQ(b[i].rect.top, 170 + 48.0f * float(i / 4));
    }
    EXPECT_FLOAT_EQ(b[3].rect.left + b[3].rect.width + 3, 345 + 590);
}

TEST_F(HudEditor, TheGridMovesDownBelowAChatPanelInItsBand) {
    w.elements.chat = ui::UiRect::from_xywh(20, 100, 300, 200);  // rows 100 to 300 reach the band 112..266
    start();
    EXPECT_FLOAT_EQ(buttons().front().rect.top, 614);
    // Just above the band the grid stays.
    w.elements.chat = ui::UiRect::from_xywh(20, 10, 300, 101);
    EXPECT_FLOAT_EQ(buttons().front().rect.top, 170);
}

TEST_F(HudEditor, LargerAndSmallerStopAtTheirLimits) {
    start();
    press("Larger", 20);
    EXPECT_EQ(pc_chat().custom, 1u);
    EXPECT_FLOAT_EQ(pc_chat().scale, 2.25f);
    // Each step keeps the centre of the element as placed, and a grown panel
    // is pushed inside the screen: 675 x 450 ends at the left and bottom edges.
    EXPECT_FLOAT_EQ(pc_chat().x, 337.5f / 1280);
    EXPECT_FLOAT_EQ(pc_chat().y, 495.0f / 720);
    press("Reset");
    EXPECT_EQ(pc_chat().custom, 0u);
    press("Smaller", 20);
    EXPECT_FLOAT_EQ(pc_chat().scale, 0.5f);
    EXPECT_EQ(w.hud.layout, settings::HudLayout{});  // nothing saved while editing
}

TEST_F(HudEditor, TouchLayoutSkillScaleAndItsButtons) {
    start(true);
    EXPECT_EQ(w.windows.editor.selected, kAttackElement);
    EXPECT_EQ(buttons().size(), 11u);
    press("Skills \xE2\x88\x92", 10);
    EXPECT_FLOAT_EQ(w.windows.editor.working->skill_scale, 0.65f);
    press("Skills +", 20);
    EXPECT_FLOAT_EQ(w.windows.editor.working->skill_scale, 1.6f);
    press("Reset skills");
    EXPECT_FLOAT_EQ(w.windows.editor.working->skill_scale, 1.0f);
    // Previous and Next walk all 37 elements in the touch layout.
    press("Previous", 10);
    EXPECT_EQ(w.windows.editor.selected, 36u);
    press("Next", 2);
    EXPECT_EQ(w.windows.editor.selected, 1u);
}

TEST_F(HudEditor, ResetAllInThePcLayoutKeepsTheTouchPlacements) {
    settings::HudLayout saved;
    saved.elements[3] = {1, 0.25f, 0.5f, 1.5f};
    saved.skill_scale = 1.3f;
    saved.pc_panels[0] = {1, 0.1f, 0.1f, 1.0f};
    w.hud.layout = saved;
    start();
    press("Larger");
    press("Reset all");
    const settings::HudLayout& work = *w.windows.editor.working;
    EXPECT_EQ(work.elements, saved.elements);
    EXPECT_FLOAT_EQ(work.skill_scale, 1.3f);
    for (const auto& p : work.pc_panels) EXPECT_EQ(p, settings::ElementPlacement{});
    // Previous and Next stay among the panels.
    press("Next", 7);
    EXPECT_EQ(w.windows.editor.selected, 25u);
    press("Previous");
    EXPECT_EQ(w.windows.editor.selected, 32u);
}

TEST_F(HudEditor, ResetAllInTheTouchLayoutClearsEveryPlacementAndTheSkillScale) {
    settings::HudLayout saved;
    saved.elements[3] = {1, 0.25f, 0.5f, 1.5f};
    saved.elements[30] = {1, 0.5f, 0.5f, 1.2f};
    saved.skill_scale = 1.3f;
    saved.pc_panels[0] = {1, 0.1f, 0.1f, 1.0f};
    w.hud.layout = saved;
    start(true);
    press("Reset all");
    EXPECT_EQ(*w.windows.editor.working, settings::HudLayout{});
    EXPECT_FLOAT_EQ(w.windows.editor.working->skill_scale, 1.0f);
}

TEST_F(HudEditor, DraggingOffTheRightEdgeStoresOneAndPlacesFlush) {
    start();
    // Press on the chat panel, drag far to the right.
    w.in.move(100, 500).press();
    w.frame();
    w.in.move(1900, 500);
    w.frame();
    w.in.release();
    w.frame();
    EXPECT_EQ(pc_chat().custom, 1u);
    EXPECT_FLOAT_EQ(pc_chat().x, 1.0f);
    EXPECT_FLOAT_EQ(pc_chat().y, 500.0f / 720 + (540.0f - 500) / 720);
    EXPECT_FLOAT_EQ(pc_chat().scale, 1.0f);
    const ui::UiRect placed = rects()[kChatElement];
    EXPECT_FLOAT_EQ(placed.right, 1280);
    EXPECT_FLOAT_EQ(placed.width, 300);
    // A one-pixel wobble is no drag.
    const settings::HudLayout before = *w.windows.editor.working;
    w.in.move(1100, 500).press();
    w.frame();
    w.in.move(1101, 500);
    w.frame();
    w.in.release();
    w.frame();
    EXPECT_EQ(*w.windows.editor.working, before);
    // Two pixels are.
    w.in.move(1100, 500).press();
    w.frame();
    w.in.move(1101, 501);
    w.frame();
    w.in.release();
    w.frame();
    EXPECT_NE(*w.windows.editor.working, before);
}

// A toolbar button acts on the release over it, whatever the press began on;
// a release that ends a panel's drag presses nothing.
TEST_F(HudEditor, TheButtonUnderTheReleaseActs) {
    start();
    const auto b = buttons();
    const auto centre = [](const ui::UiRect& r) { return ui::UiPoint{r.left + r.width / 2, r.top + r.height / 2}; };
    struct Case {
        const char* what;
        ui::UiPoint press, release;
        std::uint32_t selected;
    };
    const Case cases[] = {
        {"Previous, then Next", centre(b[0].rect), centre(b[1].rect), kChatElement + 1},
        {"Next, then off the grid", centre(b[1].rect), {640, 20}, kChatElement + 1},
        // The press selects the chat panel and drags it onto the grid.
        {"the chat panel, then Next", {100, 500}, centre(b[1].rect), kChatElement},
        // A press on no panel drags the selected one: again no button.
        {"empty ground, then Previous", {1270, 20}, centre(b[0].rect), kChatElement},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        w.in.move(int(c.press.x), int(c.press.y)).press();
        w.frame();
        w.in.move(int(c.release.x), int(c.release.y)).release();
        w.frame();
        EXPECT_EQ(w.windows.editor.selected, c.selected);
    }
}

// An owner that lays its element out from the layout gives the rectangle as
// it stands; the editor does not move it a second time.
TEST_F(HudEditor, APlacedAnswerIsTakenAsItStands) {
    w.hud.touch_layout = true;
    settings::HudLayout moved;
    moved.elements[3] = {1, 0.5f, 0.5f, 2.0f};
    moved.elements[4] = {1, 0.5f, 0.5f, 2.0f};
    const ui::UiRect at = ui::UiRect::from_xywh(100, 100, 40, 40);
    const HudElementDefaults answers = [&](const settings::HudLayout& layout, std::uint32_t e, std::uint32_t, std::uint32_t) {
        EXPECT_EQ(&layout, &moved);
        return HudElementDefault{at, true, e == 3};
    };
    const auto r = hud_element_rects(moved, true, answers, w.W, w.H);
    EXPECT_FLOAT_EQ(r[3].left, at.left);
    EXPECT_FLOAT_EQ(r[3].top, at.top);
    EXPECT_FLOAT_EQ(r[3].width, at.width);
    EXPECT_FLOAT_EQ(r[4].width, 80);
    EXPECT_FLOAT_EQ(r[4].left, 600);
}

TEST_F(HudEditor, PressingAnotherPanelSelectsTheSmallestUnderThePointer) {
    // Party list (29) inside the chat panel's area: the smaller one wins.
    w.elements.chat = ui::UiRect::from_xywh(400, 500, 500, 200);
    start();
    const ui::UiRect party = rects()[29];
    w.click(party.left + 5, party.top + 5);
    EXPECT_EQ(w.windows.editor.selected, 29u);
}

TEST_F(HudEditor, CancelAndEscapeLeaveTheSavedLayoutAndFileUntouched) {
    w.hud.layout.pc_panels[2] = {1, 0.5f, 0.5f, 1.2f};
    settings::save_options_file(w.hud);
    const std::string file = test::read_text(w.options_path());
    const settings::HudLayout saved = w.hud.layout;
    start();
    press("Larger", 3);
    press("Next");
    press("Smaller");
    press("Reset all");
    press("Cancel");
    EXPECT_FALSE(w.windows.editor.working);
    EXPECT_EQ(w.hud.layout, saved);
    EXPECT_EQ(test::read_text(w.options_path()), file);
    start();
    press("Larger");
    w.key(test::kPhysicalEscape);
    EXPECT_FALSE(w.windows.editor.working);
    EXPECT_EQ(w.hud.layout, saved);
    EXPECT_EQ(test::read_text(w.options_path()), file);
    EXPECT_FALSE(w.frame());  // the field has its input back
}

TEST_F(HudEditor, SaveWithNoChangeWritesTheFileUnchanged) {
    w.hud.layout.elements[4] = {1, 0.25f, 0.75f, 1.3f};
    w.hud.layout.pc_panels[3] = {1, 0.5f, 0.5f, 0.8f};
    settings::save_options_file(w.hud);
    const std::string file = test::read_text(w.options_path());
    for (bool touch : {false, true}) {
        SCOPED_TRACE(touch ? "touch" : "pc");
        start(touch);
        press("Save");
        EXPECT_FALSE(w.windows.editor.working);
        // The layout line of [UI] follows the layout the editor ran in.
        const std::string now = test::read_text(w.options_path());
        EXPECT_EQ(now.substr(now.find("[HUD]")), file.substr(file.find("[HUD]")));
    }
}

TEST_F(HudEditor, SaveWritesTheHudSection) {
    start();
    press("Larger", 2);
    press("Save");
    EXPECT_FALSE(w.windows.editor.working);
    EXPECT_FLOAT_EQ(w.hud.layout.pc_panels[1].scale, 1.2f);
    const std::string text = test::read_text(w.options_path());
    EXPECT_NE(text.find("[HUD]\r\nVersion = 3\r\nSkillScale = 1.000\r\nPcPanel26 = 0.13281,0.75000,1.200\r\n"),
              std::string::npos)
        << text;
    // The game stage reads it back as saved.
    EXPECT_EQ(settings::load_hud_settings(w.root.path()).layout.pc_panels[1].custom, 1u);
}

}  // namespace
}  // namespace vanto::gamesettings

namespace vanto::gamesettings {
namespace {

// The editor screen in each layout: the shade, the touch layout's "Menu" box
// and the pieces its owners lend, in order, then the editor.
TEST(EditorScreen, TouchLayoutAddsTheMenuBoxAndTheLentPieces) {
    for (bool touch : {false, true}) {
        SCOPED_TRACE(touch ? "touch" : "pc");
        test::SettingsWorld w;
        w.hud.touch_layout = touch;
        start_hud_editor(w.windows.editor, w.hud);
        ui::FontCell fonts{[] {
            ui::FontSystem f;
            ui::set_font_style(f, 3);
            return f;
        }()};
        std::vector<std::string> order;
        auto piece = [&order](std::string name) {
            return [&order, name](ui::UiDrawList&, const OverlayFrame&) { order.push_back(name); };
        };
        const EditorScreenPieces pieces{piece("info"), piece("ring"), piece("slots"), piece("preview")};
        ui::UiDrawList list;
        draw_editor_screen(list, OverlayFrame{fonts, w.W, w.H, {}}, w.windows.editor, w.hud, w.defaults(), pieces);
        const std::vector<std::string> want =
            touch ? std::vector<std::string>{"ring", "slots", "preview"} : std::vector<std::string>{"info", "preview"};
        EXPECT_EQ(order, want);
        const auto& shade = std::get<ui::ImageCmd>(list.front());
        EXPECT_EQ(shade.colour, 0x4A020304u);
        const ui::UiRect menu = w.elements.element(kMenuElement, w.W, w.H);
        bool menu_box = false;
        for (const auto& c : list) {
            const auto* q = std::get_if<ui::ImageCmd>(&c);
            if (q && q->colour == 0xEE171B20u && q->corners[0].x == menu.left && q->corners[0].y == menu.top) menu_box = true;
        }
        EXPECT_EQ(menu_box, touch);
    }
}

}  // namespace
}  // namespace vanto::gamesettings
