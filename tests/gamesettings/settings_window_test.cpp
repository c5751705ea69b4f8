// The settings window driven through frame input made from raw mouse and key
// events: choices applied, sound levels applied and the settings file saved at
// once, drags, tabs, wheel, Escape and the rows that open other windows; and
// what its drawing shows.
#include <gtest/gtest.h>

#include "gamesettings/settings_layout.hpp"
#include "gamesettings/settings_windows.hpp"
#include "settings_fixture.hpp"
#include "ui/font.hpp"

namespace vanto::gamesettings {
namespace {

class SettingsInput : public ::testing::Test {
protected:
    test::SettingsWorld w;

    void SetUp() override { w.windows.settings.settings_open = true; }  // the game menu's "Settings" entry
    SettingsLayout layout() const {
        return settings_window_layout(static_cast<float>(w.W), static_cast<float>(w.H), w.windows.settings.settings_tab,
                                      w.windows.settings.settings_scroll);
    }
    void open_tab(std::uint8_t tab) {
        w.click_centre(layout().tabs[tab]);
        ASSERT_EQ(w.windows.settings.settings_tab, tab);
    }
    ui::UiRect option(std::size_t row, std::size_t option) const {
        const auto& r = settings_tab(w.windows.settings.settings_tab).rows[row];
        return settings_option_rects(layout(), row, r.options.size()).at(option);
    }
    void choose(std::size_t row, std::size_t opt) { w.click_centre(option(row, opt)); }
};

TEST_F(SettingsInput, AnEightPixelWobbleStillChoosesAndNinePixelsIsADrag) {
    open_tab(kTabSound);
    const ui::UiRect music2 = option(2, 2);
    const int x = static_cast<int>(music2.left + 10), y = static_cast<int>(music2.top + 5);
    w.in.move(x, y).press();
    w.frame();
    w.in.move(x, y + 8);
    w.frame();
    w.in.release();
    w.frame();
    EXPECT_EQ(w.hud.options.sound_music, 2);
    EXPECT_EQ(w.sound_calls, 1);
    ASSERT_TRUE(w.sound_levels);
    EXPECT_EQ(w.sound_levels->sound_music, 2);
    EXPECT_NE(test::read_text(w.options_path()).find("SoundMusic = 2\r\n"), std::string::npos);

    const ui::UiRect music4 = option(2, 4);
    w.in.move(static_cast<int>(music4.left + 10), static_cast<int>(music4.top + 5)).press();
    w.frame();
    w.in.move(static_cast<int>(music4.left + 10), static_cast<int>(music4.top + 14));
    w.frame();
    w.in.release();
    w.frame();
    EXPECT_EQ(w.hud.options.sound_music, 2);
    EXPECT_EQ(w.sound_calls, 1);
}

TEST_F(SettingsInput, EveryChoiceIsSavedAtOnceThroughTheFile) {
    open_tab(kTabGraphics);
    EXPECT_FALSE(std::filesystem::exists(w.options_path()));  // a tab is no choice
    choose(3, 1);  // Other players: Simple
    EXPECT_TRUE(w.hud.options.character_simple);
    const settings::HudSettings back = settings::load_hud_settings(w.root.path());
    EXPECT_TRUE(back.options.character_simple);
    EXPECT_EQ(back.options, w.hud.options);
    EXPECT_EQ(w.sound_calls, 1);
    // No temporary file is left beside it.
    std::size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(w.root.path())) files += e.is_regular_file();
    EXPECT_EQ(files, 1u);
}

TEST_F(SettingsInput, MaximumThenHighShadowsShowsBalancedAndChangesNothingElse) {
    open_tab(kTabGraphics);
    w.hud.options.vivid = false;
    w.hud.options.sharpen = 2;
    choose(0, 1);  // Quality: Maximum
    settings::ClientOptions want = w.hud.options;
    EXPECT_EQ(want.resolution_3d, 4);
    EXPECT_EQ(want.shadows, 3);
    EXPECT_EQ(want.sharpen, 1);
    EXPECT_TRUE(want.vivid && want.bloom && want.post_effects);
    EXPECT_EQ(want.frame_rate, 2);
    EXPECT_EQ(settings_current_option(w.hud, kRowQuality), 1u);
    choose(6, 2);  // Shadows: High
    want.shadows = 2;
    EXPECT_EQ(w.hud.options, want);
    EXPECT_EQ(settings_current_option(w.hud, kRowQuality), 0u);
    choose(0, 0);  // Balanced
    EXPECT_EQ(w.hud.options.resolution_3d, 0);
    EXPECT_EQ(w.hud.options.shadows, 1);
}

TEST_F(SettingsInput, AFailedSaveKeepsTheChoiceForTheSession) {
    w.hud.path = w.root.path() / "gone" / settings::kOptionsFileName;  // its folder does not exist
    open_tab(kTabSound);
    choose(0, 1);
    EXPECT_EQ(w.hud.options.sound_effects, 1);
    EXPECT_EQ(w.sound_calls, 1);
    EXPECT_FALSE(std::filesystem::exists(*w.hud.path));
    EXPECT_TRUE(w.windows.settings.settings_open);
}

TEST_F(SettingsInput, ChatLinesChoicesAndTheirShownOption) {
    open_tab(kTabChat);
    for (std::size_t i : {0u, 2u, 1u}) {
        choose(1, i);
        EXPECT_EQ(w.hud.options.chat_lines, i == 0 ? 3 : i == 1 ? 6 : 9);
    }
    const std::pair<int, std::size_t> shown[] = {{0, 0}, {3, 0}, {4, 0}, {5, 1}, {6, 1}, {7, 1}, {8, 2}, {9, 2}, {200, 2}};
    for (const auto& [lines, want] : shown) {
        w.hud.options.chat_lines = static_cast<std::uint8_t>(lines);
        EXPECT_EQ(settings_current_option(w.hud, kRowChatLines), want) << lines;
    }
}

TEST_F(SettingsInput, KeyBindingsOpenSwitchesWindowsInOnePass) {
    const ui::UiRect open = option(6, 0);
    w.in.move(static_cast<int>(open.left + 5), static_cast<int>(open.top + 5)).press();
    w.frame();
    w.in.release();
    EXPECT_TRUE(w.frame());
    EXPECT_FALSE(w.windows.settings.settings_open);
    EXPECT_TRUE(w.windows.bindings.key_bindings_open);
    EXPECT_FALSE(w.windows.bindings.capture_row);
    w.frame();  // the next pass belongs to the key-binding window and takes nothing from the old click
    EXPECT_FALSE(w.windows.bindings.capture_row);
}

TEST_F(SettingsInput, ActionRowsCloseTheWindow) {
    // Auto Potion lies below the list's end until the list is scrolled.
    EXPECT_GT(option(7, 0).top, layout().list.bottom);
    w.in.move(static_cast<int>(layout().list.left + 5), static_cast<int>(layout().list.top + 5)).wheel(-5);
    w.frame();
    choose(7, 0);
    EXPECT_FALSE(w.windows.settings.settings_open);
    EXPECT_EQ(w.auto_potion_opened, 1);
    w.windows.settings.settings_open = true;
    choose(5, 0);  // Edit interface
    EXPECT_FALSE(w.windows.settings.settings_open);
    ASSERT_TRUE(w.windows.editor.working);
    EXPECT_EQ(*w.windows.editor.working, w.hud.layout);
    EXPECT_EQ(w.windows.editor.selected, kChatElement);
}

TEST_F(SettingsInput, LayoutRowSwitchesToTouchAndBack) {
    choose(0, 1);
    EXPECT_TRUE(w.hud.touch_layout);
    EXPECT_EQ(w.movement_ended, 1);
    EXPECT_NE(test::read_text(w.options_path()).find("SkillSlotMode = Mobile"), std::string::npos);
    choose(0, 0);
    EXPECT_FALSE(w.hud.touch_layout);
    EXPECT_EQ(w.hud.layout, settings::HudLayout{});
}

TEST_F(SettingsInput, EscapeWheelDragAndTabs) {
    open_tab(kTabGraphics);
    const SettingsLayout l = layout();
    const int x = static_cast<int>(l.list.left + 20), y = static_cast<int>(l.list.top + 100);
    w.in.move(x, y).wheel(-1);
    w.frame();
    EXPECT_EQ(w.windows.settings.settings_scroll, 66);
    w.in.wheel(-10);
    w.frame();
    EXPECT_EQ(w.windows.settings.settings_scroll, 272);
    // A wheel step outside the list does nothing.
    w.in.move(10, 10).wheel(1);
    w.frame();
    EXPECT_EQ(w.windows.settings.settings_scroll, 272);
    // Dragging down by 100 pixels scrolls up by 100 and chooses nothing.
    const settings::ClientOptions before = w.hud.options;
    w.in.move(x, y).press();
    w.frame();
    w.in.move(x, y + 100);
    w.frame();
    w.in.release();
    w.frame();
    EXPECT_EQ(w.windows.settings.settings_scroll, 172);
    EXPECT_EQ(w.hud.options, before);
    // A tab resets the scroll.
    w.click_centre(l.tabs[kTabInterface]);
    EXPECT_EQ(w.windows.settings.settings_scroll, 0);
    w.key(test::kPhysicalEscape);
    EXPECT_FALSE(w.windows.settings.settings_open);
    EXPECT_FALSE(w.frame());  // closed: the field has the input again
    EXPECT_EQ(w.sound_calls, 0);
}

TEST_F(SettingsInput, CloseButtonCloses) {
    const SettingsLayout l = layout();
    w.click(l.window.left + 5, l.window.bottom - 5);  // the window's empty corner
    EXPECT_TRUE(w.windows.settings.settings_open);
    w.click_centre(l.close_button);
    EXPECT_FALSE(w.windows.settings.settings_open);
}

// ---- Drawing ----

struct Drawn {
    ui::FontCell fonts{[] {
        ui::FontSystem f;
        ui::set_font_style(f, 3);
        return f;
    }()};
    ui::UiDrawList list;

