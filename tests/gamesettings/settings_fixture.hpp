#pragma once
// The settings windows' test world: a client root in a temporary folder with
// the HUD settings and key bindings the game stage would have read from it,
// the windows' state, a target with recording hand-offs (the shell hands the
// sound bridge's apply_sound_options as the sound hook), fixture HUD element rectangles, and frame input
// made the way the window makes it: raw events gathered, then
// build_frame_input.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "gamesettings/settings_windows.hpp"
#include "platform/key_codes.hpp"
#include "settings/key_bindings.hpp"
#include "settings/options_file.hpp"
#include "support/temp_dir.hpp"
#include "ui/frame_input.hpp"

namespace vanto::test {

// Events of the frames in between build_frame_input calls.
class RawEvents {
public:
    ui::FrameInput frame() {
        ui::FrameInput in = ui::build_frame_input(raw_, 1.0f / 60);
        return in;
    }
    RawEvents& move(int x, int y) {
        raw_.cursor = {x, y};
        return *this;
    }
    RawEvents& press(std::size_t button = 0) {
        raw_.down[button] = true;
        raw_.events[button] |= ui::kButtonEventPress;
        return *this;
    }
    RawEvents& release(std::size_t button = 0) {
        raw_.down[button] = false;
        raw_.events[button] |= ui::kButtonEventRelease;
        return *this;
    }
    // Notches of the wheel, in the units the window reports them (120 a notch).
    RawEvents& wheel(int notches) {
        raw_.wheel += notches * ui::kWheelNotch;
        return *this;
    }
    // A key as the window reports it: its physical key number, mapped to the
    // DirectInput code as the window's key handler maps it.
    RawEvents& window_key(int physical, bool down) {
        const auto code = platform::map_key_code(physical);
        EXPECT_TRUE(code.has_value()) << physical;
        if (!code) return *this;
        if (down && !raw_.held[*code]) raw_.pressed_edge[*code] = true;
        raw_.held[*code] = down;
        return *this;
    }

private:
    ui::RawInput raw_;
};

// Physical key numbers the window system reports (USB usage numbers).
inline constexpr int kPhysicalW = 26;
inline constexpr int kPhysicalEscape = 41;

inline std::string read_text(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Default places of the HUD elements for the editor: the panels spread over
// the screen's lower half, the touch controls in a row along the bottom, and
// Chat wherever the test puts it.
struct ElementFixture {
    ui::UiRect chat = ui::UiRect::from_xywh(20, 440, 300, 200);
    ui::UiRect element(std::uint32_t e, std::uint32_t w, std::uint32_t h) const {
        if (e == 26) return chat;
        if (e >= 25 && e <= 32) return ui::UiRect::from_xywh(340.0f + 110.0f * (static_cast<float>(e) - 25), 560, 100, 60);
        return ui::UiRect::from_xywh(10.0f + 34.0f * static_cast<float>(e), static_cast<float>(h) - 40, 30, 30);
    }
};

struct SettingsWorld {
    TempDir root;
    settings::HudSettings hud = settings::load_hud_settings(root.path());
    std::vector<settings::KeyBinding> bindings = settings::load_key_bindings(root.path());
    gamesettings::SettingsWindows windows;
    ElementFixture elements;
    std::vector<std::string> notices;
    int sound_calls = 0;
    std::optional<settings::ClientOptions> sound_levels;  // what the sound hook got last
    int auto_potion_opened = 0;
    int movement_ended = 0;
    int joystick_forgotten = 0;
    RawEvents in;
    std::uint32_t W = 1280, H = 720;

    gamesettings::SettingsTarget target{hud, bindings, root.path(), handoffs(), defaults()};

    gamesettings::SettingsHandoffs handoffs() {
        gamesettings::SettingsHandoffs h;
        h.apply_sound = [this](const settings::ClientOptions& o) {
            ++sound_calls;
            sound_levels = o;
        };
        h.end_movement = [this] { ++movement_ended; };
        h.forget_joystick_anchor = [this] { ++joystick_forgotten; };
        h.open_auto_potion = [this] { ++auto_potion_opened; };
        h.notice = [this](std::string s) { notices.push_back(std::move(s)); };
        return h;
    }
    gamesettings::HudElementDefaults defaults() {
        return [this](const settings::HudLayout&, std::uint32_t e, std::uint32_t w, std::uint32_t h) {
            return gamesettings::HudElementDefault{elements.element(e, w, h), true};
        };
    }

    std::filesystem::path options_path() const { return root.path() / settings::kOptionsFileName; }
    std::filesystem::path controls_path() const { return root.path() / settings::kControlsFileName; }

    // One frame of the field input pass.
    bool frame() { return gamesettings::update_settings_windows(windows, target, in.frame(), W, H); }
    // Press and release at the point, in two frames.
    void click(float x, float y) {
        in.move(static_cast<int>(x), static_cast<int>(y)).press();
        frame();
        in.release();
        frame();
    }
    void click_centre(const ui::UiRect& r) { click(r.left + r.width / 2, r.top + r.height / 2); }
    void key(int physical) {
        in.window_key(physical, true);
        frame();
        in.window_key(physical, false);
        frame();
    }
};

}  // namespace vanto::test
