#pragma once
// The game menu: the HUD button that unfolds a full-height panel at the right
// edge with one entry for every game window and the three ways out, its
// geometry (shared by the input and the drawing), its input step, the display
// hot keys, and its drawing with the built-in "@menu-*.png" images.
//
// The menu knows no window's state: the windows answer whether they are open
// through the frame's input gate, and an entry opens its window through the
// opener its owner registered in `GameMenuHost`; an owner not built yet
// registers none, and its entry opens nothing.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>
#include <string>
#include <string_view>

#include "hud/hud.hpp"
#include "hud/info_view.hpp"
#include "settings/options_file.hpp"
#include "ui/draw_list.hpp"
#include "ui/font.hpp"
#include "ui/frame_input.hpp"
#include "ui/input_gate.hpp"

namespace vanto::hud {

// What choosing an entry does; the exits end in the frame's log-out request.
enum class MenuAction : std::uint8_t {
    character = 0,
    bag = 1,
    skill = 2,
    quest = 3,
    auto_hunt = 4,
    map = 5,
    chat = 6,
    macro = 7,
    friends = 8,
    party = 9,
    club = 10,
    craft = 11,
    shop = 12,
    bank = 13,
    pass = 14,
    market = 15,
    codex = 16,
    zavidid = 17,
    ranking = 18,
    settings = 19,
    control = 20,
    chars = 21,
    log_out = 22,
    leave = 23,
};
inline constexpr std::size_t kMenuActions = 24;
inline constexpr std::uint8_t kNoMenuAction = 255;

struct MenuEntry {
    std::string_view label;
    MenuAction action;
    std::string_view description;  // empty for the exits
};
inline constexpr std::size_t kMenuEntryCount = 24;
// Cells 0..3 the header row, 4..18 the grid, 19..23 the footer.
extern const std::array<MenuEntry, kMenuEntryCount> kMenuEntries;
inline constexpr std::size_t kFirstGridCell = 4;
inline constexpr std::size_t kLastGridCell = 18;
// The close cell that stands for the menu button while the panel is open.
inline constexpr std::size_t kMenuCloseCell = kMenuEntryCount;

// The log-out kinds the exits ask for.
inline constexpr std::uint8_t kLogoutToCharacters = 0;
inline constexpr std::uint8_t kLogoutToLogin = 1;
inline constexpr std::uint8_t kLogoutLeave = 2;

// ---- Geometry ----

struct MenuSizes {
    float item = 0;     // s
    float row = 0;      // r
    float margin = 0;   // m
    float panel = 0;    // P
    float content = 0;  // x0
};
MenuSizes menu_sizes(std::uint32_t w, std::uint32_t h);
ui::UiRect menu_panel_rect(std::uint32_t w, std::uint32_t h);
struct MenuGrid {
    ui::UiRect rect;
    float item = 0;
};
MenuGrid menu_grid_rect(std::uint32_t w, std::uint32_t h);
float menu_scroll_range(std::uint32_t w, std::uint32_t h);
// A cell's rectangle (0..23, or kMenuCloseCell) at the grid's scroll offset.
ui::UiRect menu_cell_rect(std::uint32_t w, std::uint32_t h, std::size_t cell, float scroll);
// A grid cell counts only while wholly inside the visible grid.
bool menu_cell_visible(std::uint32_t w, std::uint32_t h, std::size_t cell, float scroll);
// The first cell under the point, edges included; kMenuEntryCount for none.
std::size_t menu_cell_at(std::uint32_t w, std::uint32_t h, float scroll, float x, float y);
// The label size of the entries.
std::uint32_t menu_label_points(float item);

// ---- State and owners ----

struct GameMenuState {
    bool open = false;
    bool button_pressed = false;
    std::uint8_t pressed_action = kNoMenuAction;
    float press_y = 0;
    float scroll = 0;
    bool drag_active = false;
    float drag_y = 0;
    bool dragged = false;
    bool swallow_until_release = false;
    ui::UiPoint cursor{-1, -1};
};

// The windows the menu and its hot keys open and close, each through its
// owner. An empty opener or closer does nothing.
enum class MenuWindow : std::uint8_t {
    skill,
    settings,
    controls,
    bag,
    character,
    destiny_box,
    codex,
    pandora,
    ranking,
    item_bank,
    item_mall,
    count
};
inline constexpr std::size_t kMenuWindows = static_cast<std::size_t>(MenuWindow::count);

struct GameMenuHost {
    // Entry openers by action (0..20); the codex, Zavidid's Box and ranking
    // openers fold or unfold their window.
    std::array<std::function<void()>, kMenuActions> open{};
    std::array<std::function<void()>, kMenuWindows> close{};
    // The hot keys' toggles and requests.
    std::function<void()> toggle_friends;
    std::function<void()> request_item_bank;
    std::function<void()> request_item_mall;
    // The pointer gestures' reset (cancel_pointer_gestures).
    std::function<void()> cancel_gestures;
    // A current target is held: Escape with no window open lets it go first
    // (the skill bar's keys clear it), and opens the menu only once none is.
    std::function<bool()> target_held;
    // A plain HUD notice.
    std::function<void(std::string_view)> notice;
    // The options the hot keys flip, and their saving.
    settings::ClientOptions* options = nullptr;
    std::function<void()> save_options;
    // The drawing's badges: automatic hunting running, unread chat lines.
    std::function<bool()> auto_hunt_running;
    std::function<std::uint32_t()> unread_chat;
};

// What the menu reads of the frame: the gate for window states, the touch
// layout, the HUD view for the menu button.
struct GameMenuView {
    const ui::InputGate& gate;
    const HudView& hud;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

class GameMenu {
public:
    // The input step: true when the menu took the input. An exit writes its
    // log-out kind to `logout_request`.
    bool handle_game_menu_input(const GameMenuView& view, const ui::FrameInput& input, std::uint8_t& logout_request);
    // F, B, U, F9 and F10 (nothing while the left Alt key is down).
    void handle_display_hotkeys(const GameMenuView& view, const ui::FrameInput& input);
    // The folded button or the unfolded panel.
    void draw_game_menu(ui::UiDrawList& list, ui::FontCell& fonts, const GameMenuView& view) const;