    const ui::TextCmd* text(std::string_view s) const {
        for (const auto& c : list) {
            if (const auto* t = std::get_if<ui::TextCmd>(&c); t && t->text == s) return t;
        }
        return nullptr;
    }
    ui::TextStyle style(const ui::TextCmd& t) {
        auto held = fonts.hold();
        return held->style(t.style);
    }
};

TEST(SettingsDrawing, ShadeTitleAndSelectedOption) {
    test::SettingsWorld w;
    w.windows.settings = {true, kTabChat, 0, {}};
    w.hud.options.chat_lines = 6;
    Drawn d;
    settings_window(d.list, w.windows.settings, w.hud, d.fonts, 1280, 720, {-1, -1});
    ASSERT_FALSE(d.list.empty());
    const auto& shade = std::get<ui::ImageCmd>(d.list.front());
    EXPECT_EQ(shade.colour, 0xB0040506u);
    EXPECT_EQ(shade.corners[2].x, 1280);
    EXPECT_EQ(shade.corners[2].y, 720);
    const ui::TextCmd* title = d.text("Settings");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->colour, 0xFFD5B479u);
    EXPECT_EQ(d.style(*title).point_size, 15u);
    const ui::TextCmd* six = d.text("6");
    const ui::TextCmd* nine = d.text("9");
    ASSERT_TRUE(six && nine);
    EXPECT_EQ(d.style(*six).style_word, 33u);
    EXPECT_EQ(six->colour, 0xFF1B1408u);
    EXPECT_EQ(d.style(*nine).style_word, ui::kStandardStyleWord);
    // The gold fill of the selected option lies under its text.
    const auto rects = settings_option_rects(settings_window_layout(1280, 720, kTabChat, 0), 1, 3);
    bool filled = false;
    for (const auto& c : d.list) {
        const auto* q = std::get_if<ui::ImageCmd>(&c);
        if (q && q->colour == 0xFFD5B479u && q->corners[0].x == rects[1].left + 3 && q->corners[0].y == rects[1].top + 3) {
            filled = true;
        }
    }
    EXPECT_TRUE(filled);
    // Nothing when closed.
    ui::UiDrawList none;
    settings_window(none, SettingsWindowState{}, w.hud, d.fonts, 1280, 720, {-1, -1});
    EXPECT_TRUE(none.empty());
}

