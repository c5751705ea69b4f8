// The "Mouse & Keyboard" window, opened from the settings window's "Key
// bindings" row and driven by frame input made from raw events: a real W key
// event mapped by the window's key map, swaps, Escape while waiting, restore
// defaults, scrolling, closing, and what the window draws.
#include <gtest/gtest.h>

#include "gamesettings/settings_layout.hpp"
#include "gamesettings/settings_windows.hpp"
#include "settings_fixture.hpp"
#include "ui/font.hpp"

namespace vanto::gamesettings {
namespace {

class KeyBindingInput : public ::testing::Test {
protected:
    test::SettingsWorld w;

    void SetUp() override { open(); }
    void open() {
        w.windows.settings.settings_open = true;
        const SettingsLayout l = settings_window_layout(float(w.W), float(w.H), kTabInterface, 0);
        w.click_centre(settings_option_rects(l, 6, 1).front());
        ASSERT_TRUE(w.windows.bindings.key_bindings_open);
    }
    KeyBindingLayout layout() const { return key_binding_layout(w.W, w.H, w.hud.touch_layout); }
    void click_row(std::size_t visible_row) {
        const KeyBindingLayout l = layout();
        w.click(l.list.left + 40, l.list.top + l.row_height * float(visible_row) + l.row_height / 2);
    }
};

TEST_F(KeyBindingInput, BindingQuickItemOneToWSwapsWithQuickItemTwo) {
    click_row(0);
    ASSERT_EQ(w.windows.bindings.capture_row, 0u);
    w.key(test::kPhysicalW);
    EXPECT_FALSE(w.windows.bindings.capture_row);
    EXPECT_EQ(w.bindings[0].code, 17);  // W
    EXPECT_EQ(w.bindings[0].device, settings::kDeviceKey);
    EXPECT_EQ(w.bindings[1].code, 16);  // Q
    const std::string file = test::read_text(w.controls_path());
    EXPECT_NE(file.find("Bind0 = Key:17\r\n"), std::string::npos);
    EXPECT_NE(file.find("Bind1 = Key:16\r\n"), std::string::npos);
    EXPECT_EQ(settings::load_key_bindings(w.root.path()), w.bindings);
    EXPECT_TRUE(w.windows.bindings.key_bindings_open);
}

TEST_F(KeyBindingInput, AMouseButtonBindsTooAndSwaps) {
    click_row(2);  // Quick item 3
    w.in.press(1);
    w.frame();
    w.in.release(1);
    w.frame();
    EXPECT_EQ(w.bindings[2].device, settings::kDeviceMouse);
    EXPECT_EQ(w.bindings[2].code, 1);
    EXPECT_EQ(w.bindings[39].device, settings::kDeviceKey);  // "Cast selected skill" takes E
    EXPECT_EQ(w.bindings[39].code, 18);
    EXPECT_FALSE(w.windows.bindings.capture_row);  // the right release chose no new row
}

TEST_F(KeyBindingInput, AFailedSaveIsANoticeAndTheNewBindingStays) {
    w.target.client_root = w.root.path() / "gone";
    click_row(0);
    w.key(test::kPhysicalW);
    EXPECT_EQ(w.bindings[0].code, 17);
    ASSERT_EQ(w.notices.size(), 1u);
    EXPECT_EQ(w.notices[0].rfind("Could not save bindings: ", 0), 0u) << w.notices[0];
}

TEST_F(KeyBindingInput, EscapeWhileARowWaitsChangesAndSavesNothing) {
    const auto before = w.bindings;
    click_row(3);
    ASSERT_TRUE(w.windows.bindings.capture_row);
    w.key(test::kPhysicalEscape);
    EXPECT_FALSE(w.windows.bindings.capture_row);
    EXPECT_TRUE(w.windows.bindings.key_bindings_open);  // Escape only cancelled
    EXPECT_EQ(w.bindings, before);
    EXPECT_FALSE(std::filesystem::exists(w.controls_path()));
    w.key(test::kPhysicalEscape);
    EXPECT_FALSE(w.windows.bindings.key_bindings_open);
}

TEST_F(KeyBindingInput, RestoreDefaultsRewritesTheFileEvenWithoutAChange) {
    {
        std::ofstream f(w.controls_path(), std::ios::binary);
        f << "[Controls]\r\nBind0 = Key:99\r\n";
    }
    w.click(layout().restore_button.left + 5, layout().restore_button.top + 5);
    EXPECT_EQ(test::read_text(w.controls_path()), settings::format_controls_file(settings::key_action_names()));
    EXPECT_FALSE(w.windows.bindings.capture_row);
    // After a change it brings the defaults back.
    click_row(0);
    w.key(test::kPhysicalW);
    w.click(layout().restore_button.left + 5, layout().restore_button.top + 5);
    EXPECT_EQ(w.bindings, settings::key_action_names());
}

TEST_F(KeyBindingInput, WheelAndDragScrollByRows) {
    const KeyBindingLayout l = layout();
    ASSERT_EQ(l.visible_rows, 18u);  // (696 - 138) / 30
    w.in.move(int(l.list.left + 40), int(l.list.top + 40)).wheel(-1);
    w.frame();
    EXPECT_EQ(w.windows.bindings.binding_scroll, 3u);
    w.in.wheel(-20);
    w.frame();
    EXPECT_EQ(w.windows.bindings.binding_scroll, 42u - 18u);
    // Dragging down two and a half rows scrolls back two and picks no row.
    const int y = int(l.list.top + 200);
    w.in.move(int(l.list.left + 40), y).press();
    w.frame();
    w.in.move(int(l.list.left + 40), y + 75);
    w.frame();
    w.in.release();
    w.frame();
    EXPECT_EQ(w.windows.bindings.binding_scroll, 22u);
    EXPECT_FALSE(w.windows.bindings.capture_row);
    // A row of the scrolled list is the row under the pointer.
    click_row(0);
    EXPECT_EQ(w.windows.bindings.capture_row, 22u);
}

TEST_F(KeyBindingInput, AShortListCannotScroll) {
    w.bindings.resize(5);
    const KeyBindingLayout l = layout();
    w.in.move(int(l.list.left + 40), int(l.list.top + 40)).wheel(-1);
    w.frame();
    EXPECT_EQ(w.windows.bindings.binding_scroll, 0u);
    // A click below the last entry picks nothing.
    click_row(7);
    EXPECT_FALSE(w.windows.bindings.capture_row);
}

TEST_F(KeyBindingInput, CloseIconAndCloseButton) {
    w.click(layout().close_icon.left + 3, layout().close_icon.top + 3);
    EXPECT_FALSE(w.windows.bindings.key_bindings_open);
    open();
    w.click(layout().close_button.right - 3, layout().close_button.bottom - 3);
    EXPECT_FALSE(w.windows.bindings.key_bindings_open);
}

struct KeyDrawn {
    ui::FontCell fonts{[] {
        ui::FontSystem f;
        ui::set_font_style(f, 3);
        return f;
    }()};
    ui::UiDrawList list;
    bool has_text(std::string_view s) const {
        for (const auto& c : list) {
            if (const auto* t = std::get_if<ui::TextCmd>(&c); t && t->text == s) return true;
        }
        return false;
    }
};

TEST_F(KeyBindingInput, HintAndKeyNames) {
    KeyDrawn d;
    key_binding_window(d.list, w.windows.bindings, w.bindings, false, d.fonts, w.W, w.H, {-1, -1});
    EXPECT_TRUE(d.has_text("Mouse & Keyboard"));
    EXPECT_TRUE(d.has_text("Click a row to change its key.  Scroll for more."));
    EXPECT_TRUE(d.has_text("Quick item 1"));
    EXPECT_FALSE(d.has_text("Press input..."));
    click_row(1);
    KeyDrawn waiting;
    key_binding_window(waiting.list, w.windows.bindings, w.bindings, false, waiting.fonts, w.W, w.H, {-1, -1});
    EXPECT_TRUE(waiting.has_text("Press a key or mouse button.  Esc cancels.  A key already in use swaps."));
    EXPECT_TRUE(waiting.has_text("Press input..."));
    KeyDrawn touch;
    w.windows.bindings.capture_row.reset();
    key_binding_window(touch.list, w.windows.bindings, w.bindings, true, touch.fonts, w.W, w.H, {-1, -1});
    EXPECT_TRUE(touch.has_text("Tap a row to change its key.  Drag to scroll."));
}

}  // namespace
}  // namespace vanto::gamesettings