    GameMenuState& state() { return state_; }
    const GameMenuState& state() const { return state_; }
    GameMenuHost& host() { return host_; }

private:
    void flip(bool cancel);
    void run_action(const GameMenuView& view, MenuAction action, std::uint8_t& logout_request);
    void close_window(MenuWindow w) const;

    GameMenuState state_;
    GameMenuHost host_;
};


// ---- Basic information: bars, level badge, own effect icons, clock ----

// The icon grid under the status panel: the effect icons, then the status
// entries of the buff HUD, then the premium badge, row by row.
struct EffectIconArea {
    ui::UiRect panel;
    float scale = 1;            // g
    std::uint64_t columns = 1;  // at least 1
};
struct EffectIconCell {
    std::uint16_t slot = 0;
    ui::UiRect rect;
};
struct StatusIconCell {
    std::size_t entry = 0;  // index into collect_status_entries_into
    ui::UiRect rect;
};
// The grid's lists, kept by the caller from frame to frame so that laying
// the grid out allocates nothing once they have grown.
struct IconGridScratch {
    std::vector<std::uint32_t> ids;
    std::vector<std::uint16_t> slots;
    std::vector<EffectIconCell> cells;
    std::vector<StatusIconCell> status;
};

// Design-frame numbers of the grid.
inline constexpr float kIconPitchX = 42.0f;
inline constexpr float kIconPitchY = 39.0f;
inline constexpr float kIconCellWidth = 41.0f;
inline constexpr float kIconCellHeight = 35.0f;
inline constexpr float kIconGridGap = 4.0f;
inline constexpr float kPointerIconMargin = 150.0f;
inline constexpr float kTouchIconMargin = 12.0f;
inline constexpr float kTouchIconShrink = 1.5f;
// The skill icon sheets: 512 x 256 texels of 35-texel cells.
inline constexpr float kIconSheetWidth = 512.0f;
inline constexpr float kIconSheetHeight = 256.0f;
inline constexpr float kIconSheetCell = 35.0f;
// The level used for an effect's duration is held at the table's last.
inline constexpr std::uint16_t kTopDurationLevel = 8;
// Colours and the clock's fixed numbers.
inline constexpr std::uint32_t kLevelColour = 0xFFFFD700;
inline constexpr std::uint32_t kClockFill = 0xB00A0B0D;
inline constexpr std::uint32_t kClockEdge = 0xFFC83A32;
inline constexpr std::uint32_t kClockText = 0xFFF0E6C8;
inline constexpr std::int64_t kServerZoneSeconds = 28800;  // the game's clock runs at UTC+8
inline constexpr float kClockTop = 2.0f;
inline constexpr float kClockPotionGap = 34.0f;
inline constexpr float kClockEdgeMargin = 4.0f;

EffectIconArea effect_icon_area(const InfoView& view, std::uint32_t w, std::uint32_t h);
// Group 0, then 1, then 2; at most one slot per skill id and group.
std::span<const std::uint16_t> effect_icon_slots(const InfoView& view, IconGridScratch& grid);
std::span<const EffectIconCell> layout_effect_icons(const InfoView& view, std::uint32_t w, std::uint32_t h,
                                                    IconGridScratch& grid);
std::span<const StatusIconCell> layout_status_icons(const InfoView& view, std::uint32_t w, std::uint32_t h,
                                                    IconGridScratch& grid);
std::optional<ui::UiRect> premium_badge_rect(const InfoView& view, std::uint32_t w, std::uint32_t h,
                                             IconGridScratch& grid);
// The number of icons of the grid (effects, status entries and the badge).
std::uint32_t buff_icon_count(const InfoView& view, std::uint32_t w, std::uint32_t h, IconGridScratch& grid);

// "2026/12/13 (Sun)  09:07:05" for Unix seconds (before 1970 reads as 0) and the clock offset.
ui::DrawString format_game_clock(std::int64_t unix_seconds, std::int64_t clock_offset);
// The remaining share of an effect's gauge (1 for slots 18 and up).
float effect_gauge_share(const InfoView& view, std::uint16_t slot, const EffectRecord& effect);

// Bars, level badge, effect icons and the clock, in that order.
void draw_basic_info(ui::UiDrawList& list, const InfoView& view, ui::FontCell& fonts, std::uint32_t w,
                     std::uint32_t h, IconGridScratch& grid);

}  // namespace vanto::hud