TEST(SettingsDrawing, ScrollingTabsDrawAThumbOfAtLeastThirtyPixels) {
    test::SettingsWorld w;
    struct Case {
        std::uint32_t w, h;
        std::uint8_t tab;
        float scroll;
    };
    for (const Case c : {Case{640, 400, kTabGraphics, 100}, Case{320, 240, kTabInterface, 0}, Case{320, 240, kTabGraphics, 1e5f},
                         Case{1280, 720, kTabGraphics, 272}}) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " tab " << int(c.tab));
        w.windows.settings = {true, c.tab, c.scroll, {}};
        Drawn d;
        settings_window(d.list, w.windows.settings, w.hud, d.fonts, c.w, c.h, {-1, -1});
        const SettingsLayout l = settings_window_layout(float(c.w), float(c.h), c.tab, c.scroll);
        ASSERT_GT(l.max_scroll, 0);
        const ui::ImageCmd* thumb = nullptr;
        for (const auto& cmd : d.list) {
            const auto* q = std::get_if<ui::ImageCmd>(&cmd);
            if (q && q->colour == 0xFFD5B479u && q->corners[0].x == l.list.right + 10) thumb = q;
        }
        ASSERT_NE(thumb, nullptr);
        const float height = thumb->corners[2].y - thumb->corners[0].y;
        EXPECT_GE(height, 30);
        EXPECT_FLOAT_EQ(height, std::max(30.0f, l.list.height * l.list.height / (l.list.height + l.max_scroll)));
        EXPECT_NEAR(thumb->corners[2].y, l.scroll == l.max_scroll ? l.list.bottom : thumb->corners[2].y, 0.01);
    }
    w.windows.settings = {true, 1, 0, {}};  // Controls never scrolls: no thumb
    Drawn d;
    settings_window(d.list, w.windows.settings, w.hud, d.fonts, 1280, 720, {-1, -1});
    const float track_x = settings_window_layout(1280, 720, 1, 0).list.right + 10;
    for (const auto& cmd : d.list) {
        const auto* q = std::get_if<ui::ImageCmd>(&cmd);
        EXPECT_FALSE(q && q->corners[0].x == track_x);
    }
}

}  // namespace
}  // namespace vanto::gamesettings
