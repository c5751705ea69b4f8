#pragma once
// The in-game settings window's table of rows and its geometry: the window,
// the five tab buttons, the row list, each row's option buttons and the hit
// test that turns a point into (row, option). Pure functions of their
// arguments, shared by the window's input and drawing steps and by every
// other piece that needs to know where an option sits.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "ui/draw_list.hpp"

namespace vanto::gamesettings {

inline constexpr std::size_t kSettingsTabCount = 5;
inline constexpr std::uint8_t kTabInterface = 0, kTabControls = 1, kTabGraphics = 2, kTabSound = 3, kTabChat = 4;

// Window limits and steps, in pixels.
inline constexpr float kMaxWindowWidth = 880, kMinWindowWidth = 300;
inline constexpr float kMaxWindowHeight = 580, kMinWindowHeight = 240;
inline constexpr float kTallWindowHeight = 460;

// One row of a tab: what it shows and the setting (row id) it changes.
struct SettingsRow {
    std::string_view label;
    std::string_view subtitle;
    std::span<const std::string_view> options;
    std::uint32_t id = 0;
};

struct SettingsTab {
    std::string_view title;
    std::string_view subtitle;
    std::span<const SettingsRow> rows;
};

// Row ids with an action or a rule of their own.
inline constexpr std::uint32_t kRowLayout = 0;
inline constexpr std::uint32_t kRowEditInterface = 4;
inline constexpr std::uint32_t kRowKeyBindings = 5;
inline constexpr std::uint32_t kRowJoystick = 6;
inline constexpr std::uint32_t kRowQuality = 9;
inline constexpr std::uint32_t kRowChatLines = 20;
inline constexpr std::uint32_t kRowAutoPotion = 21;

// The tab's title, subtitle and rows; a tab above 4 is tab 4.
const SettingsTab& settings_tab(std::size_t tab);

struct SettingsLayout {
    ui::UiRect window, close_button, nav, header, list;
    std::array<ui::UiRect, kSettingsTabCount> tabs{};
    float row_pitch = 0;
    float scroll = 0;       // the scroll in use, clamped
    float max_scroll = 0;
    bool tall = false;
};

// The geometry for a screen of w x h with `tab` shown and `scroll` asked for.
SettingsLayout settings_window_layout(float w, float h, std::size_t tab, float scroll);
// The option buttons of row `row`, left to right.
std::vector<ui::UiRect> settings_option_rects(const SettingsLayout& layout, std::size_t row, std::size_t options);

struct SettingsHit {
    std::size_t row = 0;
    std::size_t option = 0;
    friend bool operator==(const SettingsHit&, const SettingsHit&) = default;
};
// The first option button of the tab's rows holding the point (edges count);
// nothing outside the row list.
std::optional<SettingsHit> settings_hit_test(const SettingsLayout& layout, std::size_t tab, float x, float y);

}  // namespace vanto::gamesettings
